// Compare under Wine: a table of file pairs (identical, first byte, last
// byte, a run across a 4 MiB view border of the mapped file, different
// lengths both ways) opened beside the document: the counts in the status
// bar, every run by F7 and back by Shift+F7, the differing cells coloured in
// both views, the second view scrolled with the first, and Close Compare.
#include <windows.h>

#include <string>
#include <vector>

#include "harness/Capture.h"
#include "harness/FileTest.h"
#include "harness/Harness.h"
#include "resources/resource.h"
#include "shell/HexWindow.h"
#include "tools/CompareView.h"
#include "view/DiffCells.h"

using namespace harness;

namespace {

using Bytes = std::vector<uint8_t>;

struct Span {
    uint64_t start, length;
    bool operator==(const Span& o) const { return start == o.start && length == o.length; }
};

// The runs of positions where a and b differ (the longer one's tail too).
std::vector<Span> reference(const Bytes& a, const Bytes& b) {
    std::vector<Span> runs;
    const size_t n = std::max(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const bool differs = i >= a.size() || i >= b.size() || a[i] != b[i];
        if (!differs) continue;
        if (!runs.empty() && runs.back().start + runs.back().length == i) ++runs.back().length;
        else runs.push_back({i, 1});
    }
    return runs;
}

class Compare : public FileTest {
protected:
    CHexWindow& e() { return *theEditor; }
    void TearDown() override {
        comparison::close(e().tools());
        FileTest::TearDown();
    }
    // The selection as a run, or the caret alone as an empty one.
    Span selectedRun() {
        if (!e().hasSelectionEnds()) return {uint64_t(e().caretOffset), 0};
        const uint64_t a = e().selectionAnchor, b = uint64_t(e().selectionEnd);
        return {std::min(a, b), uint64_t(std::max(a, b)) - std::min(a, b) + 1};
    }
};

}  // namespace

TEST_F(Compare, TableOfFilePairsCountedAndWalkedByF7AndShiftF7) {
    const size_t border = 4u << 20;  // the mapped file's views are 4 MiB
    Bytes base = pattern(border + 4096, 3);
    struct Case {
        const char* name;
        Bytes mine, theirs;
    };
    std::vector<Case> cases;
    cases.push_back({"identical", base, base});
    Bytes first = base;
    first[0] ^= 1;
    cases.push_back({"first byte", base, first});
    Bytes last = base;
    last.back() ^= 0xFF;
    cases.push_back({"last byte", base, last});
    Bytes across = base;
    for (size_t i = border - 3; i < border + 5; ++i) across[i] ^= 0x80;
    across[100] ^= 2, across[101] ^= 2, across[200] ^= 4;
    cases.push_back({"a run across the view border and two short ones", base, across});
    cases.push_back({"the other file longer", Bytes(base.begin(), base.end() - 10), base});
    cases.push_back({"the other file shorter", base, Bytes(base.begin(), base.begin() + 1000)});
    cases.push_back({"the other file empty", Bytes(base.begin(), base.begin() + 50), Bytes()});
    setClientSize(1200, 500);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string mine = dir.write("mine.bin", c.mine), theirs = dir.write("theirs.bin", c.theirs);
        load(mine);
        ASSERT_TRUE(comparison::open(e().tools(), theirs.c_str()));
        pump();
        const std::vector<Span> runs = reference(c.mine, c.theirs);
        uint64_t bytes = 0;
        for (const Span& r : runs) bytes += r.length;
        EXPECT_EQ(comparison::counts().bytes, bytes);
        EXPECT_EQ(comparison::counts().runs, runs.size());
        const std::string status = comparison::statusText();
        EXPECT_NE(statusText(1).find(status.substr(0, 20)), std::string::npos) << statusText(1);
        if (runs.empty()) {
            EXPECT_EQ(status, "Compared with theirs.bin: no differences");
        }
        // F7 from the start visits every run in order, clipped to the
        // document (a run past its end leaves the caret on the end slot).
        e().clearSelection();
        e().caretOffset = 0;
        std::vector<Span> visited;
        const bool firstAtZero = !runs.empty() && runs[0].start == 0;
        if (firstAtZero) visited.push_back(runs[0]);  // F7 looks after the caret
        for (size_t i = visited.size(); i < runs.size(); ++i) {
            key(VK_F7);
            visited.push_back({selectedRun().start, 0});
            visited.back().length = selectedRun().length;
        }
        for (size_t i = 0; i < runs.size(); ++i) {
            const uint64_t size = c.mine.size();
            const uint64_t start = std::min<uint64_t>(runs[i].start, size);
            const uint64_t end = std::min<uint64_t>(runs[i].start + runs[i].length, size);
            if (firstAtZero && i == 0) continue;
            EXPECT_EQ(visited[i].start, start) << "run " << i;
            EXPECT_EQ(visited[i].length, end - start) << "run " << i;
        }
        answer.next([](Dialog& d) {
            EXPECT_EQ(d.text, "No more differences towards the end!");
            d.press(IDOK);
        });
        key(VK_F7);
        EXPECT_EQ(answer.pending(), 0u);
        // Shift+F7 walks back to the first run inside the document.
        for (size_t i = runs.size(); i-- > 1;)
            if (runs[i].start < c.mine.size() && runs[i - 1].start < c.mine.size()) {
                key(VK_F7, Shift);
                EXPECT_EQ(selectedRun().start, runs[i - 1].start) << "back to run " << i - 1;
            }
        comparison::close(e().tools());
    }
}

