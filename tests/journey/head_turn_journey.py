#!/usr/bin/env python3
"""A seated person's head turned round to the television, by real input:
lot 1 played in a window at the X screen's middle with xdotool's keys and
clicks, each step judged on a screen capture.

    head_turn_journey.py TOVA DATA_ROOT WORK_FOLDER low|default

The game starts with the people's free will off, its people drawn at the
low character detail (by their textures alone) or at the default one. At
the default detail the selected person is drawn see-through, as her
highlight asks, so there Ann is looked at in her own colours with Bert
chosen by his face after each time her face brought the view to her. The console, opened by
its keys, turns their own choices and needs off, so only the player's
orders are done, and sets the clock back to five, hours before Ann's car
pool. With the walls down Ann is sent to sit on the dining chair by the
table that turns her back to the view, the television a quarter round to
her left.
From the lot's first look the game is paused and plays only in the
journey's moments (the pause key pressed twice with the game stopped), so
it never moves on while a capture is taken. Close up, with the view brought
to her by her face: seated, she looks round at the set, her cheek and face
showing beside her hair where the back of her head showed, and still does
two of the game's minutes later. In buy mode the set is sold; back in live mode, still
seated on the same chair, her head comes round to the front: only the back
of her hair shows. Exit 0 when every step passed, 1 at the first that did
not, 77 (skipped) only when no X server can be started.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from journey import Journey, JourneyFailed, changed, lot_shown, say  # noqa: E402

# Window points of the 800x600 game on lot 1.
VIEW = (0, 0, 800, 420)                        # the lot above the panel
WALLS_DOWN, ZOOM_IN = (112, 520), (37, 532)
FACE_ANN, FACE_BERT = (251, 527), (297, 527)
FACE_FRAME = (255, 222, 82)                    # the selected face's frame
AWAY = (700, 30)                               # the lawn beyond the house, nothing under it
CHAIR = (416, 203)                             # the chair at tile (6, 5), before zooming in
ENTRY_ABOVE = 50                               # a pie's one entry above the click
PIE_TEXT = (0, 40, 140)                        # the pie menu's entry texts
ICON_CELL = (36, 36, 73, 73)                   # the queue's first icon
CLOCK = (95, 528, 150, 546)                    # the view control's clock
# Close up, with the view brought to Ann by her face:
TELEVISION = (275, 310)                        # the set, down to her left
SET_PLACE = (225, 255, 325, 385)               # where it stands
PANEL = (230, 505, 790, 595)                   # the mode's panel
SELL_LINE = (510, 560)                         # buy mode's sell line, while the set is taken up
SEARCH = (320, 100, 480, 260)                  # where her head is
SEATED_TOP = 160                               # her hair's top row seated (standing it is some 30 higher)
MIDDLE, OFF_MIDDLE = 401, 25                   # her head's column once the view is brought to her, and leeway
TURNED_FACE, AHEAD_FACE = 40, 20               # face pixels beside the hair: turned (63-85 seen), and ahead (4-12)
LEAST_HAIR = 100
DETAILS = ("low", "default")                   # the people's detail: the switch's low, or none


def framed(shot, face):
    x, y = face
    return shot.count(FACE_FRAME, (x - 24, y - 24, x + 24, y + 24), 40) > 60


def pie_shown(shot):
    """The pie's one entry text above the chair clicked."""
    x, y = CHAIR
    return shot.count(PIE_TEXT, (x - 40, y - ENTRY_ABOVE - 15, x + 40, y - ENTRY_ABOVE + 15), 10) >= 10


def queued(shot):
    """The queue's first cell holds a picture: neither lawn nor empty grey."""
    left, top, right, bottom = ICON_CELL
    n = 0
    for y in range(top, bottom):
        for x in range(left, right):
            r, g, b = shot.pixel(x, y)
            n += not (g >= b + 30 and g + 10 >= r and r < 160) and (r, g, b) != (40, 40, 40)
    return n > 100


def selected_hair(c):
    """Ann's hair while she is selected at the low detail (her texture
    alone, tinted): dark green; neither the olive lawn nor her skin."""
    r, g, b = c
    return r <= 90 and b <= 90 and g >= r + 35 and g >= b + 30


def selected_skin(c):
    """The colour the game draws the selected person's skin in."""
    r, g, b = c
    return g >= 150 and b >= 120 and r <= 80


