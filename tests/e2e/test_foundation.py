"""The real program starts, shows its frame and About box, and ends cleanly."""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from velmor_e2e import ID, IDOK, E2ETest, main, message_text, screenshot, winpath  # noqa: E402


class Foundation(E2ETest):
    def assert_frame_behind(self, app, title):
        """The frame is shown (the probe lists visible windows only) with
        title while a box of the start is up: the file of the command line is
        loaded before the frame is shown, and a box on the way shows it."""
        frame = app.find(cls="CWindow Class")
        self.assertIsNotNone(frame, "no frame behind the box")
        self.assertEqual(frame["title"], title)

    def test_frame_about_box_and_clean_exit(self):
        app = self.start()
        frame = app.wait_title("Velmor - [Untitled]")
        self.assertEqual(frame["title"], "Velmor - [Untitled]")
        classes = {c["class"] for c in frame["controls"] if c["visible"]}
        self.assertTrue({"ToolbarWindow32", "msctls_statusbar32", "ScrollBar"} <= classes, classes)
        screenshot("foundation-start.png")

        # The About box from the "?" menu, closed once with Esc and once with OK.
        for close_key in ("Escape", "Return"):
            app.keys("F10", "Left", "Left", "Down", "a")
            about = app.wait_dialog("About")
            emails = [c["text"] for c in about["controls"] if c["id"] == ID.IDC_ABOUT_EMAIL]
            self.assertEqual(len(emails), 1)
            self.assertIn("@", emails[0])
            app.keys(close_key, window_title="About")
            app.wait_gone(about["hwnd"])

        app.keys("alt+F4")
        self.assertEqual(app.wait_exit(), 0)

    def test_overlong_command_line_is_refused(self):
        # A path of more than 1023 characters does not fit the path buffers:
        # it is refused with the loader's message and nothing is opened.
        app = self.start(["C:\\" + "a" * 1100 + ".bin"])
        box = app.wait_dialog("Error")
        self.assertEqual(message_text(box), "Could not open file!")
        self.assert_frame_behind(app, "Velmor - [Untitled]")
        app.press(box, IDOK)
        app.wait_gone(box["hwnd"])
        self.assertEqual(app.frame_title(), "Velmor - [Untitled]")
        app.keys("alt+F4")
        self.assertEqual(app.wait_exit(), 0)

    def test_missing_file_is_refused_with_the_frame_behind_the_box(self):
        # A file that is not there: the loader's error box, the frame shown
        # behind it first, then the document takes the name (Save creates it).
        app = self.start([winpath(self.tmp.file("missing.bin"))])
        box = app.wait_dialog("Error")
        self.assertEqual(message_text(box), "Could not open file!")
        self.assert_frame_behind(app, "Velmor - [Untitled]")
        app.press(box, IDOK)
        app.wait_gone(box["hwnd"])
        frame = app.wait_title("Velmor - [")
        self.assertIn("missing.bin", frame["title"])
        app.keys("alt+F4")
        self.assertEqual(app.wait_exit(), 0)


if __name__ == "__main__":
    main()
