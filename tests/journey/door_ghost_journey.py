#!/usr/bin/env python3
"""A door that cannot go where the pointer is, in the player's hands: the
game in a window on an X server of its own, played with clicks and moves.

    door_ghost_journey.py TOVA DATA_ROOT WORK_FOLDER

On lot 1, in build mode, a room goes up by a Shift drag and the door tool's
second door rides the pointer onto the room's front face near its end,
where it stands in the wall. The pointer goes on past the room's corner onto
bare ground: the door stays shown in the wall by the corner, where it last
fitted on the way, and with no button
held the reason shows beside the pointer ("It has to stand against a
wall."). A click there places the door that is shown, in the wall, and pays
for it: nothing rides the pointer any more. Exit 0 when every step passed,
1 at the first that did not, 77 (skipped) only when no X server can be
started.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from journey import Journey, JourneyFailed, changed, lot_shown, tip_width  # noqa: E402
# Lot 1's build mode as the build journey plays it: its panel's points and tiles.
from build_journey import (BUILD_MODE, DOORS_TOOL, FUNDS, ITEM, PANEL, SPENT_FLASH, WALLS_TOOL,  # noqa: E402
                           around, tile)

NEAR_THE_END = tile(7, 21)                      # the room's front face by its corner
PAST_THE_CORNER = tile(12, 21)                  # bare ground beyond it, clear of the household
CORNER = (120, 270, 230, 350)                   # the room's corner, where the door stands in one wall or the other


def main():
    j = Journey(__doc__)
    root = j.copy()
    seen = {}

    def settle(g, name=None):
        return g.wait_for("the funds in their own colour", lambda s: s.count(SPENT_FLASH, FUNDS, 40) == 0,
                          bound=20, name=name)

    def a_room_in_build_mode():
        g = j.game(root, ["-skip_intro", "-house:1"])
        seen["game"] = g
        g.wait_for("lot 1", lot_shown, bound=60)
        g.click_seen(BUILD_MODE, "build mode's panel", PANEL, 0.2)
        g.click_seen(WALLS_TOOL, "the walls' items", PANEL)
        g.click(*ITEM[0])
        g.move(700, 200)
        before = settle(g)
        (x0, y0), (x1, y1) = tile(2, 16), tile(7, 21)
        g.drag(x0, y0, x1, y1, steps=10, modifier="shift")
        g.wait_for("the room paid for", changed(before, FUNDS, 0.01), bound=20)
        seen["paid"] = settle(g, "room")

    def the_door_in_the_wall_near_the_end():
        g = seen["game"]
        g.click_seen(DOORS_TOOL, "the doors", PANEL)
        g.move(700, 200)
        bare = g.capture("bare")
        seen["bare"] = bare
        g.click(*ITEM[1])
        g.move(NEAR_THE_END[0] - 6, NEAR_THE_END[1] - 3)
        g.move(*NEAR_THE_END)
        seen["fitted"] = g.wait_for("the door standing in the wall by the corner",
                                    changed(bare, CORNER, 0.05), bound=20, name="door-in-wall")

    def past_the_corner_it_stays_and_says_why():
        g = seen["game"]
        for step in range(1, 7):
            x0, y0 = NEAR_THE_END
            x1, y1 = PAST_THE_CORNER
            g.move(x0 + (x1 - x0) * step // 6, y0 + (y1 - y0) * step // 6)
        x, y = PAST_THE_CORNER
        shot = g.wait_for("why, beside the pointer with no button held",
                          lambda s: tip_width(s, x + 17, y - 5) > 60, bound=20, name="why")
        # The door stays in the wall by the corner, where it last fitted on
        # the way, not at the pointer.
        if shot.differing(seen["bare"], CORNER) < 200:
            raise JourneyFailed("no door stands in the wall by the corner (%s, %s)" % (shot.path, seen["bare"].path))
        seen["why"] = shot
        ground = (x - 30, y - 20, x + 10, y + 15)  # under the pointer, left of where the tip stands
        if shot.differing(seen["bare"], ground) > (ground[2] - ground[0]) * (ground[3] - ground[1]) // 20:
            raise JourneyFailed("something is drawn at the pointer (%s, %s)" % (shot.path, seen["bare"].path))

    def a_click_places_the_door_shown():
        g = seen["game"]
        g.click(*PAST_THE_CORNER)
        g.wait_for("the door paid for", changed(seen["paid"], FUNDS, 0.01), bound=20)
        g.move(700, 200)
        settle(g)
        placed = g.capture("placed")
        # In the wall where it was shown; nothing rides the pointer away
        # from it.
        if placed.differing(seen["why"], CORNER) > 200:
            raise JourneyFailed("the door placed is not the one shown (%s, %s)" % (placed.path, seen["why"].path))
        away = around((700, 200))
        if placed.differing(seen["bare"], away) > 100:
            raise JourneyFailed("something still rides the pointer (%s)" % placed.path)

    steps = [
        ("lot 1 in build mode with a room", a_room_in_build_mode),
        ("the second door rides the pointer into the wall near the room's end", the_door_in_the_wall_near_the_end),
        ("past the corner the door stays where it fits and the reason shows with no button held",
         past_the_corner_it_stays_and_says_why),
        ("a click there places the door that is shown and pays for it", a_click_places_the_door_shown),
    ]
    return j.run(steps)


if __name__ == "__main__":
    sys.exit(main())
