#!/usr/bin/env python3
"""Writes an audio CD image: a cue sheet and a raw bin beside it.

Each audio track holds a sine tone of its own frequency, so a listener (or a
test that counts zero crossings) can tell the tracks apart. The bin holds
16-bit little-endian stereo samples at 44.1 kHz, 2352 bytes a sector, which
is the layout of audio sectors on a CD.

    make-cd-image.py demo.cue 30 45 20            three tracks: 400, 500, 600 Hz
    make-cd-image.py --tones 440,880 a.cue 5 2:30  lengths in seconds or m:s
    make-cd-image.py --data 1 mixed.cue 4 10 10    track 1 is a data track
"""

import argparse
import math
import os
import struct
import sys

SAMPLE_RATE = 44100
SECTOR_BYTES = 2352
FRAMES_PER_SECTOR = SECTOR_BYTES // 4
SECTORS_PER_SECOND = 75


def parse_length(text):
    """Seconds as '12', '12.5', 'm:s' or 'm:s:f' (f in 1/75 s); returns sectors."""
    parts = text.split(":")
    if len(parts) > 3 or not all(parts):
        raise argparse.ArgumentTypeError(f"not a track length: {text!r}")
    try:
        if len(parts) == 3:
            sectors = (int(parts[0]) * 60 + int(parts[1])) * SECTORS_PER_SECOND + int(parts[2])
        elif len(parts) == 2:
            sectors = round((int(parts[0]) * 60 + float(parts[1])) * SECTORS_PER_SECOND)
        else:
            sectors = round(float(parts[0]) * SECTORS_PER_SECOND)
    except ValueError:
        raise argparse.ArgumentTypeError(f"not a track length: {text!r}") from None
    if sectors < 1:
        raise argparse.ArgumentTypeError(f"a track must last at least one sector: {text!r}")
    return sectors


def msf(sector):
    minutes, rest = divmod(sector, 60 * SECTORS_PER_SECOND)
    seconds, frames = divmod(rest, SECTORS_PER_SECOND)
    return f"{minutes:02d}:{seconds:02d}:{frames:02d}"


def tone_sectors(sectors, frequency, amplitude):
    """Yields the bytes of a stereo sine tone, one sector at a time."""
    step = 2.0 * math.pi * frequency / SAMPLE_RATE
    scale = amplitude * 32767.0
    frame = 0
    for _ in range(sectors):
        values = []
        for i in range(frame, frame + FRAMES_PER_SECTOR):
            v = int(round(scale * math.sin(step * i)))
            values.append(v)
            values.append(v)
        frame += FRAMES_PER_SECTOR
        yield struct.pack(f"<{len(values)}h", *values)


def main(argv):
    parser = argparse.ArgumentParser(description="Write an audio CD image (.cue and .bin).")
    parser.add_argument("cue", help="the cue sheet to write; the bin gets the same name with .bin")
    parser.add_argument("lengths", nargs="+", type=parse_length,
                        help="track lengths: seconds, m:s or m:s:f")
    parser.add_argument("--tones", default="",
                        help="comma-separated tone of each track in Hz (default 400, 500, 600, ...)")
    parser.add_argument("--amplitude", type=float, default=0.5,
                        help="tone amplitude from 0 to 1 (default 0.5)")
    parser.add_argument("--data", type=int, action="append", default=[], metavar="N",
                        help="make track N a data track (may be repeated)")
    args = parser.parse_args(argv)

    count = len(args.lengths)
    if count > 99:
        parser.error("a CD holds at most 99 tracks")
    try:
        tones = [float(t) for t in args.tones.split(",") if t.strip()]
    except ValueError:
        parser.error(f"--tones {args.tones}: not a list of frequencies in Hz")
    if len(tones) > count:
        parser.error("more tones than tracks")
    tones += [400.0 + 100.0 * n for n in range(len(tones), count)]
    if not 0.0 <= args.amplitude <= 1.0:
        parser.error("the amplitude must lie between 0 and 1")
    for n in args.data:
        if not 1 <= n <= count:
            parser.error(f"--data {n}: no such track")

    cue_path = args.cue
    bin_path = os.path.splitext(cue_path)[0] + ".bin"
    lines = [f'FILE "{os.path.basename(bin_path)}" BINARY']
    start = 0
    folder = os.path.dirname(os.path.abspath(cue_path))
    if not os.path.isdir(folder):
        parser.error(f"no such folder: {folder}")
    with open(bin_path, "wb") as out:
        for n, (sectors, tone) in enumerate(zip(args.lengths, tones), start=1):
            kind = "MODE1/2352" if n in args.data else "AUDIO"
            lines.append(f"  TRACK {n:02d} {kind}")
            lines.append(f"    INDEX 01 {msf(start)}")
            if n in args.data:
                out.write(bytes(SECTOR_BYTES * sectors))
            else:
                for chunk in tone_sectors(sectors, tone, args.amplitude):
                    out.write(chunk)
            start += sectors
    with open(cue_path, "w", encoding="ascii") as cue:
        cue.write("\n".join(lines) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
