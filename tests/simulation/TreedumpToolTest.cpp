// The tree dump on the starter content, copied into a scratch data root.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "StarterContent.h"
#include "resfile/IFFResFile2.h"
#include "simulation/TreeTable.h"
#include "simulation/cTreeConstants.h"
#include "support/RunProgram.h"
#include "support/ScratchDir.h"

namespace {

using tova_test::ProgramRun;
using tova_test::RunProgram;
using tova_test::ScratchDir;

// gtest builds a new fixture for each test, so each one compiles the starter content again into
// its own scratch directory.
class TreedumpTool : public ::testing::Test {
 protected:
  void SetUp() override {
    tova_test::CompileStarterContent(root());
  }
  // SetUp compiles into this folder and the tests pass it as --data, so both have to take the path
  // from here.
  std::string root() const { return (dir / "data").string(); }
  ScratchDir dir;
};

}  // namespace

// The entire output is compared, so a change to the starter chair or to the wording of a node has
// to be made here too. Where a node shows two exits, the first is taken on success: node 8 of tree
// 4098 goes to 9 when a Television is found and to 13 when not.
TEST_F(TreedumpTool, PrintsTheChairsTreesOneLineANode) {
  const ProgramRun run = RunProgram("treedump", {"--data", root(), "GameData/Objects/Chair.iff"});
  ASSERT_EQ(run.code, 0) << run.err;
  // In "param param 0" the word param is followed by the default name "param 0", while tree 4098
  // names its parameter and prints "param sitter". The backslashes in the question marks keep a
  // compiler that supports trigraphs from turning the last two and the bracket into another
  // character.
  EXPECT_EQ(run.out,
            "tree 4096 \"Chair: init\"\n"
            "  0: my data slot kinds := 1 -> 1\n"
            "  1: my data placement flags := 259 -> 2\n"
            "  2: my data movement flags := 10 -> 3\n"
            "  3: my data rotation step := 2 -> true\n"
            "tree 4097 \"Chair: main\"\n"
            "  0: param param 0 := 30 -> 1\n"
            "  1: Sleep (for ticks in param param 0) -> 0\n"
            "tree 4098 \"Chair: sit\"\n"
            "  0: Go to routing slot (#0) -> 1 28\n"
            "  1: Snap (3 1) -> 2 27\n"
            "  2: my person data 0 := 1 -> 3\n"
            "  3: param sitter := 1 -> 4\n"
            "  4: Sleep (for ticks in param sitter) -> 5\n"
            "  5: Animate (id 1 from object events:0, name: ?\?\?) -> 6 6\n"
            "  6: local 3 := stack obj id 0 -> 7\n"
            "  7: local 1 := 0 -> 8\n"
            "  8: Set to next (local 1 := next object of type Television) -> 9 13\n"
            "  9: stack obj id 0 := local 1 -> 10\n"
            "  10: Look towards (type 0) -> 11\n"
            "  11: my person data 44 := 0 -> 12\n"
            "  12: stack obj id 0 := local 3 -> 13\n"
            "  13: Set motive change (my motive comfort += constant #Chair tuning Comfort per hour per hr, stop at constant #Chair tuning Comfy at) -> 14\n"
            "  14: local turns := constant #Chair tuning Half-minutes at most -> 15\n"
            "  15: local 2 := 30 -> 16\n"
            "  16: Idle for input (for ticks in param 2, do not allow push) -> 17\n"
            "  17: my data flags flag set? 7 -> 20 18\n"
            "  18: my motive comfort >= constant #Chair tuning Comfy at -> 20 19\n"
            "  19: local turns -- and > 0 -> 15 20\n"
            "  20: Set motive change (clear all) -> 21\n"
            "  21: stack obj id 0 := 0 -> 22\n"
            "  22: Look towards (type 0) -> 23\n"
            "  23: stack obj id 0 := local 3 -> 24\n"
            "  24: my person data 0 := 0 -> 25\n"
            "  25: Animate (id 0 from object events:0, name: ?\?\?) -> 26 26\n"
            "  26: global Stand up (with param 0=0, param 1=0, param 2=0, param 3=0) -> true true\n"
            "  27: semi-global Furniture: settle (with param 0=0, param 1=0, param 2=0, param 3=0) -> false false\n"
            "  28: semi-global Furniture: settle (with param 0=0, param 1=0, param 2=0, param 3=0) -> false false\n"
            "tree 4099 \"Chair: wobbly?\"\n"
            "  0: constant #Chair tuning Wobble <= 25 -> false true\n");
}

