"""Hostile stored window placement: the frame still appears, normal and on
the screen, with the size the user can work with; colours and the font size
are left as stored."""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from velmor_e2e import OPTIONS_KEY, E2ETest, main, reg_query, run  # noqa: E402

PLACEMENT = ("Window State", "Window X", "Window Y", "Window Width", "Window Height")
DEFAULTS = {"Window State": 5, "Window X": 100, "Window Y": 100, "Window Width": 640, "Window Height": 480}


def set_dword(name, value):
    run(["wine", "reg", "add", OPTIONS_KEY, "/v", name, "/t", "REG_DWORD", "/d", str(value & 0xFFFFFFFF), "/f"])


def screen_size():
    out = run(["xdotool", "getdisplaygeometry"]).stdout.split()
    return int(out[0]), int(out[1])


class Placement(E2ETest):
    def tearDown(self):
        super().tearDown()
        for name, value in DEFAULTS.items():
            set_dword(name, value)

    def test_hostile_states_and_rectangles_still_show_the_frame(self):
        width, height = screen_size()
        cases = [
            # state, x, y, width, height -> the frame's size afterwards
            ((0, 100, 100, 640, 480), (640, 480)),            # hidden
            ((12, 5000, 100, 640, 480), (640, 480)),          # unknown state, far right
            ((2, -5000, -5000, 500, 400), (500, 400)),        # minimised, far up left
            ((0xFFFFFFFF, 100, 5000, 10, 10), (640, 480)),    # too small, far down
            ((7, 100, 100, 640, 0), (640, 480)),              # minimised, no height
        ]
        for values, size in cases:
            with self.subTest(values=values):
                for name, value in zip(PLACEMENT, values):
                    set_dword(name, value)
                app = self.start()
                frame = app.wait_title("Velmor - [Untitled]", timeout=10)
                left, top, right, bottom = frame["rect"]
                self.assertEqual((right - left, bottom - top), size)
                # On the screen, with the title bar within reach.
                self.assertGreaterEqual(left, 0)
                self.assertGreaterEqual(top, 0)
                self.assertLess(left, width - 50)
                self.assertLess(top, height - 50)
                app.keys("alt+F4")
                self.assertEqual(app.wait_exit(), 0)
                stored = reg_query()
                self.assertIn(int(stored["Window State"][1], 16), (1, 5))

    def test_unreadable_colours_and_font_size_are_kept_as_chosen(self):
        set_dword("Font Color", 0xFFFFFFFF)
        set_dword("Font Point Size", 65535)
        try:
            app = self.start()
            app.wait_title("Velmor - [Untitled]")
            app.keys("alt+F4")
            self.assertEqual(app.wait_exit(), 0)
            stored = reg_query()
            self.assertEqual(int(stored["Font Color"][1], 16), 0xFFFFFFFF)
            self.assertEqual(int(stored["Font Point Size"][1], 16), 65535)
        finally:
            set_dword("Font Color", 0)
            set_dword("Font Point Size", 10)


if __name__ == "__main__":
    main()
