// Whether a dumped frame shows the lot view's tool tip at a point: its pale
// box inside a dark frame, its top-left corner where `print tooltip` says.
#pragma once

#include <gtest/gtest.h>

#include "platform/PngFile.h"

namespace tova_test {

inline ::testing::AssertionResult ToolTipBoxAt(const platform::Image& image, int left, int top) {
    if (left < 0 || top < 0 || left + 2 >= image.width || top + 2 >= image.height)
        return ::testing::AssertionFailure() << "the point " << left << ", " << top << " is off the frame";
    const uint8_t* frame = image.At(left, top);
    const uint8_t* inside = image.At(left + 2, top + 2);
    if (frame[0] + frame[1] + frame[2] >= 100)
        return ::testing::AssertionFailure() << "no dark frame at " << left << ", " << top;
    if (inside[0] <= 230 || inside[1] <= 230)
        return ::testing::AssertionFailure() << "no pale box inside " << left << ", " << top;
    return ::testing::AssertionSuccess();
}

}  // namespace tova_test
