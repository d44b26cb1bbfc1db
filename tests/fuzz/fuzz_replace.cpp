// The replace plan over the document, committed through its replaceRanges
// as the Replace dialog does, against one removal and one insertion per hit;
// the plan over the same bytes as one block finds the same hits.
#include <algorithm>
#include <memory>
#include <vector>

#include "document/Document.h"
#include "reference/SearchReference.h"
#include "tools/ReplacePass.h"

// Turns each input into a small replace task and traps as soon as two of the results differ. Five
// bytes choose the flags, lengths and range ends; the bytes after them give the pattern (1 to 4),
// the replacement (0 to 5, where 0 removes the hits) and the document, which may be empty. Both
// plans are made while the document is still unchanged, and only then do the hits go to
// replaceRanges. With no hit that step is left out, and the document must still equal the
// reference's.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 6) return 0;
    const bool matchCase = data[0] & 1, down = data[0] & 2, selection = data[0] & 4;
    const uint32_t patternLength = 1 + data[1] % 4, replacementLength = data[2] % 6;
    const uint32_t a = data[3], b = data[4];
    data += 5;
    size -= 5;
    if (size < patternLength + replacementLength) return 0;
    // Both cases of one letter are in the alphabet so that matchCase changes which hits there are:
    // 0, 1, 2 and 3 become a, A, b and a.
    auto letter = [](uint8_t v) { return uint8_t("aAb"[v % 3]); };
    std::vector<uint8_t> pattern, replacement, doc;
    for (uint32_t k = 0; k < patternLength; ++k) pattern.push_back(letter(*data++));
    for (uint32_t k = 0; k < replacementLength; ++k) replacement.push_back(letter(*data++));
    size -= patternLength + replacementLength;
    for (size_t k = 0; k < size; ++k) doc.push_back(letter(data[k]));
    const uint32_t L = uint32_t(doc.size());
    ReplaceRange range;
    if (selection && L) {
        uint32_t x = a % L, y = b % L;
        range = {x < y ? x : y, x < y ? y : x, true, down};
    } else {
        // An empty document comes here even with the selection bit set, as a % 0 is undefined; L +
        // 1 also lets the range start at the very end.
        range = {a % (L + 1), L, false, down};
    }
    ReferenceReplace ref = referenceReplace(doc, range.low, range.high, range.selection, down, pattern, replacement,
                                            matchCase);
    CDocument document;
    if (!document.open(std::make_shared<CMemorySource>(doc))) __builtin_trap();
    CReplacePlan plan;
    if (plan.make(document, range, pattern.data(), patternLength, replacementLength, matchCase) != PlanResult::Done)
        __builtin_trap();
    if (plan.count() != ref.count || plan.wide()) __builtin_trap();
    CReplacePlan block;
    if (block.make(doc.data(), L, range, pattern.data(), patternLength, replacementLength, matchCase) !=
            PlanResult::Done ||
        block.count() != plan.count() || !std::equal(plan.hits(), plan.hits() + plan.count(), block.hits()))
        __builtin_trap();
    if (plan.count()) {
        if (!document.replaceRanges(plan.hits(), uint32_t(plan.count()), patternLength, replacement.data(),
                                    replacementLength))
            __builtin_trap();
        if (plan.caret() != ref.caret) __builtin_trap();
    }
    if (document.size() != ref.doc.size() || plan.newLength() != ref.doc.size()) __builtin_trap();
    std::vector<uint8_t> after(ref.doc.size());
    if (document.read(0, after.size(), after.data()) != after.size() || after != ref.doc) __builtin_trap();
    return 0;
}
