// People, walls and baked objects share one depth: each takes the depth of
// the ground it stands on, so a person behind a sofa, a table, a wall or a
// door is hidden where it covers the person, and one in front of it is drawn
// whole over it. Each case is seen from both sides (half a turn apart).
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "character/CharacterLibrary.h"
#include "houseview/HouseViewPeople.h"
#include "houseview/HouseViewer.h"
#include "houseview/LightingSettings.h"
#include "houseview/LotViewScene.h"
#include "simulation/StarterContent.h"
#include "tests/houseview/HouseLotTest.h"
#include "tests/houseview/WallArt.h"
#include "world/HeadlessLot.h"
#include "world/cFixedWorld.h"

namespace {

using namespace tova;

class PeopleObjectDepth : public tova_test::HouseLotWithPersonTest {
 protected:
  static void SetUpTestSuite() {
    MakeRoot();
    const std::string content = std::string(TOVA_SOURCE_DIR) + "/content/";
    // A wall along x at y = 9 with a door in it (its parts on (5, 8) and
    // (5, 9)), a sofa facing -y on (5, 4) and (4, 4), a table on (10, 4),
    // tables against the wall on either side of it, on (12, 8) and (3, 9),
    // and a television with its cabinet's back to the wall on (8, 9).
    // The same on raised ground (as the starter houses stand): the ground's
    // height must not bring a person nearer than what stands beside it.
    const std::string things =
        "margin 1\nwall 2 9 14 9 1 0\nobject 0x4C3A1040 5 8 1 0\nobject 0x4C3A1074 5 4 1 4\n"
        "object 0x4C3A1002 10 4\nobject 0x4C3A1002 12 8\nobject 0x4C3A1002 3 9\nobject 0x4C3A1075 8 9\nhouse people beside furniture\n";
    tova_test::WriteBytes(*dir / "House07.lot", "lot UserData/Houses/House07.iff\nsize 16\nground 0\n" + things);
    tova_test::WriteBytes(*dir / "House08.lot", "lot UserData/Houses/House08.iff\nsize 16\nground 10\n" + things);
    std::vector<std::string> sources = {(*dir / "House07.lot").string(), (*dir / "House08.lot").string(),
                                        content + "Skins/adult.chr", content + "Lights/stdlight.light",
                                        content + "Lights/Lights.light"};
    for (const char* model : {"Door", "Sofa", "Table", "Television"}) sources.push_back(content + "Bake/" + model + ".bake");
    tova_test::AddGeneratedWallAndFloorSources(sources);
    tova_test::CompileStarterContent(*root, sources);
    tova_test::MakePeopleTextures(*root);
  }
  // The thing looked at is the walls (with the door) or the objects.
  std::vector<uint16_t> Frame(bool walls, bool objects, bool persons) {
    view().Switches().walls = walls;
    view().Switches().objects = objects;
    view().Switches().people = persons;
    view().InvalidateAll();
    view().Draw();
    lastDepth = view().PictureDepth();
    return view().Picture();
  }

  std::vector<uint16_t> lastDepth;
};

// The objects' floor shadows are off while a test looks, and back on after,
// however it ends.
class ShadowsOff {
 public:
  ShadowsOff() : mWas(gObjectShadows) { gObjectShadows = 0; }
  ~ShadowsOff() { gObjectShadows = mWas; }
  ShadowsOff(const ShadowsOff&) = delete;
  ShadowsOff& operator=(const ShadowsOff&) = delete;

