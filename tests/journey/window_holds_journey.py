#!/usr/bin/env python3
"""Every window of the game holds the clicks that land on it, by real
input: the game in a window, each window opened in turn by the player's
mouse and keys and clicked with xdotool on its body, just inside its four
corners and at the middle of each edge (a right click and a wheel turn on
its body too), judged on screen captures and on the album's folder.

    window_holds_journey.py TOVA DATA_ROOT WORK_FOLDER lot|build|neighbourhood

On lot 1 paused, the lot part: the budget and help dialogs over live mode,
the live panel's empty parts, and zoomed in (the lot's ground under the
panels) the view control's empty parts, the quit question, the console's
help, the buy panel's and each options page's empty parts and the
tutorial's restart question. The build part: the build panel's empty parts
and the budget and help dialogs with the floor tool in hand, the empty
parts of the camera and options panels, and after a floor tile is laid the
question whether to save it. The neighbourhood part: an empty lot's box,
the quit question, the family bin, create-a-family over it and the
credits. A box is clicked clear of its buttons, and once beside it too (a
modal window lets nothing reach what lies around it); then it is answered
by its last button (Cancel or No). After each click, with the pointer back
where it rested and the game seen drawing frames since (what moves by
itself moved twice), the screen is as it was before the clicks (no pie
menu, which the next click would close again, no floor laid, the funds the
same, no lot entered; only the pixels that move by themselves are left
out), again once the window closed, and the album's folder holds as many
pictures as before. Exit 0 when every step passed, 1 at the first that did not, 77
(skipped) only when no X server can be started.
"""

import glob
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from journey import (BOX_FACE, PAUSED_BOX, TIP_FACE, Journey, JourneyFailed, changed,  # noqa: E402
                     console_closed, console_shown, find_box, lot_shown, near, neighbourhood_shown, say, without_waiting_family)

ZOOM_IN = (37, 532)
FUNDS = (140, 581)
HELP = (14, 590)
FLOOR_TOOL, FLOOR_ITEM = (337, 580), (580, 527)
LOT = (0, 0, 800, 500)                          # the lot above the panel
VIEW_BUTTON = (20, 555)                         # the view control's turn, lit under the pointer
LIT, PLAIN = 100, 20                            # a button's pixels that differ lit, and at most plain again
FUNDS_TEXT = (100, 572, 185, 591)               # the view control's funds
PANEL = (230, 500, 800, 600)                    # the mode's panel
# Pixels of the lot that may differ from the capture before the clicks: the
# selected person's spinning arrow where it was not caught moving, far fewer
# than a pie menu (thousands) or a floor tile (some five hundred).
LEFT_OVER = 150

BUDGET = (253, 122, 547, 477)
HELP_WINDOW = (125, 160, 673, 437)
BUDGET_OK, HELP_CLOSE = (400, 457), (399, 417)
CONSOLE_HELP, CONSOLE_HELP_CANCEL = (50, 50, 675, 350), (280, 311)
OPTION_TABS = {1: (254, 574), 2: (298, 574), 3: (342, 574)}
RESTART_TUTORIAL = (507, 589)
# The empty parts of the view control, the buy panel and each options page.
VIEW_CONTROL_EMPTY = [(150, 545), (170, 595), (5, 440), (60, 598)]
BUY_EMPTY = [(600, 575), (780, 560), (700, 592), (408, 530)]
OPTION_PAGE_EMPTY = {1: [(400, 520), (590, 540), (650, 592), (790, 590)],
                     2: [(400, 520), (700, 530), (700, 590), (790, 510)],
                     3: [(400, 520), (610, 530), (700, 590), (790, 595)]}
