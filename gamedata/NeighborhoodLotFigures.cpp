// The lot figures a house file keeps in its simulator record, read without
// loading the lot: what the neighbourhood screen, the family screens and
// famtool show of a lot that is not the one being played.
#include "gamedata/Neighborhood.h"
#include "gamedata/NeighborhoodConstants.h"
#include "gamedata/SimulatorRecordHead.h"
#include "resfile/ReconObject.h"

namespace tova {
namespace {

// The globals the neighbourhood reads of a lot's simulator record.
constexpr int32_t kTutorialGlobal = 26;
constexpr int32_t kHouseGlobal = 22;
constexpr int32_t kRestrictGlobal = 19;

struct HeadReader {
  void Reconstitute(ReconStream& s, int32_t version) { head.Transfer(s, version); }
  SimulatorRecordHead head;
};

}  // namespace

bool Neighborhood::ReadLotFigures(iResFile& file, LotFigures& out) {
  out = {};
  HeadReader reader;
  SimpleReconObject<HeadReader> record(&reader, kSimulatorChunk, SimpleReconObject<HeadReader>::kHeadOnly);
  int32_t version = 0;
  if (ReconObject::LoadFromResFile(record, file, 1, &version) != 0) return false;
  NeighborhoodConstants::Instance().EnsureLoaded();
  const SimulatorRecordHead& read = reader.head;
  const int16_t tutorial = read.globals[kTutorialGlobal];
  const int16_t restricted = read.globals[kRestrictGlobal];
  out.open = tutorial == 0 && restricted == 0 ? 1 : 0;
  out.closed = tutorial;
  out.house = read.globals[kHouseGlobal];
  out.family = read.globals[Neighborhood::kSimFamily];
  out.value = LotValue(read.figures[1], read.figures[2], read.figures[0]);
  return true;
}

}  // namespace tova
