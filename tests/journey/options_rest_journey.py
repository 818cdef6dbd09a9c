#!/usr/bin/env python3
"""The options panel's descriptions under a resting pointer, by real input:
lot 1 played in a window with xdotool's moves, judged on screen captures.

    options_rest_journey.py TOVA DATA_ROOT WORK_FOLDER

On each page (graphics, sound, play) the pointer comes onto a described
label in 10-pixel steps and rests there: the description slides up above
the panel. Leaving the panel upwards takes it away. Exit 0 when every step
passed, 1 at the first that did not, 77 (skipped) only when no X server can
be started.
"""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from journey import Journey, JourneyFailed, changed, lot_shown, say, without_waiting_family  # noqa: E402

# Window points of the 800x600 game on lot 1.
OPTIONS_MODE = (206, 556)
TABS = {"graphics": (254, 573), "sound": (300, 573), "play": (342, 573)}
# A described label of each page: "Blended Drawing", "Sound Effects" and
# "Follow People", the first of their columns.
LABELS = {"graphics": (498, 515), "sound": (490, 526), "play": (490, 519)}
POPUP = (241, 373, 800, 500)     # where the description rests, above the panel
ABOVE = (520, 300)               # the lot, well above the popup's place


def main():
    j = Journey(__doc__)
    root = j.copy()
    without_waiting_family(root)
    g = j.game(root, ["-skip_intro", "-house:1"])

    def still(box):
        """A capture once the box shows what the capture before it did."""
        last = [g.capture()]

        def same(shot):
            done = shot.differing(last[0], box) == 0
            last[0] = shot
            return done

        return g.wait_for("the screen at rest", same, bound=20)

    def options_open():
        g.opens_paused("lot 1", lot_shown, name="lot1")
        g.click_seen(OPTIONS_MODE, "the options panel", (440, 500, 800, 600), 0.05)

    def rest_on(page):
        def step():
            g.move(*ABOVE)
            bare = still(POPUP)
            g.click_seen(TABS[page], "the %s page" % page, (440, 505, 800, 600), 0.05, name=page + "-page")
            bare = still(POPUP)
            # Onto the label from its left in 10-pixel steps, then still.
            x, y = LABELS[page]
            for at in range(x - 60, x, 10):
                g.move(at, y)
                time.sleep(0.05)
            g.move(x, y)
            rested = time.monotonic()
            shown = g.wait_for("the %s label's description" % page, changed(bare, POPUP, 0.3), bound=10,
                               name=page + "-described")
            say("  shown %.1f s after the pointer came to rest" % (time.monotonic() - rested))
            # Away upwards in 20-pixel steps: out of the panel, the popup goes.
            for at in range(y, ABOVE[1], -20):
                g.move(x, at)
                time.sleep(0.05)
            g.move(*ABOVE)
            gone = g.wait_for("the description gone", lambda s: s.differing(bare, POPUP) <= s.differing(shown, POPUP) // 20,
                              bound=10, name=page + "-left")
            if gone.differing(bare, POPUP) > (POPUP[2] - POPUP[0]) * (POPUP[3] - POPUP[1]) // 50:
                raise JourneyFailed("the description stayed after the pointer left (%s)" % gone.path)
        return step

    steps = [("lot 1 paused and the options panel open", options_open)]
    for page in ("graphics", "sound", "play"):
        steps.append(("resting on a %s label describes it; leaving hides it" % page, rest_on(page)))
    return j.run(steps)


if __name__ == "__main__":
    sys.exit(main())
