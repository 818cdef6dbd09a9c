#include "gamedata/ObjectFileCheck.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <utility>
#include <vector>

#include "framework/PrintableText.h"
#include "gamedata/Behavior.h"
#include "gamedata/BehaviorTree.h"
#include "gamedata/CatalogStrings.h"
#include "gamedata/CatalogueServices.h"
#include "gamedata/DrawGroup.h"
#include "gamedata/FloatConstants.h"
#include "gamedata/ObjFnTable.h"
#include "gamedata/ObjectFolder.h"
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
constexpr ResType kCheckedSoundType = TypeCode("FWAV");
constexpr ResType kCheckedGlobType = TypeCode("GLOB");
constexpr ResType kCheckedTableType = TypeCode("TTAB");
constexpr ResType kCheckedNamesType = TypeCode("TTAs");
constexpr ResType kCheckedSpriteType = TypeCode("SPR#");
constexpr ResType kCheckedSprite2Type = TypeCode("SPR2");

// A sound's name as its trees' sound calls find it: some characters ended
// by a zero byte.
bool IsSoundName(const uint8_t* data, int32_t size) {
  if (data == nullptr || size < 2 || data[0] == 0) return false;
  for (int32_t i = 0; i < size; ++i) {
    if (data[i] == 0) return true;
    if (data[i] < 0x20 || data[i] == 0x7F) return false;
  }
  return false;
}

