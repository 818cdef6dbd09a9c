#!/usr/bin/env python3
"""A damaged object catalogue, by real input: the game in a window on an X
server of its own, played with clicks.

    catalog_journey.py TOVA DATA_ROOT WORK_FOLDER

The fridge's definition record filled with zeros inside a whole chunk chain:
a box as the game starts, answered with a click; lot 1, clicked on the
neighbourhood, is refused in a box of its own and the neighbourhood stays.
The house file is left byte for byte as it was, with no copy set aside, and
with the intact fridge file put back lot 1 opens. The global tree file
emptied: a box as the game starts whose words differ from the fridge's, and
lot 1 refused rather than run standing still. The fridge's file cut to 10
bytes, and (in another copy) its tuning constants and interaction table and
the global file's house rating table filled with 0xFF: each told as the game
starts and lot 1 refused, its house file left as it was. The fridge's
definition naming slots its file does not hold, and (in another copy) its
tree reading a tuning constant of a table its file does not hold: each
told as the game starts and lot 1 refused. Exit 0 when every step passed,
1 at the first that did not, 77 (skipped) only when no X server can be
started.
"""

import os
import shutil
import struct
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from journey import Journey, JourneyFailed, find_box, neighbourhood_shown, say, without_waiting_family  # noqa: E402
from files_journey import box_area, boxed, read  # noqa: E402
from real_input_journey import LOT1, lot_shown  # noqa: E402

FRIDGE = os.path.join("GameData", "Objects", "Fridge.iff")
GLOBAL = os.path.join("GameData", "Global", "Global.iff")
HOUSE = os.path.join("UserData", "Houses", "House01.iff")
KEPT = os.path.join("UserData", "Houses", "House01-damaged.iff")
TOOL_QUIT = (464, 22)  # the neighbourhood's quit button
CHUNK_HEADER = 76      # type, size, id, flags and label of a chunk
TREE_HEADER = 12       # a behaviour tree's header, before its nodes
NODE_SIZE = 12         # opcode, targets and four operand words


def change_chunk(path, kind, number, change):
    """Rewrites the resource file with `change(data, body, end)` applied to
    chunk (kind, number), whose body runs from `body` to `end`; its size
    and every other chunk left as they are."""
    data = bytearray(read(path))
    at = 64
    while at + CHUNK_HEADER <= len(data):
        size = struct.unpack(">I", data[at + 4:at + 8])[0]
        if data[at:at + 4] == kind and struct.unpack(">h", data[at + 8:at + 10])[0] == number:
            change(data, at + CHUNK_HEADER, at + size)
            with open(path, "wb") as f:
                f.write(data)
            return
        if size < CHUNK_HEADER:
            break
        at += size
    raise JourneyFailed("no %s %d in %s" % (kind.decode(), number, path))


def fill_chunk(path, kind, number, byte):
    """Fills the body of chunk (kind, number) of the resource file with one
    byte."""
    def fill(data, body, end):
        data[body:end] = bytes([byte]) * (end - body)
    change_chunk(path, kind, number, fill)


def set_word(path, kind, number, offset, value):
    """Sets the little-endian 16-bit word at `offset` of the body of chunk
    (kind, number)."""
    change_chunk(path, kind, number, lambda data, body, end: struct.pack_into("<h", data, body + offset, value))


