#!/usr/bin/env python3
"""Draws the template person's portraits as PNG sources under
content/UserData/Pictures: its six pictures (faces, relationship strip,
thumbnail, two speech balloons, web image), which a new character carries
until its own are drawn. The starter people's portraits are drawn from their
bodies when the neighbourhood is made (famtool draw-portraits). Run it again
after changing the template's look; the PNGs are checked in and compiled by
contentc's .bitmaps sources. (The lots' thumbnails are artgen's.)"""
import os
import struct
import sys
import zlib

OUT = os.path.join(os.path.dirname(__file__), "..", "..", "content", "UserData", "Pictures")

# name: (skin, hair, shirt, long hair)
PEOPLE = {
    "template": ((224, 184, 150), (90, 60, 30), (60, 90, 160), False),
}
REL_COLOURS = [(209, 0, 0), (136, 46, 47), (64, 93, 95), (32, 147, 76), (0, 202, 57)]


def write_png(path, pixels):
    h = len(pixels)
    w = len(pixels[0])
    raw = b"".join(b"\x00" + bytes(c for p in row for c in p) for row in pixels)

    def chunk(kind, data):
        c = struct.pack(">I", len(data)) + kind + data
        return c + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(data)


def canvas(w, h, colour):
    return [[colour for _ in range(w)] for _ in range(h)]


def head(img, x0, y0, w, h, look, turn=0.0):
    """A head and shoulders filling the w x h box at (x0, y0); turn shifts the face."""
    skin, hair, shirt, long_hair = look
    cx, cy = x0 + w / 2.0, y0 + h * 0.42
    rx, ry = w * 0.30, h * 0.30
    for y in range(y0, y0 + h):
        for x in range(x0, x0 + w):
            dx, dy = (x + 0.5 - cx) / rx, (y + 0.5 - cy) / ry
            inside = dx * dx + dy * dy <= 1.0
            # Shoulders: a wide ellipse at the bottom.
            sx, sy = (x + 0.5 - cx) / (w * 0.48), (y + 0.5 - (y0 + h * 1.05)) / (h * 0.30)
            if sx * sx + sy * sy <= 1.0:
                img[y][x] = shirt
            if long_hair and abs(x + 0.5 - cx) <= rx * 1.15 and cy - ry * 0.4 <= y + 0.5 <= cy + ry * 1.1 and not inside:
                img[y][x] = hair
            if inside:
                img[y][x] = hair if dy < -0.45 else skin
    fx = cx + turn * rx * 0.5
    ey = int(cy - ry * 0.05)
    for ex in (fx - rx * 0.38, fx + rx * 0.38):
        for yy in range(ey, ey + max(1, int(h / 24))):
            for xx in range(int(ex), int(ex) + max(1, int(w / 24))):
                if y0 <= yy < y0 + h and x0 <= xx < x0 + w:
                    img[yy][xx] = (30, 30, 40)
    my = int(cy + ry * 0.45)
    for xx in range(int(fx - rx * 0.3), int(fx + rx * 0.3) + 1):
        if y0 <= my < y0 + h and x0 <= xx < x0 + w:
            img[my][xx] = (150, 50, 50)


def portraits(name, look):
    faces = canvas(105, 41, (0, 0, 0))
    for i, turn in enumerate((0.0, 0.6, -0.6)):
        head(faces, i * 35, 0, 35, 41, look, turn)
    rel = canvas(200, 40, (0, 0, 0))
    for i, colour in enumerate(REL_COLOURS):
        for y in range(40):
            for x in range(i * 40, i * 40 + 40):
                rel[y][x] = colour
        head(rel, i * 40, 0, 40, 40, look, 0.3)
    thumb = canvas(34, 42, (40, 40, 60))
    for y in range(1, 41):
        for x in range(1, 33):
            thumb[y][x] = (200, 200, 220)
    head(thumb, 1, 1, 32, 40, look)
    pictures = {"faces": faces, "rel": rel, "thumb": thumb}
    for size, label in ((16, "speech_med"), (32, "speech_large")):
        balloon = canvas(size + 4, size + 4, (255, 255, 255))
        head(balloon, 0, 0, size, size, look, 0.3)
        pictures[label] = balloon
    web = canvas(45, 51, (0, 0, 82))
    head(web, 5, 2, 35, 41, look)
    pictures["web"] = web
    for label, img in pictures.items():
        write_png(os.path.join(OUT, "%s_%s.png" % (name, label)), img)


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, look in PEOPLE.items():
        portraits(name, look)
    return 0


if __name__ == "__main__":
    sys.exit(main())
