// The lot by day and by night as a player sees it, headless and in a real
// window: what stands outdoors (the mailbox, the fence, the house's outside
// walls) is drawn at half its colours at 22:00 against noon, the light of
// the garden at night held to the least an object takes; the furniture of a
// lamp-lit room looks the same at both hours; and at noon a chair shut in a
// room without windows or lamps is drawn at half the colours of the same
// chair in daylight, darker than the one in the lit kitchen.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/PngFile.h"
#include "support/CompileContent.h"
#include "support/TovaWindowScriptTest.h"

namespace {

struct LitRect {
  int left = 0, top = 0, right = 0, bottom = 0;
};

// Starter lot 1's objects by id, in the lot's order: the front door, the
// kitchen table, the chair in front of it, the left room's lamp and
// the picture window on the right wall; the lot below adds a chair on the
// lawn and one in a shut room after the mailbox (37).
constexpr int kFrontDoor = 2, kLamp = 6, kTable = 13, kKitchenChair = 15, kRightWindow = 33, kLawnChair = 38,
              kShutChair = 39;

// Lot 1 with a room of four walls and a floor, no door, window or lamp,
// south of the house, a chair in it and the same chair, turned the same
// way as the kitchen's front chair, on the open lawn beside it.
std::string LotWithShutRoom() {
  std::ifstream in(std::string(TOVA_SOURCE_DIR) + "/content/UserData/Houses/House01.lot");
  std::stringstream text;
  text << in.rdbuf();
  return text.str() +
         "\nwall 9 15 13 15 1 4\nwall 13 15 13 18 1 4\nwall 9 18 13 18 1 4\nwall 9 15 9 18 1 4\n"
         "floor 9 15 12 17 12\n"
         "object 0x4C3A1001 15 12 1 6\nobject 0x4C3A1001 10 16 1 6\n";
}

double Luma(const uint8_t* p) { return 0.3 * p[0] + 0.59 * p[1] + 0.11 * p[2]; }

class RoomLightInGame : public tova_test::TovaWindowScriptTest, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    TovaWindowScriptTest::SetUp();
    const std::filesystem::path lot = mScratch / "House01.lot";
    tova_test::WriteBytes(lot, LotWithShutRoom());
    const tova_test::ProgramRun built = tova_test::CompileContent(
        {"--out", DataRootInUse().string(), lot.string(),
         std::string(TOVA_SOURCE_DIR) + "/content/UserData/Houses/House01.bitmaps"});
    ASSERT_EQ(built.code, 0) << built.err;
  }

  struct Shot {
    platform::Image image;
    std::map<int, LitRect> rects;
    // The screen points of the lot tiles a `tilepoint` line printed.
    std::map<std::pair<int, int>, std::pair<int, int>> tiles;
  };

  // Lot 1 paused at the hour, one zoom step nearer than it opens, after
  // the given lines.
  std::optional<Shot> PlayAt(int hour, const std::vector<int>& ids, const std::string& then = "") {
    const std::string picture = (mScratch / ("hour" + std::to_string(hour) + ".png")).string();
    std::string script = "ticks 30\npress speed0\nconsole set_hour " + std::to_string(hour) +
                         "\nticks 30\npress zoomin\nticks 5\n" + then;
    for (int id : ids) script += "print objectrect " + std::to_string(id) + "\n";
    const tova_test::ProgramRun run =
        Play(GetParam(), script, {"-house:1", "-freewill", "off", "--dump", picture});
    EXPECT_EQ(run.code, 0) << run.err;
    if (run.code != 0) return std::nullopt;
    Shot shot;
    for (const std::string& line : States(run.out)) {
      std::istringstream words(line);
      std::string state, name;
      int id = 0;
      LitRect r;
      if (!(words >> state >> name)) continue;
      if (name == "tilepoint") {
        int x = 0, y = 0, sx = 0, sy = 0;
        if (words >> x >> y >> sx >> sy) shot.tiles[{x, y}] = {sx, sy};
      } else if (words >> id >> r.left >> r.top >> r.right >> r.bottom) {
        shot.rects[id] = r;
      }
    }
    for (int id : ids) EXPECT_EQ(shot.rects.count(id), 1u) << "object " << id << " is drawn at " << hour << ":00";
    std::optional<platform::Image> image = platform::ReadPngFile(picture);
    EXPECT_TRUE(image);
    if (!image) return std::nullopt;
    shot.image = std::move(*image);
    return shot;
  }

  // The view above the control panel.
  static constexpr int kViewBottom = 400;

  // Night over noon for the pixels of a rectangle that changed between the
  // two and that noon shows brighter than near black: the median ratio of
  // their lightness, with how many there were and how many stayed the same.
  struct Compared {
    double ratio = 0;
    int changed = 0, same = 0;
  };
  static Compared Compare(const platform::Image& noon, const platform::Image& night, const LitRect& r) {
    std::vector<double> ratios;
    Compared c;
    for (int y = std::max(r.top, 0); y < std::min(r.bottom, kViewBottom); ++y)
      for (int x = std::max(r.left, 0); x < std::min(r.right, noon.width); ++x) {
        const uint8_t *a = noon.At(x, y), *b = night.At(x, y);
        if (a[0] == b[0] && a[1] == b[1] && a[2] == b[2]) {
          ++c.same;
          continue;
        }
        if (Luma(a) < 40) continue;
        ratios.push_back(Luma(b) / Luma(a));
      }
    c.changed = static_cast<int>(ratios.size());
    if (!ratios.empty()) {
      std::nth_element(ratios.begin(), ratios.begin() + static_cast<long>(ratios.size() / 2), ratios.end());
      c.ratio = ratios[ratios.size() / 2];
    }
    return c;
  }
};

