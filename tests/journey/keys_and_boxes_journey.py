#!/usr/bin/env python3
"""The keys-and-boxes journey: the keyboard comes back to the window that
had it after each window that takes it closes, a lot that cannot be loaded
is told in a box on top, and the frame-rate label counts real frames; the
game in a window on an X server of its own, played only with key presses
and clicks, each step judged on a screen capture.

    keys_and_boxes_journey.py TOVA DATA_ROOT WORK_FOLDER neighbourhood|lot

TOVA is the game program, DATA_ROOT the starter data root (never written:
the journey plays copies of it in WORK_FOLDER, where the captures and the
game's output stay). The neighbourhood part plays the box of a lot that
cannot be loaded and the family screens' name fields, the lot part the
frame-rate label, the pie menu, the biography editor and the album. Exit 0
when every step passed, 1 at the first that did not, 77 (skipped) only when
no X server can be started.
"""

import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from journey import (  # noqa: E402
    POND_AT, ROAD, ROAD_AT, Journey, JourneyFailed, Shot, changed, console_closed, console_shown, find_box, near, water,
    neighbourhood_shown, read_ppm, say)
from real_input_journey import LOT1, PANEL_AREA, VIEW, lot_shown  # noqa: E402


# Window points of the 800x600 game.
POND_WATER = (560, 78, 720, 202)          # the neighbourhood's pond, its water rippling
TOOL_BIN = (267, 22)                      # the neighbourhood's family bin
BIN_NEW_FAMILY = (344, 552)
BIN_CLOSE = (200, 540)
FAMILY_NAME = (275, 51, 528, 74)          # create-a-family's name field
NEW_MEMBER = (615, 125)
FAMILY_CANCEL = (599, 540)
CHARACTER_SCREEN = (100, 300, 700, 330)   # create-a-character's description
CHARACTER_CANCEL = (600, 541)
MAILBOX = (302, 258)                      # lot 1's mailbox, the view as it starts
PIE_ENTRY = (301, 207)                    # its pie's one entry, above it
QUEUE_ICON = (33, 33, 76, 76)             # the first queued action's icon
FACE = (250, 527)                         # the first face of the family
BIO = (240, 210, 560, 390)                # the biography editor
BIO_OK = (327, 367)
CAMERA_MODE = (190, 526)
ALBUM = (702, 552)
ALBUM_BOOK = (150, 110, 650, 490)
ALBUM_CLOSE = (607, 475)
FPS_LABEL = (690, 476, 800, 499)          # the frame-rate label, right aligned


def lettering(pixel):
    """The label's white letters and their grey edges on its black ground."""
    return min(pixel) >= 90 and max(pixel) - min(pixel) < 24


def white_mask(shot, box):
    """The label's letters: a row of strings, '#' on a letter, cut to the
    letters' own bounds (None without any)."""
    left, top, right, bottom = box
    rows = ["".join("#" if lettering(shot.pixel(x, y)) else "." for x in range(left, right))
            for y in range(top, bottom)]
    rows = [r for r in rows if "#" in r]
    if not rows:
        return None
    first = min(r.index("#") for r in rows)
    last = max(r.rindex("#") for r in rows)
    return [r[first:last + 1] for r in rows]


def glyphs(mask):
    """The letters of a mask, left to right: each the columns between blank ones."""
    columns = ["".join(r[x] for r in mask) for x in range(len(mask[0]))]
    found, current = [], []
    for column in columns:
        if "#" in column:
            current.append(column)
        elif current:
            found.append(tuple(current))
            current = []
    if current:
        found.append(tuple(current))
    return found


