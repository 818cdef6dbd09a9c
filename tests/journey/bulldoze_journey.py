#!/usr/bin/env python3
"""The bulldozer by real input: the game in a window on an X server of its
own, played with the mouse.

    bulldoze_journey.py TOVA DATA_ROOT WORK_FOLDER

In the neighbourhood the bulldozer is taken and lot 10, the lot no family
may take, is clicked (where its popup leaves its plot): a box with one
button says the lot cannot be bulldozed, asking nothing; its OK closes it
and lot 10's house file is as it was. Lot 2, an empty house for sale, is
clicked next with the bulldozer still in hand: its question has two
buttons (so the one button of lot 10's box is what the player saw, not a
box the journey misread), and No leaves lot 2's house file as it was too.
Exit 0 when every step passed, 1 at the first that did not, 77 (skipped)
only when no X server can be started.
"""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from journey import (Journey, JourneyFailed, find_box, neighbourhood_shown, say,  # noqa: E402
                     without_waiting_family)

# Window points of the 800x600 game.
AT_REST = (420, 585)       # the road at the bottom: no lot, no button
BULLDOZER = (330, 22)      # the neighbourhood's bulldoze tool
LOT_TEN = (670, 372)       # lot 10's plot, under its popup
LOT_TWO = (220, 215)       # an empty house for sale


def house(root, lot):
    with open(os.path.join(root, "UserData", "Houses", "House%02d.iff" % lot), "rb") as f:
        return f.read()


def main():
    j = Journey(__doc__)
    root = j.copy()
    without_waiting_family(root)
    seen = {"ten": house(root, 10), "two": house(root, 2)}

    def boxed(shot):
        return shot if find_box(shot) else False

    def lot_ten_refuses_the_bulldozer():
        g = j.game(root)
        seen["game"] = g
        g.move(*AT_REST)
        g.wait_for("the neighbourhood", neighbourhood_shown, bound=90)
        g.click(*BULLDOZER)
        # Resting on lot 10 with the bulldozer: its popup's words.
        g.move(*LOT_TEN)
        time.sleep(1)
        g.capture("lot-ten-bulldoze-popup")
        g.click(*LOT_TEN)
        shot = g.wait_for("lot 10's box", boxed, bound=30, name="lot-ten-box")
        box = find_box(shot)
        say("  lot 10's box has %d button(s)" % len(box.buttons))
        if len(box.buttons) != 1:
            raise JourneyFailed("lot 10 asked a question with %d buttons instead of saying it cannot be "
                                "bulldozed (%s)" % (len(box.buttons), shot.path))
        g.answer(box, 0, shot)
        g.wait_for("the neighbourhood again", neighbourhood_shown, bound=30, name="after-lot-ten")
        if house(root, 10) != seen["ten"]:
            raise JourneyFailed("lot 10's house file changed after the bulldozer's click")

    def lot_two_still_asks():
        g = seen["game"]
        g.click(*LOT_TWO)
        shot = g.wait_for("lot 2's question", boxed, bound=30, name="lot-two-question")
        box = find_box(shot)
        if len(box.buttons) != 2:
            raise JourneyFailed("lot 2's demolish question shows %d buttons, not Yes and No (%s)"
                                % (len(box.buttons), shot.path))
        g.answer(box, 1, shot)
        g.wait_for("the neighbourhood again", neighbourhood_shown, bound=30, name="after-lot-two")
        if house(root, 2) != seen["two"]:
            raise JourneyFailed("lot 2's house file changed after No")

    return j.run([
        ("the bulldozer on lot 10 is refused in a box that asks nothing", lot_ten_refuses_the_bulldozer),
        ("the bulldozer on lot 2 still asks, and No keeps the house", lot_two_still_asks),
    ])


if __name__ == "__main__":
    sys.exit(main())
