// Window-free parts of the file commands: the File Properties text, the
// folder of a path, and the size rule of inserting a file.
#pragma once

#include <cstdint>
#include <string>

namespace filecmd {

// A file time as calendar fields (UTC).
struct CalendarTime {
    unsigned year, month, day, hour, minute, second;
};

struct FileFacts {
    std::string fullPath;
    uint64_t storeSize = 1;       // the document's length + 1 (the end slot)
    unsigned bytesPerLine = 16;
    bool hasAttributes = false;
    uint32_t attributes = 0;
    bool hasTimes = false;
    CalendarTime creation = {}, lastAccess = {}, lastWrite = {};
};

// "Normal" for exactly FILE_ATTRIBUTE_NORMAL, else the names of the known
// bits joined by ", " (empty when none is set).
std::string attributeNames(uint32_t attributes);
// "File Size: 2.048 Bytes = 2 KB\n" and its smaller forms.
std::string sizeLine(uint64_t length);
// "h:m:s, d.m.y\n" without leading zeros.
std::string timeText(const CalendarTime& t);
// Rows of the view, the end slot's row included; bytesPerLine is taken in
// the view's range 1 .. 85 whatever its value.
uint64_t hexLines(uint64_t storeSize, unsigned bytesPerLine);

// The text of the File Properties box, the question included.
std::string propertiesText(const FileFacts& facts);
// What Yes copies: the text before the question, less its last line break.
std::string propertiesClipboardText(const std::string& text);
extern const char* const kCopyQuestion;

// The path up to and including its last backslash; a path without one is
// returned whole.
std::string directoryOfPath(const char* path);

// Whether a file of fileSize bytes can be inserted into a document of
// storeSize - 1 bytes (storeSize counts the end slot): the file is read
// whole into memory, so it must stay below 2 GiB; the document may have any
// size up to 2^63 - 1 bytes.
bool insertFits(uint64_t fileSize, uint64_t storeSize);

}  // namespace filecmd
