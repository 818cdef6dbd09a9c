// A tree naming by an operand a record that is not where the game looks
// for it (a tuning constant, a string table, a sound) is told at start-up
// as damage of the file whose tree would find nothing, and the objects of
// that file are kept off the lots, instead of a lot that stops on every
// run of the tree with an invalid-constant error.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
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
constexpr uint32_t kOtherGuid = 0x5200;

// A tree as the assembler takes it: its id, label and nodes.
struct TreeText {
  int16_t id;
  const char* label;
  const char* nodes;
};

std::vector<ResourceItem> Trees(std::initializer_list<TreeText> texts) {
  std::string text;
  for (const TreeText& t : texts)
    text += "tree " + std::to_string(t.id) + " \"" + t.label + "\"\n  version 4\n" + t.nodes + "end\n";
  std::vector<ResourceItem> items;
  for (AssembledTree& t : AssembleTrees(text)) items.push_back({kTypeBHAV, t.id, t.label, std::move(t.bytes)});
  return items;
}

ResourceItem Constants(int16_t id, int count) {
  return {kTypeBCON, id, "Tuning", MakeConstants(std::vector<int16_t>(static_cast<size_t>(count), 5), false)};
}

// A tree of one node that returns.
const char* const kReturns = "n0: 2 0 0 0 0 -> true true\n";

// The thing's tree reads constant 3 of its own table, constant 0 of its
// shared file's and of the global one's; shows string 1 of its table 310,
// plays sound 7, calls a tree named by string 1 of its shared file's table
// 320, asks a dialog with message 2 of its table 301 and puts on suit 0
// of the global file's table 304.
const TreeText kThingUse = {4096, "Thing: use", R"(n0: Expression bytes 7 0 3 0 0 1 14 26 -> n1 n1
n1: Expression bytes 7 0 0 32 0 1 14 26 -> n2 n2
n2: Expression bytes 7 0 0 64 0 1 14 26 -> n3 n3
n3: 21 310 1 0 0 -> n4 n4
n4: 23 7 0 0 0 -> n5 n5
n5: 28 320 1 1 0 -> n6 n6
n6: 36 bytes 0 0 2 0 0 0 0 0 -> n7 n7
n7: 6 0 0 0 0 -> true true
)"};
const TreeText kThingRest = {4100, "Thing: rest", kReturns};

// The shared file's tree reads its own constant and calls its tree 8193,
// which asks of whichever object runs it: string 1 of its table 330,
// constant 1 of its table 4096, its sound 9, and its tree 4100; and calls
// the global tree 257, which shows string 1 of that object's table 331.
const TreeText kSharedSettle = {8192, "Shared: settle", R"(n0: Expression bytes 7 0 0 32 0 1 14 26 -> n1 n1
n1: 8193 0 0 0 0 -> true true
)"};
const TreeText kSharedRest = {8193, "Shared: rest", R"(n0: 21 330 1 0 0 -> n1 n1
n1: Expression bytes 7 0 1 0 0 1 14 26 -> n2 n2
n2: 23 9 0 0 0 -> n3 n3
n3: 257 0 0 0 0 -> n4 n4
n4: 4100 0 0 0 0 -> true true
)"};

const TreeText kGlobalIdle = {256, "Global: idle", "n0: Expression bytes 7 0 1 64 0 1 14 26 -> true true\n"};
const TreeText kGlobalGreet = {257, "Global: greet", "n0: 21 331 1 0 0 -> true true\n"};

// A second object running the shared trees from its entry tree, or from
// its entry tree of its own that calls the shared one.
const TreeText kOtherRest = {4100, "Other: rest", kReturns};
const TreeText kOtherUse = {4101, "Other: use", "n0: 8192 0 0 0 0 -> true true\n"};

class TreeOperandCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.Ok());
    root = dir.Path().string() + "/";
  }

  // The data root whole, less what `leaveOut` says (a kind and an id);
  // the second object's file less what `otherLeaveOut` says, its tuning
  // table of `otherConstants`, its entry tree 0 `otherEntry` (4101: its
  // own tree calling the shared one).
  void Write(const std::pair<ResType, int16_t>& leaveOut, int ownConstants = 4,
             const std::pair<ResType, int16_t>& otherLeaveOut = {0, 0}, int otherConstants = 2,
             int16_t otherEntry = 8192) {
    const auto without = [](const std::pair<ResType, int16_t>& out) {
      return [out](std::vector<ResourceItem> items) {
        std::erase_if(items, [&](const ResourceItem& r) { return r.type == out.first && r.id == out.second; });
        return items;
      };
    };
    const auto tablesWithout = [](const std::pair<ResType, int16_t>& out) {
      return [out](std::vector<std::pair<int16_t, std::vector<std::string>>> tables) {
        if (out.first == TypeCode("STR#")) std::erase_if(tables, [&](const auto& t) { return t.first == out.second; });
        return tables;
      };
    };
    const auto keep = without(leaveOut);
    const auto keepTables = tablesWithout(leaveOut);
    const std::vector<ResourceItem> sharedName = {{TypeCode("GLOB"), 1, "", {6, 'S', 'h', 'a', 'r', 'e', 'd'}}};
    const ResourceItem rest = {TypeCode("FWAV"), 9, "Rest", {'r', 'e', 's', 't', 0}};
    std::vector<ResourceItem> thing = Trees({kThingUse, kThingRest});
    ObjectDefinitionRecord thingRecord = tova_test::MakeRecord(kThingGuid);
    thingRecord.SetFunctionEntry(0, 8192);
    thing.push_back(tova_test::Objd(128, "Thing", thingRecord));
    thing.push_back(sharedName[0]);
    thing.push_back(Constants(4096, ownConstants));
    thing.push_back({TypeCode("FWAV"), 7, "Door", {'d', 'o', 'o', 'r', 0}});
    thing.push_back(rest);
    WriteIff(dir / "GameData/Objects/Thing.iff", keep(thing),
             keepTables({{310, {"Hello"}}, {301, {"Title", "Asked"}}, {330, {"Rest"}}, {331, {"Greet"}}}));
    std::vector<ResourceItem> other = Trees({kOtherRest});
    if (otherEntry == 4101)
      for (ResourceItem& tree : Trees({kOtherUse})) other.push_back(std::move(tree));
    ObjectDefinitionRecord otherRecord = tova_test::MakeRecord(kOtherGuid);
    otherRecord.SetFunctionEntry(0, otherEntry);
    other.push_back(tova_test::Objd(128, "Other", otherRecord));
    other.push_back(sharedName[0]);
    other.push_back(Constants(4096, otherConstants));
    other.push_back(rest);
    WriteIff(dir / "GameData/Objects/Other.iff", keep(without(otherLeaveOut)(other)),
             keepTables(tablesWithout(otherLeaveOut)({{330, {"Rest"}}, {331, {"Greet"}}})));
    std::vector<ResourceItem> shared = Trees({kSharedSettle, kSharedRest});
    shared.push_back(Constants(8192, 1));
    WriteIff(dir / "GameData/Global/Shared.iff", keep(shared), keepTables({{320, {"Shared: rest"}}}));
    std::vector<ResourceItem> global = Trees({kGlobalIdle, kGlobalGreet});
    for (ResourceItem& tree : tova_test::GlobalFileTrees()) global.push_back(std::move(tree));
    global.push_back(Constants(256, 2));
    auto tables = tova_test::GlobalFileTables();
    tables.push_back({304, {"Suit"}});
    WriteIff(dir / "GameData/Global/Global.iff", keep(global), keepTables(tables));
  }

  // A row of a table: the data root written anew as `Write` takes it, and
  // the catalogue started on it with the interpreter's services, as a
  // player's game starts; what it told.
  const std::string& Start(const std::pair<ResType, int16_t>& leaveOut, int ownConstants = 4,
                           const std::pair<ResType, int16_t>& otherLeaveOut = {0, 0}, int otherConstants = 2,
                           int16_t otherEntry = 8192) {
    fs::remove_all(dir / "GameData");
    Write(leaveOut, ownConstants, otherLeaveOut, otherConstants, otherEntry);
    folder.reset();
    services = std::make_unique<TreeTableServices>(nullptr);
    folder = std::make_unique<ObjectFolder>();
    folder->SetServices(services.get());
    folder->Init(root);
    return folder->GetLoadProblems();
  }

  // The line `told` of the file (under GameData) is in the start's
  // problems, once.
  void ExpectToldOnce(const std::string& file, const std::string& told) const {
    const std::string& problems = folder->GetLoadProblems();
    const std::string line = (dir.Path() / "GameData" / file).string() + told + "\n";
    const size_t first = problems.find(line);
    EXPECT_NE(first, std::string::npos) << problems;
    if (first != std::string::npos) EXPECT_EQ(problems.find(line, first + 1), std::string::npos) << "told once";
  }

  tova_test::ScratchDir dir;
  std::string root;
  std::unique_ptr<TreeTableServices> services;
  std::unique_ptr<ObjectFolder> folder;
};

