// The lot as it looks at another hour, for the length of an off-screen
// picture (the thumbnails a save writes, the web pictures): the clock's
// hour and time of day, the ground's sun and the rooms' light follow that
// hour, and everything is put back as it was when the scope ends. Nothing
// is broadcast and no minute moves, so a picture taken in the middle of a
// game leaves the clock, the rooms and what the people do next unchanged.
#pragma once

#include <cstdint>

namespace tova {

class RoomManager;
class cTerrain;
class iLotSimulator;

class RenderHour {
 public:
  // Any of the parts may be missing: what is there follows the hour.
  RenderHour(iLotSimulator* clock, cTerrain* terrain, RoomManager* rooms, int32_t hour);
  ~RenderHour();
  RenderHour(const RenderHour&) = delete;
  RenderHour& operator=(const RenderHour&) = delete;

 private:
  void Relight();

  iLotSimulator* mClock;
  cTerrain* mTerrain;
  RoomManager* mRooms;
  int16_t mHour = 0, mTimeOfDay = 0;
};

}  // namespace tova
