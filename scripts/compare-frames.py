#!/usr/bin/env python3
"""Largest per-channel difference between two folders of 8-bit PNG frames of the same names.

The renderer writes straight colour; RGBA frames are compared premultiplied, as the plugin draws
them (premultiplying again recovers its values exactly), so that colour under an alpha of a few
steps does not count 255 times over.

Used to check that a rewrite renders the same pictures:
    scripts/compare-frames.py before/ after/
prints, per frame and over all, the largest difference in 1/255 steps, the mean absolute
difference over all channels and the 99.5th percentile of the per-pixel difference (the largest
of a pixel's channel differences), and the shares of channels that differ at all and by more than
--limit; exits 1 when any frame differs by more than --limit (default 2), or has a mean or a 99.5th
percentile above --mean-limit or --p995-limit when those are given.
PAM frames (pulsetrail_frames) hold the plugin's premultiplied values as they are.
"""
import argparse
import operator
import os
import struct
import sys
import zlib


def unfilter_average_or_paeth(kind, line, previous, channels):
    for x in range(len(line)):
        a = line[x - channels] if x >= channels else 0
        b = previous[x]
        if kind == 3:
            line[x] = (line[x] + (a + b) // 2) & 255
            continue
        c = previous[x - channels] if x >= channels else 0
        p = a + b - c
        pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
        line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255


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
        if kind == 2:
            line = bytearray((x + b) & 255 for x, b in zip(line, previous))
        elif kind == 1:
            for x in range(channels, stride):
                line[x] = (line[x] + line[x - channels]) & 255
        elif kind in (3, 4):
            unfilter_average_or_paeth(kind, line, previous, channels)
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


def frame_differences(a, b, channels):
    """Per-channel absolute differences, and the histogram of the per-pixel (largest channel)
    differences."""
    channel = bytes(map(abs, map(operator.sub, a, b)))
    pixel = channel
    if channels > 1:
        pixel = bytes(map(max, *(channel[k::channels] for k in range(channels))))
    return channel, [pixel.count(v) for v in range(256)]


def percentile(histogram, share):
    """The smallest value at or below which at least `share` of the counted values lie."""
    needed, seen = share * sum(histogram), 0
    for value, count in enumerate(histogram):
        seen += count
        if seen >= needed:
            return value
    return 255


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("before")
    parser.add_argument("after")
    parser.add_argument("--limit", type=int, default=2, help="largest allowed difference, /255")
    parser.add_argument("--mean-limit", type=float, help="largest allowed mean difference, /255")
    parser.add_argument("--p995-limit", type=float,
                        help="largest allowed 99.5th percentile of the pixel difference, /255")
    args = parser.parse_args()
    names = sorted(n for n in os.listdir(args.before) if n.endswith((".png", ".pam")))
    if not names:
        sys.exit(f"no PNG or PAM frames in {args.before}")
    worst, worst_mean, worst_p995, differing, over, total = 0, 0.0, 0, 0, 0, 0
    for name in names:
        wa, ha, a = read_frame(os.path.join(args.before, name))
        wb, hb, b = read_frame(os.path.join(args.after, name))
        if (wa, ha, len(a)) != (wb, hb, len(b)):
            sys.exit(f"{name}: sizes differ")
        channel, histogram = frame_differences(a, b, len(a) // max(1, wa * ha))
        frame = max(channel, default=0)
        mean = sum(channel) / max(1, len(channel))
        p995 = percentile(histogram, 0.995)
        differing += len(channel) - channel.count(0)
        over += sum(1 for d in channel if d > args.limit) if frame > args.limit else 0
        total += len(channel)
        worst = max(worst, frame)
        worst_mean = max(worst_mean, mean)
        worst_p995 = max(worst_p995, p995)
        print(f"{name}: largest difference {frame}/255, mean {mean:.3f}/255, "
              f"99.5th percentile {p995}/255")
    print(f"{len(names)} frames: largest difference {worst}/255, "
          f"{100.0 * differing / total:.4f}% of channels differ, "
          f"{100.0 * over / total:.4f}% by more than {args.limit}/255; "
          f"worst frame mean {worst_mean:.3f}/255, worst 99.5th percentile {worst_p995}/255")
    failed = worst > args.limit
    failed |= args.mean_limit is not None and worst_mean > args.mean_limit
    failed |= args.p995_limit is not None and worst_p995 > args.p995_limit
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
