"""F1 opens the help file beside the program, or says it is missing."""
import html.parser
import os
import re
import shutil
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from velmor_e2e import BUILD, EXE, E2ETest, IDOK, main, message_text, wait_for, windows  # noqa: E402

CHM = os.path.join(BUILD, "Velmor.chm")
HELP = os.path.join(os.path.dirname(__file__), "..", "..", "help")


class _Links(html.parser.HTMLParser):
    """The href targets and the anchor names of one page, and the links that
    stand in the list after its "Contents" heading."""

    def __init__(self):
        super().__init__()
        self.links, self.names, self.contents = [], set(), []
        self._heading, self._in_contents = None, False

    def handle_starttag(self, tag, attrs):
        a = dict(attrs)
        if tag in ("h1", "h2", "h3"):
            self._heading = ""
            self._in_contents = False
        if tag == "a" and "name" in a:
            self.names.add(a["name"])
        if tag == "a" and "href" in a:
            self.links.append(a["href"])
            if self._in_contents:
                self.contents.append(a["href"])

    def handle_data(self, data):
        if self._heading is not None:
            self._heading += data

    def handle_endtag(self, tag):
        if tag in ("h1", "h2", "h3") and self._heading is not None:
            self._in_contents = self._heading.strip() == "Contents"
            self._heading = None
        elif tag == "ul":
            self._in_contents = False


def _parse(name):
    parser = _Links()
    with open(os.path.join(HELP, name), encoding="cp1252") as f:
        parser.feed(f.read())
    return parser


class HelpContents(unittest.TestCase):
    """Every page of the help is listed and reachable from its contents."""

    def setUp(self):
        self.pages = sorted(n for n in os.listdir(HELP) if n.endswith(".html"))
        with open(os.path.join(HELP, "Velmor.hhp"), encoding="cp1252") as f:
            project = f.read()
        files = project.split("[FILES]", 1)[1]
        self.project_files = [line.strip() for line in files.splitlines() if line.strip()]
        with open(os.path.join(HELP, "Velmor.hhc"), encoding="cp1252") as f:
            self.toc = re.findall(r'<param name="Local" value="([^"]+)">', f.read())

    def test_project_and_table_of_contents_hold_every_page(self):
        self.assertIn("index.html", self.pages)
        self.assertEqual(sorted(self.project_files), self.pages)
        self.assertEqual(sorted(self.toc), self.pages)

    def test_index_contents_link_every_other_page(self):
        listed = [link.split("#")[0] for link in _parse("index.html").contents]
        self.assertEqual(len(listed), len(set(listed)), listed)
        self.assertEqual(sorted(listed), [p for p in self.pages if p != "index.html"])

    def test_links_between_pages_resolve(self):
        parsed = {page: _parse(page) for page in self.pages}
        for page, links in parsed.items():
            for link in links.links:
                if re.match(r"[a-z]+:", link):
                    continue
                target, _, anchor = link.partition("#")
                target = target or page
                self.assertIn(target, parsed, "%s links to %s" % (page, link))
                if anchor:
                    self.assertIn(anchor, parsed[target].names, "%s links to %s" % (page, link))

    def test_compiled_file_holds_every_page(self):
        with open(CHM, "rb") as f:
            chm = f.read()
        # The directory of a compiled help file lists its pages by name, uncompressed.
        missing = [page for page in self.pages if ("/" + page).encode() not in chm]
        self.assertEqual(missing, [])


class Help(E2ETest):
    def test_f1_opens_the_help_window(self):
        self.assertTrue(os.path.exists(CHM), "the build makes Velmor.chm beside Velmor.exe")
        app = self.start()
        app.wait_title("Velmor - [Untitled]")
        before = {w["hwnd"] for w in windows()}
        app.keys("F1")
        end = time.time() + 20
        new = []
        while time.time() < end and not new:
            new = [w for w in windows() if w["hwnd"] not in before]
            time.sleep(0.2)
        self.assertTrue(new, "no help window appeared")
        # Without Wine's HTML engine the help viewer keeps the thread busy for
        # some seconds after its window appears: wait until the frame answers.
        end = time.time() + 60
        while time.time() < end and not app.frame_title():
            time.sleep(0.5)
        new = [w for w in windows() if w["hwnd"] not in before]
        titles = [(w["class"], w["title"]) for w in new]
        self.assertFalse(any(w["title"] == "Error" for w in new), titles)
        self.assertTrue(any(w["class"] == "HH Parent" or w["title"] == "Velmor Help" for w in new), titles)
        # Alt+F4 may reach the help window first; the frame closes on the next.
        for _ in range(3):
            if not app.running():
                break
            open_before = {w["hwnd"] for w in windows()}
            app.keys("alt+F4", window_title=app.frame_title())
            wait_for(lambda: not app.running() or {w["hwnd"] for w in windows()} != open_before, timeout=15,
                     what="Alt+F4 to close a window")
        self.assertEqual(app.wait_exit(), 0)

    def test_f1_without_the_file_reports_it(self):
        exe = os.path.join(self.tmp.path, "Velmor.exe")
        shutil.copy(EXE, exe)
        app = self.start(exe=exe)
        app.wait_title("Velmor - [Untitled]")
        app.keys("F1")
        box = app.wait_dialog("Error")
        self.assertEqual(message_text(box), "Helpfile could not be found!")
        app.press(box, IDOK)
        app.wait_gone(box["hwnd"])
        app.keys("alt+F4")
        self.assertEqual(app.wait_exit(), 0)


if __name__ == "__main__":
    main()
