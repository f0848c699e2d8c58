"""How long a window's event loop leaves the window manager waiting: a
thread sends the window _NET_WM_PING, as window managers do to find a hung
client, and times each answer. The longest wait is how long the program
could not have handled any input."""

import threading
import time

from Xlib import X, display as xdisplay, protocol


class PingProbe:
    def __init__(self, display_name, window_id, interval=0.005):
        self.x = xdisplay.Display(display_name)
        self.root = self.x.screen().root
        self.window = self.x.create_resource_object("window", window_id)
        self.protocols = self.x.intern_atom("WM_PROTOCOLS")
        self.ping = self.x.intern_atom("_NET_WM_PING")
        # The answer goes to the root window for clients that watch its structure.
        self.root.change_attributes(event_mask=X.StructureNotifyMask | X.SubstructureNotifyMask)
        self.x.sync()
        self.interval = interval
        self.waits = []
        self._stop = threading.Event()
        self._thread = threading.Thread(target=self._run, daemon=True)

    def __enter__(self):
        self._thread.start()
        return self

    def __exit__(self, *exc):
        self._stop.set()
        self._thread.join()
        self.x.close()

    def _answered(self, stamp, deadline):
        while time.monotonic() < deadline:
            while self.x.pending_events():
                event = self.x.next_event()
                if event.type == X.ClientMessage and event.client_type == self.protocols \
                        and event.data[1][0] == self.ping and event.data[1][1] == stamp:
                    return True
            time.sleep(0.0005)
        return False

    def _run(self):
        stamp = 1
        while not self._stop.is_set():
            event = protocol.event.ClientMessage(
                window=self.window, client_type=self.protocols,
                data=(32, [self.ping, stamp, self.window.id, 0, 0]))
            sent = time.monotonic()
            self.window.send_event(event)
            self.x.flush()
            # An answer that takes longer than a minute counts as a minute.
            self._answered(stamp, sent + 60)
            self.waits.append(time.monotonic() - sent)
            stamp += 1
            time.sleep(self.interval)

    def longest_wait(self):
        return max(self.waits) if self.waits else 0.0

    def answers(self):
        return len(self.waits)
