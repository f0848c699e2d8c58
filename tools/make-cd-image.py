#!/usr/bin/env python3
"""Writes an audio CD image: a cue sheet (or a cdrdao .toc) and its data, or a
Nero .nrg that holds its data.

Each audio track holds a sine tone of its own frequency, so a listener (or a
test that counts zero crossings) can tell the tracks apart. By default the
data is one raw bin of 16-bit little-endian stereo samples at 44.1 kHz, 2352
bytes a sector, which is the layout of audio sectors on a CD; other options
write the same disc as rippers do: big-endian raw, WAV or FLAC, one file for
the disc or one per track, with INDEX 00 gaps, names and a CD-Text file.

    make-cd-image.py demo.cue 30 45 20            three tracks: 400, 500, 600 Hz
    make-cd-image.py --tones 440,880 a.cue 5 2:30  lengths in seconds or m:s
    make-cd-image.py --data 1 mixed.cue 4 10 10    track 1 is a data track
    make-cd-image.py --format flac album.cue 5 5   one FLAC file, two tracks
    make-cd-image.py --format wav --per-track --gap 2 a.cue 5 5 5
                                                   one WAV a track, 2 s INDEX 00 gaps
    make-cd-image.py --title Album --track-title One --cdtext-file a.cue 5
    make-cd-image.py disc.toc 10 20                a cdrdao .toc over a raw big-endian bin
    make-cd-image.py disc.nrg 10 20                a Nero image (version 2)
    make-cd-image.py --nero-version 1 --tao disc.nrg 10 20
                                                   version 1, track at once, 2 s gaps
"""

import argparse
import math
import os
import struct
import subprocess
import sys
import wave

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


def tone_sectors(sectors, frequency, amplitude, rate=SAMPLE_RATE, channels=2):
    """Yields the bytes of a sine tone, a sector's time at a time (little-endian)."""
    step = 2.0 * math.pi * frequency / rate
    scale = amplitude * 32767.0
    per_sector = rate // SECTORS_PER_SECOND
    frame = 0
    for _ in range(sectors):
        values = []
        for i in range(frame, frame + per_sector):
            v = int(round(scale * math.sin(step * i)))
            values.extend([v] * channels)
        frame += per_sector
        yield struct.pack(f"<{len(values)}h", *values)


def swapped(data):
    """16-bit samples in the other byte order."""
    out = bytearray(data)
    out[0::2], out[1::2] = data[1::2], data[0::2]
    return bytes(out)


CRC_TABLE = []
for _byte in range(256):
    _crc = _byte << 8
    for _ in range(8):
        _crc = ((_crc << 1) ^ 0x1021) if _crc & 0x8000 else (_crc << 1)
    CRC_TABLE.append(_crc & 0xFFFF)


def cdtext_packs(disc_title, disc_performer, titles, performers):
    """CD-Text pack data (18-byte packs, CRC included) in one English block of
    ISO 8859-1 text: titles and performers of the disc (track 0) and tracks."""
    packs = []

    def pack(kind, track, char_pos, text12):
        body = bytes([kind, track, len(packs), min(char_pos, 15)]) + text12
        crc = 0
        for b in body:
            crc = ((crc << 8) & 0xFFFF) ^ CRC_TABLE[((crc >> 8) ^ b) & 0xFF]
        packs.append(body + struct.pack(">H", crc ^ 0xFFFF))

    counts = {}
    for kind, names in ((0x80, [disc_title] + titles), (0x81, [disc_performer] + performers)):
        if not any(names):
            continue
        data = b""
        starts = []
        for track, name in enumerate(names):
            starts.append((len(data), track))
            data += (name or "").encode("latin-1") + b"\0"
        before = len(packs)
        for at in range(0, len(data), 12):
            # The pack names the track whose text is running at its start.
            owner = max(t for s, t in starts if s <= at)
            begun = at - max(s for s, t in starts if s <= at)
            pack(kind, owner, begun, data[at:at + 12].ljust(12, b"\0"))
        counts[kind] = len(packs) - before
    last_track = len(titles)
    counts[0x8F] = 3
    info = bytearray(36)
    info[0] = 0x00  # ISO 8859-1
    info[1] = 1
    info[2] = last_track
    for kind, n in counts.items():
        info[4 + kind - 0x80] = n
    info[20] = len(packs) + 2  # the last sequence number of block 0
    info[28] = 0x09  # English
    for i in range(3):
        pack(0x8F, i, 0, bytes(info[i * 12:(i + 1) * 12]))
    return b"".join(packs)


