#!/usr/bin/env python3
"""Largest per-channel difference between two folders of 8-bit PNG frames of the same names.

The renderer writes straight colour; RGBA frames are compared premultiplied, as the plugin draws
them (premultiplying again recovers its values exactly), so that colour under an alpha of a few
steps does not count 255 times over.

Used to check that a rewrite renders the same pictures:
    scripts/compare-frames.py before/ after/
prints, per frame and over all, the largest difference in 1/255 steps and the shares of
channels that differ at all and by more than --limit; exits 1 when any frame differs by more than --limit (default 2).
With --stats it also prints, per frame and the worst over all, the mean absolute difference of the
channels and the 99.5th percentile of the per-pixel difference (a pixel's largest channel
difference), both in 1/255 steps.
PAM frames (pulsetrail_frames) hold the plugin's premultiplied values as they are.
"""
import argparse
import os
import struct
import sys
import zlib


def read_png(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG")
    pos, idat, width, height, channels = 8, b"", 0, 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            channels = {0: 1, 2: 3, 4: 2, 6: 4}.get(colour)
            if depth != 8 or channels is None or interlace:
                raise ValueError(f"{path}: only 8-bit, non-interlaced, non-palette PNG")
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for x in range(stride):
            a = line[x - channels] if x >= channels else 0
            b = previous[x]
            c = previous[x - channels] if x >= channels else 0
            if kind == 1:
                line[x] = (line[x] + a) & 255
            elif kind == 2:
                line[x] = (line[x] + b) & 255
            elif kind == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        previous = line
    pixels = b"".join(rows)
    if channels != 4:
        return width, height, pixels
    premultiplied = bytearray(pixels)
    for i in range(0, len(premultiplied), 4):
        alpha = premultiplied[i + 3]
        for k in range(3):
            premultiplied[i + k] = (premultiplied[i + k] * alpha + 127) // 255
    return width, height, bytes(premultiplied)


def read_pam(path):
    with open(path, "rb") as f:
        data = f.read()
    end = data.index(b"ENDHDR\n") + len(b"ENDHDR\n")
    fields = dict(line.split(b" ", 1) for line in data[:end].splitlines()[1:-1])
    return int(fields[b"WIDTH"]), int(fields[b"HEIGHT"]), data[end:]


def read_frame(path):
    return read_pam(path) if path.endswith(".pam") else read_png(path)


def difference_stats(a, b, channels):
    """Mean absolute channel difference, and the 99.5th percentile of the pixels' largest channel
    difference."""
    diffs = [abs(x - y) for x, y in zip(a, b)]
    per_pixel = [max(diffs[i:i + channels]) for i in range(0, len(diffs), channels)]
    counts = [0] * 256
    for d in per_pixel:
        counts[d] += 1
    rank, seen, p995 = 0.995 * len(per_pixel), 0, 0
    for value, count in enumerate(counts):
        seen += count
        if seen >= rank:
            p995 = value
            break
    return sum(diffs) / max(len(diffs), 1), p995


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("before")
    parser.add_argument("after")
    parser.add_argument("--limit", type=int, default=2, help="largest allowed difference, /255")
    parser.add_argument("--stats", action="store_true",
                        help="also the mean and the 99.5th percentile of the differences")
    args = parser.parse_args()
    names = sorted(n for n in os.listdir(args.before) if n.endswith((".png", ".pam")))
    if not names:
        sys.exit(f"no PNG or PAM frames in {args.before}")
    worst, differing, over, total = 0, 0, 0, 0
    worst_mean, worst_p995 = 0.0, 0
    for name in names:
        wa, ha, a = read_frame(os.path.join(args.before, name))
        wb, hb, b = read_frame(os.path.join(args.after, name))
        if (wa, ha, len(a)) != (wb, hb, len(b)):
            sys.exit(f"{name}: sizes differ")
        frame = max((abs(x - y) for x, y in zip(a, b)), default=0)
        differing += sum(1 for x, y in zip(a, b) if x != y)
        over += sum(1 for x, y in zip(a, b) if abs(x - y) > args.limit)
        total += len(a)
        worst = max(worst, frame)
        line = f"{name}: largest difference {frame}/255"
        if args.stats:
            mean, p995 = difference_stats(a, b, len(a) // (wa * ha))
            worst_mean, worst_p995 = max(worst_mean, mean), max(worst_p995, p995)
            line += f", mean {mean:.4f}/255, p99.5 {p995}/255"
        print(line)
    print(f"{len(names)} frames: largest difference {worst}/255, "
          f"{100.0 * differing / total:.4f}% of channels differ, "
          f"{100.0 * over / total:.4f}% by more than {args.limit}/255")
    if args.stats:
        print(f"worst frame: mean {worst_mean:.4f}/255, p99.5 {worst_p995}/255")
    sys.exit(1 if worst > args.limit else 0)


if __name__ == "__main__":
    main()
