"""Saves killed at spread moments: a grown block written back, plain and into
a file with a second hard link, Save Selection onto an existing file and the
hexdump export onto an existing file (save_crash.py runs the campaigns)."""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from save_crash import Campaign, kinds  # noqa: E402
from velmor_e2e import E2ETest, main  # noqa: E402

KINDS = {k.name: k for k in kinds()}


class SaveCrashBlocks(E2ETest):
    def setUp(self):
        super().setUp()
        # Options written once, so that no start shows the first-run notice.
        app = self.start()
        app.keys("alt+F4")
        self.assertEqual(app.wait_exit(), 0)

    def test_grown_block(self):
        Campaign(self, KINDS["grown block"]).run()

    def test_grown_block_with_a_second_hard_link(self):
        seen = Campaign(self, KINDS["grown block, second hard link"]).run()
        self.assertGreater(seen["asked"], 0)  # some kill found the file half written

    def test_save_selection_onto_an_existing_file(self):
        Campaign(self, KINDS["Save Selection onto an existing file"]).run()

    def test_hexdump_export_onto_an_existing_file(self):
        Campaign(self, KINDS["hexdump export onto an existing file"]).run()


if __name__ == "__main__":
    main()
