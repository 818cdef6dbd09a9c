#!/usr/bin/env python3
"""Draws the balloon icons of balloons.sprite (run it here to remake them):
three frames each of the thought balloon's heart and of the cross laid over a
crossed-out icon. Colours come from the colour cube of clut.png."""
import struct
import zlib


def save_balloon(name, w, h, pixel):
    """pixel(x, y) -> (r, g, b, a)."""
    rows = [b"\0" + bytes(c for x in range(w) for c in pixel(x, y)) for y in range(h)]

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    with open(name, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)) +
                  chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b""))


SIZE = 24
CLEAR = (0, 0, 0, 0)
RED = (255, 51, 51, 255)
BLACK = (0, 0, 0, 255)


def heart(scale):
    def pixel(x, y):
        u = (x - SIZE / 2 + 0.5) / (SIZE * scale / 2.2)
        v = (SIZE / 2 - y - 0.5) / (SIZE * scale / 2.2) + 0.2
        inside = (u * u + v * v - 1) ** 3 - u * u * v * v * v <= 0
        return RED if inside else CLEAR
    return pixel


def cross(width):
    def pixel(x, y):
        on = abs(x - y) <= width or abs(x + y - SIZE + 1) <= width
        return BLACK if on and 2 <= x < SIZE - 2 and 2 <= y < SIZE - 2 else CLEAR
    return pixel


for i, scale in enumerate((0.7, 0.85, 1.0)):
    save_balloon("heart%d.png" % i, SIZE, SIZE, heart(scale))
for i, width in enumerate((0.5, 1.0, 1.5)):
    save_balloon("cross%d.png" % i, SIZE, SIZE, cross(width))
