// What the wall pieces show on a lot: a door standing in a wall is seen
// through the doorway its wall leaves open, a door with wall pieces of its
// own stands in them, and a fence stands lower than a wall. The fixture lots are compiled from lot sources with the starter door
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
#include "world/cFixedWorld.h"

namespace {

using namespace tova;

class HouseViewerDoorway : public tova_test::HouseLotTest {
 protected:
  static void SetUpTestSuite() {
    MakeRoot();
    const std::string content = std::string(TOVA_SOURCE_DIR) + "/content/";
    // Lot n: a small plot with `body` on it.
    const auto writeLot = [](int n, const std::string& body) {
      const std::string name = "House0" + std::to_string(n);
      tova_test::WriteBytes(*dir / (name + ".lot"),
                           "lot UserData/Houses/" + name + ".iff\nsize 12\nground 0\nmargin 1\n" + body);
    };
    // A wall along x with the starter door in it (its parts on the tiles
    // either side), and a wall that goes on as a fence.
    writeLot(5, "wall 2 6 10 6 1 0\nobject 0x4C3A1040 5 5 1 0\nhouse a door in a wall\n");
    writeLot(6, "wall 2 8 5 8 1 0\nwall 6 8 10 8 2 0\nhouse a wall and a fence\n");
    // The same wall with the fanlight door, which draws its wall from its
    // own pieces, and with a door of the same wall style whose definition
    // names no pieces.
    writeLot(7, "wall 2 6 10 6 1 0\nobject 0x4C3A1049 5 5 1 0\nhouse a fanlight door\n");
    writeLot(8, "wall 2 6 10 6 1 0\nobject 0x7E57D0A0 5 5 1 0\nhouse a door without pieces\n");
    std::string wordless = "file GameData/Objects/Door.iff\n"
                           "object 140 \"Wordless Door\"\n  guid 0x7E57D0A0\n  type 8\n  neighbour -1\n"
                           "  price 100\n  category 1\n  master 9\n  subindex -1\nend\n";
    for (const char* part : {"front", "back"}) {
      const bool front = part[0] == 'f';
      wordless += std::string("object ") + (front ? "141" : "142") + " \"Wordless Door - " + part +
                  "\"\n  guid " + (front ? "0x7E57D0A1" : "0x7E57D0A2") +
                  "\n  type 8\n  neighbour -1\n  master 9\n  subindex " + (front ? "0" : "0x0100") +
                  "\n  mainpart 1\n  word 92 22\n  slots 128\n  entry 0 " + (front ? "4096" : "4097") +
                  "\n  entry 1 4098\n  entry 15 4100\n  firstdrawgroup " + (front ? "200" : "201") +
                  "\n  drawgroups 1\nend\n";
    }
    tova_test::WriteBytes(*dir / "Wordless.res", wordless);
    std::vector<std::string> sources = {(*dir / "House05.lot").string(), (*dir / "House06.lot").string(),
                                        (*dir / "House07.lot").string(), (*dir / "House08.lot").string(),
                                        (*dir / "Wordless.res").string(),  content + "Sprites/floors.sprite",
                                        content + "Bake/Door.bake",        content + "Bake/FanlightDoor.bake"};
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

// The fanlight door's wall is its own: over the doorway a half-round
// fanlight shows what lies behind, where the plain door's wall is solid;
// seen from either side of the wall, at every zoom.
TEST_F(HouseViewerDoorway, AFanlightDoorsWallIsItsOwnPiece) {
  for (int32_t rotation : {0, 2})
    for (int32_t zoom = 1; zoom <= 3; ++zoom) {
      SCOPED_TRACE("rotation " + std::to_string(rotation) + " zoom " + std::to_string(zoom));
      // The wall's edge is the upper-right one of the view tile in front of
      // it: the door's front tile turned half round, its back tile unturned.
      const auto doorTile = [&] {
        const TileLocation world = TileLocation::At(5, rotation == 0 ? 6 : 5, 1);
        return view().GetWorld()->WorldToView(world);
      };
      // Left of the fanlight's glazing bar, under its crown.
      const Region fanlight{rotation == 0 ? 0.38 : 0.54, rotation == 0 ? 0.46 : 0.62, 0.79, 0.88};
      ASSERT_NO_FATAL_FAILURE(Open(7, zoom));
      view().SetRotation(rotation);
      std::vector<uint16_t> ground = Frame(false, false), walls = Frame(true, false);
      const auto [glass, glassAll] = Differing(ground, walls, doorTile(), fanlight);
      ASSERT_GT(glassAll, 0);
      EXPECT_EQ(glass, 0) << "of " << glassAll << " pixels of the fanlight, its wall drew these";
      // The doorway under it is open too.
      const auto [open, openAll] = Differing(ground, walls, doorTile(), Region{0.35, 0.65, 0.15, 0.6});
      EXPECT_EQ(open, 0) << "of " << openAll;

      ASSERT_NO_FATAL_FAILURE(Open(5, zoom));
      view().SetRotation(rotation);
      ground = Frame(false, false);
      walls = Frame(true, false);
      const auto [solid, solidAll] = Differing(ground, walls, doorTile(), fanlight);
      EXPECT_EQ(solid, solidAll) << "the plain door's wall is whole over its doorway";
    }
}

// Cut down, the fanlight door's wall keeps two jambs beside its doorway,
// well above the cut, where the plain door's cut wall has none.
TEST_F(HouseViewerDoorway, AFanlightDoorsCutWallKeepsItsJambs) {
  for (int32_t zoom = 1; zoom <= 3; ++zoom) {
    SCOPED_TRACE(zoom);
    const TileLocation door = TileLocation::At(5, 6, 1);
    for (int32_t lot : {7, 5}) {
      ASSERT_NO_FATAL_FAILURE(Open(lot, zoom));
      view().SetWallsDown(true);
      const double cut = static_cast<double>(view().LoweredHeight(zoom)) / view().StandingHeight(zoom);
      const std::vector<uint16_t> ground = Frame(false, false), walls = Frame(true, false);
      const auto [jamb, jambAll] = Differing(ground, walls, door, Region{0.11, 0.19, 1.5 * cut, 2.5 * cut});
      ASSERT_GT(jambAll, 0);
      if (lot == 7)
        EXPECT_EQ(jamb, jambAll) << "the fanlight door's jamb";
      else
        EXPECT_EQ(jamb, 0) << "the plain door's cut wall";
      // Neither pass of the cut piece closes the doorway.
      const auto [gap, gapAll] = Differing(ground, walls, door, Region{0.35, 0.65, 0.2 * cut, 0.9 * cut});
      ASSERT_GT(gapAll, 0);
      EXPECT_EQ(gap, 0) << "of " << gapAll << " pixels of the cut doorway, its wall drew these";
    }
  }
}

// A door standing in a wall of the portal style whose definition names no
// pieces of its own leaves the plain wall: whole, no gap beside it.
TEST_F(HouseViewerDoorway, ADoorWithoutPiecesKeepsThePlainWall) {
  for (int32_t zoom = 1; zoom <= 3; ++zoom) {
    SCOPED_TRACE(zoom);
    ASSERT_NO_FATAL_FAILURE(Open(8, zoom));
    const std::vector<uint16_t> ground = Frame(false, false), walls = Frame(true, false);
    const TileLocation door = TileLocation::At(5, 6, 1);
    const auto [solid, solidAll] = Differing(ground, walls, door, Region{0.1, 0.9, 0.05, 0.95});
    ASSERT_GT(solidAll, 0);
    EXPECT_EQ(solid, solidAll);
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
