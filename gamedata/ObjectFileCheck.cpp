#include "gamedata/ObjectFileCheck.h"

#include <cstdint>
#include <span>
#include <vector>

#include "gamedata/BehaviorTree.h"
#include "gamedata/ResourceSource.h"
#include "gamedata/WholeResFile.h"
#include "platform/FileSystem.h"

namespace tova {

namespace {

// A tree reads whole in the file's byte order or in the other one; the
// header is all the check needs turned.
bool ReadsWhole(const uint8_t* data, int32_t size) {
  if (data == nullptr || size <= 0) return false;
  std::vector<uint8_t> bytes(data, data + size);
  if (IsRunnableTree(std::span<const uint8_t>(bytes))) return true;
  SwapTreeStandard(bytes.data(), static_cast<int32_t>(bytes.size()));
  return IsRunnableTree(std::span<const uint8_t>(bytes));
}

}  // namespace

std::string FileDamage(const std::string& path) {
  WholeResFile file;
  if (file.Open(path) != 0) return "the object file could not be read";
  std::string damage = file.FindDamage();
  file.Close();
  return damage;
}

std::string DamagedFile(const std::string& path) {
  const std::string damage = FileDamage(path);
  return damage.empty() ? std::string() : platform::ResolvePath(path) + ": " + damage + "\n";
}

std::string DamagedTrees(iResFile& file) {
  std::string problems;
  std::string path;
  file.GetPath(path);
  // Named as the player finds it on disk (the catalogue opens its files
  // by their names without ".iff").
  path = platform::ResolvePath(path);
  if (!platform::FileExists(path) && platform::FileExists(path + ".iff")) path = platform::ResolvePath(path + ".iff");
  const int count = file.CountResources(kTypeBHAV);
  for (int i = 1; i <= count; ++i) {
    MemHandle h = file.GetIndexedResource(kTypeBHAV, i, nullptr);
    if (h == nullptr) {
      problems += path + ": tree number " + std::to_string(i) + " cannot be read\n";
      continue;
    }
    ResId id = 0;
    std::string label;
    file.GetId(h, id);
    file.GetLabel(h, label);
    if (!ReadsWhole(GetMemHandleData(h), GetMemHandleSize(h)))
      problems += path + ": tree " + std::to_string(id) + " (" + label + ") is damaged\n";
    file.ReleaseResource(h);
  }
  return problems;
}

}  // namespace tova
