#!/usr/bin/env python3
"""The build tools' readout beside the pointer, by real input: lot 1 played
in a window with xdotool's keys, moves and drags, judged on screen captures.

    cost_readout_journey.py TOVA DATA_ROOT WORK_FOLDER

With the household's money set to nothing from the console, a floor drag
still held shows "You can't afford that." beside where it began, and a pool
drag the same beside the pointer. A floor tile's price shown beside the
resting pointer goes when buy mode is chosen by its key. With money again,
back in build mode, a room goes up and a window placed on its wall by a
Shift click shows its price beside the click; the pointer moved on along
the wall by half a tile, the next window riding it, takes the price away,
and that window placed there shows its own price at that press. Exit 0
when every step passed, 1 at the first that did not, 77 (skipped) only when no X server can be started.
"""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from journey import (TIP_FACE, Journey, JourneyFailed, changed, lot_shown, say, tip_width,  # noqa: E402
                     without_waiting_family)

# Window points of the 800x600 game on lot 1 as it opens.
BUILD_MODE = (139, 483)
FLOOR_TOOL, POOL_TOOL, FIRST_ITEM = (337, 580), (345, 526), (580, 527)
WALLS_TOOL, WINDOWS_TOOL = (384, 524), (429, 575)
PANEL = (230, 500, 800, 600)
# The tip of a sentence is many times as wide as that of a price: "You
# can't afford that." stands some 130 pixels wide, "8" or "72" under 30.
SENTENCE_WIDTH = 80


def tile(x, y):
    """The window point of the middle of lot 1's tile (x, y) as build mode
    first shows it (not turned, zoomed or scrolled)."""
    return 400 + 16 * x - 16 * y, 116 + 8 * x + 8 * y


def tip_anywhere(shot, box):
    """The pixels of the box in the tip's face colour."""
    return shot.count(TIP_FACE, box, 6)


