#pragma once
// A routing slot in a lot's run state: every field, in the order of the
// record, so that a walk read back goes where the written one was going.
#include "gamedata/SlotDescriptor.h"
#include "resfile/ReconStream.h"

namespace tova {

void TransferRoutingSlotRunState(ReconStream& s, RoutingSlot& slot);

}  // namespace tova