TEST_F(Compare, ThroughTheKeysBothViewsColouredScrolledTogetherAndClosed) {
    setClientSize(1000, 400);
    Bytes mine = pattern(64 * 1024), theirs = mine;
    theirs[3] ^= 0x55;
    theirs[16 * 1000 + 2] ^= 0x55;
    const std::string a = dir.write("a.bin", mine), b = dir.write("b.bin", theirs);
    load(a);
    Dialog& open = answer.next([&](Dialog& d) {
        d.set(1148, b);
        d.press(IDOK);
    });
    key('Y', Ctrl | Shift);
    pump();
    EXPECT_TRUE(open.seen);
    ASSERT_TRUE(comparison::active());
    HWND view = e().paneBeside;
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(comparison::statusText(), "Compared with b.bin: 2 bytes differ in 2 runs");
    // Beside the view, half of the width each; the view's columns shrink.
    RECT r, client;
    GetWindowRect(view, &r);
    MapWindowPoints(nullptr, frame(), reinterpret_cast<POINT*>(&r), 2);
    GetClientRect(frame(), &client);
    EXPECT_EQ(r.left, client.right / 2);
    EXPECT_EQ(r.right, client.right);
    // The differing byte's hex cell is coloured in both views: row 0, byte 3.
    UpdateWindow(frame());
    UpdateWindow(view);
    const int x = e().hexColumnX + 3 * e().hexCellWidth + 1, y = 4 + 1;
    HDC frameDC = GetDC(frame()), viewDC = GetDC(view);
    EXPECT_EQ(GetPixel(frameDC, x, e().toolbar.toolbarHeight() + y), view::kDifferenceColor);
    EXPECT_EQ(GetPixel(viewDC, x, y), view::kDifferenceColor);
    EXPECT_NE(GetPixel(viewDC, x - e().hexCellWidth, y), view::kDifferenceColor);
    ReleaseDC(frame(), frameDC);
    ReleaseDC(view, viewDC);
    // F7 twice: the second run is far down; the view scrolled, and the
    // second view paints from the same top row.
    focus();
    e().caretOffset = 0;
    key(VK_F7);
    EXPECT_EQ(e().caretOffset, 3);
    key(VK_F7);
    EXPECT_EQ(e().caretOffset, 16 * 1000 + 2);
    EXPECT_GT(e().topOffset, 0u);
    UpdateWindow(view);
    const unsigned bpl = e().bytesPerLine, at = 16 * 1000 + 2;
    const int row = int((at - e().topOffset) / bpl), column = int(at % bpl);
    viewDC = GetDC(view);
    EXPECT_EQ(GetPixel(viewDC, e().hexColumnX + column * e().hexCellWidth + 1, 4 + row * e().lineHeight + 1),
              view::kDifferenceColor);
    ReleaseDC(view, viewDC);
    // An edit marks the counts as counted before it; F7 counts again.
    e().caretOffset = 3;
    e().clearSelection();
    key(VK_TAB);
    type("x");
    EXPECT_TRUE(comparison::countsStale());
    EXPECT_NE(comparison::statusText().find("(before the last edit)"), std::string::npos);
    e().caretOffset = 0;
    key(VK_F7);
    EXPECT_FALSE(comparison::countsStale());
    // Close Compare from the menu item: one view again, full width.
    SendMessageA(frame(), WM_COMMAND, IDM_CLOSE_COMPARE, 0);
    pump();
    EXPECT_FALSE(comparison::active());
    EXPECT_EQ(e().paneBeside, nullptr);
    EXPECT_EQ(e().compareWith, nullptr);
    EXPECT_EQ(statusText(1).find("Compared"), std::string::npos);
    // Without a comparison F7 does nothing.
    const int32_t caret = e().caretOffset;
    key(VK_F7);
    EXPECT_EQ(e().caretOffset, caret);
}

