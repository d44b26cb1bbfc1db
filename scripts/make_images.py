#!/usr/bin/env python3
"""Draws Velmor's pictures and writes them as Windows resources.

    python3 scripts/make_images.py

writes src/resources/Velmor.ico (16x16 and 32x32, 4 bits per pixel) and
src/resources/toolbar.bmp (192x16, 4 bits per pixel, twelve 16x16 buttons).

Every picture is pixel art below, one character per pixel:

    k black    r dark red  g dark green  o olive   n navy  m purple
    t teal     l light grey d dark grey  R red     G green Y yellow
    B blue     M magenta   C cyan        W white

'.' is the background: light grey on the toolbar (the toolbar shows it as
the button face) and transparent in the icon.
"""
import os
import struct

# The standard 16-colour VGA palette, in palette order.
PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
KEY = "krgontmldRGYBMCW"   # KEY[i] is the letter for PALETTE[i]
LIGHT_GREY = KEY.index("l")

# Toolbar buttons, in toolbar order, side by side.
TOOLBAR_ART = """
New              Open             Save             Cut              Copy
................ ................ ................ ................ ................
................ ................ .kkkkkkkkkkkkkk. ....k......k.... .kkkkkkkkk......
...kkkkkkkk..... ................ .knkWWWWWWWWknk. ....kk....kk.... .kWWWWWWWk......
...kWWWWWWkk.... .kkkk........... .knkWddddddWknk. .....k....k..... .kWdddddWk......
...kWWWWWWkWk... koooook......... .knkWWWWWWWWknk. .....kk..kk..... .kWWWWWWWk......
...kWWWWWWkWWk.. kooooookkkkkkk.. .knkWddddddWknk. ......k..k...... .kWdddkkkkkkkkk.
...kWWWWWWkkkkk. koooooooooooook. .knkWWWWWWWWknk. ......kkkk...... .kWWWWkWWWWWWWk.
...kWWWWWWWWWWk. koooooooooooook. .knnkkkkkkkknnk. .......kk....... .kWdddkWdddddWk.
...kWWWWWWWWWWk. kooookkkkkkkkkkk .knnnnnnnnnnnnk. ......kkkk...... .kWWWWkWWWWWWWk.
...kWWWWWWWWWWk. koookYYYYYYYYYk. .knnnnnnnnnnnnk. .....n....n..... .kWdddkWdddddWk.
...kWWWWWWWWWWk. kookYYYYYYYYYk.. .knnkkkkkkkknnk. ..nnnn....nnnn.. .kWWWWkWWWWWWWk.
...kWWWWWWWWWWk. kokYYYYYYYYYk... .knnkdddkkdknnk. .n...n....n...n. .kkkkkkWdddddWk.
...kWWWWWWWWWWk. kkYYYYYYYYYk.... .knnkdddkkdknnk. .n...n....n...n. ......kWWWWWWWk.
...kWWWWWWWWWWk. kkkkkkkkkkk..... .knnkdddkkdknnk. .n...n....n...n. ......kWWWWWWWk.
...kkkkkkkkkkkk. ................ .kkkkkkkkkkkkkk. ..nnn......nnn.. ......kkkkkkkkk.
................ ................ ................ ................ ................

Paste            Delete           Find             Goto offset      Help
................ ................ ................ ................ ................
....kkkkk....... ................ ...kkkkk........ ................ .....nnnnnn.....
.kkkkWWWkkkk.... ..RRR......RRR.. ..kWWCCCk....... .............kk. ...nnBBBBBBnn...
.kookkkkkook.... ..RRRR....RRRR.. .kWCCCCCCk...... .......g.....kk. ..nBBBWWWWBBBn..
.koooooooook.... ...RRRR..RRRR... .kWCCCCCCk...... .......gg....kk. ..nBBWWBBWWBBn..
.koooooooook.... ....RRRRRRRR.... .kCCCCCCCk...... .......gGg...kk. .nBBBWWBBWWBBBn.
.kooookkkkkkkkk. .....RRRRRR..... .kCCCCCCCk...... .ggggggGGGg..kk. .nBBBBBBBWWBBBn.
.kooookWWWWWWWk. ......RRRR...... .kCCCCCCCk...... .gGGGGGGGGGg.kk. .nBBBBBBWWBBBBn.
.kooookWdddddWk. ......RRRR...... ..kCCCCCkk...... .gGGGGGGGGGg.kk. .nBBBBBWWBBBBBn.
.kooookWWWWWWWk. .....RRRRRR..... ...kkkkkkkk..... .ggggggGGGg..kk. .nBBBBBWWBBBBBn.
.kooookWdddddWk. ....RRRRRRRR.... ........kkkk.... .......gGg...kk. .nBBBBBBBBBBBBn.
.kooookWWWWWWWk. ...RRRR..RRRR... .........kkkk... .......gg....kk. ..nBBBBWWBBBBn..
.kooookWdddddWk. ..RRRR....RRRR.. ..........kkkk.. .......g.....kk. ..nBBBBWWBBBBn..
.kooookWWWWWWWk. ..RRR......RRR.. ...........kkkk. .............kk. ...nnBBBBBBnn...
.kkkkkkkkkkkkkk. ................ ............kk.. ................ .....nnnnnn.....
................ ................ ................ ................ ................

Undo             Redo
................ ................
................ ................
................ ................
....n........... ...........n....
...nn........... ...........nn...
..nBnnnnnnnn.... ....nnnnnnnnBn..
.nBBBBBBBBBBnn.. ..nnBBBBBBBBBBn.
..nBnnnnnnnnBBn. .nBBnnnnnnnnBn..
...nn.......nBBn nBBn.......nn...
....n........nBn nBn........n....
.............nBn nBn.............
............nBBn nBBn............
..........nnBBn. .nBBnn..........
......nnnnBBnn.. ..nnBBnnnn......
......nnnnnn.... ....nnnnnn......
................ ................
"""

