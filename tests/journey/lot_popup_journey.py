#!/usr/bin/env python3
"""The lot no family may take tells so at once, by real input: the game in a
window on an X server of its own, played with the mouse.

    lot_popup_journey.py TOVA DATA_ROOT WORK_FOLDER

As the neighbourhood opens, with the pointer resting on no lot, lot 10's
popup ("Lot 10", "Not for sale.") shows over lot 10. A click on the popup
where it covers lot 10's plot reaches lot 10 (its box shows, answered).
Resting the pointer on lot 1 shows lot 1's own popup and none over lot 10;
a click on lot 1 then enters lot 1. Exit 0 when every step passed, 1 at the first that
did not, 77 (skipped) only when no X server can be started.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from journey import (Journey, JourneyFailed, find_box, lot_shown, neighbourhood_shown, say,  # noqa: E402
                     without_waiting_family)


# Window points of the 800x600 game.
AT_REST = (420, 585)               # the road at the bottom: no lot, no button
LOT_ONE = (70, 225)
UNDER_THE_POPUP = (670, 372)       # lot 10's plot, under its popup
# Inside the popup over lot 10 (above its plot, over the road's edge) and
# inside lot 1's popup (its left and bottom edges on lot 1's).
LOT_TEN_POPUP = (590, 325, 750, 380)
LOT_ONE_POPUP = (32, 195, 200, 245)


def pale(colour):
    """The popup's half-covering paper: light and about grey-yellow, where
    grass is green, the road grey and its marks yellow."""
    r, g, b = colour
    return r >= 170 and g >= 170 and b >= 120 and abs(r - g) < 30


def pale_share(shot, box):
    left, top, right, bottom = box
    n = sum(1 for y in range(top, bottom, 2) for x in range(left, right, 2) if pale(shot.pixel(x, y)))
    return n / (((right - left + 1) // 2) * ((bottom - top + 1) // 2))


def main():
    j = Journey(__doc__)
    root = j.copy()
    without_waiting_family(root)
    seen = {}

    def popup_shown_at_the_opening():
        g = j.game(root)
        seen["game"] = g
        # Only a move to the road: no lot is ever under the pointer.
        g.move(*AT_REST)

        def opened_with_the_popup(shot):
            if find_box(shot):
                raise JourneyFailed("a box showed as the neighbourhood opened (%s)" % shot.path)
            return neighbourhood_shown(shot) and pale_share(shot, LOT_TEN_POPUP) > 0.8

        shot = g.wait_for("lot 10's popup over the opened neighbourhood", opened_with_the_popup, bound=90,
                          name="neighbourhood-opens-with-popup")
        say("  popup over lot 10: %.0f %% paper; lot 1 with none: %.0f %%"
            % (100 * pale_share(shot, LOT_TEN_POPUP), 100 * pale_share(shot, LOT_ONE_POPUP)))
        if pale_share(shot, LOT_ONE_POPUP) > 0.1:
            raise JourneyFailed("a popup shows over lot 1 with the pointer away (%s)" % shot.path)

    def resting_on_lot_one_shows_its_popup_instead():
        g = seen["game"]
        g.move(*LOT_ONE)

        def moved_over(shot):
            return pale_share(shot, LOT_TEN_POPUP) < 0.1 and pale_share(shot, LOT_ONE_POPUP) > 0.8

        g.wait_for("lot 1's popup in place of lot 10's", moved_over, bound=30, name="lot-one-popup")

    def a_click_on_the_popup_reaches_lot_ten():
        g = seen["game"]
        g.click(*UNDER_THE_POPUP)

        def boxed(shot):
            return shot if find_box(shot) else False

        shot = g.wait_for("lot 10's box", boxed, bound=30, name="lot-ten-box")
        box = find_box(shot)
        g.answer(box, 0, shot)
        g.wait_for("the neighbourhood again", neighbourhood_shown, bound=30)

    def a_click_on_lot_one_enters_it():
        g = seen["game"]
        g.click(*LOT_ONE)
        g.wait_for("lot 1 played", lot_shown, bound=120, name="lot-one-entered")

    return j.run([
        ("the neighbourhood opens with lot 10's popup shown", popup_shown_at_the_opening),
        ("a click on the popup reaches lot 10 under it", a_click_on_the_popup_reaches_lot_ten),
        ("resting on lot 1 shows its popup instead", resting_on_lot_one_shows_its_popup_instead),
        ("a click on lot 1 enters it", a_click_on_lot_one_enters_it),
    ])


if __name__ == "__main__":
    sys.exit(main())
