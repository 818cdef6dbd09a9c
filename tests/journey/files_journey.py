#!/usr/bin/env python3
"""Damaged files and empty lots, by real input: the game in a window on an X
server of its own, played with clicks.

    files_journey.py TOVA DATA_ROOT WORK_FOLDER

Bert's character file gone shows the missing files' box; cut short, a box
of its own (its title and words differ from that one), answered with a
click. The cut file stays byte for byte as it was, a copy of it is kept in
the neighbourhood's folder, and the next start tells it again with nothing
written. Then the family bin's family is taken to lot 8 (a house), lot 9 and
lot 6 (both bare grass): lot 6's question is lot 9's, not lot 8's. Last, his
file whole but its person record spoiled (all 0xFF) is told under the cut
file's title, not the missing files', and a copy of it is kept. Exit 0
when every step passed, 1 at the first that did not, 77 (skipped) only when
no X server can be started.
"""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from journey import (Journey, JourneyFailed, find_box, near, neighbourhood_shown, say,  # noqa: E402
                     without_waiting_family)


BERT = os.path.join("UserData", "Characters", "User00003.iff")
KEPT = os.path.join("UserData", "User00003-damaged.iff")
CUT = 5000
FILE_HEADER, CHUNK_HEADER = 64, 76

# Window points of the 800x600 game.
TOOL_BIN = (267, 22)          # the neighbourhood's family bin
BIN_FIRST_FAMILY = (90, 112)  # its first row: the family waiting for a lot
BIN_MOVE_IN = (528, 552)
LOTS = {6: (70, 380), 8: (350, 380), 9: (520, 380)}
BIN_AT, BIN_BLUE = (20, 300), (41, 69, 140)  # the family bin's ground
TOOL_QUIT = (464, 22)


def box_area(box):
    """The box from its title bar down to its buttons."""
    left, top, right, _ = box.title
    return left, top, right, max(b[3] for b in box.buttons)


def boxed(shot):
    """The capture when a box is on top of it."""
    return shot if find_box(shot) else False


def read(path):
    with open(path, "rb") as f:
        return f.read()


def spoil_person_record(path):
    """The body of the file's 'OBJD' chunk (its person record) all 0xFF; the
    file's bytes after."""
    data = bytearray(read(path))
    at = FILE_HEADER
    while at + CHUNK_HEADER <= len(data):
        size = int.from_bytes(data[at + 4:at + 8], "big")
        if size < CHUNK_HEADER:
            break
        if data[at:at + 4] == b"OBJD":
            data[at + CHUNK_HEADER:at + size] = b"\xff" * (size - CHUNK_HEADER)
            with open(path, "wb") as f:
                f.write(data)
            return bytes(data)
        at += size
    raise JourneyFailed("%s holds no person record to spoil" % path)


def title_of(shot, box):
    """The pixels of the box's title bar: its caption."""
    return shot.region(box.title)


