// The store side of Cut/Delete and Paste, interleaved with their baselines
// in the same run:
//   - removing 64 MiB at offset 0 of a 256 MiB document against one memmove
//     of the 192 MiB tail; the removal is timed with its undo record (the
//     removed bytes copied into a fresh block), against the same work done
//     bare (a fresh block, a memcpy of the 64 MiB, the tail memmove), and
//     without its undo record;
//   - pasting Velmor's own escaped text of 64 MiB of random bytes at offset
//     0 of a 256 MiB document as the Paste dialog does it (the decoded
//     length counted, the store grown, the text decoded straight into the
//     gap) against one memmove of the tail + one memcpy of the decoded
//     bytes, and the counting pass alone;
//   - pasting 1 KiB of text 1000 times at offset 0 of a 256 MiB document
//     (one paste with a count of 1000) against one memmove of the document
//     by the total + one memcpy of the total;
//   - the copy text (counted, then encoded into a fresh block) against
//     getting and first touching a block of the text's size.
// Each round restores the documents untimed.
//   build/native/bench_clipboard [rounds]
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "../common/Interleave.h"
#include "document/ByteStore.h"
#include "tools/ByteText.h"
#include "tools/PasteRules.h"

namespace {

constexpr uint32_t kDocument = 256u << 20;
constexpr uint32_t kPart = 64u << 20;

void fillStore(CByteStore& store, const std::vector<uint8_t>& bytes) {
    store.create(uint32_t(bytes.size()) + 1);
    store.write(0, uint32_t(bytes.size()), bytes.data());
}

// The paste of the dialog: count, plan, one insert decoded into its gap.
bool paste(CByteStore& store, const char* text, uint32_t length, uint32_t caret, uint32_t times) {
    const UnescapedCount counted = countUnescaped(text, length);
    const uint32_t n = counted.length;
    PastePlan plan = planPaste(n, times, false, false, caret, store.getSize(), CByteStore::kMaxStoreSize);
    return plan.error == PasteError::None &&
           store.insertFilled(caret, uint32_t(plan.total), [&](uint8_t* at) {
               unescapeCounted(text, length, counted, at);
               repeatInPlace(at, n, times);
               return true;
           });
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 7;
    std::vector<uint8_t> document(kDocument);
    std::mt19937 rng(7);
    for (auto& b : document) b = uint8_t(rng());
    std::vector<uint8_t> part(document.begin(), document.begin() + kPart);

    CByteText text;
    text.toText(part.data(), kPart);
    const uint32_t textLength = uint32_t(text.getLength());
    // A 64 MiB escaped text: as much of the copy text as makes 64 MiB.
    const uint32_t pasteText = textLength < kPart ? textLength : kPart;
    uint32_t decodedLength = 0;
    {
        std::vector<uint8_t> probe(pasteText);
        decodedLength = unescapeInto(text.getText(), pasteText, probe.data());
    }

    CByteStore cut, pasted;
    fillStore(cut, document);
    fillStore(pasted, document);
    // The baseline's block has room for the largest paste from the start:
    // the store keeps the room of its first growth (the warm-up round), so
    // neither side reallocates in the timed rounds.
    uint8_t* raw = static_cast<uint8_t*>(std::calloc(size_t(kDocument) + 1 + (kPart > (1000u << 10) ? kPart : 0), 1));
    std::memcpy(raw, document.data(), kDocument);
    raw[kDocument] = 0;
    std::vector<uint8_t> decoded(decodedLength);
    unescapeInto(text.getText(), pasteText, decoded.data());
    std::vector<uint8_t> tail(kDocument);
    std::memcpy(tail.data(), document.data(), kDocument);

    std::vector<Contender> removal = {{"memmove of the 192 MiB tail", nullptr, {}},
                                      {"store.remove 64 MiB at 0", nullptr, {}},
                                      {"same work bare: keep 64 + memmove", nullptr, {}},
                                      {"store.remove, not recorded", nullptr, {}}};
    std::vector<Contender> pasting = {{"tail memmove + memcpy", nullptr, {}},
                                      {"paste (count, grow, decode)", nullptr, {}},
                                      {"of which: counting the decoded length", nullptr, {}}};
    std::vector<Contender> repeated = {{"memmove + memcpy of 1000 KiB", nullptr, {}},
                                       {"paste 1 KiB x 1000", nullptr, {}}};
    const std::string kibText(1024, 'k');
    std::vector<uint8_t> thousand(1000u * 1024, 'k');
    std::vector<Contender> copying = {{"floor: fresh text block", nullptr, {}},
                                      {"count + encode into a block", nullptr, {}}};
    for (int r = -1; r < rounds; ++r) {  // round -1 warms up
        double t16 = 0;
        double t0 = benchNow();
        std::memmove(tail.data(), tail.data() + kPart, kDocument - kPart);
        double t1 = benchNow();
        cut.remove(0, kPart);
        double t2 = benchNow();
        cut.insert(0, kPart, part.data());
        double t14 = benchNow();
        {
            uint8_t* kept = static_cast<uint8_t*>(std::malloc(kPart));
            std::memcpy(kept, tail.data(), kPart);
            std::memmove(tail.data(), tail.data() + kPart, kDocument - kPart);
            asm volatile("" : : "r"(kept) : "memory");
            std::free(kept);
        }
        double t15 = benchNow();
        {
            CByteStore::Unrecorded bare(cut);
            cut.remove(0, kPart);
            t16 = benchNow();
            cut.insert(0, kPart, part.data());
        }

        double t3 = benchNow();
        std::memmove(raw + decodedLength, raw, kDocument + 1);
        std::memcpy(raw, decoded.data(), decodedLength);
        double t4 = benchNow();
        bool ok = paste(pasted, text.getText(), pasteText, 0, 1);
        double t5 = benchNow();
        std::memmove(raw, raw + decodedLength, kDocument + 1);
        double t9 = benchNow();
        {
            UnescapedCount counted = countUnescaped(text.getText(), pasteText);
            asm volatile("" : : "r"(counted.length) : "memory");
        }
        double t10 = benchNow();
        pasted.remove(0, decodedLength);

        double t11 = benchNow();
        std::memmove(raw + thousand.size(), raw, kDocument + 1);
        std::memcpy(raw, thousand.data(), thousand.size());
        double t12 = benchNow();
        bool okRepeated = paste(pasted, kibText.data(), 1024, 0, 1000);
        double t13 = benchNow();
        std::memmove(raw, raw + thousand.size(), kDocument + 1);
        pasted.remove(0, uint32_t(thousand.size()));
        if (!okRepeated) return 1;

        double t6 = benchNow();
        {
            char* block = static_cast<char*>(std::malloc(size_t(textLength) + 1));
            std::memset(block, 0x20, size_t(textLength) + 1);
            asm volatile("" : : "r"(block) : "memory");
            std::free(block);
        }
        double t7 = benchNow();
        {
            uint64_t length = escapedLength(part.data(), kPart);
            char* block = static_cast<char*>(std::malloc(size_t(length) + 1));
            escapeInto(part.data(), kPart, block)[0] = 0;
            asm volatile("" : : "r"(block) : "memory");
            std::free(block);
        }
        double t8 = benchNow();
        if (!ok) return 1;
        if (r < 0) continue;
        removal[0].seconds.push_back(t1 - t0);
        removal[1].seconds.push_back(t2 - t1);
        removal[2].seconds.push_back(t15 - t14);
        removal[3].seconds.push_back(t16 - t15);
        pasting[0].seconds.push_back(t4 - t3);
        pasting[1].seconds.push_back(t5 - t4);
        pasting[2].seconds.push_back(t10 - t9);
        repeated[0].seconds.push_back(t12 - t11);
        repeated[1].seconds.push_back(t13 - t12);
        copying[0].seconds.push_back(t7 - t6);
        copying[1].seconds.push_back(t8 - t7);
    }
    if (std::memcmp(pasted.data(), document.data(), kDocument) != 0 ||
        std::memcmp(cut.data(), document.data(), kDocument) != 0 || std::memcmp(raw, document.data(), kDocument) != 0)
        return 1;
    std::free(raw);
    std::printf("64 MiB of random bytes: %u characters of text; the pasted 64 MiB of text decode to %u bytes\n",
                textLength, decodedLength);
    report("Cut/Delete of 64 MiB from 256 MiB", removal, 0);
    report("Paste of 64 MiB of escaped text into 256 MiB, at offset 0", pasting, 0);
    report("Paste of 1 KiB x 1000 at offset 0 of 256 MiB", repeated, 0);
    report("Copy text of 64 MiB of random bytes", copying, 0, kPart);
    return 0;
}
