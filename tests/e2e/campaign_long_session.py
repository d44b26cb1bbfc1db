"""A long session in the real program: many edits of every kind in a 1.5 GiB
document undone again (every byte back and the title's "*" gone), and many
Copies of one byte through the Copy dialog with the process's private memory
sampled (no growth per Copy), in a fresh process and after a long session of
edits, undos, panes and dialogs in a held file."""
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
from velmor_e2e import ID, IDOK, E2ETest, main, message_text, run, winpath  # noqa: E402

HUGE = 1536 << 20


def xdo(*args, check=True):
    return run(["xdotool"] + list(args), timeout=120, check=check)


def x_windows(title):
    """The mapped X windows titled exactly title."""
    res = xdo("search", "--onlyvisible", "--name", "^%s$" % title, check=False)
    return res.stdout.split()


def wait_x(title, present, timeout=30):
    """Waits until a mapped X window with this title exists (or none does)."""
    end = time.time() + timeout
    while time.time() < end:
        found = x_windows(title)
        if bool(found) == present:
            return found[-1] if found else None
        time.sleep(0.02)
    raise AssertionError("X window %r still %s" % (title, "missing" if present else "open"))


def status_kib(pid, field, name="status"):
    with open("/proc/%d/%s" % (pid, name)) as f:
        for line in f:
            if line.startswith(field + ":"):
                return int(line.split()[1])
    raise AssertionError("no %s in /proc/%d/%s" % (field, pid, name))


def private_memory(pid):
    """The process's private memory in bytes, three ways: resident anonymous
    pages, private dirty pages of every mapping (what the heap touched), and
    the data segment's size (what Wine reports as its private usage)."""
    return {"RssAnon": status_kib(pid, "RssAnon") * 1024,
            "Private_Dirty": status_kib(pid, "Private_Dirty", "smaps_rollup") * 1024,
            "VmData": status_kib(pid, "VmData") * 1024}


def velmor_pid(app):
    """The Unix process of the Velmor.exe this test started: the wine loader
    becomes the Windows process itself, under the same process id."""
    pid = app.proc.pid
    with open("/proc/%d/cmdline" % pid, "rb") as f:
        if b"Velmor.exe" not in f.read():
            raise AssertionError("process %d does not run Velmor.exe" % pid)
    return pid


def slope(points):
    """Least-squares slope of (x, y) points."""
    n = len(points)
    mx = sum(x for x, _ in points) / n
    my = sum(y for _, y in points) / n
    den = sum((x - mx) ** 2 for x, _ in points)
    return sum((x - mx) * (y - my) for x, y in points) / den


def same_files(a, b, chunk=16 << 20):
    with open(a, "rb") as fa, open(b, "rb") as fb:
        offset = 0
        while True:
            x, y = fa.read(chunk), fb.read(chunk)
            if x != y:
                for i in range(min(len(x), len(y))):
                    if x[i] != y[i]:
                        return "first difference at %d" % (offset + i)
                return "lengths differ: %d vs %d" % (os.path.getsize(a), os.path.getsize(b))
            if not x:
                return None
            offset += len(x)


