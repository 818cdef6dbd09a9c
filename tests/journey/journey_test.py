#!/usr/bin/env python3
"""The journeys' step library on its own: a capture's picture read whole or
refused with what is wrong, never a journey left spinning on a bad header."""

import os
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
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


if __name__ == "__main__":
    unittest.main()
