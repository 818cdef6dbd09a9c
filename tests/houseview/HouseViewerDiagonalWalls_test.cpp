// A room with two corners cut by diagonals, a two-tile one on the right
// (running down the screen at rotation 0) and a three-tile one in front
// (across the screen): with the walls down and with half the room cut away,
// every post and joint of the diagonals stands where the walls meet and no
// higher than the walls around it.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "houseview/HouseViewer.h"
#include "platform/PngFile.h"
#include "simulation/StarterContent.h"
#include "support/GoldenImage.h"
#include "tests/houseview/HouseLotTest.h"
#include "tests/houseview/WallArt.h"
#include "ui/graphics/cGZBuffer.h"
#include "world/LotHouseParts.h"
#include "world/cFixedWorld.h"
#include "world/walls/WallManager.h"

namespace {

using namespace tova;

// A part of the picture, as RGB.
platform::Image HvDiagonalCrop(const HouseViewer& view, int32_t left, int32_t top, int32_t width, int32_t height) {
  platform::Image image;
  image.width = width;
  image.height = height;
  image.channels = 3;
  for (int32_t y = top; y < top + height; ++y)
    for (int32_t x = left; x < left + width; ++x) {
      uint8_t r = 0, g = 0, b = 0;
      cGZBuffer::SplitColorFor(cGZBuffer::kFormat565, view.Picture()[static_cast<size_t>(y) * view.Width() + x], r, g,
                               b);
      image.pixels.insert(image.pixels.end(), {r, g, b});
    }
  return image;
}

class HouseViewerDiagonalWalls : public tova_test::HouseLotTest {
 protected:
  static void SetUpTestSuite() {
    MakeRoot();
    const std::string lotFile = (*dir / "Diagonal.lot").string();
    std::ofstream(lotFile) << "lot UserData/Houses/House07.iff\n"
                              "size 16\n"
                              "margin 1\n"
                              "wall 3 3 7 3 1 4\n"
                              "diagonal 7 3 9 5 1 4\n"
                              "wall 9 5 9 6 1 4\n"
                              "diagonal 9 6 6 9 1 4\n"
                              "wall 3 9 6 9 1 4\n"
                              "wall 3 3 3 9 1 4\n"
                              "house A room with two cut corners\n";
    std::vector<std::string> sources = {lotFile};
    for (const std::string& s : tova_test::GeneratedWallSources()) sources.push_back(s);
    tova_test::CompileStarterContent(*root, sources);
  }
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(OpenLot("House07.iff"));
    HouseViewSwitches& on = view().Switches();
    on.terrain = on.floors = false;
  }
  // The screen point of a grid point on level 1.
  ScreenPoint Point(int32_t x, int32_t y) {
    int32_t sx = 0, sy = 0;
    view().TileToScreen(sx, sy, TileLocation::At(x, y, 1));
    return ScreenPoint{sx, sy};
  }
  // How many rows of wall (pixels nearer than the far depth) stand in a
  // column straight above a screen row: the run beginning within two rows
  // above it; 0 when no wall stands there.
  int32_t WallRun(int32_t x, int32_t row) {
    const auto wall = [&](int32_t y) {
      return y >= 0 && view().PictureDepth()[static_cast<size_t>(y) * view().Width() + x] != HouseViewer::kFarDepth;
    };
    int32_t y = row - 1;
    while (y >= row - 3 && !wall(y)) --y;
    int32_t n = 0;
    for (; wall(y); --y) ++n;
    return n;
  }
  platform::Image Crop() {
    // The room fills the view at zoom 3; the lower part is open ground.
    return HvDiagonalCrop(view(), 0, 0, view().Width(), 480);
  }
};

TEST_F(HouseViewerDiagonalWalls, WithTheWallsDownEveryPostIsLowered) {
  for (int32_t zoom = 1; zoom <= 3; ++zoom) {
    SCOPED_TRACE("zoom " + std::to_string(zoom));
    view().SetZoom(zoom);
    view().SetWallsDown(false);
    view().Draw();
    const int32_t storey = ZBufferLookup::GetStoreyHeight(zoom), low = view().LoweredHeight(zoom);
    // The right-hand diagonal's far end: standing, the post rises a storey;
    // lowered, nothing but the lowered walls (and their top line) is there.
    const ScreenPoint far = Point(7, 3);
    EXPECT_GE(WallRun(far.x, far.y), std::min(storey, far.y) - 1);
    view().SetWallsDown(true);
    view().Draw();
    EXPECT_GT(WallRun(far.x, far.y), 0);
    EXPECT_LE(WallRun(far.x, far.y), low + 2) << "the post at the diagonal's end";
    // Nothing hangs below the diagonal's near end either.
    const ScreenPoint near = Point(9, 5);
    EXPECT_EQ(WallRun(far.x, near.y + (8 << zoom)), 0);
  }
  EXPECT_TRUE(tova_test::MatchesGolden(Crop(), "houseview/golden/diagonal_room_down_z3.png"));
}

TEST_F(HouseViewerDiagonalWalls, HalfCutTheDiagonalsJointsStandOnItsPoints) {
  cFixedWorld& world = lot->Parts().GetWorld();
  for (int32_t zoom = 1; zoom <= 3; ++zoom) {
    SCOPED_TRACE("zoom " + std::to_string(zoom));
    view().SetZoom(zoom);
    view().Draw();
    // The room's front half cut away: the front diagonal's first entry
    // lowered, its others standing with a capped joint between.
    uint64_t tiles[64] = {};
    for (int32_t y = 6; y <= 9; ++y)
      for (int32_t x = 3; x <= 7; ++x) tiles[y] |= uint64_t{1} << x;
    world.GetWallManager().ApplyCutaway(1, tiles);
    view().InvalidateAll();
    view().Draw();
    const int32_t storey = ZBufferLookup::GetStoreyHeight(zoom), low = view().LoweredHeight(zoom);
    // The front diagonal stands from its end (9, 6) to its joint (8, 7)
    // and is lowered from there to (6, 9); each joint stands on its point,
    // so in front of the points, on the open ground, no wall stands.
    const ScreenPoint joint = Point(8, 7);
    EXPECT_GE(WallRun(joint.x + 2, joint.y), std::min(storey, joint.y) - 1);
    for (int32_t i = 0; i <= 3; ++i) {
      const ScreenPoint p = Point(6 + i, 9 - i);
      if (i < 2) {
        const int32_t lowered = WallRun(p.x + (4 << zoom), p.y);
        EXPECT_GT(lowered, 0) << i;
        EXPECT_LE(lowered, low + 2) << i;
      }
      const ScreenPoint ground = Point(7 + i, 9 - i);
      EXPECT_EQ(WallRun(ground.x, ground.y), 0) << "in front of the point " << i;
    }
    if (zoom == 3) EXPECT_TRUE(tova_test::MatchesGolden(Crop(), "houseview/golden/diagonal_room_cut_z3.png"));
    world.GetWallManager().SetWallsDown(1, false);
  }
}

}  // namespace
