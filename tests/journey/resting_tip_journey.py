#!/usr/bin/env python3
"""A lot's popup that changes under the resting pointer, by real input: the
game in a window on an X server of its own, played with the mouse and keys.

    resting_tip_journey.py TOVA DATA_ROOT WORK_FOLDER

In the neighbourhood the bulldozer is taken and the pointer rests on lot 2,
an empty house for sale: its popup says in two lines that the house may be
demolished. Escape, with the pointer still there, puts the bulldozer away:
the popup says at once what the lot costs, in one line, and stands shorter
over the same lot (its bottom edge where it was), the grass showing again
where its top was. Exit 0 when every step passed, 1 at the first that did
not, 77 (skipped) only when no X server can be started.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from journey import (Journey, JourneyFailed, changed, neighbourhood_shown, say,  # noqa: E402
                     without_waiting_family)
from lot_popup_journey import pale  # noqa: E402  the popup's paper

# Window points of the 800x600 game.
AT_REST = (420, 585)       # the road at the bottom: no lot, no button
BULLDOZER = (330, 22)      # the neighbourhood's bulldoze tool
LOT_TWO = (220, 215)       # an empty house for sale
# A column through the popup over lot 2, right of its text, and the rows it
# is looked for in (from above the lots down to the road).
COLUMN = 355
ROWS = (120, 275)
TEXT = (190, 185, 350, 250)  # the popup's words, wherever its top stands


def paper_rows(shot):
    """The first and last row of the column that show the popup's paper
    (None when none does)."""
    rows = [y for y in range(*ROWS) if pale(shot.pixel(COLUMN, y))]
    return (rows[0], rows[-1]) if rows else None


def main():
    j = Journey(__doc__)
    root = j.copy()
    without_waiting_family(root)
    seen = {}

    def the_bulldozer_over_lot_two():
        g = j.game(root)
        seen["game"] = g
        g.move(*AT_REST)
        g.wait_for("the neighbourhood", neighbourhood_shown, bound=90)
        g.click(*BULLDOZER)
        g.move(*LOT_TWO)

        def two_lines(shot):
            rows = paper_rows(shot)
            # Two lines of words under the title: a popup taller than 80.
            return shot if rows and rows[1] - rows[0] > 80 else False

        shot = g.wait_for("lot 2's popup in bulldoze mode", two_lines, bound=30, name="bulldoze-popup")
        seen["before"] = shot
        seen["rows"] = paper_rows(shot)
        say("  bulldoze popup from row %d to %d" % seen["rows"])

    def escape_under_the_resting_pointer():
        g = seen["game"]
        top, bottom = seen["rows"]
        before = seen["before"]
        g.key("Escape")

        shot = g.wait_for("lot 2's popup composed again with other words", changed(before, TEXT, 0.02), bound=30)
        # Judged once two looks in a row agree: the popup has settled.
        shot = g.wait_still("the popup settled", (COLUMN - 200, ROWS[0], COLUMN + 20, ROWS[1]), bound=20,
                            name="normal-popup", most=20)
        rows = paper_rows(shot)
        if rows is None:
            raise JourneyFailed("no popup over lot 2 after Escape (%s)" % shot.path)
        new_top, new_bottom = rows
        say("  normal popup from row %d to %d" % (new_top, new_bottom))
        if new_bottom - new_top > bottom - top - 8:
            raise JourneyFailed("the popup did not become one line shorter: rows %d-%d (%s)"
                                % (new_top, new_bottom, shot.path))
        if abs(new_bottom - bottom) > 2:
            raise JourneyFailed("the shorter popup no longer stands on lot 2: its bottom went from row %d to %d (%s)"
                                % (bottom, new_bottom, shot.path))
        stale = [y for y in range(top, new_top - 1) if pale(shot.pixel(COLUMN, y))]
        if stale:
            raise JourneyFailed("the old popup's top stays on screen above the new one, rows %d-%d (%s)"
                                % (stale[0], stale[-1], shot.path))

    return j.run([
        ("the bulldozer over lot 2 shows its two-line popup", the_bulldozer_over_lot_two),
        ("Escape under the resting pointer shows the lot's price in a shorter popup on the same lot",
         escape_under_the_resting_pointer),
    ])


if __name__ == "__main__":
    sys.exit(main())
