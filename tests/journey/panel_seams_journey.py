#!/usr/bin/env python3
"""The lot view beside the control panel, by real input: lot 1 played in a
window with xdotool's keys and clicks, each step judged on a screen capture.

    panel_seams_journey.py TOVA DATA_ROOT WORK_FOLDER

F10 with the panel up writes the house picture as high as the lot above
the panel's opaque part (600 - 150 + 50 rows). A pie menu's choice made
with Shift held queues the order and leaves the menu open, with no refusal
over the person; a second entry chosen so queues beside it, and chosen
again is refused (a crossed-out balloon); Esc closes the menu and
`1` then runs the game. A 3x3 floor drag still held shows its cost
beside where it began, not at the pointer. Ctrl+S with the floor unsaved
asks about the changes, and No shows the neighbourhood. Exit 0 when every
step passed, 1 at the first that did not, 77 (skipped) only when no X
server can be started.
"""

import glob
import os
import struct
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from journey import (PAUSED_BOX, Journey, JourneyFailed, find_box, lot_shown, near, neighbourhood_shown, paused, say,  # noqa: E402
                     tip_width, without_waiting_family)


# Window points of the 800x600 game on lot 1 as it opens.
VIEW = (0, 0, 800, 420)                        # the lot above the panel
FRIDGE, SNACK, MEAL = (398, 145), (398, 95), (398, 195)  # the fridge, its "Have a snack" and "Have a meal"
AWAY = (600, 380)                              # lawn, nothing under it
PIE_TEXT = (0, 40, 140)                        # the pie menu's entry texts
ICON_TOP, ICON_LEFT, ICON_STEP = 36, 36, 50    # inside the queue's first icon cell
REFUSAL_RED = (230, 20, 20)                    # the cross of a refusal's balloon
QUEUE_CELLS = (0, 0, 120, 120)
BUILD_MODE, FLOOR_TOOL, FIRST_FLOOR = (139, 483), (337, 580), (580, 527)
DRAG_FROM, DRAG_TO = (496, 388), (496, 420)    # the centres of tiles 20, 14 and 22, 16
PANEL_HEIGHT, PANEL_OVERLAP = 150, 50


def pie_open(shot):
    return shot.count(PIE_TEXT, VIEW, 10) > 50


def pictured(shot, cell=0):
    """Pixels of the queue's icon cell `cell` (0 the first) that are neither
    lawn nor the empty cell's grey: the picture of what the order is done
    with."""
    n = 0
    left = ICON_LEFT + cell * ICON_STEP
    for y in range(ICON_TOP, ICON_TOP + 37):
        for x in range(left, left + 37):
            r, g, b = shot.pixel(x, y)
            n += not (g >= b + 30 and g + 10 >= r and r < 160) and (r, g, b) != (40, 40, 40)
    return n


def refusal_red(shot):
    """Pixels of the view in a refusal balloon's red, the paused banner's
    letters and the queue's icons aside (a balloon's cross holds about a
    hundred)."""
    n = 0
    for y in range(VIEW[1], VIEW[3]):
        for x in range(VIEW[0], VIEW[2]):
            if inside((x, y), PAUSED_BOX) or inside((x, y), QUEUE_CELLS):
                continue
            n += near(shot.pixel(x, y), REFUSAL_RED, 40)
    return n


def inside(point, box):
    return box[0] <= point[0] < box[2] and box[1] <= point[1] < box[3]


def shift_click(g, point):
    g.xdotool(["keydown", "shift"])
    try:
        g.click(*point)
        time.sleep(0.3)
    finally:
        g.xdotool(["keyup", "shift"])


def jpeg_size(path):
    """The width and height in a JPEG's frame header."""
    with open(path, "rb") as f:
        data = f.read()
    i = 2
    while i + 9 < len(data):
        if data[i] != 0xFF:
            raise JourneyFailed("%s is not a JPEG picture" % path)
        marker, length = data[i + 1], struct.unpack(">H", data[i + 2:i + 4])[0]
        if marker in (0xC0, 0xC1, 0xC2):
            height, width = struct.unpack(">HH", data[i + 5:i + 9])
            return width, height
        i += 2 + length
    raise JourneyFailed("%s holds no frame header" % path)


