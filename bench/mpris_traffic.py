#!/usr/bin/env python3
"""Counts the D-Bus messages the program sends and receives on a private
session bus (through a monitor on that bus) while its disc stands idle and
while it plays for 60 seconds, and the processor time the whole program
takes over that minute of playback. The program, its bus and its sound
server are started here and ended by their process ids.

    bench/mpris_traffic.py BUILD/src/app/quillbay [idle-seconds] [play-seconds]
"""

import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "desktop"))

from desktop import Desktop, wait_until  # noqa: E402
from discs import make_disc_image  # noqa: E402
from program import Quillbay  # noqa: E402

KINDS = ("signal ", "method call ", "method return ", "error ")


class Monitor:
    """dbus-monitor on the private bus; counts the messages it has seen."""

    def __init__(self, desktop):
        self.log = open(os.path.join(desktop.dir, "monitor-%f.log" % time.monotonic()), "w+")
        self.process = desktop.spawn(["dbus-monitor", "--session"], stdout=self.log,
                                     stderr=subprocess.DEVNULL)
        # The monitor's own start (its name, becoming a monitor) is not counted.
        wait_until(lambda: self.lines(), what="the monitor to start")
        time.sleep(0.5)
        self.start = len(self.lines())

    def lines(self):
        self.log.flush()
        with open(self.log.name) as log:
            return [line for line in log if line.startswith(KINDS)]

    def stop(self):
        self.process.terminate()
        self.process.wait()
        return self.lines()[self.start:]


def processor_seconds(pid):
    with open("/proc/%d/stat" % pid) as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def main():
    program_path = sys.argv[1]
    idle_seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 30
    play_seconds = float(sys.argv[3]) if len(sys.argv) > 3 else 60
    with Desktop(tray=False, sound=True) as desktop:
        env = {**os.environ, **desktop.env}
        image = make_disc_image(desktop.dir, [30, 30, 30])
        program = Quillbay(desktop, program_path, {"QUILLBAY_CD": image})
        program.wait_for_main_window()
        wait_until(lambda: "quillbay" in subprocess.run(
            ["playerctl", "-l"], env=env, capture_output=True, text=True).stdout.split(),
            what="the player on the bus")
        wait_until(lambda: subprocess.run(
            ["playerctl", "-p", "quillbay", "metadata", "xesam:trackNumber"], env=env,
            capture_output=True, text=True).stdout.strip() == "1", what="the disc to be read")
        time.sleep(2)

        monitor = Monitor(desktop)
        time.sleep(idle_seconds)
        idle = monitor.stop()
        print("idle %.0f s: %d D-Bus messages" % (idle_seconds, len(idle)))
        for line in idle:
            print("   ", line.strip())

        subprocess.run(["playerctl", "-p", "quillbay", "play"], env=env, check=True)
        time.sleep(1)
        monitor = Monitor(desktop)
        before = processor_seconds(program.process.pid)
        time.sleep(play_seconds)
        used = processor_seconds(program.process.pid) - before
        playing = monitor.stop()
        print("playing %.0f s: %d D-Bus messages, the program took %.2f s of processor time "
              "(%.2f%% of a core)" % (play_seconds, len(playing), used,
                                      100 * used / play_seconds))
        for line in playing:
            print("   ", line.strip())
        desktop.close_window(program.main_window())
        program.exit_code()


if __name__ == "__main__":
    main()
