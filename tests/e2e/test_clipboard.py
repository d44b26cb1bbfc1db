"""Copy, Cut, Delete and Paste through real keys and the real dialogs on a
real file: Ctrl+C, Ctrl+X, Del and Ctrl+V, each dialog confirmed with keys,
then Ctrl+S and the bytes on disk."""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from velmor_e2e import ID, E2ETest, main, screenshot, wait_file, winpath  # noqa: E402

VIEWER_ID = ID.IDC_PASTE_VIEWER


class Clipboard(E2ETest):
    def test_copy_cut_delete_paste_with_keys_and_save(self):
        data = b"\x00<A." + bytes(range(0x40, 0x5C))
        path = self.tmp.file("clip.bin", data)
        app = self.start([winpath(path)])
        app.wait_title("Velmor - [")
        name = app.frame_title()

        # Bytes 0..3 selected with the keys, copied, pasted at the end.
        app.keys("shift+Right", "shift+Right", "shift+Right")
        app.keys("ctrl+c")
        app.confirm("Copy")
        app.keys("ctrl+End")
        app.keys("ctrl+v")
        paste = app.wait_dialog("Paste")
        viewer = [c["text"] for c in paste["controls"] if c["id"] == VIEWER_ID]
        self.assertEqual(viewer, ["<bh:00><bh:3c>A<bh:2e>"])
        app.confirm("Paste", "alt+i")
        expected = data + data[0:4]

        # Del on byte 0: the Delete dialog proposes that byte.
        app.keys("ctrl+Home", "Delete")
        app.confirm("Delete")
        expected = expected[1:]

        # Two bytes cut, then pasted at the end again.
        app.keys("shift+Right")
        app.keys("ctrl+x")
        app.confirm("Cut")
        cut = expected[0:2]
        expected = expected[2:]
        app.keys("ctrl+End", "ctrl+v")
        app.confirm("Paste", "alt+i")
        expected = expected + cut
        screenshot("clipboard-before-save.png")
        self.assertTrue(app.frame_title().endswith("*"), app.frame_title())

        app.keys("ctrl+s")
        # The document as built step by step above, spelled out once more.
        self.assertEqual(expected, data[3:] + data[0:4] + data[1:3])
        self.assertEqual(wait_file(path, expected).hex(), expected.hex())
        app.wait_title(name.rstrip("*"), exact=True)
        app.keys("alt+F4")
        self.assertEqual(app.wait_exit(), 0)


if __name__ == "__main__":
    main()
