"""File names of any script and paths of more than 300 characters, as a user
meets them: opened from the command line, through the Open dialog and from
the recent list, edited by keys and saved; the bytes checked on disk, the
title read from the X window and the recent list from the registry."""
import os
import re
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from velmor_e2e import (IDNO, IDOK, IDYES, OPTIONS_KEY, PROBE, E2ETest, main, message_text, read, run,  # noqa: E402
                        wait_file, wait_for)

FILE_NAME_FIELD = 1148  # the file dialogs' name field

NAMES = [
    "Привет мир.bin",       # Cyrillic
    "Γειά σου κόσμε.bin",   # Greek
    "日本語のファイル.bin",    # Japanese
    "😀 🎉 party.bin",       # emoji: outside the BMP, surrogate pairs in UTF-16
]


def zpath(unix_path):
    """The Windows form of a Unix path through Wine's Z: drive, computed here:
    the name must come back exactly as the test made it."""
    return "Z:" + os.path.abspath(unix_path).replace("/", "\\")


def x_frame():
    """The X window of Velmor's frame (its title starts with "Velmor - ")."""
    res = run(["xdotool", "search", "--name", "^Velmor - "], check=False)
    ids = res.stdout.split()
    return ids[-1] if ids else None


def x_title():
    xid = x_frame()
    if not xid:
        return None
    res = subprocess.run(["xdotool", "getwindowname", xid], capture_output=True, timeout=10)
    return res.stdout.decode("utf-8", "replace").rstrip("\n")


def reopen_entries():
    """The "Reopen Entry n" values, read from a "reg export" (UTF-16), so
    that every character arrives as stored."""
    handle, path = tempfile.mkstemp(suffix=".reg")
    os.close(handle)
    try:
        run(["wine", "reg", "export", OPTIONS_KEY, zpath(path), "/y"], check=False)
        with open(path, "rb") as f:
            text = f.read().decode("utf-16")
    finally:
        os.remove(path)
    entries = {}
    for line in text.splitlines():
        m = re.match(r'^"Reopen Entry (\d+)"="(.*)"$', line)
        if m:
            entries[int(m.group(1))] = m.group(2).replace('\\"', '"').replace("\\\\", "\\")
    return entries


