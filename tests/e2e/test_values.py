"""The value tools, Append Bytes, Move/Copy and the hexdump export on a real
file through real keys and dialogs: the bytes saved on disk and the exported
text against a reference made here; a hexdump into a full disk keeps the old
file."""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
from velmor_e2e import (EXE, ID, E2ETest, IDNO, fill_disk, IDOK, IDYES, OPTIONS_KEY, main, message_text, run,  # noqa: E402
                        screenshot, winpath, windows)

IDC_OK = ID.IDC_OK
FILE_NAME_FIELD = 1148  # the file name box of the system's Save As dialog


def read(path):
    with open(path, "rb") as f:
        return f.read()


def wait_file(path, expected, timeout=10):
    end = time.time() + timeout
    data = b""
    while time.time() < end:
        if os.path.exists(path):
            data = read(path)
            if data == expected:
                break
        time.sleep(0.2)
    return data


def printable(b):
    return 0x20 <= b <= 0x7E or b in (0x91, 0x92) or b >= 0xA0


def reference_dump(data, per_line=16, base=0):
    """The view-like layout, written out field by field."""
    lines = []
    for p in range(0, len(data), per_line):
        row = data[p:p + per_line]
        hex_field = ""
        for j in range(per_line):
            if j:
                hex_field += "  " if j % 4 == 0 else " "
            hex_field += "%02x" % row[j] if j < len(row) else "  "
        chars = bytes(b if printable(b) else 0x2E for b in row)
        lines.append(("%07x   " % (p + base)).encode() + hex_field.encode() + b"   " + chars)
    return b"\r\n".join(lines)


def set_option(name, value):
    run(["wine", "reg", "add", OPTIONS_KEY, "/v", name, "/t", "REG_DWORD", "/d", str(value), "/f"], check=False)


