"""Desktop test of what the user can do with a found file: Show in Folder
asks the desktop's file manager (a stand-in on the private session bus) to
show the file, by its URI."""

import os
import subprocess
import sys
import unittest
import urllib.parse

sys.path.insert(0, os.path.dirname(__file__))

from desktop import Desktop, wait_until  # noqa: E402
from discs import make_disc_image  # noqa: E402
from program import Quillbay  # noqa: E402

PROGRAM = os.environ["QUILLBAY_PROGRAM"]


class FoundFilesTest(unittest.TestCase):
    def setUp(self):
        self.desktop = Desktop(tray=False).__enter__()
        self.addCleanup(self.desktop.close)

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
                           {"QUILLBAY_CD": make_disc_image(self.desktop.dir, [5])},
                           cwd=searched)
        main = program.wait_for_main_window()
        program.menu("s")  # Search For A File Or Program
        search = wait_until(program.search_window, what="the search window")
        self.desktop.keys(search, "Return")  # searches the process's folder

        def shown():
            # The results list (Alt+F) and its menu (the Menu key), then
            # "Show in &Folder". Pressed again until the results are there.
            self.desktop.keys(search, "alt+f", "Menu", "f")
            return os.path.exists(log)

        wait_until(shown, timeout=30, interval=0.5, what="the ShowItems call")
        uri = "file://" + urllib.parse.quote(found)
        with open(log) as calls:
            self.assertEqual(calls.read().splitlines()[0], "ShowItems %s ''" % uri)

        self.desktop.close_window(main)
        self.assertEqual(program.exit_code(), 0)


if __name__ == "__main__":
    unittest.main()
