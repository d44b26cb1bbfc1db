// What the piece store does around a save: which ranges differ from the
// opened file, keeping old bytes before they are written over, and taking
// the written file as the document's source afterwards.
#include <algorithm>
#include <new>

#include "document/PieceStore.h"
#include "document/ReplacedSource.h"

using pieces::CFileView;
using pieces::Piece;
using pieces::Ref;

// The pieces with every piece of a Replace All's source replaced by what
// it is made of, nested ones too, in order.
static std::vector<Piece> seeThroughReplaced(std::vector<Piece> all) {
    struct Item {
        Piece piece;
        bool own;  // new bytes of a replaced source: as they are
    };
    std::vector<Piece> flat;
    std::vector<Item> stack;
    for (auto it = all.rbegin(); it != all.rend(); ++it) stack.push_back({*it, false});
    std::vector<Piece> inner;
    while (!stack.empty()) {
        const Item item = stack.back();
        stack.pop_back();
        auto* replaced = dynamic_cast<const pieces::CReplacedSource*>(item.piece.source);
        if (!replaced || item.own) {
            flat.push_back(item.piece);
            continue;
        }
        inner.clear();
        replaced->expand(item.piece.offset, item.piece.length, inner);
        for (auto it = inner.rbegin(); it != inner.rend(); ++it) stack.push_back({*it, it->source == replaced});
    }
    return flat;
}

bool CPieceStore::changedRanges(std::vector<CChangedRange>* ranges) const {
    ranges->clear();
    if (!file_) return false;
    const std::shared_ptr<pieces::CFileState>& state = file_->file();
    if (size() != state->cache.source().size()) return false;
    std::vector<Piece> all;
    pieces::collect(root_, 0, size(), all);
    // A Replace All's source is seen through: the old pieces between its
    // hits may still be the file where it is (its own new bytes are not).
    all = seeThroughReplaced(std::move(all));
    auto add = [&](uint64_t pos, uint64_t len) {
        if (!ranges->empty() && ranges->back().offset + ranges->back().length == pos) ranges->back().length += len;
        else ranges->push_back({pos, len});
    };
    uint64_t pos = 0;
    for (const Piece& p : all) {
        auto* view = dynamic_cast<const CFileView*>(p.source);
        if (view && view->file() == state) {
            // The same file: in place only where it already is; the bytes a
            // view keeps in memory (from before an earlier write) differ.
            if (p.offset != pos) {
                ranges->clear();
                return false;
            }
            for (const CFileView::Kept& k : view->kept()) {
                const uint64_t from = std::max(k.pos, p.offset), to = std::min(k.pos + k.len, p.offset + p.length);
                if (from < to) add(from, to - from);
            }
        } else {
            add(pos, p.length);
        }
        pos += p.length;
    }
    return true;
}

uint64_t CPieceStore::unchangedPrefix() const {
    if (!file_) return 0;
    const std::shared_ptr<pieces::CFileState>& state = file_->file();
    std::vector<Piece> all;
    pieces::collect(root_, 0, size(), all);
    uint64_t pos = 0;
    for (const Piece& p : all) {
        auto* view = dynamic_cast<const CFileView*>(p.source);
        if (!view || view->file() != state || p.offset != pos) break;
        uint64_t end = p.offset + p.length;
        for (const CFileView::Kept& k : view->kept())
            if (k.pos < end && k.pos + k.len > p.offset) end = std::max(p.offset, k.pos);
        pos = end;
        if (end < p.offset + p.length) break;
    }
    return std::min(pos, state->cache.source().size());
}

int CPieceStore::keepOldBytes(const std::vector<CChangedRange>& ranges) {
    if (!file_) return 0;
    const std::shared_ptr<pieces::CFileState>& state = file_->file();
    try {
        std::vector<std::shared_ptr<const std::vector<uint8_t>>> old;
        old.reserve(ranges.size());
        for (const CChangedRange& r : ranges) {
            if (r.length > SIZE_MAX) return 0;
            auto bytes = std::make_shared<std::vector<uint8_t>>(size_t(r.length));
            if (!state->cache.source().read(r.offset, size_t(r.length), bytes->data())) return 0;
            old.push_back(std::move(bytes));
        }
        for (CFileView* view : state->views)
            for (size_t i = 0; i < ranges.size(); ++i) view->keep(ranges[i].offset, ranges[i].length, old[i], 0);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    return 1;
}

void CPieceStore::wroteInPlace(bool succeeded) {
    if (!file_) return;
    const std::shared_ptr<pieces::CFileState> state = file_->file();
    state->cache.invalidate();
    if (!succeeded) return;
    try {
        auto* view = new CFileView(state);
        view->hold();
        Ref next = size() ? pieces::leaf({view, 0, size()}) : Ref();
        root_ = std::move(next);
        file_->release();
        file_ = view;
        newAddBuffer();
    } catch (const std::bad_alloc&) {
        // The document still reads right through its old pieces.
    }
    history_.markSaved();
}

int CPieceStore::rebase(std::shared_ptr<const IByteSource> written, CacheShape shape) {
    if (!written || written->size() != size()) return 0;
    try {
        auto state = std::make_shared<pieces::CFileState>(std::move(written), shape.pageSize, shape.budget);
        auto* view = new CFileView(std::move(state));
        view->hold();
        Ref next;
        try {
            if (size()) next = pieces::leaf({view, 0, size()});
        } catch (...) {
            view->release();
            throw;
        }
        root_ = std::move(next);
        if (file_) file_->release();
        file_ = view;
        newAddBuffer();
    } catch (const std::bad_alloc&) {
        return 0;
    }
    history_.markSaved();
    return 1;
}
