"""Shell integration of the real program: the context menu on a hex cell,
the "Open in Velmor" entries installed, read back and used to start Velmor
on a path with blanks, and a shortcut on the desktop of the test prefix."""
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
from velmor_e2e import (ID, E2ETest, IDOK, OPTIONS_KEY, PROBE, EXE, SHOTS, main, reg_delete, reg_query, run,  # noqa: E402
                        windows, winpath)

CLASSES = r"HKCU\Software\Classes"
ALL_COMMAND = CLASSES + r"\*\shell\Open in Velmor\command"
UNKNOWN_COMMAND = CLASSES + r"\Unknown\shell\Open in Velmor\command"
SHORTCUTS_KEY = r"HKCU\Software\Velmor\Shortcuts"
SHELL_FOLDERS = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer\Shell Folders"


def client_rect(hwnd):
    x, y, w, h = run(["wine", PROBE, "client", str(hwnd)]).stdout.split()
    return int(x), int(y), int(w), int(h)


def menu_windows():
    return [w for w in windows() if w["class"] == "#32768"]


def wait_for(condition, timeout=10, what="condition"):
    end = time.time() + timeout
    while time.time() < end:
        value = condition()
        if value:
            return value
        time.sleep(0.15)
    raise AssertionError("timed out waiting for " + what)


def checked(window, control_id):
    for c in window["controls"]:
        if c["id"] == control_id:
            return c.get("checked")
    return None


def status_text(frame):
    for c in frame["controls"]:
        if c["class"] == "msctls_statusbar32":
            return c["text"]
    return None


def folder_count(dialog):
    """The number of folders the Shortcuts dialog lists."""
    for c in dialog["controls"]:
        if c["class"] == "SysListView32":
            return c["items"]
    raise AssertionError("no folder list in the Shortcuts dialog")


def close_windows_of(pid):
    for w in windows():
        if w["pid"] == pid and w["class"] == "CWindow Class":
            run(["wine", PROBE, "close", str(w["hwnd"])], check=False)


def shot(name, rect):
    """A small picture of the screen area rect (left, top, right, bottom)."""
    os.makedirs(SHOTS, exist_ok=True)
    left, top, right, bottom = [max(0, v) for v in rect]
    path = os.path.join(SHOTS, name)
    run(["import", "-window", "root", "-crop", "%dx%d+%d+%d" % (right - left, bottom - top, left, top),
         "+repage", path], check=False)
    return path


