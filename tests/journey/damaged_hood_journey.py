#!/usr/bin/env python3
"""A damaged neighbourhood, by real input: the game in a window on an X
server of its own, played with clicks.

    damaged_hood_journey.py TOVA DATA_ROOT WORK_FOLDER

The Smiths' family record ('FAMI' 2) of the neighbourhood file zeroed inside
a whole chunk chain: as the game starts the damaged-neighbourhood question is
on top with its words, and a click on Yes begins a new neighbourhood. Lot 5
is clicked and played, saved from the options panel and the game quit with
the mouse; every character file is still there, and the damaged file is kept
aside byte for byte. Then a named pipe in place of Bert's character file: the
game starts and tells it in a box on top, and the pipe is left as it was.
A click on No to the same question ends the game with the damaged file
where and as it was and no copy made. The Smiths' family file (with their
house) waiting in the import folder with its house's clock record zeroed:
as the neighbourhood shows, a box with one button tells it (never the
two-button question whose Yes would fail), and after OK the file is kept in
Import/Damaged/ byte for byte and lot 1's house is as it was. Last, the
family bin's family is taken to lot 8, whose house file has its object
table zeroed: the lot is told in a one-button box, never asked about, and
its house file is left as it was.
Exit 0 when every step passed, 1 at the first that did not, 77 (skipped)
only when no X server can be started.
"""

import os
import stat
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from journey import (BOX_FACE, Journey, JourneyFailed, find_box, lot_shown, near, neighbourhood_shown, say,  # noqa: E402
                     without_waiting_family)
from catalog_journey import fill_chunk  # noqa: E402
from files_journey import BIN_AT, BIN_BLUE, BIN_FIRST_FAMILY, BIN_MOVE_IN, LOTS, TOOL_BIN  # noqa: E402
from files_journey import box_area, boxed, read  # noqa: E402

HOOD = os.path.join("UserData", "Neighborhood.iff")
KEPT = os.path.join("UserData", "Neighborhood-damaged.iff")
CHARACTERS = os.path.join("UserData", "Characters")
BERT = os.path.join(CHARACTERS, "User00003.iff")
IMPORT = os.path.join("UserData", "Import")
HOUSE1 = os.path.join("UserData", "Houses", "House01.iff")
HOUSE8 = os.path.join("UserData", "Houses", "House08.iff")

# Window points of the 800x600 game.
LOT5 = (670, 216)           # the Larks' lot on the neighbourhood
OPTIONS_MODE = (206, 556)   # the lot's options panel
OPTIONS_SAVE = (297, 523)   # its save button
OPTIONS_QUIT = (341, 523)   # its quit button
HOOD_QUIT = (464, 22)       # the neighbourhood's quit button
QUESTION = (200, 240, 600, 380)  # where a box stands
OPTIONS_PANEL = (230, 500, 450, 600)


def words_in(shot, box):
    """The pixels of the box's words (light on its grey face), between its
    title bar and its buttons."""
    left, _, right, bottom = box.title
    top = min(b[1] for b in box.buttons)
    return sum(1 for y in range(bottom + 2, top - 2) for x in range(left, right)
               if not near(shot.pixel(x, y), BOX_FACE, 40))


def character_files(root):
    return sorted(os.listdir(os.path.join(root, CHARACTERS)))


def told_on_top(g, name, buttons):
    """The box as the game starts, on top with words in it and `buttons`
    buttons; the capture and the box."""
    shot = g.wait_for("the box as the game starts", boxed, bound=90, name=name)
    box = find_box(shot)
    if len(box.buttons) != buttons:
        raise JourneyFailed("the box has %d buttons, not %d (%s)" % (len(box.buttons), buttons, shot.path))
    left, top, right, bottom = box_area(box)
    words = words_in(shot, box)
    say("  the box stands at %d,%d-%d,%d with %d pixels of words" % (left, top, right, bottom, words))
    if words < 400:
        raise JourneyFailed("the box shows no words to read (%s)" % shot.path)
    return shot, box


def quit_with_the_mouse(g, button):
    """The quit button clicked and the quit question seen over the screen's
    middle; Yes to quitting, No to saving should it be asked."""
    g.click_seen(button, "the quit question", QUESTION, 0.05, name="quit-question")
    code = g.answer_until_exit(lambda box: 0 if len(box.buttons) == 2 else 1)
    if code != 0:
        raise JourneyFailed("the game ended with exit %d" % code)


