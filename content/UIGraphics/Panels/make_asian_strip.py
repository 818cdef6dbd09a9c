#!/usr/bin/env python3
"""Draws picture 4918 as a PNG source (run it here to remake it): what the
control panel adds for the Asian languages right of x 561. Its top 50 rows
are a tab that rises above the sub-panel row (magenta, the transparent
colour, around it); the 100 rows below are the plate behind the people
panel's wider labels."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Controls"))
from make_strips import Picture  # noqa: E402

WIDTH, HEIGHT, TAB = 239, 150, 50
TOP, BOTTOM = (0x3A, 0x5A, 0x8C), (0x1C, 0x2C, 0x4C)


def mix(a, b, t):
    return tuple(int(a[i] + (b[i] - a[i]) * t) for i in range(3))


def main():
    pic = Picture(WIDTH, HEIGHT)
    # The tab: a slope from x 40 up to x 80, then straight to the right edge.
    for y in range(TAB):
        start = 80 - (y * 40) // TAB
        for x in range(start, WIDTH):
            colour = mix(TOP, BOTTOM, y / TAB * 0.5)
            if x - start < 2 or y < 2:
                colour = mix(colour, (255, 255, 255), 0.4)
            pic.put(x, y, colour)
    # The plate below, with a sunken field for the labels.
    for y in range(TAB, HEIGHT):
        for x in range(WIDTH):
            colour = mix(TOP, BOTTOM, (y - TAB) / (HEIGHT - TAB))
            if 8 <= x < WIDTH - 8 and TAB + 8 <= y < HEIGHT - 8:
                colour = mix(colour, (0, 0, 0), 0.35)
            pic.put(x, y, colour)
    pic.save("AsianStrip.png")


if __name__ == "__main__":
    main()
