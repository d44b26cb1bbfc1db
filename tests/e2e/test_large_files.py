"""Files larger than 4 GiB through real keys and dialogs: a sparse one of
4 GiB + 4 KiB and one of 4 GiB + 100 random bytes, made here and removed
after. Opened from the command line; Ctrl+End and the offset in the status
bar; typing in insert mode at offset 0 and at the end; Find of a pattern near
the end; Replace All of a pattern at both ends; block moves across the 4 GiB
mark; Copy, and Paste past 4 GiB; Ctrl+S; the file on disk compared with a
model of the edits, every byte of it; then undo back to the loaded state.

The times of the long steps (the searches, the saves) are printed to stderr:
    cd build && ctest -V -R e2e.large_files | grep large-files:
"""
import os
import random
import shutil
import signal
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(__file__))
from velmor_e2e import (ID, IDOK, E2ETest, frame_controls, main, message_text, short, wait_for,  # noqa: E402
                        winpath)

GIB4 = 1 << 32
CHUNK = 1 << 20          # the random file is made, and checked, a MiB at a time
SEED = 19                # chunk k holds random.Random(SEED * 1000003 + k).randbytes(CHUNK)
SAVE_TIMEOUT = 150       # a streamed save of 4 GiB under Wine takes some seconds
SEARCH_TIMEOUT = 90
# Both files at once need 4 GiB each, a save's temporary file beside them
# another 4 GiB, and the file a save moved aside stays until the program ends.
NEEDED_FREE = 18 << 30


def say(text):
    sys.stderr.write("large-files: %s\n" % text)
    sys.stderr.flush()


