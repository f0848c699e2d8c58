#!/usr/bin/python3
"""Start-up time, resident memory and CPU use of Quillbay beside a minimal Qt
Widgets program that shows one empty window (and, for start-up, the same
program showing a window with one label), measured in one run on a private
desktop (Xvfb, session bus, tray and a PulseAudio server with a null sink,
all started here and ended by process id).

Start-up is the time from just before the process is spawned to the MapNotify
of its main window, seen by an X client listening on the root window; runs of
the two programs alternate, after one unmeasured warm-up run each. Quillbay
draws its zoom series on the screen before it shows its window. A second X
client watches the root window through the DAMAGE extension during each
Quillbay start-up and takes the span from the first to the last rectangle of
the series, by the server's timestamps; the start-up without the series is
that run's start-up minus that span. The zoom benchmark, which draws the same
series on a display of its own, is run as a cross-check.

Memory is VmRSS from /proc/PID/status once the program has run for a few
seconds (Quillbay has read the disc image by then). CPU use is the time the
process's threads ran over a fixed span, from /proc/PID/task/*/schedstat (in
nanoseconds; utime + stime from /proc/PID/stat counts whole 10 ms ticks,
too coarse for a program that runs a millisecond a second): idle with the
clock ticking, and for Quillbay again while it plays the disc image into the
null sink. The playing spans start some seconds into playing (--play-settle),
once the sound server's buffer has filled: each player fills a buffer of its
own size at the start (Quillbay's twelve seconds, paplay's two), audio whose
cost belongs to the seconds it will be heard in. Two yardsticks are measured
on the same desktop in the same run: `xclock -digital -update 1` (a clock
redrawn once a second) for the idle figure, and `paplay` of the disc image's
own audio data for the playing one. The machine's load average is printed at
the start and the end.

Usage: figures.py BUILD_DIR  (a release build configured with QUILLBAY_BENCH=ON)
"""

import argparse
import json
import os
import platform
import select
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "desktop"))

from Xlib import X, display as xdisplay  # noqa: E402
from Xlib.ext import damage  # noqa: E402

from desktop import Desktop, wait_until  # noqa: E402
from discs import make_disc_image  # noqa: E402
from program import Quillbay  # noqa: E402

ENVIRONMENT = {"QT_QPA_PLATFORM": "xcb", "LC_ALL": "C.UTF-8"}


# -- reading a process from /proc --------------------------------------------

def memory_kib(pid):
    """VmRSS and its parts from /proc/PID/status, in KiB."""
    found = {}
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            key, _, value = line.partition(":")
            if key in ("VmRSS", "RssAnon", "RssFile", "RssShmem"):
                found[key] = int(value.split()[0])
    return found


def run_seconds(pid):
    """Time every live thread of the process has run so far, in seconds."""
    total = 0
    for task in os.listdir("/proc/%d/task" % pid):
        try:
            with open("/proc/%d/task/%s/schedstat" % (pid, task)) as f:
                total += int(f.read().split()[0])
        except (OSError, ValueError, IndexError):
            pass  # a thread that ended while we looked
    return total / 1e9


def thread_runs(pid):
    """Each live thread's run time (ns) and number of times it ran, by id."""
    found = {}
    for task in os.listdir("/proc/%d/task" % pid):
        try:
            with open("/proc/%d/task/%s/schedstat" % (pid, task)) as f:
                ran, _, slices = f.read().split()[:3]
            found[task] = (int(ran), int(slices))
        except (OSError, ValueError):
            pass  # a thread that ended while we looked
    return found


