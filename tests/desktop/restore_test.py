"""Desktop test of bringing the main window back, under a real window
manager (openbox) with an XEmbed tray (trayer): every way the window leaves
the screen, then every way back, each expecting the window in the normal
state (WM_STATE Normal), shown and active."""

import os
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))

from Xlib import X, display as xdisplay  # noqa: E402

from desktop import Desktop, wait_until  # noqa: E402
from discs import make_disc_image  # noqa: E402
from program import Quillbay  # noqa: E402

PROGRAM = os.environ["QUILLBAY_PROGRAM"]
NORMAL, ICONIC = 1, 3


class ManagedDesktop:
    """What the window manager says of the program's windows. Under openbox
    the program's windows are children of frames, so they are found through
    the manager's client list."""

    def __init__(self, desktop):
        self.desktop = desktop
        self.x = desktop.x
        self.root = self.x.screen().root
        self.atom = self.x.intern_atom

    def clients(self):
        listed = self.root.get_full_property(self.atom("_NET_CLIENT_LIST"), X.AnyPropertyType)
        return [self.x.create_resource_object("window", w) for w in (listed.value if listed else [])]

    def main_window(self, program):
        for window in self.clients():
            try:
                pid = window.get_full_property(self.atom("_NET_WM_PID"), X.AnyPropertyType)
                if pid and pid.value[0] == program.process.pid and \
                        window.get_wm_name() == "Quillbay" and window.get_wm_transient_for() is None:
                    return window
            except Exception:
                continue
        return None

    def wm_state(self, window):
        state = window.get_full_property(self.atom("WM_STATE"), self.atom("WM_STATE"))
        return state.value[0] if state else None

    def active(self):
        active = self.root.get_full_property(self.atom("_NET_ACTIVE_WINDOW"), X.AnyPropertyType)
        return active.value[0] if active and len(active.value) else None

    def in_front(self, window):
        """Normal, viewable and the active window."""
        return self.wm_state(window) == NORMAL and self.desktop.is_mapped(window) \
            and self.active() == window.id


class CoveringWindow:
    """An ordinary window of another client, mapped over the program's."""

    def __init__(self, desktop):
        self.x = xdisplay.Display(desktop.env["DISPLAY"])
        screen = self.x.screen()
        self.window = screen.root.create_window(0, 0, 1280, 800, 0, screen.root_depth,
                                                background_pixel=screen.white_pixel)
        self.window.set_wm_name("cover")
        self.window.map()
        self.x.sync()

    def close(self):
        self.window.destroy()
        self.x.close()


class RestoreTest(unittest.TestCase):
    def setUp(self):
        self.desktop = Desktop(tray=False).__enter__()
        self.addCleanup(self.desktop.close)
        # openbox leaves its settings and session files in the test's home.
        self.desktop.spawn(["openbox", "--sm-disable"], env={"HOME": self.desktop.dir},
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.managed = ManagedDesktop(self.desktop)
        wait_until(lambda: self.managed.root.get_full_property(
            self.desktop.x.intern_atom("_NET_SUPPORTING_WM_CHECK"), X.AnyPropertyType),
            what="the window manager")
        self.desktop.start_tray()
        self.image = make_disc_image(self.desktop.dir, [8, 6, 10])

    def xdotool(self, *args):
        subprocess.run(["xdotool", *args], env={**os.environ, **self.desktop.env}, check=True)

    def touch_icon(self):
        icon = wait_until(lambda: (icons := self.desktop.tray_icons()) and icons[0],
                          what="the docked icon")
        self.desktop.click(*self.desktop.centre(icon))

    def test_every_way_out_and_every_way_back(self):
        program = Quillbay(self.desktop, PROGRAM, {"QUILLBAY_CD": self.image})
        window = wait_until(lambda: (w := self.managed.main_window(program)) and
                            self.managed.in_front(w) and w, timeout=60, what="the main window")
        wait_until(lambda: self.desktop.tray_icons(), what="the icon to dock")

        def minimize_to_tray():
            self.desktop.keys(window, "alt+m")  # Minimize
            wait_until(lambda: not self.desktop.is_mapped(window), what="the window to hide")

        def iconify_by_the_manager():
            self.xdotool("windowminimize", "--sync", str(window.id))
            wait_until(lambda: self.managed.wm_state(window) == ICONIC, what="iconic")

        def tray_lost_and_back():
            minimize_to_tray()
            self.desktop.stop_tray()
            # Without a tray the window comes back minimized.
            wait_until(lambda: self.managed.wm_state(window) == ICONIC,
                       what="the window minimized when the tray went")
            self.desktop.start_tray()
            wait_until(lambda: self.desktop.tray_icons(), timeout=30, what="the icon to dock again")

        covers = []

        def covered():
            covers.append(CoveringWindow(self.desktop))
            wait_until(lambda: self.managed.active() == covers[-1].window.id,
                       what="the other window to take the focus")

        def raise_call():
            self.desktop.bus_call("--dest=org.mpris.MediaPlayer2.quillbay",
                                  "/org/mpris/MediaPlayer2", "org.mpris.MediaPlayer2.Raise")

        def second_start():
            second = Quillbay(self.desktop, PROGRAM, {"QUILLBAY_CD": self.image})
            self.assertEqual(second.exit_code(timeout=60), 0)

        ways_out = [("Minimize", minimize_to_tray), ("the manager's iconify", iconify_by_the_manager),
                    ("tray lost and back", tray_lost_and_back), ("covered", covered)]
        ways_back = [("tray touch", self.touch_icon), ("Raise", raise_call),
                     ("second start", second_start)]
        for out_name, out in ways_out:
            for back_name, back in ways_back:
                with self.subTest(out=out_name, back=back_name):
                    out()
                    back()
                    wait_until(lambda: self.managed.in_front(window), timeout=30,
                               what="the window in front after %s, %s" % (out_name, back_name))
                    for cover in covers:
                        cover.close()
                    covers.clear()
                    self.assertIsNone(program.process.poll())

        self.desktop.close_window(window)
        self.assertEqual(program.exit_code(), 0)


if __name__ == "__main__":
    unittest.main()