// Past 4 GiB: F7 finds a run there and the second view paints the offsets of
// its rows as the document's view does (all nine digits, not cut to 32 bits).
TEST_F(Compare, TheSecondViewShowsOffsetsPastFourGibibytes) {
    const uint64_t size = (uint64_t(1) << 32) + 65536, at = (uint64_t(1) << 32) + 0x1234;
    auto sparse = [&](const char* name, const char* mark) {
        const std::string path = dir.path(name);
        HANDLE f = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        LARGE_INTEGER p;
        p.QuadPart = LONGLONG(size);
        DWORD put = 0;
        bool made = f != INVALID_HANDLE_VALUE && SetFilePointerEx(f, p, nullptr, FILE_BEGIN) && SetEndOfFile(f);
        p.QuadPart = LONGLONG(at);
        made = made && SetFilePointerEx(f, p, nullptr, FILE_BEGIN) && WriteFile(f, mark, 2, &put, nullptr) && put == 2;
        if (f != INVALID_HANDLE_VALUE) CloseHandle(f);
        return made ? path : std::string();
    };
    const std::string mine = sparse("mine.bin", "ab"), theirs = sparse("theirs.bin", "aX");
    if (mine.empty() || theirs.empty()) GTEST_SKIP() << "cannot make 4 GiB sparse files here";
    setClientSize(1200, 500);
    load(mine);
    ASSERT_TRUE(e().document.heldOpen());
    ASSERT_TRUE(comparison::open(e().tools(), theirs.c_str()));
    pump();
    EXPECT_EQ(comparison::counts().bytes, 1u);
    EXPECT_EQ(comparison::counts().runs, 1u);
    e().clearSelection();
    e().caretOffset = 0;
    key(VK_F7);
    EXPECT_EQ(selectedRun(), (Span{at + 1, 1}));
    ASSERT_GT(e().topOffset, UINT32_MAX);
    HWND view = e().paneBeside;
    ASSERT_NE(view, nullptr);
    InvalidateRect(frame(), nullptr, FALSE);
    UpdateWindow(frame());
    UpdateWindow(view);
    const Image mineView = captureBackBuffer();
    RECT r;
    GetClientRect(view, &r);
    const Image theirView = captureClient(view, r);
    ASSERT_TRUE(mineView.valid() && theirView.valid());
    // The offset column of the run's row, pixel by pixel, in both views.
    const int row = int((at - e().topOffset) / e().bytesPerLine);
    const int top = 4 + row * e().lineHeight, right = e().hexColumnX - e().charWidth;
    ASSERT_LT(top + e().lineHeight, theirView.height);
    EXPECT_GT(theirView.countDark(4, top, right, top + e().lineHeight), 9 * 4);  // nine digits drawn
    int differing = 0;
    for (int y = top; y < top + e().lineHeight; ++y)
        for (int x = 4; x < right; ++x) differing += mineView.at(x, y) != theirView.at(x, y);
    EXPECT_EQ(differing, 0);
    comparison::close(e().tools());
    e().resetDocument();
}