def cpu_shares(pid, seconds, older=()):
    """cpu_share; the share of one core and the wake-ups a second of the
    threads not in `older` (a set of thread ids); and the share of one core of
    the main thread (the user-interface thread, whose id is the process's),
    over the same span."""
    start, start_wall = thread_runs(pid), time.monotonic()
    time.sleep(seconds)
    end, wall = thread_runs(pid), time.monotonic() - start_wall
    total = newer = wakes = main = 0
    for task, (ran, slices) in end.items():
        ran0, slices0 = start.get(task, (0, 0))
        total += ran - ran0
        if task == str(pid):
            main = ran - ran0
        if task not in older:
            newer += ran - ran0
            wakes += slices - slices0
    return (100.0 * total / 1e9 / wall, 100.0 * newer / 1e9 / wall, wakes / wall,
            100.0 * main / 1e9 / wall)


def cpu_share(pid, seconds):
    """Share of one core the process used over the next span, in percent.
    Threads that end within the span would be missed; the programs measured
    here keep theirs."""
    start_cpu, start_wall = run_seconds(pid), time.monotonic()
    time.sleep(seconds)
    return 100.0 * (run_seconds(pid) - start_cpu) / (time.monotonic() - start_wall)


# -- programs on the desktop ---------------------------------------------------

class Program:
    """A program spawned on the desktop, and the test for its main window."""

    def __init__(self, desktop, argv, env, is_main_window):
        self.desktop = desktop
        self.process = desktop.spawn(argv, env={**ENVIRONMENT, **env})
        self.pid = self.process.pid
        self.is_main_window = is_main_window
        self.window = None  # the main window, once mapped

    def owns(self, window):
        try:
            pid = window.get_full_property(self.desktop.x.intern_atom("_NET_WM_PID"),
                                           X.AnyPropertyType)
        except Exception:
            return False
        return bool(pid) and pid.value[0] == self.pid

    def main_window(self):
        for window in self.desktop.x.screen().root.query_tree().children:
            if self.owns(window) and self.is_main_window(window) \
                    and self.desktop.is_mapped(window):
                return window
        return None

    def end(self):
        window = self.main_window()
        if window is not None:
            self.desktop.close_window(window)
        try:
            self.process.wait(10)
        except subprocess.TimeoutExpired:
            self.process.terminate()
            self.process.wait(10)


def quillbay_window(window):
    try:
        return window.get_wm_name() == "Quillbay" and window.get_wm_transient_for() is None \
            and window.get_geometry().width > 1
    except Exception:
        return False


def any_window(window):
    try:
        return window.get_geometry().width > 1
    except Exception:
        return False


class ZoomWatch:
    """Everything drawn on the root window, seen through the DAMAGE extension
    on a connection of its own. Its events are read only after the program's
    window is mapped, so reading them does not delay noticing the map."""

    def __init__(self, display_name):
        self.x = xdisplay.Display(display_name)
        if not self.x.has_extension("DAMAGE"):
            raise RuntimeError("the X server has no DAMAGE extension")
        self.x.damage_query_version()
        root = self.x.screen().root
        self.damage = root.damage_create(damage.DamageReportRawRectangles)
        root.change_attributes(event_mask=X.SubstructureNotifyMask)
        self.x.sync()
        # The first report covers the whole root window.
        self._events()

    def _events(self):
        self.x.sync()
        events = []
        while self.x.pending_events():
            events.append(self.x.next_event())
        return events

    def series_seconds(self, window):
        """The span from the first to the last drawing inside the window's
        outer rectangle before the window was mapped: the zoom series."""
        frame = window.get_geometry()
        margin = 4
        left, top = frame.x - margin, frame.y - margin
        right = frame.x + frame.width + 2 * frame.border_width + margin
        bottom = frame.y + frame.height + 2 * frame.border_width + margin
        stamps = []
        for event in self._events():
            if event.type == X.MapNotify and event.window.id == window.id:
                break
            if event.__class__.__name__ != "DamageNotify":
                continue
            a = event.area
            if a.x >= left and a.y >= top and a.x + a.width <= right \
                    and a.y + a.height <= bottom:
                stamps.append(event.timestamp)
        # Each of the 6900 rectangles is a fill and an outline.
        if len(stamps) < 6900:
            raise RuntimeError("the zoom series was not seen on the root window "
                               "(%d drawings)" % len(stamps))
        return (stamps[-1] - stamps[0]) / 1000.0

    def close(self):
        self.x.damage_destroy(self.damage)
        self.x.close()


