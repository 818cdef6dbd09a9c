#!/usr/bin/env python3
"""Live mode in the player's hands: lot 1 played in a window at the X
screen's middle (offset 112, 84) with xdotool's keys and clicks, each step
judged on a screen capture.

    live_mode_journey.py TOVA DATA_ROOT WORK_FOLDER

The developer's preview menu opens where the pointer clicked; orders chosen
from the pie menu are queued with their icons, one chosen with Shift held
leaves the pie open until Esc and `1` then runs the game; an order refused shows its
reason at the pointer; a motive's tip leaves with the pointer. Zoomed in, a
click on the selected person's face centres the view on her and the mailbox,
clicked where it is then drawn, offers "Pay bills". The camera's click
flashes its frame white and its shutter is heard on the sound device (SDL's
disk driver records it); the picture of what the frame holds lands in the
album. The house tab's Size, Furnishings and Yard bars of the furnished lot
are lit. Exit 0 when every step passed, 1 at the first that did not, 77
(skipped) only when no X server can be started.
"""

import os
import signal
import struct
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from journey import (PATIENCE, PAUSED_BOX, PAUSED_TEXT, Journey, JourneyFailed, changed, lot_shown, near, paused,  # noqa: E402
                     processor_seconds, say)


# Window points of the 800x600 game on lot 1 as it opens.
VIEW = (0, 0, 800, 420)                        # the lot above the panel
BED = (485, 205)
FRIDGE, SNACK = (398, 145), (398, 95)          # the fridge and its menu's "Have a snack"
FIREPLACE, LIGHT = (345, 160), (345, 112)      # the fireplace and "Light the fire"
AWAY = (600, 380)                              # lawn, nothing under it
PIE_TEXT = (0, 40, 140)                        # the pie menu's entry texts
PREVIEW_FACE = (238, 238, 238)                 # the preview menu's face
ICON_TOP, ICON_LEFT, ICON_STEP = 36, 36, 50    # inside the queue's first icon cell
REASON_FACE = (255, 254, 230)                  # the reason's pale tip
COMFORT_BAR = (648, 546)
TIP_FACE, TIP_BOX = (57, 92, 139), (240, 320, 800, 500)
ALBUM_BUTTON = (700, 550)                      # the camera panel's album
MAILBOX = (300, 255)
FLASH_BOUND_S = 20                             # the game's processor seconds: a game that never flashes its frame
FLASH_PRESSES = 4                              # shutters whose flash may fall between captures
MOMENTS_AFTER_SHUTTER = 40                     # running moments from the shutter heard to the flash surely over
ALBUM_PAGE, ALBUM_PICTURE = (246, 242, 222), (145, 185, 385, 365)  # the album's pages and its picture
LAWN, WALL = (98, 113, 57), (240, 200, 190)
ZOOM_IN, ZOOM_OUT = (36, 530), (36, 576)       # the view control's magnifiers
FACE0 = (251, 527)                             # the selected person's face in the panel
PERSON, MIDDLE = ((24, 72, 90), (8, 72, 106)), (340, 150, 460, 380)  # Ann's blues; the view's middle
MAILBOX_RED = (172, 36, 24)                    # the mailbox's lit red
ENTRY_ABOVE = 50                               # a pie's one entry above the click
ALBUM_CLOSE = (608, 475)
HOUSE_TAB = (503, 576)
LIT_BAR, BAR_X = (82, 210, 90), (750, 797)     # the house tab's lit bar segments
BARS = {"Size": 509, "Furnishings": 527, "Yard": 546, "Upkeep": 564, "Layout": 583}
RATE, FRAME = 22050, 4                         # the recording: 16-bit stereo frames


def pie_open(shot):
    return shot.count(PIE_TEXT, VIEW, 10) > 50


def pictured(shot, cell):
    """Pixels of queue icon cell `cell` that are neither lawn nor the empty
    cell's grey: the picture of what the order is done with."""
    n = 0
    for y in range(ICON_TOP, ICON_TOP + 37):
        for x in range(ICON_LEFT + ICON_STEP * cell, ICON_LEFT + ICON_STEP * cell + 37):
            r, g, b = shot.pixel(x, y)
            lawn = g >= b + 30 and g + 10 >= r and r < 160
            empty = (r, g, b) == (40, 40, 40)
            n += not lawn and not empty
    return n


