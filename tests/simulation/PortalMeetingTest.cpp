// Two people who meet at a portal from both sides, each standing on the end
// the other needs: in a doorway, and at the foot and head of a staircase.
// Both are sent through at the same tick ("Go here" to a spot beyond); one
// gives way and both get where they were going, within a bound of ticks.
// Were both to wait, or both to step back together, they would meet again
// and again and neither would arrive.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "GoHere.h"
#include "IdlePerson.h"
#include "StarterContent.h"
#include "gamedata/LotInterfaces.h"
#include "simulation/ObjectModule.h"
#include "simulation/people/cXPerson.h"
#include "support/CompileContent.h"
#include "support/RunProgram.h"
#include "support/ScratchDir.h"
#include "world/HeadlessLot.h"

namespace {

using namespace tova;

// Giving way, stepping back and walking on take a few hundred ticks; a
// pair caught meeting again and again never arrives.
constexpr int32_t kTickBound = 1500;

// A house of two rooms, an upper room (y 2-6) and a lower one (y 7-11),
// with a door across the wall between them (parts on (4, 6) and (4, 7)), and
// stairs in the lower room: the foot on (9, 7), the flight on (9, 8), the
// head upstairs on (9, 9). The upper storey is floored round the well.
const char* const kHouse =
    "lot UserData/Houses/House21.iff\n"
    "size 16\n"
    "ground 10\n"
    "margin 1\n"
    "box 2 2 12 12 1 4\n"
    "wall 2 7 12 7 1 4\n"
    "floor 2 2 11 11 12\n"
    "box 2 2 12 12 1 4 2\n"
    "floor 2 2 11 6 12 2\n"
    "floor 2 7 8 11 12 2\n"
    "floor 10 7 11 11 12 2\n"
    "floor 9 9 9 11 12 2\n"
    "object 0x4C3A1040 4 6 1 0\n"
    "object 0x4C3A10B6 9 7 1 0\n"
    "house Two rooms, a door and stairs\n";

struct Place {
  int32_t x, y, level;
};

struct Meeting {
  const char* name;
  Place first, second;          // where each stands: the portal's two ends
  Place firstGoal, secondGoal;  // beyond the other end
};

// The first person added has the lower number: each portal both ways round.
const Meeting kMeetings[] = {
    {"doorway", {4, 6, 1}, {4, 7, 1}, {4, 10, 1}, {4, 3, 1}},
    {"doorway_reversed", {4, 7, 1}, {4, 6, 1}, {4, 3, 1}, {4, 10, 1}},
    {"stairs", {9, 7, 1}, {9, 9, 2}, {6, 10, 2}, {6, 10, 1}},
    {"stairs_reversed", {9, 9, 2}, {9, 7, 1}, {6, 10, 1}, {6, 10, 2}},
};

class PortalMeeting : public ::testing::TestWithParam<Meeting> {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(tova_test::CompileStarterContent(root()));
    tova_test::WriteBytes(dir / "House.lot", kHouse);
    tova_test::WriteBytes(dir / "IdlePerson.res", tova_test::IdlePersonSource());
    const tova_test::ProgramRun built = tova_test::CompileContent(
        {"--out", root(), (dir / "House.lot").string(), (dir / "IdlePerson.res").string()});
    ASSERT_EQ(built.code, 0) << built.err;
    lot = std::make_unique<HeadlessLot>(root());
    ASSERT_TRUE(lot->UseHeadlessGait());
    std::string error;
    ASSERT_TRUE(lot->Load(root() + "/UserData/Houses/House21.iff", error)) << error;
  }
  void TearDown() override { lot.reset(); }

  std::string root() const { return (dir / "data").string(); }

  int16_t SendTo(cXPerson& person, const Place& goal) {
    return tova_test::SendWithGoHere(*lot, person, goal.x, goal.y, goal.level);
  }

  static bool StandsOn(const cXPerson& person, const Place& place) {
    const FinePoint at = person.GetPosition();
    return at.TileX() == place.x && at.TileY() == place.y && person.GetLevel() == place.level;
  }

  tova_test::ScratchDir dir;
  std::unique_ptr<HeadlessLot> lot;
};

TEST_P(PortalMeeting, OneGivesWayAndBothGetThrough) {
  const Meeting& m = GetParam();
  std::string error;
  cXPerson* first = lot->AddPerson(m.first.x, m.first.y, m.first.level, error);
  ASSERT_NE(first, nullptr) << error;
  cXPerson* second = lot->AddPerson(m.second.x, m.second.y, m.second.level, error);
  ASSERT_NE(second, nullptr) << error;
  ASSERT_TRUE(StandsOn(*first, m.first));
  ASSERT_TRUE(StandsOn(*second, m.second));

  const int16_t firstMarker = SendTo(*first, m.firstGoal);
  const int16_t secondMarker = SendTo(*second, m.secondGoal);
  ASSERT_NE(firstMarker, 0);
  ASSERT_NE(secondMarker, 0);
  // Each walk removes its marker when it ends, arrived or not.
  const ObjectModule& module = lot->Module();
  int32_t ticks = 0;
  for (; ticks < kTickBound && (module.GetObjectById(firstMarker) || module.GetObjectById(secondMarker)); ++ticks)
    lot->Tick();
  EXPECT_LT(ticks, kTickBound) << "both walks ended";
  EXPECT_TRUE(StandsOn(*first, m.firstGoal)) << first->GetPosition().TileX() << "," << first->GetPosition().TileY();
  EXPECT_TRUE(StandsOn(*second, m.secondGoal)) << second->GetPosition().TileX() << "," << second->GetPosition().TileY();
  EXPECT_EQ(first->GetErrorCode(), 0);
  EXPECT_EQ(second->GetErrorCode(), 0);
}

INSTANTIATE_TEST_SUITE_P(Portals, PortalMeeting, ::testing::ValuesIn(kMeetings),
                         [](const ::testing::TestParamInfo<Meeting>& info) { return std::string(info.param.name); });

}  // namespace
