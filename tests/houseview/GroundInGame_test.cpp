// The lot's ground as a player sees it in the game at the highest terrain
// detail: at every zoom, by day and by night, headless and in a real window,
// the view holds no pixel of the grey (at night near black) void round the
// lot, the lawn and the ground beyond it are green grass with the grain of
// its blades, and neither the lawn nor the floors carry the marks of the
// map tiles (a pink pixel every fourth row).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/PngFile.h"
#include "support/TovaWindowScriptTest.h"

namespace {

struct GroundCase {
  int zoom;
  int rotation;
  int hour;
  bool window;
};

std::string GroundCaseName(const ::testing::TestParamInfo<GroundCase>& info) {
  return "Zoom" + std::to_string(info.param.zoom) + "_Turn" + std::to_string(info.param.rotation) + "_Hour" + std::to_string(info.param.hour) +
         (info.param.window ? "_Window" : "_Headless");
}

class GroundInGame : public tova_test::TovaWindowScriptTest, public ::testing::WithParamInterface<GroundCase> {
 protected:
  void SetUp() override {
    TovaWindowScriptTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(UseFixtureLots({1}));
  }

  // The view above the control panel.
  static constexpr int kViewBottom = 400;

  static bool Grey(const uint8_t* p, int level) {
    // The void's colours pass through the 16-bit view: within a step of it.
    return std::abs(p[0] - level) <= 8 && std::abs(p[1] - level) <= 4 && std::abs(p[2] - level) <= 8 &&
           p[0] == p[2];
  }
};

TEST_P(GroundInGame, TheViewIsGroundToItsEdgesAndTheLawnIsGrass) {
  const GroundCase c = GetParam();
  const std::string picture = (mScratch / "ground.png").string();
  std::string script = "console set_hour " + std::to_string(c.hour) + "\nticks 5\n";
  for (int z = 1; z < c.zoom; ++z) script += "press zoomin\nticks 5\n";
  for (int r = 0; r < c.rotation; ++r) script += "press rotateright\nticks 5\n";
  script += "ticks 10\n";
  const tova_test::ProgramRun run =
      Play(c.window, script, {"-house:1", "-freewill", "off", "-terrdtl", "2", "--dump", picture});
  ASSERT_EQ(run.code, 0) << run.err;
  const std::optional<platform::Image> image = platform::ReadPngFile(picture);
  ASSERT_TRUE(image);
  ASSERT_GE(image->height, kViewBottom);

  const int voidLevel = c.hour == 12 ? 0x73 : 0x1A;
  int green = 0, pinkMarks = 0, total = 0;
  double sum = 0, squares = 0;
  int lawn = 0;
  for (int y = 0; y < kViewBottom; ++y)
    for (int x = 0; x < image->width; ++x) {
      const uint8_t* p = image->At(x, y);
      ++total;
      // The map tiles' pink mark (255, 128, 128) through the 16-bit view.
      pinkMarks += p[0] >= 0xF0 && std::abs(p[1] - 0x80) <= 6 && std::abs(p[2] - 0x80) <= 6;
      if (p[1] > p[0] && p[1] > p[2]) {
        ++green;
        const double luma = 0.3 * p[0] + 0.59 * p[1] + 0.11 * p[2];
        sum += luma;
        squares += luma * luma;
        ++lawn;
      }
    }
  // The void was whole regions of its colour: no 4 x 4 block of it is left
  // (a lone pixel of that grey may belong to anything drawn).
  int voidBlocks = 0;
  for (int y = 0; y + 4 <= kViewBottom; y += 4)
    for (int x = 0; x + 4 <= image->width; x += 4) {
      bool all = true;
      for (int dy = 0; dy < 4 && all; ++dy)
        for (int dx = 0; dx < 4 && all; ++dx) all = Grey(image->At(x + dx, y + dy), voidLevel);
      voidBlocks += all;
    }
  EXPECT_EQ(voidBlocks, 0) << "the ground reaches the view's edges";
  EXPECT_EQ(pinkMarks, 0) << "no map-tile marks on the lawn or the floors";
  EXPECT_GT(green, total / 2) << "most of the view is green ground";
  ASSERT_GT(lawn, 0);
  const double mean = sum / lawn, spread = std::sqrt(std::max(0.0, squares / lawn - mean * mean));
  EXPECT_GT(spread, 4.0) << "the grass has the grain of its blades, not one flat colour";
}

std::vector<GroundCase> GroundCases() {
  std::vector<GroundCase> cases;
  // Every zoom by day and by night, each at two quarter turns.
  for (int zoom = 1; zoom <= 3; ++zoom)
    for (int hour : {12, 22}) cases.push_back({zoom, (zoom + (hour == 22 ? 1 : 0)) % 4, hour, false});
  // In a real window: the farthest zoom by day, the nearest by night.
  cases.push_back({1, 0, 12, true});
  cases.push_back({3, 3, 22, true});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Play, GroundInGame, ::testing::ValuesIn(GroundCases()), GroundCaseName);

}  // namespace
