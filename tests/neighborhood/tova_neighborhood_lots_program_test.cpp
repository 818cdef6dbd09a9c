// The neighbourhood screen as a new player first meets it: each lot's
// button shows what the lot holds (the plots for sale their board, lot 7 its
// pool, lot 8 its house, with no board over either), and lot 10's popup
// ("Lot 10 / Not for sale.") stands over it from the first start on, and is
// back once the pointer, having rested on another lot, moves away.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "platform/PngFile.h"
#include "support/TovaScriptTest.h"

namespace {

class TovaNeighborhoodLots : public tova_test::TovaScriptTest {
 protected:
  std::optional<platform::Image> Shot(const std::string& script, const std::string& name) {
    const std::string picture = (mScratch / (name + ".png")).string();
    const tova_test::ProgramRun run = PlayScript(script, {"--dump", picture});
    EXPECT_EQ(run.code, 0) << run.err;
    std::optional<platform::Image> image = platform::ReadPngFile(picture);
    EXPECT_TRUE(image) << name;
    return image;
  }

  struct Box {
    int left, top, right, bottom;
  };
  // How many pixels of the box are the board's red (brighter than a
  // roof's red tiles) and the pool's blue.
  static void Count(const platform::Image& image, const Box& b, int& red, int& blue) {
    red = blue = 0;
    for (int y = b.top; y < b.bottom; ++y)
      for (int x = b.left; x < b.right; ++x) {
        const uint8_t* p = image.At(x, y);
        red += p[0] > 165 && p[1] < 90 && p[2] < 90;
        blue += p[2] > 150 && p[0] < 120 && p[2] > p[1] + 30;
      }
  }
};

TEST_F(TovaNeighborhoodLots, EachLotShowsWhatItHolds) {
  const std::optional<platform::Image> image = Shot("ticks 60\n", "first");
  ASSERT_TRUE(image);
  // The lower row's buttons (as `--list` names them), lot 10's under its popup.
  struct Case {
    int lot;
    Box box;
    bool board, pool;
  } cases[] = {
      {6, {22, 344, 118, 416}, true, false},
      {7, {172, 344, 268, 416}, false, true},
      {8, {302, 344, 398, 416}, false, false},
      {9, {472, 344, 568, 416}, true, false},
  };
  for (const Case& c : cases) {
    int red = 0, blue = 0;
    Count(*image, c.box, red, blue);
    if (c.board) EXPECT_GT(red, 10) << "lot " << c.lot << " shows its board";
    else EXPECT_EQ(red, 0) << "lot " << c.lot << " shows a board";
    if (c.pool) EXPECT_GT(blue, 10) << "lot " << c.lot << " shows its pool";
    else EXPECT_EQ(blue, 0) << "lot " << c.lot << " shows a pool";
  }
}

TEST_F(TovaNeighborhoodLots, LotTensPopupComesBackAfterThePointerRestedOnAnotherLot) {
  const std::optional<platform::Image> first = Shot("ticks 60\n", "first");
  // The pointer rests on lot 9 (its popup shows), then on the road.
  const std::optional<platform::Image> later =
      Shot("ticks 60\nmove 520 380\nticks 150\nmove 420 560\nticks 150\n", "later");
  ASSERT_TRUE(first && later);
  // Lot 10's popup over its button, as the first start shows it.
  const Box popup{572, 312, 770, 392};
  int differing = 0, text = 0;
  for (int y = popup.top; y < popup.bottom; ++y)
    for (int x = popup.left; x < popup.right; ++x) {
      const uint8_t *a = first->At(x, y), *b = later->At(x, y);
      differing += a[0] != b[0] || a[1] != b[1] || a[2] != b[2];
      text += a[0] < 110 && a[1] < 110 && a[2] < 110;
    }
  EXPECT_GT(text, 40) << "the first start shows lot 10's popup with its words";
  EXPECT_EQ(differing, 0) << "lot 10's popup is back";
}

}  // namespace
