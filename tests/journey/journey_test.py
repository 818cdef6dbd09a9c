#!/usr/bin/env python3
"""The journeys' step library on its own: a capture's picture read whole or
refused with what is wrong, never a journey left spinning on a bad header;
a journey failed by its watchdog for a hang, never for being slow."""

import contextlib
import io
import os
import signal
import struct
import subprocess
import sys
import tempfile
import time
import types
import unittest
from unittest import mock

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import journey  # noqa: E402
from journey import X_TRIES, Display, JourneyFailed, read_ppm, run_x_client  # noqa: E402

PICTURE = b"P6\n# made by the capture\n2 1\n255\n" + bytes([1, 2, 3, 4, 5, 6])


class ReadPpm(unittest.TestCase):
    def test_a_whole_picture_reads_its_size_and_pixels(self):
        self.assertEqual(read_ppm(PICTURE), (2, 1, bytes([1, 2, 3, 4, 5, 6])))

    def test_every_cut_short_header_is_refused(self):
        header = PICTURE.index(b"255\n") + 4
        for size in range(header + 1):
            with self.subTest(size=size), self.assertRaisesRegex(JourneyFailed, "cut short"):
                read_ppm(PICTURE[:size])

    def test_what_is_not_an_8_bit_colour_picture_is_refused(self):
        cases = [(b"P5 2 1 255\n" + bytes(2), "8-bit"), (b"P6 2 1 65535\n" + bytes(12), "8-bit"),
                 (b"P6 x 1 255\n" + bytes(6), "not a size"), (b"P6 0 1 255\n", "not a size"),
                 (b"P6 -2 1 255\n" + bytes(6), "not a size"), (PICTURE[:-1], "cut short")]
        for data, reason in cases:
            with self.subTest(data=data[:16]), self.assertRaisesRegex(JourneyFailed, reason):
                read_ppm(data)


# A stand-in X client: fails with the X server's refusal the first N times
# it runs (a count kept in a file), then prints "picture".
CLIENT = """n=$(cat "$1" 2>/dev/null || echo 0); echo $((n + 1)) > "$1"
if [ "$n" -lt "$2" ]; then echo "$3" >&2; exit 1; fi
echo picture"""
REFUSED = "X Error of failed request: BadDrawable (invalid Pixmap or Window parameter)"


class RunXClient(unittest.TestCase):
    def run_failing(self, times, error=REFUSED):
        """The stand-in run through run_x_client, failing `times` times;
        its result (or the JourneyFailed raised) and how often it ran."""
        with tempfile.TemporaryDirectory() as folder:
            count = os.path.join(folder, "count")
            try:
                result = run_x_client(["sh", "-c", CLIENT, "xwd", count, str(times), error])
            except JourneyFailed as failure:
                result = failure
            with open(count) as f:
                return result, int(f.read())

    def test_a_refused_request_is_tried_again_until_it_is_answered(self):
        for times in range(X_TRIES):
            with self.subTest(times=times):
                result, runs = self.run_failing(times)
                self.assertEqual(result.stdout, b"picture\n")
                self.assertEqual(runs, times + 1)

    def test_a_server_that_keeps_refusing_fails_the_journey_saying_so(self):
        result, runs = self.run_failing(X_TRIES + 5)
        self.assertIsInstance(result, JourneyFailed)
        self.assertIn("refused it %d times in a row" % X_TRIES, str(result))
        self.assertIn("BadDrawable", str(result))
        self.assertEqual(runs, X_TRIES)

    def test_any_other_failure_fails_at_once(self):
        result, runs = self.run_failing(1, "unable to open display")
        self.assertIsInstance(result, JourneyFailed)
        self.assertIn("unable to open display", str(result))
        self.assertEqual(runs, 1)


class JourneyDisplay(unittest.TestCase):
    def test_the_server_keeps_what_its_clients_left_when_the_last_one_goes(self):
        # A server that started afresh each time its last client left would
        # refuse a game connecting meanwhile; it would also forget this name.
        display = Display(320, 240)
        if display.name is None:
            self.skipTest("no X server (Xvfb) could be started")
        try:
            env = dict(os.environ, DISPLAY=display.name)

            def xdotool(*args):
                return subprocess.run(["xdotool", *args], env=env, capture_output=True, text=True,
                                      check=True).stdout.strip()

            root = xdotool("search", "--maxdepth", "0", "--name", "").split()[0]
            xdotool("set_window", "--name", "kept by the server", root)
            for _ in range(3):
                self.assertEqual(xdotool("getwindowname", root), "kept by the server")
        finally:
            display.close()


