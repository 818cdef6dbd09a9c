#!/usr/bin/env python3
"""Draws the buy catalogue's pictures as PNG sources (run it here to remake
them): the previous and next page buttons and the eight category buttons of
each category scheme, every one a strip of four frames (normal, chosen,
pointed at, disabled). Magenta is the transparent colour."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Controls"))
from make_strips import KEY, Picture, bevel, shade  # noqa: E402

CELL_W, CELL_H = 34, 34
INK = (24, 40, 24)
FACES = [(92, 160, 80), (236, 204, 84), (132, 196, 116), (128, 128, 128)]


def rect(pic, x0, y0, x1, y1, colour):
    pic.fill(x0, y0, x1, y1, colour)


def disc(pic, cx, cy, r, colour):
    for y in range(cy - r, cy + r + 1):
        for x in range(cx - r, cx + r + 1):
            if (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
                pic.put(x, y, colour)


# Pictograms drawn into a 34 x 34 cell whose corner is (ox, oy).
def chair(p, ox, oy, c):
    rect(p, ox + 11, oy + 7, ox + 14, oy + 27, c)
    rect(p, ox + 11, oy + 17, ox + 24, oy + 20, c)
    rect(p, ox + 21, oy + 17, ox + 24, oy + 27, c)


def table(p, ox, oy, c):
    rect(p, ox + 6, oy + 12, ox + 28, oy + 15, c)
    rect(p, ox + 8, oy + 15, ox + 11, oy + 27, c)
    rect(p, ox + 23, oy + 15, ox + 26, oy + 27, c)


def frame_picture(p, ox, oy, c):
    rect(p, ox + 8, oy + 8, ox + 26, oy + 26, c)
    rect(p, ox + 11, oy + 11, ox + 23, oy + 23, (140, 190, 230))
    disc(p, ox + 20, oy + 15, 2, (250, 230, 90))
    rect(p, ox + 11, oy + 19, ox + 23, oy + 23, (60, 140, 60))


def television(p, ox, oy, c):
    rect(p, ox + 6, oy + 9, ox + 28, oy + 25, c)
    rect(p, ox + 9, oy + 12, ox + 25, oy + 22, (120, 170, 220))
    rect(p, ox + 12, oy + 25, ox + 22, oy + 28, c)


def fridge(p, ox, oy, c):
    rect(p, ox + 10, oy + 5, ox + 24, oy + 29, c)
    rect(p, ox + 12, oy + 7, ox + 22, oy + 14, (230, 236, 240))
    rect(p, ox + 12, oy + 16, ox + 22, oy + 27, (230, 236, 240))
    rect(p, ox + 19, oy + 9, ox + 21, oy + 13, c)


def bath(p, ox, oy, c):
    rect(p, ox + 5, oy + 16, ox + 29, oy + 19, c)
    rect(p, ox + 7, oy + 19, ox + 27, oy + 25, c)
    rect(p, ox + 7, oy + 9, ox + 10, oy + 16, c)
    disc(p, ox + 14, oy + 10, 2, (90, 160, 230))
    disc(p, ox + 19, oy + 12, 2, (90, 160, 230))


def lamp(p, ox, oy, c):
    for i in range(8):
        rect(p, ox + 13 - i // 2, oy + 6 + i, ox + 21 + i // 2, oy + 7 + i, (250, 226, 110))
    rect(p, ox + 16, oy + 14, ox + 18, oy + 26, c)
    rect(p, ox + 11, oy + 26, ox + 23, oy + 28, c)


def box(p, ox, oy, c):
    rect(p, ox + 8, oy + 12, ox + 26, oy + 27, c)
    rect(p, ox + 10, oy + 14, ox + 24, oy + 25, (200, 160, 100))
    rect(p, ox + 6, oy + 9, ox + 28, oy + 12, c)


def pot(p, ox, oy, c):
    rect(p, ox + 8, oy + 13, ox + 26, oy + 25, c)
    rect(p, ox + 5, oy + 14, ox + 8, oy + 16, c)
    rect(p, ox + 26, oy + 14, ox + 29, oy + 16, c)
    rect(p, ox + 7, oy + 11, ox + 27, oy + 13, c)
    rect(p, ox + 16, oy + 8, ox + 18, oy + 11, c)


def bed(p, ox, oy, c):
    rect(p, ox + 5, oy + 10, ox + 8, oy + 27, c)
    rect(p, ox + 8, oy + 18, ox + 29, oy + 23, c)
    rect(p, ox + 9, oy + 15, ox + 15, oy + 18, (240, 240, 250))
    rect(p, ox + 26, oy + 23, ox + 29, oy + 27, c)


def sofa(p, ox, oy, c):
    rect(p, ox + 7, oy + 11, ox + 27, oy + 18, c)
    rect(p, ox + 4, oy + 15, ox + 8, oy + 25, c)
    rect(p, ox + 26, oy + 15, ox + 30, oy + 25, c)
    rect(p, ox + 8, oy + 18, ox + 26, oy + 23, shade(c, 60))


def book(p, ox, oy, c):
    rect(p, ox + 8, oy + 8, ox + 26, oy + 27, c)
    rect(p, ox + 11, oy + 10, ox + 24, oy + 25, (240, 232, 210))
    for y in (13, 16, 19, 22):
        rect(p, ox + 13, oy + y, ox + 22, oy + y + 1, c)


def plate(p, ox, oy, c):
    disc(p, ox + 17, oy + 17, 10, c)
    disc(p, ox + 17, oy + 17, 8, (240, 240, 240))
    disc(p, ox + 17, oy + 17, 5, (210, 210, 220))


def tree(p, ox, oy, c):
    disc(p, ox + 17, oy + 13, 8, (40, 120, 40))
    rect(p, ox + 15, oy + 20, ox + 19, oy + 29, (110, 70, 30))


def star(p, ox, oy, c):
    for i in range(9):
        rect(p, ox + 17 - i, oy + 9 + i, ox + 18 + i, oy + 10 + i, c)
    for i in range(7):
        rect(p, ox + 11 + i, oy + 18 + i, ox + 24 - i, oy + 19 + i, c)


# Scheme 1 by what things do, scheme 0 by room (the category names of set 150).
SCHEME1 = [chair, table, frame_picture, television, fridge, lamp, bath, box]
SCHEME0 = [pot, bath, bed, sofa, book, plate, tree, star]


def category_strip(draw):
    pic = Picture(CELL_W * 4, CELL_H)
    for f, face in enumerate(FACES):
        ox = f * CELL_W
        bevel(pic, ox, 0, CELL_W, CELL_H, face, shade(face, 60), shade(face, -60), sunken=(f == 1), corner=3)
        draw(pic, ox, 0, INK if f != 3 else (90, 90, 90))
    return pic


def page_strip(direction):
    w, h = 14, 30
    pic = Picture(w * 4, h)
    for f, face in enumerate(FACES):
        ox = f * w
        bevel(pic, ox, 0, w, h, face, shade(face, 60), shade(face, -60), sunken=(f == 1), corner=2)
        for i in range(7):
            x = ox + (3 + i if direction > 0 else 10 - i)
            rect(pic, x, 8 + i, x + 1, 22 - i, INK if f != 3 else (90, 90, 90))
    return pic


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    os.chdir(here)
    page_strip(-1).save("PagePrevious.png")
    page_strip(1).save("PageNext.png")
    for i, draw in enumerate(SCHEME1):
        category_strip(draw).save("Category1_%d.png" % i)
    for i, draw in enumerate(SCHEME0):
        category_strip(draw).save("Category0_%d.png" % i)


if __name__ == "__main__":
    main()
