"""Changes made to the document's file by other programs while Velmor has it
open: another process writes it, replaces it (mv other f), deletes it or
renames it away, and Velmor asks what to do with the exact texts; the
answers' effects are checked in the title, the status bar and on disk. Also
File > Reload (F5)."""
import os
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from velmor_e2e import IDNO, IDOK, IDYES, E2ETest, main, message_text, read, wait_for, windows  # noqa: E402

CHANGED = "\n\nThis file has been changed outside Velmor.\nReload it?"
CHANGED_EDITED = ("\n\nThis file has been changed outside Velmor, and your changes are not saved.\n"
                  "Reload it and lose your changes?")
OVERWRITE = "\n\nThis file has been changed outside Velmor since it was opened or saved.\nOverwrite those changes?"
GONE = ("\n\nThis file has been deleted or moved outside Velmor.\n"
        "Your document is kept; save it to write the file again.")


def outside_write(path, offset, data):
    """Another process overwrites bytes of path in place (one write)."""
    subprocess.run([sys.executable, "-c",
                    "import os, sys\n"
                    "fd = os.open(sys.argv[1], os.O_WRONLY)\n"
                    "os.pwrite(fd, bytes.fromhex(sys.argv[3]), int(sys.argv[2]))\n"
                    "os.close(fd)\n", path, str(offset), data.hex()], check=True)


