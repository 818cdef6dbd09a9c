#!/usr/bin/env python3
"""Draws the pictures of the built-in walls file (walls.sprite; run it here to
remake them): for each zoom the two wall shapes of a tile, one along each
upper edge of its diamond, whose grey levels are depth classes, and the
wallpaper pattern cut to the same frames."""
import struct
import zlib


def save(name, w, h, pixel):
    """pixel(x, y) -> (r, g, b, a)."""
    rows = [b"\0" + bytes(c for x in range(w) for c in pixel(x, y)) for y in range(h)]

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    with open(name, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)) +
                  chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b""))


CLEAR = (0, 0, 0, 0)
# The same ramps as pal256.png: hue * 32 + shade.
hues = [(1, 0.2, 0.15), (1, 0.55, 0.1), (1, 0.9, 0.2), (0.3, 0.85, 0.3), (0.2, 0.8, 0.9), (0.25, 0.4, 1),
        (0.7, 0.35, 0.95), (0.9, 0.9, 0.9)]
pal256 = [tuple(min(255, round(c * 255 * (s + 1) / 32)) for c in hue) for hue in hues for s in range(32)]

for zoom in (1, 2, 3):
    w = 16 << (zoom - 1)          # half a tile diamond
    storey = 58 << (zoom - 1)     # a wall's height
    h = storey + w // 2
    for side in (0, 1):
        # Side 0 runs along the diamond's upper-right edge (down to the
        # right), side 1 along its upper-left edge (up to the right).
        def edge(x, side=side):
            return (x // 2) + storey if side == 0 else (w // 2 - 1 - x // 2) + storey

        def inside(x, y, side=side):
            return edge(x) - storey <= y <= edge(x)

        def shape(x, y, side=side):
            if not inside(x, y):
                return CLEAR
            level = 230 if y >= edge(x) - 1 else 100  # foot: class 0; face: class 5
            return (level, level, level, 255)

        def paper(x, y, side=side):
            if not inside(x, y):
                return CLEAR
            top = edge(x) - storey
            band = (y - top) * 16 // storey
            if band == 10:
                return pal256[0 * 32 + 18] + (255,)   # a red dado rail
            stripe = (x * 8 // w) % 2
            shade = (24 if stripe else 20) if band < 10 else 14
            return pal256[(1 if band < 10 else 0) * 32 + shade] + (255,)

        save("wall%d_%d.png" % (zoom, side), w, h, shape)
        save("paper%d_%d.png" % (zoom, side), w, h, paper)
