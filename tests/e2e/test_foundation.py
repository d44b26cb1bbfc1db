"""The real program starts, shows its frame and About box, and ends cleanly."""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from velmor_e2e import E2ETest, main, screenshot  # noqa: E402


class Foundation(E2ETest):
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
            emails = [c["text"] for c in about["controls"] if c["id"] == 1144]
            self.assertEqual(len(emails), 1)
            self.assertIn("@", emails[0])
            app.keys(close_key, window_title="About")
            app.wait_gone(about["hwnd"])

        app.keys("alt+F4")
        self.assertEqual(app.wait_exit(), 0)


if __name__ == "__main__":
    main()
