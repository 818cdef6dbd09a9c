// The cutaway's line under the pointer in the lot view: with the followed
// person outdoors, the tiles from the point four tile heights below the
// pointer back to the pointer's own tile are cut. Where that point lies off
// the lot, the line starts where the view's forward diagonal enters the lot;
// the current tool may move the point first (a carried object is looked at
// where it is drawn).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "houseview/HouseViewer.h"
#include "simulation/ObjectModule.h"
#include "simulation/people/cXPerson.h"
#include "support/ToolFakes.h"
#include "simulation/StarterContent.h"
#include "tests/houseview/HouseLotTest.h"
#include "tests/houseview/WallArt.h"
#include "world/HeadlessLot.h"
#include "world/cFixedWorld.h"
#include "world/tools/cTool.h"

namespace {

using namespace tova;

// A tool that moves the cutaway's point by a fixed offset.
class PointMovingTool : public cTool {
 public:
  PointMovingTool(ToolServices& services, int32_t dx, int32_t dy) : cTool(services), mDx(dx), mDy(dy) {}
  void AdjustCutawayPoint(int32_t& x, int32_t& y) override {
    x += mDx;
    y += mDy;
  }

 private:
  int32_t mDx, mDy;
};

class CutawayPointer : public tova_test::HouseLotWithPersonTest {
 protected:
  static void SetUpTestSuite() {
    MakeRoot();
    const std::string content = std::string(TOVA_SOURCE_DIR) + "/content/";
    std::vector<std::string> sources = {content + "UserData/Houses/House01.lot", content + "Sprites/floors.sprite",
                                        content + "Skins/adult.chr", content + "Lights/stdlight.light",
                                        content + "Lights/Lights.light"};
    tova_test::AddStarterHouseModels(sources);
    tova_test::AddGeneratedWallAndFloorSources(sources);
    tova_test::CompileStarterContent(*root, sources);
    tova_test::MakePeopleTextures(*root);
  }

  void TearDown() override {
    SetCurrentTool(nullptr);
    tova_test::HouseLotWithPersonTest::TearDown();
  }

  // Lot 1 turned half round, so that the house stands near the view's
  // front corner, with the selected person in the garden behind it and the
  // walls cut away.
  void OpenTurned() {
    ASSERT_NO_FATAL_FAILURE(OpenWithPerson(20, 18, "House01"));
    for (cXObject* o = lot->Module().FirstObject(); o != nullptr; o = o->GetNext())
      if (o->IsPerson()) lot->Module().SetSelectedPerson(o);
    view().SetControlMode(2);
    view().SetZoom(2);
    view().SetRotation(2);
    const ViewBounds& b = view().GetWorld()->GetViewBounds();
    size = std::max(b.maxX, b.maxY) + 1;
    view().SetCutaway(true);
    // The view's middle on the house's front corner.
    view().CenterOn(TileLocation::At(size - 4, size - 4, 1).GetCenterPoint(), 1);
  }

  // The mask with the pointer on the middle of a view tile, or nowhere.
  std::vector<uint64_t> MaskWithPointerOn(int32_t x, int32_t y, bool anywhere = true) {
    int32_t px = 0, py = 0;
    view().FineToScreen(TileLocation::At(x, y, 1).GetCenterPoint(), 1, px, py);
    if (anywhere) EXPECT_TRUE(px >= 0 && py >= 0 && px < view().Width() && py < view().Height()) << px << " " << py;
    view().SetCutawayPointerSource([anywhere, px, py](int32_t& sx, int32_t& sy) {
      sx = px;
      sy = py;
      return anywhere;
    });
    view().UpdateCutaway(true);
    const CutawayBits& bits = view().GetCutawayMask().Bits();
    return std::vector<uint64_t>(bits, bits + 64);
  }

  static bool Cut(const std::vector<uint64_t>& mask, int32_t x, int32_t y) { return (mask[y] >> x & 1u) != 0; }

  int32_t size = 0;
};

TEST_F(CutawayPointer, APointBelowTheLotCutsFromWhereTheDiagonalEntersItBackToThePointer) {
  ASSERT_NO_FATAL_FAILURE(OpenTurned());
  ASSERT_GT(size, 8);
  const std::vector<uint64_t> without = MaskWithPointerOn(0, 0, false);
  // Next to the lot's front corner: the tile four tile heights down the
  // screen is off the lot.
  const int32_t c = size - 2;
  const std::vector<uint64_t> with = MaskWithPointerOn(c, c);
  for (int32_t i = c; i < size; ++i) EXPECT_TRUE(Cut(with, i, i)) << "tile " << i;
  // Only that line was added.
  for (int32_t y = 0; y < 64; ++y)
    for (int32_t x = 0; x < 64; ++x)
      if (x != y || x < c) EXPECT_EQ(Cut(with, x, y), Cut(without, x, y)) << x << " " << y;
  // None of it was cut without the pointer.
  int32_t added = 0;
  for (int32_t i = c; i < size; ++i) added += Cut(with, i, i) && !Cut(without, i, i);
  EXPECT_EQ(added, size - c);
}

TEST_F(CutawayPointer, TheCurrentToolMovesThePointFirst) {
  ASSERT_NO_FATAL_FAILURE(OpenTurned());
  tova_test::FakeShell shell;
  ToolServices services;
  services.world = view().GetWorld();
  services.shell = &shell;
  const int32_t c = size - 8;
  const std::vector<uint64_t> plain = MaskWithPointerOn(c, c);
  // Moved back up by the four tile heights: the point is the pointer's own
  // tile, and the line is that tile alone.
  PointMovingTool tool(services, 0, -view().TileHeight() * 4);
  SetCurrentTool(&tool);
  const std::vector<uint64_t> moved = MaskWithPointerOn(c, c);
  const std::vector<uint64_t> without = MaskWithPointerOn(0, 0, false);
  EXPECT_TRUE(Cut(moved, c, c));
  int32_t plainAdded = 0, movedAdded = 0;
  for (int32_t i = c + 1; i <= c + 4; ++i) {
    plainAdded += Cut(plain, i, i) && !Cut(without, i, i);
    movedAdded += Cut(moved, i, i) && !Cut(without, i, i);
  }
  EXPECT_GT(plainAdded, 0) << "without the tool the line reaches four tiles ahead";
  EXPECT_EQ(movedAdded, 0) << "the tool's point is the pointer's tile";
}

}  // namespace
