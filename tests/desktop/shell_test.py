"""Desktop tests of the tray icon, the window commands and every way the
program ends, under a private Xvfb with an XEmbed tray and session bus."""

import os
import shutil
import subprocess
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))

from desktop import Desktop, wait_until  # noqa: E402
from discs import make_disc_image  # noqa: E402
from program import Quillbay  # noqa: E402
from window_manager import IconifyingManager  # noqa: E402
from Xlib import X  # noqa: E402

PROGRAM = os.environ["QUILLBAY_PROGRAM"]


class ShellTest(unittest.TestCase):
    def setUp(self):
        self.desktop = Desktop(tray=True).__enter__()
        self.addCleanup(self.desktop.close)
        self.image = make_disc_image(self.desktop.dir, [8, 6, 10])

    def start(self, **env):
        return Quillbay(self.desktop, PROGRAM, {"QUILLBAY_CD": self.image, **env})

    def assert_icon_docked(self):
        wait_until(lambda: len(self.desktop.tray_icons()) == 1, what="one docked icon")

    def assert_no_icon(self):
        wait_until(lambda: not self.desktop.tray_icons(), what="the icon to be gone")

    def start_screen_saver_service(self, desktop):
        """The session bus's screen saver; returns the log of its calls."""
        log = os.path.join(desktop.dir, "screensaver.log")
        service = desktop.spawn(["/usr/bin/python3",
                                 os.path.join(os.path.dirname(__file__),
                                              "screensaver_service.py"), log],
                                stdout=subprocess.PIPE, text=True)
        self.assertEqual(service.stdout.readline().strip(), "ready")
        return log

    def wait_for_calls(self, log, calls):
        wait_until(lambda: os.path.exists(log), what="the screen saver call")
        time.sleep(0.5)  # a second call, or the window hiding, would come by now
        with open(log) as logged:
            self.assertEqual(logged.read().splitlines(), calls)

    def new_desktop(self, **kwargs):
        desktop = Desktop(**kwargs).__enter__()
        self.addCleanup(desktop.close)
        return desktop

    def test_minimize_screen_saver_and_closing(self):
        log = self.start_screen_saver_service(self.desktop)

        program = self.start()
        window = program.wait_for_main_window()
        self.assert_icon_docked()

        program.menu("m")  # Minimize
        wait_until(lambda: not self.desktop.is_mapped(window), what="the window to hide")
        icon = self.desktop.tray_icons()[0]
        self.desktop.click(*self.desktop.centre(icon))
        wait_until(lambda: self.desktop.is_mapped(window), what="the window to come back")

        program.menu("v")  # Start Screen Saver
        wait_until(lambda: not self.desktop.is_mapped(window), what="the window to hide")
        self.wait_for_calls(log, ["SetActive true"])
        self.assertFalse(self.desktop.is_mapped(window))

        self.desktop.click(*self.desktop.centre(self.desktop.tray_icons()[0]))
        wait_until(lambda: self.desktop.is_mapped(window), what="the window to come back")
        self.desktop.close_window(window)
        self.assertEqual(program.exit_code(), 0)
        self.assert_no_icon()

    def tooltips(self, program):
        """The program's mapped tooltip windows."""
        kind = self.desktop.x.intern_atom("_NET_WM_WINDOW_TYPE")
        tooltip = self.desktop.x.intern_atom("_NET_WM_WINDOW_TYPE_TOOLTIP")
        found = []
        for window in program.own_windows():
            try:
                types = window.get_full_property(kind, X.AnyPropertyType)
            except Exception:
                continue
            if types and tooltip in types.value and self.desktop.is_mapped(window):
                found.append(window)
        return found

    def test_the_pointer_merely_moved_over_the_icon_brings_the_window_back(self):
        program = self.start()
        window = program.wait_for_main_window()
        self.assert_icon_docked()
        program.menu("m")  # Minimize
        wait_until(lambda: not self.desktop.is_mapped(window), what="the window to hide")

        x, y = self.desktop.centre(self.desktop.tray_icons()[0])
        subprocess.run(["xdotool", "mousemove", str(x), str(y)],
                       env={**os.environ, **self.desktop.env}, check=True)
        wait_until(lambda: self.desktop.is_mapped(window), what="the window to come back")
        # Resting on the icon shows its tip; leaving it takes the tip away.
        wait_until(lambda: self.tooltips(program), what="the icon's tip")
        subprocess.run(["xdotool", "mousemove", "0", "0"],
                       env={**os.environ, **self.desktop.env}, check=True)
        wait_until(lambda: not self.tooltips(program), what="the tip to go")
        self.desktop.close_window(window)
        self.assertEqual(program.exit_code(), 0)

    def test_restoring_plays_no_collapse(self):
        program = self.start()
        window = program.wait_for_main_window()
        manager = IconifyingManager(self.desktop, window)
        self.addCleanup(manager.close)

        def titles():
            return [e[1] for e in manager.take_events() if e[0] == "title"]

        # Minimizing: the collapse series, then the time in the title.
        manager.iconify()
        time_title = wait_until(lambda: next((t for t in titles() if t != "Quillbay"), None),
                                what="the time in the title")
        self.assertEqual(manager.seen, [("overlay",), ("title", time_title)])

        # Restoring, mapped while still iconic: the name comes back and
        # nothing is drawn. Everything the program did before setting the
        # title has arrived by the time the title has.
        manager.seen.clear()
        manager.restore()
        wait_until(lambda: "Quillbay" in titles(), what="the name in the title")
        self.assertNotIn(("overlay",), manager.seen)
        self.assertEqual(manager.seen[-1], ("title", "Quillbay"))
        self.assertTrue(self.desktop.is_mapped(window))

        self.desktop.close_window(window)
        self.assertEqual(program.exit_code(), 0)

    def test_second_instance_ends_at_once(self):
        first = self.start()
        first.wait_for_main_window()
        self.assert_icon_docked()

        second = self.start()
        self.assertEqual(second.exit_code(timeout=15), 0)
        self.assertFalse(self.desktop.is_mapped(second.main_window()))
        self.assertIsNone(first.process.poll())
        self.assert_icon_docked()

        self.desktop.close_window(first.main_window())
        self.assertEqual(first.exit_code(), 0)
        self.assert_no_icon()

    def test_without_a_tray_host_the_window_is_never_withdrawn(self):
        desktop = self.new_desktop(tray=False, window_manager=True)
        log = self.start_screen_saver_service(desktop)
        program = Quillbay(desktop, PROGRAM, {"QUILLBAY_CD": self.image})
        window = program.wait_for_main_window()

        program.menu("v")  # Start Screen Saver
        self.wait_for_calls(log, ["SetActive true"])
        self.assertTrue(desktop.is_mapped(window))
        self.assertIsNone(program.message_box())

        program.menu("m")  # Minimize
        wait_until(lambda: desktop.is_iconic(window), what="the window to be iconified")
        desktop.close_window(window)
        self.assertEqual(program.exit_code(), 0)

    def test_a_tray_host_that_comes_and_goes(self):
        desktop = self.new_desktop(tray=False)
        program = Quillbay(desktop, PROGRAM, {"QUILLBAY_CD": self.image})
        window = program.wait_for_main_window()

        desktop.start_tray()
        wait_until(lambda: len(desktop.tray_icons()) == 1, what="the icon to dock")
        program.menu("m")  # Minimize
        wait_until(lambda: not desktop.is_mapped(window), what="the window to hide")
        self.assertFalse(desktop.is_iconic(window))
        desktop.click(*desktop.centre(desktop.tray_icons()[0]))
        wait_until(lambda: desktop.is_mapped(window), what="the window to come back")

        program.menu("m")
        wait_until(lambda: not desktop.is_mapped(window), what="the window to hide")
        desktop.stop_tray()
        wait_until(lambda: desktop.is_mapped(window) or desktop.is_iconic(window),
                   what="the window to come back when the tray goes")
        desktop.close_window(window)
        self.assertEqual(program.exit_code(), 0)

    def test_no_cd_device_shows_one_box_then_ends(self):
        program = self.start(QUILLBAY_CD=os.path.join(self.desktop.dir, "missing.cue"))
        box = wait_until(program.message_box, what="the error box")
        self.assert_icon_docked()
        self.assertFalse(self.desktop.is_mapped(program.main_window()))
        self.desktop.keys(box, "Return")
        self.assertEqual(program.exit_code(), 1)
        self.assert_no_icon()

    def test_a_started_program_has_loaded_no_module_it_did_not_need(self):
        """A disc image of raw audio with UTF-8 names, shown and idle: nothing
        of it needs a drive, CD-Text, a code page guess, the mount table, a
        decoder or the sound server, so none of their libraries is loaded."""
        program = self.start()
        window = program.wait_for_main_window()
        # The media controls show the disc once a status update has read it.
        wait_until(lambda: subprocess.run(["playerctl", "-p", "quillbay", "status"], timeout=30,
                                          env={**os.environ, **self.desktop.env},
                                          capture_output=True, text=True).stdout.strip()
                   == "Stopped", what="the disc in the media controls")
        with open("/proc/%d/maps" % program.process.pid) as maps:
            loaded = {os.path.basename(line.split()[-1]) for line in maps if ".so" in line}
        for library in ("libquillbay-", "libcdio", "libuchardet", "libmount", "libblkid",
                        "libselinux", "libpulse", "libsndfile", "libavcodec"):
            self.assertEqual([name for name in loaded if name.startswith(library)], [], library)
        self.desktop.close_window(window)
        self.assertEqual(program.exit_code(), 0)

    def test_a_program_without_its_modules_says_so_and_goes_on(self):
        """The program alone in a folder, as an install that lost its modules:
        an image to decode fails at start-up as an unusable image does, and
        playing fails with a box while the window goes on."""
        alone = os.path.join(self.desktop.dir, "alone")
        os.mkdir(alone)
        program_copy = shutil.copy(PROGRAM, alone)
        flac = os.path.join(self.desktop.dir, "flac")
        os.mkdir(flac)
        program = Quillbay(self.desktop, program_copy,
                           {"QUILLBAY_CD": make_disc_image(flac, [3], ["--format", "flac"])})
        box = wait_until(program.message_box, what="the error box")
        self.assertIsNone(program.main_window())
        self.desktop.keys(box, "Return")
        self.assertEqual(program.exit_code(), 1)

        program = Quillbay(self.desktop, program_copy, {"QUILLBAY_CD": self.image})
        window = program.wait_for_main_window()
        # Play can be pressed once the first status update has found the disc.
        wait_until(lambda: subprocess.run(["playerctl", "-p", "quillbay", "play"], timeout=30,
                                          env={**os.environ, **self.desktop.env},
                                          capture_output=True).returncode == 0,
                   what="Play to be taken")
        box = wait_until(program.message_box, what="the box saying the sound cannot play")
        self.desktop.keys(box, "Return")
        wait_until(lambda: program.message_box() is None, what="the box to close")
        self.assertTrue(self.desktop.is_mapped(window))
        self.desktop.close_window(window)
        self.assertEqual(program.exit_code(), 0)


if __name__ == "__main__":
    unittest.main()
