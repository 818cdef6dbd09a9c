#!/usr/bin/env python3
"""Live mode in the player's hands: lot 1 played in a window at the X
screen's middle (offset 112, 84) with xdotool's keys and clicks, each step
judged on a screen capture.

    live_mode_journey.py TOVA DATA_ROOT WORK_FOLDER

The developer's preview menu opens where the pointer clicked; orders chosen
from the pie menu are queued with their icons, one chosen with Shift held
leaves no pie behind and `1` then runs the game; an order refused shows its
reason at the pointer; a motive's tip leaves with the pointer; the camera's
picture of what its frame holds lands in the album. Exit 0 when every step passed, 1 at the first
that did not, 77 (skipped) only when no X server can be started.
"""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from journey import Journey, JourneyFailed, lot_shown, near, say  # noqa: E402


# Window points of the 800x600 game on lot 1 as it opens.
VIEW = (0, 0, 800, 420)                        # the lot above the panel
PAUSED_TEXT, PAUSED_BOX = (255, 0, 0), (250, 15, 550, 80)
BED = (485, 205)
FRIDGE, SNACK = (398, 145), (398, 95)          # the fridge and its menu's "Have a snack"
FIREPLACE, LIGHT = (345, 160), (345, 112)      # the fireplace and "Light the fire"
AWAY = (600, 380)                              # lawn, nothing under it
PIE_TEXT = (0, 40, 140)                        # the pie menu's entry texts
PREVIEW_FACE = (238, 238, 238)                 # the preview menu's face
ICON_TOP, ICON_LEFT, ICON_STEP = 36, 36, 50    # inside the queue's first icon cell
REASON_FACE = (255, 254, 230)                  # the reason's pale tip
COMFORT_BAR = (648, 546)
TIP_FACE, TIP_BOX = (57, 92, 139), (240, 320, 800, 500)
ALBUM_BUTTON = (700, 550)                      # the camera panel's album
MAILBOX = (300, 255)
ALBUM_PAGE, ALBUM_PICTURE = (246, 242, 222), (145, 185, 385, 365)  # the album's pages and its picture
LAWN, WALL = (98, 113, 57), (240, 200, 190)


def paused(shot):
    return shot.count(PAUSED_TEXT, PAUSED_BOX, 60) > 500


def pie_open(shot):
    return shot.count(PIE_TEXT, VIEW, 10) > 50


def pictured(shot, cell):
    """Pixels of queue icon cell `cell` that are neither lawn nor the empty
    cell's grey: the picture of what the order is done with."""
    n = 0
    for y in range(ICON_TOP, ICON_TOP + 37):
        for x in range(ICON_LEFT + ICON_STEP * cell, ICON_LEFT + ICON_STEP * cell + 37):
            r, g, b = shot.pixel(x, y)
            lawn = g >= b + 30 and g + 10 >= r and r < 160
            empty = (r, g, b) == (40, 40, 40)
            n += not lawn and not empty
    return n


