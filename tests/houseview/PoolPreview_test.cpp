// While the pool tool works it empties the world's pool layer and hands the
// view its own preview layer: the view draws the preview in its place, and
// the world's again once the tool gives the layer back.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "houseview/HouseViewer.h"
#include "simulation/StarterContent.h"
#include "tests/houseview/HouseLotTest.h"
#include "tests/houseview/WallArt.h"
#include "world/LotHouseParts.h"
#include "world/cFixedWorld.h"
#include "world/cPoolLayer.h"

namespace {

class PoolPreviewTest : public tova_test::HouseLotTest {
 protected:
  static void SetUpTestSuite() {
    MakeRoot();
    const std::string content = std::string(TOVA_SOURCE_DIR) + "/content/";
    // The pool's pieces are made with the floor patterns.
    const std::string floorPatterns =
        (std::filesystem::path(tova_test::GeneratedWallSources().front()).parent_path() / "floor-patterns.sprite")
            .string();
    tova_test::CompileStarterContent(
        *root, {content + "UserData/Houses/House01.lot", content + "Sprites/floors.sprite", floorPatterns});
  }
  std::vector<uint16_t> Redraw() {
    view().InvalidateAll();
    view().Draw();
    return view().Picture();
  }
};

TEST_F(PoolPreviewTest, TheViewDrawsThePreviewLayerInPlaceOfTheWorldsPool) {
  ASSERT_NO_FATAL_FAILURE(OpenLot("House01.iff"));
  view().SetZoom(1);
  const std::vector<uint16_t> withPool = Redraw();

  cFixedWorld& world = lot->Parts().GetWorld();
  cPoolLayer saved(world.GetSize());
  saved.Assign(*world.GetPoolLayer());
  cPoolLayer preview(world.GetSize());
  preview.Assign(saved);
  world.GetPoolLayer()->Clear();
  const std::vector<uint16_t> withoutPool = Redraw();
  ASSERT_NE(withoutPool, withPool) << "the starter house's pool is in view";

  view().DrawPoolLayer(&preview);
  EXPECT_EQ(Redraw(), withPool);
  // While the preview is given, it alone counts: the world's pool is not drawn.
  preview.Clear();
  world.GetPoolLayer()->Assign(saved);
  EXPECT_EQ(Redraw(), withoutPool);

  view().DrawPoolLayer(nullptr);
  EXPECT_EQ(Redraw(), withPool);
}

}  // namespace
