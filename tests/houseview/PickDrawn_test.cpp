// A point picks the object drawn there, not the one whose floor tile lies
// under it: the fridge of House05 is drawn with the lot's objects and again
// without them, and every pixel the two pictures differ in (the fridge's
// drawn body) picks the fridge, at every turn and zoom, while the pixels of
// its rectangle that show the floor or a wall pick nothing drawn.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "houseview/HouseViewer.h"
#include "simulation/ObjectModule.h"
#include "simulation/cXObject.h"
#include "simulation/StarterContent.h"
#include "tests/houseview/HouseLotTest.h"
#include "tests/houseview/WallArt.h"
#include "world/cFixedWorld.h"

namespace {

using namespace tova;

class PickDrawn : public tova_test::HouseLotTest {
 protected:
  static void SetUpTestSuite() {
    MakeRoot();
    tova_test::CompileLotFiveWithFridge(*root);
  }
};

TEST_F(PickDrawn, EveryDrawnPixelOfTheFridgePicksItAtEachTurnAndZoom) {
  ASSERT_NO_FATAL_FAILURE(OpenLot("House05.iff"));
  HouseViewer& viewer = view();
  cXObject* fridge = nullptr;
  for (cXObject* o = lot->Module().FirstObject(); o != nullptr; o = o->GetNext())
    if ((o->GetPosition().x >> 4) == 3 && (o->GetPosition().y >> 4) == 3) fridge = o;
  ASSERT_NE(fridge, nullptr);
  // Walls down: the kitchen's walls hide the fridge from some sides.
  viewer.SetWallsDown(true);
  for (int32_t zoom = 1; zoom <= 3; ++zoom)
    for (int32_t rotation = 0; rotation < 4; ++rotation) {
      SCOPED_TRACE("zoom " + std::to_string(zoom) + " rotation " + std::to_string(rotation));
      viewer.SetZoom(zoom);
      viewer.SetRotation(rotation);
      const TileLocation tile = viewer.GetWorld()->WorldToView(TileLocation::At(3, 3, 1));
      viewer.CenterOn(TileLocation::At(3, 3, 1).GetCenterPoint(), 1);
      viewer.Switches().objects = false;
      viewer.InvalidateAll();
      viewer.Draw();
      const std::vector<uint16_t> bare = viewer.Picture();
      viewer.Switches().objects = true;
      viewer.InvalidateAll();
      viewer.Draw();
      const std::vector<uint16_t> drawn = viewer.Picture();
      const ScreenBox box = fridge->ScreenRectangle();
      ASSERT_LT(box.left, box.right);
      int32_t body = 0, offFootprint = 0, floor = 0;
      for (int32_t y = std::max(box.top, 0); y < std::min(box.bottom, viewer.Height()); ++y)
        for (int32_t x = std::max(box.left, 0); x < std::min(box.right, viewer.Width()); ++x) {
          const size_t at = static_cast<size_t>(y) * static_cast<size_t>(viewer.Width()) + static_cast<size_t>(x);
          const int32_t picked = viewer.PickDrawnObject(x, y);
          if (drawn[at] != bare[at]) {
            ++body;
            ASSERT_EQ(picked, fridge->GetId()) << "a drawn pixel of the fridge at " << x << "," << y;
            TileLocation under;
            if (!viewer.ScreenToTile(x, y, 1, under) || under.x != tile.x || under.y != tile.y) {
              ++offFootprint;
              EXPECT_EQ(viewer.PickTile(x, y, 1, 1), fridge->GetId()) << "over another tile at " << x << "," << y;
            }
          } else if (picked == 0) {
            ++floor;
          }
        }
      EXPECT_GT(body, 0) << "the fridge is drawn";
      EXPECT_GT(offFootprint, 0) << "some of its body stands over the tiles behind it";
      EXPECT_GT(floor, 0) << "its rectangle shows the floor or a wall somewhere";
    }
}

}  // namespace
