"""Installs the program as a user's desktop would find it, validates the
desktop entry and AppStream metadata, builds the Debian package, checks it
with lintian, unpacks it into a scratch root and starts the unpacked
program."""

import glob
import os
import re
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(__file__))

from desktop import Desktop, wait_until  # noqa: E402
from discs import make_disc_image  # noqa: E402
from program import Quillbay  # noqa: E402

BUILD = os.environ["QUILLBAY_BUILD_DIR"]
VERSION = os.environ["QUILLBAY_VERSION"]
APP_ID = "io.github.quillbay.quillbay"


# The modules the program loads on first use, installed beside it.
MODULES = ("libquillbay-decoders.so", "libquillbay-sound.so", "libquillbay-discs.so",
           "libquillbay-mounts.so")


class PackageTest(unittest.TestCase):
    def setUp(self):
        self.scratch = tempfile.TemporaryDirectory(prefix="quillbay-package-")
        self.addCleanup(self.scratch.cleanup)

    def test_install_tree_is_valid(self):
        prefix = os.path.join(self.scratch.name, "prefix")
        subprocess.run(["cmake", "--install", BUILD, "--prefix", prefix], check=True,
                       stdout=subprocess.DEVNULL)
        share = os.path.join(prefix, "share")
        expected = [
            "bin/quillbay",
            "share/applications/%s.desktop" % APP_ID,
            "share/metainfo/%s.metainfo.xml" % APP_ID,
            "share/man/man1/quillbay.1.gz",
            "share/doc/quillbay/copyright",
            "share/doc/quillbay/changelog.Debian.gz",
            "share/icons/hicolor/scalable/apps/quillbay.svg",
            "share/icons/hicolor/48x48/apps/quillbay.png",
            "share/icons/hicolor/256x256/apps/quillbay.png",
        ]
        for path in expected:
            self.assertTrue(os.path.isfile(os.path.join(prefix, path)), path)
        for module in MODULES:
            self.assertEqual(len(glob.glob(os.path.join(prefix, "lib", "*", "quillbay", module))),
                             1, module)
        subprocess.run(["desktop-file-validate",
                        os.path.join(share, "applications", APP_ID + ".desktop")], check=True)
        validation = subprocess.run(
            ["appstreamcli", "validate", "--pedantic", "--no-net", "--no-color",
             os.path.join(share, "metainfo", APP_ID + ".metainfo.xml")],
            capture_output=True, text=True)
        self.assertEqual(validation.returncode, 0, validation.stdout)
        self.assertNotRegex(validation.stdout, r"(?m)^[EWIP]: ", "pedantic hints")

        manual = subprocess.run(["man", "--warnings", "-l", "-Tutf8",
                                 os.path.join(share, "man", "man1", "quillbay.1.gz")],
                                capture_output=True, text=True, env={**os.environ, "MANWIDTH": "80"})
        self.assertEqual(manual.returncode, 0, manual.stderr)
        self.assertEqual(manual.stderr, "")
        shown = re.sub(".\x08", "", manual.stdout)  # without the overstrikes of bold
        for section in ("SYNOPSIS", "OPTIONS", "QUILLBAY_CD", "EXIT STATUS", ".nrg", VERSION):
            self.assertIn(section, shown)

    def test_debian_package_installs_and_runs(self):
        out = os.path.join(self.scratch.name, "deb")
        subprocess.run(["cpack", "--config", os.path.join(BUILD, "CPackConfig.cmake"), "-G", "DEB",
                        "-B", out], check=True, stdout=subprocess.DEVNULL)
        packages = glob.glob(os.path.join(out, "*.deb"))
        self.assertEqual(len(packages), 1)
        depends = subprocess.run(["dpkg-deb", "-f", packages[0], "Depends"], check=True,
                                 capture_output=True, text=True).stdout
        for needed in ("libqt6widgets6", "libcdio19", "libuchardet0", "libsndfile1",
                       "libavformat59", "libavcodec59", "libpulse0", "fonts-comic-neue", "fonts-liberation2", "qt6-qpa-plugins", "qt6-wayland",
                       "libqt6svg6"):
            self.assertIn(needed, depends)

        lintian = subprocess.run(["lintian", "--tag-display-limit", "0", packages[0]],
                                 capture_output=True, text=True)
        complaints = [line for line in lintian.stdout.splitlines()
                      if line.startswith(("E:", "W:"))]
        self.assertEqual(complaints, [], lintian.stdout)
        self.assertEqual(lintian.returncode, 0, lintian.stdout + lintian.stderr)

        contents = subprocess.run(["dpkg-deb", "-c", packages[0]], check=True,
                                  capture_output=True, text=True).stdout
        self.assertIn("./usr/share/man/man1/quillbay.1.gz", contents)
        for module in MODULES:
            self.assertRegex(contents, r"\./usr/lib/[^/ ]+/quillbay/%s\n" % re.escape(module))

        root = os.path.join(self.scratch.name, "root")
        subprocess.run(["dpkg", "-x", packages[0], root], check=True)
        installed = os.path.join(root, "usr", "bin", "quillbay")
        self.assertTrue(os.access(installed, os.X_OK))
        self.assert_hardened(installed)
        version = subprocess.run([installed, "--version"], capture_output=True, text=True,
                                 env={name: value for name, value in os.environ.items()
                                      if name not in ("DISPLAY", "WAYLAND_DISPLAY")})
        self.assertEqual((version.returncode, version.stdout), (0, "Quillbay %s\n" % VERSION))

        # A FLAC image and playing it reach the modules the package put
        # beside the program.
        with Desktop(tray=True, sound=True) as desktop:
            image = make_disc_image(desktop.dir, [5, 5], ["--format", "flac"])
            program = Quillbay(desktop, installed, {"QUILLBAY_CD": image})
            window = program.wait_for_main_window()
            env = {**os.environ, **desktop.env}

            def playerctl(*args):
                return subprocess.run(["playerctl", "-p", "quillbay", *args], env=env,
                                      capture_output=True, text=True, timeout=30)
            # Play can be pressed once the first status update has found the disc.
            wait_until(lambda: playerctl("play").returncode == 0, what="Play to be taken")
            wait_until(lambda: float(playerctl("position").stdout or 0) >= 0.5,
                       what="the disc to play")
            self.assertIsNone(program.message_box())
            desktop.close_window(window)
            self.assertEqual(program.exit_code(), 0)

    def assert_hardened(self, binary):
        """Stripped, position-independent, read-only relocations bound at
        start, and the stack protector in use."""
        header = subprocess.run(["readelf", "-W", "-h", "-l", "-d", "-S", "--dyn-syms", binary],
                                check=True, capture_output=True, text=True).stdout
        self.assertRegex(header, r"Type:\s+DYN")
        self.assertIn("GNU_RELRO", header)
        self.assertRegex(header, r"FLAGS_1\).*\bNOW\b")
        self.assertIn("__stack_chk_fail", header)
        self.assertNotIn(".debug_info", header)
        self.assertNotIn(".symtab", header)


if __name__ == "__main__":
    unittest.main()
