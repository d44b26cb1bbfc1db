"""Driving the real Velmor.exe from outside, as a user would.

The tests run inside the private Wine environment of the test run (CTest
starts them through tests/wineenv.sh, which sets DISPLAY and WINEPREFIX).
Keys go through xdotool to the real window; the probe tool reads window and
message-box texts; screenshots go under <build>/screenshots.

    with Velmor(["C:\\\\data\\\\a.bin"]) as app:
        app.wait_title("Velmor - [")
        app.keys("ctrl+s")
        box = app.wait_dialog("Question")
        app.press(box, IDYES)
    assert app.exit_code == 0
"""

import json
import os
import re
import shutil
import subprocess
import tempfile
import time
import types
import unittest

BUILD = os.environ.get("VELMOR_BUILD", os.path.join(os.path.dirname(__file__), "..", "..", "build"))
EXE = os.path.join(BUILD, "Velmor.exe")
PROBE = os.path.join(BUILD, "tests", "velmor_probe.exe")
SHOTS = os.path.join(BUILD, "screenshots")
OPTIONS_KEY = r"HKCU\Software\Velmor\Options"

IDOK, IDCANCEL, IDYES, IDNO = 1, 2, 6, 7
MESSAGE_TEXT_ID = 0xFFFF  # the static control holding a message box's text
RESOURCE_H = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "src", "resources", "resource.h")


def resource_ids(path=RESOURCE_H):
    """The #defines of the program's resource.h as {name: number}: decimal or
    hexadecimal values, and names defined as another name defined before."""
    ids = {}
    define = re.compile(r"\s*#define\s+(\w+)\s+(\w+)\b")
    with open(path) as f:
        for line in f:
            m = define.match(line)
            if not m:
                continue
            name, value = m.groups()
            if re.fullmatch(r"0[xX][0-9a-fA-F]+", value):
                ids[name] = int(value, 16)
            elif value.isdigit():
                ids[name] = int(value, 10)
            elif value in ids:
                ids[name] = ids[value]
            else:
                raise ValueError("resource.h: %s is defined as %s, which is not known" % (name, value))
    return ids


# The control, dialog, menu and command ids by their names in resource.h:
# ID.IDC_OK, ID.IDC_EH_START, ...; a name resource.h lacks raises AttributeError.
ID = types.SimpleNamespace(**resource_ids())


def run(cmd, timeout=60, check=True, **kw):
    return subprocess.run(cmd, capture_output=True, text=True, timeout=timeout, check=check, **kw)


def winpath(unix_path):
    """The Windows form (Z:\\...) of a Unix path."""
    return run(["winepath", "-w", os.path.abspath(unix_path)]).stdout.strip()


def windows():
    """Every visible top-level window of the prefix, with its controls."""
    out = run([ "wine", PROBE, "windows"], check=False).stdout
    result = []
    for line in out.splitlines():
        line = line.strip()
        if line.startswith("{"):
            try:
                result.append(json.loads(line))
            except ValueError:
                pass
    return result


def frame_controls(app):
    """The controls of app's frame window, as the probe lists them."""
    for w in windows():
        if w["hwnd"] == app.wait_frame()["hwnd"]:
            return w["controls"]
    return []


def short(text):
    """The status bar's first part as it is shown in a narrow part too."""
    return text.replace("Start Offset:", "Start:").replace("End Offset:", "End:")


def message_text(window):
    for c in window["controls"]:
        if c["id"] == MESSAGE_TEXT_ID:
            return c["text"]
    return ""


def reg_query(key=OPTIONS_KEY):
    """The values of a registry key as {name: (type, data)}; {} when missing."""
    res = run(["wine", "reg", "query", key], check=False)
    values = {}
    if res.returncode != 0:
        return values
    for line in res.stdout.splitlines():
        if not line.startswith("    "):
            continue
        parts = line.strip().split("    ")
        parts = [p for p in parts if p != ""]
        if len(parts) >= 2:
            name, typ = parts[0], parts[1]
            data = parts[2] if len(parts) > 2 else ""
            values[name] = (typ, data)
    return values


def reg_delete(key):
    run(["wine", "reg", "delete", key, "/f"], check=False)


