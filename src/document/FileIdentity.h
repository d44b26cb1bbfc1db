// Which file on which volume the document was read from or last written to,
// and how it looked then: enough to tell later whether the file on disk is
// still the one the document knows. Window-free; DocumentFile.h fills it.
#pragma once

#include <cstdint>

struct FileIdentity {
    bool known = false;          // false for a new document or after a failed look
    uint32_t volumeSerial = 0;
    uint64_t fileIndex = 0;      // the volume's number of the file
    uint64_t size = 0;
    uint64_t lastWriteTime = 0;  // FILETIME ticks (100 ns since 1601)

    bool sameFile(const FileIdentity& other) const {
        return known && other.known && volumeSerial == other.volumeSerial && fileIndex == other.fileIndex;
    }
    bool operator==(const FileIdentity& o) const {
        return known == o.known && volumeSerial == o.volumeSerial && fileIndex == o.fileIndex && size == o.size &&
               lastWriteTime == o.lastWriteTime;
    }
    bool operator!=(const FileIdentity& o) const { return !(*this == o); }
};
