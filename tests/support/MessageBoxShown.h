// Whether a dumped 800 x 600 frame shows an object's message in its middle:
// a grey box, pale letters on it and a green button.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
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
// navy title bar and, under the bar, its green OK button. A box is as tall as
// its text, so the bar is looked for first and the rest measured from it.
inline ::testing::AssertionResult GameBoxOnTop(const platform::Image& image) {
    const auto navyAt = [&](int x, int y) {
        const uint8_t* p = image.At(x, y);
        return p[2] > 60 && p[0] < 30 && p[1] < 30;
    };
    int navy = 0, barTop = -1, barBottom = -1;
    for (int y = 100; y < 500; ++y) {
        int row = 0;
        for (int x = 205; x < 595; ++x) row += navyAt(x, y) ? 1 : 0;
        // A title bar's row is navy across most of the middle.
        if (row < 300) continue;
        navy += row;
        if (barTop < 0) barTop = y;
        barBottom = y;
    }
    if (navy < 2000) return ::testing::AssertionFailure() << "no title bar (" << navy << " navy pixels)";
    int grey = 0, green = 0;
    // Green is counted only on rows of the box's face, so a lawn beside or
    // under the box is never taken for its button.
    for (int y = barBottom + 1; y < std::min(barBottom + 200, 600); ++y) {
        int rowGrey = 0, rowGreen = 0;
        for (int x = 205; x < 595; ++x) {
            const uint8_t* p = image.At(x, y);
            if (p[0] > 170 && p[0] < 210 && std::abs(p[0] - p[1]) < 6 && std::abs(p[1] - p[2]) < 6) ++rowGrey;
            if (p[1] > p[0] + 40 && p[1] > p[2] + 40) ++rowGreen;
        }
        grey += rowGrey;
        if (rowGrey >= 100) green += rowGreen;
    }
    if (grey < 390 * 90 / 2) return ::testing::AssertionFailure() << "no box (" << grey << " grey pixels)";
    if (green < 1000) return ::testing::AssertionFailure() << "no button (" << green << " green pixels)";
    return ::testing::AssertionSuccess();
}

}  // namespace tova_test