def write_audio(path, form, data, rate=SAMPLE_RATE, channels=2):
    """Writes little-endian 16-bit samples as raw, big-endian raw, WAV or FLAC."""
    if form == "raw":
        with open(path, "wb") as out:
            out.write(data)
    elif form == "motorola":
        with open(path, "wb") as out:
            out.write(swapped(data))
    else:
        wav_path = path if form == "wav" else path + ".wav"
        with wave.open(wav_path, "wb") as out:
            out.setnchannels(channels)
            out.setsampwidth(2)
            out.setframerate(rate)
            out.writeframes(data)
        if form == "flac":
            subprocess.run(["flac", "--silent", "--force", "-o", path, wav_path], check=True)
            os.remove(wav_path)


EXTENSIONS = {"raw": ".bin", "motorola": ".bin", "wav": ".wav", "flac": ".flac"}
FILE_TYPES = {"raw": "BINARY", "motorola": "MOTOROLA", "wav": "WAVE", "flac": "WAVE"}


def quoted(text):
    return '"' + text.replace('"', "'") + '"'


def main(argv):
    parser = argparse.ArgumentParser(
        description="Write an audio CD image (.cue or .toc and its data files, or .nrg).")
    parser.add_argument("cue", help="the image to write (.cue, .toc for cdrdao, or .nrg for Nero); "
                        "the data files of a .cue or .toc get the same name")
    parser.add_argument("lengths", nargs="+", type=parse_length,
                        help="track lengths: seconds, m:s or m:s:f")
    parser.add_argument("--tones", default="",
                        help="comma-separated tone of each track in Hz (default 400, 500, 600, ...)")
    parser.add_argument("--amplitude", type=float, default=0.5,
                        help="tone amplitude from 0 to 1 (default 0.5)")
    parser.add_argument("--data", type=int, action="append", default=[], metavar="N",
                        help="make track N a data track (may be repeated)")
    parser.add_argument("--format", choices=sorted(EXTENSIONS), default="raw",
                        help="how audio is stored: raw (BINARY), motorola, wav or flac")
    parser.add_argument("--per-track", action="store_true", help="one data file per track")
    parser.add_argument("--gap", type=parse_length, default=0, metavar="LENGTH",
                        help="silence as an INDEX 00 gap before each track after the first")
    parser.add_argument("--gap-in-previous", action="store_true",
                        help="with --per-track: each gap ends the previous track's file")
    parser.add_argument("--rate", type=int, default=SAMPLE_RATE,
                        help="sample rate of wav/flac files (only 44100 makes a playable disc)")
    parser.add_argument("--channels", type=int, default=2, choices=[1, 2],
                        help="channels of wav/flac files")
    parser.add_argument("--file-name", default="",
                        help="the name the single FILE line gives (default: the data file's own)")
    parser.add_argument("--title", default="", help="the disc's title")
    parser.add_argument("--performer", default="", help="the disc's performer")
    parser.add_argument("--track-title", action="append", default=[], metavar="TEXT",
                        help="the next track's title (may be repeated)")
    parser.add_argument("--track-performer", action="append", default=[], metavar="TEXT",
                        help="the next track's performer (may be repeated)")
    parser.add_argument("--nero-version", type=int, choices=[1, 2], default=2,
                        help="for a .nrg: version 1 (NERO footer, CUES, DAOI/ETNF) or 2 "
                        "(NER5, CUEX, DAOX/ETN2)")
    parser.add_argument("--tao", action="store_true",
                        help="for a .nrg: written track at once (ETNF/ETN2), with a 2-second gap "
                        "the image does not hold before each track after the first")
    parser.add_argument("--cdtext-file", action="store_true",
                        help="put the names into a CD-Text file (.cdt) named by CDTEXTFILE")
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
    if len(args.track_title) > count or len(args.track_performer) > count:
        parser.error("more track names than tracks")
    toc = args.cue.lower().endswith(".toc")
    nrg = args.cue.lower().endswith(".nrg")
    if (toc or nrg) and (args.format != "raw" or args.per_track or args.gap or args.data):
        parser.error("a .toc or .nrg holds a single raw bin of audio tracks only")
    if args.file_name and args.per_track:
        parser.error("--file-name names the single data file")
    odd = args.rate != SAMPLE_RATE or args.channels != 2
    if odd and args.format not in ("wav", "flac"):
        parser.error("--rate and --channels are for wav and flac files")

    cue_path = args.cue
    folder = os.path.dirname(os.path.abspath(cue_path))
    if not os.path.isdir(folder):
        parser.error(f"no such folder: {folder}")
    stem = os.path.splitext(cue_path)[0]
    titles = args.track_title + [""] * (count - len(args.track_title))
    performers = args.track_performer + [""] * (count - len(args.track_performer))

    if nrg:
        packs = b""
        if args.title or args.performer or any(titles) or any(performers):
            packs = cdtext_packs(args.title, args.performer, titles, performers)
        return write_nrg(cue_path, [b"".join(tone_sectors(sectors, tone, args.amplitude))
                                    for sectors, tone in zip(args.lengths, tones)],
                         args.nero_version, args.tao, packs)

    # Each track's sound (a data track: zero sectors), and its gap before it.
    sounds = []
    for n, (sectors, tone) in enumerate(zip(args.lengths, tones), start=1):
        per_sector = args.rate // SECTORS_PER_SECOND * 2 * args.channels
        if n in args.data:
            sound = bytes(SECTOR_BYTES * sectors)
        else:
            sound = b"".join(tone_sectors(sectors, tone, args.amplitude, args.rate, args.channels))
        gap = bytes(per_sector * args.gap) if n > 1 else b""
        sounds.append((gap, sound, args.gap if n > 1 else 0))

    def file_of(n):
        if not args.per_track:
            return stem + EXTENSIONS[args.format]
        form = "raw" if n in args.data else args.format
        return f"{stem}-{n:02d}{EXTENSIONS[form]}"

    def type_of(n):
        return FILE_TYPES["raw" if args.per_track and n in args.data else args.format]

    lines = []
    if args.cdtext_file:
        cdt_path = stem + ".cdt"
        with open(cdt_path, "wb") as out:
            out.write(cdtext_packs(args.title, args.performer, titles, performers))
        lines.append(f"CDTEXTFILE {quoted(os.path.basename(cdt_path))}")
    else:
        if args.title:
            lines.append(f"TITLE {quoted(args.title)}")
        if args.performer:
            lines.append(f"PERFORMER {quoted(args.performer)}")

    def names(indent):
        out = []
        if not args.cdtext_file and titles[n - 1]:
            out.append(f"{indent}TITLE {quoted(titles[n - 1])}")
        if not args.cdtext_file and performers[n - 1]:
            out.append(f"{indent}PERFORMER {quoted(performers[n - 1])}")
        return out

    if args.per_track:
        files = {}
        for n, (gap, sound, gap_sectors) in enumerate(sounds, start=1):
            files[n] = (sound if args.gap_in_previous else gap + sound)
            if args.gap_in_previous and n < count:
                files[n] += sounds[n][0]
        for n in range(1, count + 1):
            form = "raw" if n in args.data else args.format
            write_audio(file_of(n), form, files[n], args.rate, args.channels)
        for n, (gap, sound, gap_sectors) in enumerate(sounds, start=1):
            kind = "MODE1/2352" if n in args.data else "AUDIO"
            if args.gap_in_previous:
                if n > 1 and gap_sectors:
                    length = len(files[n - 1]) // SECTOR_BYTES
                    lines.append(f"  TRACK {n:02d} {kind}")
                    lines += names("    ")
                    lines.append(f"    INDEX 00 {msf(length - gap_sectors)}")
                    lines.append(f"FILE {quoted(os.path.basename(file_of(n)))} {type_of(n)}")
                else:
                    lines.append(f"FILE {quoted(os.path.basename(file_of(n)))} {type_of(n)}")
                    lines.append(f"  TRACK {n:02d} {kind}")
                    lines += names("    ")
                lines.append(f"    INDEX 01 {msf(0)}")
            else:
                lines.append(f"FILE {quoted(os.path.basename(file_of(n)))} {type_of(n)}")
                lines.append(f"  TRACK {n:02d} {kind}")
                lines += names("    ")
                if gap_sectors:
                    lines.append(f"    INDEX 00 {msf(0)}")
                lines.append(f"    INDEX 01 {msf(gap_sectors)}")
    else:
        data = b"".join(gap + sound for gap, sound, _ in sounds)
        # cdrdao takes raw audio as big-endian samples, as its read-cd writes them.
        write_audio(file_of(1), "motorola" if toc else args.format, data, args.rate,
                    args.channels)
        name = args.file_name or os.path.basename(file_of(1))
        if toc:
            return write_toc(cue_path, name, sounds, args, titles, performers)
        lines.append(f"FILE {quoted(name)} {type_of(1)}")
        start = 0
        for n, (gap, sound, gap_sectors) in enumerate(sounds, start=1):
            kind = "MODE1/2352" if n in args.data else "AUDIO"
            lines.append(f"  TRACK {n:02d} {kind}")
            lines += names("    ")
            if gap_sectors:
                lines.append(f"    INDEX 00 {msf(start)}")
            lines.append(f"    INDEX 01 {msf(start + gap_sectors)}")
            start += gap_sectors + len(sound) // SECTOR_BYTES
    with open(cue_path, "w", encoding="utf-8") as cue:
        cue.write("\n".join(lines) + "\n")
    return 0