class LongSession(E2ETest):
    def dialog_enter(self, app, title, texts=(), keys=()):
        """Waits for the dialog, sets its fields, presses keys, then Enter; waits until it is gone."""
        d = app.wait_dialog(title)
        for control, value in texts:
            app.set_text(d, control, value)
        if keys:
            app.keys(*keys, window_title=title)
        app.keys("Return", window_title=title)
        app.wait_gone(d["hwnd"])

    def replace_all(self, app, pattern, replacement):
        """Ctrl+H, both boxes typed, Enter; some occurrences are replaced."""
        app.keys("ctrl+h")
        dlg = self.dialog_keys(app, "Replace", pattern, ("Tab",), replacement, ("Return",))
        box = app.wait_dialog("Information", timeout=120)
        self.assertRegex(message_text(box), r"^[1-9][0-9]* occurences replaced!$")
        app.press(box, IDOK)
        app.wait_gone(dlg["hwnd"])

    def goto(self, app, offset):
        app.keys("ctrl+g")
        self.dialog_enter(app, "Goto Offset", [(ID.IDC_GOTO_OFFSET, "x%x" % offset)])

    def edits_near(self, app, at, k):
        """21 undo steps of every kind near offset at; returns their number."""
        steps = 0
        self.goto(app, at + 8)
        # Typing runs, each its own step (the caret moves in between):
        # overwrite in the hex column, insert in the hex column, both in
        # the character column; Backspace and a bit of everything.
        keys = []
        for _ in range(4):
            keys += ["Down", "4", "1", "Right", "Right", "4", "2"]         # overwrite: one run
            keys += ["Down", "Insert", "5", "a", "Insert"]                  # insert: one run
            keys += ["Down", "Tab", "q", "Tab"]                              # overwrite a character
            keys += ["Right", "BackSpace"]                                   # Backspace removes one byte
        steps += 4 * 4
        app.keys(*keys, delay_ms=25)
        # Delete of one byte, Cut of two (to the clipboard), Paste of them.
        app.keys("Delete")
        self.dialog_enter(app, "Delete")
        app.keys("shift+Right", "ctrl+x")
        self.dialog_enter(app, "Cut")
        app.keys("Down", "ctrl+v")
        self.dialog_enter(app, "Paste", keys=("alt+i",) if k % 2 else ())
        steps += 3
        # Enter Decimal: a word twice.
        app.keys("ctrl+d")
        self.dialog_enter(app, "Enter Decimal", [(ID.IDC_ED_VALUE, "%d" % (1000 + k)),
                                                (ID.IDC_ED_OFFSET, "x%x" % (at + 40)),
                                                (ID.IDC_ED_TIMES, "2")])
        steps += 1
        # A block move and a block copy near the marker.
        app.keys("ctrl+m")
        self.dialog_enter(app, "Move/Copy", [(ID.IDC_MC_OFFSET, "x%x" % (at + 64)), (ID.IDC_MC_COUNT, "16"),
                                            (ID.IDC_MC_DISTANCE, "x%x" % (0x100 + k))],
                          keys=("alt+m", "alt+a") if k % 2 else ("alt+c", "alt+s"))
        steps += 1
        return steps

    def test_many_edits_undone_in_a_huge_document(self):
        path = os.path.join(self.tmp.path, "huge.bin")
        markers = [(k * 97 + 13) * (HUGE // 1100) for k in range(11)]
        with open(path, "wb") as f:
            f.truncate(HUGE)
            for at in markers:
                f.seek(at)
                f.write(b"ab-ab-" + bytes(range(250)))
        copy = os.path.join(self.tmp.path, "undone.bin")
        self.addCleanup(lambda: os.path.exists(copy) and os.remove(copy))

        app = self.start([winpath(path)])
        name = "Velmor - [%s]" % winpath(path)
        app.wait_title(name, exact=True, timeout=120)
        self.assertEqual(name, app.frame_title())
        # The frame takes keys once the load has ended: Goto Offset opens.
        for _ in range(20):
            app.keys("ctrl+g")
            try:
                d = app.wait_dialog("Goto Offset", timeout=5)
                break
            except AssertionError:
                continue
        app.keys("Escape", window_title="Goto Offset")
        app.wait_gone(d["hwnd"])

        steps = sum(self.edits_near(app, at, k) for k, at in enumerate(markers[:10]))
        # Replace All twice over the whole document: the markers' "ab-ab-"
        # left by the edits above grow, then shrink to one byte.
        app.keys("ctrl+Home")
        self.replace_all(app, "ab-ab-", "ZZZZZZZ")
        self.replace_all(app, "ZZZZZZZ", "y")
        steps += 2
        app.wait_title(name + "*")
        self.assertGreaterEqual(steps, 200)

        # Twenty more undos than steps; the last ones find nothing to undo.
        xdo("key", "--delay", "30", *(["ctrl+z"] * (steps + 20)))
        try:
            app.wait_title(name, exact=True, timeout=240)
            mark_cleared = None
        except AssertionError as e:
            mark_cleared = str(e)

        # Every byte back: the document saved under another name equals the file.
        app.keys("ctrl+shift+s")
        d = app.wait_dialog("Save As")
        app.keys("ctrl+a", window_title="Save As")
        app.type(winpath(copy), window_title="Save As")
        app.keys("Return", window_title="Save As")
        app.wait_title("Velmor - [" + winpath(copy), timeout=240)
        app.wait_gone(d["hwnd"])
        self.assertIsNone(same_files(path, copy))
        self.assertIsNone(mark_cleared)

    def select_one_byte(self, app):
        """One byte selected (x1), as a user selects it: Ctrl+Home, Right
        twice (a nibble each), Shift+Right, Shift+Left; Copy proposes it."""
        app.keys("ctrl+Home", "Right", "Right", "shift+Right", "shift+Left")
        app.keys("ctrl+c")
        d = app.wait_dialog("Copy")
        fields = {c["id"]: c["text"] for c in d["controls"]}
        app.keys("Escape", window_title="Copy")
        app.wait_gone(d["hwnd"])
        self.assertEqual((fields[ID.IDC_COPY_START], fields[ID.IDC_COPY_COUNT]), ("x1", "1"))

    def copy_rounds(self, app, rounds=500, every=25):
        """Copies the selected byte rounds times through Ctrl+C and the Copy
        dialog's Enter; prints the private memory sampled every so many rounds
        and returns each measure's growth per Copy past the first 100."""
        pid = velmor_pid(app)
        frame = app.focus(app.frame_title())
        samples = []
        for r in range(1, rounds + 1):
            xdo("windowfocus", "--sync", frame, "key", "ctrl+c")
            dialog = wait_x("Copy", True)
            xdo("windowfocus", "--sync", dialog, "key", "Return")
            wait_x("Copy", False)
            if r % every == 0:
                samples.append((r, private_memory(pid)))
        growth = {}
        for measure in samples[0][1]:
            points = [(r, m[measure]) for r, m in samples]
            print("%s by round:" % measure, points)
            growth[measure] = slope([p for p in points if p[0] > 100])
            print("%s growth per Copy: %.0f bytes" % (measure, growth[measure]))
        return growth

    def test_copies_of_one_byte_keep_memory_flat(self):
        path = self.tmp.file("copy.bin", bytes(range(256)) * 16)
        app = self.start([winpath(path)])
        app.wait_title("Velmor - [")
        app.keys("ctrl+c")
        d = app.wait_dialog("Copy")
        app.keys("Return", window_title="Copy")
        app.wait_gone(d["hwnd"])
        # What a long session has seen before: the Paste dialog (a clipboard
        # viewer while open), Find, Cut/Delete and Goto opened and closed.
        for key, title in (("ctrl+v", "Paste"), ("ctrl+f", "Find"), ("ctrl+x", "Cut"), ("ctrl+g", "Goto Offset"),
                           ("ctrl+v", "Paste")):
            app.keys(key)
            d = app.wait_dialog(title)
            app.keys("Escape", window_title=title)
            app.wait_gone(d["hwnd"])
        self.select_one_byte(app)
        growth = self.copy_rounds(app)
        self.assertLess(growth["RssAnon"], 256)
        self.assertLess(growth["Private_Dirty"], 256)

    def test_copies_after_a_long_session_keep_memory_flat(self):
        # The Copies come after a long session in a held file: edits of every
        # kind, Replace All, undos and redos, Find All's pane, the data
        # inspector, Copy As and Checksums.
        size = 64 << 20
        path = os.path.join(self.tmp.path, "session.bin")
        markers = [(k * 97 + 13) * (size // 1100) for k in range(6)]
        with open(path, "wb") as f:
            f.truncate(size)
            for at in markers:
                f.seek(at)
                f.write(b"ab-ab-" + bytes(range(250)))
        app = self.start([winpath(path)])
        name = "Velmor - [%s]" % winpath(path)
        app.wait_title(name, exact=True, timeout=120)
        steps = sum(self.edits_near(app, at, k) for k, at in enumerate(markers))
        app.keys("ctrl+Home")
        self.replace_all(app, "ab-ab-", "ZZZZZZZ")
        xdo("key", "--delay", "30", *(["ctrl+z"] * 40 + ["ctrl+y"] * 20))
        # Find All of the markers (its pane stays open), the inspector
        # shown, Copy As and Checksums opened and closed.
        app.keys("ctrl+shift+f")
        d = self.dialog_keys(app, "Find All", "ab-ab-", ("Return",))
        app.wait_gone(d["hwnd"])
        app.keys("ctrl+shift+e")
        for key, title in (("ctrl+shift+x", "Copy As"), ("ctrl+shift+u", "Checksums")):
            app.keys(key)
            d = app.wait_dialog(title)
            app.keys("Escape", window_title=title)
            app.wait_gone(d["hwnd"])
        self.assertGreater(steps, 100)
        self.select_one_byte(app)
        growth = self.copy_rounds(app)
        self.assertLess(growth["RssAnon"], 256)
        self.assertLess(growth["Private_Dirty"], 256)


if __name__ == "__main__":
    main()
