"""Goto Offset, Find with F3/F4, Replace, Select Block and the bookmark
dialogs driven by their keys on a real file; the bytes on disk after Ctrl+S
show what each one did."""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from velmor_e2e import E2ETest, main, screenshot, wait_file, winpath  # noqa: E402


class Search(E2ETest):
    def test_tools_by_their_keys(self):
        original = b"hello world. hello again. hello end.\x00\x01"
        path = self.tmp.file("search.bin", original)
        app = self.start([winpath(path)])
        app.wait_title("Velmor - [")
        name = app.frame_title()
        expected = bytearray(original)

        # Ctrl+G, offset x6, Enter; then two hex digits overwrite byte 6.
        app.keys("ctrl+g")
        dlg = self.dialog_keys(app, "Goto Offset", "x6", ("Return",))
        app.wait_gone(dlg["hwnd"])
        app.type("57")
        expected[6] = 0x57

        # Ctrl+F from the caret (7) finds the second "hello"; F3 the third,
        # F4 the second again, which stays selected for Replace.
        app.keys("ctrl+f")
        dlg = self.dialog_keys(app, "Find", "hello", ("Return",))
        app.wait_gone(dlg["hwnd"])
        app.keys("F3")
        app.keys("F4")
        # Ctrl+H with that selection: only the occurrence inside it.
        self.replace(app, "hello", "bye<bh:21>", 1)
        expected[13:18] = b"bye!"

        # Ctrl+E selects 0..4, and a Replace inside it changes "hello" only.
        app.keys("ctrl+e")
        dlg = self.dialog_keys(app, "Select Block", "x0", ("Tab",), "x4", ("Return",))
        app.wait_gone(dlg["hwnd"])
        self.replace(app, "l", "LL", 2)
        expected[0:5] = b"heLLLLo"
        screenshot("search-after-replace.png")

        # Ctrl+F with tags: the box shows the last pattern, selected, and the
        # typed text takes its place.
        app.keys("ctrl+f")
        dlg = self.dialog_keys(app, "Find", "<bh:00><bh:01>", ("Return",))
        app.wait_gone(dlg["hwnd"])

        # Ctrl+K adds a bookmark; Alt+K lists it and removes it; with none
        # left Alt+K opens nothing.
        app.keys("ctrl+k")
        dlg = self.dialog_keys(app, "Add Bookmark", ("Tab",), "mark", ("Return",))
        app.wait_gone(dlg["hwnd"])
        app.keys("alt+k")
        dlg = self.dialog_keys(app, "Remove Bookmark", ("Return",))
        app.wait_gone(dlg["hwnd"])
        # Ctrl+S after it is handled after it: once the file is saved, Alt+K
        # is handled and opened nothing.
        app.keys("alt+k")
        app.keys("ctrl+s")
        self.assertEqual(wait_file(path, bytes(expected)).hex(), bytes(expected).hex())
        self.assertIsNone(app.find(title="Remove Bookmark", cls="#32770"))
        app.wait_title(name.rstrip("*"), exact=True)
        app.keys("alt+F4")
        self.assertEqual(app.wait_exit(), 0)


if __name__ == "__main__":
    main()
