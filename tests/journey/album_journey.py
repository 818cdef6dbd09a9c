#!/usr/bin/env python3
"""The family album over the camera panel, by real input: lot 1 played in a
window with xdotool's clicks, each step judged on a screen capture and on
the album's picture files.

    album_journey.py TOVA DATA_ROOT WORK_FOLDER

Camera mode takes two pictures; the album opens on the second. Clicks on
the page buttons disabled at that end, on the album's pages (left and right
button), on the lawn through its edge and on the camera panel's empty
margin beside it take no picture: the page shown stays until an enabled
button turns it, and the album's folder still holds two pictures. The same
at the first page. Exit 0 when every step passed, 1 at the first that did
not, 77 (skipped) only when no X server can be started.
"""

import glob
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from journey import PAUSED_BOX, PAUSED_TEXT, Journey, JourneyFailed, changed, lot_shown, say, without_waiting_family  # noqa: E402


# Window points of the 800x600 game on lot 1 as it opens.
CAMERA_MODE = (190, 526)
SHOTS = ((300, 300), (340, 300))                # the camera's two clicks over the lot
ALBUM = (702, 552)                              # the camera panel's album button
ALBUM_PAGE = (246, 242, 222)                    # the album's pages
RIGHT_PAGE = (420, 130, 620, 400)
PICTURE = (150, 190, 395, 370)                  # the left page's picture
FIRST, PREVIOUS, NEXT, LAST = (212, 476), (254, 476), (293, 476), (333, 476)
ON_THE_PAGE = (400, 140)                        # the album's own page, no button
PANEL_MARGIN = (770, 560)                       # the camera panel's empty right margin
LAWN_EDGE = (659, 300)                          # the lawn showing through the album's right edge
PICTURE_SHARE = 0.2                             # of the picture's pixels that differ from page to page


def album_open(shot):
    return shot.count(ALBUM_PAGE, RIGHT_PAGE, 3) > 20000


def main():
    j = Journey(__doc__)
    root = j.copy()
    without_waiting_family(root)
    g = j.game(root, ["-skip_intro", "-house:1"])

    def pictures():
        return sorted(glob.glob(os.path.join(root, "**", "PhotoAlbum", "*.jpg"), recursive=True))

    def held_clicks(where):
        for point, button in where:
            g.click(*point, button=button)
            time.sleep(0.2)

    def turned_to(what, button, before):
        """Clicks the enabled button `button` and waits for the picture to
        change from the capture `before`: the clicks before it were handled
        by then. Fails when the album holds more than two pictures."""
        g.click(*button)
        g.wait_for(what, lambda s: album_open(s) and changed(before, PICTURE, PICTURE_SHARE)(s), bound=20)
        shot = g.wait_still(what + " drawn whole", PICTURE, bound=20, name=what.replace(" ", "-"))
        held = pictures()
        say("  %d pictures in the album's folder: %s" % (len(held), ", ".join(os.path.basename(p) for p in held)))
        if len(held) != 2:
            raise JourneyFailed("the album holds %d pictures after clicks that take none (%s)" % (len(held),
                                                                                                shot.path))
        return shot

    seen = {}

    def camera_takes_two_pictures():
        g.wait_for("lot 1", lot_shown, bound=90, name="lot1")
        g.click(*CAMERA_MODE)
        g.wait_for("camera mode", lambda s: s.count(PAUSED_TEXT, PAUSED_BOX, 60) > 500, bound=20)
        for n, point in enumerate(SHOTS, 1):
            g.move(point[0] - 10, point[1])
            time.sleep(0.2)
            g.click(*point)
            deadline = time.monotonic() + 20
            while len(pictures()) < n:
                g.alive()
                if time.monotonic() > deadline:
                    raise JourneyFailed("the camera's click %d put no picture in the album's folder" % n)
                time.sleep(0.25)
        if len(pictures()) != 2:
            raise JourneyFailed("two clicks of the camera gave %d pictures" % len(pictures()))

    def the_album_opens_on_the_last_picture():
        g.click(*ALBUM)
        g.wait_for("the album", album_open, bound=20)
        seen["last"] = g.wait_still("the album's picture drawn whole", PICTURE, bound=20, name="album-last")

    def clicks_at_the_last_page_take_no_picture():
        held_clicks([(NEXT, 1), (LAST, 1), (ON_THE_PAGE, 1), (ON_THE_PAGE, 3), (PANEL_MARGIN, 1)])
        seen["first"] = turned_to("the first page", FIRST, seen["last"])

    def clicks_at_the_first_page_take_no_picture():
        held_clicks([(PREVIOUS, 1), (FIRST, 1), (ON_THE_PAGE, 1), (PANEL_MARGIN, 1), (LAWN_EDGE, 1)])
        turned_to("the last page", LAST, seen["first"])

    steps = [
        ("camera mode takes two pictures", camera_takes_two_pictures),
        ("the album opens on the last picture", the_album_opens_on_the_last_picture),
        ("at the last page, disabled buttons, the page and the panel take no picture",
         clicks_at_the_last_page_take_no_picture),
        ("at the first page, the same", clicks_at_the_first_page_take_no_picture),
    ]
    return j.run(steps)


if __name__ == "__main__":
    sys.exit(main())
