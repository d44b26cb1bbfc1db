"""Undo and redo through real keys: typing in both modes, Backspace, Replace
All through its dialog, Ctrl+Z, Ctrl+Y and Ctrl+Shift+Z, then Ctrl+S; the
file on disk shows exactly what was left done, and the title's "*" follows
the history."""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from velmor_e2e import E2ETest, main, screenshot, wait_file, winpath  # noqa: E402


class Undo(E2ETest):
    def test_type_undo_twice_save(self):
        original = bytes(range(32))
        path = self.tmp.file("undo.bin", original)
        app = self.start([winpath(path)])
        app.wait_title("Velmor - [")
        name = app.frame_title().rstrip("*")

        # One run of typing in overwrite mode: bytes 0 and 1 become AB CD.
        app.type("abcd")
        app.wait_title(name + "*")
        # The caret moves away: a new step. Insert mode, character column:
        # "xy" inserted before byte 4, then Backspace takes the "y" again.
        app.keys("Right", "Right", "Right", "Right", "Tab", "Insert")
        app.type("xy")
        app.keys("BackSpace")
        # Ctrl+Z twice: the Backspace, then the run "xy"; the AB CD stay.
        app.keys("ctrl+z", "ctrl+z")
        # Redo and undo again with both redo keys: nothing changes in the end.
        app.keys("ctrl+y", "ctrl+shift+z", "ctrl+z", "ctrl+z")
        self.assertTrue(app.frame_title().endswith("*"), app.frame_title())
        app.keys("ctrl+s")
        expected = b"\xab\xcd" + original[2:]
        self.assertEqual(wait_file(path, expected).hex(), expected.hex())
        app.wait_title(name, exact=True)
        screenshot("undo-after-save.png")

        # Undo past the save point marks the document changed; redo back to
        # it clears the mark again.
        app.keys("ctrl+z")
        app.wait_title(name + "*")
        app.keys("ctrl+y")
        app.wait_title(name, exact=True)
        app.keys("alt+F4")
        self.assertEqual(app.wait_exit(), 0)
        with open(path, "rb") as f:
            self.assertEqual(f.read(), expected)


    def test_type_replace_all_undo_twice_save(self):
        tail = b"\x00\x01\xfe\xff"
        original = b"ab-ab-ab-ab." + tail
        path = self.tmp.file("replace.bin", original)
        app = self.start([winpath(path)])
        app.wait_title("Velmor - [")
        name = app.frame_title().rstrip("*")

        # Two runs of typing in overwrite mode, the caret moved in between:
        # "xx" over bytes 0-1, then "yy" over bytes 3-4. Each takes one "ab".
        app.type("7878")
        app.wait_title(name + "*")
        # Right moves by one digit: over both digits of byte 2, to byte 3.
        app.keys("Right", "Right")
        app.type("7979")
        # Replace All from the top: the two "ab" left become "ZZZ", so the
        # document grows by two bytes.
        app.keys("ctrl+Home")
        self.replace(app, "ab", "ZZZ", 2)
        # Ctrl+Z twice: the Replace All as one step, then the run "yy" as one
        # step; the first run stays.
        app.keys("ctrl+z", "ctrl+z")
        self.assertTrue(app.frame_title().endswith("*"), app.frame_title())
        app.keys("ctrl+s")
        expected = b"xx-ab-ab-ab." + tail
        self.assertEqual(wait_file(path, expected).hex(), expected.hex())
        app.wait_title(name, exact=True)
        screenshot("undo-replace-all-after-save.png")

        # Redo brings the run and the Replace All back, exactly.
        app.keys("ctrl+y", "ctrl+y")
        app.wait_title(name + "*")
        app.keys("ctrl+s")
        expected = b"xx-yy-ZZZ-ZZZ." + tail
        self.assertEqual(wait_file(path, expected).hex(), expected.hex())
        app.wait_title(name, exact=True)
        app.keys("alt+F4")
        self.assertEqual(app.wait_exit(), 0)


if __name__ == "__main__":
    main()
