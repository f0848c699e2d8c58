"""Desktop test of "Start Screen Saver" against each screen saver a Linux
desktop may have: a stand-in for each session bus service, a running
xscreensaver, and none at all; each with a tray to hide to and without."""

import os
import subprocess
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))

from Xlib import X  # noqa: E402

from desktop import Desktop, wait_until  # noqa: E402
from discs import make_disc_image  # noqa: E402
from program import Quillbay  # noqa: E402

PROGRAM = os.environ["QUILLBAY_PROGRAM"]
HERE = os.path.dirname(__file__)


class ScreenSaverTest(unittest.TestCase):
    def start_desktop(self, tray):
        self.desktop = Desktop(tray=tray).__enter__()
        self.addCleanup(self.desktop.close)
        # The X server's own screen saver is off, as xscreensaver and most
        # desktops leave it: it must not be what answers.
        self.desktop.x.set_screen_saver(0, 0, X.DefaultBlanking, X.DefaultExposures)
        self.desktop.x.sync()
        self.log = os.path.join(self.desktop.dir, "screensaver.log")

    def env(self):
        return {**os.environ, **self.desktop.env, "HOME": self.desktop.dir}

    def bus_service(self, name):
        service = self.desktop.spawn(["/usr/bin/python3", os.path.join(HERE, "screensaver_service.py"),
                                      self.log, name], stdout=subprocess.PIPE, text=True)
        self.assertEqual(service.stdout.readline().strip(), "ready")

    def xscreensaver(self):
        self.desktop.spawn(["xscreensaver", "-no-splash"], env={"HOME": self.desktop.dir},
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_until(lambda: subprocess.run(["xscreensaver-command", "-version"], env=self.env(),
                                          capture_output=True).returncode == 0,
                   what="xscreensaver")

    def blanked(self):
        done = subprocess.run(["xscreensaver-command", "-time"], env=self.env(),
                              capture_output=True, text=True)
        return "blanked" in done.stdout or "locked" in done.stdout

    def logged(self):
        if not os.path.exists(self.log):
            return []
        with open(self.log) as log:
            return log.read().splitlines()

    def saver_click(self, tray):
        image = make_disc_image(self.desktop.dir, [8, 6, 10])
        self.program = Quillbay(self.desktop, PROGRAM, {"QUILLBAY_CD": image})
        self.window = self.program.wait_for_main_window()
        if tray:
            wait_until(lambda: self.desktop.tray_icons(), what="the icon to dock")
        self.program.menu("v")  # Start Screen Saver

    def settle(self):
        # A box, or the window coming back, would have come by now: the
        # program answers a round trip only after what it did before.
        time.sleep(1.0)
        self.desktop.x.sync()

    def finish(self):
        self.desktop.close_window(self.window)
        self.assertEqual(self.program.exit_code(), 0)

    def test_each_screen_saver_with_and_without_a_tray(self):
        cases = [
            ("freedesktop service", lambda: self.bus_service("org.freedesktop.ScreenSaver"),
             lambda: self.logged() == ["SetActive true"]),
            ("GNOME service", lambda: self.bus_service("org.gnome.ScreenSaver"),
             lambda: self.logged() == ["GNOME SetActive true"]),
            ("xscreensaver", self.xscreensaver, self.blanked),
        ]
        for tray in (True, False):
            for name, start_saver, started in cases:
                with self.subTest(saver=name, tray=tray):
                    self.start_desktop(tray)
                    start_saver()
                    self.saver_click(tray)
                    wait_until(started, what=name + " to start")
                    self.settle()
                    self.assertIsNone(self.program.message_box())
                    # Hidden to the tray; without one the window stays.
                    self.assertEqual(self.desktop.is_mapped(self.window), not tray)
                    self.finish()
                    self.desktop.close()

    def test_none_answering_keeps_a_hidden_window_hidden_and_tells_a_shown_one(self):
        self.start_desktop(tray=True)
        self.saver_click(tray=True)
        wait_until(lambda: not self.desktop.is_mapped(self.window), what="the window to hide")
        self.settle()
        self.assertIsNone(self.program.message_box())
        self.assertFalse(self.desktop.is_mapped(self.window))
        self.desktop.click(*self.desktop.centre(self.desktop.tray_icons()[0]))
        wait_until(lambda: self.desktop.is_mapped(self.window), what="the window to come back")
        self.finish()
        self.desktop.close()

        self.start_desktop(tray=False)
        self.saver_click(tray=False)
        box = wait_until(self.program.message_box, what="the message")
        self.assertTrue(self.desktop.is_mapped(self.window))
        self.desktop.keys(box, "Return")
        wait_until(lambda: self.program.message_box() is None, what="the message to close")
        self.assertTrue(self.desktop.is_mapped(self.window))
        self.finish()


if __name__ == "__main__":
    unittest.main()
