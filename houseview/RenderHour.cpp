#include "houseview/RenderHour.h"

#include "gamedata/LotInterfaces.h"
#include "gamedata/RoomManager.h"
#include "houseview/Terrain.h"
#include "simulation/cSimulator.h"

namespace tova {

RenderHour::RenderHour(iLotSimulator* clock, cTerrain* terrain, RoomManager* rooms, int32_t hour)
    : mClock(clock), mTerrain(terrain), mRooms(rooms) {
  if (mClock == nullptr) return;
  mHour = mClock->GetGlobal(kSimHour);
  mTimeOfDay = mClock->GetGlobal(kSimTimeOfDay);
  mClock->SetGlobal(kSimHour, static_cast<int16_t>(hour));
  mClock->SetGlobal(kSimTimeOfDay, static_cast<int16_t>(cSimulator::TimeOfDayFor(hour)));
  Relight();
}

RenderHour::~RenderHour() {
  if (mClock == nullptr) return;
  mClock->SetGlobal(kSimHour, mHour);
  mClock->SetGlobal(kSimTimeOfDay, mTimeOfDay);
  Relight();
}

// The ground's sun and the rooms' light are worked out from the clock's
// time of day; every room is lit and scored again from it.
void RenderHour::Relight() {
  if (mTerrain != nullptr) mTerrain->DoCommand(cTerrain::kCmdSetHour, 0);
  if (mRooms != nullptr) {
    mRooms->InvalidateAll();
    mRooms->UpdateChangedRooms();
  }
}

}  // namespace tova
