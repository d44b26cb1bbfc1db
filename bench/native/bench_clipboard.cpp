// The document side of Cut/Delete and Paste, interleaved with their
// baselines in the same run, on a 256 MiB document (a file read whole: one
// piece of its bytes in memory):
//   - removing 64 MiB at offset 0 with its undo step, against one memmove of
//     the 192 MiB tail (what the same removal costs in one block of memory);
//   - pasting Velmor's own escaped text of 64 MiB of random bytes at offset
//     0 as the Paste dialog does it (the decoded length counted, the paste
//     planned, the text decoded straight into the room of the insert)
//     against one memmove of the tail + one memcpy of the decoded bytes, the
//     counting pass alone, and a fresh block of the decoded length filled by
//     a memcpy (what the decoding into new memory cannot go below);
//   - pasting 1 KiB of text 1000 times at offset 0 (one paste with a count
//     of 1000) against one memmove of the document by the total + one memcpy
//     of the total;
//   - the copy text of the document's first 64 MiB as Copy makes it
//     (counted, then encoded into a fresh block) against getting and first
//     touching a block of the text's size.
// Each round opens the documents again untimed.
//   build/native/bench_clipboard [rounds]
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "../common/Interleave.h"
#include "base/Spans.h"
#include "document/Document.h"
#include "tools/ByteText.h"
#include "tools/PasteRules.h"

