"""Desktop test of the CD player pane: the real program on a generated disc
image, with its own Xvfb, session bus, accessibility bus and sound server,
read and pressed through the accessibility interface as a screen reader
would."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))

from desktop import Desktop, wait_until  # noqa: E402
from discs import make_disc_image  # noqa: E402
from program import Quillbay  # noqa: E402

PROGRAM = os.environ["QUILLBAY_PROGRAM"]
TRANSPORT = ["Play", "Pause", "Stop", "Previous track", "Next track", "Rewind", "Fast forward"]


class CdPlayerTest(unittest.TestCase):
    # One desktop for all the tests: the test's accessibility client stays
    # connected to the first accessibility bus it meets.
    @classmethod
    def setUpClass(cls):
        cls.desktop = Desktop(tray=False, sound=True, accessibility=True).__enter__()
        cls.addClassCleanup(cls.desktop.close)
        cls.image = make_disc_image(cls.desktop.dir, [8, 6, 10])

    def connect_accessibility(self):
        """The test's own client reaches the accessibility bus directly. This
        comes after the program has started: with the bus address in its
        environment, Qt would connect without registering."""
        os.environ["AT_SPI_BUS_ADDRESS"] = self.desktop.accessibility_address
        os.environ["DBUS_SESSION_BUS_ADDRESS"] = self.desktop.env["DBUS_SESSION_BUS_ADDRESS"]
        import pyatspi
        self.atspi = pyatspi

    def application(self, program=None):
        """The program on the accessibility bus; given one, that very process."""
        for app in self.atspi.Registry.getDesktop(0):
            if app is not None and app.name.lower() == "quillbay" and (
                    program is None or app.get_process_id() == program.process.pid):
                return app
        return None

    def controls(self, app):
        """The pane's buttons by accessible name, its time box and its two captions."""
        found = {"buttons": {}}

        def walk(node, depth):
            if depth > 12:
                return
            for child in node:
                if child is None:
                    continue
                role = child.getRoleName()
                if role == "push button":
                    found["buttons"][child.name] = child
                elif role == "text" and child.name == "Track and time":
                    found["time"] = child
                elif role == "label" and child.description in ("Disc tracks and total time",
                                                                "Track time"):
                    found[child.description] = child
                walk(child, depth + 1)

        walk(app, 0)
        return found

    def enabled(self, control):
        return control.getState().contains(self.atspi.STATE_ENABLED)

    def text(self, control):
        return control.queryText().getText(0, -1)

    def press(self, button):
        button.queryAction().doAction(0)

    def test_disc_is_read_played_and_ejected(self):
        program = Quillbay(self.desktop, PROGRAM, {"QUILLBAY_CD": self.image,
                                                   "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"})
        program.wait_for_main_window()
        self.connect_accessibility()
        app = wait_until(self.application, what="the program on the accessibility bus")
        c = wait_until(lambda: (found := self.controls(app)) and "time" in found
                       and all(name in found["buttons"] for name in TRANSPORT + ["Eject"])
                       and found, what="the CD pane's controls")
        buttons = c["buttons"]
        summary, track_time = c["Disc tracks and total time"], c["Track time"]

        # Timer2 reads the disc within a second or two of start-up.
        wait_until(lambda: all(self.enabled(buttons[n]) for n in TRANSPORT), timeout=2.0,
                   what="the transport buttons to be enabled")
        self.assertEqual(self.text(c["time"]), "[01] 00:00")
        self.assertEqual(summary.name, "Tracks: 3  Total time: 00:24:00")
        self.assertEqual(track_time.name, "Track time: 00:08:00")

        self.press(buttons["Play"])
        wait_until(lambda: self.text(c["time"]) in ("[01] 00:01", "[01] 00:02", "[01] 00:03"),
                   timeout=5.0, what="the position to advance")
        self.assertIsNone(program.message_box())

        self.press(buttons["Eject"])
        wait_until(lambda: not any(self.enabled(buttons[n]) for n in TRANSPORT), timeout=2.0,
                   what="the transport buttons to be disabled")
        self.assertEqual(self.text(c["time"]), "")
        wait_until(lambda: summary.name == "" and track_time.name == "", timeout=2.0,
                   what="the captions to empty")
        self.assertTrue(self.enabled(buttons["Eject"]))

        self.desktop.close_window(program.main_window())
        self.assertEqual(program.exit_code(), 0)

    def test_disc_named_as_the_argument_is_shown(self):
        """As a file manager's "Open with" starts it: the image as the one
        argument, with no QUILLBAY_CD; and where the variable names another
        disc, the argument's disc is the one shown."""
        two_tracks = os.path.join(self.desktop.dir, "two")
        os.mkdir(two_tracks)
        other = make_disc_image(two_tracks, [5, 5])
        self.connect_accessibility()
        for variable in (None, other):
            program = Quillbay(self.desktop, PROGRAM, {"QUILLBAY_CD": variable,
                                                       "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
                                                       "AT_SPI_BUS_ADDRESS": None},
                               args=[self.image])
            program.wait_for_main_window()
            app = wait_until(lambda: self.application(program),
                             what="the program on the accessibility bus")
            summary = wait_until(lambda: self.controls(app).get("Disc tracks and total time"),
                                 what="the disc summary")
            wait_until(lambda: summary.name == "Tracks: 3  Total time: 00:24:00", timeout=5.0,
                       what="the argument's disc, with QUILLBAY_CD %s" % variable)
            self.desktop.close_window(program.main_window())
            self.assertEqual(program.exit_code(), 0)


if __name__ == "__main__":
    unittest.main()