def main():
    j = Journey(__doc__)
    g = j.game(j.copy(), ["-skip_intro", "-house:1"], start=False)

    def choose(thing, entry):
        g.click(*thing)
        g.wait_for("the pie menu of %s" % (thing,), pie_open, bound=20)
        g.click(*entry)

    def lot_one_opens_paused():
        g.start()
        if g.origin != (112, 84):
            raise JourneyFailed("the window stands at %s, not at the screen's middle" % (g.origin,))
        g.wait_for("lot 1", lot_shown, bound=90, name="lot1")
        time.sleep(1.0)
        g.key("p")
        g.wait_for("the game paused", paused, bound=20)

    def preview_menu_at_the_pointer():
        g.console("preview_anims on")
        g.move(*AWAY)
        time.sleep(0.3)
        before = g.capture()
        g.click(*BED)
        x0, y0 = BED

        def corner(shot):
            left, top = None, None
            for y in range(max(0, y0 - 150), min(420, y0 + 150)):
                for x in range(max(0, x0 - 250), min(800, x0 + 250)):
                    if near(shot.pixel(x, y), PREVIEW_FACE, 2) and not near(before.pixel(x, y), PREVIEW_FACE, 2):
                        left = x if left is None else min(left, x)
                        top = y if top is None else min(top, y)
            return (left, top) if left is not None else None

        left, top = g.wait_for("the preview menu", corner, bound=20, name="preview-menu")
        # The face starts inside the menu's one-pixel frame.
        if abs(left - 1 - x0) > 10 or abs(top - 1 - y0) > 10:
            raise JourneyFailed("the preview menu's corner is at %d, %d for a click at %d, %d" % (left - 1, top - 1,
                                                                                                   x0, y0))
        say("  the preview menu's corner at %d, %d, the click at %d, %d" % (left - 1, top - 1, x0, y0))
        g.key("Escape")
        g.wait_for("the preview menu gone", lambda s: corner(s) is None, bound=20)
        g.console("preview_anims off")

    def orders_queue_with_their_icons():
        choose(FRIDGE, SNACK)
        g.wait_for("the snack's icon", lambda s: pictured(s, 0) > 600, bound=20, name="snack-queued")
        g.xdotool(["keydown", "shift"])
        try:
            choose(FIREPLACE, LIGHT)
            time.sleep(0.3)
        finally:
            g.xdotool(["keyup", "shift"])
        g.move(*AWAY)
        shot = g.wait_for("the fire's icon beside the snack's",
                          lambda s: pictured(s, 1) > 600 and pictured(s, 0) > 600, bound=20, name="fire-queued")
        if pie_open(shot):
            raise JourneyFailed("a pie menu stays open after the choice made with Shift (%s)" % shot.path)

    def a_refused_order_says_why():
        choose(FIREPLACE, LIGHT)
        x, y = LIGHT
        box = (max(0, x - 40), max(0, y - 60), min(800, x + 260), min(420, y + 60))
        g.wait_for("the reason beside the pointer", lambda s: s.count(REASON_FACE, box, 6) > 500, bound=20,
                   name="refused")

    def one_runs_the_game():
        g.move(*AWAY)
        shot = g.capture()
        if pie_open(shot) or not paused(shot):
            raise JourneyFailed("before 1: a pie open or the game running")
        g.key("1")
        g.wait_for("the game running after 1", lambda s: not paused(s), bound=20, name="running")
        g.key("p")
        g.wait_for("the game paused", paused, bound=20)

    def a_tip_leaves_with_the_pointer():
        g.move(COMFORT_BAR[0] - 1, COMFORT_BAR[1] - 1)
        time.sleep(0.1)
        g.move(*COMFORT_BAR)
        g.wait_for("the Comfort tip", lambda s: s.count(TIP_FACE, TIP_BOX, 4) > 20000, bound=20, name="tip")
        g.move(500, 330)
        left = time.monotonic()
        looks = []

        # The tip's face is tens of thousands of pixels; a person's shirt
        # standing in the box can share its colour in a few.
        def gone(shot):
            looks.append(time.monotonic() - left)
            return shot.count(TIP_FACE, TIP_BOX, 4) < 200

        g.wait_for("the tip gone", gone, bound=10, name="tip-gone", every=0.05)
        # A capture takes its own time: the first one that saw the tip gone
        # says more than the seconds.
        say("  the tip's pixels gone at capture %d, %.2f s after the pointer left" % (len(looks), looks[-1]))

    def the_camera_takes_its_frame():
        g.key("F4")
        g.move(MAILBOX[0] - 20, MAILBOX[1] - 20)
        time.sleep(0.3)
        g.move(*MAILBOX)
        time.sleep(0.5)
        g.capture("camera-frame")
        # A press over the view takes what the frame holds: the house and
        # the mailbox.
        g.click(*MAILBOX)
        time.sleep(0.5)
        g.click(*ALBUM_BUTTON)

        def album_picture(shot):
            return (shot.count(ALBUM_PAGE, (420, 130, 620, 400), 3) > 20000 and
                    shot.count(LAWN, ALBUM_PICTURE, 40) > 5000 and shot.count(WALL, ALBUM_PICTURE, 30) > 1000)

        g.wait_for("the album's new picture", album_picture, bound=20, name="album")

    steps = [
        ("lot 1 opens in the screen's middle and pauses", lot_one_opens_paused),
        ("the preview menu opens at the pointer", preview_menu_at_the_pointer),
        ("orders chosen, one with Shift held, queue with their icons and leave no pie", orders_queue_with_their_icons),
        ("an order refused shows its reason at the pointer", a_refused_order_says_why),
        ("1 runs the game", one_runs_the_game),
        ("a motive's tip leaves with the pointer", a_tip_leaves_with_the_pointer),
        ("the camera's picture lands in the album", the_camera_takes_its_frame),
    ]

    return j.run(steps)


if __name__ == "__main__":
    sys.exit(main())
