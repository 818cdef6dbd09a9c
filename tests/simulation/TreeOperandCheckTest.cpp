// A tree naming by an operand a record that is not where the game looks
// for it (a tuning constant, a string table, a sound) is told at start-up
// as damage of the file whose tree would find nothing, and the objects of
// that file are kept off the lots, instead of a lot that stops on every
// run of the tree with an invalid-constant error.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "gamedata/BehaviorAssembler.h"
#include "gamedata/BehaviorTree.h"
#include "gamedata/CatalogFixture.h"
#include "gamedata/ObjectFolder.h"
#include "gamedata/ResourceSource.h"
#include "simulation/TreeOperandRecords.h"
#include "simulation/TreeTableServices.h"
#include "support/ScratchDir.h"

namespace tova {
namespace {

namespace fs = std::filesystem;
using tova_test::ResourceItem;
using tova_test::WriteIff;

constexpr uint32_t kThingGuid = 0x5100;

std::vector<ResourceItem> Trees(const std::string& text) {
  std::vector<ResourceItem> items;
  for (AssembledTree& t : AssembleTrees(text)) items.push_back({kTypeBHAV, t.id, t.label, std::move(t.bytes)});
  return items;
}

ResourceItem Constants(int16_t id, int count) {
  return {kTypeBCON, id, "Tuning", MakeConstants(std::vector<int16_t>(static_cast<size_t>(count), 5), false)};
}

// The thing's tree reads constant 3 of its own table, constant 0 of its
// shared file's and of the global one's; shows string 1 of its table 310,
// plays sound 7, calls a tree named by string 1 of its shared file's table
// 320, asks a dialog with message 2 of its table 301 and puts on suit 0
// of the global file's table 304.
const char* const kThingTrees = R"(tree 4096 "Thing: use"
  version 4
n0: Expression bytes 7 0 3 0 0 1 14 26 -> n1 n1
n1: Expression bytes 7 0 0 32 0 1 14 26 -> n2 n2
n2: Expression bytes 7 0 0 64 0 1 14 26 -> n3 n3
n3: 21 310 1 0 0 -> n4 n4
n4: 23 7 0 0 0 -> n5 n5
n5: 28 320 1 1 0 -> n6 n6
n6: 36 bytes 0 0 2 0 0 0 0 0 -> n7 n7
n7: 6 0 0 0 0 -> true true
end
)";

// The shared file's tree reads its own constant and calls its tree 8193.
const char* const kSharedTrees = R"(tree 8192 "Shared: settle"
  version 4
n0: Expression bytes 7 0 0 32 0 1 14 26 -> n1 n1
n1: 8193 0 0 0 0 -> true true
end
tree 8193 "Shared: rest"
  version 4
n0: 2 0 0 0 0 -> true true
end
)";

const char* const kGlobalTrees = R"(tree 256 "Global: idle"
  version 4
n0: Expression bytes 7 0 1 64 0 1 14 26 -> true true
end
)";

class TreeOperandCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.Ok());
    root = dir.Path().string() + "/";
  }

  // The data root whole, less what `leaveOut` says (a kind and an id).
  void Write(const std::pair<ResType, int16_t>& leaveOut, int ownConstants = 4) {
    const auto keep = [&](std::vector<ResourceItem> items) {
      std::erase_if(items, [&](const ResourceItem& r) { return r.type == leaveOut.first && r.id == leaveOut.second; });
      return items;
    };
    const auto keepTables = [&](std::vector<std::pair<int16_t, std::vector<std::string>>> tables) {
      if (leaveOut.first == TypeCode("STR#"))
        std::erase_if(tables, [&](const auto& t) { return t.first == leaveOut.second; });
      return tables;
    };
    std::vector<ResourceItem> thing = Trees(kThingTrees);
    thing.push_back(tova_test::Objd(128, "Thing", tova_test::MakeRecord(kThingGuid)));
    thing.push_back({TypeCode("GLOB"), 1, "", {6, 'S', 'h', 'a', 'r', 'e', 'd'}});
    thing.push_back(Constants(4096, ownConstants));
    thing.push_back({TypeCode("FWAV"), 7, "Door", {'d', 'o', 'o', 'r', 0}});
    WriteIff(dir / "GameData/Objects/Thing.iff", keep(thing), keepTables({{310, {"Hello"}}, {301, {"Title", "Asked"}}}));
    std::vector<ResourceItem> shared = Trees(kSharedTrees);
    shared.push_back(Constants(8192, 1));
    WriteIff(dir / "GameData/Global/Shared.iff", keep(shared), keepTables({{320, {"Shared: rest"}}}));
    std::vector<ResourceItem> global = Trees(kGlobalTrees);
    global.push_back(Constants(256, 2));
    auto tables = tova_test::GlobalFileTables();
    tables.push_back({304, {"Suit"}});
    WriteIff(dir / "GameData/Global/Global.iff", keep(global), keepTables(tables));
  }

  tova_test::ScratchDir dir;
  std::string root;
};

