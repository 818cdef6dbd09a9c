#pragma once
// What a player's object files may hold that would only fail later, in
// play: a file cut short, definition records too short to be one or
// without their GUID, behaviour trees whose data does not hold the nodes
// they count. The catalogue checks each file as it loads it, so the damage
// is reported when the game starts rather than found as a use that silently
// never runs, or as an object a saved lot quietly loses.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "resfile/iResFile.h"

namespace tova {

class CatalogueServices;

// The lines a check tells of one file, each once. Of each kind of fault
// only the first few are told, then one line counts the rest ("<path>: ...
// and 32,761 more drawing groups missing"): a small hostile file naming tens
// of thousands of missing records leaves a start-up box a player can read,
// and is refused all the same.
class CheckLines {
 public:
  // How many lines of one kind are told before the count.
  static constexpr size_t kShownPerKind = 5;

  explicit CheckLines(std::string path) : path_(std::move(path)) {}
  // "<path>: <text>", unless told already; `kind` is what the counting line
  // calls the faults of its kind ("drawing groups missing").
  void Tell(const char* kind, const std::string& text);
  // The lines told, each kind's count after its last line shown.
  std::string Text() const;

 private:
  struct Kind {
    size_t shown = 0;
    size_t more = 0;
    size_t countAt = 0;  // the line the count takes
  };
  std::string path_;
  std::vector<std::string> lines_;
  std::map<std::string, Kind> kinds_;
  // A set, not a search of the text so far: every line is told once, and
  // a hostile file can name tens of thousands.
  std::set<std::string> told_;
};

// The path of a catalogue file as the player finds it on disk (the
// catalogue opens its files by their names without ".iff").
std::string OnDiskPath(const std::string& path);
// The on-disk path of an open file as the check's lines name it, its
// unprintable bytes escaped.
std::string PrintablePath(iResFile& file);

// "<path>: <what is wrong>" (the path as on disk) and a line end when the file at the path does
// not read whole (cut short, a record list naming no record); empty when
// it does.
std::string DamagedFile(const std::string& path);
// What is wrong with the file at the path alone; empty when it reads whole.
std::string FileDamage(const std::string& path);
// The same of the file at the path, open already as `file`: a file of one
// member is checked as it is open, not opened again.
std::string FileDamage(iResFile& file, const std::string& path);
// The line DamagedFile makes of what FileDamage found.
std::string DamagedFileLine(const std::string& path, const std::string& damage);

// What keeps one stored 'OBJD' record from making a definition ("is
// empty", "is 100 of 216 bytes", "has no GUID"); empty when it makes one.
// A person's record of an older, shorter layout is whole when it holds its
// GUID: the catalogue brings it to the current layout.
std::string DefinitionRecordDamage(const uint8_t* data, int32_t size);

// The definition records of one file that make no definition.
struct DamagedRecords {
  std::string problems;         // one line each: "<path>: 'OBJD' <id> (<name>) <what>"
  std::vector<uint32_t> guids;  // the types the damaged records still name
  bool unnamed = false;         // a damaged record no longer says its type
};

// One walk over a file's records, each read once, its id and label taken
// from the file's record list: what the checks below tell, and what the
// file's records name for the reference check.
class ObjectFileCheck {
 public:
  enum Part : unsigned {
    kDefinitions = 1,  // the 'OBJD' records are definitions (not a person's of a character file)
    kTrees = 2,
    kRecordKinds = 4,
    kReferences = 8,
    kObjectFile = kDefinitions | kTrees | kRecordKinds | kReferences,
    kSharedFile = kTrees | kRecordKinds,
  };
  ObjectFileCheck(iResFile& file, CatalogueServices* services, unsigned parts);
  ~ObjectFileCheck();

  // The definition records that make no definition.
  const DamagedRecords& Definitions() const { return definitions_; }
  // One line per damaged tree ("<path>: tree <id> (<name>) is damaged").
  const std::string& Trees() const { return trees_; }
  // One line per record of the other kinds the game reads (tuning
  // constants, interaction tables, slots, drawing groups, float constants,
  // string and catalogue tables, and through the services the kinds the
  // layers above read) that does not read as the game reads it ("<path>:
  // 'BCON' 4096 (Fridge tuning) does not read whole").
  const std::string& RecordKinds() const { return kinds_; }
  // One line per reference to a record that is not there, looked up as
  // the game looks it up (see MissingReferences below). `reached` (when
  // given) takes the id of every tree of the global and shared ranges the
  // file's definitions, interaction tables and trees name: the trees its
  // objects run that are not its own.
  std::string MissingReferences(iResFile* semiGlobal, iResFile* global, std::set<int32_t>* reached = nullptr) const;

  struct Gathered;

 private:
  void WalkDefinitions(ResType type, int count);
  void WalkTrees(int count);
  void WalkRecords(ResType type, int count);

  iResFile& file_;
  CatalogueServices* services_;
  unsigned parts_;
  std::string path_;
  DamagedRecords definitions_;
  std::string trees_;
  std::string kinds_;
  CheckLines definitionLines_, treeLines_, kindLines_;
  std::unique_ptr<Gathered> gathered_;
};

// One line per damaged tree of the file ("<path>: tree <id> (<name>) is
// damaged"); empty when every tree reads whole.
std::string DamagedTrees(iResFile& file);

// One line per record of the other kinds the game reads that does not read
// as the game reads it; empty when every one reads whole.
std::string DamagedRecordKinds(iResFile& file, CatalogueServices* services);

// One line per reference to a record that is not there, looked up as the
// game looks it up: a definition's drawing groups, slots, catalogue text,
// interaction table and entry trees; an interaction table's trees and
// names; a drawing group's sprites; the animations its interactions play
// with its objects (gamedata/ObjectFileCheckAnimations.h). A tree's id says which file holds it:
// `global` (the global tree file), the file itself or `semiGlobal` (its
// shared tree file, null when it has none or that one is told already).
// Empty when every reference finds its record.
std::string MissingReferences(iResFile& file, iResFile* semiGlobal, iResFile* global, CatalogueServices* services);

// One line per table the game reads from the global file by its id that
// the file does not hold ("<path>: the game reads 'STR#' 505 (house rating
// curves), which the file does not hold"). Empty when it holds them all.
std::string MissingGlobalTables(iResFile& file);

DamagedRecords FindDamagedRecords(iResFile& file);

}  // namespace tova
