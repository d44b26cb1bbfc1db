// The result of a Replace All as one source: the bytes of a range of an
// earlier state of the document (a tree root, which stays shared), read
// with every hit replaced by the same new bytes. A million hits make one
// piece holding the hits' positions (8 bytes each) and the new bytes once,
// instead of two pieces per hit in the tree.
//
// Later edits cut pieces of this source as of any other. Reading it walks
// the old tree between the hits and the new bytes at them; positions map
// by a binary search over the hits.
#pragma once

#include <cstdint>
#include <vector>

#include "document/PieceTree.h"

namespace pieces {

class CReplacedSource : public CSource {
public:
    // The bytes of old (a tree of the replaced range alone), with the
    // oldLength bytes at each of the ascending, apart hits (positions in
    // old) replaced by with. The hits come in 32 bits when old is shorter
    // than 4 GiB (hits64 empty), else in 64 (hits32 empty).
    CReplacedSource(Ref old, std::vector<uint32_t> hits32, std::vector<uint64_t> hits64, uint64_t oldLength,
                    std::vector<uint8_t> with);
    uint64_t size() const { return size_; }
    bool visit(uint64_t pos, uint64_t len, Visit visit, void* context, bool* readFailed) const override;
    // The pieces [pos, pos + len) of this source is made of, in order: pieces
    // of the old tree between the hits, and pieces of this source itself
    // where new bytes stand (save planning looks through it).
    void expand(uint64_t pos, uint64_t len, std::vector<Piece>& out) const;
    // Memory this source holds besides the old tree.
    uint64_t heldBytes() const { return hits32_.size() * 4 + hits64_.size() * 8 + with_.size(); }

private:
    // Where hit i starts in this source.
    uint64_t hitAt(size_t i) const { return hit(i) + i * newLength_ - i * oldLength_; }
    // Where hit i starts in old.
    uint64_t hit(size_t i) const { return wide_ ? hits64_[i] : hits32_[i]; }
    // The number of hits that start at or before pos.
    size_t hitsUpTo(uint64_t pos) const;
    // Calls gap(oldPos, length) for old bytes and fresh(pos, offsetInWith,
    // length) for new ones, in order over [pos, pos + len); stops when one
    // returns false.
    template <class Gap, class Fresh>
    bool walk(uint64_t pos, uint64_t len, Gap&& gap, Fresh&& fresh) const;

    Ref old_;
    std::vector<uint32_t> hits32_;
    std::vector<uint64_t> hits64_;
    bool wide_;
    size_t count_;
    uint64_t oldLength_;
    uint64_t newLength_;
    std::vector<uint8_t> with_;
    uint64_t size_;
};

}  // namespace pieces
