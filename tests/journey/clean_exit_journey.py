#!/usr/bin/env python3
"""The game of the sanitizer build played in a real window and quit by the
player's keys, with the leak check on: lot 1 opened in a window on an X
server of the journey's own, paused by its key, then q, Yes to quitting and
No to saving.

    clean_exit_journey.py TOVA DATA_ROOT WORK_FOLDER

The window's renderer brings in the display's graphics libraries, which are
unloaded as the window goes; the game must still end with exit 0, the leak
check finding nothing of ours and nothing of theirs. Exit 0 when every step
passed, 1 at the first that did not, 77 (skipped) only when no X server can
be started.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from journey import Journey, JourneyFailed, lot_shown, say  # noqa: E402


def main():
    j = Journey(__doc__)
    g = j.game(j.copy(), ["-skip_intro", "-house:1"], start=False)
    # The leak check on, as a player's run of this build has it; the
    # program's own default options name the suppressions.
    g.env["ASAN_OPTIONS"] = "detect_leaks=1"
    g.env.pop("LSAN_OPTIONS", None)

    def lot_one_opens_in_a_window():
        # A sanitized game starts several times slower than the release one.
        g.start(bound=300)
        g.wait_for("lot 1", lot_shown, bound=300, name="lot1")
        g.pause(name="paused")

    def quit_by_the_keys_ends_it_cleanly():
        code = g.quit_unsaved()
        say("  the game ended with exit %d" % code)
        if code != 0:
            with open(g.log, errors="replace") as f:
                tail = f.read()[-3000:]
            raise JourneyFailed("the game ended with exit %d at quit; its output:\n%s" % (code, tail))

    steps = [
        ("lot 1 opens in a window and pauses", lot_one_opens_in_a_window),
        ("q, Yes and No end the game with exit 0, no leak found", quit_by_the_keys_ends_it_cleanly),
    ]
    return j.run(steps)


if __name__ == "__main__":
    sys.exit(main())