# The neighbourhood: an empty lot (its box), the tool buttons, and the
# family bin's and create-a-family's buttons.
SCREEN = (0, 0, 800, 600)
POND = (560, 75, 720, 205)                     # its ripples run in four frames
BELOW_CONSOLE = (0, 20, 800, 500)              # the lot below the console's line
EMPTY_LOT = (520, 380)
TOOL_BIN, TOOL_QUIT, TOOL_CREDITS = (267, 22), (464, 22), (146, 561)
BIN_CLOSE, NEW_FAMILY, FAMILY_CANCEL = (200, 541), (344, 552), (600, 541)
CREDITS, CREDITS_OK = (82, 62, 718, 538), (400, 507)
LOT_ONE = BESIDE_THE_CREDITS = (50, 220)       # on lot 1, beside the credits
CREDITS_FACE, CREDITS_FACE_AT = (57, 92, 139), (150, 100)
# The credits close by themselves once their last line has scrolled away;
# their first line alone takes longer than this to cross the box.
CREDITS_RUN_S = 8
# Their whole run takes about 30 s of wall clock from the click that opens
# them, longer on a busy machine (their clock never runs ahead of the
# wall's, and not at all while the game is stopped): a click goes, with the
# game stopped, only on credits seen open and opened less than this long
# ago, so they cannot end around it and let it through to the neighbourhood
# below (lot 1, beside them).
CREDITS_FRESH_S = 12


def inside(box, x, y):
    return box[0] <= x < box[2] and box[1] <= y < box[3]


def points_of(box):
    """The body, the corners and the edges' middles, two pixels inside."""
    left, top, right, bottom = box
    l, t, r, b = left + 2, top + 2, right - 3, bottom - 3
    cx, cy = (left + right) // 2, (top + bottom) // 2
    return [(cx, cy), (l, t), (r, t), (l, b), (r, b), (cx, t), (cx, b), (l, cy), (r, cy)]


# The bin's body is its list, whose press starts a new family: its empty
# parts are the strip under its title and its frame.
BIN_EMPTY = [(400, 52)] + points_of(SCREEN)[1:]


