/*
 * Keeps bytes as a height-balanced tree of pieces, read in order from left to right. Once make()
 * has filled a node its piece and children stay as they are: split(), join() and concat() build
 * new nodes along a path and share the other subtrees, so old roots stay valid beside new ones. A
 * node is freed with its last Ref and holds its source until then. Reading runs from visit() down
 * to the source of each piece, such as the add buffer or a file view, which passes the bytes to
 * the caller's function.
 */
#include "document/PieceTree.h"

#include <algorithm>
#include <cstdlib>
#include <new>

namespace pieces {

namespace {
// Plain globals without a lock, like the free list below. All trees share them, so nodes may be
// made and released by only one thread at a time.
NodeGate gNodeGate = nullptr;
RoomGate gRoomGate = nullptr;
size_t gLiveNodes = 0;
}

void setNodeGate(NodeGate gate) { gNodeGate = gate; }
void setRoomGate(RoomGate gate) { gRoomGate = gate; }
size_t liveNodes() { return gLiveNodes; }

// ---- sources

uint8_t* CAddBuffer::room(uint64_t n, uint64_t* offset) {
    if (n > SIZE_MAX || (gRoomGate && !gRoomGate(n))) return nullptr;
    if (blocks_.empty() || blocks_.back().capacity - blocks_.back().used < n) {
        const uint64_t capacity = std::max<uint64_t>(n, kBlock);
        Block b;
        b.bytes.reset(new (std::nothrow) uint8_t[size_t(capacity)]);
        if (!b.bytes) return nullptr;
        b.start = end_;
        b.capacity = capacity;
        b.used = 0;
        // The offsets of a new block do not continue the old one's, even when
        // that one is full: two pieces that meet in offsets are merged, and a
        // piece must stay inside one block.
        if (!blocks_.empty()) {
            Block& old = blocks_.back();
            // With an old block at 0 of capacity 100, a piece in it can end at 100 at most and the
            // new block starts at 101, so concat() never takes the two for one run.
            b.start = old.start + old.capacity + 1;
        }
        try {
            blocks_.push_back(std::move(b));
        } catch (const std::bad_alloc&) {
            return nullptr;
        }
    }
    Block& b = blocks_.back();
    *offset = b.start + b.used;
    uint8_t* at = b.bytes.get() + b.used;
    b.used += n;
    end_ = b.start + b.used;
    return at;
}

// Takes back everything from offset on in the last block, so it may only follow a room() whose
// bytes no living piece uses. An offset in an earlier block changes nothing. A block opened for
// the room stays, with no bytes used.
void CAddBuffer::dropRoom(uint64_t offset) {
    Block& b = blocks_.back();
    if (offset >= b.start && offset <= b.start + b.used) {
        b.used = offset - b.start;
        end_ = offset;
    }
}

// Block starts ascend, so the block before the first one that starts past pos holds it: with
// starts 0 and 101, pos 150 is byte 49 of the second. One call is enough because a piece lies
// within one block.
bool CAddBuffer::visit(uint64_t pos, uint64_t len, Visit visit, void* context, bool*) const {
    auto after = std::upper_bound(blocks_.begin(), blocks_.end(), pos,
                                  [](uint64_t p, const Block& b) { return p < b.start; });
    const Block& b = *(after - 1);
    return visit(context, b.bytes.get() + (pos - b.start), size_t(len));
}

CFileView::CFileView(std::shared_ptr<CFileState> file) : file_(std::move(file)) { file_->views.push_back(this); }

// The file state lists its views by plain pointer, so a view has to take itself out when it dies.
CFileView::~CFileView() {
    auto& v = file_->views;
    v.erase(std::find(v.begin(), v.end(), this));
}

// Bytes kept earlier win: only gaps are filled, so kept_ stays free of overlaps. With [15, 20)
// kept, keeping 20 bytes at 10 adds [10, 15) from index at and [20, 30) from index at + 10.
void CFileView::keep(uint64_t pos, uint64_t len, const std::shared_ptr<const std::vector<uint8_t>>& bytes,
                     size_t at) {
    // The gaps of [pos, pos + len) between the ranges kept already.
    std::vector<Kept> out;
    uint64_t p = pos;
    const uint64_t end = pos + len;
    for (const Kept& k : kept_) {
        if (k.pos + k.len <= p || k.pos >= end) continue;
        if (k.pos > p) out.push_back({p, k.pos - p, bytes, size_t(at + (p - pos))});
        p = std::max(p, k.pos + k.len);
    }
    if (p < end) out.push_back({p, end - p, bytes, size_t(at + (p - pos))});
    kept_.insert(kept_.end(), out.begin(), out.end());
    std::sort(kept_.begin(), kept_.end(), [](const Kept& a, const Kept& b) { return a.pos < b.pos; });
}

bool CFileView::visit(uint64_t pos, uint64_t len, Visit visit, void* context, bool* readFailed) const {
    const uint64_t end = pos + len;
    // Finds the first kept range that starts past pos, then steps back one if the range before it
    // still covers pos. This relies on kept_ being sorted and without overlaps.
    auto k = std::upper_bound(kept_.begin(), kept_.end(), pos,
                              [](uint64_t p, const Kept& x) { return p < x.pos; });
    if (k != kept_.begin() && (k - 1)->pos + (k - 1)->len > pos) --k;
    // Kept bytes take the place of the file's: with [15, 20) kept, [10, 30) is read as 5 bytes
    // from the cache, 5 from memory and 10 from the cache.
    while (pos < end) {
        if (k != kept_.end() && k->pos <= pos) {
            const uint64_t stop = std::min(end, k->pos + k->len);
            if (!visit(context, k->bytes->data() + k->at + (pos - k->pos), size_t(stop - pos))) return false;
            pos = stop;
            ++k;
            continue;
        }
        const uint64_t stop = k != kept_.end() ? std::min(end, k->pos) : end;
        if (!file_->cache.visit(pos, stop - pos, visit, context, readFailed)) return false;
        pos = stop;
    }
    return true;
}

// ---- nodes

#if defined(__SANITIZE_ADDRESS__)
// Under AddressSanitizer every node is its own allocation, so that a node
// used after its release is caught.
void* Node::operator new(size_t size) { return ::operator new(size); }
void Node::operator delete(void* at) noexcept { ::operator delete(at); }
#else
namespace {

// Freed nodes, linked through their first bytes; slabs are never given back
// (the next large edit takes them again).
struct FreeNode {
    FreeNode* next;
};
FreeNode* gFreeNodes = nullptr;
constexpr size_t kSlabNodes = 4096;

}  // namespace

void* Node::operator new(size_t size) {
    if (size != sizeof(Node)) return ::operator new(size);
    if (!gFreeNodes) {
        auto* slab = static_cast<Node*>(::operator new(sizeof(Node) * kSlabNodes));
        for (size_t i = kSlabNodes; i-- > 0;) {
            auto* f = reinterpret_cast<FreeNode*>(slab + i);
            f->next = gFreeNodes;
            gFreeNodes = f;
        }
    }
    FreeNode* f = gFreeNodes;
    gFreeNodes = f->next;
    return f;
}

void Node::operator delete(void* at) noexcept {
    auto* f = static_cast<FreeNode*>(at);
    f->next = gFreeNodes;
    gFreeNodes = f;
}
#endif

Ref::Ref(Node* n) : n_(n) {
    if (n_) ++n_->refs;
}
Ref::Ref(const Ref& o) : n_(o.n_) {
    if (n_) ++n_->refs;
}
Ref::~Ref() {
    if (n_ && --n_->refs == 0) delete n_;
}

Node::~Node() {
    --gLiveNodes;
    if (piece.source) piece.source->release();
}

namespace {

// Height and bytes are read before l and r are moved into the node. Nothing is balanced here: the
// caller passes sides whose heights differ by at most one, or rotates the result.
Ref make(Ref l, const Piece& p, Ref r) {
    if (gNodeGate && !gNodeGate()) throw std::bad_alloc();
    Node* n = new Node;
    ++gLiveNodes;
    n->piece = p;
    p.source->hold();
    n->height = std::max(heightOf(l), heightOf(r)) + 1;
    n->bytes = bytesOf(l) + p.length + bytesOf(r);
    n->left = std::move(l);
    n->right = std::move(r);
    return Ref(n);
}

Ref rotateLeft(const Ref& t) {
    const Ref& r = t->right;
    return make(make(t->left, t->piece, r->left), r->piece, r->right);
}

Ref rotateRight(const Ref& t) {
    const Ref& l = t->left;
    return make(l->left, l->piece, make(l->right, t->piece, t->right));
}

// l is taller than r by more than one: go down l's right spine.
Ref joinRight(const Ref& l, const Piece& p, const Ref& r) {
    const Ref& c = l->right;
    if (heightOf(c) <= heightOf(r) + 1) {
        Ref t = make(c, p, r);
        if (heightOf(t) <= heightOf(l->left) + 1) return make(l->left, l->piece, t);
        // Here c is one taller than both r and l->left. With c 2 high and the others 1, t would
        // stand 3 high beside 1; lifting c to the top puts a side of 2 on each hand, 3 high in
        // all.
        return rotateLeft(make(l->left, l->piece, rotateRight(t)));
    }
    Ref t = joinRight(c, p, r);
    // The joined side can come back one level taller than c was, and then a single rotation is
    // enough.
    Ref u = make(l->left, l->piece, t);
    if (heightOf(t) <= heightOf(l->left) + 1) return u;
    return rotateLeft(u);
}

// The mirror image of joinRight(): down r's left spine, with the rotations swapped.
Ref joinLeft(const Ref& l, const Piece& p, const Ref& r) {
    const Ref& c = r->left;
    if (heightOf(c) <= heightOf(l) + 1) {
        Ref t = make(l, p, c);
        if (heightOf(t) <= heightOf(r->right) + 1) return make(t, r->piece, r->right);
        return rotateRight(make(rotateLeft(t), r->piece, r->right));
    }
    Ref t = joinLeft(l, p, c);
    Ref u = make(t, r->piece, r->right);
    if (heightOf(t) <= heightOf(r->right) + 1) return u;
    return rotateRight(u);
}

// t without its last piece, and that piece.
std::pair<Ref, Piece> splitLast(const Ref& t) {
    // The last piece has no right child, so its left side takes its place, and join() restores the
    // balance on the way up. t must not be null.
    if (!t->right) return {t->left, t->piece};
    auto [rest, last] = splitLast(t->right);
    return {join(t->left, t->piece, rest), last};
}

std::pair<Ref, Piece> splitFirst(const Ref& t) {
    if (!t->left) return {t->right, t->piece};
    auto [rest, first] = splitFirst(t->left);
    return {join(rest, t->piece, t->right), first};
}

const Piece& lastPiece(const Ref& t) {
    Node* n = t.get();
    while (n->right) n = n->right.get();
    return n->piece;
}

const Piece& firstPiece(const Ref& t) {
    Node* n = t.get();
    while (n->left) n = n->left.get();
    return n->piece;
}

// Halving gives sides that differ by at most one piece, so no rotation is needed: 4 pieces become
// 2, the middle one and 1.
Ref buildRange(const std::vector<Piece>& pieces, size_t lo, size_t hi) {
    if (lo >= hi) return Ref();
    const size_t mid = lo + (hi - lo) / 2;
    return make(buildRange(pieces, lo, mid), pieces[mid], buildRange(pieces, mid + 1, hi));
}

}  // namespace

Ref leaf(const Piece& p) { return make(Ref(), p, Ref()); }

Ref join(Ref l, const Piece& p, Ref r) {
    if (heightOf(l) > heightOf(r) + 1) return joinRight(l, p, r);
    if (heightOf(r) > heightOf(l) + 1) return joinLeft(l, p, r);
    return make(std::move(l), p, std::move(r));
}

Ref concat(Ref l, Ref r) {
    if (!l) return r;
    if (!r) return l;
    const Piece& a = lastPiece(l);
    const Piece& b = firstPiece(r);
    // Checked only where the two trees meet. Bytes added one after another, at offsets 7 and 8 of
    // one source, become a single piece of 2 at offset 7, so a run of insertions stays one piece.
    if (a.source == b.source && a.offset + a.length == b.offset) {
        Piece merged{a.source, a.offset, a.length + b.length};
        auto left = splitLast(l);
        auto right = splitFirst(r);
        return join(std::move(left.first), merged, std::move(right.first));
    }
    auto left = splitLast(l);
    return join(std::move(left.first), left.second, std::move(r));
}

// The first result holds the first pos bytes. A pos past the end puts everything there, since the
// walk ends at a null right child.
std::pair<Ref, Ref> split(const Ref& t, uint64_t pos) {
    if (!t) return {Ref(), Ref()};
    const uint64_t lb = bytesOf(t->left);
    const Piece& p = t->piece;
    if (pos < lb) {
        auto [ll, lr] = split(t->left, pos);
        return {std::move(ll), join(std::move(lr), p, t->right)};
    }
    if (pos == lb) return {t->left, join(Ref(), p, t->right)};
    if (pos < lb + p.length) {
        // With 10 bytes on the left and a piece of 6 at offset 50, pos 13 gives cut 3: 3 bytes at
        // 50 and 3 at 53. Cuts at a piece's edge are handled apart, so no empty piece arises.
        const uint64_t cut = pos - lb;
        Piece a{p.source, p.offset, cut};
        Piece b{p.source, p.offset + cut, p.length - cut};
        return {join(t->left, a, Ref()), join(Ref(), b, t->right)};
    }
    if (pos == lb + p.length) return {join(t->left, p, Ref()), t->right};
    auto [rl, rr] = split(t->right, pos - lb - p.length);
    return {join(t->left, p, std::move(rl)), std::move(rr)};
}

Ref build(const std::vector<Piece>& pieces) { return buildRange(pieces, 0, pieces.size()); }

// Positions count from the start of the subtree, so the right side gets them less pe, or 0 when
// the range began before it. The pieces at both ends are clipped to the range.
void collect(const Ref& t, uint64_t first, uint64_t last, std::vector<Piece>& out) {
    if (!t || first >= last) return;
    const uint64_t lb = bytesOf(t->left);
    const Piece& p = t->piece;
    if (first < lb) collect(t->left, first, std::min(last, lb), out);
    const uint64_t pe = lb + p.length;
    if (first < pe && last > lb) {
        const uint64_t from = std::max(first, lb), to = std::min(last, pe);
        out.push_back({p.source, p.offset + (from - lb), to - from});
    }
    if (last > pe) collect(t->right, first > pe ? first - pe : 0, last - pe, out);
}

size_t countPieces(const Ref& t) { return t ? countPieces(t->left) + 1 + countPieces(t->right) : 0; }

// False from a source ends the whole walk. There is no null test: a child is entered only when the
// range reaches into it, so the range has to lie inside the tree.
bool visit(const Ref& t, uint64_t first, uint64_t last, Visit fn, void* context, bool* readFailed) {
    // Down the tree to the first piece, then in order; recursion is as deep
    // as the tree (logarithmic).
    const uint64_t lb = bytesOf(t->left);
    const Piece& p = t->piece;
    if (first < lb && !visit(t->left, first, std::min(last, lb), fn, context, readFailed)) return false;
    const uint64_t pe = lb + p.length;
    if (first < pe && last > lb) {
        const uint64_t from = std::max(first, lb), to = std::min(last, pe);
        if (!p.source->visit(p.offset + (from - lb), to - from, fn, context, readFailed)) return false;
    }
    if (last > pe) return visit(t->right, first > pe ? first - pe : 0, last - pe, fn, context, readFailed);
    return true;
}

// Checks the rules the other functions rely on: no empty piece, a source for each, sides at most
// one level apart, and a stored height and byte count that match the children. It visits every
// node of a sound tree.
bool wellFormed(const Ref& t) {
    if (!t) return true;
    const int hl = heightOf(t->left), hr = heightOf(t->right);
    return t->piece.length > 0 && t->piece.source && std::abs(hl - hr) <= 1 && t->height == std::max(hl, hr) + 1 &&
           t->bytes == bytesOf(t->left) + t->piece.length + bytesOf(t->right) && wellFormed(t->left) &&
           wellFormed(t->right);
}

}  // namespace pieces