TEST_P(RoomLightInGame, OutdoorsDarkensByHalfAtNightAndLampLitRoomsDoNot) {
  const std::vector<int> ids = {kFrontDoor, kLamp, kTable, kKitchenChair, kRightWindow, kLawnChair};
  const std::optional<Shot> noon = PlayAt(12, ids), night = PlayAt(22, ids);
  ASSERT_TRUE(noon && night);
  ASSERT_EQ(noon->rects.size(), night->rects.size());

  // The chair on the lawn: the garden's light at night is 0, an object
  // takes at least half. (The mailbox stands behind the shut room here: the
  // faces seen over it look into that room, dark at both hours.)
  // Its body is where the noon picture is not grass-green.
  const LitRect chairRect = noon->rects.at(kLawnChair);
  std::vector<double> chair;
  for (int y = chairRect.top; y < std::min(chairRect.bottom, kViewBottom); ++y)
    for (int x = chairRect.left; x < chairRect.right; ++x) {
      const uint8_t *a = noon->image.At(x, y), *b = night->image.At(x, y);
      if ((a[1] > a[0] && a[1] > a[2]) || Luma(a) < 40) continue;
      chair.push_back(Luma(b) / Luma(a));
    }
  ASSERT_GT(chair.size(), 100u) << "the lawn chair shows";
  std::nth_element(chair.begin(), chair.begin() + static_cast<long>(chair.size() / 2), chair.end());
  EXPECT_NEAR(chair[chair.size() / 2], 0.5, 0.05) << "the lawn chair at night has half its noon colours";

  // The outside wall's face beside the front door, a door's width to its left.
  const LitRect door = noon->rects.at(kFrontDoor);
  const int doorWidth = door.right - door.left;
  const LitRect wall{door.left - doorWidth, door.top + (door.bottom - door.top) / 4, door.left - 2,
                  door.bottom - (door.bottom - door.top) / 4};
  const Compared face = Compare(noon->image, night->image, wall);
  EXPECT_EQ(face.same, 0) << "every pixel of the outside wall's face darkens";
  EXPECT_NEAR(face.ratio, 0.5, 0.05) << "the outside wall at night has half its noon colours";

  // The fence right of the house: its white pickets, the whitest pixels
  // there at noon.
  const LitRect window = noon->rects.at(kRightWindow);
  const LitRect garden{window.right + 32, window.top, noon->image.width, kViewBottom};
  std::vector<double> fence;
  for (int y = garden.top; y < garden.bottom; ++y)
    for (int x = garden.left; x < garden.right; ++x) {
      const uint8_t *a = noon->image.At(x, y), *b = night->image.At(x, y);
      if (std::min({a[0], a[1], a[2]}) >= 230) fence.push_back(Luma(b) / Luma(a));
    }
  ASSERT_GT(fence.size(), 200u) << "the fence's white pickets show at noon";
  std::nth_element(fence.begin(), fence.begin() + static_cast<long>(fence.size() / 2), fence.end());
  EXPECT_NEAR(fence[fence.size() / 2], 0.5, 0.05) << "the fence at night has half its noon colours";
  EXPECT_LT(*std::max_element(fence.begin(), fence.end()), 0.6) << "no picket keeps its daylight";

  // The kitchen's lamp lights it at night as the windows do by day: its
  // furniture and the lamp itself look the same at both hours.
  for (int id : {kLamp, kTable, kKitchenChair}) {
    const Compared lit = Compare(noon->image, night->image, noon->rects.at(id));
    EXPECT_EQ(lit.changed, 0) << "object " << id << " in the lamp-lit kitchen looks the same at night";
    EXPECT_GT(lit.same, 200) << "object " << id;
  }
}

