"""Saves of what is held open (read where needed) killed at spread moments:
bytes overwritten at both ends of a 64 MiB file, the two changed ranges
written in place behind a recovery file; and a 32 MiB block of it that grew,
written around into a new file that takes the file's place (save_crash.py
runs the campaigns; its whole save of the same file is the streamed kind)."""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from save_crash import Campaign, kinds  # noqa: E402
from velmor_e2e import E2ETest, main  # noqa: E402

KINDS = {k.name: k for k in kinds()}


class SaveCrashInPlace(E2ETest):
    def setUp(self):
        super().setUp()
        app = self.start()
        app.keys("alt+F4")
        self.assertEqual(app.wait_exit(), 0)

    def test_overwrites_saved_in_place(self):
        campaign = Campaign(self, KINDS["overwrites in place"])
        inode = os.stat(campaign.path("doc.bin")).st_ino
        seen = campaign.run()
        # Kills before and after the writes, and every save wrote the same
        # file in place (a streamed save would have given it a new inode).
        self.assertGreater(seen["old"], 0)
        self.assertGreater(seen["new"], 0)
        self.assertEqual(os.stat(campaign.path("doc.bin")).st_ino, inode)

    def test_grown_held_block(self):
        # Each kill's outcome is checked inside; how the kills fall depends
        # on the machine's load (a save of under 0.1 s), so no spread is
        # required here.
        Campaign(self, KINDS["grown held block"]).run()


if __name__ == "__main__":
    main()
