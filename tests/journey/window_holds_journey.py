#!/usr/bin/env python3
"""Every window of lot 1 holds the clicks that land on it, by real input:
the game in a window, paused, each window opened in turn by the player's
mouse and keys and clicked with xdotool on its body, just inside its four
corners and at the middle of each edge (a right click and a wheel turn on
its body too), judged on screen captures and on the album's folder.

    window_holds_journey.py TOVA DATA_ROOT WORK_FOLDER

The budget and help dialogs over live mode and over build mode with the
floor tool in hand, and the empty parts of the live, build, camera and
options panels: after the clicks, with the pointer back where it
rested, the screen outside the window is as it was before them (no pie
menu, no floor laid, the funds the same; only the pixels that moved by
themselves while nothing was clicked are left out), and the album's folder
holds as many pictures as before. Exit 0 when every step passed, 1 at the
first that did not, 77 (skipped) only when no X server can be started.
"""

import glob
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from journey import Journey, JourneyFailed, changed, lot_shown, say, without_waiting_family  # noqa: E402

SPEED0 = (94, 560)
FUNDS = (140, 581)
HELP = (14, 590)
FLOOR_TOOL, FLOOR_ITEM = (337, 580), (580, 527)
LOT = (0, 0, 800, 500)                          # the lot above the panel
FUNDS_TEXT = (100, 572, 185, 591)               # the view control's funds
# Pixels of the lot that may differ from the capture before the clicks: the
# selected person's spinning arrow where it was not caught moving, far fewer
# than a pie menu (thousands) or a floor tile (some five hundred).
LEFT_OVER = 150

BUDGET = (253, 122, 547, 477)
HELP_WINDOW = (125, 160, 673, 437)
BUDGET_OK, HELP_CLOSE = (400, 457), (399, 417)


def points_of(box):
    """The body, the corners and the edges' middles, two pixels inside."""
    left, top, right, bottom = box
    l, t, r, b = left + 2, top + 2, right - 3, bottom - 3
    cx, cy = (left + right) // 2, (top + bottom) // 2
    return [(cx, cy), (l, t), (r, t), (l, b), (r, b), (cx, t), (cx, b), (l, cy), (r, cy)]


def main():
    j = Journey(__doc__)
    root = j.copy()
    without_waiting_family(root)
    g = j.game(root, ["-skip_intro", "-house:1", "-freewill", "off"])

    def pictures():
        return len(glob.glob(os.path.join(root, "**", "PhotoAlbum", "*.jpg"), recursive=True))

    def moving(rest, seconds=1.5):
        """The pixels that change by themselves with the pointer at rest."""
        g.move(*rest)
        time.sleep(0.5)
        first = g.capture()
        time.sleep(seconds)
        second = g.capture()
        mask = set()
        for y in range(0, first.height):
            at = y * first.width * 3
            row_a, row_b = first.rgb[at:at + first.width * 3], second.rgb[at:at + first.width * 3]
            if row_a == row_b:
                continue
            for x in range(first.width):
                if row_a[x * 3:x * 3 + 3] != row_b[x * 3:x * 3 + 3]:
                    for dy in (-1, 0, 1):
                        for dx in (-1, 0, 1):
                            mask.add((x + dx, y + dy))
        return second, mask

    def differing(a, b, mask, box):
        left, top, right, bottom = box
        n = 0
        for y in range(top, bottom):
            at = y * a.width * 3
            row_a, row_b = a.rgb[at:at + a.width * 3], b.rgb[at:at + a.width * 3]
            if row_a == row_b:
                continue
            for x in range(left, right):
                if (x, y) not in mask and row_a[x * 3:x * 3 + 3] != row_b[x * 3:x * 3 + 3]:
                    n += 1
        return n

    def held(name, clicks, rest):
        """Clicks every point, then compares the screen with the pointer back
        at `rest` against the one before the clicks."""
        before, mask = moving(rest)
        held_pictures = pictures()
        for point in clicks:
            g.click(*point)
            time.sleep(0.3)
        g.click(*clicks[0], button=3)
        time.sleep(0.3)
        g.click(*clicks[0], button=4)
        g.move(*rest)
        time.sleep(1.5)
        after = g.capture(name=name + "-clicked")
        n = differing(before, after, mask, LOT)
        funds = differing(before, after, set(), FUNDS_TEXT)
        say("  %s: %d pixels of the lot changed (of those that do not move by themselves), %d of the funds, "
            "%d pictures" % (name, n, funds, pictures()))
        if n > LEFT_OVER or funds > 0:
            g.keep(before, name + "-before")
            raise JourneyFailed("clicks on the %s changed %d pixels of the lot and %d of the funds (%s)" %
                                (name, n, funds, after.path))
        if pictures() != held_pictures:
            raise JourneyFailed("clicks on the %s took a picture" % name)

    def dialog(name, opener, box, closer):
        """Opens the dialog by its button, clicks it and closes it by its
        closing button `closer`."""
        before = g.capture()
        g.click(*opener)
        g.wait_for(name + " open", changed(before, box, 0.3), bound=20, name=name)
        body = ((box[0] + box[2]) // 2, (box[1] + box[3]) // 2)
        held(name, points_of(box), body)
        shown = g.capture()
        g.click(*closer)
        g.wait_for(name + " closed", changed(shown, box, 0.3), bound=20)

    def lot_one_paused():
        g.wait_for("lot 1", lot_shown, bound=90, name="lot1")
        g.click(*SPEED0)
        time.sleep(1)

    def floor_tool():
        g.key("F3")
        time.sleep(1.5)
        # The floor tool, then its first floor (as the build panel lists them).
        g.click(*FLOOR_TOOL)
        time.sleep(1)
        g.click(*FLOOR_ITEM)
        # Off the panel, so the item's description leaves.
        g.move(400, 150)
        time.sleep(1.5)

    steps = [
        ("lot 1, paused", lot_one_paused),
        ("the budget dialog holds its clicks", lambda: dialog("budget", FUNDS, BUDGET, BUDGET_OK)),
        ("the help window holds its clicks", lambda: dialog("help", HELP, HELP_WINDOW, HELP_CLOSE)),
        ("the live panel's empty parts hold their clicks",
         lambda: held("live-panel", [(330, 590), (400, 510), (595, 540), (785, 585)], (400, 510))),
        ("the floor tool in hand", floor_tool),
        ("the build panel's empty parts hold their clicks",
         lambda: held("build-panel", [(548, 530), (548, 580), (230, 592), (470, 502)], (548, 530))),
        ("the budget dialog over the floor tool", lambda: dialog("budget-build", FUNDS, BUDGET, BUDGET_OK)),
        ("the help window over the floor tool", lambda: dialog("help-build", HELP, HELP_WINDOW, HELP_CLOSE)),
        ("camera mode", lambda: (g.key("F4"), time.sleep(1.5))),
        ("the camera panel's empty parts take no picture",
         lambda: held("camera-panel", [(750, 528), (418, 576), (785, 585), (785, 510)], (418, 576))),
        ("the options panel's empty parts hold their clicks",
         lambda: (g.key("F5"), time.sleep(1.5),
                  held("options-panel", [(600, 550), (700, 560), (400, 530), (780, 590)], (700, 560)))),
    ]
    return j.run(steps)


if __name__ == "__main__":
    sys.exit(main())
