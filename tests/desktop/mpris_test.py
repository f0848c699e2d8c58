"""Desktop test of the desktop's media controls: the real program on a
generated disc image with names, on a private session bus and sound server,
driven by playerctl as a panel or media keys would drive it. The sink's
recording tells which track sounds; a stand-in screen saver service records
the inhibitions; pactl shows how the sound server names the stream."""

import os
import select
import struct
import subprocess
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))

from desktop import Desktop, wait_until  # noqa: E402
from discs import make_disc_image  # noqa: E402
from program import Quillbay  # noqa: E402

PROGRAM = os.environ["QUILLBAY_PROGRAM"]
SINK = "quillbay_test"
TITLES = ["Morning", "Noon", "Evening"]


def add_names(cue):
    """Gives the disc and each track a title, and the disc a performer."""
    lines = []
    track = 0
    with open(cue) as sheet:
        for line in sheet:
            lines.append(line)
            if line.strip().startswith("TRACK"):
                lines.append('    TITLE "%s"\n' % TITLES[track])
                track += 1
    with open(cue, "w") as sheet:
        sheet.write('TITLE "A Day"\nPERFORMER "The Hours"\n' + "".join(lines))


def tone(samples):
    """The frequency of a recorded tone from the zero crossings of its left
    channel over the loud part; 0 for silence."""
    left = samples[0::2]
    loud = [i for i, v in enumerate(left) if abs(v) > 3000]
    if len(loud) < 4410:
        return 0
    part = left[loud[0]:loud[-1]]
    crossings = sum(1 for a, b in zip(part, part[1:]) if a < 0 <= b)
    return crossings * 44100 / len(part)


