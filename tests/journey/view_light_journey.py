#!/usr/bin/env python3
"""The lot as drawn at every turn and hour, in the player's hands: lots 1 and
5 played in a window with xdotool's keys and clicks, each step judged on a
screen capture.

    view_light_journey.py TOVA DATA_ROOT WORK_FOLDER

Lot 1, paused, zoomed in and turned once: at noon and at 22:00 (the hour
set in the console) the house's left corner post darkens with the wall face
beside it, and Bert on the lawn is darker at night. Turned again, a click
on the selected person's portrait brings the people to the view's middle.
In the options panel the people detail radio set low draws Bert alike at
both hours, and set high again darkens him at night. Lot 5, paused, zoomed
in, the walls cut away and turned twice: the house's left corner post
darkens with its face at night, and the lampless bathroom's two back faces
share one shade. Exit 0 when every step passed, 1 at the first that did
not, 77 (skipped) only when no X server can be started.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from journey import Journey, JourneyFailed, lot_shown, say  # noqa: E402


# Window points of the 800x600 game.
AWAY = (600, 150)                              # lawn, away from every measured box
PORTRAIT = (251, 527)                          # the selected person's portrait
OPTIONS, GRAPHICS_TAB = (208, 555), (255, 573)  # the options mode button and its graphics tab
PEOPLE_LOW, PEOPLE_HIGH = (699, 563), (769, 563)  # the people detail radio's first and last buttons
RADIO_ON = (0, 160, 60)                        # the chosen radio button's green dot
MIDDLE = (300, 150, 500, 400)                  # the view's middle
CLOCK = (95, 528, 145, 546)                    # the clock's time
# Lot 1 zoomed in and turned once: the house's left corner post, the face
# right of it, and the lawn where Bert stands.
LOT1_POST, LOT1_FACE = (426, 280, 432, 330), (434, 280, 470, 330)
LOT1_LAWN = (20, 60, 90, 170)
# Lot 5 zoomed in, cut away and turned twice: the house's left corner post,
# the face right of it, and the bathroom's two back faces.
LOT5_POST, LOT5_FACE = (74, 380, 81, 430), (83, 380, 120, 430)
BATH_LEFT, BATH_RIGHT = (232, 262, 250, 280), (340, 278, 358, 292)


def luma(shot, box):
    left, top, right, bottom = box
    total = 0
    for y in range(top, bottom):
        for x in range(left, right):
            r, g, b = shot.pixel(x, y)
            total += 0.3 * r + 0.59 * g + 0.11 * b
    return total / ((right - left) * (bottom - top))


def shirt(colour):
    """Bert's blue shirt, by day and by night: blue well over red and green."""
    r, g, b = colour
    return b >= 80 and b - r >= 40 and b - g >= 20


def shirt_points(shot, box):
    left, top, right, bottom = box
    return [(x, y) for y in range(top, bottom) for x in range(left, right) if shirt(shot.pixel(x, y))]


def points_luma(shot, points):
    total = 0
    for x, y in points:
        r, g, b = shot.pixel(x, y)
        total += 0.3 * r + 0.59 * g + 0.11 * b
    return total / len(points)


