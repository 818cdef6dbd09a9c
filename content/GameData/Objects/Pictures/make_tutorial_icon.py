#!/usr/bin/env python3
"""Draws the tutorial object's icon strip (picture 300 of its file) as a PNG
source (run it here to remake it): six 45 x 45 frames in a column, a round
gold badge with a question mark whose glow grows from frame to frame."""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "UIGraphics",
                                "Controls"))
from make_strips import Picture  # noqa: E402

SIZE, FRAMES = 45, 6
INK = (60, 40, 10)


def mark(x, y):
    """The question mark in a unit square."""
    dx, dy = x - 0.5, y - 0.36
    r = math.hypot(dx, dy)
    if 0.1 < r < 0.18 and (dy < 0.02 or dx > 0):
        return True
    if abs(x - 0.5) < 0.05 and 0.5 < y < 0.64:
        return True
    return abs(x - 0.5) < 0.05 and 0.72 < y < 0.8


def main():
    pic = Picture(SIZE, SIZE * FRAMES)
    for frame in range(FRAMES):
        glow = frame / (FRAMES - 1)
        top = frame * SIZE
        for y in range(SIZE):
            for x in range(SIZE):
                fx, fy = (x + 0.5) / SIZE, (y + 0.5) / SIZE
                r = math.hypot(fx - 0.5, fy - 0.5)
                if r > 0.48:
                    continue
                if r > 0.42:
                    colour = (150, 100, 20)
                else:
                    light = 1.0 - r * 1.2 + 0.15 * glow
                    colour = tuple(min(255, int(c * light)) for c in (250, 200, 70))
                if mark(fx, fy):
                    colour = INK
                pic.put(x, top + y, colour)
    pic.save("TutorialIcon.png")


if __name__ == "__main__":
    main()
