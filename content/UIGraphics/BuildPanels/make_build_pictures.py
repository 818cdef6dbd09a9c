#!/usr/bin/env python3
"""Draws the build-mode panels' pictures as PNG sources (run it here to
remake them): the tool buttons, undo and redo, the page arrows, the two
backdrops, the roof panel's slope buttons and texture frame, item pictures
of the starter build catalogue, the dialogs' OK and close buttons, and the
roof textures (two 256 x 256 and one 128 x 128 that the roof panel must
skip). Magenta is the transparent colour."""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Controls"))
from make_strips import KEY, Picture, bevel, shade  # noqa: E402

# Idle, pressed, hover, disabled.
FACES = [((70, 110, 170), False), ((45, 75, 125), True), ((100, 150, 215), False), ((120, 120, 120), False)]


def grey(colour):
    v = sum(colour) // 3
    return (v, v, v)


def strip(w, h, draw, name, corner=3):
    """A 4-frame button strip: a bevelled face per state with the icon on it."""
    pic = Picture(4 * w, h)
    for col, (face, sunken) in enumerate(FACES):
        x0 = col * w
        bevel(pic, x0, 0, w, h, face, shade(face, 60), shade(face, -50), sunken, corner=corner)
        off = 1 if sunken else 0
        colour = (lambda c: grey(c)) if col == 3 else (lambda c: c)
        draw(pic, x0 + off, off, w, h, colour)
    pic.save(name)