def mailbox_red(shot, cell):
    """Pixels of queue icon cell `cell` in the mailbox's reds."""
    n = 0
    for y in range(ICON_TOP, ICON_TOP + 37):
        for x in range(ICON_LEFT + ICON_STEP * cell, ICON_LEFT + ICON_STEP * cell + 37):
            r, g, b = shot.pixel(x, y)
            n += r > 100 and g < 60 and b < 50
    return n


def mailbox_at(shot):
    """The point of the mailbox's post as the view draws it: under the
    largest patch of its red (the "Paused" words' red edges are small)."""
    patches = []
    for y in range(VIEW[1], VIEW[3]):
        for x in range(VIEW[0], VIEW[2]):
            if near(shot.pixel(x, y), MAILBOX_RED, 14):
                for patch in patches:
                    if any(abs(x - px) <= 12 and abs(y - py) <= 12 for px, py in patch[-40:]):
                        patch.append((x, y))
                        break
                else:
                    patches.append([(x, y)])
    if not patches:
        return None
    box = max(patches, key=len)
    if len(box) < 30:
        return None
    xs, ys = sorted(p[0] for p in box), [p[1] for p in box]
    return xs[len(xs) // 2], max(ys) + 14


def white_share(shot, box):
    left, top, right, bottom = box
    lit = every = 0
    for y in range(top, bottom, 4):
        for x in range(left, right, 4):
            every += 1
            lit += min(shot.pixel(x, y)) > 245
    return lit / every


def loudest(recording, start, frames):
    """The loudest sample of `frames` frames of the recording from `start`."""
    with open(recording, "rb") as f:
        f.seek(start * FRAME)
        data = f.read(frames * FRAME)
    samples = struct.unpack("<%dh" % (len(data) // 2), data[:len(data) // 2 * 2])
    return max((abs(v) for v in samples), default=0)


def main():
    j = Journey(__doc__)
    # People by their texture alone: Ann is found by her own blues, which the
    # higher details light by the hour and draw see-through while selected.
    g = j.game(j.copy(), ["-skip_intro", "-house:1", "-chardtl", "low"], start=False)
    # The sound device is a file of the samples it played, in time.
    recording = os.path.join(j.work, "device.raw")
    g.env.update(SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE=recording)
    opened = []

    def recorded():
        return os.path.getsize(recording) // FRAME if os.path.exists(recording) else 0

    def choose(thing, entry):
        g.click(*thing)
        g.wait_for("the pie menu of %s" % (thing,), pie_open, bound=20)
        g.click(*entry)

    def lot_one_opens_paused():
        g.start()
        if g.origin != (112, 84):
            raise JourneyFailed("the window stands at %s, not at the screen's middle" % (g.origin,))
        opened.append(g.opens_paused("lot 1", lot_shown, name="lot1"))

    def a_face_click_centres_and_the_next_click_lands_on_what_is_drawn():
        g.move(*AWAY)
        before = g.capture()
        g.click(*ZOOM_IN)
        g.move(*AWAY)
        g.wait_for("the view zoomed in", changed(before, VIEW, 0.3), bound=20, name="zoomed-in")
        zoomed = g.capture()
        g.click(*FACE0)
        g.move(*AWAY)
        g.wait_for("the view moved", changed(zoomed, VIEW, 0.3), bound=20)
        last = [g.capture()]

        # Still: the scroll to her is over when two captures agree.
        def settled(shot):
            still = shot.differing(last[0], VIEW) < 200
            last[0] = shot
            return still and sum(shot.count(c, MIDDLE, 8) for c in PERSON) > 150

        shot = g.wait_for("Ann at the view's middle, the view still", settled, bound=30, name="face-centred")
        mailbox = mailbox_at(shot)
        if mailbox is None:
            raise JourneyFailed("no mailbox drawn in the centred view (%s)" % shot.path)
        say("  Ann at the view's middle; the mailbox drawn at %d, %d" % mailbox)
        g.click(*mailbox)
        g.wait_for("the mailbox's pie menu", pie_open, bound=20, name="mailbox-pie")
        g.click(mailbox[0], mailbox[1] - ENTRY_ABOVE)
        g.move(*AWAY)
        g.wait_for("the mailbox's order queued", lambda s: mailbox_red(s, 0) > 40, bound=20, name="pay-bills")
        # The order given back: a click on its icon; then the view as it was.
        g.click(ICON_LEFT + 18, ICON_TOP + 18)
        g.move(*AWAY)
        g.wait_for("the order cancelled", lambda s: pictured(s, 0) < 50, bound=20)
        g.click(*ZOOM_OUT)
        g.move(*AWAY)
        g.wait_for("the view as the lot opened", lambda s: s.differing(opened[0], VIEW) < 2000, bound=20,
                   name="zoomed-out")

    def preview_menu_at_the_pointer():
        g.console("preview_anims on")
        g.move(*AWAY)
        time.sleep(0.3)
        before = g.capture()
        g.click(*BED)
        x0, y0 = BED

        def corner(shot):
            left, top = None, None
            for y in range(max(0, y0 - 150), min(420, y0 + 150)):
                for x in range(max(0, x0 - 250), min(800, x0 + 250)):
                    if near(shot.pixel(x, y), PREVIEW_FACE, 2) and not near(before.pixel(x, y), PREVIEW_FACE, 2):
                        left = x if left is None else min(left, x)
                        top = y if top is None else min(top, y)
            return (left, top) if left is not None else None

        left, top = g.wait_for("the preview menu", corner, bound=20, name="preview-menu")
        # The face starts inside the menu's one-pixel frame.
        if abs(left - 1 - x0) > 10 or abs(top - 1 - y0) > 10:
            raise JourneyFailed("the preview menu's corner is at %d, %d for a click at %d, %d" % (left - 1, top - 1,
                                                                                                   x0, y0))
        say("  the preview menu's corner at %d, %d, the click at %d, %d" % (left - 1, top - 1, x0, y0))
        g.key("Escape")
        g.wait_for("the preview menu gone", lambda s: corner(s) is None, bound=20)
        g.console("preview_anims off")

    def orders_queue_with_their_icons():
        choose(FRIDGE, SNACK)
        g.wait_for("the snack's icon", lambda s: pictured(s, 0) > 600, bound=20, name="snack-queued")
        g.xdotool(["keydown", "shift"])
        try:
            choose(FIREPLACE, LIGHT)
            time.sleep(0.3)
        finally:
            g.xdotool(["keyup", "shift"])
        # Shift keeps the menu for another order; Esc closes it. With the
        # pointer back at its centre no entry is lit.
        g.move(*FIREPLACE)
        g.wait_for("the fire's icon beside the snack's, the pie still open",
                   lambda s: pictured(s, 1) > 600 and pictured(s, 0) > 600 and pie_open(s), bound=20, name="fire-queued")
        g.key("Escape")
        g.move(*AWAY)
        g.wait_for("the pie closed by Esc", lambda s: not pie_open(s), bound=20)

    def a_refused_order_says_why():
        # The reason shows for a few seconds: the game is held still around
        # each capture, so a busy machine's slow captures do not miss it.
        g.click(*FIREPLACE)
        g.wait_for("the pie menu of %s" % (FIREPLACE,), pie_open, bound=20)
        x, y = LIGHT
        box = (max(0, x - 40), max(0, y - 60), min(800, x + 260), min(420, y + 60))
        g.seen_in_moments("the reason beside the pointer", lambda: g.click(*LIGHT),
                          lambda s: s.count(REASON_FACE, box, 6) > 500, bound=20, name="refused")

    def one_runs_the_game():
        g.move(*AWAY)
        shot = g.capture()
        if pie_open(shot) or not paused(shot):
            raise JourneyFailed("before 1: a pie open or the game running")
        g.key("1")
        g.wait_for("the game running after 1", lambda s: not paused(s), bound=20, name="running")
        g.key("p")
        g.wait_for("the game paused", paused, bound=20)

    def a_tip_leaves_with_the_pointer():
        g.move(COMFORT_BAR[0] - 1, COMFORT_BAR[1] - 1)
        time.sleep(0.1)
        g.move(*COMFORT_BAR)
        g.wait_for("the Comfort tip", lambda s: s.count(TIP_FACE, TIP_BOX, 4) > 20000, bound=20, name="tip")
        g.move(500, 330)
        left = time.monotonic()
        looks = []

        # The tip's face is tens of thousands of pixels; a person's shirt
        # standing in the box can share its colour in a few.
        def gone(shot):
            looks.append(time.monotonic() - left)
            return shot.count(TIP_FACE, TIP_BOX, 4) < 200

        g.wait_for("the tip gone", gone, bound=10, name="tip-gone", every=0.05)
        # A capture takes its own time: the first one that saw the tip gone
        # says more than the seconds.
        say("  the tip's pixels gone at capture %d, %.2f s after the pointer left" % (len(looks), looks[-1]))

    def the_camera_flashes_its_frame_and_is_heard():
        # Only the shutter should sound: the music off, the game paused.
        g.console("music off")
        g.key("F4")
        g.move(MAILBOX[0] - 20, MAILBOX[1] - 20)
        time.sleep(0.3)
        g.move(*MAILBOX)
        g.wait_for("camera mode", lambda s: s.count(PAUSED_TEXT, PAUSED_BOX, 60) > 500, bound=20)

        def quiet():
            g.alive()
            return recorded() > RATE and loudest(recording, recorded() - RATE // 2, RATE // 2) < 200

        deadline = time.monotonic() + 30 * PATIENCE
        while not quiet():
            if time.monotonic() > deadline:
                raise JourneyFailed("the sound device did not go quiet in camera mode")
            time.sleep(0.25)
        shot = g.capture("camera-frame")
        # The frame's inside: 400 by 300 with its bottom at the pointer, cut
        # by the view's top edge.
        x, y = MAILBOX
        frame = (x - 190, max(0, y - 290), x + 190, y - 10)
        if white_share(shot, frame) > 0.1:
            raise JourneyFailed("the frame is white before the click (%s)" % shot.path)
        # The flash lasts 150 ms, a capture here up to seconds: the game is
        # stopped while each capture is taken and let run a few milliseconds
        # between them, so the frame it drew last stays on the screen. The
        # first frame after the shutter is always white, so the moments go on
        # until a capture shows it: a loaded machine may give the game no
        # processor in many of them. Yet a moment may hold several frames, the
        # white one and the next, which the clock's run past the flash leaves
        # plain: once the shutter is heard and the game has had many moments
        # more, the flash came and went unseen and the shutter is pressed
        # again (each press puts the same picture in the album). Only a game
        # that never draws it meets the bound, which counts the processor
        # time the game used in its moments: the captures of a starved game
        # take the wall clock's seconds.
        pid = g.proc.pid
        start = processor_seconds(pid)
        window, flashed = 0, False
        for press in range(1, FLASH_PRESSES + 1):
            os.kill(pid, signal.SIGSTOP)
            try:
                pressed = recorded()
                g.xdotool(["mousedown", "1"])
                after_shutter = 0
                while not flashed and after_shutter < MOMENTS_AFTER_SHUTTER:
                    window += 1
                    os.kill(pid, signal.SIGCONT)
                    time.sleep(0.005)
                    os.kill(pid, signal.SIGSTOP)
                    shot = g.capture()
                    flashed = white_share(shot, frame) > 0.5
                    if after_shutter > 0 or loudest(recording, pressed, recorded() - pressed) >= 1000:
                        after_shutter += 1
                    if not flashed and processor_seconds(pid) - start > FLASH_BOUND_S:
                        g.keep(shot, "failed-flash")
                        raise JourneyFailed("the frame did not flash in %d of the game's running moments, %d s of its "
                                            "processor time (%s)" % (window, FLASH_BOUND_S, shot.path))
            finally:
                os.kill(pid, signal.SIGCONT)
                time.sleep(0.1)
                g.xdotool(["mouseup", "1"])
            if flashed:
                break
            say("  press %d: the shutter heard, its flash between two captures; pressed again" % press)
            deadline = time.monotonic() + 30 * PATIENCE
            while not quiet():
                if time.monotonic() > deadline:
                    raise JourneyFailed("the sound device did not go quiet after the shutter")
                time.sleep(0.25)
            start = processor_seconds(pid)
        if not flashed:
            raise JourneyFailed("the shutter was heard %d times and no capture showed its flash (%s)" %
                                (FLASH_PRESSES, shot.path))
        g.keep(shot, "flash")
        say("  the frame white in the capture after %d of the game's running moments" % window)
        deadline = time.monotonic() + 30 * PATIENCE
        while recorded() < pressed + RATE:
            if time.monotonic() > deadline:
                raise JourneyFailed("the sound device played less than a second after the click")
            time.sleep(0.25)
        heard = loudest(recording, pressed, RATE)
        if heard < 1000:
            raise JourneyFailed("no shutter on the sound device within a second of the click (loudest %d)" % heard)
        say("  the shutter on the sound device, its loudest sample %d" % heard)

    def the_camera_takes_its_frame():
        g.click(*ALBUM_BUTTON)

        def album_picture(shot):
            return (shot.count(ALBUM_PAGE, (420, 130, 620, 400), 3) > 20000 and
                    shot.count(LAWN, ALBUM_PICTURE, 40) > 5000 and shot.count(WALL, ALBUM_PICTURE, 30) > 1000)

        g.wait_for("the album's new picture", album_picture, bound=20, name="album")

    def the_house_tab_rates_the_furnished_house():
        g.click(*ALBUM_CLOSE)
        g.wait_for("the album closed", lambda s: s.count(ALBUM_PAGE, (420, 130, 620, 400), 3) < 1000, bound=20)
        g.key("F1")
        time.sleep(0.5)
        g.click(*HOUSE_TAB)
        g.move(*AWAY)

        def lit(shot, row):
            return sum(1 for x in range(*BAR_X) if near(shot.pixel(x, row), LIT_BAR, 12))

        shot = g.wait_for("the house tab's bars", lambda s: lit(s, BARS["Upkeep"]) > 20, bound=20, name="house-tab")
        shares = {name: lit(shot, row) / (BAR_X[1] - BAR_X[0]) for name, row in BARS.items()}
        say("  the bars lit: " + ", ".join("%s %.0f%%" % (n, 100 * v) for n, v in shares.items()))
        empty = [name for name in ("Size", "Furnishings", "Yard") if shares[name] < 0.1]
        if empty:
            raise JourneyFailed("empty bars on the furnished lot: %s (%s)" % (", ".join(empty), shot.path))

    steps = [
        ("lot 1 opens in the screen's middle and pauses", lot_one_opens_paused),
        ("zoomed in, a click on the selected face centres on her and the mailbox as drawn offers Pay bills",
         a_face_click_centres_and_the_next_click_lands_on_what_is_drawn),
        ("the preview menu opens at the pointer", preview_menu_at_the_pointer),
        ("orders chosen, one with Shift held, queue with their icons and Esc closes the pie", orders_queue_with_their_icons),
        ("an order refused shows its reason at the pointer", a_refused_order_says_why),
        ("1 runs the game", one_runs_the_game),
        ("a motive's tip leaves with the pointer", a_tip_leaves_with_the_pointer),
        ("the camera's click flashes its frame and the shutter is heard", the_camera_flashes_its_frame_and_is_heard),
        ("the camera's picture lands in the album", the_camera_takes_its_frame),
        ("the house tab's Size, Furnishings and Yard bars are lit on the furnished lot",
         the_house_tab_rates_the_furnished_house),
    ]

    return j.run(steps)


if __name__ == "__main__":
    sys.exit(main())
