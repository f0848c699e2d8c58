"""A private desktop for tests: an Xvfb display, a session bus, an XEmbed
tray and a PulseAudio server with a null sink, each started here and ended
here by its own process id."""

import os
import shutil
import subprocess
import tempfile
import time

import Xlib.error
from Xlib import X, display as xdisplay, protocol

BUS_CONFIG = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "support",
                          "session-bus.conf")


def wait_until(predicate, timeout=20.0, interval=0.05, what="condition"):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        value = predicate()
        if value:
            return value
        time.sleep(interval)
    raise AssertionError("timed out waiting for " + what)


class Desktop:
    def __init__(self, tray=True, sound=False, accessibility=False, window_manager=False,
                 screen="1280x800x24"):
        self.want_tray = tray
        self.want_window_manager = window_manager
        self.want_sound = sound
        self.want_accessibility = accessibility
        self.screen = screen
        self.processes = []
        self.dir = tempfile.mkdtemp(prefix="quillbay-desktop-")
        self.env = {}

    # -- lifecycle -------------------------------------------------------
    def __enter__(self):
        try:
            self._start_x()
            self._start_bus()
            if self.want_window_manager:
                self._start_window_manager()
            if self.want_tray:
                self.start_tray()
            if self.want_sound:
                self._start_sound()
            if self.want_accessibility:
                self._start_accessibility_bus()
        except BaseException:
            self.close()
            raise
        return self

    def __exit__(self, *exc):
        self.close()

    def close(self):
        for process in reversed(self.processes):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(5)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()
            for stream in (process.stdout, process.stderr):
                if stream:
                    stream.close()
        self.processes.clear()
        shutil.rmtree(self.dir, ignore_errors=True)

    def spawn(self, argv, env=None, **kwargs):
        full_env = dict(os.environ)
        full_env.update(self.env)
        if env:
            full_env.update(env)
        full_env = {name: value for name, value in full_env.items() if value is not None}
        process = subprocess.Popen(argv, env=full_env, **kwargs)
        self.processes.append(process)
        return process

    # -- services ---------------------------------------------------------
    def _start_x(self):
        read_end, write_end = os.pipe()
        xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", self.screen,
             "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_end,), stderr=subprocess.DEVNULL)
        self.processes.append(xvfb)
        os.close(write_end)
        number = b""
        with os.fdopen(read_end, "rb") as pipe:
            while not number.endswith(b"\n"):
                chunk = pipe.read(1)
                if not chunk:
                    raise RuntimeError("Xvfb did not start")
                number += chunk
        self.env["DISPLAY"] = ":" + number.decode().strip()
        self.x = wait_until(self._connect_x, what="the X display")

    def _connect_x(self):
        try:
            return xdisplay.Display(self.env["DISPLAY"])
        except Exception:
            return None

    def _start_bus(self):
        # The tests' own configuration: no service folders, so the bus starts
        # nothing installed on the machine (a portal, a file manager, a
        # notification daemon); only the stand-ins a test starts are there.
        bus = subprocess.Popen(
            ["dbus-daemon", "--config-file=" + BUS_CONFIG, "--nofork", "--nopidfile",
             "--print-address=1"],
            stdout=subprocess.PIPE, text=True)
        self.processes.append(bus)
        self.env["DBUS_SESSION_BUS_ADDRESS"] = bus.stdout.readline().strip()
        runtime = os.path.join(self.dir, "runtime")
        os.makedirs(runtime, mode=0o700)
        self.env["XDG_RUNTIME_DIR"] = runtime

    def _start_window_manager(self):
        manager = self.spawn(["/usr/bin/python3",
                              os.path.join(os.path.dirname(__file__), "iconify_manager.py")],
                             stdout=subprocess.PIPE, text=True)
        if manager.stdout.readline().strip() != "ready":
            raise RuntimeError("the window manager stand-in did not start")

    def start_tray(self):
        """Starts the XEmbed tray; the desktop starts one itself unless told not to."""
        self.tray = self.spawn(["trayer", "--edge", "bottom", "--align", "right", "--widthtype", "pixel",
                    "--width", "200", "--heighttype", "pixel", "--height", "40",
                    "--SetDockType", "true", "--transparent", "false"],
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.tray_panel = wait_until(self._find_tray_panel, what="the tray")

    def stop_tray(self):
        self.tray.terminate()
        self.tray.wait(5)

    def _find_tray_panel(self):
        # A window manager reparents the panel into a frame of its own, so it
        # is looked for below the root's children too.
        windows = list(self.x.screen().root.query_tree().children)
        while windows:
            window = windows.pop()
            try:
                if window.get_wm_class() == ("panel", "trayer"):
                    return window
                windows.extend(window.query_tree().children)
            except Exception:
                pass
        return None

    def _start_sound(self):
        pulse_dir = os.path.join(self.dir, "pulse")
        os.makedirs(pulse_dir)
        socket = os.path.join(pulse_dir, "native")
        env = {"PULSE_RUNTIME_PATH": pulse_dir, "HOME": pulse_dir, "XDG_RUNTIME_DIR": pulse_dir}
        self.spawn(["pulseaudio", "-n", "--daemonize=no", "--use-pid-file=no",
                    "--exit-idle-time=-1", "--disable-shm=yes",
                    "--load=module-native-protocol-unix socket=%s auth-anonymous=1" % socket,
                    "--load=module-null-sink sink_name=quillbay_test"],
                   env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.env["PULSE_SERVER"] = "unix:" + socket
        wait_until(lambda: os.path.exists(socket), what="the sound server")

    def bus_call(self, *args):
        """Runs dbus-send on the private session bus; returns its output."""
        return subprocess.run(["dbus-send", "--session", "--print-reply", *args],
                              env={**os.environ, **self.env}, check=True,
                              capture_output=True, text=True).stdout

    def _start_accessibility_bus(self):
        self.spawn(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_until(lambda: "true" in self.bus_call(
            "--dest=org.freedesktop.DBus", "/org/freedesktop/DBus",
            "org.freedesktop.DBus.NameHasOwner", "string:org.a11y.Bus"),
            what="the accessibility bus")
        self.bus_call("--dest=org.a11y.Bus", "/org/a11y/bus",
                      "org.freedesktop.DBus.Properties.Set", "string:org.a11y.Status",
                      "string:IsEnabled", "variant:boolean:true")
        reply = self.bus_call("--dest=org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus.GetAddress")
        self.accessibility_address = reply.split('"')[1]
        # Only the registry and the test's own client get the address: Qt
        # finds the bus through the session bus, and with the variable set
        # it would connect without registering.
        self.spawn(["/usr/libexec/at-spi2-registryd"],
                   env={"AT_SPI_BUS_ADDRESS": self.accessibility_address},
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    # -- looking at windows ------------------------------------------------
    def is_iconic(self, window):
        """Iconified: WM_STATE says so (the window manager has unmapped it)."""
        wm_state = self.x.intern_atom("WM_STATE")
        try:
            state = window.get_full_property(wm_state, wm_state)
        except Exception:
            return False
        return state is not None and state.value[0] == 3

    def is_mapped(self, window):
        if window is None:
            return False
        try:
            return window.get_attributes().map_state == X.IsViewable
        except Exception:
            return False

    def tray_icons(self):
        """The docked icons: mapped windows inside the tray panel with a size."""
        icons = []

        def walk(window, depth):
            # An icon window may go away between listing and looking at it
            # (an icon docking again, or the program ending): skip it then.
            try:
                children = window.query_tree().children
            except Xlib.error.XError:
                return
            for child in children:
                try:
                    geometry = child.get_geometry()
                except Xlib.error.XError:
                    continue
                if depth > 0 and geometry.width > 1 and geometry.height > 1 \
                        and self.is_mapped(child):
                    icons.append(child)
                walk(child, depth + 1)

        walk(self.tray_panel, 0)
        return icons

    def centre(self, window):
        geometry = window.get_geometry()
        origin = window.translate_coords(self.x.screen().root, 0, 0)
        return -origin.x + geometry.width // 2, -origin.y + geometry.height // 2

    def click(self, x, y):
        subprocess.run(["xdotool", "mousemove", str(x), str(y), "click", "--delay", "0", "1"],
                       env={**os.environ, **self.env}, check=True)

    def keys(self, window, *keys):
        env = {**os.environ, **self.env}
        subprocess.run(["xdotool", "windowfocus", "--sync", str(window.id)], env=env, check=True)
        subprocess.run(["xdotool", "key", "--delay", "50", *keys], env=env, check=True)

    def type_keys(self, *keys):
        """Keys to whatever has the keyboard now, such as an open menu."""
        subprocess.run(["xdotool", "key", "--delay", "50", *keys],
                       env={**os.environ, **self.env}, check=True)

    def close_window(self, window):
        """What a window manager's close button does."""
        protocols = self.x.intern_atom("WM_PROTOCOLS")
        delete = self.x.intern_atom("WM_DELETE_WINDOW")
        event = protocol.event.ClientMessage(window=window, client_type=protocols,
                                             data=(32, [delete, X.CurrentTime, 0, 0, 0]))
        window.send_event(event)
        self.x.flush()
