// The running game's lot as footsteps hear it: the current house's world
// layers, the floor catalogue's sound classes and the lot's objects, looked
// up at each step so that it follows whichever lot is open.
#pragma once

#include "simulation/people/FootstepWorld.h"

class cLotWorld;

namespace tova {

struct GlobalContext;
class FloorCatalog;
class ObjectModule;

class GameFootstepWorld : public FootstepWorld {
 public:
  explicit GameFootstepWorld(const GlobalContext& context) : mContext(context) {}

  bool InGrid(int32_t x, int32_t y) const override;
  bool HasWater(int32_t x, int32_t y) const override;
  bool HasPool(int32_t x, int32_t y) const override;
  int32_t PoolCell(int32_t x, int32_t y) const override;
  int32_t Floor(int32_t x, int32_t y, int32_t level) const override;
  int32_t FloorSoundClass(int32_t floor) const override;
  std::vector<uint32_t> ObjectGuidsAt(int32_t x, int32_t y, int32_t level) const override;

 private:
  cLotWorld* Lot() const;
  const FloorCatalog* Floors() const;

  const GlobalContext& mContext;
};

}  // namespace tova