def save_options():
    """The options key as "reg export" writes it, or None when there is none."""
    handle, path = tempfile.mkstemp(suffix=".reg")
    os.close(handle)
    try:
        res = run(["wine", "reg", "export", OPTIONS_KEY, winpath(path), "/y"], check=False)
        with open(path, "rb") as f:
            saved = f.read()
        return saved if res.returncode == 0 and saved else None
    finally:
        os.remove(path)


def restore_options(saved):
    """Puts the options key back as save_options found it."""
    reg_delete(OPTIONS_KEY)
    if saved is None:
        return
    handle, path = tempfile.mkstemp(suffix=".reg")
    with os.fdopen(handle, "wb") as f:
        f.write(saved)
    try:
        run(["wine", "reg", "import", winpath(path)], check=False)
    finally:
        os.remove(path)


def wait_file(path, expected, timeout=10):
    """The file's bytes once they equal expected, or what it holds at the timeout."""
    end = time.time() + timeout
    data = b""
    while time.time() < end:
        with open(path, "rb") as f:
            data = f.read()
        if data == expected:
            break
        time.sleep(0.2)
    return data


def wait_for(predicate, timeout=10, what="condition"):
    """The first true value of predicate, polled until timeout seconds."""
    end = time.time() + timeout
    while time.time() < end:
        value = predicate()
        if value:
            return value
        time.sleep(0.15)
    raise AssertionError("timed out waiting for " + what)


def read(path):
    with open(path, "rb") as f:
        return f.read()


def screenshot(name):
    os.makedirs(SHOTS, exist_ok=True)
    path = os.path.join(SHOTS, name)
    run(["import", "-window", "root", path], check=False)
    return path


class Velmor:
    """One running Velmor.exe, stopped by its process id when the test ends."""

    def __init__(self, args=(), cwd=None, exe=EXE):
        self.args = list(args)
        self.cwd = cwd
        self.exe = exe
        self.proc = None
        self.exit_code = None

    def __enter__(self):
        self.start()
        return self

    def __exit__(self, *exc):
        self.stop()
        return False

    def start(self):
        self.proc = subprocess.Popen(["wine", self.exe] + self.args, cwd=self.cwd,
                                     stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL)
        return self

    def stop(self, timeout=10):
        if self.proc is None:
            return
        if self.proc.poll() is None:
            try:
                self.proc.wait(timeout=0.5)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait(timeout=timeout)
        self.exit_code = self.proc.returncode

    def wait_exit(self, timeout=15):
        self.exit_code = self.proc.wait(timeout=timeout)
        return self.exit_code

    def running(self):
        return self.proc is not None and self.proc.poll() is None

    # ---- windows ----
    def find(self, title=None, title_prefix=None, cls=None):
        for w in windows():
            if cls and w["class"] != cls:
                continue
            if title is not None and w["title"] != title:
                continue
            if title_prefix is not None and not w["title"].startswith(title_prefix):
                continue
            return w
        return None

    def wait(self, timeout=20, **match):
        end = time.time() + timeout
        while time.time() < end:
            w = self.find(**match)
            if w:
                return w
            if not self.running():
                raise AssertionError("Velmor ended while waiting for a window %r" % (match,))
            time.sleep(0.15)
        raise AssertionError("no window %r; open windows: %r" %
                             (match, [(w["class"], w["title"]) for w in windows()]))

    def wait_frame(self, timeout=20):
        return self.wait(timeout=timeout, cls="CWindow Class")

    def wait_title(self, prefix, timeout=20, exact=False):
        """The frame once its title starts with prefix (is prefix, when exact)."""
        end = time.time() + timeout
        while time.time() < end:
            w = self.find(cls="CWindow Class")
            if w and (w["title"] == prefix if exact else w["title"].startswith(prefix)):
                return w
            time.sleep(0.15)
        w = self.find(cls="CWindow Class")
        raise AssertionError("frame title %r does not %s %r" % (w and w["title"], "equal" if exact else "start with",
                                                                 prefix))

    def wait_dialog(self, title, timeout=20):
        return self.wait(timeout=timeout, title=title, cls="#32770")

    def wait_gone(self, hwnd, timeout=10):
        end = time.time() + timeout
        while time.time() < end:
            if not any(w["hwnd"] == hwnd for w in windows()):
                return
            time.sleep(0.15)
        raise AssertionError("window %d is still open" % hwnd)

    def confirm(self, title, *keys):
        """Waits for the dialog titled so, presses keys in it, then Enter;
        waits until it is gone and returns it."""
        dialog = self.wait_dialog(title)
        if keys:
            self.keys(*keys, window_title=title)
        self.keys("Return", window_title=title)
        self.wait_gone(dialog["hwnd"])
        return dialog

    def press(self, window, button_id):
        run(["wine", PROBE, "press", str(window["hwnd"]), str(button_id)])

    def confirm_overwrite(self, save_dialog):
        """Yes to the save dialog's question whether to replace the file."""
        end = time.time() + 10
        while time.time() < end:
            boxes = [w for w in windows() if w["class"] == "#32770" and w["hwnd"] != save_dialog["hwnd"]
                     and any(c["id"] == IDYES for c in w["controls"])]
            if boxes:
                self.press(boxes[0], IDYES)
                return
            time.sleep(0.15)
        raise AssertionError("no question whether to replace the file")

    def set_text(self, window, control_id, value):
        run(["wine", PROBE, "settext", str(window["hwnd"]), str(control_id), value])

    def frame_title(self):
        w = self.find(cls="CWindow Class")
        return w["title"] if w else None

    # ---- keys ----
    def _x_window(self, title):
        res = run(["xdotool", "search", "--name", "^" + _regex_escape(title) + "$"], check=False)
        ids = res.stdout.split()
        return ids[-1] if ids else None

    def focus(self, title):
        """Gives the X window with this exact title the keyboard focus."""
        end = time.time() + 10
        while time.time() < end:
            xid = self._x_window(title)
            if xid:
                run(["xdotool", "windowfocus", "--sync", xid], check=False, timeout=10)
                return xid
            time.sleep(0.15)
        raise AssertionError("no X window titled %r" % title)

    def keys(self, *keys, window_title=None, delay_ms=60):
        """Presses keys (xdotool names: 'ctrl+s', 'Right', 'Tab') on a window."""
        if window_title is None:
            window_title = self.frame_title()
        self.focus(window_title)
        run(["xdotool", "key", "--delay", str(delay_ms)] + list(keys))
        time.sleep(0.2)

    def type(self, text, window_title=None, delay_ms=60):
        if window_title is None:
            window_title = self.frame_title()
        self.focus(window_title)
        run(["xdotool", "type", "--delay", str(delay_ms), text])
        time.sleep(0.2)


