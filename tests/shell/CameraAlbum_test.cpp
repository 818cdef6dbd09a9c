// The camera's snapshot region: the frame that follows the pointer, kept
// one pixel inside the view's visible rectangle.
#include <gtest/gtest.h>

#include "shell/CameraAlbum.h"

namespace {

struct RegionCase {
    const char* what;
    cRZRect frame;
    cRZRect expected;
};

TEST(CameraSnapshotRegion, TheFrameStaysOnePixelInsideTheVisibleRectangle) {
    const cRZRect visible{0, 0, 800, 500};
    // With a visible rectangle of 0 to 800 by 0 to 500, the frame's edges are held to 1 to 799 and
    // 1 to 499. A frame wholly past them is expected to come back empty at its own corner: 900,
    // 600 with no width or height, rather than with a right edge of 799 that lies left of 900.
    const RegionCase cases[] = {
        {"well inside", {100, 100, 500, 400}, {100, 100, 500, 400}},
        {"at the top left corner", {0, 0, 400, 300}, {1, 1, 400, 300}},
        {"at the bottom right corner", {400, 200, 800, 500}, {400, 200, 799, 499}},
        {"wider than the view", {-10, 50, 900, 350}, {1, 50, 799, 350}},
        {"outside altogether", {900, 600, 1000, 700}, {900, 600, 900, 600}},
    };
    for (const RegionCase& c : cases) {
        const cRZRect r = shell::CameraSnapshotRegion(c.frame, visible);
        EXPECT_EQ(r.left, c.expected.left) << c.what;
        EXPECT_EQ(r.top, c.expected.top) << c.what;
        EXPECT_EQ(r.right, c.expected.right) << c.what;
        EXPECT_EQ(r.bottom, c.expected.bottom) << c.what;
    }
}

}  // namespace
