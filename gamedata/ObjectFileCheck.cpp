#include "gamedata/ObjectFileCheck.h"

#include <cstdint>
#include <span>
#include <vector>

#include "gamedata/BehaviorTree.h"
#include "gamedata/ObjectDefinitionRecord.h"
#include "gamedata/ResourceSource.h"
#include "gamedata/WholeResFile.h"
#include "platform/FileSystem.h"

namespace tova {

namespace {

constexpr ResType kCheckedObjdType = TypeCode("OBJD");
constexpr int16_t kCheckedPersonType = 2;
constexpr int32_t kCheckedGuidEnd = ObjectDefinitionRecord::kGuid + 4;

// A tree reads whole in the file's byte order or in the other one; the
// header is all the check needs turned.
bool ReadsWhole(const uint8_t* data, int32_t size) {
  if (data == nullptr || size <= 0) return false;
  std::vector<uint8_t> bytes(data, data + size);
  if (IsRunnableTree(std::span<const uint8_t>(bytes))) return true;
  SwapTreeStandard(bytes.data(), static_cast<int32_t>(bytes.size()));
  return IsRunnableTree(std::span<const uint8_t>(bytes));
}

std::string PathOf(iResFile& file) {
  std::string path;
  file.GetPath(path);
  return OnDiskPath(path);
}

// A person's record of the two layouts before the current one.
bool IsOlderPersonLayout(const ObjectDefinitionRecord& record, int32_t size) {
  const uint32_t version = record.Long(0);
  return size >= ObjectDefinitionRecord::kObjectType + 2 && record.ObjectType() == kCheckedPersonType &&
         (version == 136 || version == 137);
}

}  // namespace

std::string OnDiskPath(const std::string& path) {
  const std::string resolved = platform::ResolvePath(path);
  if (platform::FileExists(resolved)) return resolved;
  // A file that is not there is named as it should be.
  const size_t name = resolved.find_last_of('/');
  if (resolved.find('.', name == std::string::npos ? 0 : name) != std::string::npos) return resolved;
  return platform::FileExists(resolved + ".iff") ? platform::ResolvePath(resolved + ".iff") : resolved + ".iff";
}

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
  const std::string path = PathOf(file);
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

std::string DefinitionRecordDamage(const uint8_t* data, int32_t size) {
  if (data == nullptr || size <= 0) return "is empty";
  const ObjectDefinitionRecord record(data, size);
  if (size < kCheckedGuidEnd) return "is " + std::to_string(size) + " bytes, too short to hold its GUID";
  // GUID 0 ends a saved lot's type table: it names no type.
  if (record.Guid() == 0) return "has no GUID";
  if (size < ObjectDefinitionRecord::kSize && !IsOlderPersonLayout(record, size))
    return "is " + std::to_string(size) + " of " + std::to_string(ObjectDefinitionRecord::kSize) + " bytes";
  return {};
}

DamagedRecords FindDamagedRecords(iResFile& file) {
  DamagedRecords found;
  const std::string path = PathOf(file);
  const int count = file.CountResources(kCheckedObjdType);
  for (int i = 1; i <= count; ++i) {
    MemHandle h = file.GetIndexedResource(kCheckedObjdType, i, nullptr);
    if (h == nullptr) {
      found.problems += path + ": definition record number " + std::to_string(i) + " cannot be read\n";
      found.unnamed = true;
      continue;
    }
    const int32_t size = GetMemHandleSize(h);
    const std::string damage = DefinitionRecordDamage(GetMemHandleData(h), size);
    if (!damage.empty()) {
      ResId id = 0;
      std::string label;
      file.GetId(h, id);
      file.GetLabel(h, label);
      found.problems += path + ": 'OBJD' " + std::to_string(id) + " (" + label + ") " + damage + "\n";
      const ObjectDefinitionRecord record(GetMemHandleData(h), size);
      if (size >= kCheckedGuidEnd && record.Guid() != 0) {
        found.guids.push_back(record.Guid());
      } else {
        found.unnamed = true;
      }
    }
    file.ReleaseResource(h);
  }
  return found;
}

}  // namespace tova
