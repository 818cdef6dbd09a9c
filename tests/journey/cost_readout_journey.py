#!/usr/bin/env python3
"""The build tools' readout beside the pointer, by real input: lot 1 played
in a window with xdotool's keys, moves and drags, judged on screen captures.

    cost_readout_journey.py TOVA DATA_ROOT WORK_FOLDER

With the household's money set to nothing from the console, a floor drag
still held shows "You can't afford that." beside where it began, and a pool
drag the same beside the pointer. A floor tile's price shown beside the
resting pointer goes when buy mode is chosen by its key. Exit 0 when every step passed, 1 at the
first that did not, 77 (skipped) only when no X server can be started.
"""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from journey import TIP_FACE, Journey, JourneyFailed, lot_shown, say, tip_width, without_waiting_family  # noqa: E402

# Window points of the 800x600 game on lot 1 as it opens.
BUILD_MODE = (139, 483)
FLOOR_TOOL, POOL_TOOL, FIRST_ITEM = (337, 580), (345, 526), (580, 527)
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
        g.wait_for("lot 1", lot_shown, bound=90, name="lot1")
        time.sleep(1.0)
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

    steps = [
        ("lot 1 with no money, in build mode", lot_with_no_money),
        ("a floor drag with no money tells the shortfall where it began", floor_drag_tells_the_shortfall),
        ("a pool drag with no money tells the shortfall at the pointer", pool_drag_tells_the_shortfall),
        ("a floor price beside the pointer goes when buy mode is chosen", a_price_left_behind_goes_with_the_mode),
    ]
    return j.run(steps)


if __name__ == "__main__":
    sys.exit(main())
