#!/usr/bin/env python3
"""Draws the family screens' pictures (run it here to remake them):
Family/<id>.png for the three dialogs' backgrounds, their button strips
(four frames in a row: normal, pointer over, pressed, disabled; magenta is
transparent), the bin's row picture (three rows: normal, pointer over,
selected), the personality and points bars and the personality panel."""
import math
import struct
import zlib

KEY = (255, 0, 255)


class Pic:
    def __init__(self, w, h, colour=KEY):
        self.w, self.h = w, h
        self.px = [[colour] * w for _ in range(h)]

    def put(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = c

    def rect(self, x0, y0, x1, y1, c):
        for y in range(max(0, y0), min(self.h, y1)):
            row = self.px[y]
            for x in range(max(0, x0), min(self.w, x1)):
                row[x] = c

    def frame(self, x0, y0, x1, y1, c, t=1):
        self.rect(x0, y0, x1, y0 + t, c)
        self.rect(x0, y1 - t, x1, y1, c)
        self.rect(x0, y0, x0 + t, y1, c)
        self.rect(x1 - t, y0, x1, y1, c)

    def disc(self, cx, cy, r, c):
        for y in range(int(cy - r) - 1, int(cy + r) + 2):
            for x in range(int(cx - r) - 1, int(cx + r) + 2):
                if (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= r * r:
                    self.put(x, y, c)

    def poly(self, pts, c):
        ys = [p[1] for p in pts]
        for y in range(int(min(ys)), int(max(ys)) + 1):
            xs = []
            for i in range(len(pts)):
                (xa, ya), (xb, yb) = pts[i], pts[(i + 1) % len(pts)]
                if (ya <= y + 0.5 < yb) or (yb <= y + 0.5 < ya):
                    xs.append(xa + (y + 0.5 - ya) * (xb - xa) / (yb - ya))
            xs.sort()
            for i in range(0, len(xs) - 1, 2):
                for x in range(int(round(xs[i])), int(round(xs[i + 1]))):
                    self.put(x, y, c)

    def line(self, x0, y0, x1, y1, c, t=2):
        n = int(max(abs(x1 - x0), abs(y1 - y0))) + 1
        for i in range(n + 1):
            x = x0 + (x1 - x0) * i / n
            y = y0 + (y1 - y0) * i / n
            self.disc(x, y, t / 2, c)

    def blit(self, other, ox, oy):
        for y in range(other.h):
            for x in range(other.w):
                c = other.px[y][x]
                if c != KEY:
                    self.put(ox + x, oy + y, c)

    def save(self, name):
        rows = [b"\0" + bytes(v for c in row for v in c) for row in self.px]

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

        with open(name, "wb") as out:
            out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, 2, 0, 0, 0)) +
                      chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b""))


NAVY = (24, 40, 96)
PANEL = (44, 70, 140)
PANEL_LIGHT = (70, 104, 180)
FIELD = (236, 240, 250)
GOLD = (240, 200, 40)
WHITE = (250, 250, 250)
DARK = (16, 24, 60)
SKINS = [(246, 214, 184), (200, 150, 105), (120, 78, 48)]


def background(fields):
    """An 800 x 600 dialog: a framed panel, a title band, and lighter wells."""
    p = Pic(800, 600, NAVY)
    p.rect(8, 8, 792, 592, PANEL)
    p.frame(8, 8, 792, 592, PANEL_LIGHT, 3)
    p.rect(8, 8, 792, 36, DARK)
    for (x0, y0, x1, y1, c) in fields:
        p.rect(x0, y0, x1, y1, c)
        p.frame(x0, y0, x1, y1, PANEL_LIGHT, 2)
    return p


def strip(w, h, icon):
    """Four frames of a round button with the icon drawn on each."""
    p = Pic(4 * w, h)
    looks = [(PANEL_LIGHT, WHITE), ((110, 150, 230), WHITE), (GOLD, DARK), ((90, 100, 130), (150, 150, 160))]
    for f, (face, ink) in enumerate(looks):
        cell = Pic(w, h)
        cell.disc(w / 2, h / 2, min(w, h) / 2 - 1, DARK)
        cell.disc(w / 2, h / 2, min(w, h) / 2 - 3, face)
        icon(cell, w, h, ink)
        p.blit(cell, f * w, 0)
    return p


def person(p, cx, top, scale, ink):
    p.disc(cx, top + 5 * scale, 4.5 * scale, ink)
    p.poly([(cx - 6 * scale, top + 11 * scale), (cx + 6 * scale, top + 11 * scale),
            (cx + 5 * scale, top + 25 * scale), (cx - 5 * scale, top + 25 * scale)], ink)


def adult(p, w, h, ink):
    person(p, w / 2, 5, 1.15, ink)


def child(p, w, h, ink):
    person(p, w / 2, 13, 0.8, ink)


def female(p, w, h, ink):
    p.disc(w / 2, h / 2 - 5, 8, ink)
    p.disc(w / 2, h / 2 - 5, 5, KEY_FILL(p, w, h))
    p.line(w / 2, h / 2 + 3, w / 2, h / 2 + 14, ink)
    p.line(w / 2 - 5, h / 2 + 9, w / 2 + 5, h / 2 + 9, ink)


