// The cutaway at every quarter turn of the view: with the selected person
// standing inside a room of a furnished starter house, the walls in front of
// that room come down, so the person shows whole where the standing walls
// hide part of them.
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
#include "tests/houseview/HouseLotTest.h"
#include "tests/houseview/WallArt.h"
#include "world/HeadlessLot.h"
#include "world/cFixedWorld.h"

namespace {

using namespace tova;

class CutawayTurns : public tova_test::HouseLotWithPersonTest {
 protected:
  static void SetUpTestSuite() {
    MakeRoot();
    const std::string content = std::string(TOVA_SOURCE_DIR) + "/content/";
    std::vector<std::string> sources = {content + "UserData/Houses/House01.lot", content + "UserData/Houses/House03.lot",
                                        content + "UserData/Houses/House05.lot", content + "Sprites/floors.sprite",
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
      view().CenterOn(tile.GetCenterPoint(), 1);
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
      view().CenterOn(view().GetWorld()->WorldToView(TileLocation::At(8, 8, 1)).GetCenterPoint(), 1);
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

}  // namespace
