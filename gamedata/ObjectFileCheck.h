#pragma once
// What a player's object files may hold that would only fail later, in
// play: a file cut short, definition records too short to be one or
// without their GUID, behaviour trees whose data does not hold the nodes
// they count. The catalogue checks each file as it loads it, so the damage
// is reported when the game starts rather than found as a use that silently
// never runs, or as an object a saved lot quietly loses.

#include <cstdint>
#include <string>
#include <vector>

#include "resfile/iResFile.h"

namespace tova {

class CatalogueServices;

// The path of a catalogue file as the player finds it on disk (the
// catalogue opens its files by their names without ".iff").
std::string OnDiskPath(const std::string& path);

// "<path>: <what is wrong>" (the path as on disk) and a line end when the file at the path does
// not read whole (cut short, a record list naming no record); empty when
// it does.
std::string DamagedFile(const std::string& path);
// What is wrong with the file at the path alone; empty when it reads whole.
std::string FileDamage(const std::string& path);

// One line per damaged tree of the file ("<path>: tree <id> (<name>) is
// damaged"); empty when every tree reads whole.
std::string DamagedTrees(iResFile& file);

// One line per record of the other kinds the game reads (tuning constants,
// interaction tables, slots, drawing groups, float constants, string and
// catalogue tables, and through `services` the kinds the layers above read)
// that does not read as the game reads it ("<path>: 'BCON' 4096 (Fridge
// tuning) does not read whole"); empty when every one reads whole.
std::string DamagedRecordKinds(iResFile& file, CatalogueServices* services);

// One line per reference to a record that is not there, looked up as the
// game looks it up: a definition's drawing groups, slots, catalogue text,
// interaction table and entry trees; an interaction table's trees and
// names; a drawing group's sprites. A tree's id says which file holds it:
// `global` (the global tree file), the file itself or `semiGlobal` (its
// shared tree file, null when it has none or that one is told already).
// Empty when every reference finds its record.
std::string MissingReferences(iResFile& file, iResFile* semiGlobal, iResFile* global, CatalogueServices* services);

// One line per table the game reads from the global file by its id that
// the file does not hold ("<path>: the game reads 'STR#' 505 (house rating
// curves), which the file does not hold"). Empty when it holds them all.
std::string MissingGlobalTables(iResFile& file);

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
DamagedRecords FindDamagedRecords(iResFile& file);

}  // namespace tova
