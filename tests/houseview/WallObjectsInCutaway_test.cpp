// What hangs on a wall or is set in one, in cutaway, on the furnished
// starter lots 1, 3 and 5 at every quarter turn and zoom: with the pointer
// on each wall object's tile, an object whose wall still stands full height
// is drawn as it is with the walls up (pictures, windows), and one whose
// wall the cutaway lowers goes down with it (doors, windows and pictures of
// the front walls).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "houseview/HouseViewer.h"
#include "simulation/ObjectModule.h"
#include "simulation/cXObject.h"
#include "support/ScratchDir.h"
#include "tests/houseview/HouseLotTest.h"
#include "tests/houseview/WallArt.h"
#include "world/HeadlessLot.h"
#include "world/WallCell.h"
#include "world/cFixedWorld.h"

namespace {

using namespace tova;

class WallObjectsInCutaway : public tova_test::HouseLotTest, public ::testing::WithParamInterface<int> {
 protected:
  static void SetUpTestSuite() {
    MakeRoot();
    const std::string content = std::string(TOVA_SOURCE_DIR) + "/content/";
    std::vector<std::string> sources = {content + "UserData/Houses/House01.lot", content + "UserData/Houses/House03.lot",
                                        content + "UserData/Houses/House05.lot", content + "Sprites/floors.sprite",
                                        content + "Lights/stdlight.light", content + "Lights/Lights.light"};
    tova_test::AddStarterHouseModels(sources);
    tova_test::AddGeneratedWallAndFloorSources(sources);
    tova_test::CompileStarterContent(*root, sources);
  }

  struct Rect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const Rect&) const = default;
  };
  static Rect RectOf(cXObject& o) {
    const ScreenBox& b = o.ScreenRectangle();
    return {b.left, b.top, b.right, b.bottom};
  }
  static std::string Text(const Rect& r) {
    if (r.left > r.right) return "none";
    return std::to_string(r.left) + " " + std::to_string(r.top) + " " + std::to_string(r.right) + " " +
           std::to_string(r.bottom);
  }

  void Draw() {
    view().InvalidateAll();
    view().Draw();
  }
};

TEST_P(WallObjectsInCutaway, StandWithTheirWallAndGoDownWithIt) {
  const std::string house = "House0" + std::to_string(GetParam()) + ".iff";
  ASSERT_NO_FATAL_FAILURE(OpenLot(house));
  cFixedWorld& world = *view().GetWorld();
  std::vector<cXObject*> wallObjects;
  for (cXObject* o = lot->Module().FirstObject(); o != nullptr; o = o->GetNext())
    if (o->IsWallObject() && o->GetPosition().x >= 0 && std::max<int32_t>(o->GetLevel(), 1) == 1) wallObjects.push_back(o);
  ASSERT_GE(wallObjects.size(), 6u) << house;
  int32_t standing = 0, lowered = 0;
  for (int32_t rotation = 0; rotation < 4; ++rotation)
    for (int32_t zoom = 1; zoom <= 3; ++zoom) {
      view().SetRotation(rotation);
      view().SetZoom(zoom);
      view().SetLevel(1);
      view().CenterOnLot();
      view().SetCutaway(false);
      Draw();
      std::vector<Rect> up;
      for (cXObject* o : wallObjects) up.push_back(RectOf(*o));
      for (size_t i = 0; i < wallObjects.size(); ++i) {
        cXObject& o = *wallObjects[i];
        const TileLocation tile = world.WorldToView(TileLocation::FromFine(o.GetPosition(), 1));
        // Only what the view shows whole with the walls up.
        if (up[i].left > up[i].right || up[i].left < 0 || up[i].top < 0 || up[i].right > view().Width() ||
            up[i].bottom > view().Height())
          continue;
        int32_t px = 0, py = 0;
        view().FineToScreen(tile.GetCenterPoint(), 1, px, py);
        // A pointer resting near the view's edge scrolls it.
        if (px < 100 || py < 100 || px >= view().Width() - 100 || py >= view().Height() - 100) continue;
        // The pointer resting on the object's tile picks its room.
        view().SetCutaway(false);
        view().SetCutaway(true);
        view().OnMouseMove(px, py, 0);
        Draw();
        // The walls on the tile's sides: the cutaway lowers one where the
        // tiles on both its sides are cut. A tile in a corner whose two walls
        // differ says nothing of which one the object hangs on.
        const CutawayMask& mask = view().GetCutawayMask();
        const int32_t sides = world.GetWallInfoAtView(tile).flags & kWallSides;
        int32_t down = 0, stand = 0;
        for (int32_t side : {kWallSide1, kWallSide2, kWallSide4, kWallSide8}) {
          if ((sides & side) == 0) continue;
          const TileLocation across = StepAcrossSide(tile, side);
          (mask.Test(tile.x, tile.y) && mask.Test(across.x, across.y) ? down : stand) += 1;
        }
        if ((down == 0) == (stand == 0)) continue;
        const Rect cut = RectOf(o);
        const std::string where = house + " object " + std::to_string(o.GetId()) + " turn " + std::to_string(rotation) +
                                  " zoom " + std::to_string(zoom) + ": walls up " + Text(up[i]) + ", cutaway " +
                                  Text(cut);
        if (stand != 0) {
          ++standing;
          EXPECT_EQ(cut, up[i]) << where << " (its wall stands)";
        } else {
          ++lowered;
          EXPECT_TRUE(cut.left > cut.right || cut.top > up[i].top) << where <<  " (its wall is lowered)";
        }
      }
    }
  // Both kinds are met on every lot.
  EXPECT_GE(standing, 12) << house;
  EXPECT_GE(lowered, 12) << house;
}

INSTANTIATE_TEST_SUITE_P(StarterLots, WallObjectsInCutaway, ::testing::Values(1, 3, 5));

}  // namespace
