"""Desktop test of what the user can do with a found file: the results
list's menu reaches a screen reader with its items named, and Show in Folder
asks the desktop's file manager (a stand-in on the private session bus) to
show the file, by its URI."""

import os
import subprocess
import sys
import unittest
import urllib.parse

from gi.repository import GLib

sys.path.insert(0, os.path.dirname(__file__))

from desktop import Desktop, wait_until  # noqa: E402
from discs import make_disc_image  # noqa: E402
from program import Quillbay  # noqa: E402

PROGRAM = os.environ["QUILLBAY_PROGRAM"]


class FoundFilesTest(unittest.TestCase):
    def setUp(self):
        self.desktop = Desktop(tray=False, accessibility=True).__enter__()
        self.addCleanup(self.desktop.close)

    def focused_menu_item(self):
        """The menu item a screen reader was last told has the focus, if any."""
        context = GLib.MainContext.default()
        while context.iteration(False):
            pass
        items = [node for node in self.focused if node.getRoleName() == "menu item"]
        return items[-1] if items else None

    def test_show_in_folder_asks_the_file_manager(self):
        log = os.path.join(self.desktop.dir, "file-manager.log")
        service = self.desktop.spawn(
            ["/usr/bin/python3", os.path.join(os.path.dirname(__file__),
                                              "file_manager_service.py"), log],
            stdout=subprocess.PIPE, text=True)
        self.assertEqual(service.stdout.readline().strip(), "ready")

        searched = os.path.join(self.desktop.dir, "searched")
        os.makedirs(searched)
        found = os.path.join(searched, "report #1.txt")
        open(found, "w").close()

        program = Quillbay(self.desktop, PROGRAM,
                           {"QUILLBAY_CD": make_disc_image(self.desktop.dir, [5]),
                            "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"},
                           cwd=searched)
        os.environ.update(self.desktop.env)
        os.environ["AT_SPI_BUS_ADDRESS"] = self.desktop.accessibility_address
        import pyatspi
        self.focused = []
        pyatspi.Registry.registerEventListener(lambda event: self.focused.append(event.source),
                                               "object:state-changed:focused")
        main = program.wait_for_main_window()
        program.menu("s")  # Search For A File Or Program
        search = wait_until(program.search_window, what="the search window")
        self.desktop.keys(search, "Return")  # searches the process's folder

        def menu_up():
            # The results list (Alt+F), its menu (the Menu key) and its first
            # item (Down), pressed again until the search has listed the file.
            self.desktop.keys(search, "alt+f", "Menu", "Down")
            try:
                return wait_until(self.focused_menu_item, timeout=2, what="a menu item")
            except AssertionError:
                return None

        item = wait_until(menu_up, timeout=60, interval=0.1, what="the found file menu")
        menu = item.parent
        self.assertEqual((menu.getRoleName(), menu.name), ("popup menu", "Found file"))
        showing = [menu.getChildAtIndex(i) for i in range(menu.childCount)]
        showing = [(node.getRoleName(), node.name) for node in showing
                   if node.getState().contains(pyatspi.STATE_SHOWING)]
        # No desktop portal runs here, so Open With is not offered.
        self.assertEqual(showing, [("menu item", "Open"), ("menu item", "Show in Folder"),
                                   ("separator", ""), ("menu item", "Copy Path"),
                                   ("menu item", "Copy")])
        self.desktop.type_keys("f")  # "Show in &Folder"
        wait_until(lambda: os.path.exists(log), what="the ShowItems call")
        uri = "file://" + urllib.parse.quote(found)
        with open(log) as calls:
            self.assertEqual(calls.read().splitlines()[0], "ShowItems %s ''" % uri)

        self.desktop.close_window(main)
        self.assertEqual(program.exit_code(), 0)


if __name__ == "__main__":
    unittest.main()
