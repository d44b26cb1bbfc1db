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
from velmor_e2e import IDNO, IDOK, OPTIONS_KEY, E2ETest, main, message_text, run, winpath  # noqa: E402

IDC_OK = 1001
IDC_OP_OFFSET = 1090
IDC_OP_COUNT = 1074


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
        app.keys("ctrl+s")
        app.wait_title("Velmor - [" + shown + "]", timeout=10)
        self.assertFalse(app.frame_title().endswith("*"))
        app.keys("alt+F4")
        self.assertEqual(app.wait_exit(), 0)

    def test_a_save_through_a_symbolic_link_writes_its_target(self):
        os.mkdir(os.path.join(self.tmp.path, "real"))
        target = self.tmp.file(os.path.join("real", "data.bin"), pattern(5000))
        link = os.path.join(self.tmp.path, "link.bin")
        os.symlink(target, link)
        app = self.start([winpath(link)])
        frame = app.wait_title("Velmor - [")
        shown = frame["title"][len("Velmor - ["):-1]
        app.keys("alt+F4")
        self.assertEqual(app.wait_exit(), 0)
        self.edit_and_save(link, shown)
        self.assertTrue(os.path.islink(link))
        self.assertEqual(os.readlink(link), target)
        self.assertEqual(read(target), b"\x41" + pattern(5000)[1:])
        self.assertEqual(sorted(os.listdir(self.tmp.path)), ["link.bin", "real"])
        self.assertEqual(os.listdir(os.path.join(self.tmp.path, "real")), ["data.bin"])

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
            app.keys("ctrl+shift+p")
            dlg = app.wait(cls="#32770", title_prefix="Open")
            app.keys("ctrl+a", window_title=dlg["title"])
            app.type(winpath(path), window_title=dlg["title"], delay_ms=20)
            app.keys("Return", window_title=dlg["title"])
            part = app.wait_dialog("Open Partially")
            app.set_text(part, IDC_OP_OFFSET, "100")
            app.set_text(part, IDC_OP_COUNT, "10")
            app.press(part, IDC_OK)
            app.wait_title("Velmor - [" + winpath(path) + "] - #P")
            app.wait_gone(part["hwnd"])  # keys go to the frame only once the dialog is gone
            for attempt in range(3):  # under load the first keys may reach the frame before it has the focus
                app.keys("End")
                app.type("ab")
                try:
                    app.wait_title("Velmor - [" + winpath(path) + "] - #P*", timeout=5)
                    break
                except AssertionError:
                    if attempt == 2:
                        raise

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
