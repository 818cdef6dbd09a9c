#!/usr/bin/env python3
"""The shell in the player's hands: lot 1 played in a window on an X server of
its own with xdotool's keys and held clicks, each step judged on a capture.

    shell_journey.py TOVA DATA_ROOT WORK_FOLDER

Forty objects with long names dropped into the data root's Downloads folder
are named in a notice that fits the window, its OK button showing; More
pages on and Return puts it away. In live mode the left button held on the
lawn at the window's right edge scrolls the view and opens no pie. A box's
OK clicked over the lot closes the box and nothing under it opens. The game
started again says nothing of the objects. Exit 0 when every step passed, 1
at the first that did not, 77 (skipped) only when no X server can be started.
"""

import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from journey import (BOX_FACE, BUTTON, Journey, JourneyFailed, console_closed, console_shown,  # noqa: E402
                     find_box, lot_shown, near, say)


# Window points of the 800x600 game on lot 1 as it opens.
VIEW = (0, 0, 800, 420)                        # the lot above the panel
WINDOW = (0, 0, 800, 600)
EDGE = (783, 266)                              # lawn in the right edge's zone
ZOOM_IN = (36, 530)                            # the view control's magnifier
AWAY = (600, 380)                              # lawn, nothing under it
PIE_TEXT = (0, 40, 140)                        # the pie menu's entry texts
SCROLLED_PIXELS = 100000
OBJECTS, NAME_LETTERS = 40, 50


def pie_open(shot):
    return shot.count(PIE_TEXT, VIEW, 10) > 50


def notice(shot):
    """The new objects' notice as a capture shows it: the bounds of its grey
    face along the window's middle row and column, or None."""
    x, y = shot.width // 2, shot.height // 2
    rows = [r for r in range(shot.height) if near(shot.pixel(x, r), BOX_FACE, 8)]
    columns = [c for c in range(shot.width) if near(shot.pixel(c, y), BOX_FACE, 8)]
    if len(rows) < 60 or len(columns) < 200:
        return None
    return columns[0], rows[0], columns[-1] + 1, rows[-1] + 1


