#!/usr/bin/env python3
"""Draws the game windows' pictures as PNG sources (run it here to remake
them): the window frame (a 3 x 3 grid of 16-pixel cells), the action icon's
backing and rim, the cancelled mark, the three-part radio strip and the
demonstration action pictures. Magenta is the transparent colour."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Controls"))
from make_strips import KEY, Picture, bevel, shade  # noqa: E402


def frame():
    pic = Picture(48, 48)
    face = (58, 92, 140)
    pic.fill(0, 0, 48, 48, face)
    outline, light, dark = (14, 22, 40), (150, 180, 225), (28, 44, 78)
    pic.fill(0, 0, 48, 1, outline); pic.fill(0, 47, 48, 48, outline)
    pic.fill(0, 0, 1, 48, outline); pic.fill(47, 0, 48, 48, outline)
    pic.fill(1, 1, 47, 3, light); pic.fill(1, 1, 3, 47, light)
    pic.fill(1, 45, 47, 47, dark); pic.fill(45, 1, 47, 47, dark)
    # an inner groove one cell in from each edge's outside
    pic.fill(7, 7, 41, 8, dark); pic.fill(7, 7, 8, 41, dark)
    pic.fill(7, 40, 41, 41, light); pic.fill(40, 7, 41, 41, light)
    for c in (0, 1, 46, 47):
        for d in (0, 47):
            pic.put(c, d, KEY); pic.put(d, c, KEY)
    pic.save("Frame.png")


def icon_backing():
    pic = Picture(45, 45)
    bevel(pic, 0, 0, 45, 45, (70, 110, 160), (170, 200, 235), (30, 50, 90), corner=4)
    pic.fill(4, 4, 41, 41, (225, 232, 240))
    pic.save("ActionBacking.png")


def icon_rim():
    pic = Picture(45, 45)
    gold, deep = (235, 200, 90), (150, 110, 30)
    pic.fill(1, 1, 44, 3, gold); pic.fill(1, 42, 44, 44, deep)
    pic.fill(1, 1, 3, 44, gold); pic.fill(42, 1, 44, 44, deep)
    pic.save("ActionRim.png")


def cancelled():
    pic = Picture(45, 45)
    red = (210, 30, 30)
    for i in range(6, 39):
        for w in range(-2, 3):
            pic.put(i + w, i, red)
            pic.put(44 - i + w, i, red)
    pic.save("Cancelled.png")


def radio_strip():
    s = 24
    pic = Picture(6 * s, s)
    # frames: off, on, off hovered, on hovered, disabled off, disabled on
    for n in range(6):
        x0 = n * s
        on = n in (1, 3, 5)
        hover = n in (2, 3)
        disabled = n >= 4
        ring = (120, 120, 120) if disabled else ((255, 240, 170) if hover else (230, 230, 235))
        for y in range(s):
            for x in range(s):
                dx, dy = x - s / 2 + 0.5, y - s / 2 + 0.5
                d = (dx * dx + dy * dy) ** 0.5
                if d <= 11:
                    pic.put(x0 + x, y, (20, 24, 40))
                if d <= 10:
                    pic.put(x0 + x, y, shade(ring, int(-25 * (dx + dy) / 10)))
                if on and d <= 5:
                    pic.put(x0 + x, y, (90, 90, 90) if disabled else (30, 150, 60))
    pic.save("TriRadio.png")


def action_pictures():
    # A plate, a bed and a book, 45 x 45 each on the backing's pale face.
    plate = Picture(45, 45)
    plate.fill(0, 0, 45, 45, KEY)
    for y in range(45):
        for x in range(45):
            d = ((x - 22) ** 2 + (y - 24) ** 2) ** 0.5
            if d < 15:
                plate.put(x, y, (250, 250, 250) if d < 10 else (200, 200, 215))
            if d < 6:
                plate.put(x, y, (220, 120, 40))
    plate.fill(35, 8, 37, 40, (120, 120, 130))
    plate.save("ActionEat.png")
    bed = Picture(45, 45)
    bed.fill(6, 20, 40, 32, (60, 90, 200))
    bed.fill(6, 16, 16, 22, (250, 250, 250))
    bed.fill(4, 12, 7, 36, (120, 70, 30)); bed.fill(39, 20, 42, 36, (120, 70, 30))
    for i, (x, y) in enumerate(((24, 4), (30, 9), (35, 13))):
        size = 3 + i
        bed.fill(x, y, x + size, y + 1, (30, 30, 60)); bed.fill(x, y + size, x + size, y + size + 1, (30, 30, 60))
        for k in range(size):
            bed.put(x + size - 1 - k, y + k, (30, 30, 60))
    bed.save("ActionSleep.png")
    # The book is a 180 x 135 grid of 4 x 3 cells; the middle row is shown.
    book = Picture(180, 135)
    for col in range(4):
        for row in range(3):
            x0, y0 = col * 45, row * 45
            cover = (40, 120, 60) if row == 1 else (150, 150, 150)
            book.fill(x0 + 8, y0 + 10, x0 + 37, y0 + 36, cover)
            book.fill(x0 + 22, y0 + 10, x0 + 23, y0 + 36, (20, 60, 30))
            book.fill(x0 + 11, y0 + 14, x0 + 20, y0 + 15, (230, 230, 210))
            book.fill(x0 + 25, y0 + 14, x0 + 34, y0 + 15, (230, 230, 210))
    book.save("ActionRead.png")


if __name__ == "__main__":
    os.chdir(os.path.dirname(os.path.abspath(__file__)))
    frame()
    icon_backing()
    icon_rim()
    cancelled()
    radio_strip()
    action_pictures()
