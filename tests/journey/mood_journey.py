#!/usr/bin/env python3
"""A person's mood as the player sees it: lot 1 played in a window at the X
screen's middle (offset 112, 84) with xdotool's keys, each step judged on a
screen capture.

    mood_journey.py TOVA DATA_ROOT WORK_FOLDER

Two copies of the starter data root are played: in one a script left every
need of the person the lot opens with at -100 and saved the lot, in the
other at +100. The player opens lot 1 and pauses it with `p`; the arrow
spinning over the selected person's head is red in the first and green in
the second, and the people panel's mood meter is low (its lower bar, red,
full) in the first and high (its upper bar, green, full) in the second.
Exit 0 when every step passed, 1 at the first that did not, 77 (skipped)
only when no X server can be started.
"""

import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from journey import Journey, JourneyFailed, lot_shown, say  # noqa: E402

NEEDS = ("energy", "comfort", "hunger", "hygiene", "bladder", "social", "fun")
# Window points of the 800x600 game on lot 1.
VIEW = (0, 0, 800, 420)                        # the lot above the panel
GOOD_BAR, BAD_BAR = (426, 504, 448, 528), (426, 574, 448, 598)  # the mood meter's two places
FULL_BAR = 400                                 # of a full bar's 550 pixels
ARROW_SEEN = 60                                # red and green arrow pixels seen moving


def green(c):
    r, g, b = c
    return g >= 120 and g - r >= 60 and g - b >= 60


def red(c):
    r, g, b = c
    return r >= 120 and r - g >= 60 and r - b >= 60


def count(shot, box, colour):
    left, top, right, bottom = box
    return sum(colour(shot.pixel(x, y)) for y in range(top, bottom) for x in range(left, right))


def arrow_colours(a, b):
    """The red and green pixels of the view that differ between two captures
    of the paused game: what moves there is the arrow spinning."""
    reds = greens = 0
    left, top, right, bottom = VIEW
    for y in range(top, bottom):
        at = (y * a.width + left) * 3
        if a.rgb[at:at + (right - left) * 3] == b.rgb[at:at + (right - left) * 3]:
            continue
        for x in range(left, right):
            p, q = a.pixel(x, y), b.pixel(x, y)
            if p != q:
                reds += red(p) + red(q)
                greens += green(p) + green(q)
    return reds, greens


def set_needs(program, root, value):
    """A headless run that leaves the selected person's needs at `value` and
    saves the lot from the options panel."""
    script = os.path.join(root, "needs.txt")
    with open(script, "w") as f:
        f.write("".join("motive %s %d\n" % (n, value) for n in NEEDS))
        f.write("ticks 30\npress mode3\nticks 5\npress optsave\nticks 30\nprint residents\n")
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    done = subprocess.run([program, "--headless", "-house:1", "--script", script], cwd=root, env=env,
                          capture_output=True, text=True, timeout=600)
    if done.returncode != 0:
        raise JourneyFailed("the script that sets the needs ended with %d: %s" % (done.returncode, done.stderr))
    say("  " + [line for line in done.stdout.splitlines() if line.startswith("state residents")][-1])


def main():
    j = Journey(__doc__)
    cases = [(-100, "foul", red, BAD_BAR), (100, "glad", green, GOOD_BAR)]
    steps = []
    for value, name, colour, bar in cases:
        root = j.copy(name)
        g = j.game(root, ["-skip_intro", "-house:1"], start=False)

        def needs_saved(root=root, value=value):
            set_needs(j.program, root, value)

        def lot_opens_paused(g=g, name=name):
            g.start()
            if g.origin != (112, 84):
                raise JourneyFailed("the window stands at %s, not at the screen's middle" % (g.origin,))
            g.opens_paused("lot 1", lot_shown)
            g.pause(name=name + "-paused")

        def arrow_and_meter(g=g, name=name, colour=colour, bar=bar, value=value):
            first = g.capture(name + "-arrow")
            seen = {"last": first, "red": 0, "green": 0}

            # The arrow turns with the clock: captures until enough of it has
            # moved to tell its colour, whatever the colour.
            def arrow_seen(shot):
                reds, greens = arrow_colours(seen["last"], shot)
                seen.update(last=shot, red=seen["red"] + reds, green=seen["green"] + greens)
                return seen["red"] + seen["green"] >= ARROW_SEEN

            g.wait_for("the arrow spinning over the selected person", arrow_seen, bound=30)
            reds, greens = seen["red"], seen["green"]
            say("  the spinning arrow: %d red and %d green pixels" % (reds, greens))
            wanted, other = (reds, greens) if colour is red else (greens, reds)
            if other * 4 > wanted:
                raise JourneyFailed("the arrow with every need at %d is not %s: %d red, %d green pixels (%s)" % (
                    value, colour.__name__, reds, greens, first.path))
            filled = count(first, bar, colour)
            across = count(first, GOOD_BAR if bar is BAD_BAR else BAD_BAR, green if colour is red else red)
            say("  the mood meter: %d %s pixels in its %s bar, %d in the other" % (
                filled, colour.__name__, "upper" if bar is GOOD_BAR else "lower", across))
            if filled < FULL_BAR or across > 0:
                raise JourneyFailed("the mood meter with every need at %d is not full %s (%s)" % (
                    value, colour.__name__, first.path))
            g.stop()

        steps += [("%s: the needs at %d, saved by a script" % (name, value), needs_saved),
                  ("%s: lot 1 opened and paused by the keys" % name, lot_opens_paused),
                  ("%s: the arrow %s, the meter %s" % (name, colour.__name__, "high" if value > 0 else "low"),
                   arrow_and_meter)]
    return j.run(steps)


if __name__ == "__main__":
    sys.exit(main())
