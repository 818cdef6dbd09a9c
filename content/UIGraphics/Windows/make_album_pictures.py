#!/usr/bin/env python3
"""Draws the photo album window's pictures as PNG sources (run it here to
remake them): the album's open book as its backdrop and its six buttons
(close, delete, previous, next, first, last), each a strip of four frames
28 pixels high (normal, pressed, lit, disabled); close and delete are wide
enough for their captions. Magenta is the transparent colour."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Controls"))
from make_strips import KEY, Picture, bevel, shade  # noqa: E402

WIDTH, HEIGHT = 520, 400


def backdrop():
    pic = Picture(WIDTH, HEIGHT)
    cover, edge = (96, 58, 40), (52, 30, 20)
    bevel(pic, 0, 0, WIDTH, HEIGHT, cover, shade(cover, 40), edge, corner=6)
    # two facing pages with a spine between them
    paper, line = (246, 240, 222), (214, 204, 178)
    pic.fill(14, 14, WIDTH // 2 - 4, HEIGHT - 54, paper)
    pic.fill(WIDTH // 2 + 4, 14, WIDTH - 14, HEIGHT - 54, paper)
    pic.fill(WIDTH // 2 - 4, 10, WIDTH // 2 + 4, HEIGHT - 50, edge)
    for y in range(40, HEIGHT - 60, 18):
        pic.fill(WIDTH // 2 + 20, y, WIDTH - 30, y + 1, line)
    # the photo corners of the left page
    for (x, y) in ((30, 40), (WIDTH // 2 - 24, 40), (30, HEIGHT - 80), (WIDTH // 2 - 24, HEIGHT - 80)):
        pic.fill(x - 6, y - 6, x + 6, y + 6, (40, 40, 40))
    pic.save("AlbumBackdrop.png")


def glyph_previous(x, y):
    return 0.3 < x < 0.7 and abs(y - 0.5) < (x - 0.3) * 0.8


def glyph_next(x, y):
    return glyph_previous(1 - x, y)


def glyph_first(x, y):
    return glyph_previous(x + 0.08, y) or (0.22 < x < 0.3 and 0.2 < y < 0.8)


def glyph_last(x, y):
    return glyph_first(1 - x, y)


def strip(name, glyph, width=28):
    cell = 28
    pic = Picture(width * 4, cell)
    faces = [(196, 170, 120), (150, 124, 80), (232, 208, 150), (170, 164, 152)]
    inks = [(60, 36, 20), (40, 24, 12), (90, 40, 20), (120, 116, 110)]
    for frame in range(4):
        left = frame * width
        bevel(pic, left, 0, width, cell, faces[frame], shade(faces[frame], 40), shade(faces[frame], -60),
              sunken=frame == 1, corner=3)
        for py in range(cell):
            for px in range(width):
                if glyph and glyph((px + 0.5) / width, (py + 0.5) / cell):
                    pic.put(left + px, py, inks[frame])
    pic.save(name)


if __name__ == "__main__":
    os.chdir(os.path.dirname(os.path.abspath(__file__)))
    backdrop()
    # close and delete carry captions instead of pictures
    strip("AlbumClose.png", None, 72)
    strip("AlbumDelete.png", None, 72)
    for name, glyph in (("AlbumPrevious.png", glyph_previous), ("AlbumNext.png", glyph_next),
                        ("AlbumFirst.png", glyph_first), ("AlbumLast.png", glyph_last)):
        strip(name, glyph)
