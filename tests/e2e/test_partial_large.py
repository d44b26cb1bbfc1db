"""Open Partially past 4 GiB through real keys: a sparse file of 5 GiB made
here, a block of 1 GiB from the 4 GiB mark chosen in the Open dialog and in
dialog 235 (held, not read), one byte typed over, Ctrl+S; on disk exactly
that byte changed (every byte the file holds outside its holes is checked
against the model) and nothing is left beside the file."""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from velmor_e2e import ID, IDOK, E2ETest, main, wait_for, winpath  # noqa: E402

FILE_NAME_FIELD = 1148
GIB = 1 << 30
SIZE = 5 * GIB + 100
BLOCK_AT = 4 * GIB
MARKS = {BLOCK_AT - 4: b"HEAD", BLOCK_AT + 0x20: b"MARK", SIZE - 4: b"TAIL"}


def data_regions(path):
    """The [start, end) ranges of path that are not holes (the whole file
    where the file system cannot tell)."""
    regions = []
    with open(path, "rb") as f:
        fd, size, pos = f.fileno(), os.fstat(f.fileno()).st_size, 0
        try:
            while pos < size:
                start = os.lseek(fd, pos, os.SEEK_DATA)
                end = os.lseek(fd, start, os.SEEK_HOLE)
                regions.append((start, end))
                pos = end
        except OSError as e:
            if e.errno != 6 and not regions:  # ENXIO: no data past pos
                return [(0, size)]
    return regions


class PartialLarge(E2ETest):
    def test_block_past_four_gibibytes_is_edited_and_written_back_in_place(self):
        path = self.tmp.file("large.bin")
        with open(path, "wb") as f:
            f.truncate(SIZE)
            for at, text in MARKS.items():
                f.seek(at)
                f.write(text)
        app = self.start()
        app.wait_title("Velmor - [Untitled]")
        app.keys("ctrl+shift+p")
        dlg = app.wait(cls="#32770", title_prefix="Open")
        app.set_text(dlg, FILE_NAME_FIELD, winpath(path))
        app.press(dlg, IDOK)
        part = app.wait_dialog("Open Partially")
        app.set_text(part, ID.IDC_OP_OFFSET, "x100000000")
        app.set_text(part, ID.IDC_OP_COUNT, str(GIB))
        app.press(part, ID.IDC_OK)
        title = app.wait_title("Velmor - [Z:")["title"]
        self.assertTrue(title.endswith("] - #P"), title)
        # Caret on the block's first byte (file offset 4 GiB): "7e" typed in
        # overwrite mode over its zero.
        app.type("7e")
        wait_for(lambda: (app.frame_title() or "").endswith("*"), what="the modified mark")
        app.keys("ctrl+s")
        wait_for(lambda: app.frame_title() == title, what="the saved title")
        self.assertEqual(os.listdir(self.tmp.path), ["large.bin"])
        self.assertEqual(os.path.getsize(path), SIZE)
        model = dict(MARKS)
        model[BLOCK_AT] = b"\x7e"
        regions = data_regions(path)
        with open(path, "rb") as f:
            for start, end in regions:
                f.seek(start)
                got = f.read(end - start)
                want = bytearray(end - start)
                for at, text in model.items():
                    for i, byte in enumerate(text):
                        if start <= at + i < end:
                            want[at + i - start] = byte
                self.assertEqual(got, bytes(want), "bytes %d..%d" % (start, end))
        # Every marked byte lies in a region read above, not in a hole.
        for at, text in model.items():
            self.assertTrue(any(s <= at and at + len(text) <= e for s, e in regions), at)


if __name__ == "__main__":
    main()
