#!/usr/bin/env python3
"""The tutorial played by a newcomer's hands: the game in a window on an X
server of its own, the tutorial's lot (-house:0) played only with key
presses, clicks and stepped drags, each page of the tutorial judged on a
screen capture; then the game saves and quits, starts again, and the
tutorial does not begin again.

    tutorial_journey.py TOVA DATA_ROOT WORK_FOLDER

TOVA is the game program, DATA_ROOT the starter data root (never written:
the journey plays a copy of it in WORK_FOLDER, where the captures and the
game's output stay). Exit 0 when every step passed, 1 at the first that did
not, 77 (skipped) only when no X server can be started.
"""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from journey import Journey, JourneyFailed, find_box, lot_shown, near  # noqa: E402


# Window points of the 800x600 game.
PAGE = (438, 0, 800, 200)                      # where the tutorial's pages hang
PAGE_FACE, PAGE_BLEND = (175, 175, 175), 27     # a page's face, the lot showing through it (148-202)
OTHER_FACE = (296, 527)                        # the second face of the household
FRIDGE_TURNED = (385, 272)                     # the fridge once '.' turned the view
PIE_LABEL = (115, 117, 115)                    # a pie-menu entry's label
FIRST_ITEM = (437, 527)                        # the catalogue's first entry
SPOT = (480, 335)                              # free ground of the turned lot
WALLS_TOOL = (384, 524)
WALL_FROM, WALL_TO = (250, 330), (330, 370)    # along a row of tiles
WALL_BOX = (230, 250, 360, 390)
WALL = (242, 238, 234)                         # a wall's plain face
FUNDS = (106, 574, 178, 589)
CLOCK = (95, 528, 150, 546)                    # the view control's clock
AGAIN_MINUTES = 5                              # the game's minutes played looking for a page
AWAY = (700, 460)                              # where the pointer rests between steps


def page_shown(shot):
    return shot.count(PAGE_FACE, PAGE, PAGE_BLEND) > 12000


def page_button_runs(shot, y, left, right):
    """The stretches of row y in a page button's green, the lot showing
    through it as through the page."""
    found, start = [], None
    for x in range(left, right):
        r, g, b = shot.pixel(x, y)
        if g >= r + 45 and g >= b + 30 and 100 <= g <= 190:
            start = x if start is None else start
        elif start is not None:
            found.append((start, x))
            start = None
    return found + ([(start, right)] if start is not None else [])


