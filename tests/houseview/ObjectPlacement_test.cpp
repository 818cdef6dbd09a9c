// Where the baked objects land on a lot and how a floor is lit, at every
// zoom and rotation: each object's base lies on its own tile's diamond, and
// a room's floor keeps its colour when the view turns.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "gamedata/ObjectDefinition.h"
#include "houseview/HouseViewer.h"
#include "simulation/ObjectModule.h"
#include "simulation/StarterContent.h"
#include "simulation/cXObject.h"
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
    std::vector<std::string> sources = {content + "UserData/Houses/House02.lot", content + "UserData/Houses/House05.lot",
                                        content + "Sprites/floors.sprite", content + "Lights/stdlight.light",
                                        content + "Lights/Lights.light"};
    for (const char* model : {"Door", "Fridge", "Television", "Telephone", "Sofa", "Bookcase", "Bed", "Toilet",
                              "Shower", "Lamp"})
      sources.push_back(content + "Bake/" + model + ".bake");
    // The walls file and the drawn floors as the content build makes them.
    for (const std::string& s : tova_test::GeneratedWallSources()) sources.push_back(s);
    sources.push_back(
        (std::filesystem::path(tova_test::GeneratedWallSources().front()).parent_path() / "floor-patterns.sprite")
            .string());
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
      const TileLocation middle = view().GetWorld()->WorldToView(TileLocation::At(8, 6, 1));
      view().CenterOn(FinePoint{middle.x * 16 + 8, middle.y * 16 + 8}, 1);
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

// The mean colour of the floor patch's middle tiles, objects and people
// left out.
std::array<double, 3> FloorMean(HouseViewer& view) {
  view.Switches().objects = false;
  view.Switches().people = false;
  const TileLocation middle = view.GetWorld()->WorldToView(TileLocation::At(6, 6, 1));
  view.CenterOn(FinePoint{middle.x * 16 + 8, middle.y * 16 + 8}, 1);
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
