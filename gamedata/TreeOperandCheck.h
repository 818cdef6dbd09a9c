#pragma once
// The records a file's behaviour trees name by their operands (tuning
// constants, string tables, sounds), looked up where the game will look
// for them when a tree runs: a tree that names a constant its file does
// not hold stops its object with an error on every run, so the start-up
// check tells the file instead. The interpreter says what each node names
// (through the catalogue's services); this side finds the records.

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "gamedata/CatalogueServices.h"
#include "resfile/iResFile.h"

namespace tova {

// What the trees of a shared or the global file ask of whichever object
// runs them (its own constants, strings and sounds, its trees), kept from
// that file's own check: each object file that runs them is checked
// against it without the trees being read again.
struct RunnerRecords {
  struct Tree {
    std::string label;
    std::vector<OperandRecord> records;       // of the runner's scopes only
    std::vector<std::pair<int, int32_t>> calls;  // node, tree called
  };
  std::map<int32_t, Tree> trees;
};

// The shared and global trees one object file's definitions run, and what
// their files' checks kept of them.
struct RunnerTrees {
  std::set<int32_t> reached;  // tree ids its definitions, tables and trees name
  const RunnerRecords* semiGlobal = nullptr;
  const RunnerRecords* global = nullptr;
};

// One line per record the trees of `file` name that is not where the game
// looks for it, told by the first node naming it ("<path>: 'BHAV' 4096
// (Open) at node 3 names constant 2 of 'BCON' 4096, which the file does not
// hold"), and for a shared file one per tree its trees call that is not
// there. `file` is an object file, the shared tree file `semiGlobal`
// itself, or the global file `global` itself; a record of whichever object
// runs a shared tree is that object's to hold and is looked up with it:
// for a shared or the global file, `keep` (when given) takes those; for an
// object file, `runs` says which shared and global trees it runs, and
// each record or tree of its own they name that it lacks is told as its
// damage ("<path>: 'BHAV' 8193 (Rest) of its shared tree file at node 1
// names string 1 of 'STR#' 330, which the file does not hold").
// Empty when all are found.
std::string MissingOperandRecords(iResFile& file, iResFile* semiGlobal, iResFile* global, CatalogueServices* services,
                                  RunnerRecords* keep = nullptr, const RunnerTrees* runs = nullptr);

}  // namespace tova