def start_and_time(desktop, argv, env, is_main_window, timeout=60.0):
    """Spawns the program; returns it and the seconds until its main window
    was mapped, as the MapNotify on the root window tells."""
    x = desktop.x
    root = x.screen().root
    root.change_attributes(event_mask=X.SubstructureNotifyMask)
    x.sync()
    while x.pending_events():
        x.next_event()
    started = time.monotonic()
    program = Program(desktop, argv, env, is_main_window)
    deadline = started + timeout
    while True:
        while x.pending_events():
            event = x.next_event()
            if event.type == X.MapNotify:
                mapped = time.monotonic()
                if program.owns(event.window) and is_main_window(event.window):
                    root.change_attributes(event_mask=X.NoEventMask)
                    x.sync()
                    program.window = event.window
                    return program, mapped - started
        remaining = deadline - time.monotonic()
        if remaining <= 0 or program.process.poll() is not None:
            raise RuntimeError("%s did not map its main window" % argv[0])
        select.select([x.fileno()], [], [], min(remaining, 0.5))


# -- the zoom series -----------------------------------------------------------

def zoom_bench_seconds(zoom_bench, repetitions):
    """The zoom benchmark's five start-up series (6900 rectangles) on a plain
    root window of a display of its own: median and each run."""
    output = subprocess.run(
        [zoom_bench, "--benchmark_filter=^StartUpSeries/0/",
         "--benchmark_repetitions=%d" % repetitions, "--benchmark_format=json"],
        check=True, capture_output=True, text=True).stdout
    runs = [b for b in json.loads(output)["benchmarks"] if b.get("run_type") == "iteration"]
    scale = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}
    seconds = [b["real_time"] * scale[b["time_unit"]] for b in runs]
    return statistics.median(seconds), seconds


# -- pressing play -----------------------------------------------------------

