#pragma once
// The records a file's behaviour trees name by their operands (tuning
// constants, string tables, sounds), looked up where the game will look
// for them when a tree runs: a tree that names a constant its file does
// not hold stops its object with an error on every run, so the start-up
// check tells the file instead. The interpreter says what each node names
// (through the catalogue's services); this side finds the records.

#include <string>

#include "resfile/iResFile.h"

namespace tova {

class CatalogueServices;

// One line per record the trees of `file` name that is not where the game
// looks for it, told by the first node naming it ("<path>: 'BHAV' 4096
// (Open) at node 3 names constant 2 of 'BCON' 4096, which the file does not
// hold"), and for a shared file one per tree its trees call that is not
// there. `file` is an object file, the shared tree file `semiGlobal`
// itself, or the global file `global` itself; a record of whichever object
// runs a shared tree is that object's to hold and is looked up with it.
// Empty when all are found.
std::string MissingOperandRecords(iResFile& file, iResFile* semiGlobal, iResFile* global, CatalogueServices* services);

}  // namespace tova
