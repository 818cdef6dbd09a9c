/*
 * Keeps a short list of ids with the newest first, and checks each index against the current size
 * before reading.
 */
#include "houseview/CutawaySet.h"

#include <algorithm>

#include "gamedata/RoomManager.h"

namespace tova {

cCutawaySet::cCutawaySet(int32_t capacity) : mCapacity(std::max(capacity, 0)) {}

void cCutawaySet::Insert(uint32_t id) {
  if (mCapacity == 0) return;
  if (std::find(mIds.begin(), mIds.end(), id) != mIds.end()) return;
  // With a capacity of 3 and 7, 5, 2 held, inserting 9 drops 2 and leaves 9, 7, 5.
  if (static_cast<int32_t>(mIds.size()) >= mCapacity) mIds.pop_back();
  mIds.insert(mIds.begin(), id);
}

uint32_t cCutawaySet::GetId(int32_t index) const {
  return index >= 0 && index < Size() ? mIds[static_cast<size_t>(index)] : 0;
}

Room* cCutawaySet::GetRoom(int32_t index, RoomManager& rooms) const {
  if (index < 0 || index >= Size()) return nullptr;
  return rooms.FindRoom(static_cast<int16_t>(mIds[static_cast<size_t>(index)] & 0xFFFF));
}

}  // namespace tova
