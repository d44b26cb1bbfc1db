"""Find All on a real file through real keys: a million hits listed with the
exact count in the pane's caption, the walk with F3/F4, and every hit shifted
by a byte typed before them (no new search); the file on disk afterwards."""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from velmor_e2e import E2ETest, frame_controls, main, screenshot, short, wait_file, wait_for, winpath  # noqa: E402

CAPTION_ID = 3311  # IDC_FA_CAPTION


def control_text(app, control_id=None, cls=None):
    for c in frame_controls(app):
        if (control_id is not None and c["id"] == control_id) or (cls is not None and c["class"] == cls):
            return c["text"]
    return None


class FindAll(E2ETest):
    def test_a_million_hits_walked_and_shifted(self):
        data = bytearray(b"." * 3000010)
        for i in range(1000000):
            data[5 + 3 * i:7 + 3 * i] = b"Vm"
        path = self.tmp.file("hits.bin", bytes(data))
        app = self.start([winpath(path)])
        app.wait_title("Velmor - [")
        name = app.frame_title()

        app.keys("ctrl+shift+f")
        dlg = self.dialog_keys(app, "Find All", "Vm", ("Return",))
        app.wait_gone(dlg["hwnd"])
        caption = '1.000.000 hits (the first 10.000 listed) of "Vm"'
        wait_for(lambda: control_text(app, CAPTION_ID) == caption, what="the pane's caption")
        screenshot("find-all-million-hits.png")

        def status():
            return control_text(app, cls="msctls_statusbar32") or ""

        def wait_status(prefix, what):
            seen = []

            def check():
                seen.append(status())
                return short(seen[-1]).startswith(short(prefix))
            try:
                wait_for(check, what=what)
            except AssertionError:
                raise AssertionError("timed out waiting for %s: the status bar shows %r" % (what, seen[-1]))

        # Enter on the list's first row selects the first hit; Escape gives
        # the keys back to the view.
        app.keys("Return")
        wait_status("Start Offset: 5=0x5   End Offset: 6=0x6", "the first hit")
        app.keys("Escape")
        # A byte typed in insert mode at offset 0, in the character column.
        app.keys("ctrl+Home", "Insert", "Tab")
        app.type("Q")
        # Every hit moved by one, the count is still exact.
        app.keys("F3")
        wait_status("Start Offset: 6=0x6   End Offset: 7=0x7", "the shifted first hit")
        self.assertEqual(control_text(app, CAPTION_ID), caption)
        app.keys("F3")
        wait_status("Start Offset: 9=0x9", "the second hit")
        app.keys("ctrl+End", "F4")
        last = 5 + 3 * 999999 + 1
        wait_status("Start Offset: %d=0x%x" % (last, last), "the shifted last hit")

        app.keys("ctrl+s")
        expected = b"Q" + bytes(data)
        self.assertEqual(wait_file(path, expected, timeout=20), expected)
        app.wait_title(name.rstrip("*"))
        app.keys("alt+F4")
        self.assertEqual(app.wait_exit(), 0)


if __name__ == "__main__":
    main()
