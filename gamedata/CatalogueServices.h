#pragma once
// What the object catalogue asks of the subsystems above it: the people's
// animation-name tables, the start-up progress display, the
// interpreter's tree tables, the readable text of tree nodes and the records
// their operands name. Each has a harmless default
// so that tools and tests can run the catalogue alone.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "gamedata/Behavior.h"
#include "gamedata/TreeTableData.h"
#include "resfile/iResFile.h"

namespace tova {

// A record a tree node's operand names, and where the game looks it up.
struct OperandRecord {
  enum Scope : uint8_t {
    kRunnerFile,              // the file of the object that runs the tree
    kRunnerSemiGlobal,        // that object's shared tree file
    kRunnerFileOrSemiGlobal,  // the first of the two that holds it
    kGlobalFile,
    kTreeFile,                // the file that holds the tree
  };
  ResType type = 0;
  int32_t id = 0;  // 0 with a constant: the operand names no tuning table at all
  Scope scope = kRunnerFile;
  int node = 0;
  // A tuning constant's element (from 0), a string's number (from 1); -1 none.
  int32_t element = -1;
};

class CatalogueServices {
 public:
  virtual ~CatalogueServices() = default;

  // Loads the people's animation-name tables from the global behaviour file
  // after the folders are scanned; the release at unload frees them.
  virtual void LoadAnimNameTables(iResFile* /*globalFile*/) {}
  virtual void ReleaseAnimNameTables() {}
  // A step of the start-up load ('ocns' "Importing Tuning.txt").
  virtual void ReportProgress(uint32_t /*code*/, const char* /*text*/) {}
  // The tree table of that id in the file, or null.
  virtual std::unique_ptr<TreeTableData> LoadTreeTable(iResFile& /*file*/, ResId /*id*/) { return nullptr; }
  // Writes a tree table with a label; a resource status.
  virtual int SaveTreeTable(iResFile& /*file*/, ResId /*id*/, const TreeTableData& /*table*/,
                            const std::string& /*label*/) {
    return -95;
  }
  // Whether record (type, id) of the file reads whole as the layers above
  // read its kind; true for a kind they do not read.
  virtual bool RecordReadsWhole(iResFile& /*file*/, ResType /*type*/, ResId /*id*/) { return true; }
  // Names primitives and converts trees of the other byte order for every
  // definition's behaviours; null leaves the plain conversion.
  virtual const PrimitiveText* GetPrimitiveText() { return nullptr; }
  // The records the nodes of a tree (its bytes, in this byte order) name by
  // their operands, as the primitives that run them decode them; none when
  // the interpreter is not there to say.
  virtual std::vector<OperandRecord> TreeOperandRecords(std::span<const uint8_t> /*tree*/) { return {}; }
};

}  // namespace tova