ICON16_ART = """
..kkkkkkkk......
..kWWWWWWkk.....
..kWddWddklk....
..kWWWWWWkllk...
..kWddWddkkkkk..
..kWWWWWWWWWWk..
..kWnnnWWWWWWk..
..kWnWnWWWWWWk..
..kWnWnWnWnWWk..
..kWnWnWWnWWWk..
..kWnnnWnWnWWk..
..kWWWWWWWWWWk..
..kWddWBBBBWWk..
..kWWWWWWWWWWk..
..kWddWddWddWk..
..kkkkkkkkkkkk..
"""

ICON32_ART = """
................................
....kkkkkkkkkkkkkkkkk...........
....kWWWWWWWWWWWWWWWkk..........
....kWWWnnnWWWWWWWWWklk.........
....kWWnWWWnWWWWWWWWkllk........
....kWWnWWnnWnWWWnWWklllk.......
....kWWnWnWnWWnWnWWWkllllk......
....kWWnnWWnWWWnWWWWklllllk.....
....kWWnWWWnWWnWnWWWkkkkkkkk....
....kWWWnnnWWnWWWnWWWWWWWWWk....
....kWWWWWWWWWWWWWWWWWWWWWWk....
....kWWWWWWWWWWWWWWWWWWWWWWk....
....kWWkWkWkkWWWWkkkWWkWWWWk....
....kWWkWkWkWkWWWkWWWkWkWWWk....
....kWWkkkWkWkWWWkkkWkkkWWWk....
....kWWWWkWkWkWWWWWkWkWkWWWk....
....kWWWWkWkkWWWWkkWWkWkWWWk....
....kWWWWWWWWWWWBBBBBBBBBWWk....
....kWWkkkWkkkWWBWWWBWWWBWWk....
....kWWkWkWkWkWWBWBBBWBBBWWk....
....kWWkkkWkWkWWBWWBBWWBBWWk....
....kWWWWkWkWkWWBWBBBWBBBWWk....
....kWWkkWWkkkWWBWBBBWBBBWWk....
....kWWWWWWWWWWWBBBBBBBBBWWk....
....kWWkkkWkkkWWWkWkWkkkWWWk....
....kWWWWkWkWWWWWkWkWkWWWWWk....
....kWWWkWWkkWWWWkkkWkkkWWWk....
....kWWWkWWkWWWWWWWkWWWkWWWk....
....kWWWkWWkWWWWWWWkWkkWWWWk....
....kWWWWWWWWWWWWWWWWWWWWWWk....
....kkkkkkkkkkkkkkkkkkkkkkkk....
................................
"""