def ok_shown(shot, face):
    """The notice's green buttons inside its face, left to right: the middle
    of each on the lowest row that has any green."""
    left, top, right, bottom = face
    for y in range(bottom - 1, top, -1):
        runs = [r for r in shot.runs(BUTTON, y, left=left, right=right, tolerance=8) if r[1] - r[0] >= 40]
        if runs:
            return [((a + b) // 2, y - 6) for a, b in runs]
    return []


def object_sources(folder):
    """Forty objects of GUIDs of their own, each with a long catalogue name,
    as the content compiler reads them."""
    os.makedirs(folder, exist_ok=True)
    paths = []
    for n in range(OBJECTS):
        name = ("Lamp %02d Handmade Walnut Reading Lamp With Brass Trim" % n).ljust(NAME_LETTERS, "x")
        path = os.path.join(folder, "extra%02d.res" % n)
        with open(path, "w") as f:
            f.write('file Downloads/Extra%02d.iff\n\nobject 128 "%s"\n  guid 0x%08X\n  type 4\n  price 120\n'
                    '  catalogstrings 128\nend\n\ncatalog 128\n  name "%s"\n  description "A lamp."\nend\n'
                    % (n, name, 0x5E110000 + n, name))
        paths.append(path)
    return paths


def main():
    j = Journey(__doc__)
    root = j.copy()
    compiler = os.path.join(os.path.dirname(j.program), "contentc")
    built = subprocess.run([compiler, "--out", root] + object_sources(os.path.join(j.work, "objects")),
                           capture_output=True, text=True, timeout=300)
    if built.returncode != 0:
        say("the objects could not be made: " + built.stderr)
        return 1
    g = j.game(root, ["-skip_intro", "-house:1"], start=False)

    def the_notice_fits_pages_on_and_return_puts_it_away():
        g.start()
        first = g.wait_for("the new objects' notice with its buttons",
                           lambda s: notice(s) and len(ok_shown(s, notice(s))) == 2 and s, bound=90, name="notice")
        face = notice(first)
        left, top, right, bottom = face
        if left <= 0 or top <= 0 or right >= 800 or bottom >= 600:
            raise JourneyFailed("the notice %s does not fit the window (%s)" % (face, first.path))
        buttons = ok_shown(first, face)
        if len(buttons) != 2:
            raise JourneyFailed("the first page shows %d buttons, not OK and More (%s)" % (len(buttons), first.path))
        say("  the notice at %s with its buttons %s" % (face, buttons))
        # More: the second page of names.
        g.click(*buttons[1])
        g.move(*AWAY)
        names = (left, top + 50, right, bottom - 60)  # the names, above the buttons
        g.wait_for("the second page's names", lambda s: notice(s) and s.differing(first, names) > 300, bound=20,
                   name="notice-page2")
        g.key("Return")
        g.wait_for("the lot without the notice", lambda s: lot_shown(s) and notice(s) is None, bound=20,
                   name="notice-gone")
        g.pause()

    def the_held_left_button_at_the_edge_scrolls_and_opens_no_pie():
        # Zoomed in, the lot is larger than the window: there is somewhere to scroll to.
        g.move(*AWAY)
        opened = g.capture()
        g.click(*ZOOM_IN)
        g.move(*AWAY)
        g.wait_for("the view zoomed in", lambda s: s.differing(opened, VIEW) > 100000, bound=20, name="zoomed-in")
        last = [g.capture()]

        def still(shot):
            agree = shot.differing(last[0], VIEW) < 200
            last[0] = shot
            return agree

        before = g.wait_for("the zoomed view still", still, bound=20)
        g.move(*EDGE)
        time.sleep(0.1)
        g.xdotool(["mousedown", "1"])
        try:
            time.sleep(1.8)
            held = g.capture(name="edge-held")
        finally:
            g.xdotool(["mouseup", "1"])
        moved = held.differing(before, VIEW)
        say("  %d pixels of the view changed" % moved)
        if moved <= SCROLLED_PIXELS:
            raise JourneyFailed("the view did not scroll: %d pixels changed (%s)" % (moved, held.path))
        if pie_open(held):
            raise JourneyFailed("a pie opened under the held button (%s)" % held.path)
        g.move(*AWAY)
        for _ in range(4):
            shot = g.capture()
            if pie_open(shot):
                g.keep(shot, "edge-pie")
                raise JourneyFailed("a pie opened after the release (%s)" % shot.path)

    def a_boxs_ok_click_does_not_reach_the_lot():
        # The console's line stays open under the box its command shows.
        g.key("ctrl+shift+c")
        g.wait_for("the console line", console_shown, bound=20)
        g.type("interests")
        g.key("Return")
        box = g.wait_for("the interests box", find_box, bound=20, name="box")
        g.click(*box.button_centre(0))
        g.wait_for("the box and the console line gone",
                   lambda s: find_box(s) is None and lot_shown(s) and console_closed(s), bound=20)
        for _ in range(4):
            shot = g.capture()
            if pie_open(shot):
                g.keep(shot, "box-pie")
                raise JourneyFailed("the box's click opened a pie under it (%s)" % shot.path)
        g.keep(shot, "box-closed")
        if g.quit_unsaved() != 0:
            raise JourneyFailed("the game did not end cleanly after quitting")

    def the_next_start_says_nothing():
        g.start()
        g.wait_for("lot 1", lot_shown, bound=90)
        seen = [0]

        def settled(shot):
            if notice(shot):
                g.keep(shot, "notice-again")
                raise JourneyFailed("the notice came again (%s)" % shot.path)
            seen[0] += 1
            return seen[0] >= 8

        g.wait_for("the lot a while with no notice", settled, bound=30, name="no-notice")
        if g.quit_unsaved() != 0:
            raise JourneyFailed("the game did not end cleanly after quitting")

    steps = [
        ("forty long-named objects: a notice that fits, pages on and goes with Return",
         the_notice_fits_pages_on_and_return_puts_it_away),
        ("the left button held at the window's edge in live mode scrolls and opens no pie",
         the_held_left_button_at_the_edge_scrolls_and_opens_no_pie),
        ("a box's OK click over the lot reaches nothing under it", a_boxs_ok_click_does_not_reach_the_lot),
        ("the next start says nothing of the objects", the_next_start_says_nothing),
    ]
    return j.run(steps)


if __name__ == "__main__":
    sys.exit(main())
