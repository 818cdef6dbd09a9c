// The cutaway at every quarter turn of the view: with the selected person
// standing inside a room of a furnished starter house, the walls in front of
// that room come down, so the person shows whole where the standing walls
// hide part of them; the line of tiles under the pointer is cut too.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "houseview/HouseViewer.h"
#include "simulation/ObjectModule.h"
#include "simulation/people/cXPerson.h"
#include "simulation/StarterContent.h"
#include "support/FixtureLots.h"
#include "support/ToolFakes.h"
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

class CutawayTurns : public tova_test::HouseLotWithPersonTest {
 protected:
  static void SetUpTestSuite() {
    MakeRoot();
    const std::string content = std::string(TOVA_SOURCE_DIR) + "/content/";
    std::vector<std::string> sources = {tova_test::FixtureLotSource(1), tova_test::FixtureLotSource(3),
                                        tova_test::FixtureLotSource(5), content + "Sprites/floors.sprite",
                                        content + "Skins/adult.chr",             content + "Lights/stdlight.light",
                                        content + "Lights/Lights.light"};
    tova_test::AddStarterHouseModels(sources);
    tova_test::AddGeneratedWallAndFloorSources(sources);
    tova_test::CompileStarterContent(*root, sources);
    tova_test::MakePeopleTextures(*root);
  }