 private:
  uint8_t mWas;
};

struct DepthCase {
  const char* thing;
  int32_t x, y;  // the person's tile
  int32_t rotation;
  bool behind;  // the person stands behind the thing as the view sees it
  bool walls;   // the thing is drawn by the walls (a door by the objects, with its wall)
};

TEST_F(PeopleObjectDepth, APersonBehindSomethingIsHiddenByItAndOneInFrontIsNot) {
  // The sofa's part on (5, 4) and the table on (10, 4) are seen straight
  // over the person on the tile diagonally behind or before them: along
  // x + y at rotations 0 and 2, along x - y at rotations 1 and 3 (the view
  // stands towards growing x + y at 0, x - y at 1, -x - y at 2, y - x at 3).
  const std::vector<DepthCase> cases = {
      {"sofa", 4, 3, 0, true, false},    {"sofa", 4, 3, 2, false, false},   {"sofa", 6, 5, 0, false, false},
      {"sofa", 6, 5, 2, true, false},    {"sofa", 6, 3, 1, false, false},   {"sofa", 6, 3, 3, true, false},
      {"sofa", 4, 5, 1, true, false},    {"sofa", 4, 5, 3, false, false},   {"table", 9, 3, 0, true, false},
      {"table", 9, 3, 2, false, false},  {"table", 11, 5, 0, false, false}, {"table", 11, 5, 2, true, false},
      {"table", 11, 3, 1, false, false}, {"table", 11, 3, 3, true, false},  {"table", 9, 5, 1, true, false},
      {"table", 9, 5, 3, false, false},  {"wall", 9, 8, 0, true, true},     {"wall", 9, 8, 1, false, true},
      {"wall", 9, 8, 2, false, true},    {"wall", 9, 8, 3, true, true},     {"wall", 9, 9, 0, false, true},
      {"wall", 9, 9, 1, true, true},     {"wall", 9, 9, 2, true, true},     {"wall", 9, 9, 3, false, true},
      {"door", 5, 8, 0, true, false},    {"door", 5, 8, 1, false, false},   {"door", 5, 8, 2, false, false},
      {"door", 5, 8, 3, true, false},    {"door", 5, 9, 0, false, false},   {"door", 5, 9, 1, true, false},
      {"door", 5, 9, 2, true, false},    {"door", 5, 9, 3, false, false},
  };
  // The objects' floor shadows lie on the ground under a person in front.
  const ShadowsOff shadows;
  for (const char* house : {"House07", "House08"})
  for (const DepthCase& c : cases) {
    SCOPED_TRACE(std::string(house) + ": " + c.thing + ", the person on " + std::to_string(c.x) + "," +
                 std::to_string(c.y) + " at rotation " + std::to_string(c.rotation));
    ASSERT_NO_FATAL_FAILURE(OpenWithPerson(c.x, c.y, house));
    view().SetZoom(3);
    view().SetRotation(c.rotation);
    view().CenterOn(TileLocation::At(c.x, c.y, 1).GetCenterPoint(), 1);
    // The door stands in its wall: both are there whenever the door is.
    const bool objects = !c.walls, doorWall = std::string(c.thing) == "door";
    const std::vector<uint16_t> bare = Frame(doorWall, false, false);
    const std::vector<uint16_t> bareDepth = lastDepth;
    const std::vector<uint16_t> bareWithPerson = Frame(doorWall, false, true);
    const std::vector<uint16_t> thing = Frame(c.walls || doorWall, objects, false);
    const std::vector<uint16_t> thingDepth = lastDepth;
    const std::vector<uint16_t> thingWithPerson = Frame(c.walls || doorWall, objects, true);
    // Where both are drawn, the person or the thing shows. The thing's edge
    // pixels, blended with what lies behind them, keep that depth: they do
    // not count as the thing's.
    int overlap = 0, shown = 0, hidden = 0;
    for (size_t i = 0; i < bare.size(); ++i) {
      if (bareWithPerson[i] == bare[i] || thingDepth[i] == bareDepth[i]) continue;
      ++overlap;
      shown += thingWithPerson[i] == bareWithPerson[i];
      hidden += thingWithPerson[i] == thing[i];
    }
    ASSERT_GT(overlap, 30) << "the person and the " << c.thing << " meet on the screen";
    // A pixel in a hundred may match by colour alone.
    if (c.behind)
      EXPECT_GE(hidden, overlap - overlap / 100) << "of " << overlap << " pixels where the person meets it, "
                                                 << shown << " show the person";
    else
      EXPECT_GE(shown, overlap - overlap / 100) << "of " << overlap << " pixels where the person meets it, "
                                                << hidden << " show the " << c.thing;
  }
}

struct LoweredCase {
  int32_t x, y;  // the table's tile, against the wall
  int32_t rotation;
  bool behind;  // it stands behind the lowered wall as the view sees it
};

// The wall's front face covers the table behind it up to the wall's lowered
// height, and a table in front of the wall covers the wall.
TEST_F(PeopleObjectDepth, ALoweredWallHidesTheLowerPartOfWhatStandsBehindIt) {
  const std::vector<LoweredCase> cases = {{12, 8, 0, true}, {12, 8, 2, false}, {3, 9, 0, false}, {3, 9, 2, true},
                                          {12, 8, 1, false}, {12, 8, 3, true}, {3, 9, 1, true},  {3, 9, 3, false},
                                          {8, 9, 0, false}, {8, 9, 2, true}, {8, 9, 1, true}, {8, 9, 3, false}};
  const ShadowsOff shadows;
  for (const char* house : {"House07", "House08"})
  for (const LoweredCase& c : cases) {
    SCOPED_TRACE(std::string(house) + ": the table on " + std::to_string(c.x) + "," + std::to_string(c.y) +
                 " at rotation " + std::to_string(c.rotation));
    ASSERT_NO_FATAL_FAILURE(OpenWithPerson(2, 2, house));
    view().SetWallsDown(true);
    view().SetZoom(3);
    view().SetRotation(c.rotation);
    view().CenterOn(TileLocation::At(c.x, c.y, 1).GetCenterPoint(), 1);
    const std::vector<uint16_t> bare = Frame(false, false, false);
    const std::vector<uint16_t> table = Frame(false, true, false);
    // Only the thing on the tile counts, where no other object is drawn.
    cRZRect box{};
    std::vector<cRZRect> others;
    for (cXObject* o = lot->Module().FirstObject(); o != nullptr; o = o->GetNext()) {
      const TileLocation at = TileLocation::FromFine(o->GetPosition(), 1);
      const ScreenBox& drawn = o->ScreenRectangle();
      const cRZRect rect{std::max(drawn.left, 0), std::max(drawn.top, 0), std::min(drawn.right, view().Width()),
                         std::min(drawn.bottom, view().Height())};
      (at.x == c.x && at.y == c.y ? box : others.emplace_back()) = rect;
    }
    ASSERT_LT(box.left, box.right);
    const auto alone = [&others](int32_t x, int32_t y) {
      for (const cRZRect& r : others)
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return false;
      return true;
    };
    const std::vector<uint16_t> wall = Frame(true, false, false);
    const std::vector<uint16_t> both = Frame(true, true, false);
    // Where both are drawn, the one in front shows; the front one's edge
    // pixels, blended with what lies behind, may match neither.
    int overlap = 0, tableShown = 0, wallShown = 0;
    for (int32_t y = box.top; y < box.bottom; ++y)
      for (int32_t x = box.left; x < box.right; ++x) {
        const size_t i = static_cast<size_t>(y) * static_cast<size_t>(view().Width()) + static_cast<size_t>(x);
        if (table[i] == bare[i] || wall[i] == bare[i] || !alone(x, y)) continue;
        ++overlap;
        tableShown += both[i] == table[i];
        wallShown += both[i] == wall[i];
      }
    ASSERT_GT(overlap, 30) << "the lowered wall and the table meet on the screen";
    const int front = c.behind ? wallShown : tableShown, back = c.behind ? tableShown : wallShown;
    EXPECT_LE(back, overlap / 100) << "of " << overlap << " pixels where they meet, " << back << " show the "
                                   << (c.behind ? "table behind the wall" : "wall behind the table");
    EXPECT_GE(front, overlap * 9 / 10) << "of " << overlap << " pixels where they meet";
  }
}

}  // namespace
