// What the house viewer shows over the floors: the cutaway (the rooms under
// the pointer join the set, the walls of the displayed level are cut around
// them on the next frame, walls down and cutaway exclude each other) and the
// roofs drawn through the 3D layer.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "houseview/HouseViewer.h"
#include "houseview/LotViewScene.h"
#include "platform/PngFile.h"
#include "simulation/StarterContent.h"
#include "support/GoldenImage.h"
#include "support/RunProgram.h"
#include "support/ScratchDir.h"
#include "tests/houseview/HouseLotTest.h"
#include "tests/houseview/WallArt.h"
#include "ui/graphics/cGZBuffer.h"
#include "world/HeadlessLot.h"
#include "world/LotHouseParts.h"
#include "world/cFixedWorld.h"
#include "world/roofs/cRoofLayer.h"
#include "world/walls/WallManager.h"

namespace {

using namespace tova;

// Lowered entries of the walls of a level.
int HvCutawayLowered(cFixedWorld& world, int32_t level) {
  int n = 0;
  for (const auto& wall : world.GetWallManager().Walls(level))
    for (const WallEntry& e : wall->entries) n += (e.flags & 1) != 0;
  return n;
}

class HouseViewerCutaway : public tova_test::HouseLotTest {
 protected:
  static void SetUpTestSuite() {
    MakeRoot();
    const std::string content = std::string(TOVA_SOURCE_DIR) + "/content/";
    std::vector<std::string> sources = {content + "UserData/Houses/House01.lot", content + "UserData/Houses/House03.lot",
                                        content + "Sprites/floors.sprite", content + "Sprites/Custom/checks.sprite"};
    for (const std::string& s : tova_test::GeneratedWallSources()) sources.push_back(s);
    tova_test::CompileStarterContent(*root, sources);
    const tova_test::ProgramRun made =
        tova_test::RunProgram("texmake", {"--out", *root + "/GameData/Roofs", content + "GameData/Roofs/r1_.tex"});
    ASSERT_EQ(made.code, 0) << made.err;
  }
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(OpenLot("House01.iff"));
    view().SetZoom(2);
    view().Draw();
  }
  cFixedWorld& world() { return lot->Parts().GetWorld(); }
  // The house's tiles under a level's roof: those under roof that is not
  // an eave (level 1 tiles, in world orientation).
  std::vector<TileLocation> RoofedTiles(int32_t level) {
    std::vector<TileLocation> house;
    cRoofLayer* layer = world().GetRoofLayer(level);
    if (layer == nullptr) return house;
    for (int32_t i = 0; i < layer->Cells(); i += 2)
      for (int32_t j = 0; j < layer->Cells(); j += 2)
        if ((layer->At(i, j).bits & (kRoofOn | kRoofEave)) == kRoofOn)
          house.push_back(TileLocation::At(j / 2, i / 2, 1));
    return house;
  }
  // The screen point of the middle of a view tile's ground on level 1.
  void TileMiddle(int32_t x, int32_t y, int32_t& sx, int32_t& sy) {
    view().GroundTileToScreen(sx, sy, TileLocation::At(x, y, 1));
    sy += view().StepY();
  }
};

