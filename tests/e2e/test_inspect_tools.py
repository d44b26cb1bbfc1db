"""The data inspector pane, Checksums and Copy As on real files through real
keys: every editable row of the pane typed into and written at the caret,
saved and checked on disk, then undone with Ctrl+Z; the checksums dialog's
fields for random files against the system's sum tools; each Copy As format
of every byte value on the clipboard against Python's own texts."""
import base64
import json
import os
import re
import subprocess
import sys
import time
import zlib

sys.path.insert(0, os.path.dirname(__file__))
from velmor_e2e import (E2ETest, IDOK, OPTIONS_KEY, PROBE, main, run, screenshot, wait_file,  # noqa: E402
                        winpath, windows)

RESOURCE_H = os.path.join(os.path.dirname(__file__), "..", "..", "src", "resources", "resource.h")


def resource_id(name):
    with open(RESOURCE_H) as f:
        m = re.search(r"^#define\s+" + name + r"\s+(\d+)", f.read(), re.M)
    return int(m.group(1))


def clipboard_text(timeout=10):
    """The clipboard's text (CF_UNICODETEXT), waited for."""
    end = time.time() + timeout
    while time.time() < end:
        res = subprocess.run(["wine", PROBE, "clipboard"], capture_output=True, text=True, timeout=30)
        if res.returncode == 0 and res.stdout.strip():
            return json.loads(res.stdout.strip().splitlines()[-1])
        time.sleep(0.2)
    return None


def wait_clipboard(expected, timeout=10):
    end = time.time() + timeout
    text = None
    while time.time() < end:
        text = clipboard_text(timeout=2)
        if text == expected:
            break
        time.sleep(0.2)
    return text


# Each editable row in the pane's order: the text typed and the bytes written
# (Intel order, the binary mode's default).
ROWS = [
    ("int8", "-2", b"\xfe"),
    ("uint8", "200", b"\xc8"),
    ("int16", "-2", b"\xfe\xff"),
    ("uint16", "0x1234", b"\x34\x12"),
    ("int32", "-1", b"\xff\xff\xff\xff"),
    ("uint32", "305419896", b"\x78\x56\x34\x12"),
    ("int64", "-2", b"\xfe" + b"\xff" * 7),
    ("uint64", "0x0102030405060708", bytes([8, 7, 6, 5, 4, 3, 2, 1])),
    ("float32", "1.5", b"\x00\x00\xc0\x3f"),
    ("float64", "-2", b"\x00" * 7 + b"\xc0"),
    ("bits", "10100101", b"\xa5"),
    ("ANSI character", "A", b"A"),
    ("OEM character", "z", b"z"),
    ("UTF-8", "U+20AC", "\u20ac".encode("utf-8")),
    ("UTF-16", "U+1F600", "\U0001F600".encode("utf-16-le")),
    ("DOS date and time", "2020-01-02 03:04:06", bytes([0x83, 0x18, 0x22, 0x50])),
    ("Unix time (32-bit)", "2001-09-09 01:46:40", (1000000000).to_bytes(4, "little")),
    ("Unix time (64-bit)", "1970-01-01 00:00:01", (1).to_bytes(8, "little")),
    ("FILETIME", "1601-01-01 00:00:00.0000001", (1).to_bytes(8, "little")),
    ("GUID", "{00112233-4455-6677-8899-AABBCCDDEEFF}",
     bytes.fromhex("33221100554477668899AABBCCDDEEFF")),
]


def c_array(data):
    if not data:
        return ""
    lines = []
    for p in range(0, len(data), 16):
        items = ", ".join("0x%02x" % b for b in data[p:p + 16])
        lines.append("    " + items + ("," if p + 16 < len(data) else ""))
    return "unsigned char data[%d] = {\r\n" % len(data) + "\r\n".join(lines) + "\r\n};"


