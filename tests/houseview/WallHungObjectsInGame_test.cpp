// Doors, windows and pictures are drawn with the wall they hang in, whatever
// a player does in build mode: in each wall mode, picking any of the build
// tools and going back to live mode leaves the walls in the mode the panel
// shows and the front door and the kitchen's picture drawn as before, whole
// on standing walls and lowered with lowered ones.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/TovaWindowScriptTest.h"

namespace {

// Starter lot 1's front door and the picture on the kitchen's left wall.
constexpr int kHungDoor = 2, kHungPicture = 18;

struct ModeCase {
  const char* button;
  int wallMode;
};

class WallHungObjectsInGame : public tova_test::TovaScriptTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(WallHungObjectsInGame, EveryToolLeavesThemDrawnWithTheirWall) {
  const ModeCase c = GetParam();
  const std::string prints = "print wallmode\nprint objectrect " + std::to_string(kHungDoor) +
                             "\nprint objectrect " + std::to_string(kHungPicture) + "\n";
  std::string script = "ticks 30\nkey f3\nticks 3\npress " + std::string(c.button) + "\nticks 5\nkey f1\nticks 10\n" + prints;
  for (int tool = 66; tool <= 77; ++tool)
    script += "key f3\nticks 3\npress tool" + std::to_string(tool) + "\nticks 5\nkey f1\nticks 10\n" + prints;
  const tova_test::ProgramRun run = PlayScript(script, {"-house:1", "-freewill", "off"});
  ASSERT_EQ(run.code, 0) << run.err;
  const std::vector<std::string> states = LinesStartingWith(run.out, "state ");
  ASSERT_EQ(states.size(), 3u * 13u) << run.out;
  EXPECT_EQ(states[0], "state wallmode " + std::to_string(c.wallMode));
  for (size_t i = 3; i < states.size(); i += 3) {
    const std::string tool = "after tool" + std::to_string(66 + static_cast<int>(i / 3) - 1);
    EXPECT_EQ(states[i], states[0]) << tool;
    EXPECT_EQ(states[i + 1], states[1]) << tool << ": the front door";
    EXPECT_EQ(states[i + 2], states[2]) << tool << ": the picture";
  }
}

INSTANTIATE_TEST_SUITE_P(Play, WallHungObjectsInGame,
                         ::testing::Values(ModeCase{"wallsup", 1}, ModeCase{"wallsdown", 2}, ModeCase{"cutaway", 4}),
                         [](const ::testing::TestParamInfo<ModeCase>& info) { return std::string(info.param.button); });

// Standing walls show the door whole and the picture; lowered ones the
// foot of the door only, and no picture above their cut.
using WallHungObjectsWithTheirWalls = tova_test::TovaScriptTest;

TEST_F(WallHungObjectsWithTheirWalls, GoDownWithTheWallsAndComeBackUp) {
  const std::string prints = "print objectrect " + std::to_string(kHungDoor) + "\nprint objectrect " +
                             std::to_string(kHungPicture) + "\n";
  const tova_test::ProgramRun run = PlayScript(
      "ticks 30\nkey f3\nticks 3\npress wallsup\nticks 5\n" + prints + "press wallsdown\nticks 5\npress tool70\nticks 5\n" +
          prints + "press wallsup\nticks 5\n" + prints,
      {"-house:1", "-freewill", "off"});
  ASSERT_EQ(run.code, 0) << run.err;
  const std::vector<std::string> states = LinesStartingWith(run.out, "state ");
  ASSERT_EQ(states.size(), 6u) << run.out;
  int up[4] = {}, down[4] = {};
  ASSERT_EQ(std::sscanf(states[0].c_str(), "state objectrect 2 %d %d %d %d", &up[0], &up[1], &up[2], &up[3]), 4);
  ASSERT_EQ(std::sscanf(states[2].c_str(), "state objectrect 2 %d %d %d %d", &down[0], &down[1], &down[2], &down[3]), 4);
  EXPECT_NE(states[1], "state objectrect 18 none") << "the picture hangs on the standing wall";
  EXPECT_EQ(down[3], up[3]) << "the lowered door keeps its foot";
  EXPECT_LT(down[3] - down[1], (up[3] - up[1]) / 2) << "the door goes down with its wall";
  EXPECT_EQ(states[3], "state objectrect 18 none") << "no picture above the lowered wall";
  EXPECT_EQ(states[4], states[0]) << "the door whole again";
  EXPECT_EQ(states[5], states[1]) << "the picture back";
}

}  // namespace
