"""A window-manager stand-in that does only what a test of minimizing needs:
it iconifies a window and restores it the way some managers do, mapping the
window before it clears the iconic state. It also owns the compositing
manager's selection, so the program draws each zoom series in an overlay
window of its own, and it sees each such window made."""

from Xlib import X, display as xdisplay

NORMAL_STATE = 1
ICONIC_STATE = 3


class IconifyingManager:
    def __init__(self, desktop, window):
        # A connection of its own, so its events are not mixed with the tests'.
        self.x = xdisplay.Display(desktop.env["DISPLAY"])
        self.root = self.x.screen().root
        self.window = self.x.create_resource_object("window", window.id)
        self.wm_state = self.x.intern_atom("WM_STATE")
        self.title = self.x.intern_atom("_NET_WM_NAME")
        self.cm_owner = self.root.create_window(0, 0, 1, 1, 0, X.CopyFromParent)
        self.cm_owner.set_selection_owner(self.x.intern_atom("_NET_WM_CM_S0"), X.CurrentTime)
        self.root.change_attributes(event_mask=X.SubstructureNotifyMask)
        self.window.change_attributes(event_mask=X.PropertyChangeMask)
        self.x.sync()
        self.seen = []  # ("overlay",) for each overlay made, ("title", text) per title set

    def set_state(self, state):
        self.window.change_property(self.wm_state, self.wm_state, 32, [state, X.NONE])

    def iconify(self):
        self.window.unmap()
        self.set_state(ICONIC_STATE)
        self.x.flush()

    def restore(self):
        self.window.map()
        self.x.flush()
        self.set_state(NORMAL_STATE)
        self.x.flush()

    def take_events(self):
        """Reads the events that have arrived, in the order they were sent."""
        while self.x.pending_events():
            event = self.x.next_event()
            if event.type == X.CreateNotify and event.override:
                self.seen.append(("overlay",))
            elif event.type == X.PropertyNotify and event.atom == self.title \
                    and event.state == X.PropertyNewValue:
                title = self.window.get_full_property(self.title, X.AnyPropertyType)
                self.seen.append(("title", title.value.decode() if title else ""))
        return self.seen

    def close(self):
        self.cm_owner.destroy()
        self.x.close()

