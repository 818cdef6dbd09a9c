#!/usr/bin/env python3
"""Draws the stamp put into the corner of saved pictures (run it here to remake
them): Codec/stamp.png, a small house, and Codec/stamp_alpha.png, its alpha
as grey levels (white opaque, a soft edge round it)."""
import struct
import zlib


def save(name, w, h, pixel):
    rows = [b"\0" + bytes(c for x in range(w) for c in pixel(x, y)) for y in range(h)]

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    with open(name, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0)) +
                  chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b""))


W, H = 20, 18


def house(x, y):
    roof = 2 <= y <= 9 and abs(x - 9.5) <= (y - 1)
    walls = 10 <= y <= 16 and 4 <= x <= 15
    door = 12 <= y <= 16 and 8 <= x <= 11
    return roof, walls, door


def colour(x, y):
    roof, walls, door = house(x, y)
    if door:
        return (90, 60, 30)
    if roof:
        return (200, 60, 40)
    if walls:
        return (240, 230, 200)
    return (0, 0, 0)


def alpha(x, y):
    roof, walls, door = house(x, y)
    if roof or walls or door:
        return (255, 255, 255)
    near = any(any(house(x + dx, y + dy)) for dx in (-1, 0, 1) for dy in (-1, 0, 1))
    return (96, 96, 96) if near else (0, 0, 0)


save("Codec/stamp.png", W, H, colour)
save("Codec/stamp_alpha.png", W, H, alpha)
