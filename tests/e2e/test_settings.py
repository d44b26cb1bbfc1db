"""The option dialogs and the file commands as a user meets them: real keys,
real dialogs, real files, and the registry after the program ends."""
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(__file__))
from velmor_e2e import (BUILD, ID, IDCANCEL, IDNO, IDOK, IDYES, OPTIONS_KEY, E2ETest, FreshPrefix,  # noqa: E402
                        Velmor, answer_first_run_notice, main, message_text, read, reg_export, reg_query, run,
                        wait_for, winpath)

PROBE = os.path.join(BUILD, "tests", "velmor_probe.exe")


class Settings(E2ETest):
    def open_file(self, path):
        app = self.start([winpath(path)])
        app.wait_title("Velmor - [" + winpath(path) + "]")
        return app

    def file_dialog(self, app, title_prefix, path):
        """Types a path into the open or save dialog and confirms it."""
        dlg = app.wait(cls="#32770", title_prefix=title_prefix)
        app.keys("ctrl+a", window_title=dlg["title"])
        app.type(winpath(path), window_title=dlg["title"], delay_ms=20)
        app.keys("Return", window_title=dlg["title"])
        return dlg

    def answer(self, app, title, button, text=None):
        box = app.wait_dialog(title)
        if text is not None:
            self.assertEqual(message_text(box), text)
        app.press(box, button)
        app.wait_gone(box["hwnd"])
        return box

    def quit(self, app, unsaved=False):
        app.keys("alt+F4")
        if unsaved:
            self.answer(app, "Question", IDNO)
        self.assertEqual(app.wait_exit(), 0)

    def test_insert_file_at_the_caret(self):
        doc = self.tmp.file("doc.bin", b"ABCDEFGHIJ")
        ins = self.tmp.file("insert me.bin", b"123")
        app = self.open_file(doc)
        app.keys(*(["Right"] * 10))  # two digits per byte: the caret on byte 5
        app.keys("ctrl+shift+i")
        dlg = self.file_dialog(app, "Open", ins)
        app.wait_gone(dlg["hwnd"])
        app.wait_title("Velmor - [" + winpath(doc) + "]*")
        app.keys("ctrl+s")
        wait_for(lambda: read(doc) == b"ABCDE123FGHIJ", what="the saved insert")
        self.quit(app)

    def test_delete_file_after_the_question(self):
        doc = self.tmp.file("delete me.bin", b"\x01\x02")
        app = self.open_file(doc)
        app.keys("ctrl+shift+l")
        self.answer(app, "Question", IDNO, "Do you really want do delete this file?")
        self.assertTrue(os.path.exists(doc))
        app.keys("ctrl+shift+l")
        self.answer(app, "Question", IDYES)
        self.answer(app, "Information", IDOK, "File successfully deleted!")
        self.assertFalse(os.path.exists(doc))
        app.wait_title("Velmor - [Untitled]")
        self.quit(app)

    def test_execute_starts_the_program_of_the_file_type(self):
        marker = self.tmp.file("marker.txt")
        command = '"%s" argdump "%s" "%%1"' % (winpath(PROBE), winpath(marker))
        run(["wine", "reg", "add", r"HKCR\.vlme2e", "/ve", "/d", "VelmorE2E.Probe", "/f"])
        run(["wine", "reg", "add", r"HKCR\VelmorE2E.Probe\shell\open\command", "/ve", "/d", command, "/f"])
        try:
            folder = os.path.join(self.tmp.path, "a folder & more")
            os.mkdir(folder)
            doc = os.path.join(folder, "it's %1 a (test).vlme2e")
            with open(doc, "wb") as f:
                f.write(b"x")
            app = self.open_file(doc)
            app.keys("F9")
            got = wait_for(lambda: os.path.exists(marker) and read(marker), what="the started program")
            self.assertEqual(got.decode(), "arg:%s\ncwd:%s\n" % (winpath(doc), winpath(folder)))
            # The started program may take the keyboard focus: close the frame itself.
            run(["wine", PROBE, "close", str(app.wait_frame()["hwnd"])])
            self.assertEqual(app.wait_exit(), 0)
        finally:
            run(["wine", "reg", "delete", r"HKCR\.vlme2e", "/f"], check=False)
            run(["wine", "reg", "delete", r"HKCR\VelmorE2E.Probe", "/f"], check=False)

    def test_save_selection_and_properties(self):
        data = bytes(range(256)) * 8
        doc = self.tmp.file("two k.bin", data)
        target = os.path.join(self.tmp.path, "chosen part.bin")
        app = self.open_file(doc)
        app.keys("shift+Right", "shift+Right", "shift+Right")  # bytes 0..3
        app.keys("ctrl+j")
        dlg = self.file_dialog(app, "Save", target)
        app.wait_gone(dlg["hwnd"])
        wait_for(lambda: os.path.exists(target), what="the saved selection")
        self.assertEqual(read(target), data[:4])
        self.assertEqual(app.frame_title(), "Velmor - [" + winpath(doc) + "]")

        # Over a symbolic link: the file it leads to gets the bytes, the link stays.
        real = self.tmp.file("real target.bin", b"old")
        link = os.path.join(self.tmp.path, "link to target.bin")
        os.symlink(real, link)
        app.keys("shift+Right")  # bytes 0..4
        app.keys("ctrl+j")
        app.confirm_overwrite(self.file_dialog(app, "Save", link))
        wait_for(lambda: read(real) == data[:5], what="the selection through the link")
        self.assertTrue(os.path.islink(link))

        app.keys("Left")
        app.keys("alt+Return")
        box = app.wait_dialog("File Properties")
        text = message_text(box)
        self.assertTrue(text.startswith("File Name: %s\nFile Size: 2.048 Bytes = 2 KB\n\nHex Lines: " % winpath(doc)),
                        text)
        self.assertTrue(text.endswith("\nDo you want to copy the above text to clipboard?\n"), text)
        app.press(box, IDNO)
        app.wait_gone(box["hwnd"])
        self.quit(app)

    def test_save_selection_into_a_full_disk_keeps_the_old_file(self):
        if os.geteuid() != 0:
            self.skipTest("mounting a small tmpfs needs root; this run is not root")
        mount = tempfile.mkdtemp(prefix="velmor-full-")
        res = subprocess.run(["mount", "-t", "tmpfs", "-o", "size=1m", "tmpfs", mount], capture_output=True,
                             text=True)
        if res.returncode != 0:
            os.rmdir(mount)
            self.skipTest("cannot mount a tmpfs here: " + res.stderr.strip())
        try:
            old = b"precious" * 1000
            target = os.path.join(mount, "old.bin")
            with open(target, "wb") as f:
                f.write(old)
            doc = self.tmp.file("big.bin", bytes((i * 7) & 0xFF for i in range(2 << 20)))
            app = self.open_file(doc)
            app.keys("ctrl+a", "ctrl+j")
            # The question whether to replace the file, then the write fails.
            app.confirm_overwrite(self.file_dialog(app, "Save", target))
            self.answer(app, "Error", IDOK, "Could not write to file!")
            self.assertEqual(read(target), old)
            self.assertEqual(sorted(os.listdir(mount)), ["old.bin"])
            self.quit(app)
        finally:
            for a in self.apps:
                a.stop()
            subprocess.run(["umount", mount], capture_output=True)
            os.rmdir(mount)

    def test_view_settings_refuse_then_survive_a_restart(self):
        app = self.start()
        app.keys("ctrl+shift+v")
        dlg = app.wait_dialog("View Settings")
        # The check box has the focus: Space unchecks it, Tab reaches the field.
        app.keys("space", "Tab", window_title="View Settings")
        app.type("0", window_title="View Settings")
        app.keys("Return", window_title="View Settings")
        self.answer(app, "Error", IDOK, "Bytes per line must be between 1 and 85!")
        self.assertIsNotNone(app.find(cls="#32770", title="View Settings"))
        app.keys("ctrl+a", window_title="View Settings")
        app.type("8", window_title="View Settings")
        app.keys("Return", window_title="View Settings")
        app.wait_gone(dlg["hwnd"])
        app.keys("ctrl+shift+d")
        app.wait_dialog("Data Mode")
        app.keys("alt+s", "Return", window_title="Data Mode")
        wait_for(lambda: not app.find(cls="#32770", title="Data Mode"), what="Data Mode to close")
        self.quit(app)
        values = reg_query()
        self.assertEqual(int(values["Bytes Per Line"][1], 16), 8)
        self.assertEqual(int(values["Auto Adjust BPL"][1], 16), 0)
        self.assertEqual(int(values["Data Mode"][1], 16), 0)

        again = self.start()
        again.keys("ctrl+shift+v")
        dlg = again.wait_dialog("View Settings")
        fields = {c["id"]: c for c in dlg["controls"]}
        self.assertEqual(fields[ID.IDC_VS_BPL]["text"], "8")
        self.assertTrue(fields[ID.IDC_VS_BPL]["enabled"])
        again.press(dlg, IDCANCEL)
        again.wait_gone(dlg["hwnd"])
        self.quit(again)

    def test_a_fresh_prefix_writes_nothing_for_the_machine_and_old_machine_values_are_taken_over_once(self):
        notice = "Velmor is starting for the first time and\nwill save the default options to the registry."
        machine_options = r"HKLM\Software\Velmor\Options"
        machine_shortcuts = r"HKLM\Software\Velmor\Shortcuts"
        def first_start():
            """Starts Velmor and gives back the first-run notice's text, or None."""
            app = Velmor().start()
            self.apps.append(app)
            text = answer_first_run_notice(app)
            app.wait_frame()
            return app, text

        with FreshPrefix(self.tmp.path):
            before = reg_export(r"HKLM\Software")
            self.assertIsNotNone(before)
            app, text = first_start()
            self.assertEqual(text, notice)
            app.wait_title("Velmor - [Untitled]")
            self.assertEqual(len(reg_query()), 35)  # the user's defaults, written at once
            self.quit(app)
            self.assertEqual(reg_export(r"HKLM\Software"), before, "the first start wrote under HKLM")
            self.assertIsNone(reg_export(r"HKLM\Software\Velmor"))

            # An older version's settings for the machine, and a user who has none yet.
            run(["wine", "reg", "delete", r"HKCU\Software\Velmor", "/f"])
            doc = self.tmp.file("recent one.bin", b"old")
            for key, name, typ, data in [(machine_options, "Bytes Per Line", "REG_DWORD", "8"),
                                         (machine_options, "Auto Adjust BPL", "REG_DWORD", "0"),
                                         (machine_options, "Reopen Count", "REG_DWORD", "1"),
                                         (machine_options, "Reopen Entry 1", "REG_SZ", winpath(doc)),
                                         (machine_shortcuts, "0", "REG_SZ", "C:\\windows")]:
                run(["wine", "reg", "add", key, "/v", name, "/t", typ, "/d", data, "/f"])
            machine = reg_export(r"HKLM\Software\Velmor")
            app, text = first_start()
            self.assertIsNone(text, "no notice when old settings exist")
            app.keys("alt+f", "r")  # the recent list holds the old entry
            app.keys("1")
            app.wait_title("Velmor - [" + winpath(doc) + "]")
            self.quit(app)
            values = reg_query()
            self.assertEqual(int(values["Bytes Per Line"][1], 16), 8)
            self.assertEqual(int(values["Auto Adjust BPL"][1], 16), 0)
            self.assertEqual(values["Reopen Entry 1"], ("REG_SZ", winpath(doc)))
            self.assertEqual(reg_query(r"HKCU\Software\Velmor\Shortcuts").get("0"), ("REG_SZ", "C:\\windows"))
            self.assertEqual(reg_export(r"HKLM\Software\Velmor"), machine, "the old keys are only read")

            # Once: the user's own value stays when the machine's changes.
            run(["wine", "reg", "add", machine_options, "/v", "Bytes Per Line", "/t", "REG_DWORD", "/d", "12", "/f"])
            app, text = first_start()
            self.assertIsNone(text)
            self.quit(app)
            self.assertEqual(int(reg_query()["Bytes Per Line"][1], 16), 8)
            self.assertEqual(len(reg_query(r"HKCU\Software\Velmor\Options")), 35)


if __name__ == "__main__":
    main()
