"""Stand-ins for the desktop's file manager and its portal on a private
session bus. They record every org.freedesktop.FileManager1 ShowItems call
and every org.freedesktop.portal.OpenURI OpenFile call, one line each, in
the file they are given."""

import os
import sys

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

FILE_MANAGER = "org.freedesktop.FileManager1"
PORTAL = "org.freedesktop.portal.Desktop"
OPEN_URI = "org.freedesktop.portal.OpenURI"


class Log:
    def __init__(self, path):
        self.path = path

    def write(self, line):
        with open(self.path, "a") as log:
            log.write(line + "\n")


class FileManager(dbus.service.Object):
    def __init__(self, bus, log):
        super().__init__(bus, "/org/freedesktop/FileManager1")
        self.log = log

    @dbus.service.method(FILE_MANAGER, in_signature="ass", out_signature="")
    def ShowItems(self, uris, startup_id):
        self.log.write("ShowItems %s %r" % (" ".join(uris), str(startup_id)))


class Portal(dbus.service.Object):
    def __init__(self, bus, log):
        super().__init__(bus, "/org/freedesktop/portal/desktop")
        self.log = log

    @dbus.service.method(OPEN_URI, in_signature="sha{sv}", out_signature="o")
    def OpenFile(self, parent_window, fd, options):
        descriptor = fd.take()
        path = os.readlink("/proc/self/fd/%d" % descriptor)
        os.close(descriptor)
        self.log.write("OpenFile %s ask=%s" % (path, bool(options.get("ask", False))))
        return dbus.ObjectPath("/org/freedesktop/portal/desktop/request/1_1/quillbay")


def main():
    DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    log = Log(sys.argv[1])
    names = [dbus.service.BusName(FILE_MANAGER, bus), dbus.service.BusName(PORTAL, bus)]
    services = [FileManager(bus, log), Portal(bus, log)]
    print("ready", flush=True)
    GLib.MainLoop().run()
    del names, services


if __name__ == "__main__":
    main()
