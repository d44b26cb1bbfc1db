// Dialog 235 "Open Partially": which block of a file to load.
#pragma once

#include <windows.h>

#include <cstdint>

struct PartialChoice {
    uint64_t offset;
    uint64_t count;
    bool fileOffsets;  // "Start of File" chosen for the offset column
};

// Shows the dialog for the file name; 1 with the checked choice on OK,
// 0 on Cancel.
int showOpenPartiallyDialog(HWND owner, const char* name, PartialChoice* choice);
