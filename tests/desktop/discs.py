"""Disc images for desktop tests, made by the project's own image maker."""

import os
import subprocess

TOOLS = os.path.join(os.path.dirname(__file__), "..", "..", "tools")


def make_disc_image(folder, track_seconds, options=()):
    """Writes a cue sheet and its audio data into folder; returns the cue path.
    options go to the image maker as they are ("--format", "flac")."""
    cue = os.path.join(folder, "disc.cue")
    subprocess.run(["/usr/bin/python3", os.path.join(TOOLS, "make-cd-image.py"), *options, cue,
                    *[str(s) for s in track_seconds]], check=True)
    return cue
