/*
 * Builds the wording of the File Properties box from facts already gathered, and answers two
 * smaller questions, about a path's folder and an insertion's size. propertiesText joins the
 * results of the line builders, skips facts marked absent and ends with the copy question;
 * propertiesClipboardText later takes that same text and cuts the question off again. The
 * functions work from their arguments alone and keep no state.
 */
#include "document/FileCommandsText.h"

#include <cstdio>
#include <cstring>

#include "base/Constants.h"
#include "shell/StatusText.h"

namespace filecmd {

const char* const kCopyQuestion = "\nDo you want to copy the above text to clipboard?\n";

namespace {

constexpr uint32_t kNormal = 0x80;
// An inserted file is read whole into memory, one block in a 32-bit process.
constexpr uint64_t kInsertLimit = 0x7FFFFFFFu;
// The most slots a document has: its largest size and the end slot.
constexpr uint64_t kMostSlots = 0x8000000000000000ull;

struct AttributeName {
    uint32_t bit;
    const char* name;
};
// The order here is the order of the output: 0x21 gives "Archive, Readonly".
const AttributeName kAttributeNames[] = {
    {0x20, "Archive"},     {0x2, "Hidden"},        {0x1, "Readonly"},  {0x4, "System"},
    {0x800, "Compressed"}, {0x4000, "Encrypted"}, {0x100, "Temporary"},
};

}  // namespace

std::string attributeNames(uint32_t attributes) {
    if (attributes == kNormal) return "Normal";
    std::string names;
    for (const AttributeName& a : kAttributeNames) {
        if (!(attributes & a.bit)) continue;
        if (!names.empty()) names += ", ";
        names += a.name;
    }
    return names;
}

std::string sizeLine(uint64_t length) {
    std::string line = "File Size: " + status::formatGrouped(length) + (length <= 1 ? " Byte" : " Bytes");
    // Whole kilobytes, the rest dropped: 1536 bytes show as 1 KB.
    if (length >= 1024) line += " = " + status::formatGrouped(length / 1024) + " KB";
    return line + "\n";
}

std::string timeText(const CalendarTime& t) {
    char text[96];
    std::snprintf(text, sizeof(text), "%u:%u:%u, %u.%u.%u\n", t.hour, t.minute, t.second, t.day, t.month, t.year);
    return text;
}

uint64_t hexLines(uint64_t storeSize, unsigned bytesPerLine) {
    uint64_t b = bytesPerLine < 1 ? 1 : bytesPerLine > kMaxBytesPerLine ? kMaxBytesPerLine : bytesPerLine;
    // A partly filled row counts: 17 slots at 16 per line give 1 + 1 = 2 rows.
    return storeSize / b + (storeSize % b != 0);  // no overflow on the way
}

std::string propertiesText(const FileFacts& f) {
    uint64_t length = f.storeSize > 0 ? f.storeSize - 1 : 0;
    std::string text = "File Name: " + f.fullPath;
    text += "\n" + sizeLine(length);
    text += "\nHex Lines: " + status::formatGrouped(hexLines(f.storeSize, f.bytesPerLine)) + "\n";
    if (f.hasAttributes) text += "Attributes: " + attributeNames(f.attributes) + "\n";
    if (f.hasTimes) {
        text += "\nFile Creation: " + timeText(f.creation);
        text += "Last Access: " + timeText(f.lastAccess);
        text += "Last Write: " + timeText(f.lastWrite);
    }
    return text + kCopyQuestion;
}

std::string propertiesClipboardText(const std::string& text) {
    size_t cut = text.rfind(kCopyQuestion);
    std::string body = cut == std::string::npos ? text : text.substr(0, cut);
    // The question begins with a line break of its own, so the one removed here ends the last line
    // before it.
    if (!body.empty()) body.pop_back();
    return body;
}

std::string directoryOfPath(const char* path) {
    if (!path) return std::string();
    const char* slash = std::strrchr(path, '\\');
    return slash ? std::string(path, size_t(slash - path) + 1) : std::string(path);
}

bool insertFits(uint64_t fileSize, uint64_t storeSize) {
    // The slots are checked before the subtraction, which could wrap otherwise; at exactly
    // kMostSlots only an empty file fits.
    return fileSize <= kInsertLimit && storeSize <= kMostSlots && fileSize <= kMostSlots - storeSize;
}

}  // namespace filecmd