def write_toc(toc_path, name, sounds, args, titles, performers):
    """A cdrdao table of contents over the raw bin, with CD_TEXT blocks for names
    (and the LANGUAGE_MAP cdrdao puts in the disc's block)."""
    lines = ["CD_DA", ""]
    named = args.title or args.performer or any(titles) or any(performers)

    def cd_text(title, performer, indent):
        return [f"{indent}CD_TEXT {{", f"{indent}  LANGUAGE 0 {{",
                f"{indent}    TITLE {quoted(title)}", f"{indent}    PERFORMER {quoted(performer)}",
                f"{indent}  }}", f"{indent}}}"]

    if named:
        lines += ["CD_TEXT {", "  LANGUAGE_MAP {", "    0 : EN", "  }", "  LANGUAGE 0 {",
                  f"    TITLE {quoted(args.title)}", f"    PERFORMER {quoted(args.performer)}",
                  "  }", "}", ""]
    start = 0
    for n, (gap, sound, _) in enumerate(sounds, start=1):
        sectors = len(sound) // SECTOR_BYTES
        lines.append("TRACK AUDIO")
        if named:
            lines += cd_text(titles[n - 1], performers[n - 1], "")
        lines.append(f"FILE {quoted(name)} {msf(start)} {msf(sectors)}")
        lines.append("")
        start += sectors
    # cdrdao writes CD-Text as ISO 8859-1, the character set of the packs.
    with open(toc_path, "w", encoding="latin-1") as out:
        out.write("\n".join(lines) + "\n")
    return 0


