// Sends a person of a headless lot somewhere as the player's "Go here" does:
// a step-aside marker on the spot, and the marker's walk run on the person.
// The walk removes the marker when it ends, arrived or not.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "simulation/ObjectModule.h"
#include "simulation/cXObject.h"
#include "simulation/people/cXPerson.h"
#include "world/HeadlessLot.h"

namespace tova_test {

// The marker's id, 0 when it could not be made.
inline int16_t SendWithGoHere(tova::HeadlessLot& lot, tova::cXPerson& person, int32_t x, int32_t y, int32_t level) {
  constexpr uint32_t kStepAsideMarker = 1988;
  std::string error;
  tova::cXObject* marker = lot.AddObject(kStepAsideMarker, x, y, level, error, [](tova::cXObject& m) {
    m.SetData(tova::kDataPlacement, tova::kPlaceOnGround | tova::kPlaceOnFloor);
    m.SetData(tova::kDataSlotKinds, 1);
  });
  EXPECT_NE(marker, nullptr) << error;
  if (marker == nullptr) return 0;
  tova::Behavior* behavior = marker->GetBehavior();
  const int16_t tree = behavior->LocateTree("Step aside: go here");
  EXPECT_NE(tree, 0);
  EXPECT_TRUE(person.PushTreeCall(behavior, tree, marker->GetId(), true));
  return marker->GetId();
}

}  // namespace tova_test
