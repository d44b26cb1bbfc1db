// The pieces of a document and the tree that holds them.
//
// A piece is a range of a piece source: the add buffer (bytes typed, pasted,
// replaced) or a file read through its page cache. The tree is a persistent
// AVL tree: nodes never change once made, an edit makes new nodes along the
// paths it touches (O(log n) of them) and shares everything else with the
// tree it started from. Every state of the document therefore stays a root
// that the edit history can hold for little memory, and a copy of a range
// shares the nodes and pieces of the original.
//
// Every node counts the bytes below it, so locating an offset is one
// descent. Sizes and offsets are 64-bit. split and join are the two
// primitives; every edit is a few of them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "document/PageCache.h"

namespace pieces {

using Visit = bool (*)(void* context, const uint8_t* data, size_t length);

// What pieces point at. Counted: every piece in a node holds one count, and
// the store holds one for its current add buffer and file; the last release
// deletes it (an add buffer that only old history referred to, a file that
// was saved over).
class CSource {
public:
    virtual ~CSource() = default;
    CSource() = default;
    CSource(const CSource&) = delete;
    CSource& operator=(const CSource&) = delete;
    // Visits [pos, pos + len) of this source in spans; see CPageCache::visit.
    virtual bool visit(uint64_t pos, uint64_t len, Visit visit, void* context, bool* readFailed) const = 0;
    void hold() { ++refs_; }
    void release() {
        if (--refs_ == 0) delete this;
    }

private:
    uint32_t refs_ = 0;
};

// The append-only buffer of added bytes, in blocks that never move. A piece
// never crosses a block: room for n bytes is taken whole from one block.
class CAddBuffer : public CSource {
public:
    static constexpr size_t kBlock = 1u << 20;
    // Room for n bytes at the end: *offset is where they start. Null when
    // the memory cannot be had. The room belongs to the buffer at once;
    // dropRoom gives back the newest room that no piece uses yet.
    uint8_t* room(uint64_t n, uint64_t* offset);
    void dropRoom(uint64_t offset);
    uint64_t bytes() const { return end_; }
    bool visit(uint64_t pos, uint64_t len, Visit visit, void* context, bool* readFailed) const override;

private:
    struct Block {
        std::unique_ptr<uint8_t[]> bytes;
        uint64_t start;
        uint64_t capacity;
        uint64_t used;
    };
    std::vector<Block> blocks_;
    uint64_t end_ = 0;
};

// One file as the document sees it, shared by the views of it.
struct CFileState;

// A view of a file at one moment. After bytes of the file were written in
// place, the views made before keep the old bytes of the written ranges
// (kept in memory), so that the pieces of older states still read what they
// read before.
class CFileView : public CSource {
public:
    explicit CFileView(std::shared_ptr<CFileState> file);
    ~CFileView() override;
    bool visit(uint64_t pos, uint64_t len, Visit visit, void* context, bool* readFailed) const override;
    const std::shared_ptr<CFileState>& file() const { return file_; }
    // Bytes this view holds in memory in place of the file's, ascending.
    struct Kept {
        uint64_t pos;
        uint64_t len;
        std::shared_ptr<const std::vector<uint8_t>> bytes;
        size_t at;  // where pos is in bytes
    };
    const std::vector<Kept>& kept() const { return kept_; }
    // Keeps the part of [pos, pos + len) not kept yet, from bytes (which
    // hold the whole range from at).
    void keep(uint64_t pos, uint64_t len, const std::shared_ptr<const std::vector<uint8_t>>& bytes, size_t at);

private:
    std::shared_ptr<CFileState> file_;
    std::vector<Kept> kept_;
};

struct CFileState {
    explicit CFileState(std::shared_ptr<const IByteSource> source, size_t pageSize, size_t budget)
        : cache(std::move(source), pageSize, budget) {}
    CPageCache cache;
    std::vector<CFileView*> views;
};

struct Piece {
    CSource* source = nullptr;
    uint64_t offset = 0;
    uint64_t length = 0;
};

// Allocation hook for tests: when set, every node asks it first and the
// allocation fails (std::bad_alloc) when it returns false.
using NodeGate = bool (*)();
void setNodeGate(NodeGate gate);
// The same for the add buffer: every request for room of bytes asks it
// first, and the request fails (no room) when it returns false.
using RoomGate = bool (*)(uint64_t bytes);
void setRoomGate(RoomGate gate);
// Nodes alive in all trees (tests and benchmarks measure memory by it).
size_t liveNodes();

struct Node;

// A counted reference to an immutable node (null for the empty tree).
class Ref {
public:
    Ref() = default;
    explicit Ref(Node* n);  // takes a new count
    Ref(const Ref& o);
    Ref(Ref&& o) noexcept : n_(o.n_) { o.n_ = nullptr; }
    Ref& operator=(Ref o) noexcept {
        std::swap(n_, o.n_);
        return *this;
    }
    ~Ref();
    Node* get() const { return n_; }
    Node* operator->() const { return n_; }
    explicit operator bool() const { return n_ != nullptr; }
    bool operator==(const Ref& o) const { return n_ == o.n_; }

private:
    Node* n_ = nullptr;
};

struct Node {
    uint32_t refs = 0;
    int32_t height = 1;
    Ref left, right;
    uint64_t bytes = 0;  // of the whole subtree
    Piece piece;
    ~Node();
    // From slabs of nodes kept for reuse: a Replace All makes millions.
    static void* operator new(size_t size);
    static void operator delete(void* at) noexcept;
};

inline uint64_t bytesOf(const Ref& t) { return t ? t->bytes : 0; }
inline int heightOf(const Ref& t) { return t ? t->height : 0; }

// All of these may throw std::bad_alloc; the trees they were given are
// never changed.
Ref leaf(const Piece& p);
// The tree of l, then p, then r.
Ref join(Ref l, const Piece& p, Ref r);
// l then r; two pieces that meet at the seam and continue each other (the
// same source, the second starting where the first ends) become one.
Ref concat(Ref l, Ref r);
// [0, pos) and [pos, end); a piece across pos is cut in two.
std::pair<Ref, Ref> split(const Ref& t, uint64_t pos);
// A balanced tree of the pieces, in order (neighbours are not merged).
Ref build(const std::vector<Piece>& pieces);
// The pieces of [first, last) of t, cut to the range, in order, appended.
void collect(const Ref& t, uint64_t first, uint64_t last, std::vector<Piece>& out);
size_t countPieces(const Ref& t);
// Visits [first, last) of t in spans; first < last <= bytesOf(t).
bool visit(const Ref& t, uint64_t first, uint64_t last, Visit visit, void* context, bool* readFailed);
// Checks the AVL and count invariants (tests).
bool wellFormed(const Ref& t);

}  // namespace pieces
