// A turn of the lot view keeps the tile at its centre: four quarter turns
// either way bring a player back to the tile they looked at, from the
// middle of the lot and from near each of its edges, at zoom 2 where the
// view is held back at the edges.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/TovaWindowScriptTest.h"

namespace {

struct TurnCase {
  int x, y;  // the screen point right-clicked to centre the view
  bool window;
};

class TurnKeepsCentre : public tova_test::TovaWindowScriptTest, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(TurnKeepsCentre, FourTurnsEitherWayComeBackToTheTileLookedAt) {
  const TurnCase c = GetParam();
  std::string script = "ticks 10\npress zoomin\nticks 5\nprint zoom\nrclick " + std::to_string(c.x) + " " +
                       std::to_string(c.y) + "\nticks 80\nprint viewcentre\n";
  for (const char* way : {"rotateright", "rotateleft"}) {
    for (int i = 0; i < 4; ++i) script += std::string("press ") + way + "\nticks 5\nprint viewcentre\n";
  }
  const tova_test::ProgramRun run = Play(c.window, script, {"-house:1", "-freewill", "off"});
  ASSERT_EQ(run.code, 0) << run.err;
  const std::vector<std::string> states = States(run.out);
  ASSERT_EQ(states.size(), 10u) << run.out;
  EXPECT_EQ(states[0], "state zoom 2");
  const std::string start = states[1];
  ASSERT_NE(start, "state viewcentre none");
  // Every turn looks at the same lot tile while nothing else moves the view
  // (a view held at an edge may show a neighbour between the turns).
  EXPECT_EQ(states[5], start) << "four turns to the right";
  EXPECT_EQ(states[9], start) << "four turns to the left";
}

// A turn while the view still scrolls to a right click's tile, and one back,
// leave the view on that tile, as when the scroll had ended first. Paused:
// nobody walking moves the view.
class TurnDuringScroll : public tova_test::TovaWindowScriptTest, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(TurnDuringScroll, KeepsTheTileTheRightClickCentres) {
  const TurnCase c = GetParam();
  const std::string click = "ticks 10\npress speed0\npress zoomin\nticks 5\nrclick " + std::to_string(c.x) + " " +
                            std::to_string(c.y) + "\n";
  const tova_test::ProgramRun still = Play(c.window, click + "ticks 80\nprint viewcentre\n", {"-house:1"});
  ASSERT_EQ(still.code, 0) << still.err;
  const tova_test::ProgramRun turned =
      Play(c.window,
           click + "ticks 3\npress rotateright\nticks 80\nprint rotation\nprint viewcentre\npress rotateleft\nticks 5\n"
                   "print viewcentre\n",
           {"-house:1"});
  ASSERT_EQ(turned.code, 0) << turned.err;
  const std::vector<std::string> target = States(still.out), states = States(turned.out);
  ASSERT_EQ(target.size(), 1u) << still.out;
  ASSERT_EQ(states.size(), 3u) << turned.out;
  ASSERT_NE(target[0], "state viewcentre none");
  EXPECT_EQ(states[0], "state rotation 1");
  int x0 = -1, y0 = -1, x1 = -1, y1 = -1;
  ASSERT_EQ(std::sscanf(target[0].c_str(), "state viewcentre %d %d", &x0, &y0), 2);
  ASSERT_EQ(std::sscanf(states[1].c_str(), "state viewcentre %d %d", &x1, &y1), 2) << turned.out;
  // Turned, the tile or (a view held at an edge) its neighbour.
  EXPECT_LE(std::abs(x1 - x0), 1) << target[0] << " turned: " << states[1];
  EXPECT_LE(std::abs(y1 - y0), 1) << target[0] << " turned: " << states[1];
  EXPECT_EQ(states[2], target[0]) << "turned back";
}

INSTANTIATE_TEST_SUITE_P(Play, TurnDuringScroll,
                         ::testing::Values(TurnCase{400, 200, false}, TurnCase{700, 380, false},
                                           TurnCase{100, 380, false}, TurnCase{700, 380, true}),
                         [](const ::testing::TestParamInfo<TurnCase>& info) {
                           return "At" + std::to_string(info.param.x) + "_" + std::to_string(info.param.y) +
                                  (info.param.window ? "_Window" : "_Headless");
                         });

// The middle of the lot and near each of its four edges at zoom 2; in a
// real window once.
INSTANTIATE_TEST_SUITE_P(Play, TurnKeepsCentre,
                         ::testing::Values(TurnCase{400, 200, false}, TurnCase{100, 100, false},
                                           TurnCase{700, 100, false}, TurnCase{100, 380, false},
                                           TurnCase{700, 380, false}, TurnCase{100, 100, true}),
                         [](const ::testing::TestParamInfo<TurnCase>& info) {
                           return "At" + std::to_string(info.param.x) + "_" + std::to_string(info.param.y) +
                                  (info.param.window ? "_Window" : "_Headless");
                         });

}  // namespace
