// What the Find, Replace and Goto Offset dialogs remember from one opening
// to the next (written when each dialog is destroyed, not saved), and the
// typed form of the last Unicode find. Window-free.
#pragma once

#include <cstdint>
#include <string>

#include "resources/resource.h"

struct SearchChoices {
    uint32_t findMatchCase = 1;
    uint32_t findUnicode = 0;
    uint32_t findDirection = IDC_FIND_DOWN;
    uint32_t replaceMatchCase = 1;
    uint32_t replaceDirection = IDC_REPL_DOWN;
    uint32_t replaceUseSyntax = 1;
    uint32_t gotoJumpMode = IDC_GOTO_ABSOLUTE;
    // The bytes typed for the last find when it was widened to UTF-16
    // (lastSearch then holds the wide form); empty after a narrow find.
    std::string lastSearchTyped;
    bool lastSearchWidened = false;
};