TEST_F(HouseViewerCutaway, ThePointedRoomsWallsAreCutOnTheNextFrame) {
  EXPECT_EQ(HvCutawayLowered(world(), 1), 0);
  view().SetCutaway(true);
  int32_t sx = 0, sy = 0;
  // The middle of the right-hand room.
  TileMiddle(10, 7, sx, sy);
  view().OnMouseMove(sx, sy, 0);
  const uint16_t room = world().GetRoomId(TileLocation::At(10, 7, 1));
  ASSERT_EQ(view().GetCutawaySet().Size(), 1);
  EXPECT_EQ(view().GetCutawaySet().GetId(0) & 0xFFFF, room);
  EXPECT_TRUE(view().GetCutawayMask().Test(10, 7));
  EXPECT_TRUE(view().GetCutawayMask().Test(12, 10));
  EXPECT_FALSE(view().GetCutawayMask().Test(5, 7)) << "the other room stays";
  EXPECT_TRUE(view().LevelsChanged());
  view().Draw();
  EXPECT_FALSE(view().LevelsChanged());
  // The room's mask reaches the tiles just in front of it: the walls
  // between the room and the viewer are cut.
  const int roomCut = HvCutawayLowered(world(), 1);
  EXPECT_GT(roomCut, 0) << "the walls in front of the pointed room are cut";

  // Near the front wall the ground outside joins as the second room, and
  // the tiles between the pointer and the ground in front of it are cut.
  TileMiddle(10, 9, sx, sy);
  view().OnMouseMove(sx, sy, 0);
  ASSERT_EQ(view().GetCutawaySet().Size(), 2);
  EXPECT_EQ(view().GetCutawaySet().GetId(0) & 0xFFFF, world().GetRoomId(TileLocation::At(10, 12, 1)));
  EXPECT_EQ(view().GetCutawaySet().GetId(1) & 0xFFFF, room);
  EXPECT_TRUE(view().GetCutawayMask().Test(12, 11));
  view().Draw();
  const int cut = HvCutawayLowered(world(), 1);
  EXPECT_GE(cut, roomCut);
  EXPECT_TRUE(tova_test::MatchesGolden(tova_test::ViewImage(view()), "houseview/golden/cutaway_h1_z2.png"));

  // The same frame drawn from nothing by a second view with the same cut.
  LotViewScene fresh;
  std::string error;
  ASSERT_TRUE(fresh.Open(*lot, *root + "/UserData/Houses/House01.iff", 800, 600, error)) << error;
  // The walls are the world's: the second view's frame re-applies them.
  fresh.Viewer().SetZoom(2);
  fresh.Viewer().SetCutaway(true);
  int32_t fx = 0, fy = 0;
  TileMiddle(10, 7, fx, fy);
  fresh.Viewer().OnMouseMove(fx, fy, 0);
  fresh.Viewer().OnMouseMove(sx, sy, 0);
  fresh.Viewer().Draw();
  EXPECT_TRUE(fresh.Viewer().Picture() == view().Picture());

  // A held button leaves the set; a point off the lot clears the mask.
  TileMiddle(5, 7, sx, sy);
  view().OnMouseMove(sx, sy, 1);
  EXPECT_EQ(view().GetCutawaySet().Size(), 2);
  view().OnMouseMove(-4000, -4000, 0);
  EXPECT_FALSE(view().GetCutawayMask().Test(10, 7));
  view().Draw();
  EXPECT_EQ(HvCutawayLowered(world(), 1), 0);
}

TEST_F(HouseViewerCutaway, WallsDownAndCutawayExcludeEachOther) {
  int32_t sx = 0, sy = 0;
  TileMiddle(5, 7, sx, sy);
  view().SetCutaway(true);
  view().OnMouseMove(sx, sy, 0);
  ASSERT_TRUE(view().GetCutawayMask().Test(5, 7));
  view().SetWallsDown(true);
  EXPECT_FALSE(view().GetCutaway());
  EXPECT_EQ(view().GetCutawaySet().Size(), 0);
  EXPECT_FALSE(view().GetCutawayMask().Test(5, 7));
  view().Draw();
  const int down = HvCutawayLowered(world(), 1);
  EXPECT_GT(down, 0);
  view().SetCutaway(true);
  EXPECT_FALSE(view().GetWallsDown());
  view().Draw();
  EXPECT_EQ(HvCutawayLowered(world(), 1), 0) << "nothing pointed at yet";
  // Without the cutaway the pointer changes nothing.
  view().SetCutaway(false);
  view().OnMouseMove(sx, sy, 0);
  EXPECT_EQ(view().GetCutawaySet().Size(), 0);
}

TEST_F(HouseViewerCutaway, ALevelChangeForgetsTheRooms) {
  int32_t sx = 0, sy = 0;
  TileMiddle(10, 7, sx, sy);
  view().SetCutaway(true);
  view().OnMouseMove(sx, sy, 0);
  ASSERT_GT(view().GetCutawaySet().Size(), 0);
  view().SetLevel(2);
  EXPECT_EQ(view().GetCutawaySet().Size(), 0);
  EXPECT_FALSE(view().GetCutawayMask().Test(10, 7));
  EXPECT_TRUE(view().LevelsChanged());
}