class Values(E2ETest):
    def setUp(self):
        super().setUp()
        # A fixed 16 bytes per line, whatever the window's width.
        set_option("Auto Adjust BPL", 0)
        set_option("Bytes Per Line", 16)

    def dialog(self, app, title):
        d = app.wait_dialog(title)
        return d

    def ok(self, app, d):
        app.press(d, IDC_OK)
        app.wait_gone(d["hwnd"])

    def notice(self, app, title, text):
        box = app.wait_dialog(title)
        self.assertEqual(message_text(box), text)
        app.press(box, IDOK)
        app.wait_gone(box["hwnd"])

    def box_saying(self, app, start, timeout=20):
        """The message box whose text starts so (its title is the system's)."""
        end = time.time() + timeout
        while time.time() < end:
            for w in windows():
                if w.get("class") == "#32770" and message_text(w).startswith(start):
                    return w
            time.sleep(0.15)
        raise AssertionError("no box saying %r" % start)

    def export_to_file(self, app, first, last, target, keys=()):
        app.keys("ctrl+shift+h")
        d = self.dialog(app, "Export as Hexdump")
        app.set_text(d, ID.IDC_EH_START, first)
        app.set_text(d, ID.IDC_EH_END, last)
        app.keys("alt+f", *keys, window_title="Export as Hexdump")  # "&File"
        app.press(d, IDC_OK)
        save = app.wait_dialog("Save As")
        app.set_text(save, FILE_NAME_FIELD, winpath(target))
        app.press(save, IDOK)
        return d

    def test_each_tool_on_a_file_then_save_and_export(self):
        original = bytes(range(64))
        path = self.tmp.file("values.bin", original)
        app = self.start([winpath(path)])
        app.wait_title("Velmor - [")
        title = app.frame_title()

        # Modify Bits: the focus is on "&Bit 1"; Space sets 0x80, Enter is OK.
        app.keys("ctrl+b")
        d = self.dialog(app, "Modify Bits")
        app.keys("space", "Return", window_title="Modify Bits")
        app.wait_gone(d["hwnd"])

        # Enter Decimal: 65 three times from offset 1 (a byte each).
        app.keys("ctrl+d")
        d = self.dialog(app, "Enter Decimal")
        app.set_text(d, ID.IDC_ED_VALUE, "65")
        app.set_text(d, ID.IDC_ED_OFFSET, "x1")
        app.set_text(d, ID.IDC_ED_TIMES, "3")
        app.keys("Return", window_title="Enter Decimal")
        app.wait_gone(d["hwnd"])

        # The floating-point reading at offset 4 (bytes 04 05 06 07 ...), No.
        app.keys("Right", "Right", "Right", "Right", "Right", "Right", "Right", "Right")
        app.keys("ctrl+p")
        box = app.wait_dialog("Floating Point Value")
        self.assertTrue(message_text(box).startswith("Float Value:\n0.000000\n\nDouble Value:\n"), message_text(box))
        self.assertTrue(message_text(box).endswith("\nDo you want to copy the above text to clipboard?\n"))
        app.press(box, IDNO)
        app.wait_gone(box["hwnd"])

        # Append Bytes: four times xee.
        app.keys("ctrl+q")
        d = self.dialog(app, "Append Bytes")
        app.set_text(d, ID.IDC_AB_COUNT, "4")
        app.set_text(d, ID.IDC_AB_VALUE, "xee")
        self.ok(app, d)

        # Move/Copy: move the 4 bytes at x10 up by x10, to the start.
        app.keys("ctrl+m")
        d = self.dialog(app, "Move/Copy")
        app.set_text(d, ID.IDC_MC_OFFSET, "x10")
        app.set_text(d, ID.IDC_MC_COUNT, "4")
        app.keys("alt+m", window_title="Move/Copy")  # "&Move"
        app.keys("alt+s", window_title="Move/Copy")  # "&Sub (Upwards)"
        app.set_text(d, ID.IDC_MC_DISTANCE, "x10")
        self.ok(app, d)

        # Copy the 2 bytes at 0 to offset 0x20 ("&Absolute (Beginning)").
        app.keys("ctrl+m")
        d = self.dialog(app, "Move/Copy")
        app.set_text(d, ID.IDC_MC_OFFSET, "x0")
        app.set_text(d, ID.IDC_MC_COUNT, "2")
        app.keys("alt+a", window_title="Move/Copy")
        app.set_text(d, ID.IDC_MC_DISTANCE, "x20")
        self.ok(app, d)
        screenshot("values-after-tools.png")

        expected = bytearray(original)
        expected[0] = 0x80
        expected[1:4] = b"AAA"
        expected += b"\xee" * 4
        block = expected[16:20]
        del expected[16:20]
        expected[0:0] = block
        expected[0x20:0x20] = expected[0:2]
        expected = bytes(expected)

        self.assertTrue(app.frame_title().endswith("*"))
        app.keys("ctrl+s")
        self.assertEqual(wait_file(path, expected).hex(), expected.hex())
        app.wait_title(title.rstrip("*"), exact=True)

        # The whole document as a hexdump file, and a range of it given
        # backwards as one line of hex digits.
        dump = self.tmp.file("dump.txt")
        self.export_to_file(app, "x0", "x%x" % (len(expected) - 1), dump)
        self.notice(app, "Information", "Hexdump saved to file!")
        self.assertEqual(read(dump), reference_dump(expected))

        line = self.tmp.file("line.txt")
        self.export_to_file(app, "x20", "x3", line, keys=("alt+h",))  # "&Hexdigist in a Line"
        self.notice(app, "Information", "Hexdump saved to file!")
        self.assertEqual(read(line), expected[3:0x21].hex().encode())

        app.keys("alt+F4")
        self.assertEqual(app.wait_exit(), 0)
        self.assertEqual(read(path), expected)

    def test_hexdump_into_a_full_disk_keeps_the_old_file(self):
        mount = self.small_disk("512k")
        target = os.path.join(mount, "dump.txt")
        with open(target, "wb") as f:
            f.write(b"an earlier dump")
        fill_disk(mount)
        data = bytes((i * 13) & 0xFF for i in range(64 * 1024))
        path = self.tmp.file("big.bin", data)
        app = self.start([winpath(path)])
        app.wait_title("Velmor - [")
        d = self.export_to_file(app, "x0", "xffff", target)
        app.press(self.box_saying(app, "File already exists"), IDYES)
        self.notice(app, "Error", "Could not save data to file!")
        app.wait_gone(d["hwnd"])
        self.assertEqual(read(target), b"an earlier dump")
        self.assertEqual(sorted(os.listdir(mount)), ["dump.txt", "filler"])
        app.keys("alt+F4")
        self.assertEqual(app.wait_exit(), 0)

    def test_hexdump_from_the_command_line(self):
        """Velmor.exe /hexdump OUT IN: the whole file's text at 16 bytes per
        line, as the export writes it, without a window; a name with blanks in
        quotes; a missing input writes nothing and ends with 1."""
        data = bytes((i * 37 + (i >> 8)) & 0xFF for i in range(70000)) + b"tail"
        path = self.tmp.file("in put.bin", data)
        out = os.path.join(self.tmp.path, "the dump.txt")
        done = run(["wine", EXE, "/hexdump", winpath(out), winpath(path)], timeout=60, check=False)
        self.assertEqual(done.returncode, 0)
        self.assertEqual(read(out), reference_dump(data))
        self.assertEqual(sorted(os.listdir(self.tmp.path)), ["in put.bin", "the dump.txt"])  # no temporary left

        missing = os.path.join(self.tmp.path, "missing.bin")
        other = os.path.join(self.tmp.path, "other.txt")
        done = run(["wine", EXE, "/hexdump", winpath(other), winpath(missing)], timeout=60, check=False)
        self.assertEqual(done.returncode, 1)
        self.assertFalse(os.path.exists(other))


if __name__ == "__main__":
    main()
