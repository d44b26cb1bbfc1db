"""Saving keeps the user's file what it was: a symbolic link stays a link and
its target gets the bytes, a private file stays private, hard-linked names
stay one file, and on a full disk with no free inode a grown block and the
backup leave nothing half-written."""
import os
import stat
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from velmor_e2e import (ID, IDNO, IDOK, OPTIONS_KEY, E2ETest, main, message_text, run, wait_for,  # noqa: E402
                        winpath)

IDC_OK = ID.IDC_OK
IDC_OP_OFFSET = ID.IDC_OP_OFFSET
IDC_OP_COUNT = ID.IDC_OP_COUNT


def read(path):
    with open(path, "rb") as f:
        return f.read()


def pattern(n, seed=1):
    return bytes(((i * 131 + seed * 17) >> 3) & 0xFF for i in range(n))


class SaveIdentity(E2ETest):
    def edit_and_save(self, path, shown=None):
        """Opens path from the command line, types 41 over the first byte and saves."""
        shown = shown or winpath(path)
        app = self.start([winpath(path)])
        app.wait_title("Velmor - [" + shown + "]")
        app.type("41")
        app.wait_title("Velmor - [" + shown + "]*")
        self.save_and_close(app)

    def grow_block(self, app, path, shown):
        """Opens bytes 100..109 of path as a block (Ctrl+Shift+P) and types two digits at its end,
        which grow it; shown is the name the title shows."""
        app.keys("ctrl+shift+p")
        dlg = app.wait(cls="#32770", title_prefix="Open")
        app.keys("ctrl+a", window_title=dlg["title"])
        app.type(winpath(path), window_title=dlg["title"], delay_ms=20)
        app.keys("Return", window_title=dlg["title"])
        part = app.wait_dialog("Open Partially")
        app.set_text(part, IDC_OP_OFFSET, "100")
        app.set_text(part, IDC_OP_COUNT, "10")
        app.press(part, IDC_OK)
        app.wait_title("Velmor - [" + shown + "] - #P")
        app.wait_gone(part["hwnd"])  # keys go to the frame only once the dialog is gone
        for attempt in range(3):  # under load the first keys may reach the frame before it has the focus
            app.keys("End")
            app.type("ab")
            try:
                app.wait_title("Velmor - [" + shown + "] - #P*", timeout=5)
                return
            except AssertionError:
                if attempt == 2:
                    raise

    def save_and_close(self, app):
        """Ctrl+S, waits for the mark of changes to go, and closes."""
        app.keys("ctrl+s")
        wait_for(lambda: not app.frame_title().endswith("*"), what="the save")
        app.keys("alt+F4")
        self.assertEqual(app.wait_exit(), 0)

    def test_a_save_through_a_symbolic_link_writes_its_target(self):
        # Where the target lies (the folders below the link's folder), whether
        # it stays the same file, and how the bytes are written through the
        # link. A short target path is found and a complete new file takes
        # the target's place. The final path of a target over 260 characters
        # is too long for the ANSI calls (Wine gives none at all), so the
        # target is overwritten in place through the link once the new bytes
        # are safe beside it.
        long_folders = ["real"] + ["folder %d %s" % (i, "d" * 40) for i in range(8)]
        targets = (("short target path", ["real"], False),
                   ("target path over 260 characters", long_folders, True))
        ways = ("Ctrl+S", "block write-back", "Save Selection")
        source = self.tmp.file("source.bin", pattern(64, 9))
        for (label, folders, same_file), way in [(t, w) for t in targets for w in ways]:
            with self.subTest(target=label, way=way):
                here = os.path.join(self.tmp.path, "%s, %s" % (label, way))
                os.makedirs(os.path.join(here, *folders))
                target = os.path.join(here, *folders, "data.bin")
                with open(target, "wb") as f:
                    f.write(pattern(5000))
                if len(folders) > 1:  # its Windows form is Z: and the same characters
                    self.assertGreater(len(target), 300)
                link = os.path.join(here, "link.bin")
                os.symlink(target, link)
                inode = os.stat(target).st_ino
                expected = self.write_through(way, link, source)
                self.assertTrue(os.path.islink(link))
                self.assertEqual(os.readlink(link), target)
                self.assertEqual(read(target), expected)
                self.assertEqual(os.stat(target).st_ino == inode, same_file)
                # No temporary file is left beside the link or the target.
                self.assertEqual(sorted(os.listdir(here)), ["link.bin", "real"])
                self.assertEqual(os.listdir(os.path.dirname(target)), ["data.bin"])

    def write_through(self, way, link, source):
        """Writes through link in one of the ways of saving; returns the bytes
        its target must then hold."""
        app = self.start([winpath(link)])
        frame = app.wait_title("Velmor - [")
        shown = frame["title"][len("Velmor - ["):-1]
        app.keys("alt+F4")
        self.assertEqual(app.wait_exit(), 0)
        old = pattern(5000)
        if way == "Ctrl+S":
            self.edit_and_save(link, shown)
            return b"\x41" + old[1:]
        if way == "block write-back":
            # Bytes typed at the end of a block grow it: the tail of the
            # file moves, which a new file in its place would otherwise do.
            app = self.start()
            self.grow_block(app, link, shown)
            self.save_and_close(app)
            saved = read(os.path.realpath(link))
            grown = len(saved) - len(old)
            self.assertGreaterEqual(grown, 1)  # the typed digits appended bytes
            return old[:110] + saved[110:110 + grown] + old[110:]
        # Save Selection: bytes 0..4 of another file replace the link's file.
        app = self.start([winpath(source)])
        app.wait_title("Velmor - [")
        title = app.frame_title()
        app.keys("ctrl+e")
        dlg = self.dialog_keys(app, "Select Block", "x0", ("Tab",), "x4", ("Return",))
        app.wait_gone(dlg["hwnd"])
        app.keys("ctrl+j", window_title=title)
        save = app.wait(cls="#32770", title_prefix="Save")
        app.keys("ctrl+a", window_title=save["title"])
        app.type(winpath(link), window_title=save["title"], delay_ms=20)
        app.keys("Return", window_title=save["title"])
        app.confirm_overwrite(save)
        app.wait_gone(save["hwnd"])
        wait_for(lambda: read(os.path.realpath(link)) != old, what="the selection written")
        app.keys("alt+F4", window_title=title)
        self.assertEqual(app.wait_exit(), 0)
        return pattern(64, 9)[:5]

    def test_a_private_file_stays_private_and_hard_links_stay_one_file(self):
        private = self.tmp.file("private.bin", pattern(3000, 2))
        os.chmod(private, 0o600)
        self.edit_and_save(private)
        self.assertEqual(stat.S_IMODE(os.stat(private).st_mode), 0o600)
        self.assertEqual(read(private), b"\x41" + pattern(3000, 2)[1:])

        first = self.tmp.file("first.bin", pattern(4000, 3))
        second = os.path.join(self.tmp.path, "second.bin")
        os.link(first, second)
        inode = os.stat(first).st_ino
        self.edit_and_save(first)
        self.assertEqual(os.stat(first).st_ino, inode)
        self.assertEqual(os.stat(first).st_nlink, 2)
        self.assertEqual(read(second), b"\x41" + pattern(4000, 3)[1:])
        self.assertEqual(sorted(os.listdir(self.tmp.path)), ["first.bin", "private.bin", "second.bin"])

    def test_save_selection_onto_the_documents_own_file_marks_it_modified(self):
        # The file then holds only the selection: the rest of the document is
        # only in memory, so the title is marked, closing asks, and undo and
        # redo never reach an unmarked state again.
        old = pattern(4096, 5)
        path = self.tmp.file("own.bin", old)
        shown = winpath(path)
        app = self.start([shown])
        app.wait_title("Velmor - [" + shown + "]")
        app.type("41")  # one change, so that undo has a step to go back over
        app.wait_title("Velmor - [" + shown + "]*")
        self.save_and_close_kept(app)
        app.keys("ctrl+e")
        dlg = self.dialog_keys(app, "Select Block", "x0", ("Tab",), "xf", ("Return",))
        app.wait_gone(dlg["hwnd"])
        title = app.frame_title()
        app.keys("ctrl+j", window_title=title)
        save = app.wait(cls="#32770", title_prefix="Save")
        app.keys("ctrl+a", window_title=save["title"])
        app.type(shown, window_title=save["title"], delay_ms=20)
        app.keys("Return", window_title=save["title"])
        app.confirm_overwrite(save)
        app.wait_gone(save["hwnd"])
        wait_for(lambda: read(path) == b"\x41" + old[1:16], what="the selection written onto the file")
        app.wait_title("Velmor - [" + shown + "]*")
        app.keys("ctrl+z")  # back over the typed byte: still not what the file holds
        app.keys("ctrl+y")
        app.wait_title("Velmor - [" + shown + "]*")
        # Closing asks; No leaves the file as the selection made it.
        app.keys("alt+F4")
        box = app.wait_dialog("Question")
        self.assertEqual(message_text(box), "Do you want to save your changes?")
        app.press(box, IDNO)
        self.assertEqual(app.wait_exit(), 0)
        self.assertEqual(read(path), b"\x41" + old[1:16])

    def save_and_close_kept(self, app):
        """Ctrl+S, and waits for the mark of changes to go; the program stays."""
        app.keys("ctrl+s")
        wait_for(lambda: not app.frame_title().endswith("*"), what="the save")

    def test_full_disk_without_a_free_inode_grown_block_and_backup(self):
        if os.geteuid() != 0:
            self.skipTest("mounting a small tmpfs needs root; this run is not root")
        mount = tempfile.mkdtemp(prefix="velmor-noinode-")
        # The folder itself, the document, its backup and a filler: no inode left.
        res = subprocess.run(["mount", "-t", "tmpfs", "-o", "size=1m,nr_inodes=4", "tmpfs", mount],
                             capture_output=True, text=True)
        if res.returncode != 0:
            os.rmdir(mount)
            self.skipTest("cannot mount a tmpfs here: " + res.stderr.strip())
        app = None
        try:
            old = pattern(3 * 4096 + 5, 4)
            path = os.path.join(mount, "doc.bin")
            backup = path + ".bak"
            filler = os.path.join(mount, "filler")
            with open(path, "wb") as f:
                f.write(old)
            with open(backup, "wb") as f:
                f.write(b"the older backup")
            with open(filler, "wb", buffering=0) as f:
                try:
                    while True:
                        f.write(b"\xee" * 4096)
                except OSError:
                    pass
            names = sorted(os.listdir(mount))

            app = self.start()
            app.keys("alt+m")  # Make Backups on
            self.grow_block(app, path, winpath(path))

            # No room at all: both fail and leave every file as it was.
            app.keys("ctrl+s")
            box = app.wait_dialog("Error")
            self.assertEqual(message_text(box), "Could not backup file!")
            app.press(box, IDOK)
            app.wait_gone(box["hwnd"])
            box = app.wait_dialog("Error")
            self.assertEqual(message_text(box), "Could not move data in file!")
            app.press(box, IDOK)
            app.wait_gone(box["hwnd"])
            self.assertEqual(read(path), old)
            self.assertEqual(read(backup), b"the older backup")
            self.assertEqual(sorted(os.listdir(mount)), names)
            self.assertTrue(app.frame_title().endswith("*"))

            # Room for the growth but still no inode: the block is written
            # back in place; the backup still cannot be made and the older
            # one stays.
            os.truncate(filler, os.path.getsize(filler) - 64 * 1024)
            app.keys("ctrl+s")
            box = app.wait_dialog("Error")
            self.assertEqual(message_text(box), "Could not backup file!")
            app.press(box, IDOK)
            app.wait_gone(box["hwnd"])
            app.wait_title("Velmor - [" + winpath(path) + "] - #P", timeout=10)
            saved = read(path)
            grown = len(saved) - len(old)
            self.assertGreaterEqual(grown, 1)  # the typed digits appended bytes
            self.assertEqual(saved[:110], old[:110])
            self.assertEqual(saved[110 + grown:], old[110:])
            self.assertEqual(read(backup), b"the older backup")
            self.assertEqual(sorted(os.listdir(mount)), names)
            app.keys("alt+m")  # Make Backups off again, as the next tests expect
            app.keys("alt+F4")
            self.assertEqual(app.wait_exit(), 0)
        finally:
            for a in self.apps:
                a.stop()
            run(["wine", "reg", "add", OPTIONS_KEY, "/v", "Make Backups", "/t", "REG_DWORD", "/d", "0", "/f"],
                check=False)
            subprocess.run(["umount", mount], capture_output=True)
            os.rmdir(mount)


if __name__ == "__main__":
    main()
