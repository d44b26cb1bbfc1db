"""Saves killed at spread moments: a whole file, one with a second hard
link, one reached through a symbolic link whose target's path cannot be had,
and with backups (save_crash.py runs the campaigns)."""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from save_crash import Campaign, kinds  # noqa: E402
from velmor_e2e import E2ETest, main  # noqa: E402

KINDS = {k.name: k for k in kinds()}


class SaveCrash(E2ETest):
    def setUp(self):
        super().setUp()
        # Options written once, so that no start shows the first-run notice.
        app = self.start()
        app.keys("alt+F4")
        self.assertEqual(app.wait_exit(), 0)

    def campaign(self, name):
        return Campaign(self, KINDS[name]).run()

    def test_whole_save(self):
        self.campaign("whole")

    def test_whole_save_with_a_second_hard_link(self):
        seen = self.campaign("whole, second hard link")
        self.assertGreater(seen["asked"], 0)  # some kill found the file half written

    def test_save_through_a_symbolic_link(self):
        seen = self.campaign("through a symbolic link")
        self.assertGreater(seen["asked"], 0)

    def test_save_with_backups(self):
        self.campaign("with backups")


if __name__ == "__main__":
    main()