  // The frame with the walls standing (neither cut nor down), cut away
  // round the selected person, or not drawn at all.
  enum class Walls { kUp, kCutaway, kNone };
  std::vector<uint16_t> Frame(Walls walls, bool persons) {
    view().SetCutaway(walls == Walls::kCutaway);
    view().Switches().walls = walls != Walls::kNone;
    view().Switches().people = persons;
    view().InvalidateAll();
    view().Draw();
    return view().Picture();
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
    view().CenterOn(view().GetWorld()->ViewToWorld(TileLocation::At(size - 4, size - 4, 1)).GetCenterPoint(), 1);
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

int32_t CountDiffering(const std::vector<uint16_t>& a, const std::vector<uint16_t>& b) {
  int32_t n = 0;
  for (size_t i = 0; i < a.size(); ++i) n += a[i] != b[i] ? 1 : 0;
  return n;
}

TEST_F(CutawayTurns, TheSelectedPersonsRoomIsCutAtEveryQuarterTurn) {
  int32_t hiddenByWalls = 0;
  struct Case {
    const char* house;
    int32_t x, y;  // a tile inside a room
  };
  for (const Case& c : {Case{"House01", 5, 7}, Case{"House03", 6, 8}, Case{"House05", 4, 7}}) {
    ASSERT_NO_FATAL_FAILURE(OpenWithPerson(c.x, c.y, c.house));
    cXPerson* person = nullptr;
    for (cXObject* o = lot->Module().FirstObject(); o != nullptr && person == nullptr; o = o->GetNext())
      if (o->IsPerson()) person = static_cast<cXPerson*>(o);
    ASSERT_NE(person, nullptr);
    lot->Module().SetSelectedPerson(person);
    view().SetControlMode(2);
    view().SetZoom(2);
    for (int32_t rotation = 0; rotation < 4; ++rotation) {
      SCOPED_TRACE(std::string(c.house) + " rotation " + std::to_string(rotation));
      view().SetRotation(rotation);
      const TileLocation tile = view().GetWorld()->WorldToView(TileLocation::At(c.x, c.y, 1));
      view().CenterOn(TileLocation::At(c.x, c.y, 1).GetCenterPoint(), 1);
      // The person's pixels: what drawing them changes in each frame.
      const std::vector<uint16_t> bare = Frame(Walls::kNone, false);
      const int32_t whole = CountDiffering(bare, Frame(Walls::kNone, true));
      const std::vector<uint16_t> up = Frame(Walls::kUp, false);
      const int32_t behindWalls = CountDiffering(up, Frame(Walls::kUp, true));
      const std::vector<uint16_t> cut = Frame(Walls::kCutaway, false);
      const std::vector<uint16_t> cutWithPerson = Frame(Walls::kCutaway, true);
      const int32_t inCutaway = CountDiffering(cut, cutWithPerson);
      ASSERT_GT(whole, 400) << "the person was drawn";
      if (behindWalls < whole * 9 / 10) ++hiddenByWalls;
      // Only the low stubs the cut walls keep may hide a little of the feet.
      EXPECT_GE(inCutaway, whole * 95 / 100) << "the cutaway shows " << inCutaway << " of " << whole;
      // The walls that came down are those in front of the person: where
      // the two frames differ lies round the person, not across the lot.
      int32_t nearPerson = 0, differ = 0;
      int32_t px = 0, py = 0;
      view().FineToScreen(tile.GetCenterPoint(), 1, px, py);
      const int32_t reach = 6 * view().TileWidth();
      for (int32_t y = 0; y < view().Height(); ++y)
        for (int32_t x = 0; x < view().Width(); ++x) {
          const size_t i = static_cast<size_t>(y * view().Width() + x);
          if (up[i] == cut[i]) continue;
          ++differ;
          if (std::abs(x - px) < reach && std::abs(y - py) < reach) ++nearPerson;
        }
      EXPECT_GT(differ, 1000) << "the cutaway differs from the walls up";
      EXPECT_GT(nearPerson, differ * 9 / 10) << nearPerson << " of " << differ << " changed pixels near the person";
    }
  }
  // The cases show a cut: in most of them the standing walls hide part of
  // the person.
  EXPECT_GE(hiddenByWalls, 8);
}

// With the walls down, nothing of a wall stands above the low walls' height
// at any turn: a doorway first in its run (House03's, at two of the turns)
// once left a full-height post where the striped inner wall meets the front.
TEST_F(CutawayTurns, WallsDownLeaveNoTallPieceAtAnyTurn) {
  struct Case {
    const char* house;
    int32_t x, y;  // where the person stands
  };
  for (const Case& c : {Case{"House01", 5, 7}, Case{"House03", 6, 8}, Case{"House05", 4, 7}}) {
    const char* house = c.house;
    ASSERT_NO_FATAL_FAILURE(OpenWithPerson(c.x, c.y, house));
    view().SetZoom(2);
    for (int32_t rotation = 0; rotation < 4; ++rotation) {
      SCOPED_TRACE(std::string(house) + " rotation " + std::to_string(rotation));
      view().SetRotation(rotation);
      view().CenterOn(TileLocation::At(8, 8, 1).GetCenterPoint(), 1);
      view().SetWallsDown(true);
      const std::vector<uint16_t> none = Frame(Walls::kNone, false);
      view().SetWallsDown(true);
      view().Switches().walls = true;
      view().InvalidateAll();
      view().Draw();
      const std::vector<uint16_t>& down = view().Picture();
      // The tallest unbroken column of wall pixels: a low wall's side is its
      // low height and a tile's slope, a short diagonal wall seen end-on an
      // upright strip its length tall (two tiles on House01's corner); a
      // piece left standing is a storey.
      const int32_t allowed = view().StandingHeight(2) * 3 / 4;
      int32_t walls = 0;
      const int32_t tallest = tova_test::TallestDifferingRun(down, none, view().Width(), view().Height(), walls);
      EXPECT_GT(walls, 2000) << "the low walls were drawn";
      EXPECT_LE(tallest, allowed) << "a wall piece stands " << tallest << " pixels tall";
    }
    view().SetWallsDown(false);
  }
}

// The cutaway's line under the pointer: with the followed person outdoors,
// the tiles from the point four tile heights below the pointer back to the
// pointer's own tile are cut. Where that point lies off the lot, the line
// starts where the view's forward diagonal enters the lot; the current tool
// may move the point first (a carried object is looked at where it is drawn).
TEST_F(CutawayTurns, APointBelowTheLotCutsFromWhereTheDiagonalEntersItBackToThePointer) {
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

TEST_F(CutawayTurns, TheCurrentToolMovesThePointFirst) {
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