def parse_grid(text, size):
    """One picture: rows of palette indices, None for background."""
    rows = [line for line in text.split("\n") if line.strip()]
    assert len(rows) == size, "expected %d rows, got %d" % (size, len(rows))
    grid = []
    for row in rows:
        assert len(row) == size, "bad row %r" % row
        grid.append([None if ch == "." else KEY.index(ch) for ch in row])
    return grid


def parse_strip(text, size=16):
    """Bands of pictures drawn side by side, each band under a caption line."""
    lines = [line for line in text.split("\n") if line.strip()]
    pictures = []
    for start in range(0, len(lines), size + 1):
        band = [line.split() for line in lines[start + 1:start + 1 + size]]
        for i in range(len(band[0])):
            pictures.append(parse_grid("\n".join(r[i] for r in band), size))
    return pictures


def pad4(data):
    return bytes(data) + bytes(-len(data) % 4)


def pack_pixels(grid, background):
    """4-bit pixel rows, bottom-up, each padded to 4 bytes."""
    out = b""
    for row in reversed(grid):
        px = [background if p is None else p for p in row]
        px += [0] * (len(px) % 2)
        out += pad4(bytes(px[i] << 4 | px[i + 1] for i in range(0, len(px), 2)))
    return out


def pack_mask(grid):
    """1-bit AND mask rows, bottom-up: a set bit leaves the screen showing."""
    out = b""
    for row in reversed(grid):
        bits = [1 if p is None else 0 for p in row]
        bits += [0] * (-len(bits) % 8)
        out += pad4(bytes(int("".join(map(str, bits[i:i + 8])), 2)
                          for i in range(0, len(bits), 8)))
    return out


def palette_bytes():
    return b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in PALETTE)


def info_header(width, height, image_size, ppm=0):
    return struct.pack("<IiiHHIIiiII", 40, width, height, 1, 4, 0,
                       image_size, ppm, ppm, len(PALETTE), 0)


def make_bmp(grid):
    bits = pack_pixels(grid, LIGHT_GREY)
    height, width = len(grid), len(grid[0])
    offset = 14 + 40 + 4 * len(PALETTE)
    head = struct.pack("<2sIHHI", b"BM", offset + len(bits), 0, 0, offset)
    return head + info_header(width, height, len(bits), 2835) + palette_bytes() + bits


def make_ico(grids):
    images = []
    for grid in grids:
        xor, mask = pack_pixels(grid, 0), pack_mask(grid)
        size = len(grid)
        images.append(info_header(size, 2 * size, len(xor) + len(mask))
                      + palette_bytes() + xor + mask)
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for grid, image in zip(grids, images):
        size = len(grid)
        out += struct.pack("<BBBBHHII", size, size, 16, 0, 1, 4, len(image), offset)
        offset += len(image)
    return out + b"".join(images)


def side_by_side(pictures):
    return [sum((pic[y] for pic in pictures), []) for y in range(len(pictures[0]))]


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out_dir = os.path.join(here, "..", "src", "resources")
    buttons = parse_strip(TOOLBAR_ART)
    assert len(buttons) == 12, "the toolbar has twelve buttons"
    icon = make_ico([parse_grid(ICON16_ART, 16), parse_grid(ICON32_ART, 32)])
    with open(os.path.join(out_dir, "toolbar.bmp"), "wb") as f:
        f.write(make_bmp(side_by_side(buttons)))
    with open(os.path.join(out_dir, "Velmor.ico"), "wb") as f:
        f.write(icon)


if __name__ == "__main__":
    main()