def own_hair(c):
    """Ann's own auburn hair, lit: red well over green well over blue;
    neither her pink shirt (blue over green) nor the chairs' red seats."""
    r, g, b = c
    return r >= 70 and r - g >= 40 and g - b >= 25 and b <= 50


def own_skin(c):
    """Ann's own face, lit or in her own shade as she looks round: red
    over green over blue; not the fridge's grey, the dark counter behind
    her or her hair's light strands."""
    r, g, b = c
    return r >= 115 and 18 <= r - g <= 65 and 10 <= g - b <= 50 and g >= 80


class Head:
    """Ann's head as a capture shows it: the box of her hair and the skin
    beside it, her cheek and face when she looks round."""

    def __init__(self, shot, hair, skin):
        left, top, right, bottom = SEARCH
        spots = [(x, y) for y in range(top, bottom) for x in range(left, right) if hair(shot.pixel(x, y))]
        # A pixel or two of the hair's colour in a row (the chair's wood
        # beside her) is not her hair: only rows of three or more count.
        rows = {}
        for _, y in spots:
            rows[y] = rows.get(y, 0) + 1
        spots = [p for p in spots if rows[p[1]] >= 3]
        self.hair = len(spots)
        self.box = None
        self.face = 0
        if self.hair < LEAST_HAIR:
            return
        xs, ys = [p[0] for p in spots], [p[1] for p in spots]
        self.box = (min(xs), min(ys), max(xs) + 1, max(ys) + 1)
        l, t, r, b = self.box
        self.face = sum(1 for y in range(t, b) for x in range(l - 4, r + 4) if skin(shot.pixel(x, y)))

    def seated(self):
        # Her head where the view brought it: a view still on its way gives
        # another part of the lot, and its head-high rows are no seat.
        if self.box is None:
            return False
        l, t, r, _ = self.box
        return t >= SEATED_TOP and abs((l + r) // 2 - MIDDLE) <= OFF_MIDDLE

    def turned(self):
        return self.seated() and self.face >= TURNED_FACE

    def ahead(self):
        return self.seated() and self.face <= AHEAD_FACE

    def __str__(self):
        return "hair %d pixels in %s, %d face pixels beside it" % (self.hair, self.box, self.face)


def main():
    j = Journey(__doc__, parts=DETAILS)
    # Without free will from the first tick: on a busy machine the console
    # comes seconds after the lot opens, time enough for Bert to walk in
    # and draw Ann into a talk that drops the player's order.
    detail = ["-chardtl", "low"] if j.part == "low" else []
    own_colours = j.part == "default"
    hair, skin = (own_hair, own_skin) if own_colours else (selected_hair, selected_skin)
    g = j.game(j.copy(), ["-skip_intro", "-house:1", "-freewill", "off"] + detail)
    seen = {}

    def on_ann(name=None):
        """The paused view brought to Ann by her face and left to settle;
        that capture. At the default detail Bert is then chosen by his
        face: there the selected person is drawn see-through, as her
        highlight asks, so Ann is looked at in her own colours while he is
        the selected one (the game paused, the view stays on her)."""
        if own_colours and not framed(g.capture(), FACE_ANN):
            # A click on the face of a person not selected selects her; the
            # next one brings the view to her.
            g.click(*FACE_ANN)
            g.wait_for("Ann's face framed", lambda s: framed(s, FACE_ANN), bound=20)
        g.click(*FACE_ANN)
        g.move(*AWAY)
        # Close up the arrow spinning over her head alone changes some
        # hundreds of pixels from one capture to the next.
        still = g.wait_still("the view still on Ann", VIEW, name=None if own_colours else name, most=800)
        if not own_colours:
            return still
        g.click(*FACE_BERT)
        g.move(*AWAY)
        g.wait_for("Bert's face framed", lambda s: framed(s, FACE_BERT), bound=20)
        return g.wait_still("the view still on Ann, Bert selected", VIEW, name=name, most=800)

    def the_lot_opens_early_with_the_walls_down():
        # From here the game plays only in the journey's moments.
        g.opens_paused("lot 1", lot_shown, name="lot1")
        # Nobody chooses for themselves and no need sends anyone elsewhere;
        # five o'clock leaves hours before the car pool takes Ann to work.
        g.console("autonomy 0")
        g.console("motives off")
        g.console("set_hour 5")
        g.click_seen(WALLS_DOWN, "the walls down", VIEW, share=0.01)
        g.move(*AWAY)

    def ann_is_sent_to_the_chair():
        g.click(*CHAIR)
        g.wait_for("the chair's pie menu", pie_shown, bound=20, name="chair-pie")
        g.click(CHAIR[0], CHAIR[1] - ENTRY_ABOVE)
        g.move(*AWAY)
        g.advance("Ann's sitting queued", queued, bound=60, name="sit-queued")

    def close_up():
        for _ in range(2):
            before = g.capture()
            g.click(*ZOOM_IN)
            g.move(*AWAY)
            g.wait_for("the view zoomed in", changed(before, VIEW, 0.3), bound=20)

    def seated_she_looks_round_at_the_television():
        # After each of the game's moments her face clicked brings her to
        # the view's middle, wherever her walk took her, until she is seen
        # seated with her head turned.
        def turned(shot):
            still = on_ann()
            return still if Head(still, hair, skin).turned() else False

        # Moments of two seconds: her walk takes a few of the game's
        # minutes, and her sitting many more.
        shot = g.advance("Ann seated with her head turned", turned, bound=240, name="head-turned", moment=2.0)
        head = Head(shot, hair, skin)
        say("  seated, looking round: %s" % head)
        seen["turned"] = (shot, head)

    def and_keeps_looking_while_the_game_runs_on():
        # Two turns of the clock's minutes: a glance would long be over.
        turns = [g.capture()]

        def two_minutes_on(shot):
            if shot.differing(turns[-1], CLOCK) > 0:
                turns.append(shot)
            return len(turns) > 2

        g.advance("the clock two minutes on", two_minutes_on, bound=120)
        shot = on_ann("still-turned")
        head = Head(shot, hair, skin)
        say("  two of the game's minutes on: %s" % head)
        if not head.turned():
            raise JourneyFailed("Ann's head did not stay turned (%s; %s)" % (head, shot.path))

    def the_television_is_sold():
        before = g.capture()
        g.key("F2")
        buy = g.wait_for("buy mode's panel", changed(before, PANEL, 0.2), bound=20, name="buy-mode")
        # The set clicked is taken up: the panel gives way to the line that
        # sells it, and a click on that line sells it.
        g.click(*TELEVISION)
        g.move(*AWAY)
        g.wait_for("the line that sells the set", changed(buy, PANEL, 0.2), bound=20, name="set-taken-up")
        g.click(*SELL_LINE)
        g.move(*AWAY)
        g.key("F1")
        g.wait_for("live mode", lot_shown, bound=20)
        shot = g.wait_for("the set gone from its place", changed(before, SET_PLACE, 0.3), bound=20, name="set-sold")
        say("  the set's place: %d of its pixels differ from before" % shot.differing(before, SET_PLACE))

    def her_head_comes_round_to_the_front():
        turned_shot, turned = seen["turned"]
        l, t, r, b = turned.box
        around_head = (l - 4, t, r + 4, b)

        def same_seat(head):
            return (head.seated() and abs(head.box[1] - turned.box[1]) <= 6 and
                    abs(head.box[0] - turned.box[0]) <= 10)

        def come_round(head):
            # Seen from behind, only the back of her hair shows.
            return same_seat(head) and head.ahead()

        def ahead(shot):
            still = on_ann()
            return still if come_round(Head(still, hair, skin)) else False

        shot = g.advance("Ann's head ahead", ahead, bound=60, name="head-ahead")
        head = Head(shot, hair, skin)
        say("  seated, the set gone: %s" % head)
        if not same_seat(head):
            raise JourneyFailed("Ann is not on the same seat: hair at %s, before at %s (%s)" %
                                (head.box, turned.box, shot.path))
        if not come_round(head):
            raise JourneyFailed("Ann's head is not ahead with the set gone (%s; %s)" % (head, shot.path))
        say("  %d pixels of her head differ" % shot.differing(turned_shot, around_head))

    steps = [
        ("the lot opens at five with the walls down", the_lot_opens_early_with_the_walls_down),
        ("Ann is sent to the dining chair", ann_is_sent_to_the_chair),
        ("close up", close_up),
        ("seated, she looks round at the television", seated_she_looks_round_at_the_television),
        ("and keeps looking while the game runs on", and_keeps_looking_while_the_game_runs_on),
        ("the television is sold in buy mode", the_television_is_sold),
        ("her head comes round to the front", her_head_comes_round_to_the_front),
    ]
    return j.run(steps)


if __name__ == "__main__":
    sys.exit(main())