// The house's top right corner is cut by a diagonal wall between the lamp-lit
// bedroom and the garden, over lot tiles (11, 3) and (12, 4). Turned once the
// view sees it from the garden: at night its face has half its noon colours,
// as the other outside walls. Turned three times the view sees it from the
// bedroom: the lamp lights that face at night as the windows do by day. The
// thin posts at its two ends, a quarter tile's width outside the two tiles'
// middles, take the light of the same side as the face between them.
TEST_P(RoomLightInGame, ADiagonalWallsFaceAndPostsTakeTheLightOfTheSideTheyLookInto) {
  struct Seen {
    int rotation;
    bool fromTheGarden;
  };
  for (const Seen seen : {Seen{1, true}, Seen{3, false}}) {
    const std::string turn = "console rotation " + std::to_string(seen.rotation) +
                             "\nticks 5\nprint tilepoint 11 3\nprint tilepoint 12 4\n";
    const std::optional<Shot> noon = PlayAt(12, {}, turn), night = PlayAt(22, {}, turn);
    ASSERT_TRUE(noon && night);
    ASSERT_EQ(noon->tiles.size(), 2u);
    const auto a = noon->tiles.at({11, 3}), b = noon->tiles.at({12, 4});
    ASSERT_EQ(a.second, b.second) << "the diagonal runs across the screen";
    const int left = std::min(a.first, b.first), right = std::max(a.first, b.first);
    // The face between the two tiles' middles, a little above their ground
    // and below the wall's top.
    const Compared face = Compare(noon->image, night->image, LitRect{left, a.second - 80, right, a.second - 30});
    if (seen.fromTheGarden) {
      EXPECT_EQ(face.same, 0) << "every pixel of the diagonal's outside face darkens";
      EXPECT_NEAR(face.ratio, 0.5, 0.05) << "the diagonal's outside face at night has half its noon colours";
    } else {
      EXPECT_EQ(face.changed, 0) << "the diagonal's face in the lamp-lit bedroom looks the same at night";
      EXPECT_GT(face.same, 1500) << "the diagonal's face shows";
    }
    for (const LitRect post : {LitRect{left - 36, a.second - 80, left - 26, a.second - 30},
                               LitRect{right + 26, a.second - 80, right + 36, a.second - 30}}) {
      const Compared c = Compare(noon->image, night->image, post);
      if (seen.fromTheGarden) {
        EXPECT_GT(c.changed, 100) << "the post seen from the garden darkens, at " << post.left;
        EXPECT_NEAR(c.ratio, 0.5, 0.05) << "the post seen from the garden has half its noon colours";
      } else {
        EXPECT_EQ(c.changed, 0) << "the post in the lamp-lit bedroom looks the same at night, at " << post.left;
        EXPECT_GT(c.same, 400) << "the post shows";
      }
    }
  }
}

TEST_P(RoomLightInGame, AShutRoomWithoutWindowsOrLampsIsDarkAtNoon) {
  // Walls down, to see into the shut room.
  const std::optional<Shot> noon = PlayAt(12, {kKitchenChair, kLawnChair, kShutChair}, "press wallsdown\nticks 5\n");
  ASSERT_TRUE(noon);
  const platform::Image& image = noon->image;
  const LitRect lawn = noon->rects.at(kLawnChair), shut = noon->rects.at(kShutChair),
             kitchen = noon->rects.at(kKitchenChair);
  ASSERT_EQ(lawn.right - lawn.left, shut.right - shut.left);
  ASSERT_EQ(lawn.bottom - lawn.top, shut.bottom - shut.top);
  // The three chairs are one sprite turned the same way: a pixel of the
  // chair lies at the same place in each rectangle. Where the one in the
  // shut room shows half the colours of the one in daylight, the chair itself
  // is drawn at the light the room gets at its least; the kitchen's is lit.
  int halved = 0, darkerThanKitchen = 0, body = 0;
  for (int dy = 0; dy < lawn.bottom - lawn.top; ++dy)
    for (int dx = 0; dx < lawn.right - lawn.left; ++dx) {
      const int ly = lawn.top + dy, sy = shut.top + dy, ky = kitchen.top + dy;
      if (ly < 0 || sy < 0 || ky < 0 || ly >= kViewBottom || sy >= kViewBottom || ky >= kViewBottom) continue;
      const uint8_t* day = image.At(lawn.left + dx, ly);
      const uint8_t* dark = image.At(shut.left + dx, sy);
      const uint8_t* lit = image.At(kitchen.left + dx, ky);
      // The chair's pixels are where the lawn chair is not grass-green.
      if (day[1] > day[0] && day[1] > day[2]) continue;
      ++body;
      bool half = true;
      for (int k = 0; k < 3; ++k) half = half && std::abs(2 * dark[k] - day[k]) <= 16;
      halved += half;
      darkerThanKitchen += Luma(dark) + 4 < Luma(lit);
    }
  ASSERT_GT(body, 150) << "the lawn chair shows";
  EXPECT_GT(halved, body * 3 / 4) << "the chair in the shut room has half the daylight chair's colours";
  EXPECT_GT(darkerThanKitchen, body * 3 / 4) << "the chair in the shut room is darker than the kitchen's";
}

INSTANTIATE_TEST_SUITE_P(Play, RoomLightInGame, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Window" : "Headless"; });

}  // namespace
