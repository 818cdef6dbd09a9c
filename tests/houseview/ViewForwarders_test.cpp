// The one-line forwarders reach the viewer of the running game's context:
// each answers what the viewer answers and acts on it; with no context or
// no viewer they do nothing and answer neutral values.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gamedata/GlobalContext.h"
#include "houseview/HouseViewer.h"
#include "houseview/ViewForwarders.h"
#include "simulation/ObjectModule.h"
#include "simulation/cXObject.h"
#include "tests/houseview/HouseLotTest.h"
#include "tests/houseview/WallArt.h"
#include "world/cFixedWorld.h"

namespace {

using namespace tova;

class ViewForwarders : public tova_test::HouseLotTest {
 protected:
  static void SetUpTestSuite() {
    MakeRoot();
    tova_test::CompileLotFiveWithFridge(*root);
  }
  void TearDown() override {
    context.houseViewer = nullptr;
    gGlobalContext = previous;
  }
  GlobalContext context;
  GlobalContext* previous = gGlobalContext;
};

// Every forwarder with no context, then with a context that has no viewer.
TEST_F(ViewForwarders, WithoutAViewerEachDoesNothingAndAnswersNeutrally) {
  for (GlobalContext* at : {static_cast<GlobalContext*>(nullptr), &context}) {
    SCOPED_TRACE(at == nullptr ? "no context" : "a context without a viewer");
    gGlobalContext = at;
    EXPECT_EQ(ContextViewer(), nullptr);
    EXPECT_EQ(ViewGetLevel(), 0);
    EXPECT_EQ(ViewGetTileWidth(), 0);
    TileLocation centre = TileLocation::At(5, 5, 1);
    EXPECT_FALSE(ViewGetCenterTile(centre));
    EXPECT_EQ(centre.x, -1);
    EXPECT_EQ(centre.y, -1);
    EXPECT_EQ(ViewPickTile(400, 300, 0), 0);
    ViewInvalidateAll();
    ViewCenterOn(FinePoint{8, 8}, 1, true);
    ViewEndSmoothScroll();
  }
}

TEST_F(ViewForwarders, EachReachesTheContextsViewer) {
  ASSERT_NO_FATAL_FAILURE(OpenLot("House05.iff"));
  HouseViewer& viewer = view();
  context.houseViewer = &viewer;
  gGlobalContext = &context;
  EXPECT_EQ(ContextViewer(), &viewer);
  viewer.SetZoom(2);
  EXPECT_EQ(ViewGetLevel(), viewer.GetLevel());
  EXPECT_EQ(ViewGetTileWidth(), viewer.TileWidth());
  // Centred at once on the fridge's tile: the centre tile is that tile, and
  // the object picked at the centre of the screen is the fridge.
  cXObject* fridge = nullptr;
  for (cXObject* o = lot->Module().FirstObject(); o != nullptr; o = o->GetNext())
    if ((o->GetPosition().x >> 4) == 3 && (o->GetPosition().y >> 4) == 3) fridge = o;
  ASSERT_NE(fridge, nullptr);
  const TileLocation tile = viewer.GetWorld()->WorldToView(TileLocation::At(3, 3, 1));
  ViewCenterOn(TileLocation::At(3, 3, 1).GetCenterPoint(), 1, true);
  viewer.Draw();
  TileLocation centre;
  ASSERT_TRUE(ViewGetCenterTile(centre));
  EXPECT_EQ(centre.x, tile.x);
  EXPECT_EQ(centre.y, tile.y);
  EXPECT_EQ(ViewPickTile(viewer.Width() / 2, viewer.Height() / 2, 0),
            viewer.PickTile(viewer.Width() / 2, viewer.Height() / 2, viewer.GetLevel(), 0));
  EXPECT_EQ(ViewPickTile(viewer.Width() / 2, viewer.Height() / 2, 0), fridge->GetId());
  // The whole view to redraw.
  ViewInvalidateAll();
  ASSERT_EQ(viewer.Dirty().Rects().size(), 1u);
  EXPECT_EQ(viewer.Dirty().Rects()[0].right - viewer.Dirty().Rects()[0].left, viewer.Width());
  viewer.Draw();
  // A smooth scroll ends where it has got to, and with it the scroll mode.
  const int32_t before = viewer.ScrollX();
  ViewCenterOn(TileLocation::At(12, 8, 1).GetCenterPoint(), 1, false);
  EXPECT_TRUE(viewer.InScrollMode());
  EXPECT_EQ(viewer.ScrollX(), before) << "a smooth scroll moves by frames";
  ViewEndSmoothScroll();
  EXPECT_FALSE(viewer.InScrollMode());
}

}  // namespace
