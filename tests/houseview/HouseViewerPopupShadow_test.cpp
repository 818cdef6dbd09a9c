// The shadow around the pie menu's head: grey inside two thirds of the
// radius, blending back to the colour in the ring, nothing beyond it, and
// nothing that stands in front of the head's depth.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "houseview/HouseViewer.h"
#include "simulation/people/PersonPopup.h"
#include "ui/graphics/cGZBuffer.h"
#include "world/cFixedWorld.h"

namespace {

using namespace tova;

// The shadow is tested at three levels. Two tests call the static DrawPopupShadow on a small
// hand-made picture, where single pixels and the returned rectangle can be worked out by hand. The
// fixture tests then run a whole viewer over an empty world and compare finished frames. There the
// pop-up is set through the free functions ShowPersonPopup and HidePersonPopup while the head's
// pixels come from a callback given to the viewer, so a test that shows a head must set both
// before Draw.
uint16_t PopupShadow565(uint8_t r, uint8_t g, uint8_t b) {
  return static_cast<uint16_t>(cGZBuffer::MakeColorFor(cGZBuffer::kFormat565, r, g, b));
}

// A square picture with its depth buffer, both stored row by row. The default colour fits 565
// without rounding (240 = 30 * 8, 120 = 30 * 4, 48 = 6 * 8), so a blend worked out from these
// numbers matches what is read back. The accessors check no bounds.
struct PopupShadowPicture {
  static constexpr int32_t kSize = 40;
  std::vector<uint16_t> colour = std::vector<uint16_t>(kSize * kSize, PopupShadow565(240, 120, 48));
  std::vector<uint16_t> depth = std::vector<uint16_t>(kSize * kSize, 1000);
  uint16_t& At(int32_t x, int32_t y) { return colour[static_cast<size_t>(y * kSize + x)]; }
  uint16_t& DepthAt(int32_t x, int32_t y) { return depth[static_cast<size_t>(y * kSize + x)]; }
};

TEST(PopupShadow, PixelsTurnGreyInsideFadeInTheRingAndKeepOutsideOrInFront) {
  // (240, 120, 48): grey = 408 / 6 + 8 = 76. Radius 12: inner radius 8.
  const uint16_t original = PopupShadow565(240, 120, 48);
  const uint16_t grey = PopupShadow565(76, 76, 76);
  struct Case {
    const char* what;
    int32_t x, y;
    uint16_t depth;
    uint16_t expected;
  };
  // The pop-up is at (20, 20) with depth 100. The corner case lies within the square but 11 * 11 +
  // 11 * 11 = 242 is beyond 12 * 12 = 144, so it shows that the shadow is round. Depths 100 and
  // 101 fix the comparison as strict: a pixel at the head's own depth keeps its colour.
  const Case cases[] = {
      {"the head's point", 20, 20, 1000, grey},
      {"just inside the inner radius", 27, 20, 1000, grey},
      // Squared distance 100: G = 36 * 256 / 80 = 115; each channel
      // (76 * 140 + 115 * c) >> 8.
      {"in the ring", 30, 20, 1000, PopupShadow565(149, 95, 63)},
      {"on the radius", 32, 20, 1000, original},
      {"in the square's corner", 9, 9, 1000, original},
      {"in front of the head", 19, 20, 50, original},
      {"at the head's depth", 20, 21, 100, original},
      {"just behind the head", 21, 20, 101, grey},
  };
  PopupShadowPicture picture;
  // One drawing serves all the cases, so each needs a pixel of its own; a repeated point would
  // overwrite the earlier depth.
  for (const Case& c : cases) picture.DepthAt(c.x, c.y) = c.depth;
  const PersonPopup popup{true, 20, 20, 100};
  const ScreenRect covered = HouseViewer::DrawPopupShadow(picture.colour, picture.depth, PopupShadowPicture::kSize,
                                                          ScreenRect{0, 0, 40, 40}, popup, 12);
  // Right and bottom are exclusive: 20 - 12 = 8 up to 20 + 12 = 32.
  EXPECT_EQ(covered, (ScreenRect{8, 8, 32, 32}));
  for (const Case& c : cases) EXPECT_EQ(picture.At(c.x, c.y), c.expected) << c.what;
}

TEST(PopupShadow, TheSquareIsCutToTheClipAndThePicture) {
  struct Case {
    PersonPopup popup;
    ScreenRect clip;
    ScreenRect covered;
  };
  // With radius 12, a point at (2, 3) spans -10..14 by -9..15, which is cut to 0..14 by 0..15. A
  // square wholly outside, or a hidden pop-up, must give exactly the default rectangle, not just
  // one without area.
  const Case cases[] = {
      {{true, 2, 3, 0}, {0, 0, 40, 40}, {0, 0, 14, 15}},
      {{true, 38, 39, 0}, {0, 0, 40, 40}, {26, 27, 40, 40}},
      {{true, 20, 20, 0}, {0, 0, 20, 40}, {8, 8, 20, 32}},
      {{true, 100, 100, 0}, {0, 0, 40, 40}, {}},
      {{false, 20, 20, 0}, {0, 0, 40, 40}, {}},
  };
  for (const Case& c : cases) {
    PopupShadowPicture picture;
    const std::vector<uint16_t> before = picture.colour;
    const ScreenRect covered =
        HouseViewer::DrawPopupShadow(picture.colour, picture.depth, PopupShadowPicture::kSize, c.clip, c.popup, 12);
    EXPECT_EQ(covered, c.covered) << c.popup.x << "," << c.popup.y;
    for (int32_t y = 0; y < PopupShadowPicture::kSize; ++y)
      for (int32_t x = 0; x < PopupShadowPicture::kSize; ++x) {
        // For an empty rectangle this is false everywhere, so the whole picture must be unchanged.
        const bool inside = x >= c.covered.left && x < c.covered.right && y >= c.covered.top && y < c.covered.bottom;
        if (!inside) ASSERT_EQ(picture.At(x, y), before[static_cast<size_t>(y * 40 + x)]) << x << "," << y;
      }
  }
}

class PopupShadowFrame : public ::testing::Test {
 protected:
  void SetUp() override {
    HouseViewerParts parts;
    parts.world = &world;
    ASSERT_TRUE(viewer.Init(parts, 320, 240));
  }
  // The shown pop-up lives outside the viewer, so it is cleared here even when an ASSERT leaves a
  // test early; otherwise it would reach the next test.
  void TearDown() override { HidePersonPopup(); }
  uint16_t PixelAt(int32_t x, int32_t y) const { return viewer.Picture()[static_cast<size_t>(y * 320 + x)]; }
  // Declared before the viewer, which is given a pointer to it, so that it is destroyed after the
  // viewer.
  cFixedWorld world{16};
  HouseViewer viewer;
};

TEST_F(PopupShadowFrame, TheFrameDarkensAroundTheShownHeadAndNotTheHead) {
  viewer.Draw();
  const uint16_t plain = PixelAt(160, 5);
  // The head: one pixel at the point, nearer than the pop-up's depth.
  const uint16_t head = PopupShadow565(255, 200, 160);
  viewer.SetPopupHead([head](std::vector<uint16_t>& colour, std::vector<uint16_t>& depth) {
    colour[static_cast<size_t>(5 * 320 + 160)] = head;
    depth[static_cast<size_t>(5 * 320 + 160)] = 10;
  });
  ShowPersonPopup(160, 5, 20);
  viewer.Draw();
  // The point is 5 rows below the top edge, so the square is cut at 0 there and whole on the other
  // sides.
  EXPECT_EQ(viewer.LastPopupShadow(), (ScreenRect{160 - HouseViewer::kPopupRadius, 0, 160 + HouseViewer::kPopupRadius,
                                                  5 + HouseViewer::kPopupRadius}));
  EXPECT_EQ(PixelAt(160, 5), head);
  uint8_t r, g, b;
  cGZBuffer::SplitColorFor(cGZBuffer::kFormat565, plain, r, g, b);
  // Worked out from the channels as read back from the 565 pixel, with the same formula as above.
  const auto grey = static_cast<uint8_t>((r + g + b) / 6 + 8);
  EXPECT_EQ(PixelAt(161, 5), PopupShadow565(grey, grey, grey));
  EXPECT_EQ(PixelAt(160 + HouseViewer::kPopupRadius + 1, 5), plain);

  // Hidden again: the next frame is the plain picture.
  HidePersonPopup();
  viewer.SetPopupHead(nullptr);
  viewer.Draw();
  EXPECT_EQ(viewer.LastPopupShadow(), ScreenRect{});
  EXPECT_EQ(PixelAt(161, 5), plain);
}

TEST_F(PopupShadowFrame, AnOffScreenPictureHasNeitherTheHeadNorItsShadow) {
  int32_t heads = 0;
  // The callback refers to a local of this test while the viewer outlives it, so nothing may draw
  // after the body ends.
  viewer.SetPopupHead([&heads](std::vector<uint16_t>&, std::vector<uint16_t>&) { ++heads; });
  HouseOffscreenRequest request;
  request.width = 320;
  request.height = 240;
  // Same size and scroll as the view, so the pop-up's point falls inside this picture and a shadow
  // drawn by mistake would show in the comparison.
  request.scrollX = viewer.ScrollX();
  request.scrollY = viewer.ScrollY();
  request.key = 0;
  const std::optional<HouseViewPicture> plain = viewer.RenderOffscreen(request);
  ASSERT_TRUE(plain.has_value());
  ShowPersonPopup(160, 120, 0);
  const std::optional<HouseViewPicture> shown = viewer.RenderOffscreen(request);
  ASSERT_TRUE(shown.has_value());
  EXPECT_EQ(shown->pixels, plain->pixels);
  EXPECT_EQ(heads, 0);
  // The view's own next frame has both again.
  viewer.Draw();
  EXPECT_EQ(heads, 1);
  EXPECT_NE(viewer.LastPopupShadow(), ScreenRect{});
}

TEST_F(PopupShadowFrame, TheMarginFollowsTheZoomAndTheRadiusDoesNot) {
  for (int32_t zoom = 1; zoom <= 3; ++zoom) {
    viewer.SetZoom(zoom);
    // 20, 40 and 80 for zooms 1, 2 and 3.
    EXPECT_EQ(viewer.GetPopupMargin(), 10 << zoom);
    EXPECT_EQ(viewer.GetPopupRadius(), HouseViewer::kPopupRadius);
  }
}

}  // namespace