def main():
    j = Journey(__doc__)
    root = j.copy()
    seen = {}

    def game():
        return j.game(root, ["-skip_intro", "-house:0"])

    def next_page(g, name, bound=20):
        """Waits for another page than the last one seen, standing still."""
        before = seen["page"]

        def settled(shot):
            if not page_shown(shot) or shot.differing(before, PAGE) < 800:
                return False
            time.sleep(0.3)
            again = g.capture()
            return again if again.differing(shot, PAGE) == 0 else False

        seen["page"] = g.wait_for("the page after '%s'" % name, settled, bound=bound, name=name)

    # --- the lessons ----------------------------------------------------------

    def welcome_page():
        g = seen["game"] = game()
        g.wait_for("the tutorial's lot", lot_shown, bound=90)
        seen["page"] = g.wait_for("the welcome page", page_shown, bound=30, name="welcome")

    def turning_the_view():
        g = seen["game"]
        g.key("period")
        next_page(g, "choose-who")

    def choosing_who_to_direct():
        g = seen["game"]
        g.click(*OTHER_FACE)
        g.move(*AWAY)
        next_page(g, "order")

    def an_order_at_the_fridge():
        g = seen["game"]
        before = g.capture()
        g.click(*FRIDGE_TURNED)
        x, y = FRIDGE_TURNED

        def entry_above(shot):
            # The menu's first entry stands above the point clicked.
            rows = [r for r in range(y - 20, y - 120, -1) if near(shot.pixel(x, r), PIE_LABEL, 6)]
            return (x, rows[0] - 3) if len(rows) >= 6 and shot.differing(before, (x - 40, y - 40, x + 40, y + 40)) else False

        entry = g.wait_for("the fridge's menu", entry_above, bound=10, name="fridge-menu")
        g.click(*entry)
        g.move(*AWAY)
        next_page(g, "eating", bound=40)

    def buy_mode_by_f2():
        g = seen["game"]
        g.key("F2")
        next_page(g, "catalogue")

    def buying_and_placing():
        g = seen["game"]
        g.click(*FIRST_ITEM)
        time.sleep(0.5)
        g.move(*SPOT)
        time.sleep(0.3)
        before = g.capture()
        g.click(*SPOT)
        g.move(*AWAY)
        g.wait_for("the object paid for", lambda s: s.differing(before, FUNDS) > 20, bound=20)
        next_page(g, "bought")

    def build_mode_by_f3():
        g = seen["game"]
        g.key("F3")
        next_page(g, "wall-tool")

    def a_wall_dragged():
        g = seen["game"]
        g.click(*WALLS_TOOL)
        time.sleep(0.5)
        g.drag(*WALL_FROM, *WALL_TO, steps=12)
        g.move(*AWAY)
        next_page(g, "wall-built")

    def live_mode_by_f1():
        g = seen["game"]
        g.key("F1")
        next_page(g, "last-page")

    def on_their_own():
        g = seen["game"]
        left, top, right, bottom = PAGE
        shot = seen["page"]
        buttons = [(y, r) for y in range(top, bottom) for r in page_button_runs(shot, y, left, right)
                   if r[1] - r[0] >= 40]
        if not buttons:
            raise JourneyFailed("the last page has no OK (%s)" % shot.path)
        y, (x0, x1) = buttons[len(buttons) // 2]
        g.click((x0 + x1) // 2, y)
        g.move(*AWAY)
        seen["end"] = g.wait_for("the page gone", lambda s: not page_shown(s), bound=20, name="on-their-own")

    def saved_and_quit():
        g = seen["game"]
        g.key("q")
        g.wait_for("the quit question", find_box, bound=20, name="quit-question")
        code = g.answer_until_exit(lambda box: 0)
        if code != 0:
            raise JourneyFailed("the game ended with exit %d" % code)

    def no_tutorial_again():
        g = game()
        g.opens_paused("the tutorial's lot again", lot_shown)
        # The welcome page stood there by the lot's second game minute the
        # first time: the game plays on in the journey's moments, each looked
        # at paused, until its clock has turned over AGAIN_MINUTES times,
        # and no page shows; the wall built is there.
        turns = [g.capture()]

        def minutes_on(shot):
            if page_shown(shot):
                g.keep(shot, "failed-page-again")
                raise JourneyFailed("a tutorial page showed again (%s)" % shot.path)
            if shot.differing(turns[-1], CLOCK) > 0:
                turns.append(shot)
            return len(turns) > AGAIN_MINUTES

        again = g.advance("the clock %d minutes on" % AGAIN_MINUTES, minutes_on, bound=120, name="no-tutorial")
        walls = again.count(WALL, WALL_BOX, 8)
        if walls < 300:
            raise JourneyFailed("the wall built is not there (%d wall pixels, %s)" % (walls, again.path))
        g.quit_unsaved()

    steps = [
        ("the tutorial's lot opens with its welcome page", welcome_page),
        ("'.' turns the view and the next page comes", turning_the_view),
        ("a click on the other face directs them, and the next page comes", choosing_who_to_direct),
        ("a snack ordered at the fridge: the person eats and the next page comes", an_order_at_the_fridge),
        ("F2 opens buy mode and the catalogue's page comes", buy_mode_by_f2),
        ("an object bought and placed, and the next page comes", buying_and_placing),
        ("F3 opens build mode and the wall tool's page comes", build_mode_by_f3),
        ("a wall dragged with the wall tool, and the next page comes", a_wall_dragged),
        ("F1 goes back to live mode and the last page comes", live_mode_by_f1),
        ("the last page's OK leaves the player on their own", on_their_own),
        ("q and Yes save and the game ends", saved_and_quit),
        ("started again, the lot shows no tutorial and keeps the wall", no_tutorial_again),
    ]

    return j.run(steps)


if __name__ == "__main__":
    sys.exit(main())