def _regex_escape(s):
    out = []
    for ch in s:
        if ch in ".^$*+?()[]{}|\\":
            out.append("\\" + ch)
        else:
            out.append(ch)
    return "".join(out)


def answer_first_run_notice(app, timeout=20):
    """Starts in a prefix without options show the first-run notice: OK it."""
    end = time.time() + timeout
    while time.time() < end:
        for w in windows():
            if w["class"] == "#32770" and w["title"] == "Information":
                app.press(w, IDOK)
                return message_text(w)
            if w["class"] == "CWindow Class":
                # The notice comes before the frame exists: none is coming now.
                return None
        time.sleep(0.15)
    return None


class FreshPrefix:
    """A new Wine prefix of its own, made with wineboot, in force (through
    WINEPREFIX) between enter and exit; its wineserver is stopped at exit.
    Values of "reg add" arguments (key, name, type, data) are set before any
    program of the test runs, for example the screen's LogPixels."""

    def __init__(self, folder, settings=()):
        self.path = os.path.join(folder, "prefix")
        self.settings = list(settings)
        self.saved = None
        self.keeper = None

    def __enter__(self):
        self.saved = os.environ.get("WINEPREFIX")
        os.environ["WINEPREFIX"] = self.path
        subprocess.run(["wineboot", "-i"], stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=120, check=True)
        subprocess.run(["wineserver", "-p"], stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=30)
        # As tests/wineenv.sh does: a program that holds Wine's system
        # processes alive, so that none is started by (and holds the output
        # pipe of) a later "wine reg".
        self.keeper = subprocess.Popen(["wine", "cmd.exe"], stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                                       stderr=subprocess.DEVNULL)
        settings = [(r"HKCU\Software\Wine\X11 Driver", "Managed", "REG_SZ", "N")] + self.settings
        for key, name, typ, data in settings:
            run(["wine", "reg", "add", key, "/v", name, "/t", typ, "/d", str(data), "/f"])
        return self

    def __exit__(self, *exc):
        try:
            if self.keeper is not None:
                self.keeper.stdin.close()
            subprocess.run(["wineserver", "-k"], stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL, timeout=30)
            if self.keeper is not None:
                try:
                    self.keeper.wait(timeout=10)
                except subprocess.TimeoutExpired:
                    self.keeper.kill()
                    self.keeper.wait()
        finally:
            if self.saved is None:
                os.environ.pop("WINEPREFIX", None)
            else:
                os.environ["WINEPREFIX"] = self.saved
        return False