namespace {

constexpr uint32_t kDocument = 256u << 20;
constexpr uint32_t kPart = 64u << 20;

// The paste of the dialog: count, plan, one insert decoded into its room.
bool paste(CDocument& doc, const char* text, uint32_t length, uint64_t caret, uint32_t times) {
    const UnescapedCount counted = countUnescaped(text, length);
    const uint32_t n = counted.length;
    PastePlan plan = planPaste(n, times, false, false, caret, doc.getSize(), CDocument::kMaxSize + 1);
    return plan.error == PasteError::None &&
           doc.insertFilled(caret, uint32_t(plan.total), [&](uint8_t* at) {
               unescapeCounted(text, length, counted, at);
               repeatInPlace(at, n, times);
               return true;
           });
}

// The text of Copy: the bytes escaped in one scan when they are one block,
// through the spans otherwise.
char* copyText(const CDocument& doc, uint64_t count) {
    const uint8_t* whole = contiguousSpan(doc, 0, count);
    const uint64_t length = whole ? escapedLength(whole, uint32_t(count)) : escapedLength(doc, 0, count);
    char* block = static_cast<char*>(std::malloc(size_t(length) + 1));
    if (!block) return nullptr;
    (whole ? escapeInto(whole, uint32_t(count), block) : escapeInto(doc, 0, count, block))[0] = 0;
    return block;
}

// Whether the document holds the first bytes, then the second.
bool holds(const CDocument& doc, const uint8_t* first, size_t firstLength, const uint8_t* second,
           size_t secondLength) {
    if (doc.size() != uint64_t(firstLength) + secondLength) return false;
    uint64_t pos = 0;
    return doc.forEachSpan(0, doc.size(), [&](const uint8_t* d, size_t n) {
        for (size_t done = 0; done < n;) {
            const bool inFirst = pos < firstLength;
            const uint8_t* want = inFirst ? first + pos : second + (pos - firstLength);
            const size_t left = inFirst ? firstLength - size_t(pos) : size_t(doc.size() - pos);
            const size_t take = left < n - done ? left : n - done;
            if (std::memcmp(d + done, want, take) != 0) return false;
            done += take;
            pos += take;
        }
        return true;
    });
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 7;
    auto file = std::make_shared<CMemorySource>(size_t(kDocument));
    const uint8_t* document = file->data();
    std::mt19937 rng(7);
    for (uint32_t i = 0; i < kDocument; ++i) file->data()[i] = uint8_t(rng());
    CDocument cut, pasted;

    CByteText text;
    text.toText(document, kPart);
    const uint32_t textLength = uint32_t(text.getLength());
    // A 64 MiB escaped text: as much of the copy text as makes 64 MiB.
    const uint32_t pasteText = textLength < kPart ? textLength : kPart;
    std::vector<uint8_t> decoded(pasteText);
    const uint32_t decodedLength = unescapeInto(text.getText(), pasteText, decoded.data());
    decoded.resize(decodedLength);

    // The baselines' block has room for the largest paste from the start.
    uint8_t* raw = static_cast<uint8_t*>(std::calloc(size_t(kDocument) + 1 + (kPart > (1000u << 10) ? kPart : 0), 1));
    std::memcpy(raw, document, kDocument);
    std::vector<uint8_t> tail(document, document + kDocument);

    std::vector<Contender> removal = {{"memmove of the 192 MiB tail", nullptr, {}},
                                      {"document.remove 64 MiB at 0", nullptr, {}}};
    std::vector<Contender> pasting = {{"tail memmove + memcpy", nullptr, {}},
                                      {"paste (count, plan, decode)", nullptr, {}},
                                      {"of which: counting the decoded length", nullptr, {}},
                                      {"floor: fresh block + memcpy", nullptr, {}}};
    std::vector<Contender> repeated = {{"memmove + memcpy of 1000 KiB", nullptr, {}},
                                       {"paste 1 KiB x 1000", nullptr, {}}};
    const std::string kibText(1024, 'k');
    std::vector<uint8_t> thousand(1000u * 1024, 'k');
    std::vector<Contender> copying = {{"floor: fresh text block", nullptr, {}},
                                      {"count + encode into a block", nullptr, {}}};
    if (!cut.open(file) || !pasted.open(file)) return 1;
    for (int r = -1; r < rounds; ++r) {  // round -1 warms up and checks
        double t0 = benchNow();
        std::memmove(tail.data(), tail.data() + kPart, kDocument - kPart);
        double t1 = benchNow();
        bool removed = cut.remove(0, kPart);
        double t2 = benchNow();
        std::memcpy(tail.data(), document, kDocument);
        if (!removed || (r < 0 && !holds(cut, nullptr, 0, document + kPart, kDocument - kPart))) return 1;
        if (!cut.open(file)) return 1;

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
        {
            uint8_t* block = static_cast<uint8_t*>(std::malloc(decodedLength));
            if (block) std::memcpy(block, decoded.data(), decodedLength);
            asm volatile("" : : "r"(block) : "memory");
            std::free(block);
        }
        double t11 = benchNow();
        if (!ok || (r < 0 && !holds(pasted, decoded.data(), decodedLength, document, kDocument))) return 1;
        if (!pasted.open(file)) return 1;

        double t12 = benchNow();
        std::memmove(raw + thousand.size(), raw, kDocument + 1);
        std::memcpy(raw, thousand.data(), thousand.size());
        double t13 = benchNow();
        bool okRepeated = paste(pasted, kibText.data(), 1024, 0, 1000);
        double t14 = benchNow();
        std::memmove(raw, raw + thousand.size(), kDocument + 1);
        if (!okRepeated || (r < 0 && !holds(pasted, thousand.data(), thousand.size(), document, kDocument)))
            return 1;
        if (!pasted.open(file)) return 1;

        double t6 = benchNow();
        {
            char* block = static_cast<char*>(std::malloc(size_t(textLength) + 1));
            std::memset(block, 0x20, size_t(textLength) + 1);
            asm volatile("" : : "r"(block) : "memory");
            std::free(block);
        }
        double t7 = benchNow();
        char* copied = copyText(cut, kPart);
        double t8 = benchNow();
        if (!copied || (r < 0 && std::memcmp(copied, text.getText(), textLength) != 0)) return 1;
        std::free(copied);
        if (r < 0) continue;
        removal[0].seconds.push_back(t1 - t0);
        removal[1].seconds.push_back(t2 - t1);
        pasting[0].seconds.push_back(t4 - t3);
        pasting[1].seconds.push_back(t5 - t4);
        pasting[2].seconds.push_back(t10 - t9);
        pasting[3].seconds.push_back(t11 - t10);
        repeated[0].seconds.push_back(t13 - t12);
        repeated[1].seconds.push_back(t14 - t13);
        copying[0].seconds.push_back(t7 - t6);
        copying[1].seconds.push_back(t8 - t7);
    }
    if (std::memcmp(raw, document, kDocument) != 0) return 1;
    std::free(raw);
    std::printf("64 MiB of random bytes: %u characters of text; the pasted 64 MiB of text decode to %u bytes\n",
                textLength, decodedLength);
    reportMicro("Cut/Delete of 64 MiB from 256 MiB", removal, 0);
    report("Paste of 64 MiB of escaped text into 256 MiB, at offset 0", pasting, 0);
    report("Paste of 1 KiB x 1000 at offset 0 of 256 MiB", repeated, 0);
    report("Copy text of 64 MiB of random bytes", copying, 0, kPart);
    return 0;
}