def main():
    j = Journey(__doc__)
    root = j.copy("fami")
    without_waiting_family(root)
    fill_chunk(os.path.join(root, HOOD), b"FAMI", 2, 0)
    damaged = read(os.path.join(root, HOOD))
    before = character_files(root)
    fifo_root = j.copy("fifo")
    without_waiting_family(fifo_root)
    os.remove(os.path.join(fifo_root, BERT))
    os.mkfifo(os.path.join(fifo_root, BERT))
    no_root = j.copy("no")
    without_waiting_family(no_root)
    fill_chunk(os.path.join(no_root, HOOD), b"FAMI", 2, 0)
    no_damaged = read(os.path.join(no_root, HOOD))
    clock_root = j.copy("clock")
    without_waiting_family(clock_root)
    ngh = os.path.join(os.path.dirname(j.program), "ngh")
    subprocess.run([ngh, "--data", clock_root, "export", "2", os.path.join(clock_root, IMPORT)], check=True,
                   stdout=subprocess.DEVNULL, env=dict(os.environ, TOVA_DEVELOPER="1"))
    smiths = os.path.join(clock_root, IMPORT, "Smith_2.FAM")
    fill_chunk(smiths, b"VUXI", 1, 0)
    spoiled = read(smiths)
    house1 = read(os.path.join(clock_root, HOUSE1))
    lot_root = j.copy("lot8")
    without_waiting_family(lot_root)
    fill_chunk(os.path.join(lot_root, HOUSE8), b"objt", 0, 0)
    house8 = read(os.path.join(lot_root, HOUSE8))
    g = j.game(root, start=False)

    def the_damage_is_asked_about_on_top_and_yes_begins_anew():
        g.start()
        shot, box = told_on_top(g, "damaged-hood-box", 2)
        g.answer(box, 0, shot)
        g.wait_for("the new neighbourhood", neighbourhood_shown, bound=60, name="new-hood")

    def lot_five_is_played_and_saved_from_the_options_panel():
        g.click(*LOT5)
        g.wait_for("lot 5", lot_shown, bound=90, name="lot5")
        time.sleep(3)
        g.click_seen(OPTIONS_MODE, "the options panel", OPTIONS_PANEL, 0.05)
        saved = os.path.getmtime(os.path.join(root, HOOD))
        g.click(*OPTIONS_SAVE)
        g.wait_for("the save", lambda shot: os.path.getmtime(os.path.join(root, HOOD)) != saved, bound=60)
        shot = g.capture("saved")
        if find_box(shot):
            raise JourneyFailed("a box came after the save (%s)" % shot.path)

    def the_game_is_quit_with_the_mouse():
        quit_with_the_mouse(g, OPTIONS_QUIT)

    def every_character_file_is_there_and_the_damaged_file_kept():
        after = character_files(root)
        say("  %d character files before, %d after" % (len(before), len(after)))
        if after != before:
            raise JourneyFailed("character files changed: %s before, %s after" % (before, after))
        if read(os.path.join(root, KEPT)) != damaged:
            raise JourneyFailed("the damaged neighbourhood file was not kept aside as it was")

    def a_pipe_for_berts_file_is_told_on_top():
        f = j.game(fifo_root)
        shot, box = told_on_top(f, "fifo-box", 1)
        f.answer(box, 0, shot)
        f.wait_for("the neighbourhood after the box", neighbourhood_shown, bound=60, name="fifo-hood")
        quit_with_the_mouse(f, HOOD_QUIT)
        if not stat.S_ISFIFO(os.stat(os.path.join(fifo_root, BERT)).st_mode):
            raise JourneyFailed("Bert's pipe was replaced")

    def no_ends_the_game_and_leaves_the_file_as_it_is():
        n = j.game(no_root)
        shot, box = told_on_top(n, "no-box", 2)
        n.answer(box, 1, shot)
        code = n.wait_exit(60)
        if code != 0:
            raise JourneyFailed("the game ended with exit %d after No" % code)
        if read(os.path.join(no_root, HOOD)) != no_damaged:
            raise JourneyFailed("the damaged neighbourhood file changed after No")
        if os.path.exists(os.path.join(no_root, KEPT)):
            raise JourneyFailed("a copy was made though the player said No")
        if character_files(no_root) != before:
            raise JourneyFailed("character files changed after No")

    def a_family_file_with_a_damaged_clock_is_told_never_asked():
        c = j.game(clock_root)
        shot, box = told_on_top(c, "clock-box", 1)
        c.answer(box, 0, shot)
        c.wait_for("the neighbourhood after the box", neighbourhood_shown, bound=60, name="clock-hood")
        time.sleep(3)
        shot = c.capture("clock-after")
        if find_box(shot):
            raise JourneyFailed("another box came after the damaged file was told (%s)" % shot.path)
        quit_with_the_mouse(c, HOOD_QUIT)
        if os.path.exists(smiths):
            raise JourneyFailed("the damaged family file was left to be offered again")
        if read(os.path.join(clock_root, IMPORT, "Damaged", "Smith_2.FAM")) != spoiled:
            raise JourneyFailed("the damaged family file was not kept in Import/Damaged/ as it was")
        if read(os.path.join(clock_root, HOUSE1)) != house1:
            raise JourneyFailed("lot 1's house changed")

    def a_damaged_lot_is_told_not_asked_about_from_the_bin():
        m = j.game(lot_root)
        m.wait_for("the neighbourhood", neighbourhood_shown, bound=90)

        # The bin's first opening tells what it is for in a box: answered,
        # and the bin asked for again should it not show.
        def bin_shown(shot):
            box = find_box(shot)
            if box:
                m.answer(box, 1 if len(box.buttons) == 2 else 0, shot)
                return False
            if near(shot.pixel(*BIN_AT), BIN_BLUE, 8):
                return True
            m.click(*TOOL_BIN)
            time.sleep(1.5)
            return False
        m.wait_for("the family bin", bin_shown, bound=60)
        m.click(*BIN_FIRST_FAMILY)
        time.sleep(0.5)
        m.click(*BIN_MOVE_IN)
        m.wait_for("the neighbourhood to choose a lot on", neighbourhood_shown, bound=30)
        m.click(*LOTS[8])
        shot = m.wait_for("lot 8's box", boxed, bound=30, name="damaged-lot-box")
        box = find_box(shot)
        if len(box.buttons) != 1:
            raise JourneyFailed("lot 8 was asked about with %d buttons, not told (%s)" % (len(box.buttons), shot.path))
        words = words_in(shot, box)
        say("  lot 8's box has %d pixels of words" % words)
        if words < 400:
            raise JourneyFailed("lot 8's box shows no words to read (%s)" % shot.path)
        m.answer(box, 0, shot)
        m.wait_for("the neighbourhood after the box", neighbourhood_shown, bound=60, name="damaged-lot-after")
        quit_with_the_mouse(m, HOOD_QUIT)
        if read(os.path.join(lot_root, HOUSE8)) != house8:
            raise JourneyFailed("lot 8's damaged house file changed")

    steps = [
        ("the zeroed family record is asked about on top, in words, and Yes begins anew",
         the_damage_is_asked_about_on_top_and_yes_begins_anew),
        ("lot 5 is played and saved from the options panel", lot_five_is_played_and_saved_from_the_options_panel),
        ("the game is quit with the mouse", the_game_is_quit_with_the_mouse),
        ("every character file is there and the damaged file is kept aside",
         every_character_file_is_there_and_the_damaged_file_kept),
        ("a pipe in place of Bert's file is told in a box on top as the game starts",
         a_pipe_for_berts_file_is_told_on_top),
        ("No to the damaged-neighbourhood question ends the game and leaves the file as it is",
         no_ends_the_game_and_leaves_the_file_as_it_is),
        ("a family file whose house's clock is zeroed is told in a one-button box, never asked about",
         a_family_file_with_a_damaged_clock_is_told_never_asked),
        ("a lot whose house does not load is told, not asked about, as the bin's family moves in",
         a_damaged_lot_is_told_not_asked_about_from_the_bin),
    ]
    # Five games started one after another: a loaded machine takes long.
    return j.run(steps)


if __name__ == "__main__":
    sys.exit(main())
