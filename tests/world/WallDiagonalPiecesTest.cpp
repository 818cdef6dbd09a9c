// Posts and joints of diagonal walls, standing, lowered and half cut away:
// every post piece is drawn on a point the walls run through, where a post
// on that point is anchored, and a lowered one is a lowered piece.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <utility>

#include "support/RecordingViewer.h"
#include "world/TileAt.h"
#include "world/cFixedWorld.h"
#include "world/walls/WallManager.h"

namespace {

using tova_test::T;

class WallDiagonalPieces : public ::testing::Test {
protected:
    cFixedWorld world{16};
    tova_test::RecordingViewer view;
    WallManager& walls() { return world.GetWallManager(); }

    void SetUp() override {
        walls().SetView(&view);
        // A room on x 3..9, y 3..9 with its right corner cut by a two-tile
        // diagonal (7, 3)-(9, 5) and its front corner by a three-tile one
        // (9, 6)-(6, 9).
        for (int x = 3; x < 7; ++x) Side(x, 3, kWallSide2);
        for (int x = 3; x < 6; ++x) Side(x, 9, kWallSide2);
        for (int y = 3; y < 9; ++y) Side(3, y, kWallSide1);
        Side(9, 5, kWallSide1);
        for (int i = 0; i < 2; ++i) Side(7 + i, 3 + i, kWallDiag32);
        for (int i = 0; i < 3; ++i) Side(8 - i, 6 + i, kWallDiag16);
        walls().Update();
    }
    void TearDown() override { walls().SetView(nullptr); }

    void Side(int x, int y, int32_t side) {
        WallInfo info = world.GetWallInfo(T(x, y));
        info.flags |= side;
        info.style[WallSideIndex(side)] = 1;
        if (side & kWallDiagonals) {
            for (int32_t kind : DiagonalFaceKinds(side)) info.SetPattern(side, kind, 4);
        } else {
            info.SetPattern(side, 0, 4);
        }
        world.SetWallInfo(T(x, y), info);
    }

    // Draws level 1 and checks every post piece: standing (group 4095 + z)
    // or lowered (5119 + z) at a grid point's post anchor; returns the
    // pieces drawn as "standing" / "lowered" counts.
    std::pair<int, int> CheckPieces(int zoom) {
        view.zoom = zoom;
        view.log.clear();
        walls().DrawLevel(1, ScreenRect{-4000, -4000, 4000, 4000});
        // The anchors of the points the walls run through.
        std::set<std::pair<int, int>> anchors;
        for (const auto& wall : walls().Walls(1))
            for (size_t i = 0; i <= wall->entries.size(); ++i) {
                const int n = static_cast<int>(i);
                const ScreenPoint p = view.TileToScreen(T(wall->start.x + n * wall->dx, wall->start.y + n * wall->dy));
                anchors.insert({p.x - (8 << zoom) - 1, p.y - (4 << zoom)});
            }
        int standing = 0, lowered = 0;
        for (const std::string& line : view.log) {
            int group = 0, frame = 0, x = 0, y = 0;
            const bool sprite = std::sscanf(line.c_str(), "sprite g%d f%d p%*d at %d,%d", &group, &frame, &x, &y) == 4;
            const bool corner = !sprite && std::sscanf(line.c_str(), "corner g%d/%*d f%d at %d,%d", &group, &frame, &x, &y) == 4;
            if (!sprite && !corner) continue;
            if (group == 4095 + zoom) {
                ++standing;
                EXPECT_TRUE(anchors.count({x, y + view.StandingHeight(zoom)})) << line;
            } else if (group == 5119 + zoom) {
                ++lowered;
                // Joints of lowered runs straight down the screen sit up to
                // zoom - 1 pixels higher, meeting the run's top.
                bool anchored = false;
                for (int lift = 0; lift < zoom; ++lift)
                    anchored = anchored || anchors.count({x, y + lift + view.LoweredHeight(zoom)}) != 0;
                EXPECT_TRUE(anchored) << line;
            }
        }
        return {standing, lowered};
    }
};

TEST_F(WallDiagonalPieces, WithTheWallsDownNoPostStandsAStoreyHigh) {
    walls().SetWallsDown(1, true);
    for (int zoom = 1; zoom <= 3; ++zoom) {
        SCOPED_TRACE("zoom " + std::to_string(zoom));
        const auto [standing, lowered] = CheckPieces(zoom);
        EXPECT_EQ(standing, 0);
        EXPECT_GE(lowered, 4) << "the diagonals' four ends";
    }
}

TEST_F(WallDiagonalPieces, HalfCutTheJointsStandOnTheDiagonalsPoints) {
    // The front half of the room: the front diagonal's first entry lowered,
    // a capped joint where the standing part begins.
    uint64_t tiles[64] = {};
    for (int y = 6; y <= 9; ++y)
        for (int x = 3; x <= 7; ++x) tiles[y] |= uint64_t{1} << x;
    walls().ApplyCutaway(1, tiles);
    for (int zoom = 1; zoom <= 3; ++zoom) {
        SCOPED_TRACE("zoom " + std::to_string(zoom));
        const auto [standing, lowered] = CheckPieces(zoom);
        EXPECT_GT(standing, 0);
        EXPECT_GT(lowered, 0);
    }
}

}  // namespace
