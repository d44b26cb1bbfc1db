// The recovery file of an in-place save: a target torn anywhere is finished
// or undone exactly, an incomplete or damaged recovery file is never
// trusted, and the names of what a save leaves beside its target.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "document/SaveRecovery.h"
#include "document/SwapRecord.h"
#include "document/TempNames.h"

using namespace recovery;
using Bytes = std::vector<uint8_t>;

namespace {

// Simulates interrupted saves in memory and checks that the recovery code brings back exact bytes.
// The in-memory file stands in for both the recovery file and the target, and its public vector
// lets a test cut, flip or compare bytes directly. journalFor encodes a header and three extents,
// readJournal parses them, and classify and apply then work on a torn copy, while replaced
// computes the expected contents by another route. The later tests cover the swap record, the step
// told from which names exist, the question texts and the temporary names.
class CMemoryFile : public CFileAccess {
public:
    Bytes bytes;
    explicit CMemoryFile(Bytes b = {}) : bytes(std::move(b)) {}
    uint64_t size() override { return bytes.size(); }
    bool read(uint64_t offset, void* out, size_t length) override {
        // The offset is checked first so that the subtraction cannot wrap. With 10 bytes, offset 8
        // and length 3 fail because 3 > 2, while offset 10 and length 0 pass.
        if (offset > bytes.size() || length > bytes.size() - offset) return false;
        if (length) std::memcpy(out, bytes.data() + offset, length);
        return true;
    }
    bool write(uint64_t offset, const void* data, size_t length) override {
        // A write past the end grows the file and fills a gap with zeros. A write never shortens
        // it, so a smaller result needs resize().
        if (bytes.size() < offset + length) bytes.resize(size_t(offset + length));
        if (length) std::memcpy(bytes.data() + offset, data, length);
        return true;
    }
    bool resize(uint64_t size) override {
        bytes.resize(size_t(size));
        return true;
    }
};

Bytes randomBytes(std::mt19937& rng, size_t n) {
    Bytes b(n);
    for (auto& x : b) x = uint8_t(rng());
    return b;
}

// The recovery file a block write-back makes: the block at offset (blockLength
// old bytes become block), the moved tail, and the old bytes from offset on.
Bytes journalFor(const Bytes& old, size_t offset, size_t blockLength, const Bytes& block, const std::string& name) {
    Bytes body;
    // An extent is its head followed directly by its n bytes. An empty block or tail still gets a
    // head, so the count of three below holds for every input.
    auto put = [&](Kind kind, uint64_t at, const uint8_t* data, size_t n) {
        Bytes head = encodeExtentHead(kind, at, n);
        body.insert(body.end(), head.begin(), head.end());
        body.insert(body.end(), data, data + n);
    };
    // With 64 old bytes, offset 10, blockLength 5 and a 9-byte block, the tail starts at 15. Its
    // 49 bytes move to 19, and the Old extent keeps the 54 bytes from 10 on.
    const size_t tail = offset + blockLength;
    put(Kind::New, offset, block.data(), block.size());
    put(Kind::New, offset + block.size(), old.data() + tail, old.size() - tail);
    put(Kind::Old, offset, old.data() + offset, old.size() - offset);
    Header h;
    h.name = name;
    h.oldSize = old.size();
    // In the same example 64 - 5 + 9 = 68.
    h.newSize = old.size() - blockLength + block.size();
    h.bodyLength = body.size();
    h.extentCount = 3;
    // The checksum covers the extent heads as well as their data, so it can be taken only once the
    // body is complete.
    h.bodyChecksum = crc32(0, body.data(), body.size());
    Bytes file = encodeHeader(h);
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

// Plain concatenation without any extents, so a mistake in journalFor cannot hide in the expected
// result. offset + blockLength must not exceed old.size().
Bytes replaced(const Bytes& old, size_t offset, size_t blockLength, const Bytes& block) {
    Bytes out(old.begin(), old.begin() + offset);
    out.insert(out.end(), block.begin(), block.end());
    out.insert(out.end(), old.begin() + offset + blockLength, old.end());
    return out;
}

}  // namespace

TEST(SaveRecovery, ATargetTornAnywhereIsFinishedOrUndoneExactly) {
    std::mt19937 rng(20);
    for (int round = 0; round < 300; ++round) {
        const size_t oldSize = 1 + rng() % 300;
        Bytes old = randomBytes(rng, oldSize);
        const size_t offset = rng() % oldSize;
        // The range includes both ends: 0 is a pure insertion, and oldSize - offset replaces
        // everything up to the end of the file.
        const size_t blockLength = rng() % (oldSize - offset + 1);
        Bytes block = randomBytes(rng, rng() % 40);
        Bytes fresh = replaced(old, offset, blockLength, block);
        CMemoryFile journalFile(journalFor(old, offset, blockLength, block, "doc.bin"));
        Journal j = readJournal(journalFile);
        ASSERT_TRUE(j.valid);
        EXPECT_EQ(j.header.name, "doc.bin");
        EXPECT_EQ(j.header.newSize, fresh.size());

        // Torn: some size between, every byte from the block on old, new or
        // neither.
        const size_t most = std::max(old.size(), fresh.size());
        Bytes torn = old;
        // Any size from the smaller to the larger, both included: 64 and 68 give 64 + rng() % 5,
        // so 64 to 68.
        torn.resize(std::min(old.size(), fresh.size()) + rng() % (most - std::min(old.size(), fresh.size()) + 1));
        // Bytes before offset must stay as they are, because no extent holds them and apply could
        // not bring them back.
        for (size_t i = offset; i < torn.size(); ++i) {
            // A pick of 0 leaves the old byte, or the zero that resize put beyond the old end.
            unsigned pick = rng() % 3;
            if (pick == 1 && i < fresh.size()) torn[i] = fresh[i];
            if (pick == 2) torn[i] = uint8_t(rng());
        }
        CMemoryFile target(torn);
        TargetState state = classify(j, journalFile, target);
        // A random tear can happen to equal one of the whole contents, above all in small files,
        // so the expected state comes from comparing bytes.
        if (torn == old) EXPECT_EQ(state, TargetState::Old);
        else if (torn == fresh) EXPECT_EQ(state, TargetState::New);
        else EXPECT_EQ(state, TargetState::Torn);

        // apply changes its target, so each direction starts from its own torn copy.
        CMemoryFile finished(torn), undone(torn);
        ASSERT_TRUE(apply(j, Kind::New, journalFile, finished));
        ASSERT_TRUE(apply(j, Kind::Old, journalFile, undone));
        // Comparing the vectors checks the length too: a torn file longer than the result has to
        // be cut.
        EXPECT_EQ(finished.bytes, fresh) << round;
        EXPECT_EQ(undone.bytes, old) << round;
        EXPECT_EQ(classify(j, journalFile, finished), TargetState::New);
    }
}

TEST(SaveRecovery, AnIncompleteOrDamagedRecoveryFileIsNeverTrusted) {
    std::mt19937 rng(7);
    Bytes old = randomBytes(rng, 64);
    Bytes whole = journalFor(old, 10, 5, randomBytes(rng, 9), "a.bin");
    for (size_t cut = 0; cut < whole.size(); ++cut) {  // killed while it was written
        CMemoryFile part(Bytes(whole.begin(), whole.begin() + cut));
        EXPECT_FALSE(readJournal(part).valid) << cut;
    }
    // The header is written last, over zeros: until then nothing is valid.
    CMemoryFile unheaded(whole);
    // The file keeps its full length here, so the refusal cannot come from a missing end.
    std::fill(unheaded.bytes.begin(), unheaded.bytes.begin() + kFixedHeader + 5, 0);
    EXPECT_FALSE(readJournal(unheaded).valid);
    for (size_t at = 0; at < whole.size(); ++at) {  // any one byte changed
        CMemoryFile damaged(whole);
        // Flipping one bit always changes the byte. In the name it turns 'a' (0x61) into 'A'
        // (0x41), so even a change of case must be refused.
        damaged.bytes[at] ^= 0x20;
        EXPECT_FALSE(readJournal(damaged).valid) << at;
    }
    CMemoryFile longer(whole);
    longer.bytes.push_back(0);
    EXPECT_FALSE(readJournal(longer).valid);
}

TEST(SaveRecovery, TheQuestionNamesBothSizesAndTimes) {
    // The saved size and time come before those of the file. The last argument selects the wording
    // for a partly written file, where No undoes the save instead of keeping the file.
    EXPECT_EQ(questionText("C:\\d\\a.bin", "C:\\d\\a.bin.velmor-save", 300, "2027-01-02 10:00:00", 200,
                           "2027-01-02 10:00:01", true),
              "C:\\d\\a.bin\n\nA save of this file did not finish. The saved contents (300 bytes, "
              "2027-01-02 10:00:00) are kept in C:\\d\\a.bin.velmor-save.\nThe file has 200 bytes (last written "
              "2027-01-02 10:00:01) and is only partly written.\nRestore the saved contents? No puts back what the "
              "file held before that save.");
    EXPECT_NE(questionText("a", "b", 1, "t", 2, "u", false).find(", as before that save.\nRestore the saved "
                                                                   "contents? No keeps the file as it is."),
              std::string::npos);
}

TEST(SwapRecord, ReadsBackWholeAndRefusesEveryCutOrChangedByte) {
    SwapRecord r;
    r.target = "disk image.bin";
    r.aside = "disk image.bin.0badf00d.velmor-tmp";
    r.fresh = "disk image.bin.12345678.velmor-tmp";
    // Both sizes need more than 32 bits: 21474836487 would come back as 7 if a field were cut to
    // 32 bits.
    r.oldSize = (uint64_t(5) << 32) + 7;
    r.newSize = (uint64_t(5) << 32) + 8;
    const Bytes whole = encodeSwap(r);
    SwapRecord back;
    ASSERT_TRUE(decodeSwap(whole.data(), whole.size(), &back));
    EXPECT_EQ(back.target, r.target);
    EXPECT_EQ(back.aside, r.aside);
    EXPECT_EQ(back.fresh, r.fresh);
    EXPECT_EQ(back.oldSize, r.oldSize);
    EXPECT_EQ(back.newSize, r.newSize);
    EXPECT_TRUE(isSwapRecord(whole.data(), whole.size()));
    // A record cut short (a killed write) or with any byte changed is none.
    for (size_t n = 0; n < whole.size(); ++n) EXPECT_FALSE(decodeSwap(whole.data(), n, &back)) << n;
    for (size_t i = 0; i < whole.size(); ++i) {
        Bytes changed = whole;
        changed[i] ^= 0x20;
        EXPECT_FALSE(decodeSwap(changed.data(), changed.size(), &back)) << i;
    }
    // The journal's own files are not swap records.
    Header h;
    h.name = "x";
    const Bytes journal = encodeHeader(h);
    EXPECT_FALSE(isSwapRecord(journal.data(), journal.size()));
}

TEST(SwapRecord, TheStepIsToldFromWhichNamesHoldAFile) {
    struct Case {
        bool target, aside, fresh;
        SwapStep step;
    } cases[] = {
        {true, false, true, SwapStep::Before},    // killed before the old file moved aside
        {true, true, true, SwapStep::Before},     // (the old file put back would show the same)
        {false, true, true, SwapStep::Between},   // the name is free: both files wait
        {false, false, true, SwapStep::Between},  // the old one gone by other hands
        {false, true, false, SwapStep::OldOnly},  // the new one incomplete or gone
        {true, true, false, SwapStep::After},     // the new file has the name
        {true, false, false, SwapStep::After},
        {false, false, false, SwapStep::After},   // nothing left to do
    };
    // The table holds all eight combinations. The aside file decides only when both others are
    // absent: OldOnly if it exists, After if not.
    for (const Case& c : cases)
        EXPECT_EQ(swapStep(c.target, c.aside, c.fresh), c.step) << c.target << c.aside << c.fresh;
    const std::string missing = swapQuestionText("Z:\\d\\f.bin", "f.bin.1.velmor-tmp", 11, "then", "f.bin.2.velmor-tmp",
                                                 10, "before", true);
    EXPECT_NE(missing.find("A save of this file did not finish."), std::string::npos);
    EXPECT_NE(missing.find("11 bytes, then"), std::string::npos);
    EXPECT_NE(missing.find("(10 bytes, last written before) is kept in f.bin.2.velmor-tmp"), std::string::npos);
}

TEST(TempNames, TemporariesCarryTheDocumentsNameAndAreToldApart) {
    EXPECT_EQ(tempnames::tempPath("C:\\d\\a.bin", 0x1234abcdu), "C:\\d\\a.bin.1234abcd.velmor-tmp");
    EXPECT_EQ(tempnames::recoveryPath("C:\\d\\a.bin"), "C:\\d\\a.bin.velmor-save");
    // The pattern is wider than isTempOf: it also matches a.bin.other.1234abcd, which belongs to a
    // document named a.bin.other, so matches still need that check.
    EXPECT_EQ(tempnames::tempPattern("C:\\d\\a.bin"), "C:\\d\\a.bin.*.velmor-tmp");
    EXPECT_EQ(tempnames::fileNamePart("C:\\d\\a.bin"), "a.bin");
    EXPECT_EQ(tempnames::fileNamePart("Z:/x/y"), "y");
    struct Case {
        const char* file;
        bool ours;
    } cases[] = {
        {"a.bin.1234abcd.velmor-tmp", true},      {"A.BIN.1234ABCD.VELMOR-TMP", true},
        {"a.bin.bak.00000000.velmor-tmp", true},  {"a.bin.x.bak.00000000.velmor-tmp", false},
        {"a.bin.1234abc.velmor-tmp", false},      {"a.bin.1234abcg.velmor-tmp", false},
        {"b.bin.1234abcd.velmor-tmp", false},     {"a.bin.velmor-save", false},
        {"a.bin.other.1234abcd.velmor-tmp", false}, {"xa.bin.1234abcd.velmor-tmp", false},
        {"a.bin1234abcd.velmor-tmp", false},      {"vlm12.tmp", false},
    };
    // Case is ignored, and exactly eight hex digits must follow the name, with only .bak allowed
    // between: seven digits or a 'g' fail.
    for (const Case& c : cases) EXPECT_EQ(tempnames::isTempOf(c.file, "a.bin"), c.ours) << c.file;
}
