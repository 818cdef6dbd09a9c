#!/usr/bin/env python3
"""The modal journey: a window over the lot keeps the keys and the second
click of a double click; lot 1 played in a window with xdotool's keys and
clicks, each step judged on a screen capture.

    modal_journey.py TOVA DATA_ROOT WORK_FOLDER

The budget opens over the paused lot. F3 pressed over it leaves the panel
in live mode (Escape, pressed after it, closes the budget: the key before
it was handled by then), and a double click on the budget's OK closes the
budget and nothing else: no pie menu opens on the lot where the OK was.
Exit 0 when every step passed, 1 at the first that did not, 77 (skipped)
only when no X server can be started.
"""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from journey import Journey, JourneyFailed, changed, lot_shown, say, without_waiting_family  # noqa: E402


FUNDS = (140, 581)                   # the view control's money: the budget
BUDGET = (252, 121, 548, 479)        # the budget window over the view
BUDGET_OK = (400, 457)
PANEL = (230, 500, 800, 600)         # the mode's panel right of the view control
UNDER_OK = (300, 380, 500, 500)      # the lot and panel round the OK, where a pie would open
MOST_MOVED = 0.02                    # of a region's pixels that may differ (the pointer's hover)


def main():
    j = Journey(__doc__)
    root = j.copy()
    without_waiting_family(root)
    g = j.game(root, ["-skip_intro", "-house:1", "-freewill", "off"])
    seen = {}

    def same_as_before(what, shot, box):
        left, top, right, bottom = box
        moved = shot.differing(seen["lot"], box)
        say("  %s: %d of %d pixels differ from the lot before" % (what, moved, (right - left) * (bottom - top)))
        if moved > MOST_MOVED * (right - left) * (bottom - top):
            g.keep(shot, "failed-" + what.replace(" ", "-"))
            raise JourneyFailed("%s changed under the budget (%s)" % (what, shot.path))

    def budget_opens(name):
        g.click(*FUNDS)
        g.wait_for("the budget", changed(seen["lot"], BUDGET, 0.5), bound=20)
        return g.wait_still("the budget drawn whole", BUDGET, bound=20, name=name)

    def lot_paused():
        g.opens_paused("lot 1", lot_shown, name="lot1")
        g.move(780, 300)
        time.sleep(0.5)
        seen["lot"] = g.wait_still("the paused lot", (0, 0, 800, 600), bound=20, name="lot1-paused")

    def a_key_over_the_budget_stays_with_it():
        budget_opens("budget")
        g.key("F3")
        time.sleep(0.5)
        g.key("Escape")
        shot = g.wait_for("the budget closed by Escape", lambda s: not changed(seen["lot"], BUDGET, 0.5)(s),
                          bound=20)
        shot = g.wait_still("the lot after the budget", (0, 0, 800, 600), bound=20, name="after-f3-escape")
        same_as_before("the panel after F3 over the budget", shot, PANEL)

    def a_double_click_on_ok_closes_only_the_budget():
        budget_opens("budget-again")
        g.move(*BUDGET_OK)
        time.sleep(0.3)
        g.xdotool(["click", "--repeat", "2", "--delay", "80", "1"])
        g.wait_for("the budget closed by its OK", lambda s: not changed(seen["lot"], BUDGET, 0.5)(s), bound=20)
        # A pie menu would open a moment after the press that made it.
        time.sleep(1.0)
        shot = g.wait_still("the lot after the double click", (0, 0, 800, 600), bound=20, name="after-double-click")
        same_as_before("the lot under the OK", shot, UNDER_OK)

    steps = [
        ("lot 1, paused", lot_paused),
        ("F3 over the budget leaves live mode's panel", a_key_over_the_budget_stays_with_it),
        ("a double click on the budget's OK opens nothing beneath", a_double_click_on_ok_closes_only_the_budget),
    ]
    return j.run(steps)


if __name__ == "__main__":
    sys.exit(main())