def reg_export(key):
    """The text "reg export" writes for key (UTF-16 as Wine's reg writes it,
    decoded), or None when the key does not exist."""
    handle, path = tempfile.mkstemp(suffix=".reg")
    os.close(handle)
    try:
        res = run(["wine", "reg", "export", key, winpath(path), "/y"], check=False)
        with open(path, "rb") as f:
            data = f.read()
    finally:
        os.remove(path)
    if res.returncode != 0 or not data:
        return None
    return data.decode("utf-16") if data[:2] == b"\xff\xfe" else data.decode("latin-1")


class TempFolder:
    """A temporary folder on the Unix side, visible to Wine through Z:."""

    def __init__(self, prefix="velmor-e2e-"):
        self.path = tempfile.mkdtemp(prefix=prefix)

    def file(self, name, data=None):
        p = os.path.join(self.path, name)
        if data is not None:
            with open(p, "wb") as f:
                f.write(data)
        return p

    def cleanup(self):
        shutil.rmtree(self.path, ignore_errors=True)


class E2ETest(unittest.TestCase):
    """Base class: a temp folder per test and the app stopped afterwards."""

    def setUp(self):
        self.tmp = TempFolder()
        self.apps = []
        self._options = save_options()

    def tearDown(self):
        for app in self.apps:
            app.stop()
        # The programs wrote their options at exit: the next test starts from
        # the options this one found.
        restore_options(self._options)
        self.tmp.cleanup()

    def small_disk(self, size="1m"):
        """A fresh tmpfs of this size, unmounted after the test (after the
        programs are stopped); skips the test when none can be mounted."""
        if os.geteuid() != 0:
            self.skipTest("mounting a small tmpfs needs root; this run is not root")
        mount = tempfile.mkdtemp(prefix="velmor-full-")
        res = subprocess.run(["mount", "-t", "tmpfs", "-o", "size=" + size, "tmpfs", mount], capture_output=True,
                             text=True)
        if res.returncode != 0:
            os.rmdir(mount)
            self.skipTest("cannot mount a tmpfs here: " + res.stderr.strip())

        def release():
            subprocess.run(["umount", mount], capture_output=True)
            os.rmdir(mount)
        self.addCleanup(release)
        return mount

    def start(self, args=(), first_run_ok=True, **kw):
        app = Velmor(args, **kw).start()
        self.apps.append(app)
        if first_run_ok:
            answer_first_run_notice(app)
        app.wait_frame()
        return app

    # ---- dialogs driven by keys ----
    def dialog_keys(self, app, title, *steps):
        """Opens nothing itself: waits for the dialog, then types text steps
        (str) and presses key steps (tuple of xdotool key names) into it."""
        dlg = app.wait_dialog(title)
        for step in steps:
            if isinstance(step, tuple):
                app.keys(*step, window_title=title)
            else:
                app.type(step, window_title=title)
        return dlg

    def replace(self, app, pattern, replacement, count):
        """Ctrl+H, both boxes typed, Enter; the count reported is checked."""
        app.keys("ctrl+h")
        dlg = self.dialog_keys(app, "Replace", pattern, ("Tab",), replacement, ("Return",))
        box = app.wait_dialog("Information")
        self.assertEqual(message_text(box), "%d occurences replaced!" % count)
        app.press(box, IDOK)
        app.wait_gone(dlg["hwnd"])


def fill_disk(folder):
    """Fills the rest of folder's disk with one file named "filler"."""
    try:
        with open(os.path.join(folder, "filler"), "wb") as f:
            while True:
                f.write(b"\xee" * 4096)
                f.flush()
    except OSError:
        pass


def main():
    unittest.main(verbosity=2)