TEST_F(TreeOperandCheck, TheWalkListsWhatEachPrimitiveNamesWhereItLooks) {
  const std::vector<AssembledTree> trees = AssembleTrees(kThingTrees);
  const std::vector<OperandRecord> found = ListTreeOperandRecords(trees.at(0).bytes);
  const auto at = [&](int node) {
    std::vector<OperandRecord> r;
    for (const OperandRecord& o : found)
      if (o.node == node) r.push_back(o);
    return r;
  };
  const struct {
    int node;
    ResType type;
    int32_t id;
    OperandRecord::Scope scope;
    int32_t element;
  } expected[] = {
      {0, TypeCode("BCON"), 4096, OperandRecord::kRunnerFile, 3},
      {1, TypeCode("BCON"), 8192, OperandRecord::kRunnerSemiGlobal, 0},
      {2, TypeCode("BCON"), 256, OperandRecord::kGlobalFile, 0},
      {3, TypeCode("STR#"), 310, OperandRecord::kRunnerFile, 1},
      {4, TypeCode("FWAV"), 7, OperandRecord::kRunnerFileOrSemiGlobal, -1},
      {5, TypeCode("STR#"), 320, OperandRecord::kRunnerSemiGlobal, 1},
      {6, TypeCode("STR#"), 301, OperandRecord::kTreeFile, 2},
      {7, TypeCode("STR#"), 304, OperandRecord::kGlobalFile, 1},
  };
  for (const auto& e : expected) {
    SCOPED_TRACE(e.node);
    const std::vector<OperandRecord> named = at(e.node);
    ASSERT_EQ(named.size(), 1u);
    EXPECT_EQ(named[0].type, e.type);
    EXPECT_EQ(named[0].id, e.id);
    EXPECT_EQ(named[0].scope, e.scope);
    EXPECT_EQ(named[0].element, e.element);
  }
  EXPECT_EQ(found.size(), std::size(expected));
  // Bytes that are no tree name nothing.
  EXPECT_TRUE(ListTreeOperandRecords(std::vector<uint8_t>(5, 0xFF)).empty());
}

