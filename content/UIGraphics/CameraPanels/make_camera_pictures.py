#!/usr/bin/env python3
"""Draws the camera and options panels' pictures as PNG sources (run it
here to remake them): the snapshot-size, custom-size, album and quality
buttons with their popup pictures and backdrops, the options panel's
command buttons, page tabs, check box, slider knobs and backdrops, and the
quick-tips hint mark. Magenta is the transparent colour."""
import os
import sys

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "Controls"))
sys.path.insert(0, os.path.join(here, "..", "BuildPanels"))
from make_strips import KEY, Picture, bevel, shade  # noqa: E402
from make_build_pictures import FACES, disc, plate, strip, tri  # noqa: E402

INK = (250, 240, 210)


def frame_icon(size):
    def draw(p, x, y, w, h, c):
        fw, fh = {0: (12, 9), 1: (20, 15), 2: (28, 21)}[size]
        left, top = x + (w - fw) // 2, y + (h - fh) // 2
        p.fill(left, top, left + fw, top + fh, c(INK))
        p.fill(left + 2, top + 2, left + fw - 2, top + fh - 2, c((110, 170, 220)))
        tri(p, [(left + 2, top + fh - 3), (left + fw // 3, top + fh // 2), (left + fw * 2 // 3, top + fh - 3)],
            c((60, 140, 60)))
    return draw


def custom_icon(p, x, y, w, h, c):
    for i in range(0, 46, 4):
        p.fill(x + 12 + i, y + 5, x + 14 + i, y + 6, c(INK))
        p.fill(x + 12 + i, y + 21, x + 14 + i, y + 22, c(INK))
    for j in range(0, 16, 4):
        p.fill(x + 12, y + 5 + j, x + 13, y + 7 + j, c(INK))
        p.fill(x + 57, y + 5 + j, x + 58, y + 7 + j, c(INK))


def album_icon(p, x, y, w, h, c):
    p.fill(x + 12, y + 14, x + 48, y + 66, c((120, 50, 40)))
    p.fill(x + 16, y + 18, x + 46, y + 62, c((235, 225, 200)))
    p.fill(x + 20, y + 24, x + 42, y + 42, c((110, 170, 220)))
    tri(p, [(x + 21, y + 41), (x + 28, y + 32), (x + 35, y + 41)], c((60, 140, 60)))
    disc(p, x + 37, y + 29, 3, c((250, 220, 90)))
    for k in range(3):
        p.fill(x + 20, y + 47 + k * 5, x + 42, y + 48 + k * 5, c((150, 140, 120)))


def stars(n):
    def draw(p, x, y, w, h, c):
        total = 9 * n
        for k in range(n):
            cx = x + (w - total) // 2 + 4 + k * 9
            tri(p, [(cx - 4, y + h // 2 + 3), (cx, y + h // 2 - 6), (cx + 4, y + h // 2 + 3)], c((250, 220, 90)))
            tri(p, [(cx - 5, y + h // 2 - 2), (cx + 5, y + h // 2 - 2), (cx, y + h // 2 + 5)], c((250, 220, 90)))
    return draw


def camera_emblem(name):
    pic = Picture(66, 88)
    bevel(pic, 0, 0, 66, 88, (52, 84, 128), (30, 50, 80), (90, 130, 180), corner=4)
    pic.fill(10, 30, 56, 62, (40, 40, 48))
    pic.fill(14, 24, 28, 30, (40, 40, 48))
    disc(pic, 33, 46, 11, (180, 190, 200))
    disc(pic, 33, 46, 7, (30, 60, 110))
    disc(pic, 31, 44, 2, (220, 230, 240))
    pic.fill(46, 34, 52, 38, (250, 200, 80))
    pic.save(name)


def landscape(pic, left, top, w, h):
    pic.fill(left, top, left + w, top + h, INK)
    pic.fill(left + 2, top + 2, left + w - 2, top + h - 2, (110, 170, 220))
    tri(pic, [(left + 3, top + h - 3), (left + w // 3, top + h // 3), (left + w * 2 // 3, top + h - 3)], (60, 140, 60))
    disc(pic, left + w * 3 // 4, top + h // 4 + 2, max(2, h // 8), (250, 220, 90))


def popup_sizes(name):
    pic = Picture(168, 127)
    pic.fill(0, 0, 168, 127, (225, 232, 240))
    landscape(pic, 14, 74, 32, 24)
    landscape(pic, 54, 56, 48, 36)
    landscape(pic, 110, 32, 48, 60)
    pic.save(name)


def popup_quality(name):
    pic = Picture(168, 127)
    pic.fill(0, 0, 168, 127, (225, 232, 240))
    landscape(pic, 34, 14, 100, 70)
    stars(3)(pic, 34, 88, 100, 30, lambda col: col)
    pic.save(name)


def house(p, x, y, w, h, c):
    tri(p, [(x + 6, y + 16), (x + w // 2, y + 4), (x + w - 6, y + 16)], c((200, 70, 50)))
    p.fill(x + 10, y + 16, x + w - 10, y + 28, c((240, 230, 200)))
    p.fill(x + w // 2 - 3, y + 20, x + w // 2 + 3, y + 28, c((120, 80, 50)))


def disk(p, x, y, w, h, c):
    p.fill(x + 11, y + 5, x + 29, y + 27, c((40, 60, 110)))
    p.fill(x + 14, y + 5, x + 26, y + 12, c((220, 220, 230)))
    p.fill(x + 14, y + 17, x + 26, y + 27, c((235, 235, 235)))


def quit_icon(p, x, y, w, h, c):
    p.fill(x + 10, y + 5, x + 22, y + 28, c((120, 80, 50)))
    p.fill(x + 20, y + 15, x + 32, y + 18, c((250, 240, 210)))
    tri(p, [(x + 28, y + 11), (x + 34, y + 16), (x + 28, y + 22)], c((250, 240, 210)))


def monitor(p, x, y, w, h, c):
    p.fill(x + 8, y + 5, x + 32, y + 22, c((30, 30, 36)))
    p.fill(x + 10, y + 7, x + 30, y + 20, c((110, 170, 220)))
    p.fill(x + 17, y + 22, x + 23, y + 26, c((30, 30, 36)))
    p.fill(x + 13, y + 26, x + 27, y + 28, c((30, 30, 36)))


def note(p, x, y, w, h, c):
    disc(p, x + 15, y + 23, 4, c(INK))
    disc(p, x + 27, y + 21, 4, c(INK))
    p.fill(x + 18, y + 6, x + 20, y + 23, c(INK))
    p.fill(x + 30, y + 4, x + 32, y + 21, c(INK))
    p.fill(x + 18, y + 4, x + 32, y + 8, c(INK))


def play(p, x, y, w, h, c):
    disc(p, x + 20, y + 9, 4, c((240, 200, 160)))
    p.fill(x + 15, y + 14, x + 25, y + 24, c((60, 140, 220)))
    p.fill(x + 15, y + 24, x + 19, y + 30, c((60, 60, 90)))
    p.fill(x + 21, y + 24, x + 25, y + 30, c((60, 60, 90)))


def check_strip(name):
    # Six columns: off, on, off hover, on hover, disabled off, disabled on.
    size = 14
    pic = Picture(6 * size, size)
    for col in range(6):
        x = col * size
        disabled = col >= 4
        face = (150, 150, 150) if disabled else ((255, 255, 240) if col in (2, 3) else (240, 240, 230))
        pic.fill(x, 0, x + size, size, (30, 40, 60))
        pic.fill(x + 1, 1, x + size - 1, size - 1, face)
        if col in (1, 3, 5):
            mark = (110, 110, 110) if disabled else (30, 120, 40)
            for i in range(4):
                pic.fill(x + 3 + i, 6 + i, x + 5 + i, 8 + i, mark)
            for i in range(5):
                pic.fill(x + 7 + i, 8 - i, x + 9 + i, 10 - i, mark)
    pic.save(name)


def knob_strip(name, loud):
    # Start cap, track, end cap, thumb: 10 x 16 cells.
    w, h = 10, 16
    pic = Picture(4 * w, h)
    track = (30, 50, 80)
    pic.fill(2, 6, w, 10, track)
    pic.fill(w, 6, 2 * w, 10, track)
    pic.fill(2 * w, 6, 3 * w - 2, 10, track)
    face = (250, 210, 80) if loud else (150, 150, 150)
    bevel(pic, 3 * w, 0, w, h, face, shade(face, 50), shade(face, -60), corner=2)
    pic.save(name)


def hint_mark(name):
    pic = Picture(16, 16)
    disc(pic, 8, 8, 7, (250, 220, 90))
    pic.fill(7, 3, 9, 10, (60, 40, 10))
    pic.fill(7, 11, 9, 13, (60, 40, 10))
    pic.save(name)


def main():
    for k in range(3):
        strip(50, 36, frame_icon(k), "Size%d.png" % k)
    strip(70, 36, custom_icon, "SizeCustom.png")
    strip(60, 80, album_icon, "Album.png")
    for k in range(3):
        strip(50, 36, stars(k + 1), "Quality%d.png" % k)
    popup_sizes("SizePopup.png")
    popup_quality("QualityPopup.png")
    camera_emblem("CameraEmblem.png")
    plate(330, 96, (40, 64, 100), "CameraBackdrop.png")
    for name, draw in (("Neighborhood", house), ("Save", disk), ("Quit", quit_icon), ("TabGraphics", monitor),
                       ("TabSound", note), ("TabPlay", play)):
        strip(40, 32, draw, name + ".png")
    check_strip("CheckBox.png")
    check_strip("CheckBoxOff.png")
    knob_strip("KnobLoud.png", True)
    knob_strip("KnobSilent.png", False)
    plate(140, 44, (52, 84, 128), "TabBackdrop.png")
    plate(450, 100, (40, 64, 100), "PageBackdrop.png")
    hint_mark("Hint.png")


if __name__ == "__main__":
    os.chdir(here)
    main()