class OutsideChanges(E2ETest):
    def open(self, path):
        """Starts Velmor on path; returns the app and the path as it shows it."""
        from velmor_e2e import winpath
        app = self.start([winpath(path)])
        frame = app.wait_title("Velmor - [")
        wait_for(lambda: app.frame_title().endswith("]"), what="the file's name in the title")
        return app, app.frame_title()[len("Velmor - ["):-1]

    def box(self, app, title, text):
        """Waits for the message box titled title and checks its whole text."""
        box = app.wait_dialog(title)
        self.assertEqual(message_text(box), text)
        return box

    def answer(self, app, box, button):
        app.press(box, button)
        app.wait_gone(box["hwnd"])

    def no_box(self, app):
        return not any(w["class"] == "#32770" for w in windows())

    def status(self, app):
        """The first part of the status bar: the caret's offset and bits."""
        frame = app.wait_frame()
        return next(c["text"] for c in frame["controls"] if c["class"] == "msctls_statusbar32")

    def wait_status(self, app, prefix, what):
        try:
            wait_for(lambda: self.status(app).startswith(prefix), what=what)
        except AssertionError:
            raise AssertionError("%s: the status bar shows %r" % (what, self.status(app)))

    def move_to(self, app, offset):
        """Right until the caret is on offset (a key may come before the
        frame has the focus and be lost: the status bar tells)."""
        for _ in range(3 * offset + 20):
            now = int(self.status(app).split("=")[0].split()[1])
            if now == offset:
                return
            app.keys("Right" if now < offset else "Left")
        self.fail("the caret does not reach %d: %r" % (offset, self.status(app)))

    def test_a_clean_document_asks_to_reload_and_no_waits_for_the_next_change(self):
        path = self.tmp.file("data.bin", b"ABCDEFGH" * 4)
        app, shown = self.open(path)
        self.move_to(app, 3)  # the caret on "D"
        self.wait_status(app, "Offset: 3=0x3    Bits: 01000100", "the caret on D")

        outside_write(path, 3, b"Z")
        box = self.box(app, "Question", shown + CHANGED)
        self.answer(app, box, IDNO)
        # No: the document stays as it was, unmarked; the file is the other program's.
        self.assertEqual(app.frame_title(), "Velmor - [" + shown + "]")
        self.assertTrue(self.status(app).startswith("Offset: 3=0x3    Bits: 01000100"))
        self.assertEqual(read(path)[3:4], b"Z")
        # Activating the frame again asks nothing about the same change ...
        app.keys("Left", "Right")
        self.assertTrue(self.no_box(app))
        # ... the next change asks again, and Yes reads the file with the
        # caret where it was.
        outside_write(path, 3, b"Y")
        box = self.box(app, "Question", shown + CHANGED)
        self.answer(app, box, IDYES)
        self.wait_status(app, "Offset: 3=0x3    Bits: 01011001", "the Y read again")
        self.assertEqual(app.frame_title(), "Velmor - [" + shown + "]")
        # Velmor's own save is no change from outside: nothing is asked.
        app.type("41")
        app.wait_title("Velmor - [" + shown + "]*")
        app.keys("ctrl+s")
        app.wait_title("Velmor - [" + shown + "]", timeout=10)
        wait_for(lambda: not app.frame_title().endswith("*"), what="the save")
        self.assertEqual(read(path)[3:4], b"A")
        app.keys("Left")
        self.assertTrue(self.no_box(app))
        app.keys("alt+F4")
        self.assertEqual(app.wait_exit(), 0)

    def test_unsaved_edits_after_a_replacement_and_the_question_of_save(self):
        path = self.tmp.file("data.bin", b"0123456789")
        other = self.tmp.file("other.bin", b"other program")
        app, shown = self.open(path)
        app.type("41")
        app.wait_title("Velmor - [" + shown + "]*")
        os.replace(other, path)  # mv other data.bin
        box = self.box(app, "Question", shown + CHANGED_EDITED)
        self.answer(app, box, IDNO)
        # No keeps the edits; nothing was written.
        self.assertEqual(app.frame_title(), "Velmor - [" + shown + "]*")
        self.assertEqual(read(path), b"other program")
        # Save asks first; No cancels it and keeps everything.
        app.keys("ctrl+s")
        box = self.box(app, "Question", shown + OVERWRITE)
        self.answer(app, box, IDNO)
        self.assertEqual(read(path), b"other program")
        self.assertEqual(app.frame_title(), "Velmor - [" + shown + "]*")
        # Asked again at the next Save; Yes writes the document.
        app.keys("ctrl+s")
        box = self.box(app, "Question", shown + OVERWRITE)
        self.answer(app, box, IDYES)
        wait_for(lambda: not app.frame_title().endswith("*"), what="the save")
        self.assertEqual(read(path), b"A123456789")
        app.keys("alt+F4")
        self.assertEqual(app.wait_exit(), 0)

    def test_a_file_deleted_or_renamed_away_keeps_the_document_changed(self):
        for way in ("deleted", "renamed"):
            with self.subTest(way=way):
                path = self.tmp.file(way + ".bin", b"keep me")
                app, shown = self.open(path)
                if way == "deleted":
                    os.remove(path)
                else:
                    os.rename(path, path + ".moved")
                box = self.box(app, "Information", shown + GONE)
                self.answer(app, box, IDOK)
                # The document stays, now marked: only it holds the bytes.
                app.wait_title("Velmor - [" + shown + "]*")
                self.assertFalse(os.path.exists(path))
                if way == "deleted":
                    # Save writes the file again without a question.
                    app.keys("ctrl+s")
                    wait_for(lambda: os.path.exists(path) and read(path) == b"keep me", what="the file written")
                    app.wait_title("Velmor - [" + shown + "]", timeout=10)
                    self.assertTrue(self.no_box(app))
                    app.keys("alt+F4")
                else:
                    # Closing asks to save; No discards.
                    app.keys("alt+F4")
                    box = self.box(app, "Question", "Do you want to save your changes?")
                    app.press(box, IDNO)
                    self.assertEqual(read(path + ".moved"), b"keep me")
                self.assertEqual(app.wait_exit(), 0)
                self.assertFalse(way == "renamed" and os.path.exists(path))

    def test_reload_asks_to_save_then_reads_the_file_again_keeping_the_caret(self):
        path = self.tmp.file("data.bin", bytes(range(64)))
        app, shown = self.open(path)
        self.move_to(app, 18)
        self.wait_status(app, "Offset: 18=0x12", "the caret on 18")
        app.type("ff")
        app.wait_title("Velmor - [" + shown + "]*")
        app.keys("F5")
        box = self.box(app, "Question", "Do you want to save your changes?")
        self.answer(app, box, IDNO)
        # The file's bytes again (offset 19 holds 0x13), the caret on the
        # offset it had after typing, the mark gone, the file untouched.
        self.wait_status(app, "Offset: 19=0x13    Bits: 00010011", "the file read again")
        self.assertEqual(app.frame_title(), "Velmor - [" + shown + "]")
        self.assertEqual(read(path), bytes(range(64)))
        # Unchanged, F5 reads what another program wrote, without a question
        # of its own (the folder's notice may ask first: answered Yes).
        outside_write(path, 19, b"\x80")
        box = self.box(app, "Question", shown + CHANGED)
        self.answer(app, box, IDYES)
        self.wait_status(app, "Offset: 19=0x13    Bits: 10000000", "the 0x80 read")
        app.keys("F5")
        self.assertTrue(self.status(app).startswith("Offset: 19=0x13    Bits: 10000000"))
        self.assertTrue(self.no_box(app))
        app.keys("alt+F4")
        self.assertEqual(app.wait_exit(), 0)


if __name__ == "__main__":
    main()
