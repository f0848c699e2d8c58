"""Starting Quillbay on a private desktop and finding its windows."""

import os

from Xlib import X

from desktop import wait_until

# Sanitizer builds check the whole program for leaks as it ends; a leak, or
# any other sanitizer error, ends it with this status, which no test expects.
SANITIZER_EXIT_CODE = 86
# What the libraries below the program leak, each with its reason.
LEAK_SUPPRESSIONS = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir,
                                 "leak-suppressions.txt")
SANITIZER_ENV = {
    "ASAN_OPTIONS": "detect_leaks=1:exitcode=%d" % SANITIZER_EXIT_CODE,
    "LSAN_OPTIONS": "suppressions=%s:print_suppressions=0" % LEAK_SUPPRESSIONS,
}


class Quillbay:
    def __init__(self, desktop, program, env=None, args=(), cwd=None):
        """env values of None take the variable out of the program's environment."""
        self.desktop = desktop
        environment = {"QT_QPA_PLATFORM": "xcb", **SANITIZER_ENV}
        environment.update(env or {})
        self.process = desktop.spawn([program, *args], env=environment, cwd=cwd)

    def exit_code(self, timeout=20.0):
        code = self.process.wait(timeout)
        if code == SANITIZER_EXIT_CODE:
            raise AssertionError("the program ended on a leak or another sanitizer error "
                                 "(its report is in the test's output)")
        return code

    def own_windows(self):
        pid_atom = self.desktop.x.intern_atom("_NET_WM_PID")
        found = []
        for window in self.desktop.x.screen().root.query_tree().children:
            try:
                pid = window.get_full_property(pid_atom, X.AnyPropertyType)
            except Exception:
                continue
            if pid and pid.value[0] == self.process.pid:
                found.append(window)
        return found

    def _top_level(self, title, transient):
        for window in self.own_windows():
            try:
                name = window.get_wm_name()
                is_transient = window.get_wm_transient_for() is not None
                width = window.get_geometry().width
            except Exception:
                continue  # gone while we looked
            if name == title and is_transient == transient and width > 1:
                return window
        return None

    def search_window(self):
        # A dialog without a parent is transient for the program's leader window.
        window = self._top_level("VodAvav", transient=True)
        return window if self.desktop.is_mapped(window) else None

    def main_window(self):
        return self._top_level("Quillbay", transient=False)

    def message_box(self):
        """A mapped message box of the program, titled as the program is."""
        box = self._top_level("Quillbay", transient=True)
        return box if box is not None and self.desktop.is_mapped(box) else None

    def wait_for_main_window(self, timeout=60.0):
        return wait_until(lambda: (w := self.main_window()) is not None
                          and self.desktop.is_mapped(w) and w,
                          timeout=timeout, what="the main window")

    def menu(self, access_key):
        """Chooses a menu bar item by its access key (Alt and the letter)."""
        self.desktop.keys(self.main_window(), "alt+" + access_key)