def main():
    j = Journey(__doc__)
    root = j.copy()
    without_waiting_family(root)
    g = j.game(root, ["-skip_intro", "-house:1"])

    def lot_one_opens_paused():
        g.opens_paused("lot 1", lot_shown, name="lot1")

    def f10_writes_the_lot_above_the_panel():
        g.move(*AWAY)
        g.key("F10")
        deadline = time.monotonic() + 20
        pictures = []
        while not pictures and time.monotonic() < deadline:
            pictures = glob.glob(os.path.join(root, "*.jpg"))
            time.sleep(0.25)
        if not pictures:
            raise JourneyFailed("F10 wrote no picture into %s" % root)
        time.sleep(0.5)
        size = jpeg_size(pictures[0])
        say("  %s: %d x %d" % (os.path.basename(pictures[0]), size[0], size[1]))
        if size != (800, 600 - PANEL_HEIGHT + PANEL_OVERLAP):
            raise JourneyFailed("the house picture is %d x %d, not 800 x %d" %
                                (size[0], size[1], 600 - PANEL_HEIGHT + PANEL_OVERLAP))

    def a_shift_choice_keeps_the_pie_and_esc_closes_it():
        g.click(*FRIDGE)
        g.wait_for("the fridge's pie menu", pie_open, bound=20)
        shift_click(g, SNACK)
        g.wait_for("the snack queued and the pie still open", lambda s: pictured(s) > 600 and pie_open(s),
                   bound=20, name="shift-choice")
        # The meal queued after it: the snack's click was handled whole by
        # then, and a refusal of it would stand over the person.
        shift_click(g, MEAL)
        shot = g.wait_for("the meal queued beside the snack", lambda s: pictured(s, 1) > 600 and pie_open(s),
                          bound=20, name="shift-second-choice")
        if refusal_red(shot) > 20:
            raise JourneyFailed("a refusal's balloon after one click on each entry (%s)" % shot.path)
        # The meal again is the order waiting last: that refusal shows.
        shift_click(g, MEAL)
        g.wait_for("the second meal refused with a balloon", lambda s: refusal_red(s) > 50 and pie_open(s), bound=20,
                   name="shift-refused")
        g.key("Escape")
        g.wait_for("the pie closed by Esc", lambda s: not pie_open(s), bound=20, name="pie-closed")
        g.key("1")
        g.wait_for("the game running after 1", lambda s: not paused(s), bound=20, name="running")
        g.key("p")
        g.wait_for("the game paused", paused, bound=20)

    def a_floor_drag_shows_its_cost_where_it_began():
        g.click(*BUILD_MODE)
        time.sleep(0.5)
        g.click(*FLOOR_TOOL)
        time.sleep(0.5)
        g.click(*FIRST_FLOOR)
        g.move(*DRAG_FROM)
        corner = (DRAG_FROM[0] + 17, DRAG_FROM[1] - 5)
        # Resting on the first tile: its own price beside the pointer.
        one = g.wait_for("one tile's price", lambda s: tip_width(s, *corner) > 0, bound=20, name="hover-cost")
        g.xdotool(["mousedown", "1"])
        try:
            for step in range(1, 9):
                g.move(DRAG_FROM[0], DRAG_FROM[1] + (DRAG_TO[1] - DRAG_FROM[1]) * step // 8)
                time.sleep(0.05)
            # Nine tiles' price is wider than one's, and stays at the press
            # while the pointer is two tiles further down.
            held = g.wait_for("nine tiles' price beside the press",
                              lambda s: tip_width(s, *corner) > tip_width(one, *corner), bound=20, name="drag-cost")
        finally:
            g.xdotool(["mouseup", "1"])
        say("  the tip at %d, %d: %d wide for one tile, %d for nine" %
            (corner[0], corner[1], tip_width(one, *corner), tip_width(held, *corner)))
        below = (DRAG_TO[0] + 17, DRAG_TO[1] - 5)
        if tip_width(held, *below) > 0:
            raise JourneyFailed("a tip beside the pointer during the drag (%s)" % held.path)

    def ctrl_s_asks_and_shows_the_neighbourhood():
        g.move(*AWAY)
        time.sleep(0.3)
        g.key("ctrl+s")
        box = g.wait_for("the save question", find_box, bound=20, name="save-question")
        if len(box.buttons) != 3:
            raise JourneyFailed("the box on top is not the save question (%d buttons)" % len(box.buttons))
        g.click(*box.button_centre(1))
        g.wait_for("the neighbourhood", neighbourhood_shown, bound=60, name="neighbourhood")

    steps = [
        ("lot 1 opens paused", lot_one_opens_paused),
        ("F10 with the panel up writes the lot above it", f10_writes_the_lot_above_the_panel),
        ("a choice with Shift keeps the pie open, Esc closes it and 1 runs the game",
         a_shift_choice_keeps_the_pie_and_esc_closes_it),
        ("a 3x3 floor drag shows its cost where it began", a_floor_drag_shows_its_cost_where_it_began),
        ("Ctrl+S with changes asks, then shows the neighbourhood", ctrl_s_asks_and_shows_the_neighbourhood),
    ]
    return j.run(steps)


if __name__ == "__main__":
    sys.exit(main())
