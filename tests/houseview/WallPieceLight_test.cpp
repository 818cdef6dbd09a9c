// Wall pieces in the light of the room they face, as the game draws them
// at noon and at 22:00: a house's outside corner post darkens with the face
// beside it (lot 1 turned once, lot 5 turned twice and cut away), and the
// two back faces of lot 5's lampless bathroom, beside the lamp-lit bedroom,
// share one shade at both hours with the corner where they meet.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "platform/PngFile.h"
#include "support/TovaScriptTest.h"

namespace {

struct Box {
  int left, top, right, bottom;
};

double MeanLuma(const platform::Image& image, const Box& b) {
  double sum = 0;
  for (int y = b.top; y < b.bottom; ++y)
    for (int x = b.left; x < b.right; ++x) {
      const uint8_t* p = image.At(x, y);
      sum += 0.3 * p[0] + 0.59 * p[1] + 0.11 * p[2];
    }
  return sum / ((b.right - b.left) * (b.bottom - b.top));
}

class WallPieceLight : public tova_test::TovaScriptTest {
 protected:
  std::optional<platform::Image> Shot(int lot, const std::string& view, int hour) {
    const std::string picture = (mScratch / ("lot" + std::to_string(lot) + "-" + std::to_string(hour) + ".png")).string();
    const std::string script = "ticks 30\npress speed0\n" + view + "console set_hour " + std::to_string(hour) +
                               "\nticks 30\n";
    const tova_test::ProgramRun run =
        PlayScript(script, {"-house:" + std::to_string(lot), "-freewill", "off", "--dump", picture});
    EXPECT_EQ(run.code, 0) << run.err;
    return platform::ReadPngFile(picture);
  }
};

TEST_F(WallPieceLight, ACornerPostDarkensAtNightWithTheFaceBesideIt) {
  struct Case {
    int lot;
    std::string view;
    Box post, face;
  };
  const Case cases[] = {
      {1, "press zoomin\nticks 5\npress rotateright\nticks 5\n", {426, 280, 432, 330}, {434, 280, 470, 330}},
      {5, "press zoomin\nticks 5\npress cutaway\nmove 240 300\nticks 5\npress rotateright\nticks 5\npress "
          "rotateright\nticks 5\nmove 240 300\n",
       {74, 380, 81, 430}, {83, 380, 120, 430}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("lot " + std::to_string(c.lot));
    const std::optional<platform::Image> noon = Shot(c.lot, c.view, 12), night = Shot(c.lot, c.view, 22);
    ASSERT_TRUE(noon && night);
    const double post = MeanLuma(*night, c.post) / MeanLuma(*noon, c.post);
    const double face = MeanLuma(*night, c.face) / MeanLuma(*noon, c.face);
    EXPECT_LT(post, 0.6) << "the post darkens at night";
    EXPECT_NEAR(post, face, 0.1) << "the post takes the light of the face beside it";
  }
}

TEST_F(WallPieceLight, TheLamplessBathroomsBackFacesShareOneShade) {
  const std::string view =
      "press zoomin\nticks 5\npress cutaway\nmove 240 300\nticks 5\npress rotateright\nticks 5\npress "
      "rotateright\nticks 5\nmove 240 300\n";
  for (const int hour : {12, 22}) {
    SCOPED_TRACE(std::to_string(hour) + ":00");
    const std::optional<platform::Image> shot = Shot(5, view, hour);
    ASSERT_TRUE(shot);
    const double left = MeanLuma(*shot, {232, 262, 250, 280}), right = MeanLuma(*shot, {340, 278, 358, 292});
    EXPECT_NEAR(left, right, 0.1 * std::max(left, right)) << "the bathroom's two back faces";
    // The joint where they meet stands in the bathroom too.
    EXPECT_LT(MeanLuma(*shot, {271, 240, 273, 290}), 1.1 * std::max(left, right)) << "the bathroom's inner corner";
    // The bedroom's lamp lights its own faces, not the bathroom's.
    EXPECT_LT(std::max(left, right), 160) << "the bathroom is not lit as the bedroom is";
  }
}

}  // namespace
