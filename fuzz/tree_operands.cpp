// The walk that lists what a behaviour tree's operands name, and the
// start-up check of those records, fed arbitrary bytes: the first byte is
// how many values the file's tuning table 4096 holds (its top bit: the
// table is left out), the rest is the tree. Checked as an object file's
// tree, a shared file's and the global file's, each must list and tell,
// never crash or read outside the tree.
#include <cstdint>
#include <span>
#include <vector>

#include "gamedata/BehaviorTree.h"
#include "gamedata/ResourceSource.h"
#include "gamedata/TreeOperandCheck.h"
#include "resfile/MemResFile.h"
#include "simulation/TreeOperandRecords.h"
#include "simulation/TreeTableServices.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > (1 << 16)) return 0;
  const std::span<const uint8_t> tree(data + 1, size - 1);
  size_t named = tova::ListTreeOperandRecords(tree).size();
  MemResFile file;
  file.AddStored(tova::kTypeBHAV, 4096, tree.data(), static_cast<int32_t>(tree.size()));
  file.AddStored(tova::kTypeBHAV, 8192, tree.data(), static_cast<int32_t>(tree.size()));
  file.AddStored(tova::kTypeBHAV, 256, tree.data(), static_cast<int32_t>(tree.size()));
  if ((data[0] & 0x80) == 0) {
    const std::vector<uint8_t> constants = tova::MakeConstants(std::vector<int16_t>(data[0], 1), false);
    file.AddStored(tova::kTypeBCON, 4096, constants.data(), static_cast<int32_t>(constants.size()));
  }
  tova::TreeTableServices services(nullptr);
  named += tova::MissingOperandRecords(file, nullptr, nullptr, &services).size();
  named += tova::MissingOperandRecords(file, &file, nullptr, &services).size();
  named += tova::MissingOperandRecords(file, nullptr, &file, &services).size();
  return named == 0xFFFFFFFF;
}
