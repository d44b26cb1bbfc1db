"""Killing the real Velmor.exe in the middle of saves (SIGKILL of its Wine
process, whose Unix pid is the launcher's) and starting it again.

A campaign runs one kind of save over and over on the same files, each time
killed at another moment, spread over the length of an uninterrupted save of
that kind measured first in the same run. After each kill the written file
must hold its old or its new contents, or a recovery file must lie beside
it; everything else beside it must carry the file's name and Velmor's mark.
The next start on the file (which is also the start of the next moment)
answers its question Yes and No in turn and must leave the old or the new
contents and nothing beside.

    VELMOR_CRASH_MOMENTS (default 12) and VELMOR_CRASH_MIB (default 64)
    set the number of kills per kind and the size of the files.
"""
import os
import re
import signal
import subprocess
import time

from velmor_e2e import IDNO, IDOK, IDYES, OPTIONS_KEY, Velmor, run, windows, winpath  # noqa: F401

MOMENTS = int(os.environ.get("VELMOR_CRASH_MOMENTS", "12"))
MIB = int(os.environ.get("VELMOR_CRASH_MIB", "64"))
SLICE = 0.0002      # seconds the program runs between two stops in a save's last step
LONG_SLICE = 0.004  # and before it
IDC_OK = 1001
IDC_OP_OFFSET = 1090
IDC_OP_COUNT = 1074
IDC_EXPORT_FIRST = 1090
IDC_EXPORT_LAST = 1091
FILE_NAME_FIELD = 1148