def disc(pic, cx, cy, r, c):
    for y in range(int(cy - r), int(cy + r) + 1):
        for x in range(int(cx - r), int(cx + r) + 1):
            if (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
                pic.put(x, y, c)


def tri(pic, pts, c):
    (ax, ay), (bx, by), (cx, cy) = pts
    lo, hi = int(min(ay, by, cy)), int(max(ay, by, cy))
    left, right = int(min(ax, bx, cx)), int(max(ax, bx, cx))
    for y in range(lo, hi + 1):
        for x in range(left, right + 1):
            d1 = (x - bx) * (ay - by) - (ax - bx) * (y - by)
            d2 = (x - cx) * (by - cy) - (bx - cx) * (y - cy)
            d3 = (x - ax) * (cy - ay) - (cx - ax) * (y - ay)
            neg = d1 < 0 or d2 < 0 or d3 < 0
            pos = d1 > 0 or d2 > 0 or d3 > 0
            if not (neg and pos):
                pic.put(x, y, c)


# Tool icons on a 40 x 40 face, tools 0-11.
def icon_terrain(p, x, y, w, h, c):
    tri(p, [(x + 5, y + 32), (x + 20, y + 9), (x + 35, y + 32)], c((120, 85, 45)))
    tri(p, [(x + 15, y + 32), (x + 27, y + 16), (x + 37, y + 32)], c((150, 110, 60)))
    p.fill(x + 4, y + 32, x + 37, y + 35, c((70, 140, 60)))


def icon_water(p, x, y, w, h, c):
    p.fill(x + 6, y + 12, x + 34, y + 30, c((60, 140, 220)))
    for k in range(3):
        for i in range(26):
            p.put(x + 7 + i, y + 16 + k * 5 + int(2 * math.sin(i / 2.0)), c((220, 240, 255)))


def icon_wall(p, x, y, w, h, c):
    p.fill(x + 6, y + 9, x + 34, y + 33, c((180, 80, 60)))
    for row in range(4):
        yy = y + 9 + row * 6
        p.fill(x + 6, yy, x + 34, yy + 1, c((230, 220, 200)))
        off = 0 if row % 2 == 0 else 7
        for xx in range(x + 6 + off, x + 34, 14):
            p.fill(xx, yy, xx + 1, yy + 6, c((230, 220, 200)))


def icon_wallpaper(p, x, y, w, h, c):
    p.fill(x + 9, y + 7, x + 29, y + 34, c((240, 225, 170)))
    for xx in range(x + 11, x + 29, 5):
        p.fill(xx, y + 7, xx + 2, y + 34, c((200, 90, 120)))
    disc(p, x + 30, y + 10, 4, c((210, 200, 150)))


def icon_stairs(p, x, y, w, h, c):
    for i in range(4):
        p.fill(x + 6 + i * 7, y + 30 - i * 6, x + 34, y + 36 - i * 6, c((170, 130, 80) if i % 2 else (140, 100, 60)))


def icon_fire(p, x, y, w, h, c):
    p.fill(x + 6, y + 10, x + 34, y + 34, c((120, 110, 110)))
    p.fill(x + 11, y + 18, x + 29, y + 34, c((30, 20, 20)))
    tri(p, [(x + 13, y + 33), (x + 20, y + 19), (x + 27, y + 33)], c((250, 140, 30)))
    tri(p, [(x + 16, y + 33), (x + 20, y + 25), (x + 24, y + 33)], c((255, 230, 80)))


def icon_plant(p, x, y, w, h, c):
    p.fill(x + 18, y + 24, x + 22, y + 34, c((110, 70, 40)))
    disc(p, x + 20, y + 16, 10, c((50, 150, 60)))
    disc(p, x + 16, y + 13, 4, c((90, 190, 90)))


def icon_floor(p, x, y, w, h, c):
    for i in range(4):
        for j in range(4):
            col = (220, 210, 190) if (i + j) % 2 == 0 else (120, 90, 70)
            p.fill(x + 8 + i * 6, y + 8 + j * 6, x + 14 + i * 6, y + 14 + j * 6, c(col))


def icon_door(p, x, y, w, h, c):
    p.fill(x + 11, y + 5, x + 29, y + 36, c((80, 50, 30)))
    p.fill(x + 13, y + 7, x + 27, y + 36, c((160, 105, 60)))
    disc(p, x + 24, y + 22, 1.5, c((250, 220, 90)))


def icon_window(p, x, y, w, h, c):
    p.fill(x + 7, y + 8, x + 33, y + 32, c((235, 235, 235)))
    p.fill(x + 9, y + 10, x + 31, y + 30, c((140, 200, 240)))
    p.fill(x + 19, y + 8, x + 21, y + 32, c((235, 235, 235)))
    p.fill(x + 7, y + 19, x + 33, y + 21, c((235, 235, 235)))


def icon_roof(p, x, y, w, h, c):
    tri(p, [(x + 3, y + 22), (x + 20, y + 6), (x + 37, y + 22)], c((170, 50, 40)))
    p.fill(x + 9, y + 22, x + 31, y + 35, c((230, 220, 190)))
    p.fill(x + 17, y + 26, x + 23, y + 35, c((120, 80, 50)))


def icon_hand(p, x, y, w, h, c):
    skin = c((240, 200, 160))
    p.fill(x + 12, y + 18, x + 30, y + 34, skin)
    for i, top in enumerate((8, 6, 7, 10)):
        p.fill(x + 12 + i * 5, y + top, x + 16 + i * 5, y + 20, skin)
    p.fill(x + 7, y + 18, x + 12, y + 22, skin)


TOOLS = [
    (66, icon_terrain), (68, icon_water), (70, icon_wall), (73, icon_wallpaper), (74, icon_stairs), (75, icon_fire),
    (67, icon_plant), (69, icon_floor), (71, icon_door), (72, icon_window), (76, icon_roof), (77, icon_hand),
]


def arrow_round(p, x, y, w, h, c, left):
    col = c((250, 240, 200))
    for a in range(200, 340, 3):
        r = math.radians(a)
        for rr in (7, 8, 9):
            px = x + w / 2 + rr * math.cos(r)
            py = y + h / 2 + 4 + rr * math.sin(r)
            p.put(int(px if not left else w - (px - x) + x), int(py), col)
    tip = x + (8 if left else w - 8)
    d = 1 if left else -1
    tri(p, [(tip - 4 * d, y + 10), (tip + 4 * d, y + 10), (tip, y + 18)], col)


def page_arrow(p, x, y, w, h, c, left):
    col = c((250, 240, 200))
    if left:
        tri(p, [(x + 8, y + 16), (x + 8, y + 32), (x + 3, y + 24)], col)
    else:
        tri(p, [(x + 3, y + 16), (x + 3, y + 32), (x + 8, y + 24)], col)


def plate(w, h, face, name):
    pic = Picture(w, h)
    bevel(pic, 0, 0, w, h, face, shade(face, -40), shade(face, 40), sunken=False, corner=4)
    pic.save(name)


def slope(p, x, y, w, h, c, steep):
    top = {0: 16, 1: 11, 2: 5}[steep]
    tri(p, [(x + 4, y + 24), (x + w // 2, y + top), (x + w - 4, y + 24)], c((170, 50, 40)))
    p.fill(x + 8, y + 24, x + w - 8, y + 27, c((230, 220, 190)))


def popup_slopes(name):
    pic = Picture(168, 127)
    pic.fill(0, 0, 168, 127, (225, 232, 240))
    for k, top in enumerate((70, 52, 30)):
        x = 8 + k * 52
        tri(pic, [(x, 100), (x + 24, top), (x + 48, 100)], (170, 50, 40))
        pic.fill(x + 6, 100, x + 42, 112, (230, 220, 190))
    pic.save(name)


def popup_patterns(name):
    pic = Picture(168, 127)
    pic.fill(0, 0, 168, 127, (225, 232, 240))
    for k, (base, line) in enumerate((((150, 60, 45), (90, 30, 25)), ((70, 80, 95), (35, 40, 50)),
                                      ((120, 90, 60), (70, 50, 30)))):
        x0 = 10 + k * 52
        pic.fill(x0, 30, x0 + 46, 96, base)
        for yy in range(30, 96, 8):
            pic.fill(x0, yy, x0 + 46, yy + 1, line)
            off = 0 if (yy // 8) % 2 else 6
            for xx in range(x0 + off, x0 + 46, 12):
                pic.fill(xx, yy, xx + 1, yy + 8, line)
    pic.save(name)


def texture_frame():
    pic = Picture(180, 45)
    for col, (face, sunken) in enumerate(FACES):
        bevel(pic, col * 45, 0, 44, 44, face, shade(face, 60), shade(face, -50), sunken, corner=2)
    pic.save("RoofTextureFrame.png")


def item(draw, name):
    strip(45, 45, lambda p, x, y, w, h, c: draw(p, x + 2, y + 2, w, h, c), name, corner=2)


def ok_button(name):
    def tick(p, x, y, w, h, c):
        pass
    strip(80, 26, tick, name)


def close_button(name):
    def cross(p, x, y, w, h, c):
        col = c((250, 240, 230))
        for i in range(10):
            for t in (0, 1):
                p.put(x + 6 + i + t, y + 6 + i, col)
                p.put(x + 15 - i + t, y + 6 + i, col)
    strip(22, 22, cross, name, corner=2)


def roof_texture(size, base, line, name, shingles):
    pic = Picture(size, size)
    for yy in range(size):
        for xx in range(size):
            row = yy // shingles
            shift = (shingles // 2) if row % 2 else 0
            edge = yy % shingles == 0 or (xx + shift) % (shingles * 2) == 0
            tone = ((xx * 7 + yy * 13) % 9) - 4
            pic.rows[yy][xx] = line if edge else shade(base, tone)
    pic.save(name)


def main():
    for ident, draw in TOOLS:
        strip(40, 40, draw, "Tool%d.png" % ident)
    strip(32, 28, lambda p, x, y, w, h, c: arrow_round(p, x, y, w, h, c, True), "Undo.png")
    strip(32, 28, lambda p, x, y, w, h, c: arrow_round(p, x, y, w, h, c, False), "Redo.png")
    # The page arrows are the catalogue's (pictures 100 and 101 share them).
    plate(272, 90, (52, 84, 128), "ToolBackdrop.png")
    plate(258, 92, (40, 64, 100), "ItemBackdrop.png")
    for k in range(3):
        strip(36, 30, lambda p, x, y, w, h, c, k=k: slope(p, x, y, w, h, c, k), "Slope%d.png" % k, corner=2)
    texture_frame()
    popup_slopes("PopupSlopes.png")
    popup_patterns("PopupPatterns.png")
    item(lambda p, x, y, w, h, c: None, "ItemBlank.png")
    item(icon_wall, "ItemWall.png")
    item(icon_door, "ItemDoor.png")
    item(icon_window, "ItemWindow.png")
    item(icon_floor, "ItemFloor.png")
    item(icon_wallpaper, "ItemWallpaper.png")
    item(icon_terrain, "ItemTerrain.png")
    item(icon_water, "ItemWater.png")
    item(icon_stairs, "ItemStairs.png")
    item(icon_fire, "ItemFire.png")
    item(icon_plant, "ItemPlant.png")
    ok_button("OkButton.png")
    close_button("CloseButton.png")
    here = os.path.dirname(os.path.abspath(__file__))
    roofs = os.path.join(here, "..", "..", "Textures", "Roofs")
    os.makedirs(roofs, exist_ok=True)
    roof_texture(256, (150, 60, 45), (90, 30, 25), os.path.join(roofs, "r2_.png"), 16)
    roof_texture(256, (70, 80, 95), (35, 40, 50), os.path.join(roofs, "R3_.png"), 12)
    roof_texture(128, (60, 120, 60), (30, 70, 30), os.path.join(roofs, "small.png"), 8)


if __name__ == "__main__":
    os.chdir(os.path.dirname(os.path.abspath(__file__)))
    main()
