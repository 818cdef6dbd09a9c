// The lot figures a house file keeps in its simulator record, read without
// loading the lot: what the neighbourhood screen, the family screens and
// famtool show of a lot that is not the one being played.
#include <array>

#include "gamedata/Neighborhood.h"
#include "gamedata/NeighborhoodConstants.h"
#include "resfile/ReconObject.h"

namespace tova {
namespace {

// The simulator record's words up to the lot value figures, in the layout
// the simulator writes them (the rest of the record is not needed here).
struct SimulatorFigures {
  static constexpr int32_t kTutorialGlobal = 26;
  static constexpr int32_t kHouseGlobal = 22;
  static constexpr int32_t kRestrictGlobal = 19;
  static constexpr int32_t kFamilyGlobal = Neighborhood::kSimFamily;

  void Reconstitute(ReconStream& s, int32_t version) {
    if (version > 17) {
      s.SerializeShorts(globals.data(), 32);
    } else {
      s.SerializeShorts(globals.data(), 16);
      int32_t speed = 0;
      s.SerializeLongs(&speed, 1);
    }
    int32_t longs[4] = {};
    int16_t resume = 0;
    s.SerializeLongs(&longs[0], 1);  // ticks
    s.SerializeShorts(&resume, 1);
    if (version > 1) s.SerializeLongs(&longs[1], 1);  // funds
    if (version > 13) s.SerializeLongs(&longs[2], 2);  // the two seeds
    if (version >= 15) s.SerializeLongs(&longs[0], 1);  // funds pending
    if (version >= 37) {
      s.SerializeLongs(figures.data(), 3);
    } else {
      figures = {4500, 0, 0};
    }
  }

  std::array<int16_t, 32> globals{};
  std::array<int32_t, 3> figures{};  // C, A, B
};

}  // namespace

bool Neighborhood::ReadLotFigures(iResFile& file, LotFigures& out) {
  out = {};
  SimulatorFigures read;
  SimpleReconObject<SimulatorFigures> record(&read, kSimulatorChunk);
  int32_t version = 0;
  if (ReconObject::LoadFromResFile(record, file, 1, &version) != 0) return false;
  NeighborhoodConstants::Instance().EnsureLoaded();
  const int16_t tutorial = read.globals[SimulatorFigures::kTutorialGlobal];
  const int16_t restricted = read.globals[SimulatorFigures::kRestrictGlobal];
  out.open = tutorial == 0 && restricted == 0 ? 1 : 0;
  out.closed = tutorial;
  out.house = read.globals[SimulatorFigures::kHouseGlobal];
  out.family = read.globals[SimulatorFigures::kFamilyGlobal];
  out.value = LotValue(read.figures[1], read.figures[2], read.figures[0]);
  return true;
}

}  // namespace tova
