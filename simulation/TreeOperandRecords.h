#pragma once
// The records a behaviour tree's nodes name by their operands: tuning
// constants read through a variable operand, string tables the primitives
// take their texts and named calls from, and sounds. Each node is decoded
// by the same decoders the primitives run it with, so the start-up check
// asks for what a running tree would ask for.

#include <cstdint>
#include <span>
#include <vector>

#include "gamedata/CatalogueServices.h"

namespace tova {

// Every record the nodes of the tree name, node by node; none for bytes
// that are not a runnable tree of this byte order.
std::vector<OperandRecord> ListTreeOperandRecords(std::span<const uint8_t> tree);

}  // namespace tova
