/*
 * Takes two names from the command line, output before input, loads the input file into memory and
 * passes it to writeHexdumpFile through a span reader over those bytes. runHexdumpCommandLine
 * skips the length of kSwitch unchecked, so isHexdumpCommandLine must have returned true for the
 * same text first.
 */
#include "tools/HexdumpCommandLine.h"

#include <windows.h>

#include <cstring>
#include <string>

#include <vector>

#include "base/Spans.h"
#include "base/WideFiles.h"
#include "tools/Hexdump.h"
#include "tools/HexdumpFile.h"

namespace {

constexpr char kSwitch[] = "/hexdump ";

// The next argument from at on: a "quoted" or a space-ended word.
std::string nextArgument(const char*& at) {
    while (*at == ' ') ++at;
    std::string word;
    // A quoted word ends at the next quote or, without one, at the end of the line; at is left
    // behind it for the next call.
    if (*at == '"') {
        for (++at; *at && *at != '"'; ++at) word += *at;
        if (*at) ++at;
    } else {
        for (; *at && *at != ' '; ++at) word += *at;
    }
    return word;
}

// The whole file into bytes.
bool readWhole(const std::string& name, std::vector<uint8_t>& bytes) {
    HANDLE file = wide::createFile(name, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN);
    if (file == INVALID_HANDLE_VALUE) return false;
    LARGE_INTEGER size = {};
    // An empty file is refused here because the range's inclusive last byte, size - 1, would wrap.
    bool read = GetFileSizeEx(file, &size) && size.QuadPart > 0 && size.QuadPart < 0x7FFFFFFF;
    if (read) {
        const uint32_t length = uint32_t(size.QuadPart);
        bytes.resize(length);
        for (uint32_t done = 0; read && done < length;) {
            DWORD got = 0;
            const DWORD want = length - done < (64u << 20) ? length - done : (64u << 20);
            // A successful read of 0 bytes means the file ended early; without that test the loop
            // would never finish.
            read = ReadFile(file, bytes.data() + done, want, &got, nullptr) && got != 0;
            done += got;
        }
    }
    CloseHandle(file);
    return read;
}

}  // namespace

bool isHexdumpCommandLine(const char* commandLine) {
    if (!commandLine || std::strncmp(commandLine, kSwitch, sizeof(kSwitch) - 1) != 0) return false;
    std::string whole;
    for (const char* c = commandLine; *c; ++c)
        if (*c != '"') whole += *c;
    return wide::attributes(whole) == INVALID_FILE_ATTRIBUTES;
}

int runHexdumpCommandLine(const char* commandLine) {
    const char* at = commandLine + sizeof(kSwitch) - 1;
    const std::string output = nextArgument(at), input = nextArgument(at);
    std::vector<uint8_t> bytes;
    if (output.empty() || input.empty() || !readWhole(input, bytes)) return 1;
    const CMemorySpans spans(bytes);
    const hexdump::Range range{&spans, 0, uint32_t(bytes.size() - 1), 16, 0, hexdump::Layout::Default};
    return writeHexdumpFile(output.c_str(), range, nullptr) == ExportResult::Written ? 0 : 1;
}
