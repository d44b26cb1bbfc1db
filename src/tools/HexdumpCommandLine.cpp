#include "tools/HexdumpCommandLine.h"

#include <windows.h>

#include <cstring>
#include <string>

#include "document/ByteStore.h"
#include "tools/Hexdump.h"
#include "tools/HexdumpFile.h"

namespace {

constexpr char kSwitch[] = "/hexdump ";

// The next argument from at on: a "quoted" or a space-ended word.
std::string nextArgument(const char*& at) {
    while (*at == ' ') ++at;
    std::string word;
    if (*at == '"') {
        for (++at; *at && *at != '"'; ++at) word += *at;
        if (*at) ++at;
    } else {
        for (; *at && *at != ' '; ++at) word += *at;
    }
    return word;
}

// The whole file into store (one end slot after its bytes, as a document).
bool readWhole(const std::string& name, CByteStore& store) {
    HANDLE file = CreateFileA(name.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    LARGE_INTEGER size = {};
    bool read = GetFileSizeEx(file, &size) && size.QuadPart > 0 && size.QuadPart < 0x7FFFFFFF &&
                store.create(uint32_t(size.QuadPart) + 1);
    if (read) {
        CByteStore::Unrecorded fresh(store);
        const uint32_t length = uint32_t(size.QuadPart);
        read = store.overwriteFilled(0, length, [&](uint8_t* data) {
            for (uint32_t done = 0; done < length;) {
                DWORD got = 0;
                const DWORD want = length - done < (64u << 20) ? length - done : (64u << 20);
                if (!ReadFile(file, data + done, want, &got, nullptr) || got == 0) return false;
                done += got;
            }
            return true;
        }) != 0;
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
    return GetFileAttributesA(whole.c_str()) == INVALID_FILE_ATTRIBUTES;
}

int runHexdumpCommandLine(const char* commandLine) {
    const char* at = commandLine + sizeof(kSwitch) - 1;
    const std::string output = nextArgument(at), input = nextArgument(at);
    CByteStore store;
    if (output.empty() || input.empty() || !readWhole(input, store)) return 1;
    const hexdump::Range range{store.data(), 0, store.getSize() - 2, 16, 0, hexdump::Layout::Default};
    return writeHexdumpFile(output.c_str(), range, nullptr) == ExportResult::Written ? 0 : 1;
}