def male(p, w, h, ink):
    p.disc(w / 2 - 3, h / 2 + 3, 8, ink)
    p.disc(w / 2 - 3, h / 2 + 3, 5, KEY_FILL(p, w, h))
    p.line(w / 2 + 3, h / 2 - 3, w / 2 + 11, h / 2 - 11, ink)
    p.line(w / 2 + 4, h / 2 - 11, w / 2 + 11, h / 2 - 11, ink)
    p.line(w / 2 + 11, h / 2 - 11, w / 2 + 11, h / 2 - 4, ink)


def KEY_FILL(p, w, h):
    return p.px[int(h / 2)][int(w / 2)]


def swatch(colour):
    def draw(p, w, h, ink):
        p.disc(w / 2, h / 2, min(w, h) / 2 - 7, ink)
        p.disc(w / 2, h / 2, min(w, h) / 2 - 9, colour)
    return draw


def arrow(direction):
    def draw(p, w, h, ink):
        cx, cy = w / 2, h / 2
        d = direction
        p.poly([(cx - 6 * d, cy - 9), (cx + 7 * d, cy), (cx - 6 * d, cy + 9)], ink)
    return draw


def plus(p, w, h, ink):
    p.rect(w // 2 - 3, h // 2 - 11, w // 2 + 3, h // 2 + 11, ink)
    p.rect(w // 2 - 11, h // 2 - 3, w // 2 + 11, h // 2 + 3, ink)


def cross(p, w, h, ink):
    p.line(w / 2 - 9, h / 2 - 9, w / 2 + 9, h / 2 + 9, ink, 5)
    p.line(w / 2 - 9, h / 2 + 9, w / 2 + 9, h / 2 - 9, ink, 5)


def pencil(p, w, h, ink):
    p.line(w / 2 - 8, h / 2 + 8, w / 2 + 8, h / 2 - 8, ink, 6)
    p.poly([(w / 2 - 12, h / 2 + 12), (w / 2 - 10, h / 2 + 4), (w / 2 - 4, h / 2 + 10)], ink)


def house(p, w, h, ink):
    p.poly([(w / 2 - 12, h / 2), (w / 2, h / 2 - 12), (w / 2 + 12, h / 2)], ink)
    p.rect(int(w / 2 - 9), int(h / 2), int(w / 2 + 9), int(h / 2 + 11), ink)


def family(p, w, h, ink):
    person(p, w / 2 - 7, 8, 0.9, ink)
    person(p, w / 2 + 8, 14, 0.7, ink)


def row_picture():
    p = Pic(700, 225)
    looks = [(PANEL_LIGHT, DARK), ((96, 136, 214), DARK), (GOLD, (150, 110, 20))]
    for r, (face, edge) in enumerate(looks):
        y = r * 75
        p.rect(0, y + 2, 700, y + 73, face)
        p.frame(0, y + 2, 700, y + 73, edge, 2)
        for k in range(8):
            p.rect(110 + 48 * k, y + 14, 155 + 48 * k, y + 59, DARK)
    return p


def bar(w, h, colour):
    p = Pic(w, h, colour)
    p.frame(0, 0, w, h, DARK)
    for x in range(6, w, 6):
        p.rect(x, 1, x + 1, h - 1, DARK)
    return p


def panel():
    p = Pic(30, 30, (252, 244, 210))
    p.frame(0, 0, 30, 30, (150, 120, 60), 2)
    return p


def shift_mark():
    p = Pic(24, 24)
    pts = []
    for i in range(10):
        r = 11 if i % 2 == 0 else 5
        a = math.pi / 2 + i * math.pi / 5
        pts.append((12 + r * math.cos(a), 12 - r * math.sin(a)))
    p.poly(pts, GOLD)
    return p


def main():
    character = background([(275, 52, 530, 77, FIELD), (22, 425, 783, 521, FIELD), (580, 130, 760, 380, NAVY),
                            (110, 335, 275, 362, DARK), (380, 90, 560, 330, PANEL_LIGHT)])
    character.save("Family/5042.png")
    fam = background([(274, 50, 529, 75, FIELD), (100, 110, 570, 500, PANEL_LIGHT)])
    fam.save("Family/5022.png")
    binbg = background([(36, 70, 790, 530, PANEL_LIGHT)])
    binbg.save("Family/5041.png")
    row_picture().save("Family/5019.png")
    shift_mark().save("Family/5021.png")
    bar(150, 12, GOLD).save("Family/5203.png")
    bar(60, 12, (90, 200, 90)).save("Family/5040.png")
    panel().save("Family/5300.png")
    icons = {5028: adult, 5029: child, 5035: female, 5036: male, 5037: swatch(SKINS[2]), 5038: swatch(SKINS[1]),
             5039: swatch(SKINS[0]), 5030: arrow(-1), 5032: arrow(1), 5023: plus, 5024: cross, 5025: pencil,
             5103: family, 5105: cross, 5106: house}
    for pid, icon in icons.items():
        size = 34 if pid in (5030, 5032) else 44
        strip(size, size, icon).save("Family/%d.png" % pid)


if __name__ == "__main__":
    main()