class Names(E2ETest):
    def setUp(self):
        super().setUp()
        self.files = []
        for i, name in enumerate(NAMES):
            self.files.append(self.tmp.file(name, bytes([0x10 + i]) * 32))
        # A chain of folders of all four scripts whose path passes 300 characters.
        deep = self.tmp.path
        parts = ["Кириллица", "Ελληνικά", "日本語のフォルダ", "😀📁"]
        i = 0
        while len(zpath(deep)) < 300:
            deep = os.path.join(deep, (parts[i % 4] + " ") * 3 + str(i))
            i += 1
        os.makedirs(deep)
        self.files.append(os.path.join(deep, "長い道.bin"))
        with open(self.files[-1], "wb") as f:
            f.write(bytes([0x20]) * 32)
        self.assertGreater(len(zpath(self.files[-1])), 300)

    def focus_frame(self):
        xid = wait_for(x_frame, what="the frame's X window")
        run(["xdotool", "windowfocus", "--sync", xid], check=False, timeout=10)

    def frame_keys(self, *keys):
        self.focus_frame()
        run(["xdotool", "key", "--delay", "60"] + list(keys))

    def wait_titled(self, app, path, mark=""):
        """The title names the file, in the probe's view and in the X window's."""
        title = "Velmor - [" + zpath(path) + "]" + mark
        wait_for(lambda: app.frame_title() == title, what="the title %r (now %r)" % (title, app.frame_title()))
        wait_for(lambda: x_title() == title, what="the X title %r (now %r)" % (title, x_title()))

    def type_and_save(self, app, path, digits, byte):
        """Types two hex digits over the first byte, saves with Ctrl+S and
        checks the file."""
        before = read(path)
        self.focus_frame()
        run(["xdotool", "type", "--delay", "60", digits])
        self.wait_titled(app, path, "*")
        self.frame_keys("ctrl+s")
        self.assertEqual(wait_file(path, bytes([byte]) + before[1:]), bytes([byte]) + before[1:])
        self.wait_titled(app, path)

    def test_command_line_type_save_and_recent_entries(self):
        for path in self.files:
            with self.subTest(path=path[-40:]):
                app = self.start([zpath(path)])
                self.wait_titled(app, path)
                self.type_and_save(app, path, "41", 0x41)
                self.frame_keys("alt+F4")
                self.assertEqual(app.wait_exit(), 0)
        # Most recent first, each name as it was, through the registry.
        entries = reopen_entries()
        self.assertEqual([entries[n] for n in range(1, 6)], [zpath(p) for p in reversed(self.files)])
        # Nothing beside the files: no temporary or backup left.
        self.assertEqual(sorted(f for f in os.listdir(self.tmp.path) if f.endswith(".bin")), sorted(NAMES))

    def test_open_dialog_then_the_recent_list(self):
        # The long path comes from the command line: Wine's file dialogs do
        # not take a typed path beyond MAX_PATH.
        app = self.start([zpath(self.files[4])])
        self.wait_titled(app, self.files[4])
        for path in self.files[:4]:
            with self.subTest(path=os.path.basename(path)):
                self.frame_keys("ctrl+o")
                dialog = app.wait_dialog("Open")
                app.set_text(dialog, FILE_NAME_FIELD, zpath(path))
                app.press(dialog, IDOK)
                app.wait_gone(dialog["hwnd"])
                self.wait_titled(app, path)
                self.type_and_save(app, path, "42", 0x42)
        # File > Recent Files now lists the four names, then the long path:
        # "&5" opens the long path, and then "&3" the Japanese name.
        for number, path in (("5", self.files[4]), ("3", self.files[2])):
            self.frame_keys("alt+f", "r", number)
            self.wait_titled(app, path)
            self.type_and_save(app, path, "43", 0x43)
        self.frame_keys("alt+F4")
        self.assertEqual(app.wait_exit(), 0)
        entries = reopen_entries()
        order = [self.files[i] for i in (2, 4, 3, 1, 0)]
        self.assertEqual([entries[n] for n in range(1, 6)], [zpath(p) for p in order])


    def test_properties_delete_and_execute_name_the_file(self):
        folder = os.path.join(self.tmp.path, "Папка φάκελος")
        os.mkdir(folder)
        doc = os.path.join(folder, "文書 😀.vlmnames")
        with open(doc, "wb") as f:
            f.write(b"abc")
        marker = self.tmp.file("marker.txt")
        command = '"%s" argdump "%s" "%%1"' % (zpath(PROBE), zpath(marker))
        run(["wine", "reg", "add", r"HKCR\.vlmnames", "/ve", "/d", "VelmorNames.Probe", "/f"])
        run(["wine", "reg", "add", r"HKCR\VelmorNames.Probe\shell\open\command", "/ve", "/d", command, "/f"])
        try:
            app = self.start([zpath(doc)])
            self.wait_titled(app, doc)
            # Properties shows the full name in its box.
            self.frame_keys("alt+Return")
            box = app.wait_dialog("File Properties")
            self.assertIn("File Name: " + zpath(doc) + "\n", message_text(box))
            app.press(box, IDNO)
            app.wait_gone(box["hwnd"])
            # Delete File removes it.
            self.frame_keys("ctrl+shift+l")
            question = app.wait_dialog("Question")
            app.press(question, IDYES)
            done = app.wait_dialog("Information")
            self.assertEqual(message_text(done), "File successfully deleted!")
            app.press(done, IDOK)
            wait_for(lambda: not os.path.exists(doc), what="the file deleted")
            self.frame_keys("alt+F4")
            self.assertEqual(app.wait_exit(), 0)

            # Execute hands the name to the program of its type, in its folder.
            with open(doc, "wb") as f:
                f.write(b"abc")
            app = self.start([zpath(doc)])
            self.wait_titled(app, doc)
            self.frame_keys("F9")
            got = wait_for(lambda: os.path.exists(marker) and read(marker), what="the started program")
            self.assertEqual(got.decode("utf-8"), "arg:%s\ncwd:%s\n" % (zpath(doc), zpath(folder)))
            # The started program may take the keyboard focus: close the frame itself.
            run(["wine", PROBE, "close", str(app.wait_frame()["hwnd"])])
            self.assertEqual(app.wait_exit(), 0)
        finally:
            run(["wine", "reg", "delete", r"HKCR\.vlmnames", "/f"], check=False)
            run(["wine", "reg", "delete", r"HKCR\VelmorNames.Probe", "/f"], check=False)


if __name__ == "__main__":
    main()
