"""Installs the program as a user's desktop would find it, validates the
desktop entry and AppStream metadata, builds the Debian package, unpacks it
into a scratch root and starts the unpacked program on a disc image."""

import glob
import os
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(__file__))

from desktop import Desktop  # noqa: E402
from discs import make_disc_image  # noqa: E402
from program import Quillbay  # noqa: E402

BUILD = os.environ["QUILLBAY_BUILD_DIR"]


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
            "share/applications/quillbay.desktop",
            "share/metainfo/io.github.quillbay.Quillbay.metainfo.xml",
            "share/icons/hicolor/scalable/apps/quillbay.svg",
            "share/icons/hicolor/48x48/apps/quillbay.png",
            "share/icons/hicolor/256x256/apps/quillbay.png",
        ]
        for path in expected:
            self.assertTrue(os.path.isfile(os.path.join(prefix, path)), path)
        subprocess.run(["desktop-file-validate",
                        os.path.join(share, "applications", "quillbay.desktop")], check=True)
        subprocess.run(["appstreamcli", "validate", "--no-net",
                        os.path.join(share, "metainfo", "io.github.quillbay.Quillbay.metainfo.xml")],
                       check=True, stdout=subprocess.DEVNULL)

    def test_debian_package_installs_and_runs(self):
        out = os.path.join(self.scratch.name, "deb")
        subprocess.run(["cpack", "--config", os.path.join(BUILD, "CPackConfig.cmake"), "-G", "DEB",
                        "-B", out], check=True, stdout=subprocess.DEVNULL)
        packages = glob.glob(os.path.join(out, "*.deb"))
        self.assertEqual(len(packages), 1)
        depends = subprocess.run(["dpkg-deb", "-f", packages[0], "Depends"], check=True,
                                 capture_output=True, text=True).stdout
        for needed in ("libqt6widgets6", "libcdio19", "libpulse0", "fonts-comic-neue",
                       "fonts-liberation2", "qt6-qpa-plugins", "libqt6svg6"):
            self.assertIn(needed, depends)

        root = os.path.join(self.scratch.name, "root")
        subprocess.run(["dpkg", "-x", packages[0], root], check=True)
        installed = os.path.join(root, "usr", "bin", "quillbay")
        self.assertTrue(os.access(installed, os.X_OK))

        with Desktop(tray=True) as desktop:
            image = make_disc_image(desktop.dir, [5, 5])
            program = Quillbay(desktop, installed, {"QUILLBAY_CD": image})
            window = program.wait_for_main_window()
            desktop.close_window(window)
            self.assertEqual(program.exit_code(), 0)


if __name__ == "__main__":
    unittest.main()