def play_button_offset(program_path, cue):
    """Where the Play button's centre lies in the main window. Read through the
    accessibility bus on a desktop of its own, so that the measured runs have
    no accessibility bridge at work."""
    with Desktop(tray=True, sound=True, accessibility=True) as desktop:
        program = Quillbay(desktop, program_path,
                           {**ENVIRONMENT, "QUILLBAY_CD": cue,
                            "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"})
        window = program.wait_for_main_window()
        saved = {k: os.environ.get(k) for k in ("AT_SPI_BUS_ADDRESS",
                                                "DBUS_SESSION_BUS_ADDRESS")}
        os.environ["AT_SPI_BUS_ADDRESS"] = desktop.accessibility_address
        os.environ["DBUS_SESSION_BUS_ADDRESS"] = desktop.env["DBUS_SESSION_BUS_ADDRESS"]
        try:
            import pyatspi

            def play_button():
                for app in pyatspi.Registry.getDesktop(0):
                    if app is None or app.name.lower() != "quillbay":
                        continue
                    found = pyatspi.findDescendant(
                        app, lambda a: a is not None and a.getRoleName() == "push button"
                        and a.name == "Play")
                    if found is not None:
                        return found
                return None

            button = wait_until(play_button, what="the Play button on the accessibility bus")
            extents = button.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        finally:
            for key, value in saved.items():
                if value is None:
                    os.environ.pop(key, None)
                else:
                    os.environ[key] = value
        origin = window.translate_coords(desktop.x.screen().root, 0, 0)
        offset = (extents.x + origin.x + extents.width // 2,
                  extents.y + origin.y + extents.height // 2)
        desktop.close_window(window)
        program.exit_code()
        return offset


def playing_stream(desktop, pid):
    """True while the program has an uncorked stream on the sound server."""
    listing = subprocess.run(["pactl", "list", "sink-inputs"],
                             env={**os.environ, **desktop.env}, check=True,
                             capture_output=True, text=True).stdout
    for block in listing.split("\n\n"):
        if 'application.process.id = "%d"' % pid in block and "Corked: no" in block:
            return True
    return False


# -- the run -------------------------------------------------------------------

def machine():
    model = next((line.split(":", 1)[1].strip() for line in open("/proc/cpuinfo")
                  if line.startswith("model name")), platform.processor())
    return "%s, %d logical CPUs (nproc), Linux %s" % (model, os.cpu_count(), platform.release())


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("build", help="release build directory with QUILLBAY_BENCH=ON")
    parser.add_argument("--runs", type=int, default=11, help="start-ups of each program")
    parser.add_argument("--zoom-runs", type=int, default=9, help="zoom benchmark repetitions")
    parser.add_argument("--seconds", type=float, default=60.0, help="span of each CPU figure")
    parser.add_argument("--settle", type=float, default=5.0,
                        help="seconds after start-up before memory is read")
    parser.add_argument("--play-settle", type=float, default=15.0,
                        help="seconds of playing before the playing figures' span starts, so "
                        "that they count playing under way, not the sound server's buffer "
                        "filling at the start (its size differs between the players)")
    parser.add_argument("--startup-only", action="store_true",
                        help="measure start-up only (no memory, idle, playing or zoom benchmark)")
    parser.add_argument("--against", metavar="BUILD_DIR",
                        help="with --startup-only: also start this build's Quillbay in the "
                        "same rounds, to compare two versions under the same load")
    args = parser.parse_args()
    if args.against and not args.startup_only:
        parser.error("--against needs --startup-only")

    quillbay = os.path.join(args.build, "src", "app", "quillbay")
    minimal = os.path.join(args.build, "bench", "minimal_window")
    zoom_bench = os.path.join(args.build, "bench", "zoom_bench")
    for path in (quillbay, minimal, zoom_bench):
        if not os.access(path, os.X_OK):
            sys.exit("missing %s: build with -DQUILLBAY_BENCH=ON" % path)

    folder = tempfile.mkdtemp(prefix="quillbay-figures-")
    # A desktop session's runtime directory is a tmpfs (/run/user/UID); the
    # test desktop's lives under /tmp, which may be a disk, where the
    # instance lock's fdatasync would be timed as well.
    runtime = tempfile.mkdtemp(prefix="quillbay-figures-runtime-", dir="/dev/shm") \
        if os.path.isdir("/dev/shm") else None
    load_before = os.getloadavg()
    if args.startup_only:
        other = os.path.join(args.against, "src", "app", "quillbay") if args.against else None
        if other and not os.access(other, os.X_OK):
            sys.exit("missing " + other)
        try:
            results = measure_startups(args, quillbay, other, minimal, folder, runtime)
        finally:
            shutil.rmtree(folder, ignore_errors=True)
            if runtime:
                shutil.rmtree(runtime, ignore_errors=True)
        results["load"] = (load_before, os.getloadavg())
        report_startups(args, results)
        return
    try:
        results = measure(args, quillbay, minimal, folder, runtime)
        print("zoom benchmark ...", file=sys.stderr)
        bench_zoom, bench_runs = zoom_bench_seconds(zoom_bench, args.zoom_runs)
    finally:
        shutil.rmtree(folder, ignore_errors=True)
        if runtime:
            shutil.rmtree(runtime, ignore_errors=True)
    results["load"] = (load_before, os.getloadavg())
    report(args, results, bench_zoom, bench_runs)


def time_startups(args, desktop, subjects):
    """Starts each subject once a round, in turn, after one unmeasured round:
    the start-up seconds of each, and for those that draw the zoom series its
    span in each run."""
    startups = {name: [] for name in subjects}
    zooms = {name: [] for name, subject in subjects.items() if subject[3]}
    for run in range(args.runs + 1):
        for name, (argv, env, test, zooming) in subjects.items():
            watch = ZoomWatch(desktop.env["DISPLAY"]) if zooming else None
            try:
                program, seconds = start_and_time(desktop, argv, env, test)
                zoom = watch.series_seconds(program.window) if watch else None
            finally:
                if watch:
                    watch.close()
            program.end()
            if run > 0:
                startups[name].append(seconds)
                if zoom is not None:
                    zooms[name].append(zoom)
        print("start-up run %d of %d" % (run, args.runs), file=sys.stderr)
    return startups, zooms


def measure_startups(args, quillbay, other, minimal, folder, runtime):
    cue = make_disc_image(folder, [100, 100])
    common_env = {"XDG_RUNTIME_DIR": runtime} if runtime else {}
    quillbay_env = {**common_env, "QUILLBAY_CD": cue}
    subjects = {"quillbay": ([quillbay], quillbay_env, quillbay_window, True)}
    if other:
        subjects["against"] = ([other], quillbay_env, quillbay_window, True)
    subjects["one_label"] = ([minimal, "--label"], common_env, any_window, False)
    with Desktop(tray=True, sound=True) as desktop:
        startups, zooms = time_startups(args, desktop, subjects)
    return {"startup": startups, "zoom": zooms}


def report_startups(args, r):
    def ms(seconds):
        return "%.1f ms" % (seconds * 1000)

    def runs(values):
        return " ".join("%.0f" % (v * 1000) for v in values)

    print("Machine: " + machine())
    (b1, b5, b15), (e1, e5, e15) = r["load"]
    print("Load average (1, 5, 15 min): %.1f %.1f %.1f at the start, %.1f %.1f %.1f at the end"
          % (b1, b5, b15, e1, e5, e15))
    label = statistics.median(r["startup"]["one_label"])
    print("Window with one label: %s (runs %s)" % (ms(label), runs(r["startup"]["one_label"])))
    for name, title in (("quillbay", args.build), ("against", args.against)):
        if name not in r["zoom"]:
            continue
        bare = [start - zoom for start, zoom in zip(r["startup"][name], r["zoom"][name])]
        print("%s: start-up %s, zoom series %s, without it %s = %.2f× the one-label window "
              "(runs without it %s)" % (
                  title, ms(statistics.median(r["startup"][name])),
                  ms(statistics.median(r["zoom"][name])), ms(statistics.median(bare)),
                  statistics.median(bare) / label, runs(bare)))


def measure(args, quillbay, minimal, folder, runtime):
    log = sys.stderr
    # Two tracks of 100 s: the disc plays through the whole CPU span.
    cue = make_disc_image(folder, [100, 100])
    common_env = {"XDG_RUNTIME_DIR": runtime} if runtime else {}
    quillbay_env = {**common_env, "QUILLBAY_CD": cue}

    print("finding the Play button ...", file=log)
    play_at = play_button_offset(quillbay, cue)

    results = {}
    with Desktop(tray=True, sound=True) as desktop:
        subjects = {
            "quillbay": ([quillbay], quillbay_env, quillbay_window, True),
            "minimal": ([minimal], common_env, any_window, False),
            "one_label": ([minimal, "--label"], common_env, any_window, False),
        }
        results["startup"], zooms = time_startups(args, desktop, subjects)
        results["zoom"] = zooms["quillbay"]

        for name in ("quillbay", "minimal"):
            argv, env, test, _ = subjects[name]
            program, _ = start_and_time(desktop, argv, env, test)
            time.sleep(args.settle)
            results[name + "_memory"] = memory_kib(program.pid)
            print("%s: idle for %g s ..." % (name, args.seconds), file=log)
            if name == "quillbay":
                results["quillbay_idle"], _, _, results["quillbay_idle_main"] = cpu_shares(
                    program.pid, args.seconds)
            else:
                results[name + "_idle"] = cpu_share(program.pid, args.seconds)
            if name == "quillbay":
                origin = program.window.translate_coords(desktop.x.screen().root, 0, 0)
                # The threads started to play (libpulse's and the player's)
                # are measured on their own as well: paplay has only these.
                idle_threads = set(thread_runs(program.pid))
                desktop.click(play_at[0] - origin.x, play_at[1] - origin.y)
                wait_until(lambda: playing_stream(desktop, program.pid), timeout=10.0,
                           what="the disc to play")
                time.sleep(args.play_settle)
                print("quillbay: playing for %g s ..." % args.seconds, file=log)
                (results["quillbay_playing"], results["quillbay_audio_threads"],
                 results["quillbay_audio_wakes"], results["quillbay_playing_main"]) = cpu_shares(
                     program.pid, args.seconds, idle_threads)
                if not playing_stream(desktop, program.pid):
                    raise RuntimeError("the disc stopped playing before the span ended")
                results["quillbay_playing_memory"] = memory_kib(program.pid)
            program.end()

        print("xclock: idle for %g s ..." % args.seconds, file=log)
        xclock = desktop.spawn(["xclock", "-digital", "-update", "1"],
                               env={**ENVIRONMENT, **common_env})
        time.sleep(args.settle)
        results["xclock_idle"] = cpu_share(xclock.pid, args.seconds)
        end_process(xclock)

        print("paplay: playing for %g s ..." % args.seconds, file=log)
        paplay = desktop.spawn(["paplay", "--raw", "--format=s16le", "--rate=44100",
                                "--channels=2", os.path.splitext(cue)[0] + ".bin"],
                               env=common_env)
        wait_until(lambda: playing_stream(desktop, paplay.pid), timeout=10.0,
                   what="paplay to play")
        time.sleep(args.play_settle)
        results["paplay_playing"], _, results["paplay_wakes"], _ = cpu_shares(
            paplay.pid, args.seconds)
        if not playing_stream(desktop, paplay.pid):
            raise RuntimeError("paplay stopped playing before the span ended")
        end_process(paplay)
    return results


def end_process(process):
    process.terminate()
    try:
        process.wait(10)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


def report(args, r, bench_zoom, bench_runs):
    quillbay_runs = r["startup"]["quillbay"]
    bare_runs = [start - zoom for start, zoom in zip(quillbay_runs, r["zoom"])]
    q_start = statistics.median(quillbay_runs)
    q_zoom = statistics.median(r["zoom"])
    q_bare = statistics.median(bare_runs)
    m_start = statistics.median(r["startup"]["minimal"])
    l_start = statistics.median(r["startup"]["one_label"])
    q_mem = r["quillbay_memory"]["VmRSS"] / 1024
    m_mem = r["minimal_memory"]["VmRSS"] / 1024
    mem_limit = 1.3 * m_mem + 15
    met = {True: "yes", False: "**no**"}

    def ms(seconds):
        return "%.0f ms" % (seconds * 1000)

    def runs(values):
        return " ".join("%.0f" % (v * 1000) for v in values)

    span = "%g s" % args.seconds
    play_span = "%g s, from %g s in" % (args.seconds, args.play_settle)
    rows = [
        ("Start-up to main window mapped, with the zoom series", ms(q_start), ms(m_start),
         "", ""),
        ("Zoom series in those start-ups (6900 rectangles)", ms(q_zoom), "", "", ""),
        ("Start-up without the zoom series, against the empty window", ms(q_bare), ms(m_start),
         "(is %.2f×)" % (q_bare / m_start), ""),
        ("Start-up of the window with one label", "", ms(l_start), "", ""),
        ("Start-up without the zoom series, against the window with one label", ms(q_bare),
         ms(l_start), "≤ 1.3× = %s (is %.2f×)" % (ms(1.3 * l_start), q_bare / l_start),
         met[q_bare <= 1.3 * l_start]),
        ("Resident memory (VmRSS) after start", "%.1f MB" % q_mem, "%.1f MB" % m_mem,
         "≤ 1.3× + 15 MB = %.1f MB" % mem_limit, met[q_mem <= mem_limit]),
        ("CPU idle, clock ticking, over " + span, "%.3f %%" % r["quillbay_idle"],
         "%.3f %%" % r["minimal_idle"], "≤ 0.1 %", met[r["quillbay_idle"] <= 0.1]),
        ("`xclock -digital -update 1` idle, over " + span, "%.3f %%" % r["xclock_idle"], "",
         "", ""),
        ("Idle as a ratio to xclock", "%.1f×" % (r["quillbay_idle"] / r["xclock_idle"]), "", "",
         ""),
        ("CPU while a disc plays, over " + play_span, "%.3f %%" % r["quillbay_playing"], "",
         "", ""),
        ("`paplay` of the same audio, over " + play_span, "%.3f %%" % r["paplay_playing"], "", "",
         ""),
        ("Playing as a ratio to paplay", "%.1f×" % (r["quillbay_playing"] / r["paplay_playing"]),
         "", "≤ 2×", met[r["quillbay_playing"] <= 2 * r["paplay_playing"]]),
        ("Playing less idle, as a ratio to paplay",
         "%.1f×" % ((r["quillbay_playing"] - r["quillbay_idle"]) / r["paplay_playing"]), "", "",
         ""),
        ("The threads started to play (libpulse's, the player's), over " + play_span,
         "%.3f %%, %.1f wake-ups/s" % (r["quillbay_audio_threads"], r["quillbay_audio_wakes"]),
         "", "", ""),
        ("`paplay`'s wake-ups", "%.1f/s" % r["paplay_wakes"], "", "", ""),
        ("The main thread, idle with the disc stopped and while it plays",
         "%.4f %% and %.4f %%" % (r["quillbay_idle_main"], r["quillbay_playing_main"]), "", "",
         ""),
        ("What playing adds to the main thread, as a ratio to paplay",
         "%.2f×" % ((r["quillbay_playing_main"] - r["quillbay_idle_main"]) /
                    r["paplay_playing"]), "", "", ""),
        ("Those threads as a ratio to paplay",
         "%.1f×" % (r["quillbay_audio_threads"] / r["paplay_playing"]), "", "", ""),
    ]
    print("Machine: " + machine())
    (b1, b5, b15), (e1, e5, e15) = r["load"]
    print("Load average (1, 5, 15 min): %.1f %.1f %.1f at the start, %.1f %.1f %.1f at the end"
          % (b1, b5, b15, e1, e5, e15))
    print()
    print("| Figure | Quillbay | Minimal Qt program | Target | Met |")
    print("|---|---|---|---|---|")
    for row in rows:
        print("| " + " | ".join(row) + " |")
    print()
    print("Start-up figures are medians of %d runs each. MB are MiB (VmRSS / 1024). CPU is "
          "the share of one core, from the threads' run time in /proc/PID/task/*/schedstat."
          % args.runs)
    print()
    print("- Start-up runs, ms: Quillbay %s; minimal %s; one label %s" % (
        runs(quillbay_runs), runs(r["startup"]["minimal"]), runs(r["startup"]["one_label"])))
    print("- Zoom series in each Quillbay run, ms: " + runs(r["zoom"]))
    print("- Quillbay start-up without it in each run, ms: " + runs(bare_runs))
    print("- Cross-check, zoom benchmark (same series on a display of its own), ms: "
          "median %.0f of %s" % (bench_zoom * 1000, runs(bench_runs)))
    for key, label in (("quillbay_memory", "Quillbay after start"),
                       ("quillbay_playing_memory", "Quillbay after playing"),
                       ("minimal_memory", "minimal after start")):
        m = r[key]
        print("- Memory, %s, KiB: VmRSS %d (anonymous %d, file %d, shared memory %d)" % (
            label, m["VmRSS"], m.get("RssAnon", 0), m.get("RssFile", 0),
            m.get("RssShmem", 0)))


if __name__ == "__main__":
    main()
