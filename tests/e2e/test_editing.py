"""Editing a file as a user does: arrow keys, hex digits, the character
column, insert mode, Backspace, Ctrl+S; then read-only mode refuses typing."""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from velmor_e2e import E2ETest, IDOK, main, message_text, screenshot, wait_file, winpath  # noqa: E402


class Editing(E2ETest):
    def test_keys_edit_and_save_then_read_only_refuses(self):
        original = bytes(range(64))
        path = self.tmp.file("sample.bin", original)
        app = self.start([winpath(path)])
        app.wait_title("Velmor - [")
        name = app.frame_title()
        self.assertIn("sample.bin", name)

        # Overwrite mode, hex column: two digits replace byte 17.
        app.keys("Right", "Right", "Down")       # first digit of byte 1, then byte 17
        app.type("ab")
        # Character column: "Hi" replaces bytes 18 and 19.
        app.keys("Tab")
        app.type("Hi")
        # Insert mode: "xy" inserted before byte 20; Backspace takes the "y" again.
        app.keys("Insert")
        app.type("xy")
        app.keys("BackSpace")
        # Back in the hex column (still inserting): "7f" inserts one byte.
        app.keys("Tab")
        app.type("7f")
        self.assertTrue(app.frame_title().endswith("*"), app.frame_title())
        app.keys("ctrl+s")

        expected = bytearray(original)
        expected[17] = 0xAB
        expected[18:20] = b"Hi"
        expected = bytes(expected[:20]) + b"x\x7f" + original[20:]
        self.assertEqual(wait_file(path, expected).hex(), expected.hex())
        app.wait_title(name.rstrip("*"), exact=True)
        screenshot("editing-after-save.png")

        # Read-only: typing shows the error and changes nothing.
        app.keys("alt+r")
        app.type("5")
        box = app.wait_dialog("Error")
        self.assertEqual(message_text(box), "Can not edit file, because readonly mode is on!")
        app.press(box, IDOK)
        app.wait_gone(box["hwnd"])
        self.assertFalse(app.frame_title().endswith("*"))
        app.keys("alt+F4")
        self.assertEqual(app.wait_exit(), 0)
        with open(path, "rb") as f:
            self.assertEqual(f.read(), expected)


if __name__ == "__main__":
    main()
