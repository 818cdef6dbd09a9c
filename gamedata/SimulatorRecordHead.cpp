/*
 * Moves the head through the stream field by field; the order of the calls is the record's layout,
 * and the version decides which fields take part.
 */
#include "gamedata/SimulatorRecordHead.h"

namespace tova {

void SimulatorRecordHead::Transfer(ReconStream& stream, int32_t version) {
  if (version > 17) {
    stream.SerializeShorts(globals.data(), 32);
  } else {
    stream.SerializeShorts(globals.data(), 16);
    stream.SerializeLongs(&oldSpeed, 1);
  }
  stream.SerializeLongs(&ticks, 1);
  stream.SerializeShorts(&resumeIndex, 1);
  if (version > 1) stream.SerializeLongs(&funds, 1);
  if (version > 13) {
    stream.SerializeLongs(&simulationSeed, 1);
    stream.SerializeLongs(&generalSeed, 1);
  }
  if (version >= 15) stream.SerializeLongs(&fundsPending, 1);
  // Stopping here leaves figures at their previous values when an earlier field failed.
  if (stream.Failed()) return;
  if (version >= 37) stream.SerializeLongs(figures.data(), 3);
}

}  // namespace tova