TEST_F(TreedumpTool, OneTreeAndTheFailures) {
  // Backslashes and different letter case in the path still find Chair.iff. The number at the end
  // limits the dump to that one tree.
  ProgramRun run = RunProgram("treedump", {"--data", root(), "gamedata\\objects\\CHAIR.IFF", "4097"});
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.out,
            "tree 4097 \"Chair: main\"\n  0: param param 0 := 30 -> 1\n  1: Sleep (for ticks in param param 0) -> 0\n");
  // A request the tool understands but cannot meet ends with code 1 and a message saying why.
  run = RunProgram("treedump", {"--data", root(), "GameData/Objects/Chair.iff", "4200"});
  EXPECT_EQ(run.code, 1);
  EXPECT_NE(run.err.find("no tree 4200"), std::string::npos) << run.err;
  run = RunProgram("treedump", {"--data", root(), "GameData/Objects/Wardrobe.iff"});
  EXPECT_EQ(run.code, 1);
  EXPECT_NE(run.err.find("not an object file"), std::string::npos) << run.err;
  // Code 2 is for a command line the tool does not accept: here one without --data, and one with
  // 12 as the tree number, where 4200 above was looked up and gave 1.
  EXPECT_EQ(RunProgram("treedump", {"GameData/Objects/Chair.iff"}).code, 2);
  EXPECT_EQ(RunProgram("treedump", {"--data", root(), "GameData/Objects/Chair.iff", "12"}).code, 2);
}

// A sound is printed by the name its object file gives it.
TEST_F(TreedumpTool, SoundsPrintTheirNames) {
  const ProgramRun run = RunProgram("treedump", {"--data", root(), "GameData/Objects/Toilet.iff", "4099"});
  ASSERT_EQ(run.code, 0) << run.err;
  // Node 19 is the one this test is about, with toilet_flush printed as the sound; the rest is
  // fixed because the comparison is exact. Nodes 10 to 17 form a loop: node 17 counts local 0 down
  // and returns to 10 while it is above 0, otherwise it goes on to 18.
  EXPECT_EQ(run.out,
            "tree 4099 \"Toilet: use\"\n"
            "  0: my person data 71 := 1 -> 1\n"
            "  1: Go to routing slot (#0) -> 2 23\n"
            "  2: my person data 71 := 0 -> 3\n"
            "  3: Snap (3 1) -> 4 22\n"
            "  4: my person data 0 := 1 -> 5\n"
            "  5: param param 0 := 1 -> 6\n"
            "  6: Sleep (for ticks in param param 0) -> 7\n"
            "  7: Animate (id 1 from object events:0, name: ?\?\?) -> 8 8\n"
            "  8: Set motive change (my motive bladder += constant #Toilet tuning Bladder per hour per hr, stop at constant #Toilet tuning Relieved at) -> 9\n"
            "  9: local 0 := constant #Toilet tuning Half-minutes at most -> 10\n"
            "  10: local 2 := 30 -> 11\n"
            "  11: Idle for input (for ticks in param param 2, do not allow push) -> 12\n"
            "  12: my data flags flag set? 7 -> 13 16\n"
            "  13: my motive bladder <= -99 -> 14 18\n"
            "  14: param param 0 := 30 -> 15\n"
            "  15: Sleep (for ticks in param param 0) -> 16\n"
            "  16: my motive bladder >= constant #Toilet tuning Relieved at -> 18 17\n"
            "  17: local 0 -- and > 0 -> 10 18\n"
            "  18: Set motive change (clear all) -> 19\n"
            "  19: Play sound (toilet_flush, with stack obj as source) -> 20\n"
            "  20: my person data 0 := 0 -> 21\n"
            "  21: Animate (id 0 from object events:0, name: ?\?\?) -> true true\n"
            "  22: my person data 71 := 0 -> false\n"
            "  23: my person data 71 := 0 -> false\n");
}

// Reads the compiled Chair.iff directly with TreeTable and cTreeConstants, without running the
// tool, so a failure here points to the content or the loaders and not to the printing.
TEST_F(TreedumpTool, TheStarterChairHasItsTablesAndNames) {
  IFFResFile2 file;
  ASSERT_EQ(file.Open(root() + "/GameData/Objects/Chair.iff"), 0);
  tova::TreeTable table(16);
  ASSERT_EQ(table.Load(&file, 300), 0);
  EXPECT_EQ(table.LoadedVersion(), 9);
  ASSERT_EQ(table.GetEntryCount(), 2);
  EXPECT_EQ(table.Data().entries[0].name, "Sit");
  // This is the tree dumped above as "Chair: sit"; the check tree 4099 of the second entry is
  // "Chair: wobbly?".
  EXPECT_EQ(table.Data().entries[0].actionTree, 4098);
  EXPECT_EQ(table.Data().entries[0].motives[1].base, 30);
  EXPECT_EQ(table.Data().entries[0].motives[1].range, 10);
  EXPECT_EQ(table.Data().entries[1].name, "!Straighten");
  EXPECT_EQ(table.Data().entries[1].checkTree, 4099);
  tova::cTreeConstants constants;
  // Load needs both the values and the labels, so a result of 0 also shows that the file holds the
  // two resources.
  ASSERT_EQ(constants.Load(&file, 4096), 0);
  ASSERT_EQ(constants.Entries().size(), 6u);
  EXPECT_EQ(constants.Entries()[0].label, "Comfort");
  EXPECT_EQ(constants.Entries()[0].maximum, 100);
  EXPECT_EQ(constants.Entries()[1].value, 10);
  // The last of the six labels, the same text the dump prints after "#Chair tuning" in node 14 of
  // tree 4098.
  EXPECT_EQ(constants.Entries()[5].label, "Half-minutes at most");
  file.Close();
}