class Integration(E2ETest):
    def test_right_click_on_a_hex_cell_shows_the_menu_and_leaves_the_caret(self):
        path = self.tmp.file("sample.bin", bytes(range(256)) * 4)
        # The picture of the README: a window wide enough for every status text.
        for name, value in (("Window Width", 800), ("Window Height", 560)):
            run(["wine", "reg", "add", OPTIONS_KEY, "/v", name, "/t", "REG_DWORD", "/d", str(value), "/f"])
        app = self.start([winpath(path)])
        frame = app.wait_title("Velmor - [")
        left, top, width, height = client_rect(frame["hwnd"])
        app.keys("Down", "shift+Down", "shift+Down", "shift+Right", "shift+Right")  # a selection to keep
        before = status_text(app.wait_frame())
        self.assertTrue(before)
        # Row 2 of the hex column: right of the offsets, left of the characters.
        x, y = left + width * 3 // 10, top + 70
        run(["xdotool", "mousemove", str(x), str(y), "click", "3"])
        menu = wait_for(menu_windows, what="a pop-up menu")[0]
        shot("context-menu.png", (frame["rect"][0], frame["rect"][1],
                                  max(frame["rect"][2], menu["rect"][2]), max(frame["rect"][3], menu["rect"][3])))
        run(["xdotool", "key", "Escape"])
        wait_for(lambda: not menu_windows(), what="the menu to close")
        self.assertEqual(status_text(app.wait_frame()), before, "the right click did not move the caret")
        # Over the offset column nothing opens.
        run(["xdotool", "mousemove", str(left + 8), str(y), "click", "3"])
        # A key after the click is handled after it: once Shift+Right has
        # grown the selection, the click is handled and no menu took the key.
        run(["xdotool", "key", "shift+Right"])
        wait_for(lambda: status_text(app.wait_frame()) != before, what="Shift+Right after the click")
        self.assertEqual(menu_windows(), [])
        app.keys("alt+F4")
        self.assertEqual(app.wait_exit(), 0)

    def test_explorer_entries_start_velmor_on_a_path_with_blanks(self):
        for key in (ALL_COMMAND, UNKNOWN_COMMAND):
            reg_delete(key.rsplit("\\", 2)[0])
        app = self.start()
        app.keys("ctrl+shift+m")
        dlg = app.wait_dialog("Contextmenu")
        self.assertEqual((checked(dlg, ID.IDC_CE_UNKNOWN), checked(dlg, ID.IDC_CE_ALL)), (False, False))
        app.keys("alt+a", "alt+u", window_title="Contextmenu")
        dlg = app.wait_dialog("Contextmenu")
        self.assertEqual((checked(dlg, ID.IDC_CE_UNKNOWN), checked(dlg, ID.IDC_CE_ALL)), (True, True))
        shot("explorer-entries.png", tuple(dlg["rect"]))
        app.keys("Return", window_title="Contextmenu")
        app.wait_gone(dlg["hwnd"])

        expected = '"%s" %%1' % winpath(EXE)
        for key in (ALL_COMMAND, UNKNOWN_COMMAND):
            self.assertEqual(reg_query(key).get("(Default)"), ("REG_SZ", expected), key)

        # Started as the Explorer starts it, on a file whose path has blanks.
        folder = os.path.join(self.tmp.path, "a folder with blanks")
        os.mkdir(folder)
        target = os.path.join(folder, "my data file.bin")
        with open(target, "wb") as f:
            f.write(b"\x01\x02\x03")
        # The started program inherits the probe's output: read it from a file,
        # not from a pipe that stays open while Velmor runs.
        out_path = os.path.join(self.tmp.path, "shellrun.txt")
        with open(out_path, "w") as out:
            subprocess.run(["wine", PROBE, "shellrun", ALL_COMMAND, winpath(target)], stdout=out,
                           stderr=subprocess.DEVNULL, stdin=subprocess.DEVNULL, timeout=60, check=True)
        with open(out_path) as f:
            started = f.read().split(" ", 1)
        pid = int(started[0])
        self.addCleanup(close_windows_of, pid)
        self.assertEqual(started[1].strip(), '"%s" %s' % (winpath(EXE), winpath(target)))

        def second_frame():
            for w in windows():
                if w["pid"] != pid:
                    continue
                if w["class"] == "#32770" and w["title"] == "Information":
                    app.press(w, IDOK)  # a first-run notice of the second start
                if w["class"] == "CWindow Class" and w["title"].startswith("Velmor - ["):
                    return w
            return None
        second = wait_for(second_frame, timeout=20, what="Velmor started through the entry")
        self.assertEqual(second["title"].lower(), ("Velmor - [%s]" % winpath(target)).lower())
        run(["wine", PROBE, "close", str(second["hwnd"])])
        app.wait_gone(second["hwnd"])

        # Shown as installed; unchecking both removes command and verb keys.
        app.keys("ctrl+shift+m")
        dlg = app.wait_dialog("Contextmenu")
        self.assertEqual((checked(dlg, ID.IDC_CE_UNKNOWN), checked(dlg, ID.IDC_CE_ALL)), (True, True))
        app.keys("alt+a", "alt+u", "Return", window_title="Contextmenu")
        app.wait_gone(dlg["hwnd"])
        for key in (ALL_COMMAND, UNKNOWN_COMMAND):
            self.assertNotEqual(run(["wine", "reg", "query", key.rsplit("\\", 1)[0]], check=False).returncode, 0)
        app.keys("alt+F4")
        self.assertEqual(app.wait_exit(), 0)

    def test_desktop_shortcut_written_resolved_and_removed(self):
        desktop = reg_query(SHELL_FOLDERS)["Desktop"][1]
        unix_desktop = os.path.realpath(run(["winepath", "-u", desktop]).stdout.strip())
        state = os.path.realpath(os.environ["VELMOR_TESTENV"])
        # Never write into a desktop outside this test run's own state.
        self.assertTrue(unix_desktop.startswith(state + os.sep), unix_desktop)
        link = os.path.join(unix_desktop, "Velmor.lnk")
        reg_delete(SHORTCUTS_KEY)
        if os.path.exists(link):
            os.remove(link)

        app = self.start()
        app.keys("ctrl+shift+t")
        dlg = app.wait_dialog("Shortcuts")
        listed = folder_count(dlg)
        app.keys("alt+d", window_title="Shortcuts")
        # The desktop is in the list once the dialog has handled the key.
        wait_for(lambda: folder_count(app.wait_dialog("Shortcuts")) == listed + 1, what="the desktop listed")
        self.assertFalse(os.path.exists(link), "written when the dialog closes")
        frame = app.wait_frame()
        shot("shortcuts.png", tuple(app.wait_dialog("Shortcuts")["rect"]))
        app.keys("Escape", window_title="Shortcuts")
        app.wait_gone(dlg["hwnd"])

        self.assertEqual(reg_query(SHORTCUTS_KEY).get("0"), ("REG_SZ", desktop))
        wait_for(lambda: os.path.exists(link), what="the shortcut file")
        resolved = run(["wine", PROBE, "lnk", winpath(link)]).stdout.strip()
        self.assertEqual(resolved.lower(), winpath(EXE).lower())

        # Removed again with the keyboard: the first item, then Delete.
        app.keys("ctrl+shift+t", window_title=frame["title"])
        dlg = app.wait_dialog("Shortcuts")
        app.keys("Home", "space", "Delete", window_title="Shortcuts")
        wait_for(lambda: not os.path.exists(link), what="the shortcut to go")
        app.keys("Escape", window_title="Shortcuts")
        app.wait_gone(dlg["hwnd"])
        self.assertEqual(reg_query(SHORTCUTS_KEY), {})
        self.assertNotEqual(run(["wine", "reg", "query", SHORTCUTS_KEY], check=False).returncode, 0,
                            "the empty key is deleted")
        app.keys("alt+F4")
        self.assertEqual(app.wait_exit(), 0)


if __name__ == "__main__":
    main()