def main():
    j = Journey(__doc__)
    root = j.copy()
    without_waiting_family(root)
    g = j.game(root, ["-skip_intro", "-house:1"])

    def corner(point):
        return point[0] + 17, point[1] - 5

    def lot_with_no_money():
        g.opens_paused("lot 1", lot_shown, name="lot1")
        g.console("money 0")
        g.click_seen(BUILD_MODE, "build mode's panel", PANEL, 0.2)

    def held_drag(start, end, what, tip_at, name):
        """A drag from start to end held while the tip is looked for at
        tip_at; the capture that showed it."""
        g.move(*start)
        time.sleep(0.3)
        g.xdotool(["mousedown", "1"])
        try:
            for step in range(1, 9):
                g.move(start[0] + (end[0] - start[0]) * step // 8, start[1] + (end[1] - start[1]) * step // 8)
                time.sleep(0.05)
            shot = g.wait_for(what, lambda s: tip_width(s, *tip_at) >= SENTENCE_WIDTH, bound=20, name=name)
        finally:
            g.xdotool(["mouseup", "1"])
        say("  the tip at %d, %d: %d wide" % (tip_at[0], tip_at[1], tip_width(shot, *tip_at)))
        return shot

    def floor_drag_tells_the_shortfall():
        g.click_seen(FLOOR_TOOL, "the floor tool's items", PANEL)
        g.click(*FIRST_ITEM)
        start, end = tile(20, 14), tile(22, 16)
        held_drag(start, end, "the shortfall beside where the floor drag began", corner(start), "floor-drag")

    def pool_drag_tells_the_shortfall():
        g.click_seen(POOL_TOOL, "the pool tool's items", PANEL)
        start, end = tile(14, 16), tile(16, 18)
        held_drag(start, end, "the shortfall beside the pointer as the pool drag goes on", corner(end), "pool-drag")

    def a_price_left_behind_goes_with_the_mode():
        g.console("money 20000")
        g.click_seen(FLOOR_TOOL, "the floor tool's items", PANEL)
        g.click(*FIRST_ITEM)
        at = tile(20, 14)
        g.move(*at)
        g.wait_for("one tile's price beside the pointer", lambda s: tip_width(s, *corner(at)) > 0, bound=20,
                   name="price")
        # Buy mode by its key, the pointer still on the lawn: the hand
        # shows nothing beside it. The stale price stayed there; three
        # seconds of looks once buy mode's panel shows find none.
        before = g.capture()
        g.key("F2")
        g.wait_for("buy mode's panel", lambda s: s.differing(before, PANEL) > (800 - 230) * 100 * 0.2, bound=20)
        box = (at[0] - 10, at[1] - 30, at[0] + 200, at[1] + 10)
        deadline = time.monotonic() + 3.0
        while time.monotonic() < deadline:
            shot = g.capture()
            if tip_anywhere(shot, box) > 20:
                g.capture("price-left-behind")
                raise JourneyFailed("the floor's price stays beside the pointer in buy mode (%d tip pixels)" %
                                    tip_anywhere(shot, box))
            time.sleep(0.25)
        g.capture("buy-mode-lawn")

    def a_window_price_goes_as_the_pointer_moves_on():
        g.click_seen(BUILD_MODE, "build mode's panel", PANEL, 0.2)
        g.click_seen(WALLS_TOOL, "the wall tool's items", PANEL)
        g.click(*FIRST_ITEM)
        # The room of the build journey, on ground the household does not
        # cross; its wall on the tiles (7, 16) to (7, 21).
        before = g.capture()
        (x0, y0), (x1, y1) = tile(2, 16), tile(7, 21)
        g.drag(x0, y0, x1, y1, steps=10, modifier="shift")
        g.wait_for("the room's walls", changed(before, (68, 200, 288, 360), 0.05), bound=20)
        g.click_seen(WINDOWS_TOOL, "the window tool's items", PANEL)
        g.click(*FIRST_ITEM)
        # A quarter tile from the border of the tiles (7, 18) and (7, 19),
        # then the middle of the next tile of the wall: under fourteen
        # pixels from the first click.
        centre, second = tile(7, 18), tile(7, 19)
        first = (centre[0] - 4, centre[1] + 2)
        g.move(first[0] + 6, first[1] - 3)
        g.move(*first)
        time.sleep(0.3)
        # Shift held at the click keeps buying: the next window rides the
        # pointer at once, as a row of windows is put in.
        g.xdotool(["keydown", "shift"])
        try:
            g.click(*first)
        finally:
            g.xdotool(["keyup", "shift"])
        shot = g.wait_for("the window's price beside the click",
                          lambda s: 0 < tip_width(s, *corner(first)) < SENTENCE_WIDTH, bound=20, name="window-price")
        say("  the price at %d, %d: %d wide" % (corner(first) + (tip_width(shot, *corner(first)),)))
        # Moved on along the wall, the next window rides the pointer onto
        # the next tile's wall. The tip would go by itself after some
        # seconds, so the capture that first shows the window moved is the
        # one judged: no tip beside the first click nor beside the pointer.
        box = (first[0] - 20, first[1] - 30, first[0] + 200, second[1] + 10)
        wall = (second[0] - 12, second[1] - 50, second[0] + 12, second[1] - 15)
        g.move(*second)
        moved = g.wait_for("the next window on the next tile's wall", changed(shot, wall, 0.2), bound=20,
                           name="window-moved-on")
        if tip_anywhere(moved, box) > 20:
            raise JourneyFailed("the first window's price stays beside its click as the next one moves on (%s)" %
                                moved.path)
        time.sleep(0.3)
        g.click(*second)
        shot = g.wait_for("the second window's price at its own press",
                          lambda s: 0 < tip_width(s, *corner(second)) < SENTENCE_WIDTH, bound=20,
                          name="second-window-price")
        say("  the price at %d, %d: %d wide" % (corner(second) + (tip_width(shot, *corner(second)),)))

    steps = [
        ("lot 1 with no money, in build mode", lot_with_no_money),
        ("a floor drag with no money tells the shortfall where it began", floor_drag_tells_the_shortfall),
        ("a pool drag with no money tells the shortfall at the pointer", pool_drag_tells_the_shortfall),
        ("a floor price beside the pointer goes when buy mode is chosen", a_price_left_behind_goes_with_the_mode),
        ("a window's price goes as the pointer moves on along the wall, the next shows at its press",
         a_window_price_goes_as_the_pointer_moves_on),
    ]
    return j.run(steps)


if __name__ == "__main__":
    sys.exit(main())