TEST_F(TreeOperandCheck, ARecordATreeNamesTakenOutIsDamageOfTheFileThatLooksForIt) {
  const struct {
    const char* what;
    std::pair<ResType, int16_t> leaveOut;
    int ownConstants;
    const char* file;  // the file told, under GameData
    const char* told;
    bool everyLot;     // the global file is damaged
  } cases[] = {
      {"own tuning table", {kTypeBCON, 4096}, 4, "Objects/Thing.iff",
       ": 'BHAV' 4096 (Thing: use) at node 0 names constant 3 of 'BCON' 4096, which the file does not hold", false},
      {"own tuning table one short", {0, 0}, 3, "Objects/Thing.iff",
       ": 'BHAV' 4096 (Thing: use) at node 0 names constant 3 of 'BCON' 4096, which holds 3", false},
      {"shared tuning table", {kTypeBCON, 8192}, 4, "Objects/Thing.iff",
       ": 'BHAV' 4096 (Thing: use) at node 1 names constant 0 of 'BCON' 8192, which its shared tree file does not hold",
       false},
      {"global tuning table", {kTypeBCON, 256}, 4, "Objects/Thing.iff",
       ": 'BHAV' 4096 (Thing: use) at node 2 names constant 0 of 'BCON' 256, which the global file does not hold",
       true},
      {"global tuning table, for the global tree", {kTypeBCON, 256}, 4, "Global/Global.iff",
       ": 'BHAV' 256 (Global: idle) at node 0 names constant 1 of 'BCON' 256, which the file does not hold", true},
      {"shared tuning table, for the shared tree", {kTypeBCON, 8192}, 4, "Global/Shared.iff",
       ": 'BHAV' 8192 (Shared: settle) at node 0 names constant 0 of 'BCON' 8192, which the file does not hold", false},
      {"shared tree called by the shared tree", {kTypeBHAV, 8193}, 4, "Global/Shared.iff",
       ": 'BHAV' 8192 (Shared: settle) at node 1 calls tree 8193, which the file does not hold", false},
      {"own string table", {TypeCode("STR#"), 310}, 4, "Objects/Thing.iff",
       ": 'BHAV' 4096 (Thing: use) at node 3 names string 1 of 'STR#' 310, which the file does not hold", false},
      {"dialog's string table", {TypeCode("STR#"), 301}, 4, "Objects/Thing.iff",
       ": 'BHAV' 4096 (Thing: use) at node 6 names string 2 of 'STR#' 301, which the file does not hold", false},
      {"shared string table", {TypeCode("STR#"), 320}, 4, "Objects/Thing.iff",
       ": 'BHAV' 4096 (Thing: use) at node 5 names string 1 of 'STR#' 320, which its shared tree file does not hold",
       false},
      {"global suit table", {TypeCode("STR#"), 304}, 4, "Objects/Thing.iff",
       ": 'BHAV' 4096 (Thing: use) at node 7 names string 1 of 'STR#' 304, which the global file does not hold", false},
      {"sound", {TypeCode("FWAV"), 7}, 4, "Objects/Thing.iff",
       ": 'BHAV' 4096 (Thing: use) at node 4 names 'FWAV' 7, which neither the file nor its shared tree file holds",
       false},
  };
  {
    Write({0, 0});
    TreeTableServices services(nullptr);
    ObjectFolder folder;
    folder.SetServices(&services);
    folder.Init(root);
    EXPECT_EQ(folder.GetLoadProblems().find("GameData/Objects"), std::string::npos) << folder.GetLoadProblems();
    EXPECT_EQ(folder.GetLoadProblems().find("GameData/Global"), std::string::npos) << folder.GetLoadProblems();
    EXPECT_FALSE(folder.IsDamagedType(kThingGuid));
  }
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir / "GameData");
    Write(c.leaveOut, c.ownConstants);
    TreeTableServices services(nullptr);
    ObjectFolder folder;
    folder.SetServices(&services);
    folder.Init(root);
    const std::string& problems = folder.GetLoadProblems();
    const std::string line = (dir.Path() / "GameData" / c.file).string() + c.told + "\n";
    const size_t first = problems.find(line);
    EXPECT_NE(first, std::string::npos) << problems;
    if (first != std::string::npos) EXPECT_EQ(problems.find(line, first + 1), std::string::npos) << "told once";
    // Its objects are kept off the lots.
    EXPECT_TRUE(folder.IsDamagedType(kThingGuid)) << problems;
    EXPECT_EQ(folder.IsGlobalFileDamaged(), c.everyLot) << problems;
  }
  // Without the interpreter to decode them, nothing is asked of operands.
  fs::remove_all(dir / "GameData");
  Write({kTypeBCON, 4096});
  ObjectFolder folder;
  folder.Init(root);
  EXPECT_EQ(folder.GetLoadProblems().find("'BCON'"), std::string::npos) << folder.GetLoadProblems();
}

}  // namespace
}  // namespace tova
