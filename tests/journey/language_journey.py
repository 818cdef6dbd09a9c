#!/usr/bin/env python3
"""Boxes in the player's language and the developers' sweep meter, by real
input: the game in a window on an X server of its own.

    language_journey.py TOVA DATA_ROOT WORK_FOLDER

On lot 1 with a wall just built, the quit question (Yes, No, Cancel) carries
the French words in French and the French yes letter ('o') answers it: the
game saves and ends. In English the same box carries other words and 'y'
answers it. Before that, in English and without the developer setting, as
a player has it, the console answers "fam_test 5" with the box "No such
cheat!" (the family test not run), and its "sweep on" puts the sweep meter
in the control panel, where two captures a second apart show its coloured
columns moving.
Exit 0 when every step passed, 1 at the first that did not, 77 (skipped) only
when no X server can be started.
"""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from journey import Journey, JourneyFailed, changed, console_closed, console_shown, find_box, lot_shown  # noqa: E402

# The sweep meter's place in the 800x600 game: the sub-panel row of the
# control panel, left of the meter's legend.
METER_CHART = (220, 505, 680, 590)
BUILD_MODE, WALLS_TOOL = (139, 483), (384, 524)
WALLS = (100, 180, 300, 380)  # where the wall is drawn
PANEL = (230, 500, 800, 600)  # the mode's panel beside the controls
HOUSE = os.path.join("UserData", "Houses", "House01.iff")
# The colours of the meter's first six timed sections.
SECTION_COLOURS = [(200, 0, 0), (0, 200, 0), (200, 200, 0), (0, 0, 200), (0, 200, 200), (200, 0, 200)]

journey = Journey(__doc__)
seen = {}


def three_buttons(shot):
    """The capture itself once the quit question with unsaved changes (three
    buttons) is on top."""
    box = find_box(shot)
    return shot if box and len(box.buttons) == 3 else None


def section_pixels(shot):
    return sum(shot.count(c, METER_CHART, 12) for c in SECTION_COLOURS)


def refusal_then_sweep_meter(g):
    """The player's console (no developer setting): a developer's command
    typed is refused in the box a player sees, and a listed one runs."""
    g.key("ctrl+shift+c")
    g.wait_for("the console line", console_shown, bound=20)
    g.type("fam_test 5")
    g.key("Return")
    box = g.wait_for("the refusal box", find_box, bound=30, name="no-such-cheat")
    if len(box.buttons) != 1:
        raise JourneyFailed("the refusal box has %d buttons, not its OK" % len(box.buttons))
    shot = g.capture()
    g.answer(box, 0, shot)
    g.key("Escape")
    g.wait_for("the console line closed", console_closed, bound=20)
    if os.path.exists(os.path.join(g.root, "FamHarness.txt")):
        raise JourneyFailed("the refused family test ran: its log was written")
    sweep_meter(g)


def sweep_meter(g):
    g.console("sweep on")
    first = g.wait_for("the sweep meter's columns", lambda s: section_pixels(s) > 20, bound=30, name="sweep-first")
    time.sleep(1)
    g.wait_for("the sweep meter moving", lambda s: s.differing(first, METER_CHART) > 20 and section_pixels(s) > 20,
               bound=30, name="sweep-second")
    g.console("sweep off")
    g.wait_for("the sweep meter gone", lambda s: section_pixels(s) < 5, bound=30, name="sweep-off")


def quit_by_letter(language, yes, before=None, player=False):
    """On lot 1 in `language` a wall is built; the quit question is answered
    by the typed yes letter, and the game saves and ends. A `player`'s game
    runs without the developer setting."""
    def step():
        root = journey.copy("root-" + language)
        house = os.path.join(root, HOUSE)
        stamp = os.stat(house).st_mtime_ns
        g = journey.game(root, ["-skip_intro", "-house:1", "-l" + language], start=False)
        if player:
            g.env.pop("TOVA_DEVELOPER", None)
        g.start()
        g.wait_for("lot 1", lot_shown, bound=90, name=language + "-lot")
        if before:
            before(g)
        g.click_seen(BUILD_MODE, "the build panel", PANEL, 0.2)
        shown = g.click_seen(WALLS_TOOL, "the walls tool chosen", PANEL)
        g.drag(130, 260, 250, 260, steps=12)
        g.wait_for("the wall", changed(shown, WALLS, 0.02), bound=30)
        g.key("q")
        shot = g.wait_for("the quit question", three_buttons, bound=30, name=language + "-quit-question")
        seen[language] = (shot, find_box(shot))
        g.key(yes)
        code = g.wait_exit(60)
        if code != 0:
            raise JourneyFailed("the game ended with %d after '%s'" % (code, yes))
        if os.stat(house).st_mtime_ns == stamp:
            raise JourneyFailed("'%s' ended the game without saving the lot" % yes)
    return step


def buttons_differ():
    french, french_box = seen["French"]
    english, english_box = seen["USEnglish"]
    # The same box with other words: its buttons' rows differ.
    rows = (min(french_box.buttons[0][0], english_box.buttons[0][0]),
            min(b[1] for b in french_box.buttons + english_box.buttons),
            max(french_box.buttons[-1][2], english_box.buttons[-1][2]),
            max(b[3] for b in french_box.buttons + english_box.buttons))
    differing = french.differing(english, rows)
    if differing < 40:
        raise JourneyFailed("the French quit box's buttons look like the English ones (%d pixels differ)" % differing)


sys.exit(journey.run([
    ("in a player's English game the console refuses a developer's command and its sweep meter moves, and 'y' "
     "answers the quit question", quit_by_letter("USEnglish", "y", refusal_then_sweep_meter, player=True)),
    ("in French the quit question answers its own yes letter 'o'", quit_by_letter("French", "o")),
    ("the French box's buttons carry other words than the English", buttons_differ),
]))
