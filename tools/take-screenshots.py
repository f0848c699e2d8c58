#!/usr/bin/env python3
"""Takes screenshots of every window of Quillbay under a private Xvfb, at
scale factor 1 and 2, into docs/screenshots/.

    tools/take-screenshots.py build-release/src/app/quillbay
"""

import os
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "desktop"))

from desktop import Desktop, wait_until  # noqa: E402
from discs import make_disc_image  # noqa: E402
from program import Quillbay  # noqa: E402

OUT = os.path.join(HERE, "..", "docs", "screenshots")


def grab(desktop, window, name):
    path = os.path.join(OUT, name + ".png")
    subprocess.run(["import", "-window", str(window.id), path],
                   env={**os.environ, **desktop.env}, check=True)
    print("wrote", os.path.relpath(path))


def window_titled(program, title):
    return wait_until(lambda: next((w for w in program.own_windows()
                                    if w.get_wm_name() == title
                                    and program.desktop.is_mapped(w)), None),
                      what="the window " + title)


def shoot(program_path, scale):
    suffix = "" if scale == 1 else "-%dx" % scale
    with Desktop(tray=True, screen="2600x1800x24") as desktop:
        image = make_disc_image(desktop.dir, [185, 242, 200])
        program = Quillbay(desktop, program_path,
                           {"QUILLBAY_CD": image, "QT_SCALE_FACTOR": str(scale)})
        main = program.wait_for_main_window()
        time.sleep(2.5)  # the first status updates fill the CD displays
        grab(desktop, main, "main-window" + suffix)

        for key, title, name in (("a", "About Quillbay", "about"), ("h", "Help???", "help")):
            program.menu(key)
            window = window_titled(program, title)
            time.sleep(0.5)
            grab(desktop, window, name + suffix)
            desktop.close_window(window)
            wait_until(lambda: not desktop.is_mapped(window), what="the window to close")

        desktop.keys(main, "alt+g")
        window = window_titled(program, "System Information")
        time.sleep(0.5)
        grab(desktop, window, "system-information" + suffix)
        desktop.keys(window, "Escape")

        program.menu("s")
        window = window_titled(program, "VodAvav")
        time.sleep(0.5)
        grab(desktop, window, "file-search" + suffix)

        desktop.close_window(main)
        program.exit_code()


def main():
    os.makedirs(OUT, exist_ok=True)
    for scale in (1, 2):
        shoot(os.path.abspath(sys.argv[1]), scale)


if __name__ == "__main__":
    main()