def write_nrg(path, tracks, version=2, tao=False, packs=b""):
    """A Nero image: the raw audio sectors (after the disc's 2-second pregap,
    which a disc-at-once image holds), then the chunks (big-endian) and the
    footer. Version 2 has CUEX, DAOX or ETN2, and NER5 with a 64-bit offset;
    version 1 has CUES, DAOI or ETNF, and NERO with a 32-bit one. A
    track-at-once image holds no gaps: its ETNF/ETN2 entries start each track
    after the first 150 sectors after the one before it."""
    def bcd(n):
        return (n // 10) << 4 | (n % 10)

    def position(lba):
        if version == 2:
            return struct.pack(">i", lba)
        minutes, rest = divmod(lba + 150, 60 * SECTORS_PER_SECOND)
        seconds, frames = divmod(rest, SECTORS_PER_SECOND)
        return bytes([0, minutes, seconds, frames])

    gap = 150 if tao else 0
    starts = []
    start = 0
    for n, data in enumerate(tracks):
        start += gap if n else 0
        starts.append(start)
        start += len(data) // SECTOR_BYTES
    cue = bytes([0x01, 0, 0, 0]) + position(-150)
    for n, first in enumerate(starts, start=1):
        cue += bytes([0x01, bcd(n), 0, 0]) + position(-150 if n == 1 else first - gap)
        cue += bytes([0x01, bcd(n), 1, 0]) + position(first)
    cue += bytes([0x01, 0xAA, 1, 0]) + position(start)
    pregap = 0 if tao else 150 * SECTOR_BYTES
    offsets = []
    offset = pregap
    for data in tracks:
        offsets.append(offset)
        offset += len(data)
    if tao:
        layout_name = b"ETN2" if version == 2 else b"ETNF"
        layout = b""
        for first, at, data in zip(starts, offsets, tracks):
            if version == 2:
                layout += struct.pack(">QQIIQ", at, len(data), 7, first, 0)
            else:
                layout += struct.pack(">IIIII", at, len(data), 7, first, 0)
    else:
        layout_name = b"DAOX" if version == 2 else b"DAOI"
        wide = ">QQQ" if version == 2 else ">III"
        layout = struct.pack(">I", 22 + (42 if version == 2 else 30) * len(tracks)) + bytes(14)
        layout += struct.pack(">HBB", 0, 1, len(tracks))
        for n, (at, data) in enumerate(zip(offsets, tracks), start=1):
            layout += bytes(12) + struct.pack(">HBBBB", SECTOR_BYTES, 0x07, 0, 0, 1)
            layout += struct.pack(wide, 0 if n == 1 else at, at, at + len(data))
    audio = bytes(pregap) + b"".join(tracks)
    with open(path, "wb") as out:
        out.write(audio)
        if not tao:
            out.write((b"CUEX" if version == 2 else b"CUES") + struct.pack(">I", len(cue)) + cue)
        out.write(layout_name + struct.pack(">I", len(layout)) + layout)
        if packs:
            out.write(b"CDTX" + struct.pack(">I", len(packs)) + packs)
        out.write(b"SINF" + struct.pack(">II", 4, len(tracks)))
        out.write(b"MTYP" + struct.pack(">II", 4, 1))
        out.write(b"END!" + struct.pack(">I", 0))
        if version == 2:
            out.write(b"NER5" + struct.pack(">Q", len(audio)))
        else:
            out.write(b"NERO" + struct.pack(">I", len(audio)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
