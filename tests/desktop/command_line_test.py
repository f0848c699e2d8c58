"""The program's command line with no display: --help and --version answer
on standard output without opening any device, and bad usage ends with
status 2 and a usage message."""

import os
import subprocess
import tempfile
import unittest

PROGRAM = os.environ["QUILLBAY_PROGRAM"]
VERSION = os.environ["QUILLBAY_VERSION"]


class CommandLineTest(unittest.TestCase):
    def setUp(self):
        scratch = tempfile.TemporaryDirectory(prefix="quillbay-cli-")
        self.addCleanup(scratch.cleanup)
        self.dir = scratch.name
        self.image = os.path.join(self.dir, "album.cue")
        with open(self.image, "w") as sheet:
            sheet.write('FILE "album.bin" BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n')
        self.env = {name: value for name, value in os.environ.items()
                    if name not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
        # LeakSanitizer cannot run under strace, which these runs need.
        self.env.update({"QUILLBAY_CD": self.image, "ASAN_OPTIONS": "detect_leaks=0"})

    def run_program(self, *args):
        """Runs the program under strace; returns it and the files it opened."""
        log = os.path.join(self.dir, "openat.log")
        done = subprocess.run(["strace", "-f", "-qq", "-e", "trace=openat,open", "-o", log,
                               PROGRAM, *args], env=self.env, capture_output=True, text=True,
                              timeout=60)
        with open(log) as calls:
            opened = calls.read()
        return done, opened

    def assert_nothing_opened(self, opened):
        for device in (self.image, "/dev/sr", "/dev/cdrom", "album.bin"):
            self.assertNotIn(device, opened)

    def test_help_and_version_answer_without_a_display(self):
        for args, first_line in ((["--help"], "Usage: quillbay [options] [disc]"),
                                 (["-h", self.image], "Usage: quillbay [options] [disc]"),
                                 (["--version"], "Quillbay " + VERSION),
                                 (["-v", self.image], "Quillbay " + VERSION)):
            done, opened = self.run_program(*args)
            self.assertEqual(done.returncode, 0, args)
            self.assertEqual(done.stdout.splitlines()[0], first_line, args)
            self.assertEqual(done.stderr, "", args)
            self.assert_nothing_opened(opened)
        self.assertIn("QUILLBAY_CD", self.run_program("--help")[0].stdout)

    def test_bad_usage_ends_with_status_2(self):
        for args, complaint in ((["--bogus"], "quillbay: Unknown option '--bogus'."),
                                (["-x", self.image], "quillbay: Unknown option '-x'."),
                                ([self.image, self.image],
                                 "quillbay: only one CD device or disc image can be played.")):
            done, opened = self.run_program(*args)
            self.assertEqual(done.returncode, 2, args)
            self.assertEqual(done.stdout, "", args)
            lines = done.stderr.splitlines()
            self.assertEqual(lines[0], complaint, args)
            self.assertEqual(lines[1], "Usage: quillbay [options] [disc]", args)
            self.assert_nothing_opened(opened)


if __name__ == "__main__":
    unittest.main()