def main():
    j = Journey(__doc__)
    missing_root = j.copy("missing")
    os.remove(os.path.join(missing_root, BERT))
    root = j.copy("cut", cut=(BERT, CUT))
    cut = read(os.path.join(root, BERT))
    spoiled_root = j.copy("spoiled")
    spoiled = spoil_person_record(os.path.join(spoiled_root, BERT))
    for r in (missing_root, root, spoiled_root):
        without_waiting_family(r)
    seen = {}

    def first_told(g, name):
        """The first box with one button (an OK box) as the game starts,
        answered with a click; the new family's question (two buttons)
        answered No on the way. The box's capture."""
        while True:
            shot = g.wait_for("a box as the game starts", boxed, bound=90)
            box = find_box(shot)
            if len(box.buttons) == 1:
                g.keep(shot, name)
                g.answer(box, 0, shot)
                return shot, box
            g.answer(box, 1, shot)

    def to_the_neighbourhood(g):
        """Boxes still over the screen answered (No to a question) until the
        neighbourhood shows."""
        return answering_boxes_until(g, "the neighbourhood", neighbourhood_shown, name="neighbourhood", bound=60)

    def missing_file_told():
        g = j.game(missing_root)
        seen["missing"] = first_told(g, "missing-files-box")
        g.stop()  # the next game's window takes the display

    def damaged_file_told_in_a_box_of_its_own():
        g = j.game(root)
        shot, box = first_told(g, "damaged-character-box")
        seen["damaged"] = shot, box
        missing_shot, missing_box = seen["missing"]
        area = box_area(box)
        # Its own title and words: the box is not the missing files' box.
        if box_area(missing_box) == area and shot.differing(missing_shot, area) == 0:
            raise JourneyFailed("the damaged file was told as a missing one (%s, %s)" % (shot.path, missing_shot.path))
        seen["game"] = g
        seen["hood"] = to_the_neighbourhood(g)

    def file_kept_as_it_was():
        if read(os.path.join(root, BERT)) != cut:
            raise JourneyFailed("the damaged character file was written")
        kept = os.path.join(root, KEPT)
        if not os.path.exists(kept) or read(kept) != cut:
            raise JourneyFailed("no byte-for-byte copy of the damaged file in the neighbourhood's folder")

    def quit_from_the_neighbourhood(g):
        """The quit button clicked until the quit question shows; Yes to
        quitting (No to saving, should it be asked). A box that came before
        the click (the family waiting to join) is answered No."""
        clicked = []

        def asked(shot):
            box = find_box(shot)
            if box and clicked:
                return True
            if box:
                g.answer(box, 1 if len(box.buttons) == 2 else 0, shot)
            else:
                g.click(*TOOL_QUIT)
                clicked.append(True)
                time.sleep(1.5)
            return False
        g.wait_for("the quit question", asked, bound=30)
        code = g.answer_until_exit(lambda box: 0 if len(box.buttons) == 2 else 1)
        if code != 0:
            raise JourneyFailed("the game ended with exit %d" % code)

    def answering_boxes_until(g, what, test, name=None, bound=30):
        """Each box on top answered (No to a question) until `test` holds."""
        def check(shot):
            box = find_box(shot)
            if box:
                g.answer(box, 1 if len(box.buttons) == 2 else 0, shot)
                return False
            return test(shot)
        return g.wait_for(what, check, bound=bound, name=name)

    def question_for(g, lot, name):
        """The family bin's family taken to the lot: the question the lot
        asks (captured), answered No; the capture and its box."""
        # The bin's first opening tells what it is for in a box: answered,
        # and the bin asked for again should it not show.
        def bin_shown(shot):
            if near(shot.pixel(*BIN_AT), BIN_BLUE, 8):
                return True
            g.click(*TOOL_BIN)
            time.sleep(1.5)
            return False
        answering_boxes_until(g, "the family bin", bin_shown)
        g.click(*BIN_FIRST_FAMILY)
        time.sleep(0.5)
        g.click(*BIN_MOVE_IN)
        g.wait_for("the neighbourhood to choose a lot on", neighbourhood_shown, bound=30)
        g.click(*LOTS[lot])
        shot = g.wait_for("lot %d's question" % lot, boxed, bound=30, name=name)
        box = find_box(shot)
        if len(box.buttons) != 2:
            raise JourneyFailed("lot %d asked no question (%s)" % (lot, shot.path))
        g.answer(box, 1, shot)
        to_the_neighbourhood(g)
        return shot, box

    def lot_six_is_asked_about_as_an_empty_lot():
        g = seen["game"]
        house = question_for(g, 8, "house-lot-question")
        empty = question_for(g, 9, "empty-lot-question")
        six = question_for(g, 6, "lot6-question")
        area = box_area(six[1])
        say("  lot 6's box differs from lot 9's in %d pixels, from lot 8's in %d" %
            (six[0].differing(empty[0], area), six[0].differing(house[0], area)))
        if box_area(empty[1]) != area or six[0].differing(empty[0], area) != 0:
            raise JourneyFailed("lot 6 is not asked about as lot 9, an empty lot, is (%s, %s)" %
                                (six[0].path, empty[0].path))
        if box_area(house[1]) == area and six[0].differing(house[0], area) == 0:
            raise JourneyFailed("lot 6 is asked about as lot 8's house is (%s, %s)" % (six[0].path, house[0].path))
        quit_from_the_neighbourhood(g)

    def told_again_with_nothing_written():
        g = j.game(root)
        shot, box = first_told(g, "damaged-character-box-again")
        to_the_neighbourhood(g)
        quit_from_the_neighbourhood(g)
        file_kept_as_it_was()
        if os.path.exists(os.path.join(root, "UserData", "User00003-damaged-2.iff")):
            raise JourneyFailed("the damaged file was copied aside a second time")

    def spoiled_record_told_as_a_damaged_file():
        g = j.game(spoiled_root)
        shot, box = first_told(g, "spoiled-record-box")
        cut_shot, cut_box = seen["damaged"]
        missing_shot, missing_box = seen["missing"]
        caption = title_of(shot, box)
        if caption == title_of(missing_shot, missing_box):
            raise JourneyFailed("the spoiled person record was told as a missing file (%s)" % shot.path)
        if caption != title_of(cut_shot, cut_box):
            raise JourneyFailed("the spoiled person record's box is not titled as the cut file's (%s, %s)" %
                                (shot.path, cut_shot.path))
        to_the_neighbourhood(g)
        quit_from_the_neighbourhood(g)
        if read(os.path.join(spoiled_root, BERT)) != spoiled:
            raise JourneyFailed("the file with the spoiled person record was written")
        kept = os.path.join(spoiled_root, KEPT)
        if not os.path.exists(kept) or read(kept) != spoiled:
            raise JourneyFailed("no byte-for-byte copy of the file with the spoiled person record")

    steps = [
        ("a missing character file is told in the missing files' box", missing_file_told),
        ("a damaged character file is told in a box of its own, answered by a click", damaged_file_told_in_a_box_of_its_own),
        ("the damaged file is left as it was and a copy kept", file_kept_as_it_was),
        ("moving a family onto lot 6 asks about an empty lot", lot_six_is_asked_about_as_an_empty_lot),
        ("the next start tells the damage again and writes nothing", told_again_with_nothing_written),
        ("a spoiled person record is told as a damaged file, a copy kept", spoiled_record_told_as_a_damaged_file),
    ]
    return j.run(steps)


if __name__ == "__main__":
    sys.exit(main())