def pattern(n, seed):
    """n bytes that differ from seed to seed and from offset to offset."""
    block = bytes(((i * 131 + seed * 17) >> 3 ^ (i >> 11)) & 0xFF for i in range(1 << 16))
    return (block * (n // len(block) + 1))[:n]


def read(path):
    with open(path, "rb") as f:
        return f.read()


def overwrite(path, data):
    """Gives the file these contents in place: its links stay."""
    with open(path, "r+b") as f:
        f.write(data)
        f.truncate(len(data))


def x_ids(regex):
    return run(["xdotool", "search", "--name", regex], check=False).stdout.split()


def x_name(xid):
    return run(["xdotool", "getwindowname", xid], check=False).stdout.rstrip("\n")


def title_regex(shown, block=False, marked=None):
    """The frame's title for the file shown: marked None matches either."""
    text = "^Velmor - \\[" + re.escape(shown) + "\\]" + (" - #P" if block else "")
    return text + {None: "\\*?$", True: "\\*$", False: "$"}[marked]


def ours(name, document):
    """Whether name is one of the files Velmor may leave beside document."""
    return (re.fullmatch(re.escape(document) + r"(\.bak)?\.[0-9a-fA-F]{8}\.velmor-tmp", name, re.I) is not None
            or name.lower() == (document + ".velmor-save").lower())


class Kind:
    """One kind of save: the files, how the document is opened and edited,
    how the save is started, and which file it writes."""

    def __init__(self, name, files, document, target, block=False, backups=False, link=None, hard_link=False,
                 start_save=None, folders=(), overwrite=False, block_count=10):
        self.name = name
        self.files = files          # name -> old contents, in the campaign's folder
        self.document = document    # the name opened
        self.target = target        # the name written
        self.block = block
        self.backups = backups
        self.link = link            # symbolic link name -> target path below the folder
        self.hard_link = hard_link  # a second name for the target
        self.start_save = start_save or (lambda campaign, app: campaign.keys(app, "ctrl+s", stopped=True))
        self.folders = folders
        self.overwrite = overwrite  # bytes overwritten at both ends: saved in place, only those
        self.block_count = block_count  # the block's length (from offset 100); 16 MiB or more is held


class Campaign:
    def __init__(self, test, kind):
        self.test = test
        self.kind = kind
        self.dir = test.tmp.path
        self.answer_yes = True
        self.seen = {"old": 0, "new": 0, "recovery": 0, "asked": 0}
        k = kind
        for name, data in k.files.items():
            path = self.path(name)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "wb") as f:
                f.write(data)
        if k.link:
            for link, target in k.link.items():
                os.symlink(self.path(target), self.path(link))
        if k.hard_link:
            os.link(self.path(k.target), self.path("second name.bin"))
        self.old = read(self.path(k.target))
        self.document_old = read(self.path(k.document))
        self.new = None
        self.shown = None
        self.before = set()

    def path(self, name):
        return os.path.join(self.dir, name)

    def folders(self):
        """Every folder that may hold what a save leaves: the campaign's and
        the folder of a link's target."""
        out = {self.dir}
        for target in (self.kind.link or {}).values():
            out.add(os.path.dirname(self.path(target)))
        return out

    def listing(self):
        return {(folder, name) for folder in self.folders() for name in os.listdir(folder)
                if not os.path.isdir(os.path.join(folder, name))}

    def reset(self):
        """Old contents again in every file, through its links."""
        for name, data in self.kind.files.items():
            if read(self.path(name)) != data:
                overwrite(self.path(name), data)

    # ---- the program ----
    def start(self, args):
        app = Velmor(args).start()
        self.test.apps.append(app)
        return app

    def keys(self, app, *keys, stopped=False):
        """Keys to the frame; with stopped, the program is stopped (SIGSTOP)
        before they are sent, so that the save they start begins only when
        the campaign lets it run."""
        xid = self.wait_x(title_regex(self.shown, self.kind.block), app)
        run(["xdotool", "windowfocus", "--sync", xid], check=False, timeout=10)
        if stopped:
            os.kill(app.proc.pid, signal.SIGSTOP)
        run(["xdotool", "key", "--delay", "40"] + list(keys))

    def type(self, app, text):
        xid = self.wait_x(title_regex(self.shown, self.kind.block), app)
        run(["xdotool", "windowfocus", "--sync", xid], check=False, timeout=10)
        run(["xdotool", "type", "--delay", "40", text])

    def wait_x(self, regex, app, timeout=30, alternative=None):
        """The X window whose title matches regex (or alternative, then
        returned as (None, id)); fails when the program ends first."""
        end = time.time() + timeout
        while time.time() < end:
            ids = x_ids(regex)
            if ids:
                return ids[-1]
            if alternative:
                ids = x_ids(alternative)
                if ids:
                    return (None, ids[-1])
            if not app.running():
                raise AssertionError("Velmor ended while waiting for %r" % regex)
            time.sleep(0.03)
        raise AssertionError("no window titled %r" % regex)

    def kill(self, app):
        app.proc.kill()
        app.proc.wait(timeout=20)

    def run_in_slices(self, app, until, timeout=60, slices=None, slice_seconds=None):
        """Lets the stopped program run for slices of time, stopped (SIGSTOP)
        in between, until until() holds while it is stopped, or for a number
        of slices; it is left stopped. Returns the number of slices."""
        pid = app.proc.pid
        end = time.time() + timeout
        done = 0
        while (slices is None and not until() and time.time() < end) or (slices is not None and done < slices):
            os.kill(pid, signal.SIGCONT)
            time.sleep(slice_seconds or SLICE)
            os.kill(pid, signal.SIGSTOP)
            done += 1
        return done

    def answer_question(self, app):
        """The recovery question: Yes and No in turn."""
        box = app.wait(cls="#32770", title="Question")
        text = next(c["text"] for c in box["controls"] if c["id"] == 0xFFFF)
        self.test.assertIn("A save of this file did not finish.", text)
        self.seen["asked"] += 1
        answer = IDYES if self.answer_yes else IDNO
        self.answer_yes = not self.answer_yes
        app.press(box, answer)
        return answer

    def open_document(self, app_args_known=False):
        """Starts Velmor on the document (as a block: through Open
        Partially), answers a recovery question if one comes, and returns
        the program and the answer given (None for no question)."""
        k = self.kind
        doc = winpath(self.path(k.document))
        recovery = self.recovery_present()
        # A save killed between its two renames leaves no file to choose in
        # the Open dialog: as a user would, the program is started on the
        # file's name, which finds the record and asks, and the block is
        # opened after that.
        missing = k.block and recovery and not os.path.exists(self.path(k.document))
        app = self.start([doc] if not k.block or missing else [])
        answer = None
        if missing:
            got = self.wait_x("^Question$", app, alternative="^Velmor - \\[Z:")
            if not isinstance(got, tuple):
                answer = self.answer_question(app)
            recovery = False
        if k.block:
            xid = self.wait_x("^Velmor - \\[Z:" if missing else "^Velmor - \\[Untitled\\]$", app)
            run(["xdotool", "windowfocus", "--sync", xid], check=False, timeout=10)
            run(["xdotool", "key", "ctrl+shift+p"])
            dlg = app.wait(cls="#32770", title_prefix="Open")
            app.set_text(dlg, FILE_NAME_FIELD, doc)
            app.press(dlg, IDOK)
            part = app.wait_dialog("Open Partially")
            app.set_text(part, IDC_OP_OFFSET, "100")
            app.set_text(part, IDC_OP_COUNT, str(k.block_count))
            app.press(part, IDC_OK)
        if recovery:
            got = self.wait_x("^Question$", app, alternative="^Velmor - \\[Z:")
            if not isinstance(got, tuple):
                answer = self.answer_question(app)
        got = self.wait_x("^Velmor - \\[Z:.*\\] - #P" if k.block else "^Velmor - \\[Z:", app)
        self.shown = x_name(got)[len("Velmor - ["):].split("]")[0]
        return app, answer

    def recovery_present(self):
        return any(name.endswith(".velmor-save") for _, name in self.listing())

    def edit(self, app):
        """Changes the document: 41 inserted before its first byte (every
        byte after it moves, so that a file half written is neither old nor
        new), or a byte typed at the end of the block (which grows it), or
        the first and the last byte overwritten (two ranges written in
        place)."""
        if self.kind.overwrite:
            self.type(app, "41")
            # The end slot's second digit, then back to the last byte's first.
            self.keys(app, "ctrl+End", "Left", "Left", "Left")
            self.type(app, "42")
        elif self.kind.block:
            # The end of a small block is the end of its first row.
            self.keys(app, "ctrl+End" if self.kind.block_count >= 16 << 20 else "End")
            self.type(app, "ab")
        else:
            self.keys(app, "Insert")
            self.type(app, "41")
        self.wait_x(title_regex(self.shown, self.kind.block, marked=True), app)

    def written(self, stat_before):
        """Whether the save is complete: nothing Velmor's beside the target
        and the target changed."""
        target = self.path(self.kind.target)
        for folder, n in self.listing():
            if not ours(n, os.path.basename(self.kind.target)):
                continue
            # The old file moved aside by a streamed save stays, held, while
            # the program's history reads it: it is no sign of a save going on.
            try:
                if os.stat(os.path.join(folder, n)).st_ino == stat_before[0]:
                    continue
            except OSError:
                continue
            return False
        try:
            st = os.stat(target)
        except OSError:
            return False  # between a streamed save's two renames
        return (st.st_ino, st.st_mtime_ns, st.st_size) != stat_before

    # ---- checks ----
    def check_after_kill(self, moment):
        target = self.path(self.kind.target)
        now = read(target) if os.path.exists(target) else None
        known = {(os.path.dirname(self.path(n)), os.path.basename(n)) for n in self.kind.files}
        if self.kind.hard_link:
            known.add((self.dir, "second name.bin"))
        for link in (self.kind.link or {}):
            known.add((self.dir, link))
        extra = self.listing() - known
        names = os.path.basename(self.kind.target), os.path.basename(self.kind.document)
        nameless = [e for e in extra if not any(ours(e[1], n) for n in names)]
        self.test.assertEqual(nameless, [], "%s, moment %d: files beside that are not the document's"
                              % (self.kind.name, moment))
        recovery = [e for e in extra if e[1].endswith(".velmor-save")]
        if now == self.old:
            self.seen["old"] += 1
        elif now == self.new:
            self.seen["new"] += 1
        else:
            self.test.assertTrue(recovery, "%s, moment %d: the file is %s and nothing can mend it"
                                 % (self.kind.name, moment,
                                    "missing" if now is None else "torn (%d bytes)" % len(now)))
        if recovery:
            self.seen["recovery"] += 1
        if os.environ.get("VELMOR_CRASH_DEBUG"):
            heads = [read(os.path.join(*r))[:8] for r in recovery]
            print("moment %d (inode %s): %s, recovery %r, beside %r" % (
                moment, os.stat(target).st_ino if now is not None else "-",
                "old" if now == self.old else "new" if now == self.new else
                "missing" if now is None else "torn", heads,
                sorted((n, os.path.getsize(os.path.join(f, n))) for f, n in extra)))
        if self.kind.backups:
            self.test.assertIn(read(self.path(self.kind.target + ".bak")),
                               (self.kind.files[self.kind.target + ".bak"], self.old),
                               "%s, moment %d: the backup" % (self.kind.name, moment))
        # A streamed save killed between its renames leaves its new file and
        # the old one aside, both named in its record.
        swap = any(read(os.path.join(*r))[:8] == b"VLMSWAP1" for r in recovery)
        return bool(recovery), len([e for e in extra if e[1].endswith(".velmor-tmp")]) - (1 if swap else 0)

    def check_after_start(self, answer, had_recovery, moment):
        """After the start that followed a kill: old or new, as answered,
        and nothing beside."""
        now = read(self.path(self.kind.target))
        if answer == IDYES:
            self.test.assertEqual(now == self.new, True, "%s, moment %d: Yes did not finish the save"
                                  % (self.kind.name, moment))
        elif answer == IDNO:
            self.test.assertEqual(now == self.old, True, "%s, moment %d: No did not keep the old contents"
                                  % (self.kind.name, moment))
        else:
            self.test.assertIn(now, (self.old, self.new), "%s, moment %d" % (self.kind.name, moment))
        # The start removes what killed saves of the document left; those of
        # another file written (Save Selection, the export) go at the next
        # save onto it, or when it is opened (see finish).
        left = [e for e in self.listing() if ours(e[1], os.path.basename(self.kind.document))]
        self.test.assertEqual(left, [], "%s, moment %d: left beside after the next start" % (self.kind.name, moment))

    # ---- the campaign ----
    def run(self):
        k = self.kind
        if k.backups:
            run(["wine", "reg", "add", OPTIONS_KEY, "/v", "Make Backups", "/t", "REG_DWORD", "/d", "1", "/f"])
        try:
            return self._run()
        finally:
            if k.backups:
                run(["wine", "reg", "add", OPTIONS_KEY, "/v", "Make Backups", "/t", "REG_DWORD", "/d", "0", "/f"],
                    check=False)

    def marker(self, temp_size):
        """Whether the save has reached its last step: the recovery file is
        complete (its header, written last, is there), or a temporary holds
        temp_size bytes (it is about to take the target's place)."""
        for folder, name in self.listing() - self.before:
            path = os.path.join(folder, name)
            try:
                if name.endswith(".velmor-save"):
                    with open(path, "rb") as f:
                        if f.read(8) in (b"VLMSAVE1", b"VLMSWAP1"):
                            return True
                elif temp_size and name.endswith(".velmor-tmp") and os.path.getsize(path) >= temp_size:
                    return True
            except OSError:
                pass
        return False

    def begin_save(self):
        """Starts the program on the document, edits it and starts the save,
        which waits for the program to be let run; returns the program and
        the target's state before."""
        app, _ = self.open_document()
        self.edit(app)
        st = os.stat(self.path(self.kind.target))
        self.before = self.listing()  # a temporary left by the kill before is no sign of this save
        self.kind.start_save(self, app)
        return app, (st.st_ino, st.st_mtime_ns, st.st_size)

    def _run(self):
        target = self.path(self.kind.target)
        # An uninterrupted save first: what it writes, and whether it writes
        # in place behind a recovery file or into a temporary.
        app, stat_before = self.begin_save()
        t0 = time.time()
        os.kill(app.proc.pid, signal.SIGCONT)
        temp_size, recovery_kind = 0, False
        while not self.written(stat_before) and time.time() < t0 + 120:
            for folder, name in self.listing():
                if name.endswith(".velmor-tmp") and ours(name, os.path.basename(self.kind.target)):
                    try:
                        temp_size = max(temp_size, os.path.getsize(os.path.join(folder, name)))
                    except OSError:
                        pass
                recovery_kind = recovery_kind or name.endswith(".velmor-save")
            time.sleep(0.002)
        length = time.time() - t0
        self.new = read(target)
        self.test.assertNotEqual(self.new, self.old)
        self.kill(app)
        self.reset()
        last_step = lambda: self.marker(0 if recovery_kind else temp_size)  # noqa: E731

        # The same save run in slices: how many long slices until its last
        # step (the target written in place, or the temporary put in its
        # place), and how many short ones that step takes, a few
        # milliseconds that no timer could hit.
        app, stat_before = self.begin_save()
        first_slices = self.run_in_slices(app, last_step, 3 * length + 10, slice_seconds=LONG_SLICE)
        last_slices = 0
        while not self.written(stat_before) and last_slices < 20000:
            self.run_in_slices(app, None, slices=1)
            last_slices += 1
        self.kill(app)
        self.reset()
        if os.environ.get("VELMOR_CRASH_DEBUG"):
            print("calibrated: %d long slices to the last step (temporary of %d bytes), then %d"
                  % (first_slices, temp_size, last_slices))

        had_recovery = False
        early = (MOMENTS + 1) // 2
        late = MOMENTS - early
        for moment in range(MOMENTS + 1):
            if moment > 0:
                app, answer = self.open_document()
                self.check_after_start(answer, had_recovery, moment - 1)
                self.kill(app)
            if moment == MOMENTS:
                break
            self.reset()
            app, _ = self.begin_save()
            if moment < early:
                # Spread over the save until its last step.
                self.run_in_slices(app, None, slices=round(first_slices * (moment + 0.5) / early),
                                   slice_seconds=LONG_SLICE)
            else:
                # Spread over the last step, from when it begins.
                self.run_in_slices(app, last_step, 3 * length + 10, slice_seconds=LONG_SLICE)
                self.run_in_slices(app, None, slices=round(last_slices * 1.2 * (moment - early) / max(1, late - 1)))
            self.kill(app)
            had_recovery, temps = self.check_after_kill(moment)
            # Each save first clears what the killed ones before it left.
            self.test.assertLessEqual(temps, 2 if self.kind.backups else 1)
        if self.kind.target != self.kind.document:
            # A start on the file written clears what was left beside it.
            app = self.start([winpath(target)])
            self.wait_x("^Velmor - \\[Z:", app)
            self.kill(app)
            self.test.assertIn(read(target), (self.old, self.new))
            left = [e for e in self.listing() if ours(e[1], os.path.basename(self.kind.target))]
            self.test.assertEqual(left, [], "%s: left beside the file written after a start on it" % self.kind.name)
        print("%s: save of %.2f s, its last step %d slices; after the kills %r"
              % (self.kind.name, length, last_slices, self.seen))
        return self.seen


def save_selection_onto(other):
    def start(campaign, app):
        campaign.keys(app, "ctrl+a", "ctrl+j")
        save = app.wait(cls="#32770", title_prefix="Save")
        app.set_text(save, FILE_NAME_FIELD, winpath(campaign.path(other)))
        app.press(save, IDOK)
        confirm_stopped(app, save)
    return start


def confirm_stopped(app, save_dialog):
    """Yes to the question whether to replace the file, given while the
    program is stopped: the save begins when the campaign lets it run."""
    end = time.time() + 10
    while time.time() < end:
        boxes = [w for w in windows() if w["class"] == "#32770" and w["hwnd"] != save_dialog["hwnd"]
                 and any(c["id"] == IDYES for c in w["controls"])]
        if boxes:
            os.kill(app.proc.pid, signal.SIGSTOP)
            app.press(boxes[0], IDYES)
            return
        time.sleep(0.1)
    raise AssertionError("no question whether to replace the file")


def export_hexdump_onto(other, last):
    def start(campaign, app):
        campaign.keys(app, "ctrl+shift+h")
        d = app.wait_dialog("Export as Hexdump")
        app.set_text(d, IDC_EXPORT_FIRST, "x0")
        app.set_text(d, IDC_EXPORT_LAST, last)
        xid = x_ids("^Export as Hexdump$")[-1]
        run(["xdotool", "windowfocus", "--sync", xid], check=False, timeout=10)
        run(["xdotool", "key", "alt+f"])  # "&File"
        app.press(d, IDC_OK)
        save = app.wait_dialog("Save As")
        app.set_text(save, FILE_NAME_FIELD, winpath(campaign.path(other)))
        app.press(save, IDOK)
        confirm_stopped(app, save)
    return start


def kinds():
    size = MIB << 20
    doc = pattern(size, 1)
    deep = os.path.join("real", *["folder %d %s" % (i, "d" * 40) for i in range(8)], "data.bin")
    return [
        Kind("whole", {"doc.bin": doc}, "doc.bin", "doc.bin"),
        Kind("whole, second hard link", {"doc.bin": doc}, "doc.bin", "doc.bin", hard_link=True),
        Kind("overwrites in place", {"doc.bin": doc}, "doc.bin", "doc.bin", overwrite=True),
        Kind("grown block", {"doc.bin": doc}, "doc.bin", "doc.bin", block=True),
        Kind("grown block, second hard link", {"doc.bin": doc}, "doc.bin", "doc.bin", block=True, hard_link=True),
        # Held: written around into a new file that takes the file's place.
        Kind("grown held block", {"doc.bin": doc}, "doc.bin", "doc.bin", block=True, block_count=size // 2),
        # A target whose path is too long to be had through the link: written
        # in place through the link.
        Kind("through a symbolic link", {deep: doc}, "link.bin", "link.bin", link={"link.bin": deep}),
        Kind("with backups", {"doc.bin": doc, "doc.bin.bak": b"the older backup"}, "doc.bin", "doc.bin",
             backups=True),
        Kind("Save Selection onto an existing file", {"doc.bin": doc, "out.bin": pattern(size // 2, 2)}, "doc.bin",
             "out.bin", start_save=save_selection_onto("out.bin")),
        Kind("hexdump export onto an existing file", {"doc.bin": doc, "dump.txt": pattern(size // 4, 3)},
             "doc.bin", "dump.txt", start_save=export_hexdump_onto("dump.txt", "x%x" % (size // 4 - 1))),
    ]
