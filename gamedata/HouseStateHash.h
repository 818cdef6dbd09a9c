// One number for the state a save of the loaded lot would write: FNV-1a 64
// over the simulator's and the objects' records and the world's layers, type
// by type in the order the file keeps them. Two runs that reach the same
// state give the same number.
#pragma once

#include <cstdint>

namespace tova {

class House;

// False when the house has no lot or a record cannot be written.
bool HashHouseState(House& house, uint64_t& hash);

}  // namespace tova