def main():
    j = Journey(__doc__)
    seen = {}

    def set_hour(g, hour, box, name):
        """The hour set in the console; waits until the clock shows another
        time and the box stays as it is drawn."""
        before = g.capture()
        g.console("set_hour %d" % hour)
        g.move(*AWAY)
        g.wait_for("the clock at %d:00" % hour, lambda s: s.differing(before, CLOCK) > 0, bound=20)
        return settled(g, box, name)

    def settled(g, box, name):
        return g.wait_still("the picture still", box, name=name)

    g1 = j.game(j.copy("lot1"), ["-skip_intro", "-house:1", "-freewill", "off"])

    def lot_one_paused_zoomed_in_and_turned():
        g1.opens_paused("lot 1", lot_shown, name="lot1")
        g1.move(*AWAY)
        g1.key("plus")
        g1.key("period")
        g1.move(*AWAY)
        settled(g1, (0, 0, 800, 420), "turned-once")

    def at_night_the_corner_post_darkens_with_its_face_and_bert_too():
        noon = set_hour(g1, 12, LOT1_FACE, "lot1-noon")
        night = set_hour(g1, 22, LOT1_FACE, "lot1-night")
        post, face = luma(night, LOT1_POST) / luma(noon, LOT1_POST), luma(night, LOT1_FACE) / luma(noon, LOT1_FACE)
        say("  lot 1 at night over noon: the post %.2f, the face beside it %.2f" % (post, face))
        if post > 0.6 or abs(post - face) > 0.1:
            raise JourneyFailed("the corner post does not darken with its face (%s, %s)" % (noon.path, night.path))
        points = shirt_points(noon, LOT1_LAWN)
        if len(points) < 30:
            raise JourneyFailed("Bert's shirt is not on the lawn at noon (%s)" % noon.path)
        bert = points_luma(night, points) / points_luma(noon, points)
        say("  Bert's shirt at night over noon: %.2f over %d pixels" % (bert, len(points)))
        if bert > 0.8:
            raise JourneyFailed("Bert is not darker at night (%s, %s)" % (noon.path, night.path))

    def turned_again_the_portrait_brings_the_people_to_the_middle():
        g1.key("period")
        g1.move(*AWAY)
        away = settled(g1, (0, 0, 800, 420), "turned-twice")
        if len(shirt_points(away, MIDDLE)) >= 30:
            raise JourneyFailed("Bert is in the middle before the click (%s)" % away.path)
        g1.click(*PORTRAIT)
        g1.move(*AWAY)
        shot = g1.wait_for("the people at the view's middle", lambda s: len(shirt_points(s, MIDDLE)) >= 30,
                           bound=20, name="portrait-centred")
        seen["people"] = settled(g1, MIDDLE, "portrait-settled")
        say("  after the portrait click: %d of Bert's shirt pixels in the middle" % len(shirt_points(shot, MIDDLE)))

    def the_people_detail_radio_switches_their_light():
        g1.click(*OPTIONS)
        g1.move(*AWAY)
        g1.wait_for("the options panel", lambda s: s.differing(seen["people"], (220, 500, 800, 600)) > 2000, bound=20)
        g1.click(*GRAPHICS_TAB)
        g1.move(*AWAY)
        g1.wait_for("people detail high", lambda s: s.count(RADIO_ON, (759, 553, 779, 573), 60) > 5, bound=20,
                    name="options-high")
        noon_high = set_hour(g1, 12, MIDDLE, "high-noon")
        points = shirt_points(noon_high, MIDDLE)
        if len(points) < 30:
            raise JourneyFailed("Bert's shirt is not in the middle (%s)" % noon_high.path)
        night_high = set_hour(g1, 22, MIDDLE, "high-night")
        g1.click(*PEOPLE_LOW)
        g1.move(*AWAY)
        g1.wait_for("people detail low", lambda s: s.count(RADIO_ON, (689, 553, 709, 573), 60) > 5, bound=20)
        night_low = g1.wait_for("Bert drawn again", lambda s: s.differing(night_high, MIDDLE) > 0, bound=20,
                                name="low-night")
        noon_low = set_hour(g1, 12, MIDDLE, "low-noon")
        high = points_luma(night_high, points) / points_luma(noon_high, points)
        low = points_luma(night_low, points) / points_luma(noon_low, points)
        say("  Bert's shirt at night over noon: %.2f with people detail high, %.2f low" % (high, low))
        if high > 0.8:
            raise JourneyFailed("with people detail high Bert is not darker at night (%s)" % night_high.path)
        if any(night_low.pixel(x, y) != noon_low.pixel(x, y) for x, y in points):
            raise JourneyFailed("with people detail low Bert is not alike at both hours (%s, %s)" %
                                (night_low.path, noon_low.path))
        g1.click(*PEOPLE_HIGH)
        g1.move(*AWAY)
        g1.wait_for("people detail high again", lambda s: s.count(RADIO_ON, (759, 553, 779, 573), 60) > 5, bound=20)
        again = set_hour(g1, 22, MIDDLE, "high-again-night")
        back = points_luma(again, points) / points_luma(noon_low, points)
        say("  high again: Bert's shirt at night over noon %.2f" % back)
        if back > 0.8:
            raise JourneyFailed("set high again, Bert is not darker at night (%s)" % again.path)
        g1.stop()

    g5 = j.game(j.copy("lot5"), ["-skip_intro", "-house:5", "-freewill", "off"], start=False)

    def lot_five_paused_zoomed_in_cut_away_and_turned_twice():
        g5.start()
        g5.opens_paused("lot 5", lot_shown, name="lot5")
        g5.key("plus")
        g5.key("End")
        g5.move(240, 300)
        g5.key("period")
        g5.key("period")
        g5.move(240, 300)
        settled(g5, (0, 0, 800, 420), "lot5-turned")

    def lot_five_post_darkens_and_the_bathroom_faces_share_one_shade():
        noon = set_hour(g5, 12, LOT5_FACE, "lot5-noon")
        g5.move(240, 300)
        noon = settled(g5, (0, 0, 800, 420), "lot5-noon-settled")
        night = set_hour(g5, 22, LOT5_FACE, "lot5-night")
        g5.move(240, 300)
        night = settled(g5, (0, 0, 800, 420), "lot5-night-settled")
        post, face = luma(night, LOT5_POST) / luma(noon, LOT5_POST), luma(night, LOT5_FACE) / luma(noon, LOT5_FACE)
        say("  lot 5 at night over noon: the post %.2f, the face beside it %.2f" % (post, face))
        if post > 0.6 or abs(post - face) > 0.1:
            raise JourneyFailed("the corner post does not darken with its face (%s, %s)" % (noon.path, night.path))
        for shot, hour in ((noon, 12), (night, 22)):
            left, right = luma(shot, BATH_LEFT), luma(shot, BATH_RIGHT)
            say("  the bathroom's back faces at %d:00: %.0f and %.0f" % (hour, left, right))
            if abs(left - right) > 0.1 * max(left, right):
                raise JourneyFailed("the bathroom's back faces differ at %d:00 (%s)" % (hour, shot.path))

    steps = [
        ("lot 1 paused, zoomed in and turned once", lot_one_paused_zoomed_in_and_turned),
        ("at night the corner post darkens with its face, and Bert on the lawn too",
         at_night_the_corner_post_darkens_with_its_face_and_bert_too),
        ("turned again, the portrait click brings the people to the middle",
         turned_again_the_portrait_brings_the_people_to_the_middle),
        ("the options' people detail radio switches their light", the_people_detail_radio_switches_their_light),
        ("lot 5 paused, zoomed in, cut away and turned twice", lot_five_paused_zoomed_in_cut_away_and_turned_twice),
        ("lot 5's corner post darkens and the bathroom's back faces share one shade",
         lot_five_post_darkens_and_the_bathroom_faces_share_one_shade),
    ]
    return j.run(steps)


if __name__ == "__main__":
    sys.exit(main())
