// What the wall pieces show on a lot: a door standing in a wall is seen
// through the doorway its wall leaves open, and a fence stands lower than a
// wall. The fixture lots are compiled from lot sources with the starter door
// and the walls file as the content build makes it.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "houseview/HouseViewer.h"
#include "simulation/StarterContent.h"
#include "support/ScratchDir.h"
#include "tests/houseview/HouseLotTest.h"
#include "tests/houseview/WallArt.h"

namespace {

using namespace tova;

class HouseViewerDoorway : public tova_test::HouseLotTest {
 protected:
  static void SetUpTestSuite() {
    MakeRoot();
    const std::string content = std::string(TOVA_SOURCE_DIR) + "/content/";
    // A wall along x with the starter door in it (its parts on the tiles
    // either side), and a wall that goes on as a fence.
    tova_test::WriteBytes(*dir / "House05.lot",
                         "lot UserData/Houses/House05.iff\nsize 12\nground 0\nmargin 1\n"
                         "wall 2 6 10 6 1 0\nobject 0x4C3A1040 5 5 1 0\nhouse a door in a wall\n");
    tova_test::WriteBytes(*dir / "House06.lot",
                         "lot UserData/Houses/House06.iff\nsize 12\nground 0\nmargin 1\n"
                         "wall 2 8 5 8 1 0\nwall 6 8 10 8 2 0\nhouse a wall and a fence\n");
    std::vector<std::string> sources = {(*dir / "House05.lot").string(), (*dir / "House06.lot").string(),
                                        content + "Sprites/floors.sprite", content + "Bake/Door.bake"};
    for (const std::string& s : tova_test::GeneratedWallSources()) sources.push_back(s);
    tova_test::CompileStarterContent(*root, sources);
  }
  void Open(int32_t number, int32_t zoom) {
    ASSERT_NO_FATAL_FAILURE(OpenLot("House0" + std::to_string(number) + ".iff"));
    view().SetZoom(zoom);
  }
  // A whole frame with the given layers.
  std::vector<uint16_t> Frame(bool walls, bool objects) {
    view().Switches().walls = walls;
    view().Switches().objects = objects;
    view().InvalidateAll();
    view().Draw();
    return view().Picture();
  }
  // How many pixels of a face region differ between two frames: the columns
  // `from` to `to` (parts of a step) right of a tile's top corner, each from
  // `low` to `high` (parts of a storey) above the run's foot, which falls
  // half a pixel a pixel along a run on the tile's upper-right edge.
  struct Region {
    double from, to, low, high;
  };
  std::pair<int, int> Differing(const std::vector<uint16_t>& a, const std::vector<uint16_t>& b, TileLocation tile,
                                const Region& r) {
    int32_t sx = 0, sy = 0;
    view().GroundTileToScreen(sx, sy, tile);
    const int32_t step = view().StepX(), storey = view().StandingHeight(view().GetZoom());
    int differing = 0, all = 0;
    for (int32_t x = sx + static_cast<int32_t>(r.from * step); x < sx + static_cast<int32_t>(r.to * step); ++x) {
      const int32_t foot = sy + (x - sx) / 2;
      for (int32_t y = foot - static_cast<int32_t>(r.high * storey); y < foot - static_cast<int32_t>(r.low * storey);
           ++y) {
        if (x < 0 || y < 0 || x >= 800 || y >= 600) continue;  // off the picture
        const size_t i = static_cast<size_t>(y) * 800 + static_cast<size_t>(x);
        differing += a[i] != b[i];
        ++all;
      }
    }
    return {differing, all};
  }
};

TEST_F(HouseViewerDoorway, TheDoorIsSeenThroughItsDoorway) {
  for (int32_t zoom = 1; zoom <= 3; ++zoom) {
    SCOPED_TRACE(zoom);
    ASSERT_NO_FATAL_FAILURE(Open(5, zoom));
    const std::vector<uint16_t> ground = Frame(false, false), walls = Frame(true, false), all = Frame(true, true);
    // The wall along x at y = 6 is the upper-right edge of the tiles (x, 6);
    // the door stands on tile 5, a plain stretch on tile 3.
    const TileLocation door = TileLocation::At(5, 6, 1), plain = TileLocation::At(3, 6, 1);
    const Region doorway{0.35, 0.65, 0.15, 0.6};
    // The doorway is open: the walls leave what lies behind it as it was...
    const auto [open, openAll] = Differing(ground, walls, door, doorway);
    ASSERT_GT(openAll, 0);
    EXPECT_EQ(open, 0) << "of " << openAll << " pixels of the doorway, the wall drew these";
    // ...where the same stretch of a plain wall is all wall...
    const auto [solid, solidAll] = Differing(ground, walls, plain, doorway);
    EXPECT_EQ(solid, solidAll);
    // ...and the door fills it.
    const auto [door1, doorAll] = Differing(walls, all, door, doorway);
    EXPECT_GT(door1 * 10, doorAll * 8) << door1 << " of " << doorAll << " pixels of the doorway are the door's";
  }
}

TEST_F(HouseViewerDoorway, AFenceStandsLowerThanAWall) {
  for (int32_t zoom = 1; zoom <= 3; ++zoom) {
    SCOPED_TRACE(zoom);
    ASSERT_NO_FATAL_FAILURE(Open(6, zoom));
    const std::vector<uint16_t> ground = Frame(false, false), walls = Frame(true, false);
    // How high each stands: the part of a column in the middle of a tile of
    // each that the walls drew, up to a storey and a half above the foot.
    const Region column{0.5, 0.5 + 1.0 / view().StepX(), 0.0, 1.5};
    const int wall = Differing(ground, walls, TileLocation::At(3, 8, 1), column).first;
    const int fence = Differing(ground, walls, TileLocation::At(8, 8, 1), column).first;
    const int storey = view().StandingHeight(zoom);
    EXPECT_GE(wall, storey * 9 / 10);
    EXPECT_GT(fence, 0);
    EXPECT_LT(fence * 2, wall) << "the fence stands " << fence << " pixels, the wall " << wall;
  }
}

}  // namespace