// The shared tree file's name, whole: a length byte counting the rest, or
// characters ended by the record's one zero byte.
bool IsGlobRecord(const uint8_t* data, int32_t size) {
  if (data == nullptr || size < 2) return false;
  if (data[size - 1] == 0) {
    if (std::find(data, data + size - 1, uint8_t{0}) != data + size - 1) return false;
  } else if (data[0] != size - 1) {
    return false;
  }
  return !ParseGlobName(data, size).empty();
}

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
    case kTypeOBJf: {
      ObjFnTable table;
      return table.Load(source, id) == kResOK;
    }
    case kCheckedSoundType:
    case kCheckedGlobType: {
      // A name: a sound's, or the shared tree file's.
      MemHandle h = file.GetResource(type, id, nullptr);
      if (h == nullptr) return false;
      const bool named = type == kCheckedSoundType ? IsSoundName(GetMemHandleData(h), GetMemHandleSize(h))
                                                   : IsGlobRecord(GetMemHandleData(h), GetMemHandleSize(h));
      file.ReleaseResource(h);
      return named;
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

bool Holds(iResFile* file, ResType type, ResId id) {
  if (file == nullptr) return false;
  MemHandle h = file->GetResource(type, id, nullptr);
  if (h == nullptr) return false;
  file->ReleaseResource(h);
  return true;
}

std::string Who(ResType type, ResId id, const std::string& label) {
  return "'" + PrintableText(TypeName(type)) + "' " + std::to_string(id) + " (" + PrintableText(label) + ")";
}

// The references of one object file, each told once.
class ReferenceCheck {
 public:
  ReferenceCheck(iResFile& file, iResFile* semiGlobal, iResFile* global, CatalogueServices* services)
      : file_(file), semi_(semiGlobal), global_(global), services_(services), path_(PathOf(file)) {}

  std::string Run() {
    hasSemi_ = HoldsOwn(kCheckedGlobType, 1);
    holdsPictures_ = file_.CountResources(kTypeDGRP) > 0;
    ReadDefinitions();
    for (const Definition& d : definitions_) CheckDefinition(d);
    CheckDrawGroups();
    CheckTreeCalls();
    return problems_;
  }

 private:
  struct Definition {
    ResId id = 0;
    std::string label;
    ObjectDefinitionRecord record;
  };

  bool HoldsOwn(ResType type, ResId id) {
    const auto key = std::make_pair(type, id);
    const auto known = held_.find(key);
    if (known != held_.end()) return known->second;
    const bool held = Holds(&file_, type, id);
    held_[key] = held;
    return held;
  }

  void Tell(const std::string& who, const std::string& what) {
    const std::string line = path_ + ": " + who + " " + what + "\n";
    if (problems_.find(line) == std::string::npos) problems_ += line;
  }

  // The definitions that read whole; a damaged one is told by its own check.
  void ReadDefinitions() {
    const int count = file_.CountResources(kCheckedObjdType);
    for (int i = 1; i <= count; ++i) {
      MemHandle h = file_.GetIndexedResource(kCheckedObjdType, i, nullptr);
      if (h == nullptr) continue;
      Definition d;
      file_.GetId(h, d.id);
      file_.GetLabel(h, d.label);
      if (DefinitionRecordDamage(GetMemHandleData(h), GetMemHandleSize(h)).empty()) {
        d.record = ObjectDefinitionRecord(GetMemHandleData(h), GetMemHandleSize(h));
        definitions_.push_back(std::move(d));
      }
      file_.ReleaseResource(h);
    }
  }

  // A tree id names a tree of the file its range gives; ids outside the
  // ranges name no tree and run nothing.
  void CheckTree(const std::string& who, const std::string& what, int32_t tree) {
    const std::string named = what + " tree " + std::to_string(tree);
    switch (Behavior::GetTreeIdScope(tree)) {
      case kScopeGlobal:
        if (global_ != nullptr && !Holds(global_, kTypeBHAV, static_cast<ResId>(tree)))
          Tell(who, named + ", which the global tree file does not hold");
        return;
      case kScopeOwn:
        if (!HoldsOwn(kTypeBHAV, static_cast<ResId>(tree))) Tell(who, named + ", which the file does not hold");
        return;
      case kScopeSemiGlobal:
        if (!hasSemi_) {
          Tell(who, named + " of a shared tree file, but the file names none");
        } else if (semi_ != nullptr && !Holds(semi_, kTypeBHAV, static_cast<ResId>(tree))) {
          Tell(who, named + ", which its shared tree file does not hold");
        }
        return;
      default:
        return;
    }
  }

  const Definition* MasterOf(const Definition& d) const {
    if (d.record.MasterId() == 0) return &d;
    for (const Definition& other : definitions_)
      if (other.record.MasterId() == d.record.MasterId() && other.record.SubIndex() == -1) return &other;
    return nullptr;
  }

  void CheckDefinition(const Definition& d) {
    const ObjectDefinitionRecord& r = d.record;
    const std::string who = Who(kCheckedObjdType, d.id, d.label);
    const int first = static_cast<uint16_t>(r.Word(ObjectDefinitionRecord::kFirstDrawGroup));
    const int groups = r.Word(ObjectDefinitionRecord::kDrawGroupCount);
    // A file without any drawing group has no pictures made (its objects
    // are drawn as their sprite numbers, as before its art is baked); one
    // that holds some has lost the ones it names and lacks.
    if (first != 0 && holdsPictures_) {
      if (groups < 0 || first + groups - 1 > 0x7FFF) {
        Tell(who, "counts " + std::to_string(groups) + " drawing groups from 'DGRP' " + std::to_string(first));
      } else {
        for (int g = first; g < first + groups; ++g)
          if (!HoldsOwn(kTypeDGRP, static_cast<ResId>(g)))
            Tell(who, "names 'DGRP' " + std::to_string(g) + ", which the file does not hold");
      }
    }
    const ResId slot = r.Word(ObjectDefinitionRecord::kSlotId);
    if (slot != 0 && !HoldsOwn(kTypeSLOT, slot))
      Tell(who, "names 'SLOT' " + std::to_string(slot) + ", which the file does not hold");
    const ResId text = r.Word(ObjectDefinitionRecord::kCatalogStringsId);
    if (text != 0 && !HoldsOwn(kCatalogStringsType, text) && !HoldsOwn(kLegacyCatalogStringsType, text))
      Tell(who, "names 'CTSS' " + std::to_string(text) + ", which the file does not hold");
    // The entry trees: the function table's when the file holds one, else
    // the record's (a damaged table is told by its own check).
    ObjFnTable functions;
    ResFileSource source(&file_);
    const int read = functions.Load(source, d.id);
    if (read == kResNotFound) {
      for (int n = 0; n < ObjectDefinitionRecord::kFunctionEntries; ++n)
        CheckTree(who, "names entry " + std::to_string(n), r.FunctionEntry(n));
    } else if (read == kResOK) {
      const std::string table = Who(kTypeOBJf, d.id, d.label);
      for (size_t n = 0; n < functions.Entries().size(); ++n)
        CheckTree(table, "names entry " + std::to_string(n), functions.Entries()[n].treeId);
    }
    CheckTreeTable(d, who);
  }

  // The interaction table, from the file or else its shared tree file, as
  // the definition finds it; its entries' trees and names.
  void CheckTreeTable(const Definition& d, const std::string& who) {
    uint16_t id = static_cast<uint16_t>(d.record.Word(ObjectDefinitionRecord::kTreeTableId));
    if (id == 0xFFFF) {
      const Definition* master = MasterOf(d);
      if (master == nullptr || master == &d) return;
      id = static_cast<uint16_t>(master->record.Word(ObjectDefinitionRecord::kTreeTableId));
    }
    if (id == 0 || (id & 0x8000) != 0) return;
    const auto resId = static_cast<ResId>(id);
    iResFile* holder = HoldsOwn(kCheckedTableType, resId) ? &file_ : nullptr;
    if (holder == nullptr && semi_ != nullptr && Holds(semi_, kCheckedTableType, resId)) holder = semi_;
    if (holder == nullptr) {
      // Without its shared tree file the table is not known to be missing.
      if (!hasSemi_ || semi_ != nullptr) Tell(who, "names 'TTAB' " + std::to_string(id) + ", which the file does not hold");
      return;
    }
    if (!checkedTables_.insert(std::make_pair(holder, id)).second || services_ == nullptr) return;
    const std::unique_ptr<TreeTableData> table = services_->LoadTreeTable(*holder, resId);
    if (!table) return;  // told by the table's own check
    std::string label;
    if (MemHandle h = holder->GetResource(kCheckedTableType, resId, nullptr)) {
      holder->GetLabel(h, label);
      holder->ReleaseResource(h);
    }
    const std::string tableWho =
        Who(kCheckedTableType, resId, label) + (holder == &file_ ? std::string() : " of its shared tree file");
    // Names come from the list of the table's id, when the table has one.
    int names = -1;
    if (Holds(holder, kCheckedNamesType, resId)) {
      StringSet set;
      set.SetSource(holder, resId, kCheckedNamesType, false, kLanguageCurrent);
      if (set.Load(false, true) == 0) names = set.GetCount();
    }
    for (size_t n = 0; n < table->entries.size(); ++n) {
      const TreeTableEntry& e = table->entries[n];
      const std::string entry = "entry " + std::to_string(n);
      CheckTree(tableWho, "names " + entry + "'s action", e.actionTree);
      CheckTree(tableWho, "names " + entry + "'s check", e.checkTree);
      if (names >= 0 && (e.nameIndex < 0 || e.nameIndex >= names))
        Tell(tableWho, "names text " + std::to_string(e.nameIndex + 1) + " of 'TTAs' " + std::to_string(id) + " for " +
                           entry + ", which holds " + std::to_string(names));
    }
  }

  // Every tree of the file's own a node calls. (The trees of shared and
  // global files call trees of whichever object runs them.)
  void CheckTreeCalls() {
    const int count = file_.CountResources(kTypeBHAV);
    for (int i = 1; i <= count; ++i) {
      MemHandle h = file_.GetIndexedResource(kTypeBHAV, i, nullptr);
      if (h == nullptr) continue;
      ResId id = 0;
      std::string label;
      file_.GetId(h, id);
      file_.GetLabel(h, label);
      std::vector<uint8_t> bytes(GetMemHandleData(h), GetMemHandleData(h) + std::max<int32_t>(GetMemHandleSize(h), 0));
      file_.ReleaseResource(h);
      // A tree of the other byte order, or a damaged one, is the tree check's.
      if (!IsRunnableTree(std::span<const uint8_t>(bytes))) continue;
      const TreeView tree{std::span<uint8_t>(bytes)};
      for (int n = 0; n < tree.NodeCount(); ++n) {
        const int32_t called = tree.Node(n).Opcode();
        if (called >= 256) CheckTree(Who(kTypeBHAV, id, label), "calls at node " + std::to_string(n), called);
      }
    }
  }

  // Every sprite a drawing group draws is one of the file's.
  void CheckDrawGroups() {
    ResFileSource source(&file_);
    const int count = file_.CountResources(kTypeDGRP);
    for (int i = 1; i <= count; ++i) {
      MemHandle h = file_.GetIndexedResource(kTypeDGRP, i, nullptr);
      if (h == nullptr) continue;
      ResId id = 0;
      std::string label;
      file_.GetId(h, id);
      file_.GetLabel(h, label);
      file_.ReleaseResource(h);
      DrawGroup group;
      if (group.Load(source, id) != kResOK) continue;  // told by its own check
      std::set<int32_t> sprites;
      for (const DrawGroupImage& image : group.images)
        for (const DrawGroupSprite& sprite : image.sprites) sprites.insert(sprite.spriteId);
      for (const int32_t sprite : sprites) {
        if (sprite == 0) continue;
        const auto resId = static_cast<ResId>(sprite);
        if (sprite != resId || (!HoldsOwn(kCheckedSprite2Type, resId) && !HoldsOwn(kCheckedSpriteType, resId)))
          Tell(Who(kTypeDGRP, id, label), "draws sprite " + std::to_string(sprite) + ", which the file does not hold");
      }
    }
  }

  iResFile& file_;
  iResFile* semi_;
  iResFile* global_;
  CatalogueServices* services_;
  std::string path_;
  bool hasSemi_ = false;
  bool holdsPictures_ = false;
  std::vector<Definition> definitions_;
  std::map<std::pair<ResType, ResId>, bool> held_;
  std::set<std::pair<iResFile*, uint16_t>> checkedTables_;
  std::string problems_;
};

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

std::string MissingReferences(iResFile& file, iResFile* semiGlobal, iResFile* global, CatalogueServices* services) {
  return ReferenceCheck(file, semiGlobal, global, services).Run();
}

std::string MissingGlobalTables(iResFile& file) {
  // The string tables read by their ids: the motive curves and mood weights
  // of residents and children, the house rating curves and the animation
  // name tables. Without one the game would run on an empty table.
  static constexpr std::pair<ResId, const char*> kTables[] = {
      {501, "resident motive curves"},
      {502, "mood weights"},
      {503, "child motive curves"},
      {504, "child mood weights"},
      {505, "house rating curves"},
      {128, "legacy global animations"},
      {130, "legacy person animations"},
      {150, "standard animations"},
      {151, "standard animations, child"},
      {154, "reach animations, adult"},
      {155, "reach animations, child"},
      {156, "miscellaneous animations, adult"},
      {157, "miscellaneous animations, child"},
  };
  const ResType strings = TypeCode("STR#");
  std::string missing;
  for (const auto& [id, what] : kTables) {
    if (!Holds(&file, strings, id))
      missing += PathOf(file) + ": the game reads 'STR#' " + std::to_string(id) + " (" + what +
                 "), which the file does not hold\n";
  }
  return missing;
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
