"""Files as a user meets them: the command line, Ctrl+S, Save As through the
real dialog, the save question at closing, the options in the registry, and
a save into a full disk."""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from velmor_e2e import (IDCANCEL, IDNO, IDOK, OPTIONS_KEY, E2ETest, Velmor, fill_disk, main,  # noqa: E402
                        message_text, read, reg_delete, reg_query, wait_for, winpath)

NUMBER_DEFAULTS = {
    "Toolbar Visibility": 1, "Statusbar Visibility": 1, "Bytes Per Line": 16, "Auto Adjust BPL": 1,
    "Scroll Lines": 3, "Scroll One Page": 1, "Reopen Count": 0, "Make Backups": 0, "Data Mode": 1,
    "Binary Mode": 1, "Character Set": 0, "Font Point Size": 10, "Font Color": 0x000000,
    "Bookmark Color": 0x0000FF, "Selection Color": 0x00FFFF, "Seperator Color": 0xC8D0D4,
    "Background Color": 0xFFFFFF, "Selection Font Color": 0x000000, "Window State": 5, "Window X": 100,
    "Window Y": 100, "Window Width": 640, "Window Height": 480, "Inspector Visibility": 0,
    "Inspector Width": 0,
}


class Files(E2ETest):
    def open_app(self, args=()):
        app = self.start(args)
        app.wait_frame()
        return app

    def launch(self, args=()):
        """Starts without answering the first-run notice."""
        app = Velmor(args).start()
        self.apps.append(app)
        return app

    def close_without_saving(self, app):
        app.keys("alt+F4")
        if app.running():
            try:
                box = app.wait_dialog("Question", timeout=3)
                app.press(box, IDNO)
            except AssertionError:
                pass
        self.assertEqual(app.wait_exit(), 0)

    def test_first_start_shows_the_notice_and_writes_all_35_values(self):
        reg_delete(OPTIONS_KEY)
        app = self.launch()
        box = app.wait_dialog("Information")
        self.assertEqual(message_text(box),
                         "Velmor is starting for the first time and\nwill save the default options to the registry.")
        app.press(box, IDOK)
        app.wait_title("Velmor - [Untitled]")
        values = reg_query()
        self.assertEqual(len(values), 35, sorted(values))
        for n in range(1, 11):
            self.assertEqual(values["Reopen Entry %d" % n], ("REG_SZ", "None"))
        for name, default in NUMBER_DEFAULTS.items():
            self.assertEqual(values[name][0], "REG_DWORD", name)
            self.assertEqual(int(values[name][1], 16), default, name)
        app.keys("alt+F4")
        self.assertEqual(app.wait_exit(), 0)
        # The next start finds the key and shows no notice.
        again = self.launch()
        again.wait_title("Velmor - [Untitled]")
        self.assertIsNone(again.find(cls="#32770", title="Information"))
        again.keys("alt+F4")
        self.assertEqual(again.wait_exit(), 0)

    def test_quoted_path_with_blanks_then_edit_and_ctrl_s(self):
        data = bytes(range(256)) * 4
        path = self.tmp.file("my data file.bin", data)
        win = winpath(path)
        app = self.open_app([win])  # Wine passes it on in double quotes
        frame = app.wait_title("Velmor - [" + win + "]")
        self.assertEqual(frame["title"], "Velmor - [" + win + "]")
        app.type("41")
        app.wait_title("Velmor - [" + win + "]*")
        app.keys("ctrl+s")
        wait_for(lambda: read(path)[:1] == b"\x41", what="the saved byte")
        self.assertEqual(read(path), b"\x41" + data[1:])
        app.wait_title("Velmor - [" + win + "]", timeout=5, exact=True)
        self.assertEqual(sorted(os.listdir(self.tmp.path)), ["my data file.bin"])
        app.keys("alt+F4")
        self.assertEqual(app.wait_exit(), 0)
        values = reg_query()
        self.assertEqual(values["Reopen Entry 1"], ("REG_SZ", win))
        self.assertGreaterEqual(int(values["Reopen Count"][1], 16), 1)

    def test_closing_with_changes_asks_and_cancel_keeps_running(self):
        path = self.tmp.file("keep.bin", b"\x00\x01\x02")
        app = self.open_app([winpath(path)])
        app.wait_title("Velmor - [" + winpath(path) + "]")
        app.type("ff")
        app.wait_title("Velmor - [" + winpath(path) + "]*")
        app.keys("alt+F4")
        box = app.wait_dialog("Question")
        self.assertEqual(message_text(box), "Do you want to save your changes?")
        app.press(box, IDCANCEL)
        app.wait_gone(box["hwnd"])
        # Still open with its changes: the next Alt+F4 asks again.
        self.assertTrue(app.frame_title().endswith("*"))
        app.keys("alt+F4")
        box = app.wait_dialog("Question")
        self.assertTrue(app.running())
        app.press(box, IDNO)
        self.assertEqual(app.wait_exit(), 0)
        self.assertEqual(read(path), b"\x00\x01\x02")

    def test_save_as_through_the_save_dialog(self):
        target = os.path.join(self.tmp.path, "saved as.bin")
        app = self.open_app()
        app.type("cafe")
        app.keys("ctrl+shift+s")
        dlg = app.wait(cls="#32770", title_prefix="Save")
        app.keys("ctrl+a", window_title=dlg["title"])
        app.type(winpath(target), window_title=dlg["title"], delay_ms=20)
        app.keys("Return", window_title=dlg["title"])
        app.wait_gone(dlg["hwnd"])
        wait_for(lambda: os.path.exists(target), what="the saved file")
        self.assertEqual(read(target), b"\xca\xfe")
        app.wait_title("Velmor - [" + winpath(target) + "]")
        app.keys("alt+F4")
        self.assertEqual(app.wait_exit(), 0)

    def test_save_into_a_full_disk_keeps_the_old_file(self):
        mount = self.small_disk("1m")
        old = bytes((i * 7) & 0xFF for i in range(300 * 1024))
        path = os.path.join(mount, "precious.bin")
        with open(path, "wb") as f:
            f.write(old)
        fill_disk(mount)
        app = self.open_app([winpath(path)])
        app.wait_title("Velmor - [" + winpath(path) + "]")
        app.type("00")
        app.keys("ctrl+s")
        box = app.wait_dialog("Error")
        self.assertEqual(message_text(box), "Could not write to file!")
        app.press(box, IDOK)
        app.wait_gone(box["hwnd"])
        self.assertEqual(read(path), old)
        self.assertEqual(sorted(os.listdir(mount)), ["filler", "precious.bin"])
        self.assertTrue(app.frame_title().endswith("*"))
        self.close_without_saving(app)


if __name__ == "__main__":
    main()
