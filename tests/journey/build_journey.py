#!/usr/bin/env python3
"""Build mode in the player's hands: the game in a window on an X server of
its own, played with key presses, held clicks and stepped drags.

    build_journey.py TOVA DATA_ROOT WORK_FOLDER

On lot 1, in build mode, a room goes up by a Shift drag; two windows and two
doors are chosen from the panel one after the other (the second of each by a
click on the same item again) and each rides the pointer onto the room's
walls, where a click places it and pays for it. A floor is laid and the room
papered, a wall piece Ctrl-erased, a pool dug and erased, the erasing undone
and redone, a roof texture chosen for the roofs shown. Resting on a floor, a wall style and a
roof texture slides up the item popup, and leaving the panel upwards at
20-pixel steps takes it away. Exit 0 when every step passed, 1 at the first
that did not, 77 (skipped) only when no X server can be started.
"""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from journey import Journey, JourneyFailed, changed, lot_shown  # noqa: E402


# Window points of the 800x600 game.
BUILD_MODE = (139, 483)
WALLS_TOOL, POOL_TOOL, FLOOR_TOOL, WALLPAPER_TOOL = (384, 524), (345, 526), (337, 580), (428, 523)
DOORS_TOOL, WINDOWS_TOOL, ROOF_TOOL = (387, 575), (429, 575), (469, 575)
ITEM = [(580, 527), (625, 527)]                 # the first two items of a tool
TEXTURE = [(604, 527), (649, 527)]              # the roof tool's first two textures
UNDO, REDO = (247, 535), (247, 567)
ROOFS_SHOWN = (42, 504)                         # the view control's roof button
HOUSE_ROOF = (260, 90, 560, 210)                # lot 1's house under its roof
FUNDS = (106, 574, 178, 589)
PANEL = (230, 500, 800, 600)                    # the mode's panel beside the controls
SPENT_FLASH = (0, 254, 255)                     # the funds just after a payment
PEOPLE = (225, 330, 275, 400)                   # the household, stirring where they stand, and the arrow
POPUP = (241, 373, 800, 500)                    # where the item popup slides up, above the panel


def tile(x, y):
    """The window point of the middle of lot 1's tile (x, y) as build mode
    first shows it (not turned, zoomed or scrolled)."""
    return 400 + 16 * x - 16 * y, 116 + 8 * x + 8 * y


# The room goes up on tiles (2, 16) to (7, 21) and the pool is dug on tiles
# (14, 16) to (16, 18): ground the household's morning walks (to the mailbox
# and back) never cross. Build mode holds the people where they stood when it
# was chosen, and when that is depends on how fast the machine got there: a
# person standing on a wall's line or in the pool would refuse the gesture
# ("Something is in the way") on a busy machine only.
ROOM = (68, 200, 288, 360)                      # the room's walls
FLOORED = (118, 250, 238, 340)                  # the room's floor
ERASED = (78, 220, 208, 320)                    # the room's left wall
POOL = (314, 320, 424, 410)                     # the pool's ground


def differing(shot, other, box):
    """The pixels of the box that differ between two captures, leaving out
    where the household stands: they stir and the arrow over the chosen one
    turns whatever the player does."""
    left, top, right, bottom = box
    inner = (max(left, PEOPLE[0]), max(top, PEOPLE[1]), min(right, PEOPLE[2]), min(bottom, PEOPLE[3]))
    count = shot.differing(other, box)
    if inner[0] < inner[2] and inner[1] < inner[3]:
        count -= shot.differing(other, inner)
    return count


def lot_changed(before, box, share):
    """As `changed`, leaving out where the household stands."""
    left, top, right, bottom = box
    least = int((right - left) * (bottom - top) * share)
    return lambda shot: differing(shot, before, box) >= least


def around(point, wide=40, up=60, down=20):
    """The box about a point where what rides the pointer is drawn."""
    x, y = point
    return x - wide, y - up, x + wide, y + down


