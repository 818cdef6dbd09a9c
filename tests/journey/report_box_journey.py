#!/usr/bin/env python3
"""A report longer than the window, answered by the mouse: the game in a
window on an X server of its own, judged on screen captures.

    report_box_journey.py TOVA DATA_ROOT WORK_FOLDER

Every adult animation of a copied data root renamed (the same length, one
letter changed) leaves lot 3's people asking for animations that are not
there; with the asset report on, the game tells each in the missing assets'
box. That box of two dozen sentences shows its title bar and its buttons
inside the 800x600 window; More clicked turns its pages (other words each
time) until only OK is left, and OK clicked closes it. Exit 0 when every
step passed, 1 at the first that did not, 77 (skipped) only when no X server
can be started.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from journey import Journey, JourneyFailed, find_box, lot_shown, say, without_waiting_family  # noqa: E402


RENAMED = [os.path.join("Skins", "adult.cmx"), os.path.join("cmx", "adult-skills.bcf"),
           os.path.join("cmx", "adult-skills.ndx")]
WINDOW = (0, 0, 800, 600)
PAGES_AT_MOST = 12


def rename_animations(root):
    """Every "a2o-" in the adult animation files becomes "a2x-": the names
    keep their lengths, so the files still read, and no skill has the name
    the people ask for."""
    for name in RENAMED:
        path = os.path.join(root, name)
        with open(path, "rb") as f:
            data = f.read()
        if b"a2o-" not in data:
            raise JourneyFailed("%s names no adult animation to rename" % path)
        with open(path, "wb") as f:
            f.write(data.replace(b"a2o-", b"a2x-"))


def inside(area, bounds):
    left, top, right, bottom = area
    return left >= bounds[0] and top >= bounds[1] and right <= bounds[2] and bottom <= bounds[3]


def box_area(box):
    """The box from its title bar's top down to its buttons' bottom."""
    left, top, right, _ = box.title
    return left, top, right, max(b[3] for b in box.buttons)


def paged_box(shot):
    """The capture when it shows the report's box: its title bar and two
    buttons, OK and More."""
    box = find_box(shot)
    return shot if box and len(box.buttons) == 2 else None


def main():
    j = Journey(__doc__)
    root = j.copy()
    without_waiting_family(root)
    rename_animations(root)
    g = j.game(root, ["-skip_intro", "-house:3", "-freewill", "off", "-reportassets"], start=False)

    def the_long_report_fits_the_window():
        g.start()
        shot = g.wait_for("the missing assets' box with OK and More", paged_box, bound=120, name="report-box")
        box = find_box(shot)
        area = box_area(box)
        say("  the box at %s, its buttons %s" % (area, box.buttons))
        if not inside(box.title, WINDOW) or not inside(area, WINDOW):
            raise JourneyFailed("the box %s lies beyond the window (%s)" % (area, shot.path))
        for button in box.buttons:
            if not inside(button, area):
                raise JourneyFailed("the button %s lies outside the box %s (%s)" % (button, area, shot.path))

    def more_turns_the_pages_and_ok_closes_it():
        shot = g.capture(name="page-1")
        box = find_box(shot)
        area = box_area(box)
        left, top, right, _ = area
        # The words: between the title bar and the buttons.
        words = (left, box.title[3] + 4, right, min(b[1] for b in box.buttons) - 4)
        pages = 1
        while len(box.buttons) == 2:
            if pages >= PAGES_AT_MOST:
                raise JourneyFailed("More still shows after %d pages (%s)" % (pages, shot.path))
            g.click(*box.button_centre(1))
            before = shot

            def next_page(s):
                b = find_box(s)
                return b and box_area(b) == area and s.differing(before, words) > 200 and s

            pages += 1
            shot = g.wait_for("page %d of the report" % pages, next_page, bound=20, name="page-%d" % pages)
            box = find_box(shot)
        say("  %d pages, the last with OK alone" % pages)
        if pages < 2:
            raise JourneyFailed("the report came on one page (%s)" % shot.path)
        g.click(*box.button_centre(0))
        g.wait_for("the lot without the box", lot_shown, bound=30, name="closed")

    steps = [
        ("the missing assets' box of two dozen sentences inside the window", the_long_report_fits_the_window),
        ("More turns its pages and a click on OK closes it", more_turns_the_pages_and_ok_closes_it),
    ]
    return j.run(steps)


if __name__ == "__main__":
    sys.exit(main())
