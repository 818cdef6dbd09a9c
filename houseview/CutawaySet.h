// The rooms the player picked last for the cutaway, newest first. The view
// keeps three: moving the pointer over a room puts it in front, so the walls
// of the rooms just looked at stay cut while the pointer wanders.
#pragma once

#include <cstdint>
#include <vector>

namespace tova {

class Room;
class RoomManager;

class cCutawaySet {
 public:
  explicit cCutawaySet(int32_t capacity);
  virtual ~cCutawaySet() = default;
  cCutawaySet(const cCutawaySet&) = default;
  cCutawaySet& operator=(const cCutawaySet&) = default;

  // Puts an id in front, dropping the oldest when full; an id already held
  // changes nothing.
  void Insert(uint32_t id);
  // The room of the id at an index (its low 16 bits), or null.
  Room* GetRoom(int32_t index, RoomManager& rooms) const;
  uint32_t GetId(int32_t index) const;
  void Clear() { mIds.clear(); }
  int32_t Size() const { return static_cast<int32_t>(mIds.size()); }
  int32_t Capacity() const { return mCapacity; }

 private:
  std::vector<uint32_t> mIds;
  int32_t mCapacity;
};

}  // namespace tova
