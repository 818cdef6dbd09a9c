#!/usr/bin/env python3
"""Draws the two frames of the objects' catalogue pictures into Catalog/
(run it here to remake them): SpeechFrame0.png (picture 9000) and
SpeechFrame1.png (picture 9001), 74 x 37 each, a light rounded panel with a
darker rim, on which the catalogue redraws each object's icon."""
import struct
import zlib

W, H = 74, 37


def save(name, colour):
    rows = [b"\0" + bytes(c for x in range(W) for c in colour(x, y)) for y in range(H)]

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    with open(name, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", W, H, 8, 2, 0, 0, 0)) +
                  chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b""))


def frame(inside, rim):
    def colour(x, y):
        # Rounded corners of radius 4: outside them the rim colour too.
        dx = min(x, W - 1 - x)
        dy = min(y, H - 1 - y)
        if dx == 0 or dy == 0 or (dx < 4 and dy < 4 and (4 - dx) ** 2 + (4 - dy) ** 2 > 16):
            return rim
        return inside
    return colour


save("Catalog/SpeechFrame0.png", frame((255, 255, 255), (96, 96, 112)))
save("Catalog/SpeechFrame1.png", frame((214, 232, 248), (48, 72, 120)))
