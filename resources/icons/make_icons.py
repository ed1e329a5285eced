#!/usr/bin/env python3
"""Draws the program's icon: a sheet of paper with a folded corner and the character
文 ("writing") on it, at 16, 32 and 48 pixels.

Writes ruvo_16.png, ruvo_32.png, ruvo_48.png, ruvo.ico (all three sizes) and
ruvo_small.ico (16 pixels only) beside this script. The output is deterministic, so
running it again changes nothing unless the drawing changes.
"""

import os
import struct
import zlib

PAPER = (255, 255, 255)
FOLD = (214, 222, 232)
EDGE = (74, 86, 104)
INK = (28, 72, 150)
ACCENT = (200, 48, 48)

SAMPLES = 8  # per pixel and axis


def seg_distance(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    length2 = dx * dx + dy * dy
    t = 0.0 if length2 == 0 else max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / length2))
    qx, qy = ax + t * dx, ay + t * dy
    return ((px - qx) ** 2 + (py - qy) ** 2) ** 0.5


def shapes(size):
    """The drawing in unit coordinates, as (test(x, y) -> bool, colour), bottom first."""
    left, right, top, bottom = 0.15, 0.85, 0.05, 0.95
    fold = 0.24
    edge = max(1.0 / size, 0.045)
    stroke = max(1.6 / size, 0.105)

    def page(x, y):
        return left <= x <= right and top <= y <= bottom and (x - (right - fold)) <= (y - top)

    def page_inner(x, y):
        return (left + edge <= x <= right - edge and top + edge <= y <= bottom - edge
                and (x - (right - fold)) <= (y - top) - edge * 1.41)

    # The corner folded down over the page: the triangle under the cut
    def fold_flap(x, y):
        return right - fold <= x and y <= top + fold and (x - (right - fold)) <= (y - top)

    def fold_inner(x, y):
        return (right - fold + edge <= x and y <= top + fold - edge
                and (x - (right - fold)) <= (y - top) - edge * 1.41)

    # 文: a dot, a cross bar and two crossing sweeps
    strokes = [
        (0.47, 0.17, 0.53, 0.26),
        (0.23, 0.35, 0.77, 0.35),
        (0.65, 0.40, 0.57, 0.58), (0.57, 0.58, 0.25, 0.86),
        (0.35, 0.40, 0.44, 0.60), (0.44, 0.60, 0.77, 0.86),
    ]

    def character(x, y):
        return any(seg_distance(x, y, *s) <= stroke / 2 for s in strokes)

    def underline(x, y):
        return size >= 32 and 0.27 <= x <= 0.73 and 0.875 <= y <= 0.875 + edge

    return [
        (page, EDGE), (page_inner, PAPER),
        (fold_flap, EDGE), (fold_inner, FOLD),
        (character, INK), (underline, ACCENT),
    ]


def render(size):
    layers = shapes(size)
    rows = []
    for py in range(size):
        row = bytearray()
        for px in range(size):
            r = g = b = a = 0.0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x = (px + (sx + 0.5) / SAMPLES) / size
                    y = (py + (sy + 0.5) / SAMPLES) / size
                    colour = None
                    for test, c in layers:
                        if test(x, y):
                            colour = c
                    if colour is not None:
                        r += colour[0]
                        g += colour[1]
                        b += colour[2]
                        a += 1
            n = SAMPLES * SAMPLES
            if a:
                row += bytes((round(r / a), round(g / a), round(b / a), round(255 * a / n)))
            else:
                row += bytes(4)
        rows.append(bytes(row))
    return rows


# At 16 pixels a drawing blurs; this one is placed pixel by pixel.
# . clear, E edge, W paper, F fold, I ink, i ink two thirds covered
SMALL = [
    "..EEEEEEEEE.....",
    "..EWWWWWWWEE....",
    "..EWWWWIWWEFE...",
    "..EWWWWiIWEFFE..",
    "..EWWWWWWWEEEEE.",
    "..EWIIIIIIIIIWE.",
    "..EWWWIWWWIWWWE.",
    "..EWWWIWWWIWWWE.",
    "..EWWWiIWIiWWWE.",
    "..EWWWWIWIWWWWE.",
    "..EWWWWiIiWWWWE.",
    "..EWWWWIiIWWWWE.",
    "..EWWWIiWiIWWWE.",
    "..EWWIIWWWIIWWE.",
    "..EWIIWWWWWIIWE.",
    "..EEEEEEEEEEEEE.",
]


def render_small():
    half = tuple((2 * i + p) // 3 for i, p in zip(INK, PAPER))
    palette = {"E": EDGE + (255,), "W": PAPER + (255,), "F": FOLD + (255,),
               "I": INK + (255,), "i": half + (255,), ".": (0, 0, 0, 0)}
    return [b"".join(bytes(palette[c]) for c in row) for row in SMALL]


def png(size, rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    raw = b"".join(b"\x00" + row for row in rows)
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def ico(images):
    """An icon file whose images are stored as PNG data."""
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    data = b""
    for size, image in images:
        out += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(image), offset)
        offset += len(image)
        data += image
    return out + data


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    images = []
    for size in (16, 32, 48):
        image = png(size, render_small() if size == 16 else render(size))
        images.append((size, image))
        with open(os.path.join(here, "ruvo_%d.png" % size), "wb") as f:
            f.write(image)
    with open(os.path.join(here, "ruvo.ico"), "wb") as f:
        f.write(ico(images))
    with open(os.path.join(here, "ruvo_small.ico"), "wb") as f:
        f.write(ico(images[:1]))


if __name__ == "__main__":
    main()
