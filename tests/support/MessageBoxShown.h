// Whether a dumped 800 x 600 frame shows an object's message in its middle:
// a grey box, pale letters on it and a green button.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/PngFile.h"

namespace tova_test {

inline ::testing::AssertionResult MessageBoxShown(const platform::Image& image) {
    int grey = 0, pale = 0, green = 0;
    for (int y = 240; y < 360; ++y)
        for (int x = 270; x < 530; ++x) {
            const uint8_t* p = image.At(x, y);
            if (p[0] > 170 && p[0] < 210 && std::abs(p[0] - p[1]) < 4 && std::abs(p[1] - p[2]) < 4) ++grey;
            if (p[0] > 220 && p[1] > 220 && p[2] > 220) ++pale;
            if (p[1] > p[0] + 40 && p[1] > p[2] + 40) ++green;
        }
    if (grey <= 260 * 120 / 2) return ::testing::AssertionFailure() << "no box (" << grey << " grey pixels)";
    if (pale <= 100) return ::testing::AssertionFailure() << "no letters (" << pale << " pale pixels)";
    if (green <= 500) return ::testing::AssertionFailure() << "no button (" << green << " green pixels)";
    return ::testing::AssertionSuccess();
}

// The game's own box in the middle of the 800 x 600 frame: a grey face, its
// navy title bar and its green OK button.
inline ::testing::AssertionResult GameBoxOnTop(const platform::Image& image) {
    int grey = 0, navy = 0, green = 0;
    for (int y = 205; y < 392; ++y)
        for (int x = 205; x < 595; ++x) {
            const uint8_t* p = image.At(x, y);
            if (p[0] > 170 && p[0] < 210 && std::abs(p[0] - p[1]) < 6 && std::abs(p[1] - p[2]) < 6) ++grey;
            if (p[2] > 60 && p[0] < 30 && p[1] < 30 && y < 240) ++navy;
            if (p[1] > p[0] + 40 && p[1] > p[2] + 40 && y > 350) ++green;
        }
    if (grey < 390 * 187 / 2) return ::testing::AssertionFailure() << "no box (" << grey << " grey pixels)";
    if (navy < 2000) return ::testing::AssertionFailure() << "no title bar (" << navy << " navy pixels)";
    if (green < 1000) return ::testing::AssertionFailure() << "no button (" << green << " green pixels)";
    return ::testing::AssertionSuccess();
}

}  // namespace tova_test
