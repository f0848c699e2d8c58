"""The one thing a window manager does that the tests need: a window that
asks to be iconified (a WM_CHANGE_STATE client message to the root, which is
how Qt minimizes on X11) is unmapped and its WM_STATE set to iconic."""

import sys

from Xlib import X, display as xdisplay

ICONIC = 3


def main():
    x = xdisplay.Display()
    root = x.screen().root
    change_state = x.intern_atom("WM_CHANGE_STATE")
    wm_state = x.intern_atom("WM_STATE")
    # Qt sends the request with the structure-notify and substructure-redirect
    # masks; selecting the first is enough to hear it without redirecting
    # every other client's mapping, as a full window manager would.
    root.change_attributes(event_mask=X.StructureNotifyMask)
    x.sync()
    print("ready", flush=True)
    while True:
        event = x.next_event()
        if event.type != X.ClientMessage or event.client_type != change_state:
            continue
        if event.data[1][0] != ICONIC:
            continue
        window = event.window
        window.unmap()
        window.change_property(wm_state, wm_state, 32, [ICONIC, X.NONE])
        x.flush()


if __name__ == "__main__":
    sys.exit(main())
