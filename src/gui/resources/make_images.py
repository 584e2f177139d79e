#!/usr/bin/env python3
"""Draws the program's bitmaps: the eight 16x11 flags of the language chooser and the program
icon in the sizes the desktop asks for. Only the standard library is used (zlib and struct write
the PNG files), so the images can be redrawn on any machine:

    python3 src/gui/resources/make_images.py

The PNGs are committed; run this only after changing a drawing below.
"""

import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))


# --- PNG writing -----------------------------------------------------------------------------

def write_png(path, width, height, pixels):
    """pixels: rows of (r, g, b, a) tuples, 0..255 each."""
    raw = bytearray()
    for row in pixels:
        raw.append(0)  # filter: none
        for r, g, b, a in row:
            raw += bytes((r, g, b, a))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)  # 8 bits, RGBA
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def render(width, height, paint, samples=4):
    """Renders paint(x, y) -> (r, g, b, a) (floats 0..1, premultiplied on averaging) with
    samples x samples points per pixel."""
    rows = []
    n = samples * samples
    for py in range(height):
        row = []
        for px in range(width):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(samples):
                for sx in range(samples):
                    r, g, b, a = paint(px + (sx + 0.5) / samples, py + (sy + 0.5) / samples)
                    acc[0] += r * a
                    acc[1] += g * a
                    acc[2] += b * a
                    acc[3] += a
            alpha = acc[3] / n
            if alpha <= 0:
                row.append((0, 0, 0, 0))
            else:
                row.append(tuple(min(255, int(round(c / acc[3] * 255))) for c in acc[:3])
                           + (min(255, int(round(alpha * 255))),))
        rows.append(row)
    return rows


def hex_colour(text, alpha=1.0):
    text = text.lstrip("#")
    return (int(text[0:2], 16) / 255, int(text[2:4], 16) / 255, int(text[4:6], 16) / 255, alpha)


TRANSPARENT = (0.0, 0.0, 0.0, 0.0)


# --- Flags, 16 by 11 ---------------------------------------------------------------------------
# Each flag is pixel art of 14 by 9 inside a one-pixel grey frame, so that white parts stay
# visible on a white list and no stripe edge is blurred at this small size.

FLAG_W, FLAG_H = 16, 11
FRAME = (122, 127, 135, 220)

PALETTE = {
    "W": "#ffffff", "K": "#000000",
    "B": "#012169", "R": "#c8102e",  # United Kingdom
    "b": "#0039a6", "r": "#d52b1e",  # Russia
    "e": "#c8313e", "g": "#4aa657",  # Belarus
    "u": "#0057b7", "y": "#ffd700",  # Ukraine
    "d": "#dd0000", "o": "#ffce00",  # Germany
    "f": "#0055a4", "c": "#ef4135",  # France
    "s": "#aa151b", "Y": "#f1bf00", "a": "#b5861f",  # Spain
}


def rows(*lines):
    assert len(lines) == FLAG_H - 2 and all(len(line) == FLAG_W - 2 for line in lines)
    return lines


FLAGS = [
    None,  # 0: blank
    rows(  # 1: United Kingdom
        "RWBBBWRRWBBBWR",
        "WRWBBWRRWBBWRW",
        "BWRWBWRRWBWRWB",
        "WWWWWWRRWWWWWW",
        "RRRRRRRRRRRRRR",
        "WWWWWWRRWWWWWW",
        "BWRWBWRRWBWRWB",
        "WRWBBWRRWBBWRW",
        "RWBBBWRRWBBBWR"),
    rows(*(["W" * 14] * 3 + ["b" * 14] * 3 + ["r" * 14] * 3)),  # 2: Russia
    rows(*([("We" if i % 2 == 0 else "eW") + "e" * 12 for i in range(6)]  # 3: Belarus
           + [("We" if i % 2 == 0 else "eW") + "g" * 12 for i in range(6, 9)])),
    rows(*(["u" * 14] * 4 + ["y" * 14] * 5)),  # 4: Ukraine
    rows(*(["K" * 14] * 3 + ["d" * 14] * 3 + ["o" * 14] * 3)),  # 5: Germany
    rows(*(["fffffWWWWccccc"] * 9)),  # 6: France
    rows(  # 7: Spain
        "ssssssssssssss",
        "ssssssssssssss",
        "YYYYYYYYYYYYYY",
        "YYYssYYYYYYYYY",
        "YYYasYYYYYYYYY",
        "YYYasYYYYYYYYY",
        "YYYYYYYYYYYYYY",
        "ssssssssssssss",
        "ssssssssssssss"),
]