TEST_F(TreeOperandCheck, TheWalkListsWhatEachPrimitiveNamesWhereItLooks) {
  const std::vector<OperandRecord> found = ListTreeOperandRecords(Trees({kThingUse}).at(0).bytes);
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
    const std::string& problems = Start({0, 0});
    EXPECT_EQ(problems.find("GameData/Objects"), std::string::npos) << problems;
    EXPECT_EQ(problems.find("GameData/Global"), std::string::npos) << problems;
    EXPECT_FALSE(folder->IsDamagedType(kThingGuid));
  }
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string& problems = Start(c.leaveOut, c.ownConstants);
    ExpectToldOnce(c.file, c.told);
    // Its objects are kept off the lots.
    EXPECT_TRUE(folder->IsDamagedType(kThingGuid)) << problems;
    EXPECT_EQ(folder->IsGlobalFileDamaged(), c.everyLot) << problems;
  }
  // Without the interpreter to decode them, nothing is asked of operands.
  fs::remove_all(dir / "GameData");
  Write({kTypeBCON, 4096});
  ObjectFolder plain;
  plain.Init(root);
  EXPECT_EQ(plain.GetLoadProblems().find("'BCON'"), std::string::npos) << plain.GetLoadProblems();
}

// A shared or global tree asks its records of whichever object runs it:
// each object file that runs it is checked for them, and only the one
// that lacks one is told and kept off the lots.
TEST_F(TreeOperandCheck, ARecordASharedTreeAsksOfItsCallerIsDamageOfTheCallerThatLacksIt) {
  const struct {
    const char* what;
    std::pair<ResType, int16_t> leaveOut;  // of the second object's file
    int constants;
    int16_t entry;
    const char* told;  // of the second object's file; null: nothing
  } cases[] = {
      {"caller's string table", {TypeCode("STR#"), 330}, 2, 8192,
       ": 'BHAV' 8193 (Shared: rest) of its shared tree file at node 0 names string 1 of 'STR#' 330, which the file "
       "does not hold"},
      {"caller's tuning table one short", {0, 0}, 1, 8192,
       ": 'BHAV' 8193 (Shared: rest) of its shared tree file at node 1 names constant 1 of 'BCON' 4096, which holds 1"},
      {"caller's tuning table", {kTypeBCON, 4096}, 2, 8192,
       ": 'BHAV' 8193 (Shared: rest) of its shared tree file at node 1 names constant 1 of 'BCON' 4096, which the file "
       "does not hold"},
      {"caller's sound", {TypeCode("FWAV"), 9}, 2, 8192,
       ": 'BHAV' 8193 (Shared: rest) of its shared tree file at node 2 names 'FWAV' 9, which neither the file nor its "
       "shared tree file holds"},
      {"caller's tree", {kTypeBHAV, 4100}, 2, 8192,
       ": 'BHAV' 8193 (Shared: rest) of its shared tree file at node 4 calls tree 4100, which the file does not hold"},
      {"caller's string table, for the shared tree its own tree calls", {TypeCode("STR#"), 330}, 2, 4101,
       ": 'BHAV' 8193 (Shared: rest) of its shared tree file at node 0 names string 1 of 'STR#' 330, which the file "
       "does not hold"},
      {"caller's string table, for the global tree a shared one calls", {TypeCode("STR#"), 331}, 2, 8192,
       ": 'BHAV' 257 (Global: greet) of the global file at node 0 names string 1 of 'STR#' 331, which the file does "
       "not hold"},
      {"caller's string table, for the global tree its entry runs", {TypeCode("STR#"), 331}, 2, 257,
       ": 'BHAV' 257 (Global: greet) of the global file at node 0 names string 1 of 'STR#' 331, which the file does "
       "not hold"},
      {"a table of a caller that runs no shared tree", {TypeCode("STR#"), 330}, 2, 0, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string& problems = Start({0, 0}, 4, c.leaveOut, c.constants, c.entry);
    // The caller that holds the records is not told, nor are the shared
    // and global files.
    EXPECT_EQ(problems.find("Thing.iff"), std::string::npos) << problems;
    EXPECT_EQ(problems.find("GameData/Global"), std::string::npos) << problems;
    EXPECT_FALSE(folder->IsDamagedType(kThingGuid)) << problems;
    EXPECT_FALSE(folder->IsGlobalFileDamaged()) << problems;
    if (c.told == nullptr) {
      EXPECT_EQ(problems.find("Other.iff"), std::string::npos) << problems;
      EXPECT_FALSE(folder->IsDamagedType(kOtherGuid)) << problems;
      continue;
    }
    ExpectToldOnce("Objects/Other.iff", c.told);
    EXPECT_EQ(problems.find("Other.iff", problems.find("Other.iff") + 1), std::string::npos) << "one line" << problems;
    EXPECT_TRUE(folder->IsDamagedType(kOtherGuid)) << problems;
  }
}

}  // namespace
}  // namespace tova