def main():
    j = Journey(__doc__)
    fridge_root = j.copy("fridge")
    fill_chunk(os.path.join(fridge_root, FRIDGE), b"OBJD", 128, 0)
    global_root = j.copy("global")
    open(os.path.join(global_root, GLOBAL), "wb").close()
    cut_root = j.copy("cut")
    cut = os.path.join(cut_root, FRIDGE)
    data = read(cut)
    with open(cut, "wb") as f:
        f.write(data[:10])
    tables_root = j.copy("tables")
    fill_chunk(os.path.join(tables_root, FRIDGE), b"BCON", 4096, 0xFF)
    fill_chunk(os.path.join(tables_root, FRIDGE), b"TTAB", 300, 0xFF)
    fill_chunk(os.path.join(tables_root, GLOBAL), b"STR#", 505, 0xFF)
    reference_root = j.copy("reference")
    set_word(os.path.join(reference_root, FRIDGE), b"OBJD", 128, 40, 999)  # its slots' record
    operand_root = j.copy("operand")
    # Node 1 of the snack's offer (tree 4098) reads constant 3 of its
    # tuning table 4096; index 128 names constant 0 of table 4097 instead.
    set_word(os.path.join(operand_root, FRIDGE), b"BHAV", 4098, TREE_HEADER + NODE_SIZE + 6, 128)
    for root in (fridge_root, global_root, cut_root, tables_root, reference_root, operand_root):
        without_waiting_family(root)
    house = read(os.path.join(fridge_root, HOUSE))
    seen = {}

    def told_as_it_starts(g, name):
        """The one-button box that shows as the game starts, kept and
        answered with a click; the neighbourhood after it."""
        shot = g.wait_for("the catalogue's box as the game starts", boxed, bound=90, name=name)
        box = find_box(shot)
        if len(box.buttons) != 1:
            raise JourneyFailed("the first box asks a question (%s)" % shot.path)
        g.answer(box, 0, shot)
        g.wait_for("the neighbourhood after the box", neighbourhood_shown, bound=30)
        return shot, box

    def lot_one_refused(g, name):
        """Lot 1 clicked: a box of one button, answered; the neighbourhood
        stays, no lot under it."""
        g.click(*LOT1)
        shot = g.wait_for("lot 1's box", boxed, bound=60, name=name)
        box = find_box(shot)
        if len(box.buttons) != 1:
            raise JourneyFailed("lot 1 asked a question instead of being refused (%s)" % shot.path)
        g.answer(box, 0, shot)
        # A catalogue box may follow the refusal: answered too.
        def hood(shot):
            box = find_box(shot)
            if box:
                g.answer(box, 0, shot)
                return False
            return neighbourhood_shown(shot)
        g.wait_for("the neighbourhood after lot 1's box", hood, bound=30, name=name + "-after")
        time.sleep(2)
        later = g.capture()
        if lot_shown(later) or find_box(later):
            g.keep(later, "failed-" + name)
            raise JourneyFailed("a lot or another box came after lot 1 was refused (%s)" % later.path)

    def quit_from_the_neighbourhood(g):
        """The quit button clicked until the quit question shows; Yes to
        quitting, No to saving should it be asked."""
        def asked(shot):
            if find_box(shot):
                return True
            g.click(*TOOL_QUIT)
            time.sleep(1.5)
            return False
        g.wait_for("the quit question", asked, bound=30)
        code = g.answer_until_exit(lambda box: 0 if len(box.buttons) == 2 else 1)
        if code != 0:
            raise JourneyFailed("the game ended with exit %d" % code)

    def told_and_refused(root, name):
        """The box as the game starts and lot 1 refused, then quit; the box's
        capture and place."""
        g = j.game(root)
        told = told_as_it_starts(g, name + "-catalogue-box")
        lot_one_refused(g, name + "-lot1-refused")
        quit_from_the_neighbourhood(g)
        return told

    def fridge_damage_told_and_lot_refused():
        seen["fridge"] = told_and_refused(fridge_root, "fridge")

    def house_file_left_as_it_was():
        if read(os.path.join(fridge_root, HOUSE)) != house:
            raise JourneyFailed("the house file of lot 1 was written")
        if os.path.exists(os.path.join(fridge_root, KEPT)):
            raise JourneyFailed("the intact house file was blamed and copied aside")

    def lot_one_opens_with_the_fridge_back():
        shutil.copyfile(os.path.join(j.starter, FRIDGE), os.path.join(fridge_root, FRIDGE))
        g = j.game(fridge_root)
        g.wait_for("the neighbourhood", neighbourhood_shown, bound=90, name="whole-neighbourhood")
        if find_box(g.capture()):
            raise JourneyFailed("a box showed with the catalogue whole")
        g.click(*LOT1)
        g.wait_for("lot 1", lot_shown, bound=90, name="whole-lot1")
        g.quit_unsaved()

    def global_damage_told_and_no_lot_runs():
        shot, box = told_and_refused(global_root, "global")
        fridge_shot, fridge_box = seen["fridge"]
        area = box_area(box)
        differ = shot.differing(fridge_shot, area)
        say("  the global file's box differs from the fridge's in %d pixels" % differ)
        if box_area(fridge_box) == area and differ == 0:
            raise JourneyFailed("the global file's box says what the fridge's said (%s, %s)" %
                                (shot.path, fridge_shot.path))

    def damage_told_and_lot_refused(root, name):
        def step():
            told_and_refused(root, name)
            if read(os.path.join(root, HOUSE)) != house or os.path.exists(os.path.join(root, KEPT)):
                raise JourneyFailed("the house file of lot 1 was written or copied aside")
        return step

    steps = [
        ("the fridge's damaged record is told as the game starts and lot 1 is refused",
         fridge_damage_told_and_lot_refused),
        ("lot 1's house file is left as it was, not copied aside", house_file_left_as_it_was),
        ("with the intact fridge file back, lot 1 opens without a box", lot_one_opens_with_the_fridge_back),
        ("the emptied global file is told in its own words and lot 1 is refused", global_damage_told_and_no_lot_runs),
        ("the fridge's file cut to 10 bytes is told and lot 1 is refused, its house file kept",
         damage_told_and_lot_refused(cut_root, "cut")),
        ("damaged tuning, interaction and rating tables are told and lot 1 is refused, its house file kept",
         damage_told_and_lot_refused(tables_root, "tables")),
        ("the fridge naming slots its file does not hold is told and lot 1 is refused, its house file kept",
         damage_told_and_lot_refused(reference_root, "reference")),
        ("the fridge's tree naming a tuning table its file does not hold is told and lot 1 is refused",
         damage_told_and_lot_refused(operand_root, "operand")),
    ]
    return j.run(steps)


if __name__ == "__main__":
    sys.exit(main())