def draw_flag(art):
    pixels = [[(0, 0, 0, 0)] * FLAG_W for _ in range(FLAG_H)]
    if art is None:
        return pixels
    for y in range(FLAG_H):
        for x in range(FLAG_W):
            if x == 0 or y == 0 or x == FLAG_W - 1 or y == FLAG_H - 1:
                pixels[y][x] = FRAME
            else:
                r, g, b, _ = hex_colour(PALETTE[art[y - 1][x - 1]])
                pixels[y][x] = (int(r * 255), int(g * 255), int(b * 255), 255)
    return pixels


def draw_flags(folder):
    os.makedirs(folder, exist_ok=True)
    for index, art in enumerate(FLAGS):
        write_png(os.path.join(folder, "flag%d.png" % index), FLAG_W, FLAG_H, draw_flag(art))


# --- Program icon ------------------------------------------------------------------------------
# A rounded tile in deep blue to teal, a white disk platter with its hub, and a yellow sparkle:
# a clean disk. The same drawing is written as SVG in ostrel-disk-cleaner.svg (units of 256).

def rounded_rect_inside(x, y, left, top, right, bottom, radius):
    if x < left or x > right or y < top or y > bottom:
        return False
    cx = min(max(x, left + radius), right - radius)
    cy = min(max(y, top + radius), bottom - radius)
    return (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2


def star_inside(x, y, cx, cy, outer, inner):
    # A four-pointed star: inside when the point lies within the concave diamond made of the
    # four arms (an astroid-like shape built from two squashed diamonds).
    dx, dy = abs(x - cx), abs(y - cy)
    return (dx / inner + dy / outer <= 1.0) or (dx / outer + dy / inner <= 1.0)


def icon_paint(size):
    s = size / 256.0
    top_colour = hex_colour("#2156a5")
    bottom_colour = hex_colour("#1f9e9a")

    def paint(x, y):
        u, v = x / s, y / s  # 256 units
        if star_inside(u, v, 190, 66, 46, 12):
            return hex_colour("#ffd54a")
        if not rounded_rect_inside(u, v, 12, 12, 244, 244, 52):
            return TRANSPARENT
        r = math.hypot(u - 118, v - 138)
        if r <= 18:
            return hex_colour("#2a6fb8")
        if r <= 30:
            return hex_colour("#ffffff")
        if r <= 82:
            # The platter, with a faint track ring.
            if 56 <= r <= 59:
                return hex_colour("#cfe3f5")
            return hex_colour("#f4f9ff")
        if r <= 88:
            return hex_colour("#d8e8f7")
        t = v / 256.0
        return tuple(top_colour[i] * (1 - t) + bottom_colour[i] * t for i in range(3)) + (1.0,)
    return paint


def draw_icons(folder):
    os.makedirs(folder, exist_ok=True)
    for size in (16, 32, 48, 64, 128, 256):
        samples = 4 if size <= 64 else 3
        pixels = render(size, size, icon_paint(size), samples=samples)
        write_png(os.path.join(folder, "ostrel-disk-cleaner-%d.png" % size), size, size, pixels)


if __name__ == "__main__":
    draw_flags(os.path.join(HERE, "flags"))
    draw_icons(os.path.join(HERE, "icons"))
