"""Compare on real files through real keys: Ctrl+Shift+Y and the Open dialog
put the second file beside the document; F7 and Shift+F7 select the
differing runs (one across a 4 MiB view border, and the longer file's tail);
Close Compare from the File menu returns to the one view."""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from velmor_e2e import E2ETest, frame_controls, main, screenshot, short, wait_for, winpath  # noqa: E402


def status(app):
    for c in frame_controls(app):
        if c["class"] == "msctls_statusbar32":
            return c["text"]
    return ""


def wait_status(app, prefix, what):
    """Waits for the status bar's first part to start with prefix."""
    seen = []

    def check():
        seen.append(status(app))
        return short(seen[-1]).startswith(short(prefix))
    try:
        wait_for(check, what=what)
    except AssertionError:
        raise AssertionError("timed out waiting for %s: the status bar shows %r" % (what, seen[-1] if seen else None))


def has_second_view(app):
    return any(c["class"] == "VelmorCompareView" and c["visible"] for c in frame_controls(app))


class Compare(E2ETest):
    def test_compare_walk_and_close(self):
        border = 4 << 20
        mine = bytes((i * 7 + 3) & 0xFF for i in range(256)) * ((border + 8192) // 256)
        theirs = bytearray(mine)
        theirs[10] ^= 1
        for i in range(border - 2, border + 3):
            theirs[i] ^= 0x40
        theirs += b"tail"
        a = self.tmp.file("mine.bin", mine)
        b = self.tmp.file("theirs.bin", bytes(theirs))
        app = self.start([winpath(a)])
        app.wait_title("Velmor - [")

        app.keys("ctrl+shift+y")
        dlg = app.wait_dialog("Open")
        app.set_text(dlg, 1148, winpath(b))
        app.keys("Return", window_title="Open")
        app.wait_gone(dlg["hwnd"])
        wait_for(lambda: has_second_view(app), what="the second view")
        screenshot("compare-two-views.png")

        app.keys("ctrl+Home", "F7")
        wait_status(app, "Start Offset: 10=0xa   End Offset: 10=0xa", "the first run")
        app.keys("F7")
        wait_status(app, "Start Offset: %d=0x%x   End Offset: %d=0x%x"
                                                % (border - 2, border - 2, border + 2, border + 2), "the run across the border")
        app.keys("F7")  # the tail past the document's end: the caret on the end slot
        wait_status(app, "Offset: %d=0x%x" % (len(mine), len(mine)), "the tail")
        app.keys("shift+F7", "shift+F7")
        wait_status(app, "Start Offset: 10=0xa", "back to the first run")

        app.keys("alt+f", "m")  # Close Co&mpare
        wait_for(lambda: not has_second_view(app), what="the second view gone")
        app.keys("alt+F4")
        self.assertEqual(app.wait_exit(), 0)


if __name__ == "__main__":
    main()
