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
#include "gamedata/ObjectFileCheckAnimations.h"
#include "gamedata/ResourceSource.h"
#include "gamedata/WholeResFile.h"
#include "platform/FileSystem.h"
#include "resfile/ChainResFile.h"
#include "resfile/IFFResFile2.h"
#include "resfile/ResLanguage.h"
#include "resfile/ResRecordNames.h"
#include "resfile/ResUtil.h"
#include "resfile/StringSet.h"

namespace tova {

namespace {

constexpr int16_t kCheckedPersonType = 2;
constexpr int32_t kCheckedGuidEnd = ObjectDefinitionRecord::kGuid + 4;
constexpr ResType kTableType = TypeCode("TTAB");
constexpr ResType kNamesType = TypeCode("TTAs");
constexpr ResType kBitmapType = TypeCode("BMP_");

// A sound's name as its trees' sound calls find it: some characters ended
// by a zero byte, and then nothing, or its three 16-bit fields from the
// next 4-byte boundary. A record longer or shorter than that has lost the
// end of its name (zeroed over, it would name another sound).
bool IsSoundName(const uint8_t* data, int32_t size) {
  constexpr int32_t kFieldBytes = 6;
  if (data == nullptr || size < 2 || data[0] == 0) return false;
  for (int32_t i = 0; i < size; ++i) {
    if (data[i] == 0) return size == i + 1 || size == ((i + 1 + 3) & ~3) + kFieldBytes;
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

// A picture kept as a bitmap file: one whose header counts more bytes than
// the record holds has been cut, and would be drawn with its lost rows made
// up. (A person's portraits are made anew only when they are missing.)
bool IsWholeBitmap(const uint8_t* data, int32_t size) {
  constexpr int32_t kSizeFieldEnd = 6;
  if (data == nullptr || size < kSizeFieldEnd || data[0] != 'B' || data[1] != 'M') return true;
  const uint32_t counted = static_cast<uint32_t>(data[2]) | static_cast<uint32_t>(data[3]) << 8 |
                           static_cast<uint32_t>(data[4]) << 16 | static_cast<uint32_t>(data[5]) << 24;
  return counted <= static_cast<uint32_t>(size);
}

// A tree in the other byte order reads whole when turned; the header is
// all the check needs turned.
bool ReadsWhenTurned(const uint8_t* data, int32_t size) {
  if (data == nullptr || size <= 0) return false;
  std::vector<uint8_t> bytes(data, data + size);
  SwapTreeStandard(bytes.data(), static_cast<int32_t>(bytes.size()));
  return IsRunnableTree(std::span<const uint8_t>(bytes));
}

// A person's record of the two layouts before the current one.
bool IsOlderPersonLayout(const ObjectDefinitionRecord& record, int32_t size) {
  const uint32_t version = record.Long(0);
  return size >= ObjectDefinitionRecord::kObjectType + 2 && record.ObjectType() == kCheckedPersonType &&
         (version == 136 || version == 137);
}

// Whether record (type, id) reads as the game reads its kind, by the
// game's own reader of that layout; kinds read above the catalogue are
// left to `services`. (Drawing groups and function tables are read by the
// walk itself, which keeps what they name.)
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
    case kTypeFCNS: {
      FloatConstants constants;
      return constants.Load(source, id) == kResOK;
    }
    case kTypeFWAV:
    case kTypeGLOB: {
      // A name: a sound's, or the shared tree file's.
      MemHandle h = file.GetResource(type, id, nullptr);
      if (h == nullptr) return false;
      const bool named = type == kTypeFWAV ? IsSoundName(GetMemHandleData(h), GetMemHandleSize(h))
                                           : IsGlobRecord(GetMemHandleData(h), GetMemHandleSize(h));
      file.ReleaseResource(h);
      return named;
    }
    case kBitmapType: {
      MemHandle h = file.GetResource(type, id, nullptr);
      if (h == nullptr) return false;
      const bool whole = IsWholeBitmap(GetMemHandleData(h), GetMemHandleSize(h));
      file.ReleaseResource(h);
      return whole;
    }
    case kTypeSTR:
    case kNamesType:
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

bool Holds(iResFile* file, ResType type, ResId id) { return file != nullptr && HoldsRecord(*file, type, id); }

// Whether the file holds a tree of that label, as a tree run by its name
// is found.
bool HoldsTreeLabelled(iResFile& file, const std::string& wanted) {
  const int count = file.CountResources(kTypeBHAV);
  for (int i = 1; i <= count; ++i) {
    ResId id = 0;
    std::string label;
    if (GetIndexedName(file, kTypeBHAV, i, id, label) && label == wanted) return true;
  }
  return false;
}

// What the walk's counting lines call its faults.
constexpr const char* kDamagedDefinitions = "damaged definition records";
constexpr const char* kDamagedTrees = "damaged trees";
constexpr const char* kDamagedRecords = "damaged records";

// A count as a reader takes it in: 32761 as "32,761".
std::string Grouped(size_t n) {
  std::string digits = std::to_string(n);
  for (size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, ",");
  return digits;
}

std::string Who(ResType type, ResId id, const std::string& label) {
  return "'" + PrintableText(TypeName(type)) + "' " + std::to_string(id) + " (" + PrintableText(label) + ")";
}

}  // namespace

void CheckLines::Tell(const char* kind, const std::string& text) {
  std::string line = path_ + ": " + text + "\n";
  if (!told_.insert(line).second) return;
  Kind& k = kinds_[kind];
  if (k.shown < kShownPerKind) {
    ++k.shown;
    lines_.push_back(std::move(line));
  } else if (k.more++ == 0) {
    k.countAt = lines_.size();
    lines_.emplace_back();
  }
}

std::string CheckLines::Text() const {
  std::vector<std::string> lines = lines_;
  for (const auto& [kind, k] : kinds_)
    if (k.more > 0) lines[k.countAt] = path_ + ": ... and " + Grouped(k.more) + " more " + kind + "\n";
  std::string text;
  for (const std::string& line : lines) text += line;
  return text;
}

// What the walk keeps of the records for the reference check.
struct ObjectFileCheck::Gathered {
  struct Definition {
    ResId id = 0;
    std::string label;
    ObjectDefinitionRecord record;
  };
  // A node of one of the file's own trees calling another tree.
  struct Call {
    ResId tree = 0;
    std::string label;
    int node = 0;
    int32_t called = 0;
  };
  struct Drawing {
    ResId id = 0;
    std::string label;
    std::set<int32_t> sprites;
  };
  // A function table as its reader left it: kResOK with the table, or what
  // kept it from reading.
  struct Functions {
    int read = kResNotFound;
    ObjFnTable table;
  };
  std::vector<Definition> definitions;
  std::vector<Call> calls;
  std::vector<Drawing> drawings;
  std::map<ResId, Functions> functions;
  AnimationUses animations;
};

namespace {

// The references of one object file, each told once.
constexpr ResType kTypePALT = TypeCode("PALT");

// The palette a sprite record names: its header holds a version, a frame
// count and the palette id, little-endian (an older 'SPR#' keeps its
// version big-endian, its other words alike); -1 when it names none.
int32_t SpritePaletteId(const uint8_t* data, int32_t size) {
  if (data == nullptr || size < 12) return -1;
  const auto little = [data](int at) {
    return static_cast<uint32_t>(data[at]) | static_cast<uint32_t>(data[at + 1]) << 8 |
           static_cast<uint32_t>(data[at + 2]) << 16 | static_cast<uint32_t>(data[at + 3]) << 24;
  };
  const auto big = [data](int at) {
    return static_cast<uint32_t>(data[at]) << 24 | static_cast<uint32_t>(data[at + 1]) << 16 |
           static_cast<uint32_t>(data[at + 2]) << 8 | static_cast<uint32_t>(data[at + 3]);
  };
  const auto known = [](uint32_t version) { return (version >= 502 && version <= 505) || version == 1000 || version == 1001; };
  if (known(little(0))) return static_cast<int32_t>(little(8));
  if (known(big(0))) return static_cast<int32_t>(big(8));
  return -1;
}

class ReferenceCheck {
 public:
  using Gathered = ObjectFileCheck::Gathered;
  ReferenceCheck(iResFile& file, iResFile* semiGlobal, iResFile* global, CatalogueServices* services,
                 const std::string& path, const Gathered& gathered, std::set<int32_t>* reached)
      : file_(file),
        semi_(semiGlobal),
        global_(global),
        services_(services),
        gathered_(gathered),
        reached_(reached),
        lines_(path) {}

  std::string Run() {
    hasSemi_ = HoldsRecord(file_, kTypeGLOB, 1);
    holdsPictures_ = file_.CountResources(kTypeDGRP) > 0;
    for (const Gathered::Definition& d : gathered_.definitions) CheckDefinition(d);
    CheckDrawGroups();
    CheckTreeCalls();
    CheckUnnamedRecords();
    gathered_.animations.TellMissing(file_, interactionRuns_, lines_);
    return lines_.Text();
  }

 private:
  void Tell(const char* kind, const std::string& who, const std::string& what) { lines_.Tell(kind, who + " " + what); }

  // A tree id names a tree of the file its range gives; ids outside the
  // ranges name no tree and run nothing.
  void CheckTree(const std::string& who, const std::string& what, int32_t tree) {
    const std::string named = what + " tree " + std::to_string(tree);
    const int scope = Behavior::GetTreeIdScope(tree);
    if (reached_ != nullptr && (scope == kScopeGlobal || scope == kScopeSemiGlobal)) reached_->insert(tree);
    switch (scope) {
      case kScopeGlobal:
        if (global_ != nullptr && !Holds(global_, kTypeBHAV, static_cast<ResId>(tree)))
          Tell(kTrees, who, named + ", which the global tree file does not hold");
        return;
      case kScopeOwn:
        named_.emplace(kTypeBHAV, static_cast<ResId>(tree));
        if (!HoldsRecord(file_, kTypeBHAV, static_cast<ResId>(tree)))
          Tell(kTrees, who, named + ", which the file does not hold");
        return;
      case kScopeSemiGlobal:
        if (!hasSemi_) {
          Tell(kTrees, who, named + " of a shared tree file, but the file names none");
        } else if (semi_ != nullptr && !Holds(semi_, kTypeBHAV, static_cast<ResId>(tree))) {
          Tell(kTrees, who, named + ", which its shared tree file does not hold");
        }
        return;
      default:
        return;
    }
  }

  const Gathered::Definition* MasterOf(const Gathered::Definition& d) const {
    if (d.record.MasterId() == 0) return &d;
    for (const Gathered::Definition& other : gathered_.definitions)
      if (other.record.MasterId() == d.record.MasterId() && other.record.SubIndex() == -1) return &other;
    return nullptr;
  }

  void CheckDefinition(const Gathered::Definition& d) {
    const ObjectDefinitionRecord& r = d.record;
    const std::string who = Who(kTypeOBJD, d.id, d.label);
    const int first = static_cast<uint16_t>(r.Word(ObjectDefinitionRecord::kFirstDrawGroup));
    const int groups = r.Word(ObjectDefinitionRecord::kDrawGroupCount);
    // A file without any drawing group has no pictures made (its objects
    // are drawn as their sprite numbers, as before its art is baked); one
    // that holds some has lost the ones it names and lacks.
    if (first != 0 && holdsPictures_) {
      if (groups < 0 || first + groups - 1 > 0x7FFF) {
        named_.emplace(kTypeDGRP, static_cast<ResId>(first));  // told as a count, not as a group unnamed
        Tell("drawing group counts out of range", who,
             "counts " + std::to_string(groups) + " drawing groups from 'DGRP' " + std::to_string(first));
      } else {
        for (int g = first; g < first + groups; ++g) named_.emplace(kTypeDGRP, static_cast<ResId>(g));
        for (int g = first; g < first + groups; ++g)
          if (!HoldsRecord(file_, kTypeDGRP, static_cast<ResId>(g)))
            Tell("drawing groups missing", who, "names 'DGRP' " + std::to_string(g) + ", which the file does not hold");
      }
    }
    // A door or window standing in a wall of its own draws the wall's six
    // pieces (three zooms, whole and cut down) from its file's sprites.
    const int wallPieces = r.Word(ObjectDefinitionRecord::kWallPictureBase);
    if (wallPieces > 0 && holdsPictures_) {
      for (int piece = wallPieces; piece < wallPieces + kWallPieces; ++piece) {
        wallSprites_.insert(piece);
        if (piece > 0x7FFF ||
            (!HoldsRecord(file_, kTypeSPR, static_cast<ResId>(piece)) &&
             !HoldsRecord(file_, kTypeSPR2, static_cast<ResId>(piece))))
          Tell("sprites missing", who, "names wall piece sprite " + std::to_string(piece) + ", which the file does not hold");
      }
    }
    const ResId slot = r.Word(ObjectDefinitionRecord::kSlotId);
    named_.emplace(kTypeSLOT, slot);
    named_.emplace(kTypeOBJf, d.id);
    if (slot != 0 && !HoldsRecord(file_, kTypeSLOT, slot))
      Tell("slots missing", who, "names 'SLOT' " + std::to_string(slot) + ", which the file does not hold");
    const ResId text = r.Word(ObjectDefinitionRecord::kCatalogStringsId);
    named_.emplace(kCatalogStringsType, text);
    named_.emplace(kLegacyCatalogStringsType, text);
    if (text != 0 && !HoldsRecord(file_, kCatalogStringsType, text) &&
        !HoldsRecord(file_, kLegacyCatalogStringsType, text))
      Tell("catalogue texts missing", who, "names 'CTSS' " + std::to_string(text) + ", which the file does not hold");
    // The entry trees: the function table's when the file holds one, else
    // the record's (a damaged table is told by its own check).
    const auto functions = gathered_.functions.find(d.id);
    const int read = functions == gathered_.functions.end() ? kResNotFound : functions->second.read;
    if (read == kResNotFound) {
      for (int n = 0; n < ObjectDefinitionRecord::kFunctionEntries; ++n)
        CheckTree(who, "names entry " + std::to_string(n), r.FunctionEntry(n));
    } else if (read == kResOK) {
      const std::string table = Who(kTypeOBJf, d.id, d.label);
      const auto& entries = functions->second.table.Entries();
      for (size_t n = 0; n < entries.size(); ++n) CheckTree(table, "names entry " + std::to_string(n), entries[n].treeId);
    }
    CheckTreeTable(d, who);
    if (r.ObjectType() == kCheckedPersonType) CheckPersonRecords(r, who);
  }

  // What the game reads from every person's own file: the body strings her
  // definition names (her skeleton, body and head), the suit and skin names
  // by their ids, and the trees it runs on her by their names (her design
  // turn, her waits on a route). Without one she is not drawn, dressed or
  // moved as her file means.
  void CheckPersonRecords(const ObjectDefinitionRecord& r, const std::string& who) {
    const ResId body = r.Word(ObjectDefinitionRecord::kBodyStringsId);
    named_.emplace(kTypeSTR, body);
    if (!HoldsRecord(file_, kTypeSTR, body))
      Tell(kPersonRecords, who, "names its body strings 'STR#' " + std::to_string(body) + ", which the file does not hold");
    static constexpr std::pair<ResId, const char*> kTables[] = {{304, "suit names"}, {8192, "skin names"}};
    for (const auto& [id, what] : kTables)
      if (!HoldsRecord(file_, kTypeSTR, id))
        Tell(kPersonRecords, "the file",
             "is a person's, whose 'STR#' " + std::to_string(id) + " (" + what + ") the game reads, but does not hold it");
    static constexpr const char* kTreesRun[] = {"design-a-person", "route waiting animation", "route ask to move animation"};
    for (const char* tree : kTreesRun)
      if (!HoldsTreeLabelled(file_, tree))
        Tell(kPersonRecords, "the file",
             std::string("is a person's, whose tree \"") + tree + "\" the game runs, but does not hold it");
  }


  // The interaction table, from the file or else its shared tree file, as
  // the definition finds it; its entries' trees and names.
  void CheckTreeTable(const Gathered::Definition& d, const std::string& who) {
    uint16_t id = static_cast<uint16_t>(d.record.Word(ObjectDefinitionRecord::kTreeTableId));
    if (id == 0xFFFF) {
      const Gathered::Definition* master = MasterOf(d);
      if (master == nullptr || master == &d) return;
      id = static_cast<uint16_t>(master->record.Word(ObjectDefinitionRecord::kTreeTableId));
    }
    if (id == 0 || (id & 0x8000) != 0) return;
    const auto resId = static_cast<ResId>(id);
    named_.emplace(kTableType, resId);
    iResFile* holder = HoldsRecord(file_, kTableType, resId) ? &file_ : nullptr;
    if (holder == nullptr && semi_ != nullptr && Holds(semi_, kTableType, resId)) holder = semi_;
    if (holder == nullptr) {
      // Without its shared tree file the table is not known to be missing.
      if (!hasSemi_ || semi_ != nullptr)
        Tell("interaction tables missing", who, "names 'TTAB' " + std::to_string(id) + ", which the file does not hold");
      return;
    }
    if (!checkedTables_.insert(std::make_pair(holder, id)).second || services_ == nullptr) return;
    const std::unique_ptr<TreeTableData> table = services_->LoadTreeTable(*holder, resId);
    if (!table) return;  // told by the table's own check
    std::string label;
    if (MemHandle h = holder->GetResource(kTableType, resId, nullptr)) {
      holder->GetLabel(h, label);
      holder->ReleaseResource(h);
    }
    const std::string tableWho =
        Who(kTableType, resId, label) + (holder == &file_ ? std::string() : " of its shared tree file");
    // Names come from the list of the table's id, when the table has one.
    int names = -1;
    if (HoldsRecord(*holder, kNamesType, resId)) {
      StringSet set;
      set.SetSource(holder, resId, kNamesType, false, kLanguageCurrent);
      if (set.Load(false, true) == 0) names = set.GetCount();
    } else if (!table->entries.empty()) {
      // Without its list the pie would show the trees' own labels.
      Tell("interaction names missing", tableWho,
           "names its entries in 'TTAs' " + std::to_string(id) + ", which the file does not hold");
    }
    for (size_t n = 0; n < table->entries.size(); ++n) {
      const TreeTableEntry& e = table->entries[n];
      // A person's interactions run with the person on the stack, whose
      // tables also hold the animations played towards her.
      if (d.record.ObjectType() != kCheckedPersonType) interactionRuns_[e.actionTree] |= AnimationUses::OfferedTo(e.flags);
      const std::string entry = "entry " + std::to_string(n);
      CheckTree(tableWho, "names " + entry + "'s action", e.actionTree);
      CheckTree(tableWho, "names " + entry + "'s check", e.checkTree);
      if (names >= 0 && (e.nameIndex < 0 || e.nameIndex >= names))
        Tell("interaction names missing", tableWho,
             "names text " + std::to_string(e.nameIndex + 1) + " of 'TTAs' " + std::to_string(id) + " for " + entry +
                 ", which holds " + std::to_string(names));
    }
  }

  // A record only a definition names (its drawing groups, slots,
  // catalogue text, interaction table, function table) that nothing of the
  // file names: the definition that named it is gone, and with it a type
  // the file held. So is a file of records and no definition. A tree of the
  // file's own range nothing names tells the same in a file of several
  // definitions (the parts of one object, each with its own trees); a
  // single object's file may hold trees the game itself runs by their ids.
  void CheckUnnamedRecords() {
    if (gathered_.definitions.empty() && file_.CountResources(kTypeOBJD) == 0 && file_.CountTypes() > 0)
      Tell("records no definition names", "the file", "holds records but no definition: its definition records are missing");
    // Without the services the interaction tables are not read, nor the
    // trees they name known.
    const bool severalDefinitions = file_.CountResources(kTypeOBJD) > 1 && services_ != nullptr;
    for (const ResType type :
         {kTypeDGRP, kTypeSLOT, kCatalogStringsType, kLegacyCatalogStringsType, kTableType, kTypeOBJf, kTypeBHAV}) {
      const int count = file_.CountResources(type);
      for (int i = 1; i <= count; ++i) {
        ResId id = 0;
        std::string label;
        if (!GetIndexedName(file_, type, i, id, label) || named_.count({type, id}) > 0) continue;
        if (type == kTypeBHAV && (!severalDefinitions || Behavior::GetTreeIdScope(id) != kScopeOwn)) continue;
        Tell("records no definition names", Who(type, id, label),
             "is named by no definition of the file: a definition record is missing");
      }
    }
  }

  // Every tree of the file's own a node calls. (The trees of shared and
  // global files call trees of whichever object runs them.)
  void CheckTreeCalls() {
    for (const Gathered::Call& call : gathered_.calls)
      CheckTree(Who(kTypeBHAV, call.tree, call.label), "calls at node " + std::to_string(call.node), call.called);
  }

  // Every sprite a drawing group draws is one of the file's, and so is the
  // palette each sprite drawn names (without it the sprite would be drawn
  // in the default palette's colours).
  void CheckDrawGroups() {
    for (const Gathered::Drawing& drawing : gathered_.drawings) {
      for (const int32_t sprite : drawing.sprites) {
        if (sprite == 0) continue;
        const auto resId = static_cast<ResId>(sprite);
        if (sprite != resId || (!HoldsRecord(file_, kTypeSPR2, resId) && !HoldsRecord(file_, kTypeSPR, resId)))
          Tell("sprites missing", Who(kTypeDGRP, drawing.id, drawing.label),
               "draws sprite " + std::to_string(sprite) + ", which the file does not hold");
        else
          CheckPalette(resId);
      }
    }
    for (const int32_t piece : wallSprites_)
      if (piece <= 0x7FFF) CheckPalette(static_cast<ResId>(piece));
  }

  void CheckPalette(ResId sprite) {
    if (!palettesChecked_.insert(sprite).second) return;
    const ResType type = HoldsRecord(file_, kTypeSPR, sprite) ? kTypeSPR : kTypeSPR2;
    MemHandle h = file_.GetResource(type, sprite, nullptr);
    if (h == nullptr) return;  // told by the record's own check
    const int32_t palette = SpritePaletteId(GetMemHandleData(h), GetMemHandleSize(h));
    file_.ReleaseResource(h);
    if (palette > 0 && palette <= 0x7FFF && !HoldsRecord(file_, kTypePALT, static_cast<ResId>(palette)))
      Tell("palettes missing", Who(type, sprite, ""),
           "names 'PALT' " + std::to_string(palette) + ", which the file does not hold");
  }

  // Trees named by definitions, function and interaction tables and calls.
  static constexpr const char* kTrees = "trees missing";
  static constexpr const char* kPersonRecords = "person records missing";

  static constexpr int kWallPieces = 6;
  std::set<int32_t> wallSprites_;
  std::set<ResId> palettesChecked_;

  iResFile& file_;
  iResFile* semi_;
  iResFile* global_;
  CatalogueServices* services_;
  const Gathered& gathered_;
  std::set<int32_t>* reached_;
  bool hasSemi_ = false;
  bool holdsPictures_ = false;
  std::set<std::pair<iResFile*, uint16_t>> checkedTables_;
  std::set<std::pair<ResType, ResId>> named_;  // the records the definitions name
  AnimationUses::Runs interactionRuns_;  // the trees the interactions of its objects run, for whom
  CheckLines lines_;
};

}  // namespace

ObjectFileCheck::ObjectFileCheck(iResFile& file, CatalogueServices* services, unsigned parts)
    : file_(file),
      services_(services),
      parts_(parts),
      path_(PrintablePath(file)),
      definitionLines_(path_),
      treeLines_(path_),
      kindLines_(path_),
      gathered_(std::make_unique<Gathered>()) {
  const int types = file_.CountTypes();
  for (int t = 1; t <= types; ++t) {
    const ResType type = file_.GetTypeAt(t);
    const int count = file_.CountResources(type);
    if (type == kTypeOBJD) {
      WalkDefinitions(type, count);
    } else if (type == kTypeBHAV) {
      WalkTrees(count);
    } else {
      WalkRecords(type, count);
    }
  }
  definitions_.problems = definitionLines_.Text();
  trees_ = treeLines_.Text();
  kinds_ = kindLines_.Text();
}

ObjectFileCheck::~ObjectFileCheck() = default;

void ObjectFileCheck::WalkDefinitions(ResType type, int count) {
  if ((parts_ & (kDefinitions | kReferences)) == 0) return;
  const bool tell = (parts_ & kDefinitions) != 0;
  for (int i = 1; i <= count; ++i) {
    MemHandle h = file_.GetIndexedResource(type, i, nullptr);
    Gathered::Definition d;
    if (h == nullptr || !GetIndexedName(file_, type, i, d.id, d.label)) {
      if (h != nullptr) file_.ReleaseResource(h);
      if (!tell) continue;
      definitionLines_.Tell(kDamagedDefinitions, "definition record number " + std::to_string(i) + " cannot be read");
      definitions_.unnamed = true;
      continue;
    }
    const uint8_t* data = GetMemHandleData(h);
    const int32_t size = GetMemHandleSize(h);
    const std::string damage = DefinitionRecordDamage(data, size);
    if (damage.empty()) {
      if (parts_ & kReferences) {
        d.record = ObjectDefinitionRecord(data, size);
        gathered_->definitions.push_back(std::move(d));
      }
    } else if (tell) {
      definitionLines_.Tell(kDamagedDefinitions, "'OBJD' " + std::to_string(d.id) + " (" + PrintableText(d.label) + ") " + damage);
      const ObjectDefinitionRecord record(data, size);
      if (size >= kCheckedGuidEnd && record.Guid() != 0) {
        definitions_.guids.push_back(record.Guid());
      } else {
        definitions_.unnamed = true;
      }
    }
    file_.ReleaseResource(h);
  }
}

void ObjectFileCheck::WalkTrees(int count) {
  if ((parts_ & (kTrees | kReferences)) == 0) return;
  const bool animations = (parts_ & kReferences) != 0 && AnimationUses::HoldsTables(file_);
  for (int i = 1; i <= count; ++i) {
    MemHandle h = file_.GetIndexedResource(kTypeBHAV, i, nullptr);
    ResId id = 0;
    std::string label;
    if (h == nullptr || !GetIndexedName(file_, kTypeBHAV, i, id, label)) {
      if (h != nullptr) file_.ReleaseResource(h);
      if (parts_ & kTrees) treeLines_.Tell(kDamagedTrees, "tree number " + std::to_string(i) + " cannot be read");
      continue;
    }
    uint8_t* data = GetMemHandleData(h);
    const int32_t size = GetMemHandleSize(h);
    const auto bytes = std::span<uint8_t>(data, data != nullptr ? static_cast<size_t>(std::max<int32_t>(size, 0)) : 0);
    if (IsRunnableTree(bytes) && HollowRecord(data, size).empty()) {
      if (parts_ & kReferences) {
        const TreeView tree{bytes};
        if (animations) gathered_->animations.AddTree(id, label, tree);
        for (int n = 0; n < tree.NodeCount(); ++n) {
          const int32_t called = tree.Node(n).Opcode();
          if (called >= 256) gathered_->calls.push_back(Gathered::Call{id, label, n, called});
        }
      }
    } else if ((parts_ & kTrees) && !ReadsWhenTurned(data, size)) {
      // A tree of the other byte order is whole when turned; its calls are
      // not followed.
      treeLines_.Tell(kDamagedTrees, "tree " + std::to_string(id) + " (" + PrintableText(label) + ") is damaged");
    }
    file_.ReleaseResource(h);
  }
}

void ObjectFileCheck::WalkRecords(ResType type, int count) {
  const bool tell = (parts_ & kRecordKinds) != 0;
  const bool gather = (parts_ & kReferences) != 0 && (type == kTypeDGRP || type == kTypeOBJf);
  if (!tell && !gather) return;
  ResFileSource source(&file_);
  const std::string kind = "'" + PrintableText(TypeName(type)) + "'";
  for (int i = 1; i <= count; ++i) {
    ResId id = 0;
    std::string label;
    if (!GetIndexedName(file_, type, i, id, label)) {
      if (tell) kindLines_.Tell(kDamagedRecords, kind + " record number " + std::to_string(i) + " cannot be read");
      continue;
    }
    bool whole = true;
    if (type == kTypeDGRP) {
      DrawGroup group;
      whole = group.Load(source, id) == kResOK;
      if (whole && gather) {
        Gathered::Drawing drawing{id, label, {}};
        for (const DrawGroupImage& image : group.images)
          for (const DrawGroupSprite& sprite : image.sprites) drawing.sprites.insert(sprite.spriteId);
        gathered_->drawings.push_back(std::move(drawing));
      }
    } else if (type == kTypeOBJf) {
      // The table of an id is read once, whatever records share the id.
      auto [at, first] = gathered_->functions.try_emplace(id);
      if (first) at->second.read = at->second.table.Load(source, id);
      whole = at->second.read == kResOK;
    } else {
      whole = RecordReadsWhole(file_, source, services_, type, id);
    }
    if (tell && !whole) {
      kindLines_.Tell(kDamagedRecords, kind + " " + std::to_string(id) + " (" + PrintableText(label) + ") does not read whole");
    } else if (tell) {
      // A record that reads as a valid nothing (a table of no entries, a
      // picture of no colours) is as lost as one that does not read.
      std::string hollow;
      if (MemHandle h = file_.GetResource(type, id, nullptr)) {
        hollow = HollowRecord(GetMemHandleData(h), GetMemHandleSize(h));
        file_.ReleaseResource(h);
      }
      if (!hollow.empty())
        kindLines_.Tell(kDamagedRecords, kind + " " + std::to_string(id) + " (" + PrintableText(label) + ") " + hollow);
    }
  }
}

std::string ObjectFileCheck::MissingReferences(iResFile* semiGlobal, iResFile* global, std::set<int32_t>* reached) const {
  return ReferenceCheck(file_, semiGlobal, global, services_, path_, *gathered_, reached).Run();
}

std::string PrintablePath(iResFile& file) {
  std::string path;
  file.GetPath(path);
  return PrintableText(OnDiskPath(path));
}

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

std::string FileDamage(iResFile& file, const std::string& path) {
  auto* chain = dynamic_cast<ChainResFile*>(&file);
  auto* member = chain != nullptr && chain->CountFiles() == 1 ? dynamic_cast<IFFResFile2*>(chain->GetFile(0))
                                                               : dynamic_cast<IFFResFile2*>(&file);
  if (member == nullptr || !member->IsOpen() || !platform::FileExists(platform::ResolvePath(path))) return FileDamage(path);
  return FindWholeFileDamage(*member);
}

std::string DamagedFileLine(const std::string& path, const std::string& damage) {
  return damage.empty() ? std::string() : PrintableText(platform::ResolvePath(path)) + ": " + damage + "\n";
}

std::string DamagedFile(const std::string& path) { return DamagedFileLine(path, FileDamage(path)); }

std::string DamagedTrees(iResFile& file) { return ObjectFileCheck(file, nullptr, ObjectFileCheck::kTrees).Trees(); }

std::string DamagedRecordKinds(iResFile& file, CatalogueServices* services) {
  return ObjectFileCheck(file, services, ObjectFileCheck::kRecordKinds).RecordKinds();
}

std::string MissingReferences(iResFile& file, iResFile* semiGlobal, iResFile* global, CatalogueServices* services) {
  return ObjectFileCheck(file, services, ObjectFileCheck::kReferences).MissingReferences(semiGlobal, global);
}

DamagedRecords FindDamagedRecords(iResFile& file) {
  return ObjectFileCheck(file, nullptr, ObjectFileCheck::kDefinitions).Definitions();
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
  // A fixed list the file cannot lengthen: each table it lacks is told, as
  // the one who mends the file needs them all.
  const ResType strings = kTypeSTR;
  std::string missing;
  for (const auto& [id, what] : kTables) {
    if (!HoldsRecord(file, strings, id))
      missing += PrintablePath(file) + ": the game reads 'STR#' " + std::to_string(id) + " (" + what +
                 "), which the file does not hold\n";
  }
  // The tuning tables read by their ids. One missing would be written anew
  // from the program's defaults, which are not the designers' values: the
  // game would play otherwise than its data says, without a word.
  static constexpr std::pair<ResId, const char*> kTuning[] = {
      {1, "motive constants"},
      {2, "autonomy constants"},
      {3, "room score constants"},
      {6, "neighbourhood constants"},
  };
  for (const auto& [id, what] : kTuning) {
    if (!HoldsRecord(file, kTypeFCNS, id))
      missing += PrintablePath(file) + ": the game reads 'FCNS' " + std::to_string(id) + " (" + what +
                 "), which the file does not hold\n";
  }
  // The trees the game runs by their names from the global file: an
  // object a person's route failed at shows why by it.
  static constexpr const char* kTreesRun[] = {"Route failure feedback"};
  for (const char* tree : kTreesRun)
    if (!HoldsTreeLabelled(file, tree))
      missing += PrintablePath(file) + ": the game runs the tree \"" + tree + "\", which the file does not hold\n";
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
  return HollowRecord(data, size);
}

}  // namespace tova
