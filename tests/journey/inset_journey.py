#!/usr/bin/env python3
"""A call out of sight in the player's hands: lot 1 played in a window with
xdotool's keys and clicks, each step judged on a screen capture.

    inset_journey.py TOVA DATA_ROOT WORK_FOLDER

The player, the game paused, lowers the walls, zooms in, asks Ann to call a
friend from the telephone in the living room's corner, and with a right
click on the lawn by the pool sends the view away from the house. Played
on in the journey's moments, each looked at paused, Ann walks to the
telephone out of sight and the inset opens over the view's bottom right
corner with her at the telephone and "Ann is calling a friend." under her.
A left click on the inset as it is seen, the game held still and then
paused, brings the view to Ann and the inset goes. Exit 0 when every step
passed, 1 at the first that did not, 77 (skipped) only when no X server can
be started.

The inset is drawn once, as it opens (the live inset option is off), and
stays so until it closes: what it shows of Ann is settled in that instant,
however many looks meet it. The game plays without free will, so the
household's other person stays where the lot put them rather than walking
between the inset's eye and Ann as it opens.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from journey import Journey, JourneyFailed, changed, lot_shown, say  # noqa: E402


# Window points of the 800x600 game on lot 1.
WALLS_DOWN, ZOOM_IN = (112, 520), (36, 530)    # the view control's walls-down and zoom-in buttons
TELEPHONE = (176, 106)                         # on its table in the corner, walls down, zoomed in once
CALL = (176, 55)                               # its pie menu's "Call a friend", above it
BY_THE_POOL = (760, 380)                       # lawn right of the pool: the right click centres there
AWAY = (600, 250)                              # lawn, nothing under it
PIE_TEXT = (0, 40, 140)                        # the pie menu's entry texts
INSET = (595, 295, 795, 495)                   # the inset: 200 pixels, 5 from the right, 105 above the bottom
CAPTION = (600, 470, 790, 493)                 # its caption's rows
CAPTION_TEXT = (255, 255, 255)
PERSON = ((24, 72, 90), (8, 72, 106))          # Ann's blues
MIDDLE = (300, 100, 500, 400)                  # the view's middle
ANN_SEEN = 200                                 # of her pixels: about half of her, standing (some 380)
CALL_BOUND_S = 90                              # a call that never shows the inset


def pie_open(shot):
    return shot.count(PIE_TEXT, (0, 0, 800, 420), 10) > 50


def ann(shot, box):
    return sum(shot.count(c, box, 8) for c in PERSON)


def main():
    j = Journey(__doc__)
    # People by their texture alone: Ann is found by her own blues, which the
    # higher details light by the hour and draw see-through while selected.
    g = j.game(j.copy(), ["-skip_intro", "-house:1", "-chardtl", "low", "-freewill", "off"])
    seen = {}

    def lot_one_paused_walls_down_zoomed_in():
        g.opens_paused("lot 1", lot_shown, name="lot1")
        g.move(*AWAY)
        before = g.capture()
        g.click(*WALLS_DOWN)
        g.move(*AWAY)
        g.wait_for("the walls down", changed(before, (200, 100, 600, 300), 0.05), bound=20)
        lowered = g.capture()
        g.click(*ZOOM_IN)
        g.move(*AWAY)
        g.wait_for("the view zoomed in", changed(lowered, (0, 0, 800, 420), 0.3), bound=20, name="zoomed-in")

    def ann_is_asked_to_call_and_the_view_leaves_the_house():
        g.click(*TELEPHONE)
        g.wait_for("the telephone's pie menu", pie_open, bound=20, name="telephone-pie")
        g.click(*CALL)
        g.move(*AWAY)
        g.wait_for("the pie menu closed", lambda s: not pie_open(s), bound=20)
        before = g.capture()
        g.click(*BY_THE_POOL, button=3)
        g.move(*AWAY)
        g.wait_for("the view moved to the pool", changed(before, (0, 0, 800, 420), 0.3), bound=20)
        # The scroll is over when two captures agree.
        last = [g.capture()]

        def still(shot):
            same = shot.differing(last[0], (0, 0, 800, 420)) < 200
            last[0] = shot
            return same

        seen["away"] = g.wait_for("the view still", still, bound=30, name="away")
        if ann(seen["away"], (0, 0, 800, 420)) > 100:
            raise JourneyFailed("Ann is still in sight (%s)" % seen["away"].path)

    def run_the_inset_shows_ann_calling():
        def inset_open(shot):
            return (shot.count(CAPTION_TEXT, CAPTION, 10) > 30 and
                    shot.differing(seen["away"], INSET) > 200 * 200 // 2)

        def inset_of_ann(shot):
            if not inset_open(shot):
                if "open" in seen:
                    g.keep(seen["open"], "inset-without-ann")
                    g.keep(shot, "failed-inset-closed")
                    raise JourneyFailed("the inset closed without Ann in it: %d of her pixels at most, fewer than %d "
                                        "(%s, then %s)" % (ann(seen["open"], INSET), ANN_SEEN, seen["open"].path,
                                                           shot.path))
                return False
            pixels = ann(shot, INSET)
            if pixels >= ANN_SEEN:
                return True
            # A look may meet the inset's first frame half sent to the
            # screen: the next ones, while it stays, show it whole.
            if "open" not in seen or pixels > ann(seen["open"], INSET):
                seen["open"] = shot
            return False

        # The game plays in the journey's moments, each looked at with the
        # game held still, until the inset shows her calling; the inset's
        # left half is clicked (its close button stands in the top right)
        # before the game plays on: the inset closes after its own seconds,
        # paused or not, and the click meets it as it was seen however
        # long a capture takes. An inset that opens without her fails at
        # once rather than at the bound: it does not open again.
        shot = g.advance("the inset of Ann at the telephone", inset_of_ann, bound=CALL_BOUND_S, name="inset",
                         then=lambda: g.click(INSET[0] + 50, INSET[1] + 100))
        seen["inset"] = shot
        say("  the inset: %d of Ann's pixels, %d of its caption's" %
            (ann(shot, INSET), shot.count(CAPTION_TEXT, CAPTION, 10)))

    def the_click_on_the_inset_brings_the_view_to_ann():
        g.move(*AWAY)

        # Ann stays in the house, well left of where the inset stood.
        def with_ann(shot):
            return (shot.differing(seen["inset"], INSET) > 200 * 200 // 4 and ann(shot, INSET) == 0 and
                    ann(shot, MIDDLE) >= ANN_SEEN)

        shot = g.wait_for("Ann at the view's middle, the inset gone", with_ann, bound=20, name="at-ann")
        say("  Ann at the view's middle: %d of her pixels" % ann(shot, MIDDLE))

    steps = [
        ("lot 1 paused, the walls down and the view zoomed in", lot_one_paused_walls_down_zoomed_in),
        ("Ann is asked to call a friend and the view leaves the house",
         ann_is_asked_to_call_and_the_view_leaves_the_house),
        ("run, the inset shows Ann calling out of sight and is clicked as it is seen", run_the_inset_shows_ann_calling),
        ("the click on the inset brings the view to Ann and the inset goes",
         the_click_on_the_inset_brings_the_view_to_ann),
    ]
    return j.run(steps)


if __name__ == "__main__":
    sys.exit(main())
