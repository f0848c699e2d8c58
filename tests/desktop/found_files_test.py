"""Desktop test of what the user can do with a found file: the results
list's menu reaches a screen reader with its items named; Open goes through
xdg-open, and so does Show in Folder (with the folder) while no file manager
takes requests; Open With is offered only where a desktop portal runs; Show
in Folder and Open With reach the file manager and the portal with the found
file. xdg-open, the file manager and the portal are stand-ins that record
what they are asked."""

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
WITHOUT_PORTAL = [("menu item", "Open"), ("menu item", "Show in Folder"), ("separator", ""),
                  ("menu item", "Copy Path"), ("menu item", "Copy")]


class FoundFilesTest(unittest.TestCase):
    def setUp(self):
        self.desktop = Desktop(tray=False, accessibility=True).__enter__()
        self.addCleanup(self.desktop.close)
        self.log = os.path.join(self.desktop.dir, "services.log")

    def fake_xdg_open(self):
        """A folder for the front of PATH with an xdg-open that records its argument."""
        folder = os.path.join(self.desktop.dir, "bin")
        os.makedirs(folder)
        script = os.path.join(folder, "xdg-open")
        with open(script, "w") as opener:
            opener.write('#!/bin/sh\necho "xdg-open $1" >> "%s"\n' % self.log)
        os.chmod(script, 0o755)
        return folder

    def start_services(self):
        service = self.desktop.spawn(
            ["/usr/bin/python3", os.path.join(os.path.dirname(__file__), "desktop_services.py"),
             self.log], stdout=subprocess.PIPE, text=True)
        self.assertEqual(service.stdout.readline().strip(), "ready")

    def logged(self):
        if not os.path.exists(self.log):
            return []
        with open(self.log) as calls:
            return calls.read().splitlines()

    def focused_menu_item(self):
        """The menu item a screen reader was last told has the focus, if any."""
        context = GLib.MainContext.default()
        while context.iteration(False):
            pass
        items = [node for node in self.focused if node.getRoleName() == "menu item"]
        return items[-1] if items else None

    def open_menu(self, search):
        """Opens the found file menu on the first result as a keyboard user
        does, and returns its showing items as a screen reader reads them."""
        def menu_up():
            # The results list (Alt+F), its menu (the Menu key) and its first
            # item (Down), pressed again until the search has listed the file.
            self.focused.clear()
            self.desktop.keys(search, "alt+f", "Menu", "Down")
            try:
                return wait_until(self.focused_menu_item, timeout=2, what="a menu item")
            except AssertionError:
                return None

        menu = wait_until(menu_up, timeout=60, interval=0.1, what="the found file menu").parent
        self.assertEqual((menu.getRoleName(), menu.name), ("popup menu", "Found file"))
        items = [menu.getChildAtIndex(i) for i in range(menu.childCount)]
        return [(node.getRoleName(), node.name) for node in items
                if node.getState().contains(self.pyatspi.STATE_SHOWING)]

    def test_menu_items_by_name_and_the_desktop_services_they_call(self):
        searched = os.path.join(self.desktop.dir, "searched")
        os.makedirs(searched)
        found = os.path.join(searched, "report #1.txt")
        open(found, "w").close()

        program = Quillbay(self.desktop, PROGRAM,
                           {"QUILLBAY_CD": make_disc_image(self.desktop.dir, [5]),
                            "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
                            "PATH": self.fake_xdg_open() + os.pathsep + os.environ["PATH"]},
                           cwd=searched)
        os.environ.update(self.desktop.env)
        os.environ["AT_SPI_BUS_ADDRESS"] = self.desktop.accessibility_address
        import pyatspi
        self.pyatspi = pyatspi
        self.focused = []
        pyatspi.Registry.registerEventListener(lambda event: self.focused.append(event.source),
                                               "object:state-changed:focused")
        main = program.wait_for_main_window()
        program.menu("s")  # Search For A File Or Program
        search = wait_until(program.search_window, what="the search window")
        self.desktop.keys(search, "Return")  # searches the process's folder

        # No portal and no file manager yet: no Open With, and the folder is opened.
        self.assertEqual(self.open_menu(search), WITHOUT_PORTAL)
        # Coming to the list, the screen reader was told its row, not just the list.
        self.assertIn(("list item", found),
                      [(node.getRoleName(), node.name) for node in self.focused])
        self.desktop.type_keys("o")  # "&Open"
        wait_until(lambda: len(self.logged()) == 1, what="xdg-open with the file")
        self.open_menu(search)
        self.desktop.type_keys("f")  # "Show in &Folder"
        wait_until(lambda: len(self.logged()) == 2, what="xdg-open with the folder")

        self.start_services()
        self.assertEqual(self.open_menu(search),
                         WITHOUT_PORTAL[:1] + [("menu item", "Open With…")] + WITHOUT_PORTAL[1:])
        self.desktop.type_keys("f")
        wait_until(lambda: len(self.logged()) == 3, what="the ShowItems call")
        self.open_menu(search)
        self.desktop.type_keys("w")  # "Open &With…"
        wait_until(lambda: len(self.logged()) == 4, what="the OpenFile call")
        self.assertEqual(self.logged(),
                         ["xdg-open file://%s" % urllib.parse.quote(found),
                          "xdg-open file://%s" % urllib.parse.quote(searched),
                          "ShowItems file://%s ''" % urllib.parse.quote(found),
                          "OpenFile %s ask=True" % found])

        self.desktop.close_window(main)
        self.assertEqual(program.exit_code(), 0)


if __name__ == "__main__":
    unittest.main()
