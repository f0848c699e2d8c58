"""Drives the program over the accessibility bus as a screen reader user
would: every control of every window has a role and a name, calculator keys
are pressed by name and the display is read back, the about window is
opened from the menu and closed with its EXIT button, and every window tells
its controls in reading order (or in its tab order, where it has one)."""

import os
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))

from desktop import Desktop, wait_until  # noqa: E402
from discs import make_disc_image  # noqa: E402
from program import Quillbay  # noqa: E402

PROGRAM = os.environ["QUILLBAY_PROGRAM"]

# Roles that group or decorate and carry no name of their own.
UNNAMED_ROLES = {"filler", "panel", "menu bar", "scroll pane", "viewport", "list item",
                 "table cell", "tree item", "unknown", "application"}

SCROLLING_ROLES = {"text", "list", "table", "tree", "tree table", "scroll pane"}

# The windows, by the control that opens each and its title.
OPENERS = [("menu item", "About Quillbay", "About Quillbay"),
           ("menu item", "Help", "Help???"),
           ("push button", "GET SYSTEM INFORMATION", "System Information"),
           ("menu item", "Search For A File Or Program", "VodAvav")]

# The boxes the program asks and tells through, by the keys of the main
# window that bring each up, its title and the button that closes it: the
# alarm's input box, and a message box.
BOXES = [(["Set Alarm Time"], "Enter Alarm Time", "Cancel"),
         (["1", "Divide", "0", "Equals"], "Calculator", "OK")]

# The search window's tab order, by role and name (the drive box is named by
# the drive it shows).
SEARCH_TAB_ORDER = [("push button", "Search"), ("push button", "Exit"),
                    ("text", "Search criteria"), ("list", "Files"), ("list", "Folders"),
                    ("combo box", None), ("list", "Files found")]
FOCUSABLE_ROLES = {role for role, _ in SEARCH_TAB_ORDER}


def overlap(start, length, other_start, other_length):
    return start < other_start + other_length and other_start < start + length


def read_before(a, b):
    """Whether a reader meets extents a before b, whatever else is around:
    a lies wholly above b in a shared column, or wholly left of it in a
    shared row."""
    above = a.y + a.height <= b.y and overlap(a.x, a.width, b.x, b.width)
    left = a.x + a.width <= b.x and overlap(a.y, a.height, b.y, b.height)
    return above or left


class AccessibilityTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.desktop = Desktop(tray=True, accessibility=True).__enter__()
        image = make_disc_image(cls.desktop.dir, [5, 5])
        cls.program = Quillbay(cls.desktop, PROGRAM,
                               {"QUILLBAY_CD": image, "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"})
        cls.window = cls.program.wait_for_main_window()
        os.environ.update(cls.desktop.env)
        os.environ["AT_SPI_BUS_ADDRESS"] = cls.desktop.accessibility_address
        import pyatspi
        cls.pyatspi = pyatspi
        cls.app = wait_until(cls.find_app, what="the program on the accessibility bus")

    @classmethod
    def tearDownClass(cls):
        cls.desktop.close_window(cls.window)
        cls.program.exit_code()
        cls.desktop.close()

    @classmethod
    def find_app(cls):
        desktop = cls.pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.name == "Quillbay" and app.childCount > 0:
                return app
        return None

    def frame(self, title):
        for i in range(self.app.childCount):
            child = self.app.getChildAtIndex(i)
            if child is not None and child.getRoleName() in ("frame", "dialog") \
                    and child.name == title:
                return child
        return None

    def nodes(self, root):
        found = []

        def walk(node):
            for i in range(node.childCount):
                child = node.getChildAtIndex(i)
                if child is not None:
                    found.append(child)
                    walk(child)

        walk(root)
        return found

    def find(self, root, role, name):
        return next((n for n in self.nodes(root)
                     if n.getRoleName() == role and n.name == name), None)

    def press(self, node):
        node.queryAction().doAction(0)
        time.sleep(0.2)  # the press lands asynchronously; faster ones are lost

    def assert_every_control_named(self, frame):
        for node in self.nodes(frame):
            role = node.getRoleName()
            if role in UNNAMED_ROLES:
                continue
            if role == "scroll bar" and node.parent.parent.getRoleName() in SCROLLING_ROLES:
                continue  # the inner bars of a scrolling text or list box
            if node.parent.getRoleName() == "combo box":
                continue  # a drop-down's own popup list, named by the box
            # A label that shows a changing value may be empty for now; its
            # description says what it is.
            self.assertTrue(node.name or (role == "label" and node.description),
                            "%s in %r (inside a %s) has no name"
                            % (role, frame.name, node.parent.getRoleName()))

    def test_calculator_keys_by_name(self):
        main = self.frame("Quillbay")
        display = next(n for n in self.nodes(main) if n.description == "Calculator display")
        for key in ("1", "2", "Plus", "3", "0", "Equals"):
            self.press(self.find(main, "push button", key))
        wait_until(lambda: display.name == "42", what="the display to read 42")
        self.press(self.find(main, "push button", "Divide"))
        self.press(self.find(main, "push button", "8"))
        self.press(self.find(main, "push button", "Equals"))
        wait_until(lambda: display.name == "5.25", what="the display to read 5.25")
        self.press(self.find(main, "push button", "Clear"))
        wait_until(lambda: display.name == "0.", what="the display to clear")

    def children(self, node):
        return [c for c in (node.getChildAtIndex(i) for i in range(node.childCount))
                if c is not None]

    def assert_reading_order(self, frame):
        """In the window and in each of its panels, no control is told
        after one that lies below it or to its right."""
        containers = [frame] + [n for n in self.nodes(frame)
                                if n.getRoleName() in ("filler", "panel")]
        for container in containers:
            shown = []
            for child in self.children(container):
                extents = child.queryComponent().getExtents(self.pyatspi.DESKTOP_COORDS)
                if child.getState().contains(self.pyatspi.STATE_SHOWING) \
                        and extents.width > 0 and extents.height > 0:
                    shown.append((child, extents))
            for i, (earlier, earlier_place) in enumerate(shown):
                for later, later_place in shown[i + 1:]:
                    self.assertFalse(
                        read_before(later_place, earlier_place),
                        "in %r, %s %r at %s is told after %s %r at %s"
                        % (frame.name, later.getRoleName(), later.name, later_place,
                           earlier.getRoleName(), earlier.name, earlier_place))

    def test_every_window_tells_its_controls_in_reading_or_tab_order(self):
        main = self.frame("Quillbay")
        self.assert_reading_order(main)
        for role, name, title in OPENERS:
            self.press(self.find(main, role, name))
            frame = wait_until(lambda: self.frame(title), what="the window " + title)
            if title == "VodAvav":
                told = [(n.getRoleName(), n.name) for n in self.nodes(frame)
                        if n.getRoleName() in FOCUSABLE_ROLES
                        and n.parent.getRoleName() != "combo box"]
                # The drive box's name is whichever drive it shows.
                told = [(role, None if role == "combo box" else name) for role, name in told]
                self.assertEqual(told, SEARCH_TAB_ORDER)
            else:
                self.assert_reading_order(frame)
        for keys, title, closer in BOXES:
            for key in keys:
                self.press(self.find(main, "push button", key))
            box = wait_until(lambda: self.frame(title), what="the box " + title)
            self.assert_reading_order(box)
            self.press(self.find(box, "push button", closer))
            wait_until(lambda: self.frame(title) is None, what="the box %s to close" % title)
        self.press(self.find(main, "push button", "Clear"))

    def test_every_window_names_its_controls_and_about_closes_with_exit(self):
        main = self.frame("Quillbay")
        self.assert_every_control_named(main)

        for role, name, title in OPENERS:
            self.press(self.find(main, role, name))
            frame = wait_until(lambda: self.frame(title), what="the window " + title)
            self.assert_every_control_named(frame)
            if title == "About Quillbay":
                self.press(self.find(frame, "push button", "EXIT"))
                wait_until(lambda: self.frame(title) is None, what="the about window to close")
                self.assertIsNotNone(self.frame("Quillbay"))


if __name__ == "__main__":
    unittest.main()