TEST_F(HouseViewerCutaway, RoofsCoverTheHouseAndStandEveryWall) {
  ASSERT_TRUE(view().SetUpRoofs());
  const std::vector<uint16_t> bare = view().Picture();
  view().SetWallsDown(true);
  view().SetRoofVisible(true);
  view().Draw();
  EXPECT_EQ(HvCutawayLowered(world(), 1), 0) << "walls down gives way to the roofs";
  EXPECT_TRUE(view().Picture() != bare);
  EXPECT_TRUE(tova_test::MatchesGolden(tova_test::ViewImage(view()), "houseview/golden/roofs_h1_z2.png"));
  // A scrolled frame equals the same view drawn whole.
  view().ScrollBy(-40, 0);
  view().Draw();
  const std::vector<uint16_t> scrolled = view().Picture();
  view().InvalidateAll();
  view().Draw();
  EXPECT_TRUE(view().Picture() == scrolled);
  // Hidden again, the picture is the bare one at the first scroll.
  view().ScrollBy(40, 0);
  view().SetRoofVisible(false);
  view().SetWallsDown(false);
  view().Draw();
  EXPECT_TRUE(view().Picture() == bare);
}

// What the roof shows a player: over every tile of the house, the point at
// the top of its walls is hidden by the roof's tiles at every turn and zoom,
// so the roof is closed, with no floor, wall or furniture showing through.
TEST_F(HouseViewerCutaway, TheRoofIsClosedOverTheHouseAtEveryTurnAndZoom) {
  ASSERT_TRUE(view().SetUpRoofs());
  const std::vector<TileLocation> house = RoofedTiles(1);
  ASSERT_GT(house.size(), 40u);
  const auto reddish = [](uint16_t p) {
    const int r = (p >> 11) << 3, g = ((p >> 5) & 63) << 2, b = (p & 31) << 3;
    return r > g + 30 && r > b + 30;
  };
  for (int32_t zoom = 1; zoom <= 3; ++zoom) {
    for (int32_t rotation = 0; rotation < 4; ++rotation) {
      view().SetZoom(zoom);
      view().SetRotation(rotation);
      view().CenterOn(TileLocation::At(8, 8, 1).Corner(), 1);
      view().SetRoofVisible(false);
      view().Draw();
      const std::vector<uint16_t> bare = view().Picture();
      view().SetRoofVisible(true);
      view().Draw();
      const std::vector<uint16_t>& roofed = view().Picture();
      int looked = 0, covered = 0;
      for (const TileLocation& tile : house) {
        int32_t sx = 0, sy = 0;
        view().GroundTileToScreen(sx, sy, world().WorldToView(tile));
        sy += view().StepY() - ZBufferLookup::GetStoreyHeight(zoom);
        if (sx < 0 || sy < 0 || sx >= 800 || sy >= 600) continue;
        const size_t at = static_cast<size_t>(sy) * 800 + sx;
        ++looked;
        covered += roofed[at] != bare[at] && reddish(roofed[at]);
      }
      EXPECT_GT(looked, 20) << "zoom " << zoom << " rotation " << rotation;
      EXPECT_EQ(covered, looked) << "zoom " << zoom << " rotation " << rotation;
    }
  }
  view().SetRoofVisible(false);
}

// Roof mode shows the house whole whichever storey is chosen: on the ground
// storey of the two-storey House03 its upper storey stands under the roof,
// as when the upper storey is chosen, and the roof covers the tops of the
// upper walls over every tile of the house.
TEST_F(HouseViewerCutaway, RoofModeShowsATwoStoreyHouseWholeFromEitherStorey) {
  ASSERT_NO_FATAL_FAILURE(OpenLot("House03.iff"));
  ASSERT_TRUE(view().SetUpRoofs());
  ASSERT_TRUE(world().UpperStoreyUsed());
  const std::vector<TileLocation> house = RoofedTiles(2);
  ASSERT_GT(house.size(), 20u);
  view().SetZoom(2);
  for (int32_t rotation = 0; rotation < 4; ++rotation) {
    SCOPED_TRACE(rotation);
    view().SetRotation(rotation);
    view().CenterOn(TileLocation::At(8, 8, 1).Corner(), 1);
    view().SetLevel(1);
    view().SetRoofVisible(false);
    view().Draw();
    const std::vector<uint16_t> bare = view().Picture();
    view().SetRoofVisible(true);
    view().Draw();
    const std::vector<uint16_t> ground = view().Picture();
    view().SetLevel(2);
    view().Draw();
    EXPECT_TRUE(view().Picture() == ground) << "the same house from either storey";
    int looked = 0, covered = 0;
    for (const TileLocation& tile : house) {
      int32_t sx = 0, sy = 0;
      view().GroundTileToScreen(sx, sy, world().WorldToView(tile));
      sy += view().StepY() - 2 * ZBufferLookup::GetStoreyHeight(2);
      if (sx < 0 || sy < 0 || sx >= 800 || sy >= 600) continue;
      const size_t at = static_cast<size_t>(sy) * 800 + sx;
      ++looked;
      covered += ground[at] != bare[at];
    }
    EXPECT_GT(looked, 20);
    EXPECT_EQ(covered, looked) << "the roof stands over the upper walls";
  }
  view().SetRoofVisible(false);
}

