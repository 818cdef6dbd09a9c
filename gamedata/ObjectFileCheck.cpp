#include "gamedata/ObjectFileCheck.h"

#include <cstdint>
#include <span>
#include <vector>

#include "framework/PrintableText.h"
#include "gamedata/BehaviorTree.h"
#include "gamedata/CatalogStrings.h"
#include "gamedata/CatalogueServices.h"
#include "gamedata/DrawGroup.h"
#include "gamedata/FloatConstants.h"
#include "gamedata/ResFileSource.h"
#include "gamedata/SlotDescriptor.h"
#include "gamedata/ObjectDefinitionRecord.h"
#include "gamedata/ResourceSource.h"
#include "gamedata/WholeResFile.h"
#include "platform/FileSystem.h"
#include "resfile/ResLanguage.h"
#include "resfile/StringSet.h"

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
  return PrintableText(OnDiskPath(path));
}

// A person's record of the two layouts before the current one.
bool IsOlderPersonLayout(const ObjectDefinitionRecord& record, int32_t size) {
  const uint32_t version = record.Long(0);
  return size >= ObjectDefinitionRecord::kObjectType + 2 && record.ObjectType() == kCheckedPersonType &&
         (version == 136 || version == 137);
}

// Whether record (type, id) reads as the game reads its kind, by the
// game's own reader of that layout; kinds read above the catalogue are
// left to `services`.
bool RecordReadsWhole(iResFile& file, ResFileSource& source, CatalogueServices* services, ResType type, ResId id) {
  switch (type) {
    case kTypeBCON: {
      MemHandle h = file.GetResource(type, id, SwapConstants);
      if (h == nullptr) return false;
      const int32_t size = GetMemHandleSize(h);
      const bool whole =
          size > 0 && IsValidConstants(std::span<const uint8_t>(GetMemHandleData(h), static_cast<size_t>(size)));
      file.ReleaseResource(h);
      return whole;
    }
    case kTypeSLOT:
      return SlotLoader(&source).Load(id, nullptr, nullptr, nullptr) == kResOK;
    case kTypeDGRP: {
      DrawGroup group;
      return group.Load(source, id) == kResOK;
    }
    case kTypeFCNS: {
      FloatConstants constants;
      return constants.Load(source, id) == kResOK;
    }
    case TypeCode("STR#"):
    case TypeCode("TTAs"):
    case kCatalogStringsType:
    case kLegacyCatalogStringsType: {
      StringSet set;
      set.SetSource(&file, id, type, false, kLanguageCurrent);
      return set.Load(false, true) == 0;
    }
    default:
      return services == nullptr || services->RecordReadsWhole(file, type, id);
  }
}

std::string TypeName(ResType type) {
  std::string name;
  for (int shift = 24; shift >= 0; shift -= 8) name += static_cast<char>((type >> shift) & 0xFF);
  return name;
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
  if (!platform::FileExists(platform::ResolvePath(path)) || file.Open(path) != 0)
    return "the object file could not be read";
  std::string damage = file.FindDamage();
  file.Close();
  return damage;
}

std::string DamagedFile(const std::string& path) {
  const std::string damage = FileDamage(path);
  return damage.empty() ? std::string() : PrintableText(platform::ResolvePath(path)) + ": " + damage + "\n";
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
      problems += path + ": tree " + std::to_string(id) + " (" + PrintableText(label) + ") is damaged\n";
    file.ReleaseResource(h);
  }
  return problems;
}

std::string DamagedRecordKinds(iResFile& file, CatalogueServices* services) {
  std::string problems;
  const std::string path = PathOf(file);
  ResFileSource source(&file);
  const int types = file.CountTypes();
  for (int t = 1; t <= types; ++t) {
    const ResType type = file.GetTypeAt(t);
    // Definitions and trees have their own check.
    if (type == kTypeBHAV || type == kCheckedObjdType) continue;
    const int count = file.CountResources(type);
    for (int i = 1; i <= count; ++i) {
      MemHandle h = file.GetIndexedResource(type, i, nullptr);
      const std::string kind = "'" + PrintableText(TypeName(type)) + "'";
      if (h == nullptr) {
        problems += path + ": " + kind + " record number " + std::to_string(i) + " cannot be read\n";
        continue;
      }
      ResId id = 0;
      std::string label;
      file.GetId(h, id);
      file.GetLabel(h, label);
      file.ReleaseResource(h);
      if (!RecordReadsWhole(file, source, services, type, id))
        problems += path + ": " + kind + " " + std::to_string(id) + " (" + PrintableText(label) + ") does not read whole\n";
    }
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
      found.problems += path + ": 'OBJD' " + std::to_string(id) + " (" + PrintableText(label) + ") " + damage + "\n";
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