class MprisTest(unittest.TestCase):
    def setUp(self):
        self.desktop = Desktop(tray=False, sound=True).__enter__()
        self.addCleanup(self.desktop.close)
        self.image = make_disc_image(self.desktop.dir, [12, 12, 4])
        add_names(self.image)
        self.inhibitions = os.path.join(self.desktop.dir, "inhibitions.log")
        service = self.desktop.spawn(
            ["/usr/bin/python3", os.path.join(os.path.dirname(__file__),
                                              "screensaver_service.py"), self.inhibitions],
            stdout=subprocess.PIPE, text=True)
        self.assertEqual(service.stdout.readline().strip(), "ready")

    def env(self):
        return {**os.environ, **self.desktop.env}

    def playerctl(self, *args):
        result = subprocess.run(["playerctl", "-p", "quillbay", *args], env=self.env(),
                                capture_output=True, text=True, timeout=30)
        return result.stdout.strip()

    def record(self, seconds):
        """What the sink plays over the given time (nothing while it is idle)."""
        parec = self.desktop.spawn(["parec", "--device=%s.monitor" % SINK, "--format=s16le",
                                    "--channels=2", "--rate=44100", "--raw"],
                                   stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        data = b""
        deadline = time.monotonic() + seconds
        while (left := deadline - time.monotonic()) > 0:
            ready, _, _ = select.select([parec.stdout], [], [], left)
            if ready:
                data += os.read(parec.stdout.fileno(), 65536)
        parec.terminate()
        parec.wait()
        data = data[:len(data) // 4 * 4]
        return struct.unpack("<%dh" % (len(data) // 2), data)

    def hear(self, frequency):
        """Checks that the sink plays the tone. A recording that starts late on
        a loaded machine may catch too little of it, so it is taken again, for
        a few seconds at most (the track runs on meanwhile)."""
        heard = []
        deadline = time.monotonic() + 6
        while time.monotonic() < deadline:
            heard.append(tone(self.record(1.5)))
            if abs(heard[-1] - frequency) <= 10:
                return
        self.fail("expected a tone of %d Hz, heard %s" % (frequency, heard))

    def inhibition_log(self):
        try:
            with open(self.inhibitions) as log:
                return [line.split()[0] for line in log]
        except FileNotFoundError:
            return []

    def watch_signals(self):
        """Starts recording the signals the player sends, as a panel sees them."""
        self.signal_log = os.path.join(self.desktop.dir, "signals.log")
        with open(self.signal_log, "w") as log:
            self.desktop.spawn(["dbus-monitor", "--session",
                                "type='signal',path='/org/mpris/MediaPlayer2'"],
                               env=self.env(), stdout=log, stderr=subprocess.DEVNULL)
        wait_until(lambda: "NameAcquired" in self.read_signal_log(), what="the bus monitor")

    def read_signal_log(self):
        with open(self.signal_log) as log:
            return log.read()

    def signals(self):
        """The player's signals so far: each as its member and the text of its body."""
        blocks = []
        for line in self.read_signal_log().splitlines():
            if line.startswith("signal "):
                member = line.split("member=")[1]
                blocks.append([member, ""] if "path=/org/mpris/MediaPlayer2;" in line else None)
            elif blocks and blocks[-1] is not None:
                blocks[-1][1] += " ".join(line.split()) + " "
        return [tuple(block) for block in blocks if block is not None]

    def sink_input(self):
        """The properties of the program's stream, as the sound server lists them."""
        listing = subprocess.run(["pactl", "list", "sink-inputs"], env=self.env(),
                                 capture_output=True, text=True, check=True).stdout
        properties = {}
        for line in listing.splitlines():
            if " = " in line:
                key, value = line.strip().split(" = ", 1)
                properties[key] = value.strip('"')
        return properties

    def test_playerctl_drives_the_player(self):
        program = Quillbay(self.desktop, PROGRAM, {"QUILLBAY_CD": self.image})
        program.wait_for_main_window()
        wait_until(lambda: "quillbay" in subprocess.run(
            ["playerctl", "-l"], env=self.env(), capture_output=True, text=True).stdout.split(),
            what="playerctl to list the player")
        wait_until(lambda: self.playerctl("metadata", "xesam:title") == "Morning", timeout=60,
                   what="the disc to be read")
        self.assertEqual(self.playerctl("status"), "Stopped")
        self.assertEqual(self.playerctl("metadata", "xesam:album"), "A Day")
        self.assertEqual(self.playerctl("metadata", "xesam:artist"), "The Hours")
        self.assertEqual(self.inhibition_log(), [])
        self.watch_signals()

        self.playerctl("play")
        wait_until(lambda: self.playerctl("status") == "Playing", what="playing")
        wait_until(lambda: self.inhibition_log() == ["Inhibit"], what="the inhibition")
        self.hear(400)
        wait_until(lambda: float(self.playerctl("position") or 0) >= 1.0,
                   what="the position to move on")

        self.playerctl("next")
        wait_until(lambda: self.playerctl("metadata", "xesam:title") == "Noon",
                   what="the next track")
        self.assertEqual(self.playerctl("metadata", "xesam:trackNumber"), "2")
        self.assertEqual(self.playerctl("status"), "Playing")
        self.hear(500)
        # Over seconds of playback the bus heard only the two changes, each
        # with just what changed: no signal per tick, no Seeked without a jump.
        sent = self.signals()
        self.assertEqual([member for member, _ in sent], ["PropertiesChanged"] * 2, sent)
        self.assertEqual(sent[0][1], 'string "org.mpris.MediaPlayer2.Player" array [ '
                         'dict entry( string "PlaybackStatus" variant string "Playing" ) ] '
                         'array [ ] ')
        for expected in ['string "Metadata"', 'string "mpris:length" variant int64 12000000',
                         'object path "/io/github/quillbay/Quillbay/Track/2"',
                         'string "xesam:title" variant string "Noon"',
                         'string "xesam:trackNumber" variant int32 2']:
            self.assertIn(expected, sent[1][1])
        self.assertNotIn("PlaybackStatus", sent[1][1])
        stream = wait_until(lambda: (p := self.sink_input()).get("media.name", "").endswith(
            "Noon") and p, what="the stream to be named after track 2")
        self.assertEqual(stream["media.name"], "Quillbay \u2014 track 2: Noon")
        self.assertEqual(stream["media.role"], "music")
        self.assertEqual(stream["application.name"], "Quillbay")
        # The desktop entry's id, the one MPRIS's DesktopEntry gives too.
        self.assertEqual(stream["application.id"], "io.github.quillbay.quillbay")
        self.assertIn('"io.github.quillbay.quillbay"', self.desktop.bus_call(
            "--dest=org.mpris.MediaPlayer2.quillbay", "/org/mpris/MediaPlayer2",
            "org.freedesktop.DBus.Properties.Get", "string:org.mpris.MediaPlayer2",
            "string:DesktopEntry"))
        self.assertEqual(stream["application.icon_name"], "quillbay")

        self.playerctl("pause")
        wait_until(lambda: self.playerctl("status") == "Paused", what="paused")
        wait_until(lambda: self.inhibition_log() == ["Inhibit", "UnInhibit"],
                   what="the inhibition to be released on pause")
        wait_until(lambda: 'string "PlaybackStatus" variant string "Paused"' in
                   self.signals()[-1][1], what="PropertiesChanged to say paused")
        paused_at = float(self.playerctl("position"))
        self.assertEqual(tone(self.record(1.0)), 0)
        self.assertEqual(float(self.playerctl("position")), paused_at)

        # Played on to the end of the disc, the inhibition goes again.
        self.playerctl("play")
        wait_until(lambda: self.inhibition_log()[-1:] == ["Inhibit"], what="inhibited again")
        wait_until(lambda: self.playerctl("status") == "Stopped", timeout=30,
                   what="the disc to end")
        wait_until(lambda: self.inhibition_log() == ["Inhibit", "UnInhibit"] * 2,
                   what="the inhibition to be released at the end")

        # Quit from the desktop is answered, and then the program ends.
        self.desktop.bus_call("--dest=org.mpris.MediaPlayer2.quillbay", "/org/mpris/MediaPlayer2",
                              "org.mpris.MediaPlayer2.Quit")
        self.assertEqual(program.exit_code(), 0)


if __name__ == "__main__":
    unittest.main()
