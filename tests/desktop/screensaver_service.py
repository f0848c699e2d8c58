"""A stand-in for the desktop's screen saver service on a private session
bus: it records every SetActive, Inhibit and UnInhibit call, one line each,
in the file it is given. It is org.freedesktop.ScreenSaver, or the service
named as its second argument (org.gnome.ScreenSaver)."""

import sys

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

NAME = "org.freedesktop.ScreenSaver"
GNOME = "org.gnome.ScreenSaver"


class ScreenSaver(dbus.service.Object):
    def __init__(self, bus, log_path, path):
        super().__init__(bus, path)
        self.log_path = log_path
        self.next_cookie = 1

    def record(self, line):
        with open(self.log_path, "a") as log:
            log.write(line + "\n")

    @dbus.service.method(NAME, in_signature="b", out_signature="b")
    def SetActive(self, active):
        with open(self.log_path, "a") as log:
            log.write("SetActive %s\n" % ("true" if active else "false"))
        return True

    @dbus.service.method(NAME, in_signature="ss", out_signature="u")
    def Inhibit(self, application, reason):
        cookie = self.next_cookie
        self.next_cookie += 1
        self.record("Inhibit %d %s: %s" % (cookie, application, reason))
        return cookie

    @dbus.service.method(NAME, in_signature="u", out_signature="")
    def UnInhibit(self, cookie):
        self.record("UnInhibit %d" % cookie)


class GnomeScreenSaver(dbus.service.Object):
    def __init__(self, bus, log_path, path):
        super().__init__(bus, path)
        self.log_path = log_path

    @dbus.service.method(GNOME, in_signature="b", out_signature="")
    def SetActive(self, active):
        with open(self.log_path, "a") as log:
            log.write("GNOME SetActive %s\n" % ("true" if active else "false"))


def main():
    DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    own = sys.argv[2] if len(sys.argv) > 2 else NAME
    name = dbus.service.BusName(own, bus)
    kind = GnomeScreenSaver if own == GNOME else ScreenSaver
    service = kind(bus, sys.argv[1], "/" + own.replace(".", "/"))
    print("ready", flush=True)
    GLib.MainLoop().run()
    del name, service


if __name__ == "__main__":
    main()
