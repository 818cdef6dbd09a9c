#!/usr/bin/env python3
"""Draws the pictures of the custom pattern files a player might drop into
GameData/Floors and GameData/Walls (run it here to remake them): two floor
files of three checked patterns each, one wallpaper file of three striped
papers, and the palette swatch of each file."""
import struct
import zlib


def save(name, w, h, pixel):
    rows = [b"\0" + bytes(c for x in range(w) for c in pixel(x, y)) for y in range(h)]

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    with open(name, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)) +
                  chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b""))


def rgb(c):
    return ((c >> 16) & 255, (c >> 8) & 255, c & 255)


def darker(c):
    r, g, b = rgb(c)
    return (r * 3 // 4 << 16) | (g * 3 // 4 << 8) | (b * 3 // 4)


CLEAR = (0, 0, 0, 0)

# File name, then per pattern its colour (the name carries it too).
FLOORS = {
    "checks": [0xC03028, 0x2860C0, 0xE0C040],
    "slate": [0x506070, 0x8090A0, 0x304030],
}
PAPERS = {"stripes": [0xD0A0A0, 0xA0C0D0, 0xC0D0A0]}


def inside(x, y, w, h):
    return abs((x + 0.5) - w / 2) / (w / 2) + abs((y + 0.5) - h / 2) / (h / 2) <= 1


def checked(colour, w, h):
    def px(x, y):
        if not inside(x, y, w, h):
            return CLEAR
        # Four squares a side along the diamond's axes.
        u = ((x + 0.5) / w - (y + 0.5) / h) + 0.5
        v = ((x + 0.5) / w + (y + 0.5) / h) - 0.5
        dark = (int(u * 4) + int(v * 4)) & 1
        return rgb(darker(colour) if dark else colour) + (255,)
    return px


def striped(colour, w, h):
    return lambda x, y: rgb(darker(colour) if (x // max(1, w // 8)) & 1 else colour) + (255,)


def swatch(name, colours):
    save(name, len(colours), 1, lambda x, y: rgb(colours[x]) + (255,))


for name, colours in FLOORS.items():
    swatch(name + "_pal.png", [c for colour in colours for c in (colour, darker(colour))])
    for n, colour in enumerate(colours, start=1):
        for z, (w, h) in enumerate(((32, 16), (64, 32), (128, 64)), start=1):
            save("%s%d_z%d.png" % (name, n, z), w, h, checked(colour, w, h))

for name, colours in PAPERS.items():
    swatch(name + "_pal.png", [c for colour in colours for c in (colour, darker(colour))])
    for n, colour in enumerate(colours, start=1):
        for z, (w, h) in enumerate(((16, 58), (32, 116), (64, 232)), start=1):
            save("%s%d_z%d.png" % (name, n, z), w, h, striped(colour, w, h))