def main():
    j = Journey(__doc__, parts=("neighbourhood", "lot"))
    work, program = j.work, j.program
    cut_root = j.copy("cut-lot-root", cut=(os.path.join("UserData", "Houses", "House01.iff"), 3000))
    root = j.copy()
    seen = {}

    # --- a lot that cannot be loaded: its box on top, answered by a click

    def neighbourhood_of_the_cut_lot():
        g = seen["hood"] = j.game(cut_root)
        g.past_the_new_family(name="cut-neighbourhood")

    def lot_not_loaded_box_on_top():
        g = seen["hood"]
        chosen_on = g.capture()
        g.click(*LOT1)
        box = g.wait_for("'The lot could not be loaded.' on top", find_box, bound=60, name="lot-not-loaded")
        held = g.capture()
        # Above the box stands the neighbourhood the lot was chosen on (its
        # road, its pond; its water moves), not an empty lot.
        above = (0, 0, 800, box.title[1] - 8)
        moved = held.differing(chosen_on, above)
        say("  above the box %d of %d pixels differ from the neighbourhood clicked on" % (moved, 800 * above[3]))
        if not (near(held.pixel(*ROAD_AT), ROAD) and water(held.pixel(*POND_AT))) or moved * 5 > 800 * above[3]:
            g.keep(held, "failed-under-the-box")
            raise JourneyFailed("the screen above the box is not the neighbourhood (%s)" % held.path)
        # Nothing stirs under the box but the pond's water.
        time.sleep(1.0)
        later = g.capture()
        if later.differing(held, (0, 0, 800, 600)) != later.differing(held, POND_WATER):
            g.keep(later, "failed-moved-under-the-box")
            raise JourneyFailed("the screen under the box moved (%s)" % later.path)
        g.click(*box.button_centre(0))
        g.wait_for("the neighbourhood after the box", neighbourhood_shown, bound=30, name="hood-after-box")

    def neighbourhood_answers_again():
        g = seen["hood"]
        g.click(*LOT1)
        box = g.wait_for("the box again for the second click on lot 1", find_box, bound=60)
        g.click(*box.button_centre(0))
        g.wait_for("the neighbourhood after the second box", neighbourhood_shown, bound=30)

    # --- the family screens' name fields

    def family_bin_open():
        g = seen["hood"]
        before = g.capture()
        g.click(*TOOL_BIN)
        # The bin's first opening tells what it is for, in a box: answered
        # by a click until it goes.
        g.wait_for("the family bin's word", find_box, bound=20, name="family-bin-word")

        def bin_without_box(shot):
            box = find_box(shot)
            if box:
                g.answer(box, 0, shot)
                return False
            return changed(before, (0, 0, 800, 600), 0.5)(shot)

        seen["bin"] = g.wait_for("the family bin", bin_without_box, bound=20, name="family-bin")

    def character_name_gives_keys_back_to_the_family_name():
        g = seen["hood"]
        before = g.capture()
        g.click(*BIN_NEW_FAMILY)
        g.wait_for("create-a-family", changed(before, FAMILY_NAME, 0.3), bound=20)
        empty = g.capture()
        g.type("Baker")
        named = g.wait_for("the family name typed", changed(empty, FAMILY_NAME, 0.01), bound=20)
        g.click(*NEW_MEMBER)
        g.wait_for("create-a-character", changed(named, CHARACTER_SCREEN, 0.5), bound=30)
        g.type("Ann")
        time.sleep(0.3)
        g.click(*CHARACTER_CANCEL)
        back = g.wait_for("create-a-family again", lambda s: s.differing(named, CHARACTER_SCREEN) == 0, bound=20)
        g.type("s")
        g.wait_for("a key typed after the character screen reaching the family name",
                   changed(back, FAMILY_NAME, 0.002), bound=20, name="family-name-again")

    def keys_reach_the_game_after_the_family_screens():
        g = seen["hood"]
        g.click(*FAMILY_CANCEL)
        # The bin whole again, not create-a-family on its way out (its name
        # field clears before the screen goes): a click meant for the bin's
        # Close must not land on the screen that is closing.
        whole = (0, 0, 800, 600)
        g.wait_for("the family bin again", lambda s: s.differing(seen["bin"], whole) * 100 <= 800 * 600, bound=20)
        # The bin stands as a modal window and keeps its keys; once it is
        # closed, the keys reach the neighbourhood again.
        on_bin = g.capture()
        g.click(*BIN_CLOSE)
        g.wait_for("the bin closed", changed(on_bin, (0, 0, 800, 600), 0.3), bound=20, name="bin-closed")
        time.sleep(0.5)
        g.key("ctrl+shift+c")
        g.wait_for("the console opened by its keys after the bin", console_shown, bound=20, name="console-after-bin")
        g.key("Escape")
        g.wait_for("the console closed", console_closed, bound=20)
        g.stop()  # the next game's window takes the display

    # --- the frame-rate label

    def zero_rate_reference():
        # The label as it reads with no frame drawn over the real clock: a
        # scripted run's undrawn frames leave it at "FPS: 0.0".
        script = os.path.join(work, "zero-rate.txt")
        with open(script, "w") as f:
            f.write("ticks 5\nchar t\nticks 5\nrun 300\nticks 3\n")
        env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
        png = os.path.join(work, "zero-rate.png")
        done = subprocess.run([program, "--headless", "-house:1", "--script", script, "--dump", png], cwd=root,
                              env=env, capture_output=True, timeout=120)
        if done.returncode != 0:
            raise JourneyFailed("the zero-rate picture: exit %d" % done.returncode)
        ppm = subprocess.run(["convert", png, "-depth", "8", "ppm:-"], capture_output=True, timeout=30)
        shot = Shot(*read_ppm(ppm.stdout))
        mask = white_mask(shot, FPS_LABEL)
        if mask is None or len(glyphs(mask)) != 7:
            raise JourneyFailed("the zero-rate label is not 'FPS: 0.0' (%s)" % png)
        seen["zero"] = glyphs(mask)

    def lot_one():
        g = seen["lot"] = j.game(root, ["-skip_intro", "-house:1"])
        # Paused from its first look: the people stay where the lot put
        # them, clear of the mailbox clicked later; the frames, and the
        # rate they make, go on.
        g.opens_paused("lot 1", lot_shown, name="lot1")

    def rate_label_reads_above_zero():
        g = seen["lot"]
        zero = seen["zero"]

        def reads_a_rate(shot):
            mask = white_mask(shot, FPS_LABEL)
            if mask is None:
                return False
            letters = glyphs(mask)
            # "FPS:" as in the zero picture, then a number that is not 0.0.
            return len(letters) > 4 and letters[:4] == zero[:4] and letters[4:] != zero[4:]

        pressed = time.monotonic()
        g.key("t")
        g.wait_for("a rate above 0 in the 't' label", reads_a_rate, bound=20, name="fps-label")
        say("  the label read a rate %.1f s after 't'" % (time.monotonic() - pressed))
        g.key("t")

    # --- the pie menu, the biography editor and the album

    def keys_after_the_pie_menu():
        g = seen["lot"]
        time.sleep(0.5)
        before = g.capture()
        g.click(*MAILBOX)
        g.wait_for("the mailbox's pie", changed(before, (250, 180, 360, 240), 0.05), bound=20, name="pie")
        g.click(*PIE_ENTRY)
        g.wait_for("the chosen action's icon", changed(before, QUEUE_ICON, 0.3), bound=20)
        g.move(700, 120)
        time.sleep(0.5)
        keys_turn_the_view_and_open_build_mode(g, "pie")

    def keys_turn_the_view_and_open_build_mode(g, after):
        before = g.capture()
        g.key("period")
        g.wait_for("the view turned by '.' after the " + after, changed(before, VIEW, 0.25), bound=20,
                   name="turned-after-" + after)
        time.sleep(0.5)
        before = g.capture()
        g.key("F3")
        g.wait_for("build mode by F3 after the " + after, changed(before, PANEL_AREA, 0.20), bound=20)
        g.key("F1")
        time.sleep(0.8)

    def keys_after_the_biography():
        g = seen["lot"]
        before = g.capture()
        g.move(*FACE)
        time.sleep(0.1)
        # Ctrl let go as soon as the button is: the face takes Ctrl with its
        # click, however late in the frame the click reaches it.
        g.xdotool(["keydown", "ctrl"])
        g.click(*FACE)
        g.xdotool(["keyup", "ctrl"])
        shown = g.wait_for("the biography editor", changed(before, BIO, 0.5), bound=20)
        g.type(" Likes tea")
        g.wait_for("the biography typed", changed(shown, BIO, 0.002), bound=20, name="biography")
        g.click(*BIO_OK)
        g.wait_for("the editor closed", lambda s: s.differing(before, BIO) < s.differing(shown, BIO), bound=20)
        g.move(700, 120)
        time.sleep(0.5)
        keys_turn_the_view_and_open_build_mode(g, "biography")

    def keys_after_the_album():
        g = seen["lot"]
        g.click(*CAMERA_MODE)
        time.sleep(0.8)
        before = g.capture()
        g.click(*ALBUM)
        shown = g.wait_for("the album", changed(before, ALBUM_BOOK, 0.5), bound=20, name="album")
        g.type("abc")
        time.sleep(0.3)
        g.click(*ALBUM_CLOSE)
        g.wait_for("the album closed", lambda s: s.differing(shown, ALBUM_BOOK) > 0 and not find_box(s), bound=20)
        g.move(700, 120)
        time.sleep(0.5)
        keys_turn_the_view_and_open_build_mode(g, "album")

    hood_steps = [
        ("the neighbourhood of a lot whose file is cut short", neighbourhood_of_the_cut_lot),
        ("'The lot could not be loaded.' shows on top and a click answers it", lot_not_loaded_box_on_top),
        ("the neighbourhood takes a click again", neighbourhood_answers_again),
        ("the family bin opens", family_bin_open),
        ("after create-a-character the keys type into the family name", character_name_gives_keys_back_to_the_family_name),
        ("after the family screens and the bin the console's keys open it", keys_reach_the_game_after_the_family_screens),
    ]
    lot_steps = [
        ("the label of 'FPS: 0.0' taken from a scripted run", zero_rate_reference),
        ("lot 1 opens", lot_one),
        ("'t' shows a frame rate above 0", rate_label_reads_above_zero),
        ("after a pie menu choice '.' turns the view and F3 opens build mode", keys_after_the_pie_menu),
        ("after the biography editor '.' and F3 reach the lot", keys_after_the_biography),
        ("after the album '.' and F3 reach the lot", keys_after_the_album),
    ]
    return j.run(hood_steps if j.part == "neighbourhood" else lot_steps)


if __name__ == "__main__":
    sys.exit(main())
