"""Velmor at 96, 144 and 192 DPI (the prefix's LogPixels), as screenshots
under build/screenshots/ and as pixel checks: the lines between the offset,
hex and character columns sit where the DPI puts them."""
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(__file__))
from velmor_e2e import OPTIONS_KEY, SHOTS, E2ETest, main, run, winpath  # noqa: E402

SEPARATOR = (0xD4, 0xD0, 0xC8)  # the default "Seperator Color" 0xC8D0D4 as red, green, blue
DPI_KEY = r"HKCU\Control Panel\Desktop"


def set_dpi(dpi):
    run(["wine", "reg", "add", DPI_KEY, "/v", "LogPixels", "/t", "REG_DWORD", "/d", str(dpi), "/f"])


def picture(name, rect):
    """The screen area rect as a file under SHOTS and as rows of RGB pixels."""
    os.makedirs(SHOTS, exist_ok=True)
    left, top, right, bottom = [max(0, v) for v in rect]
    path = os.path.join(SHOTS, name)
    crop = "%dx%d+%d+%d" % (right - left, bottom - top, left, top)
    run(["import", "-window", "root", "-crop", crop, "+repage", path])
    raw = subprocess.run(["convert", path, "-depth", "8", "rgb:-"], capture_output=True, check=True).stdout
    width = right - left
    return [[tuple(raw[(y * width + x) * 3:(y * width + x) * 3 + 3]) for x in range(width)]
            for y in range(bottom - top)]


def separator_columns(pixels):
    """x of every column whose pixels are mostly the separator colour."""
    height = len(pixels)
    return [x for x in range(len(pixels[0]))
            if sum(1 for y in range(height) if pixels[y][x] == SEPARATOR) > height // 2]


class Dpi(E2ETest):
    def setUp(self):
        super().setUp()
        self.addCleanup(set_dpi, 96)

    def test_columns_fonts_and_pictures_follow_the_dpi(self):
        doc = self.tmp.file("rows.bin", bytes(range(256)) * 4)
        for name, value in (("Bytes Per Line", 8), ("Auto Adjust BPL", 0), ("Window Width", 1000),
                            ("Window Height", 620), ("Window X", 0), ("Window Y", 0)):
            run(["wine", "reg", "add", OPTIONS_KEY, "/v", name, "/t", "REG_DWORD", "/d", str(value), "/f"])
        gaps = {}
        for dpi in (96, 144, 192):
            set_dpi(dpi)
            app = self.start([winpath(doc)])
            frame = app.wait_title("Velmor - [" + winpath(doc) + "]")
            app.keys("Right")  # a key handled and painted: the window is up and drawn
            rect = frame["rect"]
            pixels = picture("dpi-%d.png" % dpi, rect)
            # The view's middle band, below the toolbar and above the status bar.
            height = len(pixels)
            band = pixels[height // 2 - 20:height // 2 + 20]
            lines = separator_columns(band)
            # A line of a few pixels counts once, at its first column.
            starts = [x for i, x in enumerate(lines) if i == 0 or lines[i - 1] < x - 4]
            self.assertGreaterEqual(len(starts), 3, "no column lines found at %d DPI: %r" % (dpi, lines))
            # The column widths between the lines; the last gap runs to the
            # window's edge and depends on its width only.
            gaps[dpi] = [b - a for a, b in zip(starts, starts[1:])][:-1]
            app.keys("alt+F4")
            self.assertEqual(app.wait_exit(), 0)
        for dpi in (144, 192):
            self.assertEqual(len(gaps[dpi]), len(gaps[96]), gaps)
            for base, got in zip(gaps[96], gaps[dpi]):
                # Column widths come from the font's cell at the DPI: within
                # the rounding of a cell (a pixel a character) of the ratio.
                self.assertAlmostEqual(got, base * dpi / 96, delta=base * dpi / 96 * 0.08 + 2,
                                       msg="%d DPI: %r against %r" % (dpi, gaps[dpi], gaps[96]))


if __name__ == "__main__":
    main()
