"""Desktop test of a second start while the program runs: it hands the disc
image it was given over to the running player on the session bus and ends
with status 0; the running player plays the new album from track 1, or keeps
its disc and says why when the image cannot be used."""

import os
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))

from desktop import Desktop, wait_until  # noqa: E402
from discs import make_disc_image  # noqa: E402
from program import Quillbay  # noqa: E402

PROGRAM = os.environ["QUILLBAY_PROGRAM"]


def album(folder, title, seconds):
    """A disc image in a folder of its own, its disc titled."""
    os.makedirs(folder)
    cue = make_disc_image(folder, seconds)
    with open(cue) as sheet:
        text = sheet.read()
    with open(cue, "w") as sheet:
        sheet.write('TITLE "%s"\n' % title + text)
    return cue


class HandOverTest(unittest.TestCase):
    def setUp(self):
        self.desktop = Desktop(tray=True, sound=True).__enter__()
        self.addCleanup(self.desktop.close)
        self.first_image = album(os.path.join(self.desktop.dir, "first"), "First Album", [8, 6, 10])
        self.second_image = album(os.path.join(self.desktop.dir, "second"), "Second Album", [5, 7])

    def playerctl(self, *args):
        done = subprocess.run(["playerctl", "-p", "quillbay", *args],
                              env={**os.environ, **self.desktop.env},
                              capture_output=True, text=True, timeout=30)
        return done.stdout.strip()

    def start_first(self):
        program = Quillbay(self.desktop, PROGRAM, {"QUILLBAY_CD": self.first_image})
        window = program.wait_for_main_window()
        wait_until(lambda: self.playerctl("metadata", "xesam:album") == "First Album",
                   what="the first album on the media controls")
        return program, window

    def test_a_second_start_with_another_image_plays_it_in_the_first(self):
        first, window = self.start_first()
        # Named relative to the second start's own folder.
        second = Quillbay(self.desktop, PROGRAM, args=["disc.cue"],
                          cwd=os.path.dirname(self.second_image))
        self.assertEqual(second.exit_code(timeout=60), 0)
        wait_until(lambda: self.playerctl("metadata", "xesam:album") == "Second Album",
                   what="the second album on the media controls")
        wait_until(lambda: self.playerctl("status") == "Playing", what="the new album to play")
        self.assertEqual(self.playerctl("metadata", "xesam:trackNumber"), "1")
        self.assertIsNone(first.process.poll())
        self.desktop.close_window(window)
        self.assertEqual(first.exit_code(), 0)

    def test_an_image_that_cannot_be_used_keeps_the_disc_and_says_why(self):
        first, window = self.start_first()
        broken = os.path.join(self.desktop.dir, "broken.cue")
        with open(broken, "w") as sheet:
            sheet.write("this is not a cue sheet\n")
        second = Quillbay(self.desktop, PROGRAM, args=[broken])
        self.assertEqual(second.exit_code(timeout=60), 0)
        box = wait_until(first.message_box, what="the message on the running window")
        self.assertEqual(self.playerctl("metadata", "xesam:album"), "First Album")
        self.desktop.keys(box, "Return")
        wait_until(lambda: first.message_box() is None, what="the message to close")
        self.assertEqual(self.playerctl("metadata", "xesam:album"), "First Album")
        self.assertIsNone(first.process.poll())
        self.desktop.close_window(window)
        self.assertEqual(first.exit_code(), 0)


if __name__ == "__main__":
    unittest.main()
