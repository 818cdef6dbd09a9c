#!/usr/bin/env python3
"""Saving with a tool in hand, by real input: the game in a window on an X
server of its own, played with key presses, held clicks and stepped drags.

    save_tools_journey.py TOVA DATA_ROOT WORK_FOLDER

On lot 1 a wall is drawn and paid for; a second drag is still held when 'q'
asks to quit, and Yes saves. The game started again shows the wall and the
funds it left (the drag never let go is neither built nor paid for). Then an
object bought in buy mode rides the cursor when the window is closed, and Yes
saves again: the next start shows the same walls and funds, the unpaid object
gone. Exit 0 when every step passed, 1 at the first that did not, 77
(skipped) only when no X server can be started.
"""

import ctypes
import ctypes.util
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from journey import Journey, JourneyFailed, changed, find_box, lot_shown  # noqa: E402


# Window points of the 800x600 game.
BUILD_MODE, BUY_MODE = (139, 483), (91, 458)
WALLS_TOOL = (384, 524)
FIRST_ITEM = (437, 527)                        # the catalogue's first entry
WALLS = (100, 180, 300, 380)                   # where the walls are drawn
HELD_WALL = (135, 275, 245, 320)               # the second one, held at the save
WALL_FACE = (135, 210, 250, 255)               # the first one's face
WALL, WALL_PIXELS = (242, 238, 234), 4000      # its plain colour, and how much of it a wall shows
FUNDS = (106, 574, 178, 589)
PANEL = (230, 500, 800, 600)                   # the mode's panel beside the controls
SPENT_FLASH = (0, 254, 255)                    # the funds just after a payment
CURSOR_AT = (340, 370)                          # where the bought object rides
PURCHASE = (305, 325, 375, 395)                 # around it


class _ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]


class _Event(ctypes.Union):
    _fields_ = [("xclient", _ClientMessage), ("pad", ctypes.c_long * 24)]


