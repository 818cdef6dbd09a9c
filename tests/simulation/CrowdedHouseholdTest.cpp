// The Larks' lot with sixteen people on it, headless on a copy of the
// build's data root, over a game day: however many want the one toilet,
// the beds and the fridge, nobody starts more than ten actions of its own
// in one game hour, and no object fails. A step aside that another's walk
// asks for is not a choice of the person's own: it is counted apart, and
// bounded the same way.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>

#include "simulation/ObjectModule.h"
#include "simulation/cSimulator.h"
#include "simulation/people/cXPerson.h"
#include "support/CopyDataRoot.h"
#include "support/ScratchDir.h"
#include "world/HeadlessLot.h"

namespace {

using namespace tova;

constexpr int kPeople = 16;
constexpr int kMostActionsAnHour = 10;

TEST(CrowdedHousehold, SixteenPeopleOnTheLarksLotNeverThrash) {
  tova_test::ScratchDir dir;
  const std::string root = (dir / "data").string() + "/";
  ASSERT_FALSE(tova_test::CopyDataRoot(tova_test::StarterDataRoot(), root));
  HeadlessLot lot(root);
  ASSERT_TRUE(lot.UseHeadlessGait());
  std::string error;
  ASSERT_TRUE(lot.LoadFamily(1, error)) << error;
  // More people on the free tiles of the garden, row by row from the lot's
  // far corner, until there are sixteen.
  auto people = [&lot] {
    std::vector<cXPerson*> out;
    for (cXObject* o = lot.Module().FirstObject(); o != nullptr; o = o->GetNext())
      if (o->IsPerson()) out.push_back(static_cast<cXPerson*>(o));
    return out;
  };
  for (int y = 1; y < 40 && static_cast<int>(people().size()) < kPeople; y += 2) {
    for (int x = 1; x < 40 && static_cast<int>(people().size()) < kPeople; x += 2) {
      std::string refused;
      lot.AddPerson(x, y, 1, refused);
    }
  }
  ASSERT_EQ(static_cast<int>(people().size()), kPeople);
  lot.FindRooms();

  // Each action a person starts, counted by the game hour it starts in:
  // its own, and the step asides others ask of it.
  std::map<int16_t, uint32_t> serial;
  std::map<int16_t, int> thisHour, most, asidesThisHour, mostAsides;
  int16_t hour = lot.Simulator().GetGlobal(kSimHour);
  constexpr int kDay = 43200;
  for (int tick = 0; tick < kDay; ++tick) {
    lot.Tick();
    if (lot.Simulator().GetGlobal(kSimHour) != hour) {
      hour = lot.Simulator().GetGlobal(kSimHour);
      thisHour.clear();
      asidesThisHour.clear();
    }
    for (cXPerson* p : people()) {
      QueuedAction& action = p->CurrentAction();
      const uint32_t now = action.HasTarget() ? action.serial : 0;
      uint32_t& last = serial[p->GetId()];
      if (now != 0 && now != last) {
        const bool aside = p->IsStepAsideAction(action);
        int& started = (aside ? asidesThisHour : thisHour)[p->GetId()];
        ++started;
        int& record = (aside ? mostAsides : most)[p->GetId()];
        record = std::max(record, started);
      }
      last = now;
      ASSERT_EQ(p->GetErrorCode(), 0) << p->GetName() << " at tick " << tick;
    }
  }
  for (const auto& [id, count] : most) {
    EXPECT_LE(count, kMostActionsAnHour) << "person " << id << " started " << count << " actions in one game hour";
  }
  for (const auto& [id, count] : mostAsides) {
    EXPECT_LE(count, kMostActionsAnHour) << "person " << id << " stepped aside " << count << " times in one game hour";
  }
}

}  // namespace
