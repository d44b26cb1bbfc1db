// What the Find, Replace and Goto Offset dialogs remember from one opening
// to the next (written when each dialog is destroyed, not saved), and the
// pattern of the last find with its typed form. Window-free.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "resources/resource.h"

// The bytes the last find looked for and its case choice, owned: Find Next
// and Find Previous search for them again. Empty before the first find and
// after the document is reset.
class CSearchPattern {
public:
    bool empty() const { return length_ == 0; }
    const uint8_t* bytes() const { return bytes_.get(); }
    uint32_t length() const { return length_; }
    bool matchCase() const { return matchCase_; }
    // Keeps a copy of the bytes; false, with the pattern before kept, when
    // the memory for it could not be had.
    bool remember(const uint8_t* bytes, uint32_t length, bool matchCase) {
        std::unique_ptr<uint8_t[]> copy(new (std::nothrow) uint8_t[length ? length : 1]);
        if (!copy) return false;
        if (length) std::memcpy(copy.get(), bytes, length);
        bytes_ = std::move(copy);
        length_ = length;
        matchCase_ = matchCase;
        return true;
    }
    void forget() {
        bytes_.reset();
        length_ = 0;
        matchCase_ = false;
    }

private:
    std::unique_ptr<uint8_t[]> bytes_;
    uint32_t length_ = 0;
    bool matchCase_ = false;
};

struct SearchChoices {
    uint32_t findMatchCase = 1;
    uint32_t findUnicode = 0;
    uint32_t findDirection = IDC_FIND_DOWN;
    uint32_t replaceMatchCase = 1;
    uint32_t replaceDirection = IDC_REPL_DOWN;
    uint32_t replaceUseSyntax = 1;
    uint32_t gotoJumpMode = IDC_GOTO_ABSOLUTE;
    CSearchPattern lastSearch;
    // The bytes typed for the last find when it was widened to UTF-16
    // (lastSearch then holds the wide form); empty after a narrow find.
    std::string lastSearchTyped;
    bool lastSearchWidened = false;
};