def main():
    j = Journey(__doc__, parts=("lot", "build", "neighbourhood"))
    root = j.copy()
    without_waiting_family(root)
    on_lot = j.part != "neighbourhood"
    # A button of the screen's own that lights under the pointer: the view
    # control's turn on a lot, the family bin's tool on the neighbourhood.
    screen_button = VIEW_BUTTON if on_lot else TOOL_BIN
    g = j.game(root, ["-skip_intro", "-house:1", "-freewill", "off"] if on_lot else ["-skip_intro"])

    def pictures():
        return len(glob.glob(os.path.join(root, "**", "PhotoAlbum", "*.jpg"), recursive=True))

    last_lit = []

    def hovered(proof, rest, plain):
        """The pointer onto the button at `proof` until it is seen lit under
        the pointer, then back at `rest` until it is seen plain as in the
        capture `plain`: the game has taken every gesture made before (it
        takes them in order) and drawn a frame after them, however busy the
        machine. The capture of it plain."""
        x, y = proof
        button = (x - 20, y - 12, x + 20, y + 12)
        g.move(*proof)
        shot = g.wait_for("the button at %s lit under the pointer" % (proof,),
                          lambda s: s.differing(plain, button) > LIT, bound=20)
        last_lit[:] = [shot]
        g.move(*rest)
        return g.wait_for("the button at %s plain again" % (proof,), lambda s: s.differing(plain, button) < PLAIN,
                          bound=20)

    def differ(a, b, mask):
        """Adds to the mask the pixels that differ between two captures,
        with those around them."""
        for y in range(a.height):
            at = y * a.width * 3
            row_a, row_b = a.rgb[at:at + a.width * 3], b.rgb[at:at + a.width * 3]
            if row_a == row_b:
                continue
            for x in range(a.width):
                if row_a[x * 3:x * 3 + 3] != row_b[x * 3:x * 3 + 3]:
                    for dy in (-1, 0, 1):
                        for dx in (-1, 0, 1):
                            mask.add((x + dx, y + dy))
        return mask

    def moving(rest, proof):
        """The pixels that change by themselves with the pointer at rest
        (the selected person's arrow spins while the game is paused, the
        pond ripples, the paused banner goes on its timer): those that
        differ between two captures with frames drawn between them; and the
        button at `proof` as it lights. The second capture and the pixels."""
        g.move(*rest)
        plain = g.capture()
        first = hovered(proof, rest, plain)
        second = hovered(proof, rest, plain)
        mask = differ(plain, last_lit[0], differ(first, second, set()))
        if on_lot:
            # The "Paused" words a mode change shows go on their own timer.
            mask |= {(x, y) for x in range(PAUSED_BOX[0], PAUSED_BOX[2]) for y in range(PAUSED_BOX[1], PAUSED_BOX[3])}
        return second, mask

    def tips(shot, before):
        """The tool tips `shot` shows on rows that differ from `before`,
        their faces, frames and text: a tip shows a while after the pointer
        rested on something and goes a while after it left, however long the
        game took, and is no click's doing (tips(before, shot) gives those
        gone since)."""
        boxes = []
        for y in range(shot.height):
            at = y * shot.width * 3
            if shot.rgb[at:at + shot.width * 3] == before.rgb[at:at + shot.width * 3]:
                continue
            for left, right in shot.runs(TIP_FACE, y, tolerance=6):
                if right - left >= 20:
                    boxes.append([left - 5, y - 5, right + 5, y + 6])
        merged = True
        while merged:
            merged = False
            for i in range(len(boxes)):
                for k in range(i + 1, len(boxes)):
                    a, b = boxes[i], boxes[k]
                    if a[0] <= b[2] and b[0] <= a[2] and a[1] <= b[3] and b[1] <= a[3]:
                        boxes[i] = [min(a[0], b[0]), min(a[1], b[1]), max(a[2], b[2]), max(a[3], b[3])]
                        del boxes[k]
                        merged = True
                        break
                if merged:
                    break
        return {(x, y) for l, t, r, b in boxes for x in range(l, r) for y in range(t, b)}

    def differing(a, b, mask, box):
        left, top, right, bottom = box
        n = 0
        for y in range(top, bottom):
            at = y * a.width * 3
            row_a, row_b = a.rgb[at:at + a.width * 3], b.rgb[at:at + a.width * 3]
            if row_a == row_b:
                continue
            for x in range(left, right):
                if (x, y) not in mask and not (box == SCREEN and inside(POND, x, y)) and \
                        row_a[x * 3:x * 3 + 3] != row_b[x * 3:x * 3 + 3]:
                    n += 1
        return n

    def held(name, clicks, rest, proof, region=LOT, own=None, renewed=None):
        """Clicks every point, and after each click (a right click and a
        wheel turn on the first point too), the pointer back at `rest` and
        the game seen to have taken it (the button at `proof` lit under the
        pointer and plain again), compares the screen with the one before
        the clicks (outside the window's `own` rectangle, when its face
        changes by itself): a pie menu a passing click opened is seen before
        the next click closes it. A window that closes by itself after a
        while (the credits) is given as `renewed`: a function that opens it
        again when it closed on its own and says whether it did; the click
        it closed around is made again."""
        def baseline():
            while True:
                if renewed:
                    renewed()
                try:
                    before, mask = moving(rest, proof)
                    break
                except JourneyFailed:
                    if not (renewed and renewed()):
                        raise
            if own:
                mask |= {(x, y) for x in range(own[0], own[2]) for y in range(own[1], own[3])}
            return before, mask

        before, mask = baseline()
        held_pictures = pictures()
        plain = before
        most = 0
        gestures = [(point, 1) for point in clicks] + [(clicks[0], 3), (clicks[0], 4)]
        number = 0
        while number < len(gestures):
            point, button = gestures[number]
            number += 1
            if renewed:
                # The window is opened again (and the screen around it is as
                # before) until a click goes on it as seen open and fresh.
                renewed(fresh=True)
                if not g.click_held(*point, still=lambda shot: renewed(fresh=True, shot=shot) is False,
                                    button=button):
                    number -= 1
                    continue
            else:
                g.click(*point, button=button)
            g.move(*rest)
            try:
                after = hovered(proof, rest, plain)
            except JourneyFailed as unseen:
                if renewed and renewed():
                    number -= 1  # closed by itself around the click: made again
                    before, mask = baseline()
                    plain = before
                    continue
                # A pie menu a passing click opened takes the pointer: the
                # button never lights, and the pie is what the capture shows.
                after = g.capture()
                if differing(before, after, mask | tips(after, before) | tips(before, after), region) <= LEFT_OVER:
                    raise unseen
            n = differing(before, after, mask | tips(after, before) | tips(before, after), region)
            funds = differing(before, after, set(), FUNDS_TEXT) if region != SCREEN else 0
            most = max(most, n)
            if n > LEFT_OVER or funds > 0:
                g.keep(before, name + "-before")
                g.keep(after, "%s-clicked-%d" % (name, number))
                raise JourneyFailed("%s %d of the %s at %s changed %d pixels of the lot and %d of the funds (%s)" %
                                    (("click", "middle click", "right click", "wheel turn")[button - 1], number,
                                     name, point, n, funds, after.path))
            if pictures() != held_pictures:
                raise JourneyFailed("click %d of the %s at %s took a picture" % (number, name, point))
        g.keep(after, name + "-clicked")
        say("  %s: after each of %d clicks at most %d pixels of the lot changed (of those that do not move by "
            "themselves), none of the funds, %d pictures" % (name, len(gestures), most, pictures()))

    def dialog(name, opener, box, closer):
        """Opens the dialog by its button, clicks it and closes it by its
        closing button `closer`."""
        before = g.capture()
        g.click(*opener)
        g.wait_for(name + " open", changed(before, box, 0.3), bound=20, name=name)
        # The pointer rests just inside the top edge: resting on a row would
        # show its tip after a while, however long the game took.
        rest = ((box[0] + box[2]) // 2, box[1] + 6)
        held(name, points_of(box), rest, closer)
        shown = g.capture()
        g.click(*closer)
        g.wait_for(name + " closed", changed(shown, box, 0.3), bound=20)

    def opened(name, opener, box, closer, region=LOT, beside=(), points=None, changing=False, under=None,
               showing=None, runs_s=None, fresh_s=None):
        """A window of a known rectangle opened by `opener` (a gesture),
        clicked all over and closed by a click on `closer` (a button that
        lights under the pointer); the screen then as it was before it
        opened, where the button `under` lights (the screen's own). A window
        that closes by itself once it has run `runs_s` seconds (seen by
        `showing`) is opened again when it has, and fails the journey when it
        goes sooner: then a click closed it. Each click goes on the window
        opened less than `fresh_s` seconds before, so that it cannot end
        around the click."""
        under = under or screen_button
        rest = ((box[0] + box[2]) // 2, (box[1] + box[3]) // 2)
        first, first_mask = moving(rest, under)
        opened_at = []

        def open_it():
            clicked = time.monotonic()
            opener()
            g.wait_for(name + " open", changed(first, box, 0.3), bound=20, name=name)
            opened_at[:] = [time.monotonic(), clicked]

        def renewed(fresh=False, shot=None):
            """Opens the window again when it ended by itself; with `fresh`,
            also when it has shown longer than a click may trust it to stay
            (closed by its own button first). Given a capture taken with the
            game stopped (`shot`), only says whether it would: True then."""
            held_look = shot is not None
            shot = shot or g.capture()
            if showing(shot):
                if not fresh or time.monotonic() - opened_at[1] < fresh_s:
                    return False
                if held_look:
                    return True
                g.click(*closer)
                g.wait_for(name + " closed", changed(shot, box, 0.3), bound=20)
                say("  %s opened afresh before a click" % name)
                g.move(*rest)
                hovered(under, rest, g.capture())
                open_it()
                return True
            if held_look:
                return True
            ran = time.monotonic() - opened_at[0]
            if ran < runs_s:
                g.keep(shot, name + "-gone")
                raise JourneyFailed("the %s went %.1f s after opening, before it could end by itself (%s)" %
                                    (name, ran, shot.path))
            say("  %s ended by itself after %.0f s: opened again" % (name, ran))
            g.move(*rest)
            hovered(under, rest, g.capture())
            open_it()
            return True

        open_it()
        held(name, (points or points_of(box)) + list(beside), rest, closer, region, box if changing else None,
             renewed if showing else None)
        shown = g.capture()
        g.click(*closer)
        g.wait_for(name + " closed", changed(shown, box, 0.3), bound=20)
        unchanged_since(name, first, first_mask, rest, region, under)

    def unchanged_since(name, first, mask, rest, region, under=None):
        g.move(*rest)
        after = hovered(under or screen_button, rest, g.capture())

        def left(shot):
            return differing(first, shot, mask | tips(shot, first) | tips(first, shot), region)

        if left(after) > LEFT_OVER:
            # A lot's tool tip borrows the popup a lot shows at once; it goes
            # back to that lot when the tip has gone, on the game's timer.
            try:
                after = g.wait_for("the screen as before the %s opened" % name, lambda s: left(s) <= LEFT_OVER,
                                   bound=20)
            except JourneyFailed:
                after = g.capture()
        g.keep(after, name + "-closed")
        n = left(after)
        say("  %s closed: %d pixels changed since it opened" % (name, n))
        if n > LEFT_OVER:
            g.keep(first, name + "-before-open")
            raise JourneyFailed("after the %s closed %d pixels differ from before it opened (%s)" %
                                (name, n, after.path))

    def box_rect(shot, box):
        """The message box's rectangle: its title bar's width, from the bar
        down its face to its bottom."""
        left, top, right, title_bottom = box.title
        bottom = title_bottom
        while bottom < shot.height and near(shot.pixel(left - 4, bottom), BOX_FACE, 8):
            bottom += 1
        return left, top, right, max(bottom, max(b[3] for b in box.buttons) + 4)

    def message_box(name, opener, rest, region=LOT, beside=(400, 150), screen_too=False, closed_under=None):
        """A message box opened by `opener`, clicked on its body, corners and
        edges (never its buttons) and answered by its last button (Cancel or
        No); the game goes on and the screen is as before the box, or with
        `screen_too` as the screen the box came with, where the button
        `closed_under` lights."""
        under = screen_button
        first, first_mask = moving(rest, under)
        opener()
        shot = g.wait_for(name, lambda s: find_box(s) is not None, bound=20, name=name)
        box = find_box(shot)
        rect = box_rect(shot, box)
        buttons = box.buttons
        points = [p for p in points_of(rect)
                  if not any(l - 3 <= p[0] < r + 3 and t - 3 <= p[1] < b + 3 for l, t, r, b in buttons)]
        # And one beside it, on the lot or the neighbourhood: nowhere while
        # the box stands.
        points.append(beside)
        say("  %s at %s, %d points clear of its buttons" % (name, rect, len(points)))
        held(name, points, ((rect[0] + rect[2]) // 2, rect[1] + 30), box.button_centre(len(buttons) - 1), region)
        with_box = g.capture()
        still = find_box(with_box)
        if not still or still.title != box.title:
            raise JourneyFailed("the clicks on the %s closed it or opened another" % name)
        g.answer(box, len(box.buttons) - 1, with_box)
        if screen_too:
            # The box came with the screen it stands over: that screen is
            # still there around where the box stood.
            # (Its face stands out past its title bar's ends.)
            beneath = {(x, y) for x in range(rect[0] - 20, rect[2] + 20) for y in range(rect[1] - 20, rect[3] + 20)}
            unchanged_since(name, with_box, first_mask | beneath, rest, region, closed_under)
        else:
            unchanged_since(name, first, first_mask, rest, region, under)

    def console_help():
        """The console's line opened by its keys and "help" typed: the help
        opens under the line, which stays."""
        g.key("ctrl+shift+c")
        g.wait_for("the console line", console_shown, bound=20)
        g.type("help")
        g.key("Return")

    def shown(what, gesture, region=PANEL, share=0.05):
        """A gesture, then captures until it changed the region: the next
        look is at what it showed, however slowly the game took it."""
        before = g.capture()
        gesture()
        g.move(400, 150)
        g.wait_for(what, changed(before, region, share), bound=20)

    def options_page(page):
        if page != 1:
            shown("options page %d" % page, lambda: g.click(*OPTION_TABS[page]))
        held("options-page-%d" % page, OPTION_PAGE_EMPTY[page], OPTION_PAGE_EMPTY[page][0], screen_button)

    def lot_one_paused():
        g.opens_paused("lot 1", lot_shown, name="lot1")

    floor_panel = []

    def floor_tool():
        shown("build mode's panel", lambda: g.key("F3"))
        # Build mode back with the floor chosen before: nothing to choose.
        if floor_panel and g.capture().differing(floor_panel[0], PANEL) < 100:
            return
        # The floor tool, then its first floor (as the build panel lists them).
        shown("the floor tool's items", lambda: g.click(*FLOOR_TOOL))
        # Then off the panel, so the item's description leaves.
        g.move(400, 150)
        plain = g.capture()
        g.click(*FLOOR_ITEM)
        g.move(400, 150)
        hovered(screen_button, (400, 150), plain)
        floor_panel[:] = [g.wait_still("the build panel still", PANEL)]

    def lays_a_floor_tile():
        """A change to the lot, so that quitting asks to save it."""
        before = g.capture()
        g.click(400, 380)
        g.wait_for("a floor tile laid", changed(before, (300, 300, 500, 460), 0.002), bound=20, name="tile")
        g.move(400, 150)

    def zoomed(button):
        shown("the view zoomed", lambda: g.click(*button), LOT, 0.3)
        g.wait_still("the view still", LOT)

    # Live mode's windows: the dialogs at the zoom the lot opens at, the
    # rest zoomed in, where the lot's ground lies under the panels along the
    # bottom, so that a press one let through would act on it.
    steps = [
        ("lot 1, paused", lot_one_paused),
        ("the budget dialog holds its clicks", lambda: dialog("budget", FUNDS, BUDGET, BUDGET_OK)),
        ("the help window holds its clicks", lambda: dialog("help", HELP, HELP_WINDOW, HELP_CLOSE)),
        ("the live panel's empty parts hold their clicks",
         lambda: held("live-panel", [(330, 590), (400, 510), (595, 540), (785, 585)], (400, 510), screen_button)),
        ("zoomed in", lambda: zoomed(ZOOM_IN)),
        ("the view control's empty parts hold their clicks",
         lambda: held("view-control", VIEW_CONTROL_EMPTY, VIEW_CONTROL_EMPTY[0], screen_button)),
        ("the quit question holds its clicks", lambda: message_box("quit-question", lambda: g.key("q"), (400, 150))),
        ("the console's help holds its clicks",
         lambda: (opened("console-help", console_help, CONSOLE_HELP, CONSOLE_HELP_CANCEL, BELOW_CONSOLE),
                  g.key("Escape"), g.wait_for("the console line closed", console_closed, bound=20))),
        ("the buy panel's empty parts hold their clicks",
         lambda: (shown("buy mode's panel", lambda: g.key("F2")),
                  held("buy-panel", BUY_EMPTY, BUY_EMPTY[0], screen_button))),
        ("each options page's empty parts hold their clicks",
         lambda: (shown("the options panel", lambda: g.key("F5")), [options_page(page) for page in (1, 2, 3)])),
        ("the tutorial's restart question holds its clicks",
         lambda: message_box("restart-question", lambda: g.click(*RESTART_TUTORIAL), (400, 150))),
    ]
    # Build mode's: with the floor tool in hand, then the camera's and the
    # options' panels, and the save question a floor tile laid asks.
    build_steps = [
        ("lot 1, paused", lot_one_paused),
        ("the floor tool in hand", floor_tool),
        ("the build panel's empty parts hold their clicks",
         lambda: held("build-panel", [(548, 530), (548, 580), (230, 592), (470, 502)], (548, 530), screen_button)),
        ("the budget dialog over the floor tool", lambda: dialog("budget-build", FUNDS, BUDGET, BUDGET_OK)),
        ("the help window over the floor tool", lambda: dialog("help-build", HELP, HELP_WINDOW, HELP_CLOSE)),
        ("camera mode", lambda: shown("the camera panel", lambda: g.key("F4"))),
        ("the camera panel's empty parts take no picture",
         lambda: held("camera-panel", [(750, 528), (418, 576), (785, 585), (785, 510)], (418, 576), screen_button)),
        ("the options panel's empty parts hold their clicks",
         lambda: (shown("the options panel", lambda: g.key("F5")),
                  held("options-panel", [(600, 550), (700, 560), (400, 530), (780, 590)], (700, 560),
                       screen_button))),
        ("a floor tile laid", lambda: (floor_tool(), lays_a_floor_tile())),
        # The pointer rests on the build panel's empty part, off the lot,
        # where the floor tool would show its price beside it.
        ("the save question holds its clicks", lambda: message_box("save-question", lambda: g.key("q"), (548, 530))),
    ]

    def neighbourhood():
        g.wait_for("the neighbourhood", neighbourhood_shown, bound=90, name="neighbourhood")

    def open_bin():
        """The family bin (its hint shows at its first opening only)."""
        before = g.capture()
        g.click(*TOOL_BIN)
        g.wait_for("the family bin", changed(before, SCREEN, 0.5), bound=20)
        g.move(400, 560)
        time.sleep(1.5)
        shot = g.capture()
        if find_box(shot):
            g.answer(find_box(shot), 0, shot)

    def back_to_the_neighbourhood():
        g.click(*BIN_CLOSE)
        g.wait_for("the neighbourhood again", neighbourhood_shown, bound=20)

    hood_steps = [
        ("the neighbourhood", neighbourhood),
        ("an empty lot's box holds its clicks",
         (lambda: message_box("empty-lot", lambda: g.click(*EMPTY_LOT), (400, 560), SCREEN, LOT_ONE))),
        ("the neighbourhood's quit question holds its clicks",
         (lambda: message_box("hood-quit", lambda: g.click(*TOOL_QUIT), (400, 560), SCREEN, LOT_ONE))),
        ("the family bin's hint holds its clicks, its Close beside it too",
         lambda: (message_box("bin-hint", lambda: g.click(*TOOL_BIN), (400, 560), SCREEN, BIN_CLOSE, True, BIN_CLOSE),
                  back_to_the_neighbourhood())),
        ("the family bin holds its clicks",
         lambda: opened("family-bin", open_bin, SCREEN, BIN_CLOSE, SCREEN, points=BIN_EMPTY)),
        ("create-a-family holds its clicks",
         lambda: (open_bin(), time.sleep(1),
                  opened("create-a-family", lambda: g.click(*NEW_FAMILY), SCREEN, FAMILY_CANCEL, SCREEN,
                         under=BIN_CLOSE),
                  back_to_the_neighbourhood())),
        ("the credits hold their clicks",
         (lambda: opened("credits", lambda: g.click(*TOOL_CREDITS), CREDITS, CREDITS_OK, SCREEN,
                         [BESIDE_THE_CREDITS], changing=True,
                         showing=lambda shot: near(shot.pixel(*CREDITS_FACE_AT), CREDITS_FACE, 6),
                         runs_s=CREDITS_RUN_S, fresh_s=CREDITS_FRESH_S))),
    ]
    return j.run({"lot": steps, "build": build_steps, "neighbourhood": hood_steps}[j.part])


if __name__ == "__main__":
    sys.exit(main())
