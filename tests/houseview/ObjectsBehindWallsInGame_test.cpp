// A kitchen counter stands inside lot 5's outside wall, against it. Turned
// so that the wall stands between the player and the counter, no pixel of
// the counter shows through the wall's outside face at any zoom, at noon or
// at night: the counter's rectangle holds wall and no tan, and a click finds
// no point of the counter to pick. Turned the other way the counter shows.
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "platform/PngFile.h"
#include "support/TovaScriptTest.h"

namespace {

// Lot 5's pine counter.
constexpr int kCounter = 36;

struct CounterView {
  const char* name;
  int rotation;
  int zoomIns;
  const char* scroll;  // script lines that bring the counter into the view
  int hour;            // -1: the lot's morning
  bool behindWall;
  // The wall in front is white outside, so that a tan pixel on it can only
  // be the counter's (the other outside walls are papered in cream and red).
  bool whiteWall;
};

class ObjectsBehindWallsInGame : public tova_test::TovaScriptTest,
                                 public ::testing::WithParamInterface<CounterView> {};

// The counter's colours, lit or dark: red above green and well above blue.
// The wall's paint is grey to white, the window's frame grey, and the
// sunlit lawn olive, its red no higher than its green.
bool Tan(const uint8_t* p) { return p[0] >= p[1] + 10 && p[0] >= p[2] + 40; }

TEST_P(ObjectsBehindWallsInGame, TheWallHidesTheCounterBehindIt) {
  const CounterView c = GetParam();
  std::string script = "ticks 30\npress speed0\n";
  if (c.hour >= 0) script += "console set_hour " + std::to_string(c.hour) + "\nticks 3\n";
  script += "key home\nkey home\nkey home\n";
  for (int i = 0; i < c.zoomIns; ++i) script += "press zoomin\n";
  script += "ticks 3\nconsole rotation " + std::to_string(c.rotation) + "\n" + c.scroll;
  // The pointer in the middle of the view, over nothing it would highlight.
  script += "move 400 300\nticks 3\nprint objectrect " + std::to_string(kCounter) + "\nprint objectpoint " +
            std::to_string(kCounter) + "\n";
  const std::string dump = (mScratch / "counter.png").string();
  const tova_test::ProgramRun run = PlayScript(script, {"-house:5", "-freewill", "off", "--dump", dump});
  ASSERT_EQ(run.code, 0) << run.err;

  int left = 0, top = 0, right = 0, bottom = 0;
  const std::vector<std::string> rects = LinesStartingWith(run.out, "state objectrect ");
  ASSERT_EQ(rects.size(), 1u) << run.out;
  ASSERT_EQ(std::sscanf(rects[0].c_str(), "state objectrect %*d %d %d %d %d", &left, &top, &right, &bottom), 4)
      << run.out;
  // The counter was drawn where the player sees, inside the picture and
  // above the panel.
  ASSERT_GE(left, 0) << rects[0];
  ASSERT_GE(top, 0) << rects[0];
  ASSERT_LE(right, 800) << rects[0];
  ASSERT_LE(bottom, 490) << rects[0];

  const std::vector<std::string> points = LinesStartingWith(run.out, "state objectpoint ");
  ASSERT_EQ(points.size(), 1u) << run.out;
  const std::optional<platform::Image> picture = platform::ReadPngFile(dump);
  ASSERT_TRUE(picture.has_value());
  int tan = 0;
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x) tan += Tan(picture->At(x, y));
  if (c.behindWall) {
    EXPECT_EQ(points[0], "state objectpoint " + std::to_string(kCounter) + " none") << "a point of it shows";
    if (c.whiteWall) EXPECT_EQ(tan, 0) << "tan pixels on the wall in front of the counter";
  } else {
    EXPECT_NE(points[0], "state objectpoint " + std::to_string(kCounter) + " none") << "the counter is hidden";
  }
}

constexpr const char* kNoScroll = "";
constexpr const char* kToTheWall = "move 790 10\nticks 10\n";

INSTANTIATE_TEST_SUITE_P(
    Play, ObjectsBehindWallsInGame,
    ::testing::Values(CounterView{"HalfTurnFar", 2, 0, kNoScroll, -1, true, true},
                      CounterView{"HalfTurnMiddle", 2, 1, kToTheWall, -1, true, true},
                      CounterView{"HalfTurnMiddleAtNight", 2, 1, kToTheWall, 22, true, true},
                      CounterView{"HalfTurnNear", 2, 2, "key right\nkey right\nkey right\nkey right\nkey down\nkey down\n"
                                                        "key down\nkey down\n", -1, true, true},
                      CounterView{"ThreeQuartersFar", 3, 0, kNoScroll, -1, true, false},
                      CounterView{"ThreeQuartersMiddle", 3, 1, kNoScroll, -1, true, false},
                      CounterView{"ThreeQuartersNear", 3, 2, "key left\nkey left\nkey left\nkey left\nkey down\n"
                                                             "key down\nkey down\n", -1, true, false},
                      CounterView{"QuarterTurnInFront", 1, 0, kToTheWall, -1, false, false}),
    [](const ::testing::TestParamInfo<CounterView>& info) { return std::string(info.param.name); });

}  // namespace
