"""Desktop test of the MPRIS Volume: set from playerctl it reaches the sound
server's stream (what pactl lists for the sink input), and a change made in
the mixer comes back to the desktop's media controls."""

import os
import re
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))

from desktop import Desktop, wait_until  # noqa: E402
from discs import make_disc_image  # noqa: E402
from program import Quillbay  # noqa: E402

PROGRAM = os.environ["QUILLBAY_PROGRAM"]


class VolumeTest(unittest.TestCase):
    def setUp(self):
        self.desktop = Desktop(tray=False, sound=True).__enter__()
        self.addCleanup(self.desktop.close)
        self.image = make_disc_image(self.desktop.dir, [30, 30])

    def run_tool(self, *args):
        done = subprocess.run(list(args), env={**os.environ, **self.desktop.env},
                              capture_output=True, text=True, timeout=30)
        return done.stdout.strip()

    def playerctl(self, *args):
        return self.run_tool("playerctl", "-p", "quillbay", *args)

    def stream(self):
        """The program's sink input: its index and its volume in percent."""
        listing = self.run_tool("pactl", "list", "sink-inputs")
        for block in listing.split("Sink Input #")[1:]:
            if 'application.name = "Quillbay"' in block:
                index = int(block.split()[0])
                percents = [int(p) for p in re.findall(r"(\d+)%", block.split("Volume:")[1]
                                                       .splitlines()[0])]
                return index, percents
        return None

    def test_volume_both_ways(self):
        program = Quillbay(self.desktop, PROGRAM, {"QUILLBAY_CD": self.image})
        window = program.wait_for_main_window()
        wait_until(lambda: self.playerctl("metadata", "xesam:trackNumber") == "1",
                   what="the disc read")
        self.assertEqual(self.playerctl("volume"), "1.000000")

        # Asked for before anything plays, it is the volume the stream starts with.
        self.playerctl("volume", "0.4")
        wait_until(lambda: self.playerctl("volume") == "0.400000", what="the volume asked for")
        self.playerctl("play")
        wait_until(lambda: (s := self.stream()) and s[1] == [40, 40], what="the stream at 40 %")

        self.playerctl("volume", "0.25")
        wait_until(lambda: (s := self.stream()) and s[1] == [25, 25], what="the stream at 25 %")

        # The mixer's change is what the media controls show next.
        index, _ = self.stream()
        self.run_tool("pactl", "set-sink-input-volume", str(index), "70%")
        wait_until(lambda: self.playerctl("volume") == "0.700000", what="the mixer's volume")

        # Out of range is taken as the nearer end.
        self.playerctl("volume", "1.5")
        wait_until(lambda: (s := self.stream()) and s[1] == [100, 100], what="the stream at 100 %")

        self.desktop.close_window(window)
        self.assertEqual(program.exit_code(), 0)


if __name__ == "__main__":
    unittest.main()