def close_window(g):
    """What a window manager sends when the player closes the window: the
    WM_DELETE_WINDOW message of the window's protocols."""
    window = g.xdotool(["search", "--name", "Ziv Tova"]).split()[-1]
    x11 = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11") or "libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
    x11.XFlush.argtypes = [ctypes.c_void_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    dpy = x11.XOpenDisplay(g.display.name.encode())
    if not dpy:
        raise JourneyFailed("cannot open the display to close the window")
    event = _Event()
    event.xclient.type = 33  # ClientMessage
    event.xclient.window = int(window)
    event.xclient.message_type = x11.XInternAtom(dpy, b"WM_PROTOCOLS", 0)
    event.xclient.format = 32
    event.xclient.data[0] = x11.XInternAtom(dpy, b"WM_DELETE_WINDOW", 0)
    x11.XSendEvent(dpy, int(window), 0, 0, ctypes.byref(event))
    x11.XFlush(dpy)
    x11.XCloseDisplay(dpy)


def first_button_ends(g, box):
    """Clicks the box's first button (Yes, or OK to quitting); the game ends."""
    g.click(*box.button_centre(0))
    code = g.wait_exit(60)
    if code != 0:
        raise JourneyFailed("the game ended with exit %d" % code)


def yes_saves(g, box):
    """Clicks Yes of the save question on top; the game saves and ends."""
    if len(box.buttons) != 3:
        raise JourneyFailed("the question on top is not the save question (%d buttons)" % len(box.buttons))
    first_button_ends(g, box)


def main():
    j = Journey(__doc__)
    root = j.copy()
    seen = {}

    def open_lot_one(name):
        g = j.game(root, ["-skip_intro", "-house:1"])
        g.opens_paused("lot 1", lot_shown)  # what changes on the screen is what the player did
        seen["game"] = g
        return g.capture(name)

    def take_tool(g, mode, item):
        """Clicks the mode's button, then the item of its panel; the capture after."""
        g.click_seen(mode, "the mode's panel", PANEL, 0.2)
        return g.click_seen(item, "the panel's item chosen", PANEL)

    def walls_drawn_and_paid():
        seen["start"] = open_lot_one("lot1")
        g = seen["game"]
        before = take_tool(g, BUILD_MODE, WALLS_TOOL)
        g.drag(130, 260, 250, 260, steps=12)
        g.wait_for("the first wall", changed(before, WALLS, 0.02), bound=20)
        g.wait_for("the wall paid for", changed(before, FUNDS, 0.05), bound=20)
        # The funds flash in the spending's colour for a moment; the price is
        # compared once they show in their own colour, as after a restart.
        seen["paid"] = g.wait_for("the funds in their own colour again",
                                  lambda s: s.count(SPENT_FLASH, FUNDS, 40) == 0, bound=20, name="wall-paid")

    def quit_while_a_wall_is_drawn():
        g = seen["game"]
        # A second wall's drag, the button still held as 'q' is pressed.
        g.move(130, 330)
        time.sleep(0.1)
        g.xdotool(["mousedown", "1"])
        for step in range(1, 9):
            time.sleep(0.05)
            g.move(130 + 15 * step, 330)
        time.sleep(0.3)
        seen["held"] = g.capture("wall-held")
        g.key("q")
        box = g.wait_for("the quit question", find_box, bound=20, name="quit-question")
        g.xdotool(["mouseup", "1"])
        time.sleep(0.3)
        yes_saves(g, box)

    def walls_and_price_there_after_restart():
        again = open_lot_one("walls-again")
        paid = seen["paid"]
        start = seen["start"]
        if again.count(WALL, WALL_FACE, 10) < WALL_PIXELS or start.count(WALL, WALL_FACE, 10) >= WALL_PIXELS:
            raise JourneyFailed("the wall is not there (%s, %s)" % (again.path, start.path))
        if again.differing(start, FUNDS) == 0:
            raise JourneyFailed("the funds are a new lot's, not what the walls left (%s)" % again.path)
        # The first wall's price, and only it: the drag still held at the
        # save was never let go, so it was neither built nor paid for.
        if again.differing(paid, FUNDS) != 0:
            raise JourneyFailed("the funds are not what the first wall left (%s, %s)" % (again.path, paid.path))
        left, top, right, bottom = HELD_WALL
        if again.differing(start, HELD_WALL) > (right - left) * (bottom - top) // 10:
            raise JourneyFailed("the unfinished wall was built (%s, %s)" % (again.path, start.path))
        seen["walls"] = again

    def close_the_window_with_a_purchase_on_the_cursor():
        g = seen["game"]
        before = take_tool(g, BUY_MODE, FIRST_ITEM)
        g.move(*CURSOR_AT)
        g.wait_for("the purchase on the cursor", changed(before, PURCHASE, 0.05), bound=20, name="on-cursor")
        close_window(g)
        box = g.wait_for("the quit question", find_box, bound=20, name="close-question")
        # An object riding the cursor is no change: the plain question, and
        # quitting keeps the lot as its last save left it.
        if len(box.buttons) != 2:
            raise JourneyFailed("a purchase on the cursor was asked about as a change (%d buttons)" % len(box.buttons))
        first_button_ends(g, box)

    def same_walls_and_funds_after_the_close():
        again = open_lot_one("walls-after-close")
        walls = seen["walls"]
        if again.differing(walls, FUNDS) != 0:
            raise JourneyFailed("the funds changed (%s, %s)" % (again.path, walls.path))
        if again.count(WALL, WALL_FACE, 10) < WALL_PIXELS:
            raise JourneyFailed("the wall is not there (%s, %s)" % (again.path, walls.path))
        left, top, right, bottom = PURCHASE
        if again.differing(walls, PURCHASE) > (right - left) * (bottom - top) // 10:
            raise JourneyFailed("the unpaid object stayed on the lot (%s, %s)" % (again.path, walls.path))
        g = seen["game"]
        g.key("q")
        box = g.wait_for("the quit question", find_box, bound=20)
        # Nothing changed since the load: No, should saving be asked.
        g.click(*box.button_centre(0 if len(box.buttons) == 2 else 1))
        g.wait_exit(60)

    steps = [
        ("lot 1 opens and a wall is drawn and paid for", walls_drawn_and_paid),
        ("'q' and Yes save while a second wall's drag is held", quit_while_a_wall_is_drawn),
        ("the game starts again with the wall and its price", walls_and_price_there_after_restart),
        ("the window closed with a purchase on the cursor asks only to quit", close_the_window_with_a_purchase_on_the_cursor),
        ("the next start shows the same walls and funds", same_walls_and_funds_after_the_close),
    ]

    return j.run(steps)


if __name__ == "__main__":
    sys.exit(main())