class CaptureReading(unittest.TestCase):
    def test_a_screen_read_here_gives_the_converters_pixels(self):
        # The server's own image of its screen, its pixels replaced by a
        # pattern that differs in every byte, read here and by the converter
        # at crops touching every edge.
        display = Display(320, 240)
        if display.name is None:
            self.skipTest("no X server (Xvfb) could be started")
        try:
            image = run_x_client(["xwd", "-root", "-silent", "-display", display.name]).stdout
        finally:
            display.close()
        header = struct.unpack(">20I", image[:80])
        start = header[0] + header[19] * 12
        pixels = bytes((i * 7 + (i // 971) * 13) & 0xFF for i in range(len(image) - start))
        # Xvfb writes its bare screen at 32 bits a pixel, and with a game's
        # window on it at 24 (three bytes a pixel in rows as long).
        for bits in (32, 24):
            image = image[:44] + struct.pack(">I", bits) + image[48:start] + pixels
            self.converted_alike(image)

    def converted_alike(self, image):
        for crop in ((0, 0, 320, 240), (1, 2, 100, 50), (319, 239, 1, 1), (40, 0, 280, 240)):
            rgb = journey.xwd_rgb(image, crop)
            self.assertIsNotNone(rgb, "an Xvfb screen is read here")
            converted = subprocess.run(["convert", "xwd:-", "-crop", "%dx%d+%d+%d" % (crop[2], crop[3], crop[0], crop[1]),
                                        "+repage", "-depth", "8", "ppm:-"], input=image, capture_output=True,
                                       check=True).stdout
            self.assertEqual(read_ppm(converted), (crop[2], crop[3], rgb), crop)

    def test_another_kind_of_image_is_left_to_the_converter(self):
        self.assertIsNone(journey.xwd_rgb(b"\0" * 200, (0, 0, 1, 1)))
        self.assertIsNone(journey.xwd_rgb(b"short", (0, 0, 1, 1)))


class FakeAlarm:
    """signal.alarm on a clock of the test's own: time passes only when a
    step says so, and the alarm's handler runs once an armed alarm's time
    has come, as the kernel would run it."""

    def __init__(self):
        self.now, self.due = 0, None

    def alarm(self, seconds):
        self.due = self.now + seconds if seconds else None
        return 0

    def wait(self, seconds):
        self.now += seconds
        if self.due is not None and self.now >= self.due:
            self.due = None
            signal.getsignal(signal.SIGALRM)(signal.SIGALRM, None)


class NoDisplay:
    def close(self):
        pass


class Watchdog(unittest.TestCase):
    def watched(self, steps, seconds):
        """The steps run under the watchdog; its exit code and what it said."""
        said = io.StringIO()
        with contextlib.redirect_stdout(said):
            code = journey.run_watched(steps, "/nowhere", [], NoDisplay(), seconds)
        return code, said.getvalue()

    def test_a_slow_journey_that_keeps_making_progress_passes(self):
        # Steps and waits ten times as long as the watchdog's window in all,
        # none of them silent for as long as it.
        fake = FakeAlarm()

        def slow_step():
            for _ in range(3):
                fake.wait(60)
                journey.progress()  # a wait that saw what it waited for
            fake.wait(60)

        with mock.patch("signal.alarm", fake.alarm):
            code, said = self.watched([("slow %d" % n, slow_step) for n in range(5)], 100)
        self.assertGreater(fake.now, 10 * 100)
        self.assertEqual(code, 0, said)
        self.assertIn("journey: 5 steps passed", said)

    def test_a_journey_without_progress_fails_at_its_step_saying_so(self):
        fake = FakeAlarm()
        steps = [("quick", lambda: fake.wait(99)), ("stuck", lambda: fake.wait(101)), ("never", self.fail)]
        with mock.patch("signal.alarm", fake.alarm):
            code, said = self.watched(steps, 100)
        self.assertEqual(code, 1)
        self.assertIn("FAIL at step 'stuck': no progress for 100 s: no step began and no wait saw what it "
                      "waited for", said)
        self.assertNotIn("never", said)

    def test_the_real_alarm_ends_a_hung_step(self):
        def hung():
            for _ in range(600):
                time.sleep(0.1)

        code, said = self.watched([("hung", hung)], 1)
        self.assertEqual(code, 1)
        self.assertIn("FAIL at step 'hung': no progress for 1 s", said)
        self.assertEqual(signal.alarm(0), 0, "no alarm left behind")


class GameMoments(unittest.TestCase):
    """seen_in_moments on a stand-in game that spins without end, its
    captures stand-ins that take their time on a held game."""

    def setUp(self):
        self.spinner = subprocess.Popen([sys.executable, "-c", "while True: pass"])
        self.addCleanup(self.spinner.wait)
        self.addCleanup(self.spinner.kill)
        self.game = journey.Game(types.SimpleNamespace(name=":0"), "tova", "/nowhere", [], "/nowhere/game.log")
        self.game.proc = self.spinner
        self.game.keep = lambda shot, name: None
        self.looks = 0

    def capture(self, seconds):
        def look(name=None):
            self.looks += 1
            time.sleep(seconds)
            return mock.Mock(path="capture %d" % self.looks)
        return look

    def test_slow_captures_of_a_held_game_do_not_count_against_its_bound(self):
        # Ten times the bound in wall-clock seconds, the game held in all but
        # its few milliseconds a moment.
        self.game.capture = self.capture(0.3)
        began = time.monotonic()
        shot = self.game.seen_in_moments("the twentieth look", lambda: None, lambda s: self.looks == 20, bound=0.5)
        self.assertEqual(shot.path, "capture 20")
        self.assertGreater(time.monotonic() - began, 10 * 0.5)

    def test_a_game_that_plays_its_bound_unseen_fails_saying_so(self):
        self.game.capture = self.capture(0)
        with self.assertRaisesRegex(JourneyFailed, "the word: not seen within 0.2 s of the game's processor time"):
            self.game.seen_in_moments("the word", lambda: None, lambda s: False, bound=0.2)
        self.assertGreater(journey.processor_seconds(self.spinner.pid), 0.2)


    def state(self, settled=("T",)):
        """The stand-in's state letter; a stop just signalled is waited for
        (at most ten seconds) until it has taken."""
        for _ in range(1000):
            with open("/proc/%d/stat" % self.spinner.pid) as f:
                letter = f.read().rsplit(")", 1)[1].split()[0]
            if letter in settled:
                break
            time.sleep(0.01)
        return letter

    def test_gestures_after_a_moment_meet_the_game_held_where_its_look_saw_it(self):
        # The third held look shows it; the gestures are made before the
        # game plays on, and it goes on (paused by its key) after them.
        keys, gestures = [], []
        self.game.pause = lambda name=None: mock.Mock(path="paused")
        self.game.key = lambda name: keys.append((name, self.state()))
        self.game.key_held = lambda name: keys.append((name, "held"))
        self.game.capture = self.capture(0)
        self.game.wait_for = lambda *args, **kwargs: mock.Mock(differing=lambda *a: 1, path="after")
        shot = self.game.advance("the third look", lambda s: s.path == "capture 3",
                                 then=lambda: gestures.append(self.state()), moment=0.01)
        self.assertEqual(shot.path, "capture 3")
        self.assertEqual(gestures, ["T"], "the gestures were made on the stopped game")
        self.assertEqual(keys[-1], ("p", "T"), "its pause key pressed while it was stopped")
        self.assertIn(self.state(settled=("R", "S")), "RS", "the game runs on after the gestures")

    def moments(self, look_s):
        """advance's looks on the stand-in: each takes `look_s`, the pause
        key is pressed with nothing to press, and the lot changes every
        moment (so a moment stays short)."""
        self.game.pause = lambda name=None: mock.Mock(path="paused")
        self.game.key = self.game.key_held = lambda name: None
        self.game.capture = self.capture(look_s)

        def paused_again(*args, **kwargs):
            shot = self.game.capture()
            shot.differing = lambda *a: 1
            return shot
        self.game.wait_for = paused_again

    def test_slow_looks_between_moments_do_not_count_against_the_bound(self):
        # Looks far longer than the moments: the bound (0.2 s, stretched by
        # PATIENCE) is the game's processor time in its moments alone.
        self.moments(0.3)
        shot = self.game.advance("the sixth look", lambda s: s.path == "capture 6", bound=0.2, moment=0.05)
        self.assertEqual(shot.path, "capture 6")

    def test_a_game_that_plays_its_bound_unseen_in_moments_fails_saying_so(self):
        self.moments(0)
        bound = 0.2
        with self.assertRaisesRegex(JourneyFailed, "the inset: not seen within %g s of the game's processor time in "
                                    "its moments" % (bound * journey.PATIENCE)):
            self.game.advance("the inset", lambda s: False, bound=bound, moment=0.05)
        self.assertGreater(journey.processor_seconds(self.spinner.pid), bound * journey.PATIENCE)

    def test_a_held_click_is_made_only_on_the_stopped_game_as_its_look_saw_it(self):
        clicks = []
        self.game.capture = lambda name=None: mock.Mock(path="held look", letter=self.state())
        self.game.click = lambda x, y, button=1: clicks.append((x, y, button, self.state()))
        self.assertFalse(self.game.click_held(5, 6, still=lambda shot: False))
        self.assertEqual(clicks, [], "no click where the look did not show what it waits for")
        self.assertTrue(self.game.click_held(5, 6, still=lambda shot: shot.letter == "T", button=3))
        self.assertEqual(clicks, [(5, 6, 3, "T")], "clicked while the game was stopped")
        self.assertIn(self.state(settled=("R", "S")), "RS", "the game runs on after the click")


if __name__ == "__main__":
    unittest.main()
