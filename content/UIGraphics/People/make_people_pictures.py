#!/usr/bin/env python3
"""Draws the people panel's pictures as PNG sources (run it here to remake
them): the five tab strips (four frames each: off, on, hovered, disabled),
the mood meters, the bar meters, the skill and trait bars, the career icon
strip (four columns by twelve careers), the decoration behind the meters,
the highlight frame, the relationship marks, the biography's text area and
the page arrows. Magenta is the transparent colour."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Controls"))
from make_strips import KEY, Picture, bevel, shade  # noqa: E402

FACE, LIGHT, DARK = (58, 92, 140), (150, 180, 225), (28, 44, 78)
INK = (20, 24, 40)


def circle(pic, cx, cy, r, colour):
    for y in range(cy - r, cy + r + 1):
        for x in range(cx - r, cx + r + 1):
            if (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
                pic.put(x, y, colour)


def tab_strip(name, glyph):
    w, h = 30, 28
    pic = Picture(4 * w, h)
    faces = [FACE, (90, 140, 200), (74, 116, 170), (90, 90, 100)]
    for n, face in enumerate(faces):
        x0 = n * w
        bevel(pic, x0, 0, w, h, face, shade(face, 60), shade(face, -40), sunken=(n == 1), corner=3)
        glyph(pic, x0 + w // 2, h // 2, (240, 240, 200) if n != 3 else (150, 150, 150))
    pic.save(name)


def glyph_heart(pic, cx, cy, c):
    circle(pic, cx - 4, cy - 3, 4, c); circle(pic, cx + 4, cy - 3, 4, c)
    for y in range(0, 9):
        pic.fill(cx - 8 + y, cy - 2 + y, cx + 9 - y, cy - 1 + y, c)


def glyph_face(pic, cx, cy, c):
    circle(pic, cx, cy, 9, c)
    pic.fill(cx - 4, cy - 4, cx - 2, cy - 1, INK); pic.fill(cx + 2, cy - 4, cx + 4, cy - 1, INK)
    pic.fill(cx - 4, cy + 3, cx + 5, cy + 5, INK)


def glyph_case(pic, cx, cy, c):
    pic.fill(cx - 9, cy - 4, cx + 10, cy + 8, c)
    pic.fill(cx - 4, cy - 8, cx + 5, cy - 6, c); pic.fill(cx - 4, cy - 8, cx - 2, cy - 4, c)
    pic.fill(cx + 3, cy - 8, cx + 5, cy - 4, c); pic.fill(cx - 9, cy + 1, cx + 10, cy + 2, INK)


def glyph_house(pic, cx, cy, c):
    for y in range(0, 8):
        pic.fill(cx - y - 1, cy - 9 + y, cx + y + 2, cy - 8 + y, c)
    pic.fill(cx - 7, cy - 1, cx + 8, cy + 9, c); pic.fill(cx - 2, cy + 3, cx + 3, cy + 9, INK)


def glyph_people(pic, cx, cy, c):
    for dx in (-5, 5):
        circle(pic, cx + dx, cy - 5, 3, c)
        pic.fill(cx + dx - 4, cy - 1, cx + dx + 5, cy + 9, c)


def mood(name, colours, upward):
    w, h = 22, 25
    pic = Picture(w, h)
    for y in range(h):
        band = (h - 1 - y if upward else y) // 5
        pic.fill(0, y, w, y + 1, colours[band] if y % 5 != 4 else shade(colours[band], -50))
    pic.save(name)


def meter(name, colour):
    pic = Picture(55, 12)
    for x in range(55):
        pic.fill(x, 0, x + 1, 12, shade(colour, (x // 5) * 4 - 40))
    pic.fill(0, 0, 55, 1, shade(colour, 60)); pic.fill(0, 11, 55, 12, shade(colour, -70))
    pic.save(name)


def bar(name, colour):
    pic = Picture(40, 7)
    for x in range(40):
        pic.fill(x, 0, x + 1, 7, colour if x % 4 != 3 else shade(colour, -50))
    pic.fill(0, 0, 40, 1, shade(colour, 50))
    pic.save(name)


def careers():
    size = 24
    pic = Picture(4 * size, 12 * size)
    hues = [(200, 60, 60), (60, 160, 70), (60, 90, 200), (200, 150, 40), (150, 70, 180), (40, 160, 170),
            (210, 110, 40), (110, 110, 110), (180, 60, 120), (90, 140, 60), (60, 60, 140), (230, 200, 60)]
    for row, hue in enumerate(hues):
        for col in range(4):
            x0, y0 = col * size, row * size
            circle(pic, x0 + 12, y0 + 12, 10, shade(hue, col * 15 - 15))
            circle(pic, x0 + 12, y0 + 12, 6, (245, 245, 235))
            # the career's number as dots
            for d in range(row % 4 + 1):
                pic.fill(x0 + 7 + d * 3, y0 + 11, x0 + 9 + d * 3, y0 + 13, INK)
    pic.save("Careers.png")


def decoration():
    pic = Picture(180, 100)
    # wells behind the mood meter and the three bar meters
    bevel(pic, 10, 1, 28, 29, (20, 30, 50), DARK, LIGHT, sunken=True, corner=1)
    bevel(pic, 10, 71, 28, 29, (20, 30, 50), DARK, LIGHT, sunken=True, corner=1)
    pic.fill(22, 31, 26, 70, (120, 140, 170))
    for y in (4, 36, 68):
        bevel(pic, 106, y, 59, 16, (20, 30, 50), DARK, LIGHT, sunken=True, corner=1)
    pic.save("Decoration.png")


def highlight():
    pic = Picture(45, 45)
    gold = (250, 220, 80)
    pic.fill(0, 0, 45, 3, gold); pic.fill(0, 42, 45, 45, gold)
    pic.fill(0, 0, 3, 45, gold); pic.fill(42, 0, 45, 45, gold)
    pic.save("Highlight.png")


def marks():
    friend = Picture(12, 12)
    circle(friend, 6, 6, 5, (60, 170, 230)); circle(friend, 6, 6, 2, (250, 250, 250))
    friend.save("FriendMark.png")
    partner = Picture(12, 12)
    circle(partner, 3, 4, 3, (230, 60, 90)); circle(partner, 8, 4, 3, (230, 60, 90))
    for y in range(5):
        partner.fill(y, 5 + y, 12 - y, 6 + y, (230, 60, 90))
    partner.save("PartnerMark.png")


def text_area():
    pic = Picture(300, 120)
    bevel(pic, 0, 0, 300, 120, (24, 36, 64), DARK, LIGHT, sunken=True, corner=2)
    pic.save("TextArea.png")


def arrows():
    for name, left in (("PageBack.png", True), ("PageForward.png", False)):
        w, h = 12, 20
        pic = Picture(4 * w, h)
        for n, c in enumerate([(220, 220, 160), (255, 255, 200), (255, 255, 255), (120, 120, 120)]):
            for y in range(6):
                lo, hi = (6 - y, 7 + 0) if left else (4, 5 + y)
                for x in range(w):
                    if (left and 3 + (5 - y) <= x <= 8) or (not left and 3 <= x <= 3 + y):
                        pic.put(n * w + x, 4 + y, c)
                        pic.put(n * w + x, 15 - y, c)
        pic.save(name)


if __name__ == "__main__":
    os.chdir(os.path.dirname(os.path.abspath(__file__)))
    tab_strip("TabMotives.png", glyph_heart)
    tab_strip("TabPersonality.png", glyph_face)
    tab_strip("TabHouse.png", glyph_house)
    tab_strip("TabJob.png", glyph_case)
    tab_strip("TabRelationships.png", glyph_people)
    mood("GoodMood.png", [(40, 200, 60), (60, 210, 70), (90, 220, 80), (120, 230, 90), (160, 240, 110)], True)
    mood("BadMood.png", [(200, 120, 60), (210, 90, 50), (220, 60, 40), (200, 30, 30), (170, 10, 20)], False)
    meter("HouseMeter.png", (70, 150, 220))
    meter("JobMeter.png", (230, 180, 60))
    meter("FriendsMeter.png", (220, 110, 180))
    bar("BarFill.png", (80, 210, 90))
    bar("SkillFill.png", (90, 200, 220))
    bar("BarBack.png", (40, 52, 80))
    bar("TraitBack.png", (44, 56, 84))
    bar("SkillBack.png", (38, 50, 76))
    careers()
    decoration()
    highlight()
    marks()
    text_area()
    arrows()
