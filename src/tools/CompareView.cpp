// Compare: the other file, the counts in the status bar and the walk over the
// differing runs. The second view beside the document's is the shell's
// (EditorAccess::showBeside). Each change of the document marks the counts
// as counted before it; the next F7 or Shift+F7 counts again.
#include "tools/CompareView.h"

#include <algorithm>
#include <memory>

#include "base/Grouped.h"
#include "base/MessageBoxes.h"
#include "base/Progress.h"
#include "base/WideFiles.h"
#include "document/FileDialogs.h"
#include "resources/resource.h"
#include "tools/CompareFile.h"
#include "tools/EditorAccess.h"

namespace {

// The low and high ends of the selection, or the caret twice; true with a selection.
bool selectedEnds(EditorAccess& e, uint64_t* low, uint64_t* high) {
    SelectionEnds ends;
    if (!e.selectionEnds(&ends)) {
        *low = *high = e.caret();
        return false;
    }
    *low = ends.low();
    *high = ends.high();
    return true;
}
// Caret on first; the bytes [first, first + length) selected when length > 0.
void selectRange(EditorAccess& e, uint64_t first, uint64_t length) {
    e.clearSelection();
    e.setCaret(first, true);
    if (length) e.select(first, first + length - 1);
}

struct Comparison {
    std::unique_ptr<CFileSpans> other;
    std::string name;
    compare::Counts counts;
    bool stale = false;
    CDocument* document = nullptr;  // whose listener marks the counts stale
    int listener = 0;
};

Comparison& state() {
    static Comparison c;
    return c;
}

// A pass of the compare core under the progress window; false when cancelled.
template <class Pass>
bool withProgress(EditorAccess& e, const char* text, Pass&& pass) {
    CBusyScope busy(e.operation());
    CProgressDialog progress(e.owner(), e.operation());
    progress.status(text);
    return pass([&](uint64_t done, uint64_t total) { return progress.step(done, total); });
}

bool count(EditorAccess& e) {
    compare::Counts counts;
    const bool done = withProgress(e, "Comparing...", [&](const compare::Progress& p) {
        return compare::countDifferences(e.document(), *state().other, &counts, p);
    });
    if (!done) return false;
    state().counts = counts;
    state().stale = false;
    e.refresh();  // the status bar with the counts
    return true;
}

std::string baseName(const std::string& path) {
    const size_t cut = path.find_last_of("\\/");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

}  // namespace

namespace comparison {

bool open(EditorAccess& e, const char* name) {
    close(e);
    Comparison& c = state();
    c.other = CFileSpans::open(name);
    if (!c.other) {
        wide::messageBox(e.owner(), std::string("Could not open the file to compare with:\n") + name, "Error",
                         MB_ICONERROR | MB_OK);
        return false;
    }
    c.name = name;
    if (!count(e)) {
        c.other.reset();
        return false;
    }
    if (!e.showBeside(c.other.get())) {
        c.other.reset();
        showErrorBox(e.owner(), "Could not create the second view!");
        return false;
    }
    c.document = &e.document();
    c.listener = c.document->addListener([](const DocumentChange&) { state().stale = true; });
    return true;
}

void close(EditorAccess& e) {
    Comparison& c = state();
    if (!c.other) return;
    e.showBeside(nullptr);
    if (c.listener) c.document->removeListener(c.listener);
    c.listener = 0;
    c.document = nullptr;
    c.other.reset();
    c.name.clear();
    c.stale = false;
}

bool active() { return state().other != nullptr; }
compare::Counts counts() { return state().counts; }
bool countsStale() { return state().stale; }
const CSpanReader* other() { return state().other.get(); }

std::string statusText() {
    const Comparison& c = state();
    if (!c.other) return std::string();
    std::string text = "Compared with " + baseName(c.name) + ": ";
    if (c.counts.bytes == 0) {
        text += "no differences";
    } else {
        text += groupedDecimal(c.counts.bytes) + (c.counts.bytes == 1 ? " byte differs in " : " bytes differ in ") +
                groupedDecimal(c.counts.runs) + (c.counts.runs == 1 ? " run" : " runs");
    }
    if (c.stale) text += " (before the last edit)";
    return text;
}

}  // namespace comparison

void compareCommand(EditorAccess& e, unsigned) {
    char name[kPathSize] = "";
    if (!askFileName(e.owner(), name, OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST, false)) return;
    comparison::open(e, name);
}

void closeCompareCommand(EditorAccess& e, unsigned) { comparison::close(e); }

void differenceCommand(EditorAccess& e, unsigned id) {
    Comparison& c = state();
    if (!c.other) return;
    if (c.stale && !count(e)) return;
    uint64_t low, high;
    const bool selected = selectedEnds(e, &low, &high);
    const bool forward = id == ID_CMD_NEXT_DIFFERENCE;
    compare::Run run;
    compare::Result result = compare::Result::None;
    withProgress(e, "Looking for a difference...", [&](const compare::Progress& p) {
        result = forward ? compare::nextRun(e.document(), *c.other, selected ? high + 1 : low + 1, &run, p)
                         : compare::previousRun(e.document(), *c.other, low, &run, p);
        return result != compare::Result::Cancelled;
    });
    if (result == compare::Result::Cancelled) return;
    if (result == compare::Result::None) {
        showErrorBox(e.owner(), forward ? "No more differences towards the end!" : "No more differences towards the start!");
        return;
    }
    // A run past the document's end (the other file is longer) puts the caret
    // on the end slot; one that reaches past it is selected up to its last byte.
    const uint64_t size = e.document().size();
    const uint64_t first = std::min(run.start, size);
    const uint64_t last = std::min(run.start + run.length, size);
    selectRange(e, first, last - first);
}