def main():
    j = Journey(__doc__)
    root = j.copy()
    seen = {}

    def game():
        return seen["game"]

    def still(g, box):
        """A capture once the box shows the same as the capture before it:
        a tip or a highlight the pointer left behind has gone."""
        last = [g.capture()]

        def same(shot):
            done = differing(shot, last[0], box) == 0
            last[0] = shot
            return done

        return g.wait_for("the screen at rest", same, bound=20)

    def take_tool(g, tool):
        """A click on a tool of the panel; the page of its items shown."""
        g.click_seen(tool, "the tool's items", PANEL)

    def settle(g, name=None):
        """The funds shown in their own colour again once a payment's flash
        is over; that capture."""
        return g.wait_for("the funds in their own colour", lambda s: s.count(SPENT_FLASH, FUNDS, 40) == 0,
                          bound=20, name=name)

    def lot_in_build_mode():
        g = j.game(root, ["-skip_intro", "-house:1"])
        seen["game"] = g
        g.wait_for("lot 1", lot_shown, bound=60)
        # Build mode holds the lot still (unpaused, so that the arrow over the
        # chosen person does not spin): what changes is what the player did.
        g.click_seen(BUILD_MODE, "build mode's panel", PANEL, 0.2)
        g.move(700, 200)
        seen["start"] = still(g, (ROOM[0], ROOM[1], POOL[2], POOL[3]))
        g.keep(seen["start"], "build-mode")

    def a_room_by_shift_drag():
        g = game()
        take_tool(g, WALLS_TOOL)
        g.click(*ITEM[0])
        before = settle(g)
        (x0, y0), (x1, y1) = tile(2, 16), tile(7, 21)
        g.drag(x0, y0, x1, y1, steps=10, modifier="shift")
        g.wait_for("the room's walls", lot_changed(before, ROOM, 0.05), bound=20)
        g.wait_for("the room paid for", changed(before, FUNDS, 0.01), bound=20)
        seen["paid"] = settle(g, "room")

    def place(what, tool, item, at):
        """Clicks the tool (unless None) and the item, brings the pointer to
        `at` and waits for the chosen item there, then clicks to place it
        and waits for its price to leave the funds."""
        g = game()
        bare = g.capture()
        if tool:
            take_tool(g, tool)
        g.click(*item)
        g.move(at[0] - 6, at[1] - 3)
        g.move(*at)
        g.wait_for(what + " riding the pointer", lot_changed(bare, around(at), 0.05), bound=20,
                   name=what.replace(" ", "-") + "-on-pointer")
        g.click(*at)
        g.wait_for(what + " paid for", changed(seen["paid"], FUNDS, 0.01), bound=20)
        # Off the wall, nothing rides the pointer any more: the item was placed.
        g.move(700, 200)
        seen["paid"] = settle(g, what.replace(" ", "-") + "-placed")

    def two_windows_one_after_the_other():
        place("the first window", WINDOWS_TOOL, ITEM[0], tile(7, 18))
        place("the second window", None, ITEM[0], tile(7, 19))

    def two_doors_one_after_the_other():
        place("the first door", DOORS_TOOL, ITEM[1], tile(4, 16))
        place("the second door", None, ITEM[1], tile(4, 21))

    def paid_gesture(what, tool, item, gesture, box):
        """The tool (unless None) and its item, then the gesture: what it
        makes shows in the box and the funds change; the capture after,
        the pointer away and the screen at rest."""
        g = game()
        if tool:
            take_tool(g, tool)
        g.click(*item)
        g.move(700, 200)
        before = settle(g)
        gesture(g)
        g.wait_for(what, lot_changed(before, box, 0.03), bound=20)
        g.wait_for(what + ": the funds changed", changed(before, FUNDS, 0.01), bound=20)
        g.move(700, 200)
        settle(g)
        shot = still(g, box)
        g.keep(shot, what.replace(" ", "-"))
        return shot

    def a_floor_and_a_wallpaper():
        (x0, y0), (x1, y1) = tile(3, 17), tile(6, 20)
        paid_gesture("a floor laid", FLOOR_TOOL, ITEM[0], lambda g: g.drag(x0, y0, x1, y1, steps=8), FLOORED)

        def paper(g):
            g.move(*tile(4, 18))
            g.xdotool(["keydown", "shift"])
            time.sleep(0.1)
            g.click(*tile(4, 18))
            time.sleep(0.1)
            g.xdotool(["keyup", "shift"])

        paid_gesture("the room papered", WALLPAPER_TOOL, ITEM[0], paper, ROOM)

    def a_wall_ctrl_erased():
        (x0, y0), (x1, y1) = tile(2, 17), tile(2, 19)
        paid_gesture("a wall piece erased", WALLS_TOOL, ITEM[0],
                     lambda g: g.drag(x0, y0, x1, y1, steps=6, modifier="ctrl"), ERASED)

    def a_pool_dug_erased_and_the_erasing_undone_and_redone():
        (x0, y0), (x1, y1) = tile(14, 16), tile(16, 18)
        pool = POOL
        dug = paid_gesture("a pool dug", POOL_TOOL, ITEM[0], lambda g: g.drag(x0, y0, x1, y1, steps=6), pool)
        erased = paid_gesture("the pool erased", None, ITEM[0],
                              lambda g: g.drag(x0, y0, x1, y1, steps=6, modifier="ctrl"), pool)
        start = seen["start"]
        left, top, right, bottom = pool
        if differing(erased, start, pool) > (right - left) * (bottom - top) // 20:
            raise JourneyFailed("the erased pool left the ground changed (%s, %s)" % (erased.path, start.path))
        g = game()
        g.click(*UNDO)
        undone = g.wait_for("the pool back by undo", lot_changed(erased, pool, 0.05), bound=20, name="undo")
        if differing(undone, dug, pool) > (right - left) * (bottom - top) // 20:
            raise JourneyFailed("undo did not bring the pool back as dug (%s, %s)" % (undone.path, dug.path))
        g.click(*REDO)
        g.wait_for("the pool gone again by redo",
                   lambda s: differing(s, erased, pool) <= (right - left) * (bottom - top) // 20, bound=20,
                   name="redo")

    def a_roof_texture():
        g = game()
        g.click_seen(ROOFS_SHOWN, "the roofs shown", HOUSE_ROOF, 0.2)
        take_tool(g, ROOF_TOOL)
        g.move(700, 200)
        before = still(g, HOUSE_ROOF)
        g.keep(before, "roofs-shown")
        g.click(*TEXTURE[1])
        g.move(700, 200)
        g.wait_for("the house's roof in the texture chosen", changed(before, HOUSE_ROOF, 0.2), bound=20,
                   name="roof-texture")

    def popup_leaves(what, tool, item):
        """Rests on the item until its popup shows, then leaves the panel
        upwards at 20-pixel steps: the popup's pixels go."""
        g = game()
        take_tool(g, tool)
        g.move(700, 200)
        bare = still(g, POPUP)
        g.move(*item)
        shown = g.wait_for(what + "'s popup", changed(bare, POPUP, 0.3), bound=20,
                           name=what.replace(" ", "-") + "-popup")
        x, y = item
        for step in range(1, 11):
            g.move(x, y - 20 * step)
            time.sleep(0.02)
        left, top, right, bottom = POPUP
        gone = g.wait_for(what + "'s popup gone",
                          lambda s: differing(s, bare, POPUP) <= (right - left) * (bottom - top) // 50, bound=5,
                          name=what.replace(" ", "-") + "-popup-gone")
        if gone.differing(shown, POPUP) == 0:
            raise JourneyFailed("nothing changed where the popup was (%s)" % gone.path)

    steps = [
        ("lot 1 in build mode", lot_in_build_mode),
        ("a room by a Shift drag, paid for", a_room_by_shift_drag),
        ("two windows chosen one after the other ride the pointer and are placed and paid for",
         two_windows_one_after_the_other),
        ("two doors likewise", two_doors_one_after_the_other),
        ("a floor laid and the room papered", a_floor_and_a_wallpaper),
        ("a wall piece erased by a Ctrl drag", a_wall_ctrl_erased),
        ("a pool dug and erased; undo brings it back and redo erases it again",
         a_pool_dug_erased_and_the_erasing_undone_and_redone),
        ("a roof texture chosen", a_roof_texture),
        ("a floor's popup goes when the pointer leaves at 20-pixel steps",
         lambda: popup_leaves("a floor", FLOOR_TOOL, ITEM[0])),
        ("a wall style's popup likewise", lambda: popup_leaves("a wall style", WALLS_TOOL, ITEM[0])),
        ("a roof texture's popup likewise", lambda: popup_leaves("a roof texture", ROOF_TOOL, TEXTURE[0])),
    ]

    return j.run(steps)


if __name__ == "__main__":
    sys.exit(main())
