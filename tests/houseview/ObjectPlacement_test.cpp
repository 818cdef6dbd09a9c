// Where the baked objects land on a lot and how a floor is lit, at every
// zoom and rotation: each object's base lies on its own tile's diamond, and
// a room's floor keeps its colour when the view turns; the object pass
// draws again only what changed and shows what a full redraw shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gamedata/ObjectDefinition.h"
#include "houseview/LotViewScene.h"
#include "houseview/HouseViewer.h"
#include "houseview/ZBufferLookup.h"
#include "simulation/ObjectModule.h"
#include "simulation/StarterContent.h"
#include "simulation/cXObject.h"
#include "support/FixtureLots.h"
#include "tests/houseview/HouseLotTest.h"
#include "tests/houseview/WallArt.h"
#include "world/cFixedWorld.h"

namespace {

using namespace tova;

class ObjectPlacement : public tova_test::HouseLotTest {
 protected:
  static void SetUpTestSuite() {
    MakeRoot();
    const std::string content = std::string(TOVA_SOURCE_DIR) + "/content/";
    std::vector<std::string> sources = {tova_test::FixtureLotSource(2), tova_test::FixtureLotSource(5),
                                        content + "Sprites/floors.sprite", content + "Lights/stdlight.light",
                                        content + "Lights/Lights.light"};
    for (const char* model : {"Door", "Fridge", "Television", "Telephone", "Sofa", "Bookcase", "Bed", "Toilet",
                              "Shower", "Lamp"})
      sources.push_back(content + "Bake/" + model + ".bake");
    // The walls file and the drawn floors as the content build makes them.
    tova_test::AddGeneratedWallAndFloorSources(sources);
    tova_test::CompileStarterContent(*root, sources);
  }

