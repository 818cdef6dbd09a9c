#!/usr/bin/env python3
"""The journeys' step library on its own: a capture's picture read whole or
refused with what is wrong, never a journey left spinning on a bad header."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from journey import JourneyFailed, read_ppm  # noqa: E402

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


if __name__ == "__main__":
    unittest.main()
