#!/usr/bin/env python3
"""The real-input journey: the game in a window on an X server of its own,
played only with key presses, clicks and stepped drags, each step judged on
a screen capture.

    real_input_journey.py TOVA DATA_ROOT WORK_FOLDER

TOVA is the game program, DATA_ROOT the starter data root (never written:
the journey plays copies of it in WORK_FOLDER, where the captures and the
game's output stay). Exit 0 when every step passed, 1 at the first that did
not, 77 (skipped) only when no X server can be started.
"""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import journey  # noqa: E402
from journey import (  # noqa: E402
    ROAD, ROAD_AT, Journey, JourneyFailed, changed, find_box, near, neighbourhood_shown)


# Window points of the 800x600 game.
LOT1 = (70, 216)                               # lot 1 on the neighbourhood
BOX_WORDS = (210, 262, 590, 318)               # a centred box's lines of text
BUILD_MODE, BUY_MODE, LIVE_MODE = (139, 483), (91, 458), (34, 446)
WALLS_TOOL = (384, 524)
FIRST_ITEM = (437, 527)                        # the catalogue's first entry
VIEW = (0, 0, 800, 420)                        # the lot above the panel
ROOM = (100, 200, 290, 360)                    # where the room is built
ROOM_TURNED = (300, 90, 470, 240)              # and where it stands after '.'
WALL = (242, 238, 234)                         # its walls' plain face
CHAIR_AT = (340, 370)
FUNDS = (106, 574, 178, 589)
CLOCK = (95, 528, 155, 546)
PANEL_AREA = (230, 500, 800, 600)
# The quit question is looked at for HOLD_TIMES as long as the clock took to
# move without it (HOLD_LEAST seconds at the least), and asked again, longer,
# up to QUESTION_TRIES times while the clock took over half that to move
# after it.
HOLD_TIMES, HOLD_LEAST, QUESTION_TRIES = 3, 2.0, 3


def lot_shown(shot):
    """A lot's view, not the neighbourhood's road under the panel's colour."""
    return journey.lot_shown(shot) and not near(shot.pixel(*ROAD_AT), ROAD)


