// The system's ANSI and OEM code pages as the inspector's character rows
// read them: each byte's Unicode code point, or inspector::kNoCharacter for
// a byte the code page leaves undefined (or that only starts a character of
// two bytes).
#pragma once

#include "tools/InspectorValues.h"

namespace inspector {

CodePage systemCodePage(bool oem);

}  // namespace inspector