class InspectTools(E2ETest):
    def keys_once(self, app, *steps):
        """One xdotool run of key and type steps after one focusing of the
        frame, so that the keyboard focus stays where the keys put it."""
        app.focus(app.frame_title())
        for step in steps:
            if isinstance(step, tuple):
                run(["xdotool", "key", "--delay", "60"] + list(step))
            else:
                run(["xdotool", "type", "--delay", "60", "--", step])  # takes every argument after it
        time.sleep(0.2)

    def test_inspector_rows_edited_saved_and_undone(self):
        original = bytes(range(0x40, 0x60))
        path = self.tmp.file("inspect.bin", original)
        app = self.start([winpath(path)])
        app.wait_title("Velmor - [")
        app.keys("ctrl+shift+e")
        pane = resource_id("IDC_INSPECTOR_LIST")
        deadline = time.time() + 10
        while time.time() < deadline:
            frame = app.find(cls="CWindow Class")
            if frame and any(c["id"] == pane and c["visible"] for c in frame["controls"]):
                break
            time.sleep(0.2)
        else:
            self.fail("the pane did not show")
        screenshot("inspector-pane.png")
        for index, (name, typed, written) in enumerate(ROWS):
            with self.subTest(row=name):
                # The caret to offset 4 (eight hex digits to the right), F6 into
                # the pane, the row chosen, F2, the value, Enter, F6 back, save.
                self.keys_once(app, ("ctrl+Home",) + ("Right",) * 8 + ("F6", "Home") + ("Down",) * index + ("F2",),
                               typed, ("Return", "F6", "ctrl+s"))
                expected = original[:4] + written + original[4 + len(written):]
                self.assertEqual(wait_file(path, expected).hex(), expected.hex())
                self.keys_once(app, ("ctrl+z",))
        # Every value was undone: the saved file is the original again.
        self.keys_once(app, ("ctrl+s",))
        self.assertEqual(wait_file(path, original).hex(), original.hex())
        # Shown at the end, the pane is remembered (the options are written at exit).
        app.keys("alt+F4")
        self.assertEqual(app.wait_exit(), 0)
        options = run(["wine", "reg", "query", OPTIONS_KEY, "/v", "Inspector Visibility"], check=False).stdout
        self.assertIn("0x1", options)

    def test_checksums_of_random_files_against_the_sum_tools(self):
        ids = [resource_id(n) for n in ("IDC_CK_CRC32", "IDC_CK_MD5", "IDC_CK_SHA1", "IDC_CK_SHA256",
                                        "IDC_CK_SHA512")]
        for size in (0, 1, 5 * 1024 * 1024 + 3):
            with self.subTest(size=size):
                path = self.tmp.file("random-%d.bin" % size, os.urandom(size))
                expected = ["%08x" % zlib.crc32(open(path, "rb").read())]
                for tool in ("md5sum", "sha1sum", "sha256sum", "sha512sum"):
                    expected.append(run([tool, path]).stdout.split()[0])
                app = self.start([winpath(path)])
                app.wait_title("Velmor - [")
                app.keys("ctrl+shift+u")
                dlg = app.wait_dialog("Checksums")
                fields = {c["id"]: c["text"] for c in dlg["controls"]}
                self.assertEqual([fields[i] for i in ids], expected)
                self.assertIn("Whole document (", fields[resource_id("IDC_CK_RANGE")])
                if size == 1:
                    screenshot("checksums.png")
                app.keys("Escape", window_title="Checksums")
                app.wait_gone(dlg["hwnd"])
                app.stop()

    def test_copy_as_each_format_on_the_clipboard(self):
        data = bytes(range(256))
        path = self.tmp.file("every-byte.bin", data)
        app = self.start([winpath(path)])
        app.wait_title("Velmor - [")
        expected = [
            ("alt+a", c_array(data)),
            ("alt+h", data.hex().upper()),
            ("alt+s", " ".join("%02X" % b for b in data)),
            ("alt+b", base64.b64encode(data).decode()),
            ("alt+p", repr(data)),
        ]
        for mnemonic, text in expected:
            with self.subTest(format=mnemonic):
                app.keys("ctrl+a", "ctrl+shift+x")
                dlg = app.wait_dialog("Copy As")
                app.keys(mnemonic, "Return", window_title="Copy As")
                app.wait_gone(dlg["hwnd"])
                self.assertEqual(wait_clipboard(text), text)
        # Without a selection the command does nothing: the clipboard keeps its text.
        app.keys("ctrl+Home", "ctrl+shift+x", "ctrl+shift+u")
        dlg = app.wait_dialog("Checksums")  # a later key's dialog: the earlier one opened nothing
        self.assertFalse(any(w["title"] == "Copy As" for w in windows()))
        app.keys("Escape", window_title="Checksums")
        app.wait_gone(dlg["hwnd"])
        self.assertEqual(clipboard_text(), expected[-1][1])


if __name__ == "__main__":
    main()
