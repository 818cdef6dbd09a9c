#!/usr/bin/env python3
"""What a person holds and whom the view follows, by real input: lot 1
played in a window at the X screen's middle with xdotool's keys and clicks,
each step judged on a screen capture.

    person_seams_journey.py TOVA DATA_ROOT WORK_FOLDER low|default

The people's own choices are off from the start (the free will option), so
only the player's orders are done; the people are drawn at the low
character detail (by their textures alone) or at the default one. From the
lot's first look the game is paused and plays only in the journey's
moments (the pause key pressed twice with the game stopped), so it never
moves on while a capture is taken. The console, opened by its keys, turns
their needs off and sets the clock to ten, past the hour the car pool takes
the grown-ups to work: nobody leaves the lot before the next morning. Bert
is sent out onto the lawn; once he stands there, Ann cooks at the stove and
takes a plate from it as the meal is done. Close up, her face clicked to
bring her to the view's middle, the game plays in moments until she holds
the plate: the plate's blue rim, white china and stew show beside her at
her hand's height, none of it by her feet. At the default detail the
selected person is drawn see-through, as her highlight asks: there Ann is
found at the stove and with the plate in her own colours, Bert chosen by
his face, and chosen again by hers for her orders and her queue. With the walls cut away and the
pointer off the lot, the walls are down in front of the room of the person
the view follows: Ann's, her face framed as the selected one; a right click
on Bert's face brings them up again in front of hers, while she stays
selected; one on her face brings them back as they were. Exit 0 when every step passed, 1 at the first that did not, 77
(skipped) only when no X server can be started.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from journey import Journey, JourneyFailed, changed, lot_shown, near, say  # noqa: E402


# Window points of the 800x600 game on lot 1 as it opens.
VIEW = (0, 0, 800, 420)                        # the lot above the panel
STOVE = (414, 161)
ENTRY_ABOVE = 50                               # a pie's one entry above the click
AWAY = (600, 380)                              # lawn, nothing under it
OFF_LOT = (30, 30)                             # grass beyond the lot: the view lets go of the rooms there
PIE_TEXT = (0, 40, 140)                        # the pie menu's entry texts
ICON_TOP, ICON_LEFT, ICON_STEP = 36, 36, 50    # inside the queue's first icon cell
FACE_ANN, FACE_BERT = (251, 527), (297, 527)
FACE_FRAME = (255, 222, 82)                    # the selected face's frame
CUTAWAY_BUTTON, ZOOM_IN, ZOOM_OUT = (89, 510), (36, 530), (36, 576)
HOUSE = (0, 90, 800, 320)                      # the lot at the lowest zoom, above a face's popup
PLATE_PIXELS = 8
AT_STOVE = (385, 135, 420, 195)                # where the cook stands at the lowest zoom
ICON_CELL = (ICON_LEFT, ICON_TOP, ICON_LEFT + 37, ICON_TOP + 37)
LAWN = (304, 356)                              # the lot's lawn, far from the house
ON_LAWN = (264, 290, 344, 372)                 # a person standing there, at the lowest zoom
DETAILS = ("low", "default")                   # the people's detail: the switch's low, or none


def pie_entries(shot):
    """The middles of the open pie menu's entry texts, top to bottom: the
    entry colour's pixels gathered into patches 12 pixels apart at most."""
    patches = []
    left, top, right, bottom = VIEW
    for y in range(top, bottom, 2):
        for x in range(left, right, 2):
            if near(shot.pixel(x, y), PIE_TEXT, 10):
                for patch in patches:
                    if patch[0] - 12 <= x <= patch[2] + 12 and patch[1] - 12 <= y <= patch[3] + 12:
                        patch[0], patch[1] = min(patch[0], x), min(patch[1], y)
                        patch[2], patch[3] = max(patch[2], x), max(patch[3], y)
                        patch[4] += 1
                        break
                else:
                    patches.append([x, y, x, y, 1])
    return sorted(((p[0] + p[2]) // 2, (p[1] + p[3]) // 2) for p in patches if p[4] >= 10)


def pictured(shot, cell=0):
    """Pixels of queue icon cell `cell` that are neither lawn nor the empty
    cell's grey: the picture of what the order is done with."""
    n = 0
    for y in range(ICON_TOP, ICON_TOP + 37):
        for x in range(ICON_LEFT + ICON_STEP * cell, ICON_LEFT + ICON_STEP * cell + 37):
            r, g, b = shot.pixel(x, y)
            n += not (g >= b + 30 and g + 10 >= r and r < 160) and (r, g, b) != (40, 40, 40)
    return n


def queue_empty(shot):
    return sum(pictured(shot, cell) for cell in range(4)) < 50


def framed(shot, face):
    x, y = face
    return shot.count(FACE_FRAME, (x - 24, y - 24, x + 24, y + 24), 40) > 60


def selected_teal(c):
    r, g, b = c
    return g >= 150 and b >= 120 and r <= 80


def own_colours(c):
    """Ann's own colours at the default detail, lit: her pink shirt, her
    dark blue jeans and her auburn hair; not the lawn, nor the see-through
    blue of a selected person."""
    r, g, b = c
    shirt = r >= 120 and r - g >= 70 and b - g >= 5 and b <= 120
    jeans = 30 <= b <= 120 and b - r >= 25 and b - g >= 12 and r <= 70
    hair = r >= 150 and r - g >= 70 and g - b >= 40
    return shirt or jeans or hair


def rim_blue(c):
    r, g, b = c
    return b >= 120 and b - r >= 80 and b - g >= 50


def china_white(c):
    r, g, b = c
    return min(r, g, b) >= 150 and max(r, g, b) - min(r, g, b) <= 14


def shirt_blue(c):
    """Bert's shirt; neither the grass nor Ann's selected colour."""
    r, g, b = c
    return r <= 90 and 95 <= g <= 145 and b >= 160 and b - g >= 40 and b - r >= 90


def bert_on_lawn(shot):
    return counted(shot, ON_LAWN, shirt_blue) > 15


def stew_brown(c):
    r, g, b = c
    return r >= 110 and r - g >= 50 and g - b >= 20


def counted(shot, box, test, before=None):
    """Pixels of the box in the colour `test` holds for; with a capture
    `before`, only those that were not drawn so in it."""
    left, top, right, bottom = box
    return sum(1 for y in range(max(0, top), min(420, bottom)) for x in range(max(0, left), min(800, right))
               if test(shot.pixel(x, y)) and (before is None or not test(before.pixel(x, y))))


def body(shot, colour):
    """The box of Ann's body close up: her pixels in `colour` (the colour
    the game draws the selected person in at the low detail, her own at the
    default one), in rows of three or more, so that a stray pixel beside
    her never stretches it."""
    rows = {}
    for y in range(0, 420, 2):
        xs = [x for x in range(200, 600, 2) if colour(shot.pixel(x, y))]
        if len(xs) >= 3:
            rows[y] = xs
    if sum(len(xs) for xs in rows.values()) < 30:
        return None
    return (min(min(xs) for xs in rows.values()), min(rows), max(max(xs) for xs in rows.values()) + 2,
            max(rows) + 2)


def plate_at_hand(shot, before, colour, tell=False):
    """The plate's blue rim, white china and stew beside the upper two
    thirds of the selected person's drawn arms and legs, where the hands
    are, and no rim or china by the feet; only what the capture `before`
    the plate (the same view) did not show there counts, so the fridge's
    and the stove's white beside her never pass for china."""
    box = body(shot, colour)
    if box is None:
        return "Ann not in view" if tell else False
    left, top, right, bottom = box
    tall = bottom - top
    hand = (left - 20, top - 10, right + 20, top + tall * 2 // 3)
    feet = (left - 20, bottom - tall // 6, right + 20, bottom + 6)
    rim, china = counted(shot, hand, rim_blue, before), counted(shot, hand, china_white, before)
    stew = counted(shot, hand, stew_brown, before)
    low = counted(shot, feet, rim_blue, before) + counted(shot, feet, china_white, before)
    if tell:
        return "%d rim, %d china and %d stew pixels at the hand, %d by the feet" % (rim, china, stew, low)
    return rim >= PLATE_PIXELS and china >= PLATE_PIXELS and stew >= PLATE_PIXELS and low == 0


def main():
    j = Journey(__doc__, parts=DETAILS)
    # Nobody chooses for themselves from the first moment: only the
    # player's orders are done, whatever the people would have begun before
    # a console line could reach them.
    detail = ["-chardtl", "low"] if j.part == "low" else []
    g = j.game(j.copy(), ["-skip_intro", "-house:1", "-freewill", "off"] + detail)
    # At the default detail the selected person is drawn see-through, as
    # her highlight asks: there Ann is looked at in her own colours with
    # Bert selected, and chosen again by her face for her orders and queue.
    own = j.part == "default"
    colour = own_colours if own else selected_teal

    def select(face, who):
        """The person chosen by a click on her face, unless she is the
        selected one already (a click on her face would bring the view to
        her); the game paused, the view stays where it is."""
        if not framed(g.capture(), face):
            g.click(*face)
            g.move(*AWAY)
            g.wait_for(who + "'s face framed", lambda s: framed(s, face), bound=20)

    def choose(thing, entry, what):
        g.click(*thing)
        g.wait_for("the pie menu of " + what, lambda s: len(pie_entries(s)) > 0, bound=20)
        g.click(*entry)
        g.move(*AWAY)

    def zoom(button, what):
        """Two clicks on a magnifier, each waited for on the view."""
        for _ in range(2):
            before = g.capture()
            g.click(*button)
            g.move(*AWAY)
            g.wait_for(what, changed(before, VIEW, 0.3), bound=20)

    def the_lot_opens_with_the_walls_cut_away():
        # From here the game plays only in the journey's moments.
        g.opens_paused("lot 1", lot_shown, name="lot1")
        # No need falls to its worst, which would make Ann drop the order
        # she is carrying out.
        g.console("motives off")
        # Past the car pool's hour: the lot keeps its grown-ups all day, in
        # the same daylight as the morning's.
        g.console("set_hour 10")
        # Bert is sent out onto the lawn first, out of her way, for the cut
        # walls to follow him there.
        select(FACE_BERT, "Bert")
        choose(LAWN, (LAWN[0], LAWN[1] - ENTRY_ABOVE), "the lawn")
        g.advance("Bert's walk queued", lambda s: pictured(s) > 100, bound=60, name="bert-out")
        # Ann is ordered in once he stands there, his walk gone from his
        # queue: the two never meet in the door. He is looked for with Ann
        # selected, in his own colours.
        g.advance("Bert's walk over", queue_empty, bound=180)
        select(FACE_ANN, "Ann")
        g.advance("Bert standing on the lawn", bert_on_lawn, bound=60, name="bert-standing")
        g.click_seen(CUTAWAY_BUTTON, "the cutaway walls button pressed", (0, 480, 230, 600), share=0.001)
        g.move(*AWAY)

    def ann_cooks():
        choose(STOVE, (STOVE[0], STOVE[1] - ENTRY_ABOVE), "the stove")
        queued = g.advance("Ann's cooking queued", lambda s: pictured(s) > 400, bound=60, name="ann-cooks")
        if own:
            # Her own colours where the cook stands, which were not there
            # while she was ordered; then she is chosen again for her queue.
            select(FACE_BERT, "Bert")
            g.advance("Ann at the stove", lambda s: counted(s, AT_STOVE, own_colours, queued) > 15, bound=180,
                      name="ann-at-stove")
            select(FACE_ANN, "Ann")
        else:
            g.advance("Ann at the stove", lambda s: counted(s, AT_STOVE, selected_teal) > 40, bound=180,
                      name="ann-at-stove")

    def a_plate_is_taken_from_the_stove():
        # The meal is cooked when its icon leaves the queue; the plate is
        # chosen in the same paused moment, while Ann still stands where one
        # is taken. A pie menu opened before would make her leave the meal.
        cooking = g.capture()
        g.advance("the meal cooked", lambda s: s.differing(cooking, ICON_CELL) > 400, bound=300,
                  name="meal-cooked")
        g.click(*STOVE)
        shot = g.wait_for("the stove's pie menu", lambda s: len(pie_entries(s)) > 0, bound=20,
                          name="stove-two-entries")
        entries = pie_entries(shot)
        say("  the stove's entries at %s" % entries)
        if len(entries) != 2:
            raise JourneyFailed("the stove offers %d entries, not its meal and a plate (%s)" %
                                (len(entries), shot.path))
        # The second entry, "Have a plate", is the lower one.
        g.click(*max(entries, key=lambda p: p[1]))
        g.move(*AWAY)
        g.advance("Ann's plate queued", lambda s: pictured(s) > 400, bound=60, name="plate-queued")

    def still_on_ann(what, name=None):
        """Waits until the paused game's view stands still around Ann: her
        body drawn where it was in the capture before and nothing from her
        head down changed. The arrow over her head spins while the game is
        paused, so the rows above it are not compared."""
        last = [g.capture()]

        def settled(shot):
            before, last[0] = last[0], shot
            box = body(shot, colour)
            return (box is not None and box == body(before, colour) and
                    shot.differing(before, (0, box[1], 800, 420)) < 200)

        return g.wait_for(what, settled, bound=30, name=name)

    def the_plate_shows_at_her_hand():
        # Close up, paused, her face clicked brings her to the view's
        # middle; then the game plays in moments, each looked at while it
        # is paused, until she holds the plate.
        g.pause()
        zoom(ZOOM_IN, "the view zoomed in")
        if own:
            # The view follows the selected person as the game plays: after
            # each moment her face brings it back to her, and Bert is chosen
            # again, the game paused, the view staying on her.
            def on_ann(name=None):
                select(FACE_ANN, "Ann")
                g.click(*FACE_ANN)
                g.move(*AWAY)
                g.wait_still("the view still on Ann", VIEW, most=800)
                select(FACE_BERT, "Bert")
                return still_on_ann("the view still on Ann, Bert selected", name=name)

            before = on_ann("before-the-plate")

            def with_plate(shot):
                still = on_ann()
                return still if plate_at_hand(still, before, colour) else False

            g.advance("the plate at Ann's hand", with_plate, bound=240, name="plate-seen")
        else:
            g.click(*FACE_ANN)
            g.move(*AWAY)
            before = still_on_ann("the view still on Ann at the stove", name="before-the-plate")
            g.advance("the plate at Ann's hand", lambda s: plate_at_hand(s, before, colour), bound=240,
                      name="plate-seen")
        shot = still_on_ann("the view still on Ann", name="plate-in-hand")
        say("  Ann drawn in %s: %s" % (body(shot, colour), plate_at_hand(shot, before, colour, True)))
        if not plate_at_hand(shot, before, colour):
            raise JourneyFailed("the plate is not at Ann's hand (%s)" % shot.path)

    def a_right_click_on_a_face_moves_the_cutaway():
        zoom(ZOOM_OUT, "the view zoomed out")
        select(FACE_ANN, "Ann")
        # The pointer off the lot lets go of the rooms it rested on: the
        # walls are cut for the followed person's room alone, and the cut
        # grows with the room of every person followed until the pointer
        # leaves the lot again.
        last = [None]

        def settled(shot):
            still = last[0] is not None and shot.differing(last[0], HOUSE) < 100
            last[0] = shot
            return still

        def follow(face, what, test, name):
            g.click(*face, button=3)
            g.move(*OFF_LOT)
            last[0] = None
            return g.wait_for(what, lambda s: settled(s) and test(s), bound=30, name=name)

        g.move(*OFF_LOT)
        # Should he not stand there yet, the game plays until he does.
        g.advance("Bert on the lawn", bert_on_lawn, bound=120, name="bert-on-lawn")
        ann = g.wait_for("the walls cut for Ann's room", settled, bound=30, name="cut-for-ann")
        bert = follow(FACE_BERT, "the walls cut where Bert is", lambda s: s.differing(ann, HOUSE) > 1500,
                      "cut-for-bert")
        if not framed(bert, FACE_ANN):
            raise JourneyFailed("Ann is no longer the selected person (%s)" % bert.path)
        again = follow(FACE_ANN, "the walls cut for Ann's room again", lambda s: s.differing(ann, HOUSE) < 100,
                       "cut-for-ann-again")
        say("  %d pixels of the lot differ following Bert, %d following Ann again" %
            (bert.differing(ann, HOUSE), again.differing(ann, HOUSE)))

    steps = [
        ("the lot opens with the walls cut away and Bert goes out", the_lot_opens_with_the_walls_cut_away),
        ("Ann cooks", ann_cooks),
        ("a plate is taken from the stove", a_plate_is_taken_from_the_stove),
        ("the plate shows at her hand", the_plate_shows_at_her_hand),
        ("a right click on a face moves the cutaway", a_right_click_on_a_face_moves_the_cutaway),
    ]
    return j.run(steps)


if __name__ == "__main__":
    sys.exit(main())
