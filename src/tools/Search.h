// Searching the document for a byte pattern, forward or backward, with or
// without case (only 'A'..'Z' fold onto 'a'..'z'). Window-free.
//
// The searcher is prepared once per pattern and reused for every call of a
// command (Replace All downwards takes its hits in one scan, forwardAll;
// upwards it calls backward once per hit). On x86 with SSE2 it filters 16
// candidates at a time on two pattern bytes and verifies the survivors; a
// pattern that keeps the filter busy (long and repetitive) switches to a
// linear-time matcher. Every path gives the first (or last) occurrence, the
// same as comparing at every candidate in order.
#pragma once

#include <cstdint>
#include <functional>

class CSpanReader;

constexpr uint32_t kNotFound = 0xFFFFFFFFu;

class CSearcher {
public:
    // pattern is copied; len 0 finds nothing. ready() is false when the copy
    // could not be had.
    CSearcher(const uint8_t* pattern, uint32_t len, bool matchCase);
    ~CSearcher();
    CSearcher(const CSearcher&) = delete;
    CSearcher& operator=(const CSearcher&) = delete;

    bool ready() const { return len == 0 || pattern != nullptr; }
    uint32_t length() const { return len; }

    // The smallest p >= start with p + len <= size where the pattern
    // occurs, or kNotFound.
    uint32_t forward(const uint8_t* data, uint32_t size, uint32_t start) const;
    // The occurrences that forward() gives from start and then again from
    // the end of each one, as long as they begin at or before high: up to
    // room of them into hits, in one scan; returns how many. *resume is where
    // the next such call would start (the end of the last one).
    uint32_t forwardAll(const uint8_t* data, uint32_t size, uint32_t start, uint32_t high, uint32_t* hits,
                        uint32_t room, uint32_t* resume) const;
    // The largest p with p + len <= min(start, size) where the pattern
    // occurs (the occurrence ends before start), or kNotFound.
    uint32_t backward(const uint8_t* data, uint32_t size, uint32_t start) const;

private:
    friend struct SearchKernels;

    uint8_t* pattern = nullptr;  // folded to lower case when !matchCase
    uint32_t len = 0;
    bool matchCase = true;
    uint32_t second = 0;         // position of the second filter byte
    // Failure tables of the linear matcher, made when first needed.
    mutable uint32_t* prefixTable = nullptr;
    mutable uint32_t* suffixTable = nullptr;
};

// The two search functions over data[0 .. size - 1].
uint32_t searchForward(const uint8_t* data, uint32_t size, uint32_t start, const uint8_t* pattern, uint32_t len,
                       bool matchCase);
uint32_t searchBackward(const uint8_t* data, uint32_t size, uint32_t start, const uint8_t* pattern, uint32_t len,
                        bool matchCase);

// The searches over bytes read in spans (a document, [0, size())). A hit
// that straddles span borders is found as well: each border carries the
// pattern's last len - 1 bytes over. One span is searched in place in one
// pass, as by the functions above.
constexpr uint64_t kNoHit = ~uint64_t(0);
// What a search stopped by its progress callback returns (no position of a
// document comes near it).
constexpr uint64_t kSearchCancelled = kNoHit - 1;
// Called with the bytes searched so far (growing) and the bytes the search
// may read in all, each time done passes a multiple of kSearchSlice; false
// stops the search, which then returns kSearchCancelled. A search over
// sooner than one slice does not call it.
using SearchProgress = std::function<bool(uint64_t done, uint64_t total)>;
constexpr uint64_t kSearchSlice = uint64_t(4) << 20;
// The smallest p >= start with p + len <= size and p <= lastStart, or kNoHit.
uint64_t searchSpansForward(const CSpanReader& bytes, uint64_t start, const CSearcher& searcher,
                            uint64_t lastStart = kNoHit, const SearchProgress& progress = nullptr);
// The largest p >= firstStart with p + len <= min(start, size), or kNoHit;
// nothing before firstStart is read.
uint64_t searchSpansBackward(const CSpanReader& bytes, uint64_t start, const CSearcher& searcher,
                             uint64_t firstStart = 0, const SearchProgress& progress = nullptr);
// Both for one pattern; kNoHit for an empty one or no memory.
uint64_t searchDocument(const CSpanReader& bytes, uint64_t start, bool matchCase, uint32_t len,
                        const uint8_t* pattern, bool downwards, const SearchProgress& progress = nullptr);
