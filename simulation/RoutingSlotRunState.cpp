/*
 * Moves one routing slot to or from a run-state stream; the same calls serve both directions, so
 * their order and element counts are the stored layout.
 */
#include "simulation/RoutingSlotRunState.h"

namespace tova {

void TransferRoutingSlotRunState(ReconStream& s, RoutingSlot& slot) {
  s.SerializeFloats(&slot.x, 1);
  s.SerializeFloats(&slot.y, 1);
  s.SerializeFloats(&slot.z, 1);
  s.SerializeLongs(&slot.slotIndex, 1);
  s.SerializeLongs(slot.params.data(), 3);
  s.SerializeLongs(&slot.flags, 1);
  s.SerializeLongs(&slot.target, 1);
  s.SerializeLongs(slot.distances.data(), 3);
  s.SerializeFloats(&slot.tolerance, 1);
  s.SerializeLongs(&slot.facing, 1);
  s.SerializeLongs(&slot.lastWord, 1);
  s.SerializeLongs(slot.paramArray.data(), 8);
}

}  // namespace tova