TEST(HouseViewerWallPieces, RectanglesPerSideAndZoom) {
  struct Case {
    int32_t side, zoom;
    ScreenRect rect;
  } cases[] = {
      {1, 1, {-17, 1 - ZBufferLookup::GetStoreyHeight(1) - 2, -1, 17}},
      {2, 2, {-1, -ZBufferLookup::GetStoreyHeight(2) - 4, 31, 32}},
      {16, 3, {-65, 32 - ZBufferLookup::GetStoreyHeight(3) - 8, 63, 32}},
      {32, 3, {-8, -ZBufferLookup::GetStoreyHeight(3) - 8, 8, 64}},
      {4, 2, {0, -4, 0, 0}},
  };
  for (const Case& c : cases) {
    const ScreenRect r = HouseViewer::GetWallPieceRect(c.side, c.zoom);
    EXPECT_EQ(r.left, c.rect.left) << c.side;
    EXPECT_EQ(r.top, c.rect.top) << c.side;
    EXPECT_EQ(r.right, c.rect.right) << c.side;
    EXPECT_EQ(r.bottom, c.rect.bottom) << c.side;
  }
}

}  // namespace

// The starter lot stands on raised ground: its walls must still stand over
// the ground they stand on and the ground behind them. The ground may cover
// a wall only at its foot, where the tile in front of it lies.
TEST_F(HouseViewerCutaway, TheGroundNeverCoversAWallAboveItsFoot) {
  ASSERT_GT(world().GetAltitudeCorners(TileLocation::At(10, 7, 1)) & 0xFF, 0u) << "the lot stands raised";
  for (int32_t rotation = 0; rotation < 4; ++rotation)
    for (int32_t zoom = 1; zoom <= 3; ++zoom) {
      SCOPED_TRACE("zoom " + std::to_string(zoom) + " rotation " + std::to_string(rotation));
      view().SetZoom(zoom);
      view().SetRotation(rotation);
      HouseViewSwitches& on = view().Switches();
      on.terrain = on.floors = on.objects = false;
      view().InvalidateAll();
      view().Draw();
      const std::vector<uint16_t> wallsOnly = view().Picture();
      const std::vector<uint16_t> wallDepth = view().PictureDepth();
      on.terrain = on.floors = true;
      view().InvalidateAll();
      view().Draw();
      const int32_t w = view().Width(), h = view().Height();
      int wallPixels = 0, coveredHigh = 0;
      const auto isWall = [&](int32_t x, int32_t y) { return wallDepth[static_cast<size_t>(y) * w + x] != HouseViewer::kFarDepth; };
      for (int32_t x = 0; x < w; ++x)
        for (int32_t y = 0; y < h; ++y) {
          if (!isWall(x, y)) continue;
          // The foot of this run of wall pixels down the column.
          int32_t foot = y;
          while (foot + 1 < h && isWall(x, foot + 1)) ++foot;
          for (; y <= foot; ++y) {
            ++wallPixels;
            const size_t i = static_cast<size_t>(y) * w + x;
            if (y < foot - view().TileHeight() && view().Picture()[i] != wallsOnly[i]) ++coveredHigh;
          }
        }
      EXPECT_GT(wallPixels, 1000);
      // A wall standing on a raised floor of its own lot may meet that
      // floor's edge: a handful of pixels, never the saw-tooth of a lawn
      // drawn over the walls (which covered a third of them and more).
      EXPECT_LT(coveredHigh * 100, wallPixels) << coveredHigh << " of " << wallPixels;
    }
  view().Switches().objects = true;
}
