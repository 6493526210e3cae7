#!/usr/bin/env python3
"""Draws Tarnwick's icon: a blue rounded tile with a white ring and an amber dot.

Writes one .ico with seven 32-bit images, 24 to 192 pixels, smallest first
(the resource compiler numbers the images in file order). Pure standard
library, so the build needs nothing but Python.
"""
import math
import struct
import sys

SIZES = (24, 32, 48, 64, 96, 128, 192)
SAMPLES = 4  # per axis, for anti-aliased edges


def coverage(inside, x, y, size):
    hits = 0
    for sy in range(SAMPLES):
        for sx in range(SAMPLES):
            u = (x + (sx + 0.5) / SAMPLES) / size
            v = (y + (sy + 0.5) / SAMPLES) / size
            hits += inside(u, v)
    return hits / (SAMPLES * SAMPLES)


def in_tile(u, v):
    radius = 0.2
    dx = max(abs(u - 0.5) - (0.5 - radius), 0.0)
    dy = max(abs(v - 0.5) - (0.5 - radius), 0.0)
    return dx * dx + dy * dy <= radius * radius


def in_ring(u, v):
    d = math.hypot(u - 0.5, v - 0.5)
    return 0.22 <= d <= 0.34


def in_dot(u, v):
    return math.hypot(u - 0.69, v - 0.31) <= 0.09


def over(top, alpha, bottom):
    return tuple(t * alpha + b * (1 - alpha) for t, b in zip(top, bottom))


def pixel(x, y, size):
    tile = coverage(in_tile, x, y, size)
    if tile == 0:
        return (0, 0, 0, 0)
    shade = y / size  # a gentle top-to-bottom gradient
    rgb = (40 + 20 * shade, 90 + 30 * (1 - shade), 200 - 40 * shade)
    rgb = over((255, 255, 255), coverage(in_ring, x, y, size), rgb)
    rgb = over((255, 190, 40), coverage(in_dot, x, y, size), rgb)
    return tuple(round(c) for c in rgb) + (round(255 * tile),)


def image(size):
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    rows = []
    for y in reversed(range(size)):  # bottom-up
        row = bytearray()
        for x in range(size):
            r, g, b, a = pixel(x, y, size)
            row += bytes((b, g, r, a))
        rows.append(bytes(row))
    mask_row = bytes(((size + 31) // 32) * 4)  # all opaque: the alpha channel decides
    return header + b"".join(rows) + mask_row * size


def main(path):
    images = [image(size) for size in SIZES]
    offset = 6 + 16 * len(SIZES)
    directory = struct.pack("<HHH", 0, 1, len(SIZES))
    for size, data in zip(SIZES, images):
        directory += struct.pack("<BBBBHHII", size, size, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    with open(path, "wb") as out:
        out.write(directory + b"".join(images))


if __name__ == "__main__":
    main(sys.argv[1])