class Source:
    """The bytes of a file as the test made it: a base (zeros, or seeded
    random chunks) with marker bytes written over it at known offsets."""

    def __init__(self, size, markers, random_base):
        self.size = size
        self.markers = sorted(markers.items())
        self.random_base = random_base

    def base(self, k):
        """Chunk k of the base, CHUNK bytes (shorter at the end)."""
        n = min(CHUNK, self.size - k * CHUNK)
        if not self.random_base:
            return bytes(n)
        return random.Random(SEED * 1000003 + k).randbytes(CHUNK)[:n]

    def read(self, at, n):
        out = bytearray()
        k = at // CHUNK
        while len(out) < n:
            chunk = self.base(k)
            lo = at + len(out) - k * CHUNK
            out += chunk[lo:lo + n - len(out)]
            k += 1
        for pos, data in self.markers:
            lo, hi = max(pos, at), min(pos + len(data), at + n)
            if lo < hi:
                out[lo - at:hi - at] = data[lo - pos:hi - pos]
        return bytes(out)

    def make(self, path):
        with open(path, "wb") as f:
            if self.random_base:
                for k in range((self.size + CHUNK - 1) // CHUNK):
                    f.write(self.base(k))
            else:
                f.truncate(self.size)
            for pos, data in self.markers:
                f.seek(pos)
                f.write(data)
        assert os.path.getsize(path) == self.size


class Model:
    """The document as a list of pieces: ("src", start, end) of the file as
    made, or ("add", bytes). The edits the test makes by keys, made here."""

    def __init__(self, source):
        self.source = source
        self.pieces = [("src", 0, source.size)]

    def size(self):
        return sum(p[2] - p[1] if p[0] == "src" else len(p[1]) for p in self.pieces)

    def _split(self, pos):
        """The index of the piece that starts at pos, splitting one there."""
        at = 0
        for i, p in enumerate(self.pieces):
            n = p[2] - p[1] if p[0] == "src" else len(p[1])
            if pos == at:
                return i
            if pos < at + n:
                k = pos - at
                if p[0] == "src":
                    self.pieces[i:i + 1] = [("src", p[1], p[1] + k), ("src", p[1] + k, p[2])]
                else:
                    self.pieces[i:i + 1] = [("add", p[1][:k]), ("add", p[1][k:])]
                return i + 1
            at += n
        assert pos == at, "position %d past the end %d" % (pos, at)
        return len(self.pieces)

    def take(self, pos, n):
        """Removes n bytes at pos; their pieces."""
        i = self._split(pos)
        j = self._split(pos + n)
        taken = self.pieces[i:j]
        del self.pieces[i:j]
        return taken

    def put(self, pos, pieces):
        i = self._split(pos)
        self.pieces[i:i] = pieces

    def insert(self, pos, data):
        self.put(pos, [("add", data)])

    def move(self, at, n, target):
        """The block of n bytes at at moved so that it begins at target."""
        self.put(target, self.take(at, n))

    def replace_all(self, positions, n, data):
        """Each hit (ascending, in the document before the pass) replaced."""
        for pos in reversed(positions):
            self.take(pos, n)
            self.insert(pos, data)

    def read(self, pos, n):
        out = bytearray()
        at = 0
        for p in self.pieces:
            m = p[2] - p[1] if p[0] == "src" else len(p[1])
            lo, hi = max(pos, at), min(pos + n, at + m)
            if lo < hi:
                if p[0] == "src":
                    out += self.source.read(p[1] + lo - at, hi - lo)
                else:
                    out += p[1][lo - at:hi - at]
            at += m
        return bytes(out)

    def check_file(self, test, path):
        """Every byte of path against the model: the size, then piece by
        piece, the pieces of the source a MiB at a time."""
        size = os.path.getsize(path)
        if size != self.size():
            with open(path, "rb") as f:
                head = f.read(48)
                f.seek(max(0, size - 48))
                tail = f.read()
            test.fail("the file holds %d bytes, the model %d\nhead %s\nthe model's %s\ntail %s\nthe model's %s" % (
                size, self.size(), head.hex(), self.read(0, 48).hex(), tail.hex(),
                self.read(self.size() - 48, 48).hex()))
        with open(path, "rb") as f:
            out = 0
            for p in self.pieces:
                if p[0] == "add":
                    test.assertEqual(f.read(len(p[1])).hex(), p[1].hex(), "added bytes at %d" % out)
                    out += len(p[1])
                    continue
                at = p[1]
                while at < p[2]:
                    n = min(p[2], (at // CHUNK + 1) * CHUNK) - at
                    got = f.read(n)
                    if got != self.source.read(at, n):
                        want = self.source.read(at, n)
                        first = next(i for i in range(n) if i >= len(got) or got[i] != want[i])
                        test.fail("the file's byte %d (of the source's %d) is %r, the model's %r" % (
                            out + first, at + first, got[first:first + 8], want[first:first + 8]))
                    at += n
                    out += n


class LargeFiles(E2ETest):
    def setUp(self):
        super().setUp()
        # The files go into the test run's own state (removed by its next
        # start should this process be killed before its clean-up).
        state = os.environ.get("VELMOR_TESTENV")
        if state:
            self.tmp.cleanup()
            self.tmp.path = tempfile.mkdtemp(prefix="velmor-large-", dir=state)
        free = shutil.disk_usage(self.tmp.path).free
        if free < NEEDED_FREE:
            self.tmp.cleanup()
            self.skipTest("the files of this test need %d GiB free beside them, %s has %.1f GiB" % (
                NEEDED_FREE >> 30, self.tmp.path, free / (1 << 30)))
        # CTest ends a test past its time limit with SIGTERM: the big files
        # go then too.
        self._term = signal.signal(signal.SIGTERM, lambda *a: sys.exit("terminated"))
        self.addCleanup(signal.signal, signal.SIGTERM, self._term)

    # ---- what the window shows ----
    def status(self, app):
        for c in frame_controls(app):
            if c["class"] == "msctls_statusbar32":
                return c["text"]
        return ""

    def wait_status(self, app, prefix, what, timeout=20):
        seen = []

        def check():
            seen.append(short(self.status(app)))
            return seen[-1].startswith(short(prefix))
        try:
            wait_for(check, timeout=timeout, what=what)
        except AssertionError:
            raise AssertionError("timed out waiting for %s (%r): the status bar shows %r" % (
                what, prefix, seen[-1] if seen else None))

    @staticmethod
    def offset(v):
        return "%d=0x%x" % (v, v) if v > 0xFFFFFFFF else "%d=0x%x" % (v - (1 << 32) if v >= 1 << 31 else v, v)

    def wait_caret(self, app, pos, what, timeout=20):
        self.wait_status(app, "Offset: " + self.offset(pos), what, timeout)

    def wait_selection(self, app, lo, n, what, timeout=20):
        self.wait_status(app, "Start Offset: %s   End Offset: %s" % (self.offset(lo), self.offset(lo + n - 1)), what,
                         timeout)

    # ---- the steps, by keys ----
    def open(self, path):
        app = self.start([winpath(path)])
        title = "Velmor - [%s]" % winpath(path)
        started = time.time()
        app.wait_title(title, exact=True, timeout=60)
        say("%s shown %.2f s after the frame" % (os.path.basename(path), time.time() - started))
        return app, title

    def type_at(self, app, where, text, pos_after):
        """Keys that place the caret, then text typed (insert mode on)."""
        app.keys(*where)
        app.type(text)
        self.wait_caret(app, pos_after, "the caret behind the typed bytes")

    def find(self, app, pattern, hit, what):
        app.keys("ctrl+Home")
        self.wait_caret(app, 0, "the caret at the start")
        app.keys("ctrl+f")
        started = time.time()
        self.dialog_keys(app, "Find", pattern, ("Return",))
        self.wait_selection(app, hit, len(pattern), what, timeout=SEARCH_TIMEOUT)
        say("Find of %r, hit at %d: %.2f s" % (pattern, hit, time.time() - started))

    def replace_all(self, app, pattern, replacement, count):
        app.keys("ctrl+Home")
        self.wait_caret(app, 0, "the caret at the start")
        app.keys("ctrl+h")
        started = time.time()
        dlg = self.dialog_keys(app, "Replace", pattern, ("Tab",), replacement, ("Return",))
        box = app.wait_dialog("Information", timeout=SEARCH_TIMEOUT)
        say("Replace All of %r: %.2f s" % (pattern, time.time() - started))
        self.assertEqual(message_text(box), "%d occurences replaced!" % count)
        app.press(box, IDOK)
        app.wait_gone(dlg["hwnd"])

    def move(self, app, at, n, distance, mode_key):
        """Ctrl+M: the n bytes at at moved by distance (mode_key None for
        the default "Add", alt+s "&Sub", alt+a "&Absolute")."""
        app.keys("ctrl+m")
        d = app.wait_dialog("Move/Copy")
        app.set_text(d, ID.IDC_MC_OFFSET, "x%x" % at)
        app.set_text(d, ID.IDC_MC_COUNT, str(n))
        app.keys("alt+m", *([mode_key] if mode_key else []), window_title="Move/Copy")
        app.set_text(d, ID.IDC_MC_DISTANCE, "x%x" % distance)
        app.press(d, ID.IDC_OK)
        app.wait_gone(d["hwnd"])


    def save(self, app, title, what):
        app.keys("ctrl+s")
        started = time.time()
        app.wait_title(title, exact=True, timeout=SAVE_TIMEOUT)
        say("%s: %.2f s" % (what, time.time() - started))

    def check(self, model, path, what):
        started = time.time()
        model.check_file(self, path)
        say("%s checked against the model in %.2f s" % (what, time.time() - started))

    def edit(self, app, model, title, markers):
        """The edits both tests make, by keys and in the model alike. The
        caller's markers: "needle" near the end, "ends" at both ends, "mark"
        just before the 4 GiB mark."""
        size = model.size()
        app.keys("ctrl+End")
        self.wait_status(app, "Offset: %s\t\tEND" % self.offset(size), "the end slot after Ctrl+End")

        # Insert mode: two bytes typed in hex at offset 0; five characters at
        # the end, in the character column (Ctrl+End leaves the caret on the
        # end slot's second digit, where a hex digit fills a low nibble).
        app.keys("Insert")
        self.type_at(app, ["ctrl+Home"], "a1b2", 2)
        model.insert(0, b"\xa1\xb2")
        self.assertEqual(app.frame_title(), title + "*")
        self.type_at(app, ["ctrl+End", "Tab"], "tail+", size + 2 + 5)
        app.keys("Tab")
        model.insert(size + 2, b"tail+")

        needle, at = markers["needle"]
        self.find(app, needle.decode(), at + 2, "the needle near the end")

        ends, first, last = markers["ends"]
        self.replace_all(app, ends.decode(), "=both=", 2)
        model.replace_all([first + 2, last + 2], len(ends), b"=both=")
        grown = len(b"=both=") - len(ends)

        # 32 bytes across the 4 GiB mark moved down by 0x40 ("&Add", the
        # default), then the first 16 bytes of the document put at
        # 0x100000008 ("&Absolute"): a rotation of all of it.
        mark = markers["mark"] + 2 + grown
        self.move(app, mark, 32, 0x40, None)
        model.move(mark, 32, mark + 0x40)
        self.wait_caret(app, mark + 0x40, "the caret on the moved block")
        self.move(app, 0, 16, GIB4 + 8, "alt+a")
        model.move(0, 16, GIB4 + 8)
        self.wait_caret(app, GIB4 + 8, "the caret on the block moved past 4 GiB")

        # The first 3 bytes copied (the Copy dialog) and pasted at the end,
        # past 4 GiB (the Paste dialog, "&Insert").
        app.keys("ctrl+Home", "shift+Right", "shift+Right")
        self.wait_selection(app, 0, 3, "the first 3 bytes selected")
        app.keys("ctrl+c")
        app.confirm("Copy")
        app.keys("ctrl+End", "ctrl+v")
        app.confirm("Paste", "alt+i")
        model.insert(model.size(), model.read(0, 3))
        self.wait_status(app, "Offset: %s\t\tEND" % self.offset(model.size()), "the caret behind the pasted bytes")
        self.assertEqual(app.frame_title(), title + "*")

    def undo_all(self, app, steps):
        """Ctrl+Z once for each change the edits made; the last one undone is
        the typing at offset 0, which leaves the caret there."""
        for _ in range(steps):
            app.keys("ctrl+z")
        self.wait_status(app, "Offset: 0=0x0    Bits: ", "the caret at 0 after the undos")

    # ---- the tests ----
    def test_sparse_file_edited_undone_redone_and_saved(self):
        size = GIB4 + 4096
        markers = {0: b"HEAD:", 10: b"TWO=ENDS", GIB4 - 16: b"before-4-GiB-mark", GIB4 + 1: b"after-4-GiB-mark",
                   size - 100: b"needle-near-the-end", size - 40: b"TWO=ENDS", size - 5: b":TAIL"}
        source = Source(size, markers, random_base=False)
        path = os.path.join(self.tmp.path, "sparse.bin")
        source.make(path)
        model = Model(source)
        app, title = self.open(path)

        self.edit(app, model, title, {"needle": (b"needle-near-the-end", size - 100),
                                      "ends": (b"TWO=ENDS", 10, size - 40), "mark": GIB4 - 16})
        # Back to the loaded state without a save: the title loses its "*".
        self.undo_all(app, 6)
        app.wait_title(title, exact=True)
        # Redone, every step: the same document as before, saved.
        for _ in range(6):
            app.keys("ctrl+y")
        app.wait_title(title + "*", exact=True)
        self.save(app, title, "streamed save of the sparse 4 GiB + 4 KiB file, edited")
        self.check(model, path, "the saved sparse file")
        app.keys("alt+F4")
        self.assertEqual(app.wait_exit(timeout=30), 0)

    def test_random_file_edited_saved_then_undone_and_saved(self):
        size = GIB4 + 100
        markers = {10: b"two*ends*pattern", GIB4 - 16: b"before-4-GiB-mark", size - 60: b"needle-near-the-end",
                   size - 30: b"two*ends*pattern"}
        source = Source(size, markers, random_base=True)
        path = os.path.join(self.tmp.path, "random.bin")
        started = time.time()
        source.make(path)
        say("4 GiB + 100 random bytes made in %.2f s" % (time.time() - started))
        model = Model(source)
        app, title = self.open(path)

        self.edit(app, model, title, {"needle": (b"needle-near-the-end", size - 60),
                                      "ends": (b"two*ends*pattern", 10, size - 30), "mark": GIB4 - 16})
        self.save(app, title, "streamed save of 4 GiB + 100 random bytes, edited")
        self.check(model, path, "the saved random file")

        # Undone to the loaded state after the save (the pieces now read
        # from the saved file): saved again, the file is the one made here.
        self.undo_all(app, 6)
        app.wait_title(title + "*", exact=True)
        self.save(app, title, "streamed save of the random file, undone")
        self.check(Model(source), path, "the random file undone and saved")
        app.keys("alt+F4")
        self.assertEqual(app.wait_exit(timeout=30), 0)


if __name__ == "__main__":
    main()
