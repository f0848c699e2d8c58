"""Desktop test of the alarm: set through its input box, it rings with its
message on screen and a sound in the sound server while the main window is
hidden to its tray icon, under a private Xvfb."""

import array
import datetime
import os
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))

from desktop import Desktop, wait_until  # noqa: E402
from discs import make_disc_image  # noqa: E402
from program import Quillbay  # noqa: E402

PROGRAM = os.environ["QUILLBAY_PROGRAM"]
RATE = 44100


class ClockTest(unittest.TestCase):
    def setUp(self):
        self.desktop = Desktop(tray=True, sound=True).__enter__()
        self.addCleanup(self.desktop.close)
        image = make_disc_image(self.desktop.dir, [40])
        self.program = Quillbay(self.desktop, PROGRAM,
                                {"QUILLBAY_CD": image, "LC_ALL": "C.UTF-8", "TZ": "UTC"})

    def record_sound(self):
        """Records everything played through the sound server from now on into
        a file; returns its path. A stream of silence keeps the sink running,
        since an idle sink gives its monitor nothing to record."""
        path = os.path.join(self.desktop.dir, "sink.raw")
        recording = open(path, "wb")
        silence = open("/dev/zero", "rb")
        self.addCleanup(recording.close)
        self.addCleanup(silence.close)
        stream = ["--raw", "--format=s16le", "--channels=1", "--rate=%d" % RATE,
                  "--latency-msec=20"]
        self.desktop.spawn(["pacat", *stream], stdin=silence)
        self.desktop.spawn(["parec", "--device=quillbay_test.monitor", *stream],
                           stdout=recording)
        return path

    @staticmethod
    def loud_seconds(path):
        """How long the recording is loud (beyond a tenth of full scale)."""
        samples = array.array("h")
        with open(path, "rb") as recording:
            data = recording.read()
        samples.frombytes(data[:len(data) // 2 * 2])
        return sum(1 for s in samples if abs(s) > 3000) / RATE

    def mapped(self, title, transient):
        window = self.program._top_level(title, transient)
        return window if self.desktop.is_mapped(window) else None

    def other_window(self, title, main):
        """A mapped window of the program with that title that neither is main
        nor belongs to it."""
        for window in self.program.own_windows():
            try:
                owner = window.get_wm_transient_for()
                if window.id != main.id and window.get_wm_name() == title \
                        and (owner is None or owner.id != main.id) \
                        and self.desktop.is_mapped(window):
                    return window
            except Exception:
                continue
        return None

    def test_alarm_rings_while_the_window_is_hidden(self):
        window = self.program.wait_for_main_window()
        recording = self.record_sound()
        self.program.menu("t")  # Set Alarm Time
        box = wait_until(lambda: self.mapped("Enter Alarm Time", transient=True),
                         what="the alarm input box")
        now = datetime.datetime.now(datetime.timezone.utc)
        due = now + datetime.timedelta(seconds=8)
        if due.date() != now.date():  # a time past midnight would be due at once
            time.sleep(10)
            due = datetime.datetime.now(datetime.timezone.utc) + datetime.timedelta(seconds=8)
        typed = [{":": "colon"}.get(c, c) for c in due.strftime("%H:%M:%S")]
        self.desktop.keys(box, "ctrl+a", *typed, "Return")
        wait_until(lambda: not self.mapped("Enter Alarm Time", transient=True),
                   what="the input box to close")

        # With a tray host showing the icon, Minimize hides the window to it.
        wait_until(self.desktop.tray_icons, what="the tray icon")
        self.program.menu("m")
        wait_until(lambda: not self.desktop.is_mapped(window), what="the window to hide")

        # The reminder stands on its own, since its window is not to be seen.
        reminder = wait_until(lambda: self.other_window("Quillbay", window),
                              timeout=30, what="the alarm message")
        self.assertFalse(self.desktop.is_mapped(window))
        # The beeps are heard even where the X server's bell is silent, as
        # under Xvfb: about a second of tone, of which a good part is loud.
        wait_until(lambda: self.loud_seconds(recording) > 0.25, timeout=10,
                   what="the alarm to sound")
        self.desktop.keys(reminder, "Return")
        wait_until(lambda: not self.desktop.is_mapped(reminder), what="the message to close")
        self.assertIsNone(self.program.process.poll())
        # Closed while hidden to the tray, the program ends as usual.
        self.desktop.close_window(window)
        self.assertEqual(self.program.exit_code(), 0)


if __name__ == "__main__":
    unittest.main()
