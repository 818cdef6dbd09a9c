// An object file whose own interaction plays an animation of the object
// that its tables do not name (the grown-ups' 'STR#' 129, the children's
// 130) is told at start-up by its name, and its types refused; what cannot
// be sure to play the object's animation (the stack object changed first,
// the number taken from a parameter, an interaction not offered to that
// age) is not judged.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "gamedata/BehaviorAssembler.h"
#include "gamedata/CatalogFixture.h"
#include "gamedata/CatalogueServices.h"
#include "gamedata/ObjectFolder.h"
#include "support/ScratchDir.h"

namespace tova {
namespace {

using tova_test::ResourceItem;

constexpr uint32_t kBedGuid = 0x5000;

// The interpreter's reading of the bed's interaction table: one entry,
// "Sleep", running tree 4096, offered as its flags say.
class SleepServices : public CatalogueServices {
 public:
  explicit SleepServices(int32_t flags) : flags_(flags) {}
  std::unique_ptr<TreeTableData> LoadTreeTable(iResFile&, ResId) override {
    auto table = std::make_unique<TreeTableData>();
    TreeTableEntry sleep;
    sleep.actionTree = 4096;
    sleep.flags = flags_;
    table->entries.push_back(sleep);
    return table;
  }

 private:
  int32_t flags_;
};

std::vector<ResourceItem> Trees(const std::string& text) {
  std::vector<ResourceItem> items;
  for (const AssembledTree& t : AssembleTrees(text)) items.push_back({TypeCode("BHAV"), t.id, t.label, t.bytes});
  return items;
}

// Lies down: animation 1 of the bed's, on the bed itself.
constexpr const char* kLiesDown =
    "tree 4096 \"Sleep\"\n  version 4\n"
    "n0: 44 bytes 1 0 0 0 0 1 0 0 -> true true\n"
    "end\n";

TEST(InteractionAnimations, AreToldWhenTheTablesTheGameReadsDoNotNameThem) {
  using Tables = std::vector<std::pair<int16_t, std::vector<std::string>>>;
  const Tables both = {{129, {"", "a2o-lying"}}, {130, {"", "c2o-lying"}}};
  struct Row {
    const char* what;
    std::string trees;
    int32_t flags;  // the entry's
    Tables tables;
    std::string told;  // the file's line after its path, or "" when whole
  };
  const std::vector<Row> rows = {
      {"both tables name it", kLiesDown, 0, both, ""},
      {"the grown-ups' table taken out", kLiesDown, 0, {both[1]},
       "'BHAV' 4096 (Sleep) at node 0 plays a grown-up's animation 1 from 'STR#' 129, which the file does not hold"},
      {"the children's entry blank", kLiesDown, 0, {both[0], {130, {"", ""}}},
       "'BHAV' 4096 (Sleep) at node 0 plays a child's animation 1, which 'STR#' 130 does not name"},
      {"a number past the table's end",
       "tree 4096 \"Sleep\"\n  version 4\nn0: 44 bytes 2 0 0 0 0 1 0 0 -> true true\nend\n", 0, both,
       "'BHAV' 4096 (Sleep) at node 0 plays a grown-up's animation 2, which 'STR#' 129 does not name"},
      {"played in a tree the interaction calls",
       "tree 4096 \"Sleep\"\n  version 4\nn0: 2 bytes 0 0 1 0 0 5 8 7 -> n1 n1\nn1: 4097 0 0 0 0 -> true true\nend\n"
       "tree 4097 \"Lie down\"\n  version 4\nn0: 44 bytes 1 0 0 0 0 1 0 0 -> true true\nend\n",
       0, {both[1]},
       "'BHAV' 4097 (Lie down) at node 0 plays a grown-up's animation 1 from 'STR#' 129, which the file does not hold"},
      {"not offered to children", kLiesDown, 0x10, {both[0]}, ""},
      {"not offered to grown-ups", kLiesDown, 0x40, {both[1]}, ""},
      {"only pushed by trees", kLiesDown, 0x80, {both[1]}, ""},
      {"the stack object changed first",
       "tree 4096 \"Sleep\"\n  version 4\nn0: 2 bytes 0 0 0 0 0 5 10 9 -> n1 n1\n"
       "n1: 44 bytes 1 0 0 0 0 1 0 0 -> true true\nend\n",
       0, {both[1]}, ""},
      {"a primitive that may change it first",
       "tree 4096 \"Sleep\"\n  version 4\nn0: 31 bytes 0 0 0 0 0 0 0 0 -> n1 n1\n"
       "n1: 44 bytes 1 0 0 0 0 1 0 0 -> true true\nend\n",
       0, {both[1]}, ""},
      {"the number from a parameter",
       "tree 4096 \"Sleep\"\n  version 4\nn0: 44 bytes 0 0 0 0 4 1 0 0 -> true true\nend\n", 0, {both[1]}, ""},
      {"a file made without animation tables", kLiesDown, 0, {}, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    tova_test::ScratchDir dir;
    ASSERT_TRUE(dir.Ok());
    tova_test::WriteIff(dir / "GameData/Global/Global.iff", tova_test::GlobalFileTrees(), tova_test::GlobalFileTables());
    ObjectDefinitionRecord bed = tova_test::MakeRecord(kBedGuid);
    bed.SetWord(ObjectDefinitionRecord::kTreeTableId, 300);
    std::vector<ResourceItem> items = Trees(row.trees);
    items.push_back(tova_test::Objd(128, "Bed", bed));
    items.push_back({TypeCode("TTAB"), 300, "Bed interactions", {1}});
    const std::filesystem::path path = dir / "GameData/Objects/Bed.iff";
    tova_test::WriteIff(path, items, row.tables);
    ASSERT_NO_FATAL_FAILURE(tova_test::WriteInteractionName(path, 300, "Sleep"));
    SleepServices services(row.flags);
    ObjectFolder folder;
    folder.SetServices(&services);
    folder.Init(dir.Path().string() + "/");
    const std::string& problems = folder.GetLoadProblems();
    const std::string line = path.string() + ": " + row.told + "\n";
    if (row.told.empty()) {
      EXPECT_EQ(problems.find(path.string()), std::string::npos) << problems;
      EXPECT_FALSE(folder.IsDamagedType(kBedGuid));
    } else {
      EXPECT_NE(problems.find(line), std::string::npos) << problems;
      EXPECT_TRUE(folder.IsDamagedType(kBedGuid));
    }
  }
}

}  // namespace
}  // namespace tova
