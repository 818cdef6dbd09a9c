/*
 * Fingerprints a loaded lot by saving it into a resource file in memory and folding the stored
 * bytes into one 64-bit number, so the result follows whatever the save routines write.
 */
#include "gamedata/HouseStateHash.h"

#include <vector>

#include "gamedata/GlobalContext.h"
#include "gamedata/House.h"
#include "resfile/MemResFile.h"
#include "resfile/ResStatus.h"
#include "resfile/TypeCode.h"

namespace tova {

namespace {

uint64_t HouseStateFnv1a(uint64_t hash, const std::vector<uint8_t>& bytes) {
  for (uint8_t b : bytes) {
    hash ^= b;
    hash *= 0x100000001B3ull;
  }
  return hash;
}

}  // namespace

// On false the number must not be used: a failure inside the loop leaves it partly folded.
bool HashHouseState(House& house, uint64_t& hash) {
  if (!house.HasWorld()) return false;
  house.UpdateFigures();
  MemResFile memory;
  const int32_t version = kGameSaveVersion;
  if (house.Simulator().SaveState(memory, 1, version) != kResOK ||
      house.Objects().SaveObjects(memory, version) != kResOK || house.World().SaveLayers(memory, version) != kResOK) {
    return false;
  }
  hash = 0xCBF29CE484222325ull;
  // The order of the types is part of the result, since FNV-1a depends on byte order: swapping two
  // entries would generally change the number for an unchanged lot.
  for (const ResType code : {TypeCode("VUXI"), TypeCode("ObjM"), TypeCode("XRun"), TypeCode("Arry")}) {
    for (int i = 1; i <= memory.CountResources(code); ++i) {
      MemHandle h = memory.GetIndexedResource(code, i, nullptr);
      ResId id = 0;
      std::vector<uint8_t> bytes;
      if (h == nullptr || memory.GetId(h, id) != kResOK || !memory.GetStored(code, id, bytes)) return false;
      hash = HouseStateFnv1a(hash, bytes);
    }
  }
  return true;
}

}  // namespace tova