def main():
    j = Journey(__doc__)
    hood_file = os.path.join("UserData", "Neighborhood.iff")
    damaged_root, root = j.copy("damaged-root", cut=(hood_file, 3000)), j.copy()
    hood = os.path.join(damaged_root, hood_file)
    with open(hood, "rb") as f:
        cut = f.read()
    seen = {}

    # --- a damaged neighbourhood: its question on top, answered by a click

    def damaged_box_on_top():
        g = j.game(damaged_root)
        box = g.wait_for("the damaged-neighbourhood box", find_box, bound=90, name="damaged-box")
        held = g.capture()
        time.sleep(1.0)
        if g.capture().differing(held, (0, 0, 800, 600)) != 0:
            raise JourneyFailed("the screen under the box moved")
        seen["damaged"] = (g, box)

    def no_ends_the_game_and_keeps_the_file():
        g, box = seen["damaged"]
        g.click(*box.button_centre(1))
        code = g.wait_exit(30)
        if code != 0:
            raise JourneyFailed("the game ended with exit %d after No" % code)
        with open(hood, "rb") as f:
            if f.read() != cut:
                raise JourneyFailed("the damaged file changed")
        if os.path.exists(os.path.join(damaged_root, "UserData", "Neighborhood-damaged.iff")):
            raise JourneyFailed("No kept the file aside as if Yes")

    def yes_begins_the_starter_neighbourhood():
        g = j.game(damaged_root)
        box = g.wait_for("the damaged-neighbourhood box", find_box, bound=90)
        asked = g.capture()
        g.click(*box.button_centre(0))

        # The starter neighbourhood: the family waiting to join is asked about,
        # in a box of its own: until its words replace the damaged box's, the
        # box seen is the one just answered.
        def family_question(shot):
            box = find_box(shot)
            return box if box is not None and shot.differing(asked, BOX_WORDS) > 300 else None

        box = g.wait_for("the new family's question", family_question, bound=60, name="anew-family-question")
        g.click(*box.button_centre(1))
        g.wait_for("the new neighbourhood", neighbourhood_shown, bound=30, name="anew-neighbourhood")
        # Lot 1 is the Smiths' home again: a click enters it, no offer to buy.
        g.click(*LOT1)
        g.wait_for("lot 1, the Smiths' home", lot_shown, bound=60, name="anew-lot1")
        g.quit_unsaved()
        if not os.path.exists(os.path.join(damaged_root, "UserData", "Neighborhood-damaged.iff")):
            raise JourneyFailed("Yes did not keep the damaged file aside")

    # --- the good neighbourhood, lot 1

    def neighbourhood_opens():
        g = seen["game"] = j.game(root)
        # The family waiting to join is asked about first; No keeps it waiting.
        g.past_the_new_family(asked="family-question", name="neighbourhood")

    def lot_one_opens():
        g = seen["game"]
        g.click(*LOT1)
        g.opens_paused("lot 1", lot_shown, name="lot1")  # what changes on the screen is what the player did

    def room_built_and_paid():
        g = seen["game"]
        g.click_seen(BUILD_MODE, "build mode's panel", PANEL_AREA, 0.2)
        g.click_seen(WALLS_TOOL, "the walls tool chosen", PANEL_AREA)
        before = g.capture("before-room")
        seen["before-room"] = before
        g.drag(130, 300, 250, 300, steps=12, modifier="shift")
        g.wait_for("the room's walls", changed(before, ROOM, 0.10), bound=20)
        seen["room"] = g.wait_for("the room paid for", changed(before, FUNDS, 0.05), bound=20, name="room")

    def chair_bought_and_placed():
        g = seen["game"]
        g.click_seen(BUY_MODE, "buy mode's panel", PANEL_AREA, 0.2)
        g.click_seen(FIRST_ITEM, "the catalogue's first entry chosen", PANEL_AREA)
        before = g.capture()
        g.move(*CHAIR_AT)
        # The chair follows the pointer before it is placed.
        x, y = CHAIR_AT
        before = g.wait_for("the chair at the pointer", changed(before, (x - 60, y - 60, x + 60, y + 30), 0.02),
                            bound=20)
        g.click(*CHAIR_AT)
        g.wait_for("the chair paid for", changed(before, FUNDS, 0.05), bound=20, name="chair")
        g.move(600, 100)
        g.click(*LIVE_MODE)
        time.sleep(0.5)

    def console_then_keys_reach_the_lot():
        g = seen["game"]
        g.console("shadows off", name="console")
        time.sleep(0.5)
        before = g.capture()
        g.key("period")
        seen["turned"] = g.wait_for("the view turned by '.'", changed(before, VIEW, 0.25), bound=20, name="turned")
        time.sleep(0.5)
        before = g.capture()
        g.key("F3")
        g.wait_for("build mode's panel by F3", changed(before, PANEL_AREA, 0.20), bound=20, name="f3-build")

    def quit_question_holds_the_clock():
        # The game at its fastest speed, where a game minute passes in a few
        # frames. The question is looked at for several times as long as
        # the clock took to move without it, just before and just after:
        # a clock the question did not hold would have moved meanwhile,
        # however fast or slow the machine is.
        g = seen["game"]
        before = g.capture()
        g.key("F1")
        g.wait_for("live mode's panel by F1", changed(before, PANEL_AREA, 0.20), bound=20)
        g.key("3")  # the fastest speed, which also runs a paused game
        moved = [clock_moves(g, g.capture(), "the clock running at the fastest speed")]
        for _ in range(QUESTION_TRIES):
            held_for = max(HOLD_LEAST, HOLD_TIMES * max(moved))
            box, asked = ask_to_quit(g)
            question_holds_the_clock(g, box, asked, held_for)
            # Cancel: the game plays on, and its clock must move again.
            cancelled = time.monotonic()
            g.answer(box, len(box.buttons) - 1, asked)
            moved.append(clock_moves(g, asked, "the clock running again after Cancel", since=cancelled))
            journey.say("  the clock moved in %s s without the question; it stood %.1f s under it"
                        % (" and ".join("%.1f" % s for s in moved), held_for))
            if moved[-1] * 2 <= held_for:
                break
        else:
            raise JourneyFailed("the clock took too long to move around the question (%s s) to tell whether it held it"
                                % ", ".join("%.1f" % s for s in moved))
        # Paused now, so that the clock stops here: the lot is saved in the
        # light the restart compares its room against.
        g.pause()
        ask_to_quit(g, name="quit-question")

    def clock_moves(g, before, what, since=None):
        """Seconds from `since` (or now) until the clock no longer shows
        what the capture `before` shows."""
        began = time.monotonic() if since is None else since
        g.wait_for(what, changed(before, CLOCK, 0.02), bound=60)
        return time.monotonic() - began

    def ask_to_quit(g, name=None):
        """q pressed with the game stopped, so that the question comes at the
        next frame; its box and the capture that showed it."""
        def box_and_capture(shot):
            box = find_box(shot)
            return (box, shot) if box is not None else None

        g.key_held("q")
        return g.wait_for("the quit question", box_and_capture, bound=20, name=name)

    def question_holds_the_clock(g, box, asked, seconds):
        """Captures for `seconds`: the question stays on top and the clock
        shows what it showed when the question came."""
        end = time.monotonic() + seconds
        while True:
            shot = g.capture()
            if find_box(shot) is None or shot.differing(asked, box.title) != 0:
                g.keep(shot, "failed-question-gone")
                raise JourneyFailed("the quit question went by itself (%s)" % shot.path)
            if shot.differing(asked, CLOCK) != 0:
                g.keep(shot, "failed-clock-under-question")
                raise JourneyFailed("the clock moved under the quit question (%s)" % shot.path)
            if time.monotonic() >= end:
                return
            time.sleep(0.25)

    def yes_saves_and_quits():
        code = seen["game"].answer_until_exit(lambda box: 0)
        if code != 0:
            raise JourneyFailed("the game ended with exit %d" % code)

    def room_there_after_restart():
        g = j.game(root)
        g.past_the_new_family()
        g.click(*LOT1)
        again = g.opens_paused("lot 1", lot_shown)
        g.keep(again, "room-again")
        # The view keeps its turn in the save: the room stands where '.' put it.
        turned = seen["turned"]
        walls = again.count(WALL, ROOM_TURNED, 8)
        if walls < 3000 or turned.count(WALL, ROOM_TURNED, 8) < 3000:
            raise JourneyFailed("the room's walls are not there (%d wall pixels, %s)" % (walls, again.path))
        left, top, right, bottom = ROOM_TURNED
        if again.differing(turned, ROOM_TURNED) > (right - left) * (bottom - top) // 5:
            raise JourneyFailed("the lot around the room is not as it was saved (%s, %s)" % (again.path, turned.path))
        # Nothing was changed since the load: a question about saving is
        # answered No.
        g.quit_unsaved()

    steps = [
        ("a damaged neighbourhood's box shows on top, the game held under it", damaged_box_on_top),
        ("a click on its No ends the game and leaves the file", no_ends_the_game_and_keeps_the_file),
        ("a click on its Yes begins the starter neighbourhood, the Smiths at home", yes_begins_the_starter_neighbourhood),
        ("the neighbourhood opens", neighbourhood_opens),
        ("lot 1 opens", lot_one_opens),
        ("a room is built by a Shift-drag and paid for", room_built_and_paid),
        ("a chair is bought and placed", chair_bought_and_placed),
        ("after the console, '.' turns the view and F3 opens build mode", console_then_keys_reach_the_lot),
        ("at the fastest speed, the quit question holds the clock", quit_question_holds_the_clock),
        ("Yes saves and the game ends", yes_saves_and_quits),
        ("the game starts again with the room there", room_there_after_restart),
    ]
    return j.run(steps)


if __name__ == "__main__":
    sys.exit(main())
