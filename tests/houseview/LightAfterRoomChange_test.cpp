// The lot's light after a room comes and goes in build mode: on starter lot 1
// at noon, a room drawn by a Shift drag with the walls tool and then undone,
// undone and redone and undone again, or its four walls erased with Ctrl
// held, leaves the garden, its pool and the house looking as they did
// before, pixel for pixel; none of the tiles keeps the light of a room that
// is no longer there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/PngFile.h"
#include "support/TovaScriptTest.h"

namespace {

class LightAfterRoomChange : public tova_test::TovaScriptTest {
 protected:
  // Lot 1 at noon in build mode with the walls tool, the pointer on an open
  // tile, after the edit; the picture and the screen points of the pool's
  // corner tiles.
  struct Shot {
    platform::Image image;
    std::vector<std::pair<int, int>> pool;
    int personLeft = 0, personTop = 0, personRight = 0, personBottom = 0;
  };
  std::optional<Shot> After(const std::string& edit, const std::string& name) {
    const std::string picture = (mScratch / (name + ".png")).string();
    const std::string script =
        "ticks 30\npress speed0\nconsole set_hour 12\nticks 30\npress mode0\nticks 5\npress tool70\npress build0\n" +
        edit + "tilemove 10 20\nticks 10\nprint tilepoint 15 4\nprint tilepoint 18 4\nprint tilepoint 15 6\n" +
        "print tilepoint 18 6\nprint objectrect selected\n";
    const tova_test::ProgramRun run = PlayScript(script, {"-house:1", "-freewill", "off", "--dump", picture});
    EXPECT_EQ(run.code, 0) << run.err;
    if (run.code != 0) return std::nullopt;
    Shot shot;
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);) {
      int x = 0, y = 0, sx = 0, sy = 0;
      if (std::sscanf(line.c_str(), "state tilepoint %d %d %d %d", &x, &y, &sx, &sy) == 4) shot.pool.emplace_back(sx, sy);
      std::sscanf(line.c_str(), "state objectrect selected %d %d %d %d", &shot.personLeft, &shot.personTop,
                  &shot.personRight, &shot.personBottom);
    }
    EXPECT_EQ(shot.pool.size(), 4u) << run.out;
    std::optional<platform::Image> image = platform::ReadPngFile(picture);
    EXPECT_TRUE(image);
    if (!image || shot.pool.size() != 4) return std::nullopt;
    shot.image = std::move(*image);
    return shot;
  }
};

TEST_F(LightAfterRoomChange, ARoomGoneLeavesEveryTileAsLitAsBefore) {
  const std::optional<Shot> before = After("", "before");
  ASSERT_TRUE(before);
  const std::string room = "hold shift\ntiledrag 2 16 7 21\nrelease shift\nticks 3\n";
  struct Case {
    const char* name;
    std::string edit;
  } cases[] = {
      {"undone", room + "press undo\n"},
      {"redone and undone", room + "press undo\nticks 3\npress redo\nticks 3\npress undo\n"},
      {"erased", room + "hold ctrl\ntiledrag 2 16 7 16\ntiledrag 7 16 7 21\ntiledrag 7 21 2 21\n"
                        "tiledrag 2 21 2 16\nrelease ctrl\n"},
  };
  // The lot view above the control panel, and the pool's box in it.
  int left = 800, top = 400, right = 0, bottom = 0;
  for (const auto& [x, y] : before->pool) {
    left = std::min(left, x - 40);
    right = std::max(right, x + 40);
    top = std::min(top, y - 24);
    bottom = std::max(bottom, y + 24);
  }
  for (const Case& c : cases) {
    const std::optional<Shot> after = After(c.edit, c.name);
    ASSERT_TRUE(after) << c.name;
    ASSERT_EQ(after->pool, before->pool) << c.name;
    ASSERT_EQ(after->image.width, before->image.width);
    int differing = 0, poolDiffering = 0;
    for (int y = 0; y < 400; ++y)
      for (int x = 0; x < before->image.width; ++x) {
        const uint8_t *a = before->image.At(x, y), *b = after->image.At(x, y);
        if (a[0] == b[0] && a[1] == b[1] && a[2] == b[2]) continue;
        // The arrow over the selected person turns while the game is paused.
        if (x >= before->personLeft - 16 && x < before->personRight + 16 && y >= before->personTop - 40 &&
            y < before->personTop + 8)
          continue;
        ++differing;
        poolDiffering += x >= left && x < right && y >= top && y < bottom;
      }
    EXPECT_EQ(poolDiffering, 0) << c.name << ": the pool's pixels changed";
    EXPECT_EQ(differing, 0) << c.name;
  }
}

}  // namespace
