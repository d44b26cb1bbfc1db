// The record of a replaceRanges, written before its pass on the guess that
// every range holds the same bytes (as the hits of a case-sensitive pattern
// do), so that they are kept once. The pass shows each range to see() just
// before it overwrites it, while those bytes are at hand: checking them all
// beforehand would read the whole document once more. The first range that
// differs turns the record into one copy per range; when the history cannot
// hold that, the record is dropped and the change goes on unrecorded (the
// history is then cleared, as for any record that cannot be kept).
#pragma once

#include <cstdint>

#include "document/ByteStore.h"
#include "document/EditRecords.h"
#include "document/RangesPass.h"

class CByteStore::RangesRecord {
public:
    // Range i with its bytes, before the pass changes them.
    __attribute__((always_inline)) void see(uint32_t i, const uint8_t* bytes) {
        if (state == kChecking) {
            if (!rangespass::sameBytes(bytes, other, len)) differs(i, bytes);
        } else if (state == kCopying) {
            copy(i, bytes);
        }
    }

private:
    enum State : uint8_t { kIdle, kChecking, kCopying };
    friend class CByteStore;
    void differs(uint32_t i, const uint8_t* bytes);
    void copy(uint32_t i, const uint8_t* bytes);

    Recorder* rec = nullptr;
    editrec::Ranges head{};
    uint32_t otherAt = 0;     // offset of the ranges' bytes in the record
    uint8_t* other = nullptr;  // the bytes of the first range, or of all
    uint32_t len = 0;
    State state = kIdle;
};