  // The objects the frame drew, with their view tiles.
  struct Drawn {
    std::string name;
    std::vector<TileLocation> tiles;  // its group's, its own first
    ScreenBox rect;
  };
  std::vector<Drawn> DrawnObjects() {
    std::vector<Drawn> out;
    cFixedWorld& world = *view().GetWorld();
    for (cXObject* o = lot->Module().FirstObject(); o != nullptr; o = o->GetNext()) {
      const ScreenBox& r = o->ScreenRectangle();
      if (o->GetPosition().x < 0 || r.right <= r.left || r.bottom <= r.top) continue;
      Drawn d{o->GetDefinition() != nullptr ? o->GetDefinition()->GetName() : "?", {}, r};
      std::vector<cXObject*> group;
      o->GetGroup(group);
      group.insert(group.begin(), o);
      for (cXObject* part : group)
        d.tiles.push_back(world.WorldToView(TileLocation::FromFine(part->GetPosition(), std::max(o->GetLevel(), 1))));
      out.push_back(d);
    }
    return out;
  }
};

// Every object of the furnished house stands on its own tile: the bottom
// centre of what it drew lies inside its tile's diamond (the stored
// rectangle is widened to whole columns of four: two pixels of slack
// sideways, one down for the edge row).
TEST_F(ObjectPlacement, EveryObjectsBaseLiesOnItsOwnTile) {
  ASSERT_NO_FATAL_FAILURE(OpenLot("House05.iff"));
  view().SetWallsDown(true);
  size_t checked = 0;
  for (int32_t zoom = 1; zoom <= 3; ++zoom)
    for (int32_t rotation = 0; rotation < 4; ++rotation) {
      SCOPED_TRACE("zoom " + std::to_string(zoom) + " rotation " + std::to_string(rotation));
      view().SetZoom(zoom);
      view().SetRotation(rotation);
      // The house's middle at the view's centre, so that every object is drawn.
      view().CenterOn(TileLocation::At(8, 6, 1).GetCenterPoint(), 1);
      view().InvalidateAll();
      view().Draw();
      const std::vector<Drawn> drawn = DrawnObjects();
      EXPECT_GE(drawn.size(), 10u);
      for (const Drawn& d : drawn) {
        // A door stands on the wall line between its two tiles: the nearest
        // of the group's diamonds counts.
        const double bx = (d.rect.left + d.rect.right) / 2.0, by = d.rect.bottom - 1;
        double reach = 1e9;
        for (const TileLocation& tile : d.tiles) {
          int32_t sx = 0, sy = 0;
          view().GroundTileToScreen(sx, sy, tile);
          const double cx = sx, cy = sy + view().StepY();
          reach = std::min(reach, (std::abs(bx - cx) - 2) / view().StepX() + (std::abs(by - cy) - 1) / view().StepY());
        }
        EXPECT_LE(reach, 1.0) << d.name << " on view tile " << d.tiles[0].x << "," << d.tiles[0].y << " drew "
                              << d.rect.left << " " << d.rect.top << " " << d.rect.right << " " << d.rect.bottom;
        ++checked;
      }
    }
  EXPECT_GE(checked, 120u);
}

// House05's living room in the middle of the view.
void ShowLivingRoom(HouseViewer& view, int32_t zoom, int32_t rotation) {
  view.SetZoom(zoom);
  view.SetRotation(rotation);
  view.CenterOn(TileLocation::At(6, 5, 1).GetCenterPoint(), 1);
}

// A frame of the view with the given layers.
std::vector<uint16_t> LayerFrame(HouseViewer& view, bool walls, bool objects) {
  view.Switches().walls = walls;
  view.Switches().objects = objects;
  view.InvalidateAll();
  view.Draw();
  return view.Picture();
}

// With walls down the stubs of the walls behind an object never cover it,
// and a stub in front of one still hides its foot: House05's fridge and
// television stand against the back wall along y = 3, which
// is behind them at rotation 0 and in front of them at rotation 2. A stub in
// front reaches no higher than its own height over the front edge of the
// object's tile, (3 + 4) << zoom rows above the object's lowest row; what a
// stub behind covers lies higher. (An edge that touches the wall's line may
// tie with it: one pixel in fifty.)
TEST_F(ObjectPlacement, LoweredWallsCoverOnlyWhatStandsBehindThem) {
  ASSERT_NO_FATAL_FAILURE(OpenLot("House05.iff"));
  view().SetWallsDown(true);
  for (int32_t zoom = 1; zoom <= 3; ++zoom)
    for (int32_t rotation : {0, 2}) {
      SCOPED_TRACE("zoom " + std::to_string(zoom) + " rotation " + std::to_string(rotation));
      ShowLivingRoom(view(), zoom, rotation);
      const std::vector<uint16_t> bare = LayerFrame(view(), false, false);
      const std::vector<uint16_t> objects = LayerFrame(view(), false, true);
      const std::vector<uint16_t> both = LayerFrame(view(), true, true);
      int checked = 0;
      for (cXObject* o = lot->Module().FirstObject(); o != nullptr; o = o->GetNext()) {
        const TileLocation tile = TileLocation::FromFine(o->GetPosition(), 1);
        if (o->GetPosition().x < 0 || tile.y != 3 || (tile.x != 3 && tile.x != 5)) continue;
        const ScreenBox& r = o->ScreenRectangle();
        int drawn = 0, covered = 0, coveredHigh = 0;
        const int32_t frontReach = (7 << zoom) + 1;
        for (int32_t y = std::max(r.top, 0); y < std::min<int32_t>(r.bottom, view().Height()); ++y)
          for (int32_t x = std::max(r.left, 0); x < std::min<int32_t>(r.right, view().Width()); ++x) {
            const size_t i = static_cast<size_t>(y * view().Width() + x);
            if (objects[i] == bare[i]) continue;
            ++drawn;
            covered += both[i] != objects[i];
            coveredHigh += both[i] != objects[i] && y < r.bottom - frontReach;
          }
        SCOPED_TRACE("object on " + std::to_string(tile.x) + "," + std::to_string(tile.y));
        ASSERT_GT(drawn, 20);
        if (rotation == 0)
          EXPECT_LE(coveredHigh * 50, drawn) << "of " << drawn << " pixels";
        else
          EXPECT_GT(covered, 0) << "the stub in front hides the object's foot";
        ++checked;
      }
      EXPECT_EQ(checked, 2);
    }
}

// With walls down no piece of the wall layer stands: in every column the
// walls' pixels run no taller than a stub over the rise of a tile's edge,
// the doorways' ends included (a post there at full height is a storey).
TEST_F(ObjectPlacement, WallsDownLeaveNoPieceOfTheWallLayerStanding) {
  ASSERT_NO_FATAL_FAILURE(OpenLot("House05.iff"));
  view().SetWallsDown(true);
  for (int32_t zoom = 1; zoom <= 3; ++zoom)
    for (int32_t rotation = 0; rotation < 4; ++rotation) {
      SCOPED_TRACE("zoom " + std::to_string(zoom) + " rotation " + std::to_string(rotation));
      ShowLivingRoom(view(), zoom, rotation);
      const std::vector<uint16_t> bare = LayerFrame(view(), false, false);
      const std::vector<uint16_t> walls = LayerFrame(view(), true, false);
      int32_t wallPixels = 0;
      const int32_t tallest = tova_test::TallestDifferingRun(walls, bare, view().Width(), view().Height(), wallPixels);
      EXPECT_GT(wallPixels, 100) << "the lowered walls were drawn";
      EXPECT_LE(tallest, (3 << zoom) + (4 << zoom) + 2);
    }
}

// A door in a lowered wall draws lowered, through its cut-draw flag, which
// is down again after the frame; with the walls up it stands a storey tall.
TEST_F(ObjectPlacement, ADoorInALoweredWallDrawsCutAndItsFlagIsPutBack) {
  ASSERT_NO_FATAL_FAILURE(OpenLot("House05.iff"));
  for (int32_t zoom = 1; zoom <= 3; ++zoom) {
    SCOPED_TRACE("zoom " + std::to_string(zoom));
    ShowLivingRoom(view(), zoom, 0);
    int32_t up = 0, down = 0, doors = 0;
    for (bool lowered : {false, true}) {
      view().SetWallsDown(lowered);
      LayerFrame(view(), true, true);
      for (cXObject* o = lot->Module().FirstObject(); o != nullptr; o = o->GetNext()) {
        if (o->GetPosition().x < 0 || !o->IsWallObject()) continue;
        EXPECT_EQ(o->GetCutDrawFlag(), 0);
        const ScreenBox& r = o->ScreenRectangle();
        (lowered ? down : up) = std::max(lowered ? down : up, r.bottom - r.top);
        doors += lowered;
      }
    }
    EXPECT_GE(doors, 2);
    EXPECT_GT(up, ZBufferLookup::GetStoreyHeight(zoom) / 2) << "a standing door";
    EXPECT_LE(down, (3 << zoom) + (8 << zoom)) << "no door reaches above the lowered walls";
  }
}

// The object pass keeps its picture between frames: a frame draws again
// only the objects that changed and those over a part of the picture drawn
// again, and what it shows is what a second view drawing everything shows.
// Writing an object's graphic word marks nothing for redraw: the object's
// digest is what must catch it.
TEST_F(ObjectPlacement, TheObjectPassDrawsOnlyWhatChanged) {
  ASSERT_NO_FATAL_FAILURE(OpenLot("House05.iff"));
  std::string error;
  auto fresh = std::make_unique<LotViewScene>();
  ASSERT_TRUE(fresh->Open(*lot, *root + "/UserData/Houses/House05.iff", 800, 600, error)) << error;
  HouseViewer& full = fresh->Viewer();
  const auto sameAsFullRedraw = [&](const std::string& what) {
    full.SetZoom(view().GetZoom());
    full.SetRotation(view().GetRotation());
    full.SetWallsDown(view().GetWallsDown());
    full.SetScroll(view().ScrollX(), view().ScrollY(), true);
    full.InvalidateAll();
    full.Draw();
    // The rotation is the world's, shared by both views: the view under
    // test draws once more after the full one turned it.
    view().Draw();
    EXPECT_TRUE(view().Picture() == full.Picture()) << what << ": colour";
    EXPECT_TRUE(view().PictureDepth() == full.PictureDepth()) << what << ": depth";
  };
  ShowLivingRoom(view(), 2, 0);
  view().SetWallsDown(true);
  view().Draw();
  const int32_t all = view().LastObjectsDrawn();
  ASSERT_GE(all, 8) << "the furnished house's objects";
  cXObject* fridge = nullptr;
  for (cXObject* o = lot->Module().FirstObject(); o != nullptr; o = o->GetNext())
    if ((o->GetPosition().x >> 4) == 3 && (o->GetPosition().y >> 4) == 3) fridge = o;
  ASSERT_NE(fridge, nullptr);
  const FinePoint home = fridge->GetPosition();
  const int16_t graphic = fridge->GetData(kDataGraphic);
  struct Case {
    const char* what;
    std::function<void()> change;
    int32_t least, most;  // objects drawn
    bool moves;           // the picture differs from the frame before
  };
  const std::vector<Case> cases = {
      {"nothing changed", [] {}, 0, 0, false},
      {"the fridge marked for redraw", [&] { fridge->MarkForRedraw(true); }, 1, all / 2, false},
      {"the fridge's graphic word written", [&] { fridge->SetData(kDataGraphic, static_cast<int16_t>(graphic + 1)); },
       0, all / 2, true},
      {"the graphic word back", [&] { fridge->SetData(kDataGraphic, graphic); }, 1, all / 2, true},
      {"the fridge moved a tile", [&] { fridge->Place(FinePoint{home.x + 16, home.y + 16}, 1, nullptr, 0); }, 1,
       all / 2, true},
      {"the fridge back", [&] { fridge->Place(home, 1, nullptr, 0); }, 1, all / 2, true},
      {"a tile far from every object redrawn", [&] { view().InvalidateTile(TileLocation::At(30, 30, 1)); }, 0, 0,
       false},
      {"the whole view", [&] { view().InvalidateAll(); }, all, all, false},
      {"the walls up", [&] { view().SetWallsDown(false); }, all, all, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<uint16_t> before = view().Picture();
    c.change();
    view().Draw();
    EXPECT_GE(view().LastObjectsDrawn(), c.least);
    EXPECT_LE(view().LastObjectsDrawn(), c.most);
    EXPECT_EQ(view().Picture() != before, c.moves);
    sameAsFullRedraw(c.what);
  }
  fresh.reset();
}

// The mean colour of the floor patch's middle tiles, objects and people
// left out.
std::array<double, 3> FloorMean(HouseViewer& view) {
  view.Switches().objects = false;
  view.Switches().people = false;
  view.CenterOn(TileLocation::At(6, 6, 1).GetCenterPoint(), 1);
  view.InvalidateAll();
  view.Draw();
  std::array<double, 3> sum{};
  int n = 0;
  for (int32_t tx = 5; tx <= 7; ++tx)
    for (int32_t ty = 5; ty <= 7; ++ty) {
      int32_t sx = 0, sy = 0;
      view.GroundTileToScreen(sx, sy, view.GetWorld()->WorldToView(TileLocation::At(tx, ty, 1)));
      // The inner half of the diamond, clear of the grid lines at its edges.
      for (int32_t dy = -view.StepY() / 2; dy < view.StepY() / 2; ++dy)
        for (int32_t dx = -view.StepX() / 2; dx < view.StepX() / 2; ++dx) {
          const int32_t x = sx + dx, y = sy + view.StepY() + dy;
          if (x < 0 || y < 0 || x >= view.Width() || y >= view.Height()) continue;
          uint8_t r, g, b;
          cGZBuffer::SplitColorFor(cGZBuffer::kFormat565, view.Picture()[static_cast<size_t>(y * view.Width() + x)], r,
                                   g, b);
          sum[0] += r, sum[1] += g, sum[2] += b;
          ++n;
        }
    }
  for (double& c : sum) c /= std::max(n, 1);
  return sum;
}

TEST_F(ObjectPlacement, AFloorKeepsItsColourAtEveryRotation) {
  ASSERT_NO_FATAL_FAILURE(OpenLot("House02.iff"));
  view().SetZoom(2);
  const std::array<double, 3> first = FloorMean(view());
  for (int32_t rotation = 1; rotation < 4; ++rotation) {
    view().SetRotation(rotation);
    const std::array<double, 3> turned = FloorMean(view());
    for (int c = 0; c < 3; ++c)
      EXPECT_NEAR(turned[static_cast<size_t>(c)], first[static_cast<size_t>(c)], 4.0)
          << "rotation " << rotation << " channel " << c;
  }
}

}  // namespace
