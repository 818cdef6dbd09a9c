#pragma once
// The head of the simulator's saved record ('VUXI'): its globals, clock,
// funds, seeds and the lot value figures, in the layout each version wrote
// them. The simulator saves and loads its state through it, and the
// neighbourhood reads a lot's figures through it without loading the lot,
// so the layout is written down once.

#include <array>
#include <cstdint>

#include "resfile/ReconStream.h"

namespace tova {

struct SimulatorRecordHead {
  // Moves the head in or out of the stream. A read that fails part way
  // stops there; what was read until then stands.
  void Transfer(ReconStream& stream, int32_t version);

  std::array<int16_t, 32> globals{};  // 16 before version 18
  int32_t oldSpeed = 0;               // a long after the 16 globals, up to version 17
  int32_t ticks = 0;
  int16_t resumeIndex = 0;
  int32_t funds = 0;                  // from version 2
  uint32_t simulationSeed = 0;        // from version 14, with the general seed
  uint32_t generalSeed = 0;
  int32_t fundsPending = 0;           // from version 15
  std::array<int32_t, 3> figures{4500, 0, 0};  // from version 37; before, these defaults stand
};

}  // namespace tova
