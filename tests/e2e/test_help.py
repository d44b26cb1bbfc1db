"""F1 opens the help file beside the program, or says it is missing."""
import os
import shutil
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
from velmor_e2e import BUILD, EXE, E2ETest, IDOK, main, message_text, windows  # noqa: E402

CHM = os.path.join(BUILD, "Velmor.chm")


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
            app.keys("alt+F4", window_title=app.frame_title())
            time.sleep(1)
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
