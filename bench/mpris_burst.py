#!/usr/bin/env python3
"""A burst of MPRIS calls from several clients at once, and how long the
main window is kept from answering meanwhile: five clients send their share
of the calls (Next by default) without waiting for each answer, while a
probe sends the window _NET_WM_PING, as a window manager does to find a hung
client, and times every answer, during the burst and for 10 s after it while
the player works off the calls. Reports how long the answers took and the
longest and median wait for the window. The program, its display, bus and
sound server are started here and ended by their process ids.

    bench/mpris_burst.py BUILD/src/app/quillbay [calls] [method]
"""

import os
import statistics
import subprocess
import sys
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "desktop"))

import dbus  # noqa: E402
import dbus.lowlevel  # noqa: E402

from desktop import Desktop, wait_until  # noqa: E402
from discs import make_disc_image  # noqa: E402
from ping_probe import PingProbe  # noqa: E402
from program import Quillbay  # noqa: E402

SERVICE = "org.mpris.MediaPlayer2.quillbay"
PATH = "/org/mpris/MediaPlayer2"
CLIENTS = 5


def client(address, method, calls):
    bus = dbus.bus.BusConnection(address)
    player = bus.get_object(SERVICE, PATH)
    for n in range(calls):
        message = dbus.lowlevel.MethodCallMessage(SERVICE, PATH, "org.mpris.MediaPlayer2.Player",
                                                  method)
        if method == "Seek":
            message.append(dbus.Int64(1000000))
        bus.send_message(message)
        # A round trip now and then keeps the bus from refusing more
        # outstanding calls, as a real client's wait for answers would.
        if n % 100 == 99 or n == calls - 1:
            player.Get("org.mpris.MediaPlayer2", "Identity",
                       dbus_interface="org.freedesktop.DBus.Properties", timeout=600)
    bus.close()


def main():
    program_path = sys.argv[1]
    calls = int(sys.argv[2]) if len(sys.argv) > 2 else 10000
    method = sys.argv[3] if len(sys.argv) > 3 else "Next"
    with Desktop(tray=False, sound=True) as desktop:
        image = make_disc_image(desktop.dir, [60, 60, 60])
        program = Quillbay(desktop, program_path, {"QUILLBAY_CD": image})
        window = program.wait_for_main_window()
        env = {**os.environ, **desktop.env}
        wait_until(lambda: "quillbay" in subprocess.run(["playerctl", "-l"], env=env,
                                                       capture_output=True, text=True).stdout,
                   what="the player on the bus")
        address = desktop.env["DBUS_SESSION_BUS_ADDRESS"]
        with PingProbe(desktop.env["DISPLAY"], window.id) as probe:
            time.sleep(1.0)
            idle = probe.longest_wait()
            probe.waits.clear()
            threads = [threading.Thread(target=client, args=(address, method, calls // CLIENTS))
                       for _ in range(CLIENTS)]
            started = time.monotonic()
            for thread in threads:
                thread.start()
            for thread in threads:
                thread.join()
            answered = time.monotonic() - started
            time.sleep(10.0)
            waits = list(probe.waits)
        desktop.close_window(window)
        program.exit_code()
    print("load average %s" % " ".join("%.1f" % v for v in os.getloadavg()))
    print("%d %s calls from %d clients answered in %.2f s" % (calls, method, CLIENTS, answered))
    print("window: longest wait idle %.1f ms; during the burst longest %.1f ms, median %.1f ms "
          "over %d pings" % (idle * 1000, max(waits) * 1000, statistics.median(waits) * 1000,
                             len(waits)))


if __name__ == "__main__":
    main()
