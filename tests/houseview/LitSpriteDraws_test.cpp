/*
 * Checks the draws that shade palette colours by light bytes, from a packed sprite frame or from
 * row streams, and the draw of the tile grid overlay. Pictures start as 0x1234 and depths mostly
 * as 0xFFFF, so an untouched pixel can be told from a drawn one. Expected pixels are worked out
 * one by one in the tests, or taken from an unclipped draw when a clipped one is checked.
 * LitDrawTest prepares the frame, palette, lights and row depths, and Args lends them to a draw.
 * The global shade tables must be filled before any colour is shaded.
 */
#include <gtest/gtest.h>

#include <vector>

#include "houseview/BlendTables.h"
#include "houseview/Decompressor.h"
#include "houseview/LitSpriteDraws.h"
#include "houseview/PixelFormats.h"
#include "houseview/ZBufferLookup.h"
#include "resfile/SpriteWriter.h"

namespace {

using tova::ClipMargins;
using tova::LitSpriteArgs;

constexpr int32_t kLitW = 12, kLitH = 9;

// One 'SPR2' frame (its header first) of a picture, written by the
// project's writer with colour-only runs.
std::vector<uint8_t> LitFrameOf(const tova::SpritePicture& picture) {
  std::vector<uint8_t> bytes;
  std::string error;
  EXPECT_TRUE(tova::WriteSprite2Resource(1000, 1, {picture}, bytes, error)) << error;
  // Bytes 12 to 15 of the resource hold the first frame's offset, lowest byte first. The top byte
  // is cast to unsigned before its shift to keep it out of an int's sign bit.
  const uint32_t offset = bytes[12] | bytes[13] << 8 | bytes[14] << 16 | static_cast<uint32_t>(bytes[15]) << 24;
  return std::vector<uint8_t>(bytes.begin() + offset, bytes.end());
}

// Indices 1..7 over the picture, with a hole of index 0 (transparent).
tova::SpritePicture LitPicture(int32_t w, int32_t h) {
  tova::SpritePicture p;
  p.width = w;
  p.height = h;
  p.transparent = 0;
  // Index 1 + (x + y) % 7 makes neighbours differ, so a draw shifted by one pixel shows up. Only
  // (3, 2) is transparent.
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) p.indices.push_back(static_cast<uint8_t>((x == 3 && y == 2) ? 0 : 1 + (x + y) % 7));
  return p;
}

class LitDrawTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tova::FillShadeTables(tova::kPixelLayout565);
    frame_ = LitFrameOf(LitPicture(kLitW, kLitH));
    for (int i = 0; i < 256; ++i) palette_[i] = static_cast<uint32_t>(i * 0x0A1B2C) & 0xFFFFFF;
    for (int32_t i = 0; i < kLitW * kLitH; ++i) {
      // The lights stay below 200 and 180, but with the base of 40 the sum of two can pass 255: at
      // i 27 it is 40 + 189 + 171 = 400. The clamp is thus reached in the draws too.
      light1_.push_back(static_cast<uint8_t>(i * 7 % 200));
      light2_.push_back(static_cast<uint8_t>(i * 13 % 180));
    }
    for (int32_t r = 0; r < kLitH; ++r) rows_.push_back(r * 3);
  }
  // The result only borrows: colour, depth and the fixture's vectors must stay alive and unresized
  // until the draw. Clip and depth test keep their defaults, no margins and testing on.
  LitSpriteArgs Args(std::vector<uint16_t>& colour, std::vector<uint16_t>& depth) {
    LitSpriteArgs a;
    a.colour = {colour.data(), kLitW};
    a.depth = {depth.data(), kLitW};
    a.frame = frame_.data();
    a.frameSize = static_cast<int32_t>(frame_.size());
    a.light1 = {light1_.data(), kLitW};
    a.light2 = {light2_.data(), kLitW};
    a.baseLight = 40;
    a.palette = palette_;
    a.baseDepth = 100;
    a.rowDepths = rows_.data();
    a.rowCount = kLitH;
    return a;
  }

  std::vector<uint8_t> frame_;
  uint32_t palette_[256];
  std::vector<uint8_t> light1_, light2_;
  std::vector<int32_t> rows_;
};

TEST(LitShade, LightSumIsClampedToTheLevels) {
  tova::FillShadeTables(tova::kPixelLayout565);
  // Builds the expected colour straight from the tables. The top five bits of red and blue are the
  // indices: 0xC0 gives 192 >> 3 = 24 and 0x40 gives 8.
  const auto level = [](int32_t l) {
    constexpr uint32_t rgb = 0xC08040;
    return static_cast<uint16_t>(tova::RedPixel[tova::ShadeTableRed[l][(rgb >> 19) & 31]] |
                                 tova::GreenPixel[tova::ShadeTableGreen[l][((rgb >> 8) & 255) >> tova::gGreenShift]] |
                                 tova::BluePixel[tova::ShadeTableBlue[l][(rgb >> 3) & 31]]);
  };
  constexpr uint32_t rgb = 0xC08040;
  EXPECT_EQ(tova::ShadeColour(rgb, -40), level(0));
  EXPECT_EQ(tova::ShadeColour(rgb, 0), level(0));
  EXPECT_EQ(tova::ShadeColour(rgb, 255), level(31));
  EXPECT_EQ(tova::ShadeColour(rgb, 900), level(31));
  // Eight steps of light make a level: 130 / 8 gives 16, and 255 / 8 gives 31, the top one.
  EXPECT_EQ(tova::ShadeColour(rgb, 130), level(16));
  EXPECT_NE(level(0), level(31));
}

// Every form: the pixels it draws inside the clip equal the unclipped,
// z-tested draw; outside the clip nothing changes.
TEST_F(LitDrawTest, ClippedFormsMatchTheUnclippedDrawInsideTheClip) {
  struct Case {
    int lights;
    bool depthTest;
    ClipMargins clip;
  };
  const Case cases[] = {
      {1, true, {}},          {1, false, {}},          {1, true, {2, 1, 3, 2}}, {1, false, {4, 0, 0, 3}},
      {2, true, {}},          {2, false, {}},          {2, true, {0, 3, 5, 0}}, {2, false, {1, 1, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.lights << " lights, test " << c.depthTest << ", clip " << c.clip.left << ","
                                    << c.clip.top << "," << c.clip.right << "," << c.clip.bottom);
    std::vector<uint16_t> whole(kLitW * kLitH, 0x1234), wholeDepth(kLitW * kLitH, 0xFFFF);
    LitSpriteArgs reference = Args(whole, wholeDepth);
    if (c.lights == 1) tova::DrawSpriteLit1(reference);
    else tova::DrawSpriteLit2(reference);

    std::vector<uint16_t> cut(kLitW * kLitH, 0x1234), cutDepth(kLitW * kLitH, 0xFFFF);
    LitSpriteArgs clipped = Args(cut, cutDepth);
    clipped.clip = c.clip;
    clipped.depthTest = c.depthTest;
    if (c.lights == 1) tova::DrawSpriteLit1(clipped);
    else tova::DrawSpriteLit2(clipped);

    for (int32_t y = 0; y < kLitH; ++y)
      for (int32_t x = 0; x < kLitW; ++x) {
        const size_t i = static_cast<size_t>(y * kLitW + x);
        // Margins count in from each side: {2, 1, 3, 2} on the 12 x 9 picture leaves columns 2 to
        // 8 and rows 1 to 6.
        const bool inside = x >= c.clip.left && x < kLitW - c.clip.right && y >= c.clip.top && y < kLitH - c.clip.bottom;
        if (inside) {
          EXPECT_EQ(cut[i], whole[i]) << x << "," << y;
          EXPECT_EQ(cutDepth[i], wholeDepth[i]) << x << "," << y;
        } else {
          EXPECT_EQ(cut[i], 0x1234) << x << "," << y;
          EXPECT_EQ(cutDepth[i], 0xFFFF) << x << "," << y;
        }
      }
    // The unclipped pixels are the shaded palette colours at base + lights.
    const size_t at = static_cast<size_t>(4 * kLitW + 5);
    // Pixel (5, 4) is number 53: light1 is 371 % 200 = 171 and light2 is 689 % 180 = 149, so the
    // sums are 211 and 360. Its palette index is 1 + 9 % 7 = 3 and its depth 100 + 12 = 112.
    const int32_t sum = 40 + light1_[at] + (c.lights == 2 ? light2_[at] : 0);
    EXPECT_EQ(whole[at], tova::ShadeColour(palette_[1 + (5 + 4) % 7], sum));
    EXPECT_EQ(wholeDepth[at], 100 + 4 * 3);
    EXPECT_EQ(whole[static_cast<size_t>(2 * kLitW + 3)], 0x1234) << "the hole stays";
  }
}

TEST_F(LitDrawTest, DepthTestDrawsTiesAndKeepsNearerPixels) {
  std::vector<uint16_t> colour(kLitW * kLitH, 0x1234), depth(kLitW * kLitH, 0xFFFF);
  const size_t tie = static_cast<size_t>(1 * kLitW + 1), nearer = static_cast<size_t>(1 * kLitW + 2);
  // Smaller depths are nearer. Row 1 draws at 103, so one pixel already holds that depth and the
  // one beside it a step less.
  depth[tie] = 100 + 3;  // row 1's depth
  depth[nearer] = 100 + 2;
  LitSpriteArgs a = Args(colour, depth);
  tova::DrawSpriteLit1(a);
  EXPECT_NE(colour[tie], 0x1234) << "equal depth is drawn";
  EXPECT_EQ(colour[nearer], 0x1234) << "a nearer pixel stays";
  a.depthTest = false;
  tova::DrawSpriteLit1(a);
  EXPECT_NE(colour[nearer], 0x1234) << "without the test everything is drawn";
  EXPECT_EQ(depth[nearer], 103);
}

TEST_F(LitDrawTest, HostileFramesDrawNothing) {
  std::vector<std::vector<uint8_t>> bad;
  bad.push_back(std::vector<uint8_t>(frame_.begin(), frame_.begin() + 10));  // short header
  std::vector<uint8_t> wide = frame_;
  // The first two bytes are the width, lowest first, and the next two the height. Only the header
  // changes, so the rows no longer fit what it says.
  wide[0] = 2;  // width 2: every run is too long
  wide[1] = 0;
  bad.push_back(wide);
  std::vector<uint8_t> low = frame_;
  low[2] = 1;  // height 1: the second row start lies below
  low[3] = 0;
  bad.push_back(low);
  std::vector<uint8_t> cut(frame_.begin(), frame_.begin() + 16 + 8);  // a run running off the end
  cut.push_back(0x00);
  cut.push_back(0xC0 | 0x1F);
  bad.push_back(cut);
  for (const auto& frame : bad) {
    EXPECT_FALSE(tova::CheckLitFrame(frame.data(), static_cast<int32_t>(frame.size())));
    std::vector<uint16_t> colour(kLitW * kLitH, 0x1234), depth(kLitW * kLitH, 0xFFFF);
    LitSpriteArgs a = Args(colour, depth);
    a.frame = frame.data();
    a.frameSize = static_cast<int32_t>(frame.size());
    // Called in spite of the failed check: the draw itself has to refuse such a frame and leave
    // the colours as they were.
    tova::DrawSpriteLit2(a);
    EXPECT_EQ(colour, std::vector<uint16_t>(kLitW * kLitH, 0x1234));
  }
  EXPECT_TRUE(tova::CheckLitFrame(frame_.data(), static_cast<int32_t>(frame_.size())));
}

TEST_F(LitDrawTest, StreamDrawsShadeRowsAndKeepClipColumnsOut) {
  // Mask, depth, colour and light rows as plain arrays.
  std::vector<uint8_t> mask(kLitW * kLitH, 1), depthBytes(kLitW * kLitH, 0), indices(kLitW * kLitH, 0);
  for (int32_t i = 0; i < kLitW * kLitH; ++i) indices[i] = static_cast<uint8_t>(1 + i % 7);
  // Mask 255 leaves a pixel out, here (2, 2); the others hold 1 and are drawn.
  mask[static_cast<size_t>(2 * kLitW + 2)] = 255;
  std::vector<int32_t> rowDepths;
  for (int32_t r = 0; r < kLitH; ++r) rowDepths.push_back(5000 + r * 3);
  for (int lights = 1; lights <= 2; ++lights) {
    for (const ClipMargins clip : {ClipMargins{}, ClipMargins{2, 3, 1, 2}}) {
      std::vector<uint16_t> colour(kLitW * kLitH, 0x1234), depth(kLitW * kLitH, 0xFFFF);
      tova::ArrayDecompressor maskRows(mask.data(), kLitW), depthRows(depthBytes.data(), kLitW),
          colourRows(indices.data(), kLitW), l1(light1_.data(), kLitW), l2(light2_.data(), kLitW);
      tova::StreamLitArgs s;
      s.colour = {colour.data(), kLitW};
      s.depth = {depth.data(), kLitW};
      s.width = kLitW;
      s.height = kLitH;
      s.mask = &maskRows;
      s.depthRows = &depthRows;
      s.colourRows = &colourRows;
      s.light1 = &l1;
      s.light2 = &l2;
      s.palette = palette_;
      // 0.5 * 255 = 127.5 rounds up to the 128 used in the sum below, and 0.75 * 255 = 191.25
      // rounds down to 191. With the flag set, 0.5 gives 255.
      s.baseLight = tova::StreamBaseLight(0.5f, false);
      s.rowDepths = rowDepths.data();
      s.clip = clip;
      lights == 1 ? tova::DrawStreamLit1(s) : tova::DrawStreamLit2(s);
      // Every depth byte is 0, so all drawn pixels add this one table entry to their row's depth:
      // row 2 lies at zero + 5006.
      const int16_t zero = tova::ZBufferLookup::GetSpriteDepthTable()[0];
      for (int32_t y = 0; y < kLitH; ++y)
        for (int32_t x = 0; x < kLitW; ++x) {
          const size_t i = static_cast<size_t>(y * kLitW + x);
          const bool inside = x >= clip.left && x < kLitW - clip.right && y >= clip.top && y < kLitH - clip.bottom;
          if (!inside || mask[i] == 255) {
            EXPECT_EQ(colour[i], 0x1234);
            continue;
          }
          const int32_t sum = 128 + light1_[i] + (lights == 2 ? light2_[i] : 0);
          EXPECT_EQ(colour[i], tova::ShadeColour(palette_[indices[i]], sum)) << x << "," << y;
          EXPECT_EQ(depth[i], zero + 5000 + y * 3);
        }
    }
  }
  EXPECT_EQ(tova::StreamBaseLight(0.5f, true), 255);
  EXPECT_EQ(tova::StreamBaseLight(0.75f, false), 191);
}

// The bevel and stipple rows of the grid overlay for each tile height.
TEST(TileGrid, BevelAndStippleFollowTheTable) {
  struct Row {
    int32_t h, whiteA, whiteB, blackA, blackB;
  };
  // For height h the edges lie at h / 2, 1 - h / 2, 3h / 2 - 1 and h / 2. Height 20 has no bevel:
  // -100 matches no pixel, since a is at least 0 and b at least 1 - h.
  const Row table[] = {{16, 8, -7, 23, 8}, {32, 16, -15, 47, 16}, {64, 32, -31, 95, 32}, {20, -100, -100, -100, -100}};
  for (const Row& row : table) {
    SCOPED_TRACE(row.h);
    tova::SpritePicture tile;
    tile.width = 2 * row.h;
    tile.height = row.h;
    tile.indices.assign(static_cast<size_t>(tile.width * tile.height), 5);
    const std::vector<uint8_t> frame = LitFrameOf(tile);
    std::vector<uint16_t> colour(static_cast<size_t>(tile.width * tile.height), 0x1234);
    std::vector<uint16_t> depth(colour.size(), 0xFFFF);
    tova::TileGridArgs args;
    args.colour = {colour.data(), tile.width};
    args.depth = {depth.data(), tile.width};
    args.frame = frame.data();
    args.frameSize = static_cast<int32_t>(frame.size());
    args.baseDepth = 500;
    tova::DrawTileGrid(args);
    for (int32_t y = 0; y < tile.height; ++y)
      for (int32_t x = 0; x < tile.width; ++x) {
        // a is constant along edges that rise one row every two columns to the right, b along
        // those that fall. At height 16, a = 8 runs from (0, 8) to (16, 0), the upper left edge,
        // and b = -7 from (14, 0) to (31, 8), the upper right.
        const int32_t a = ((x + 1) >> 1) + y, b = y - (x >> 1);
        uint16_t want = 0x1234;
        // White wins where edges meet: (0, 8) at height 16 has a = 8 and b = 8 and is white.
        if (a == row.whiteA || b == row.whiteB) want = 0xFFFF;
        else if (a == row.blackA || b == row.blackB) want = 0;
        else if ((x % 4 == 0 && y % 4 == 0) || (x % 4 == 2 && y % 4 == 2)) want = 0;
        ASSERT_EQ(colour[static_cast<size_t>(y * tile.width + x)], want) << x << "," << y;
        // Depth is written just where the grid puts a pixel; the gaps keep 0xFFFF.
        ASSERT_EQ(depth[static_cast<size_t>(y * tile.width + x)], want == 0x1234 ? 0xFFFF : 500);
      }
    // Clipped: the same inside, nothing outside.
    std::vector<uint16_t> cut(colour.size(), 0x1234), cutDepth(colour.size(), 0xFFFF);
    args.colour = {cut.data(), tile.width};
    args.depth = {cutDepth.data(), tile.width};
    args.clip = ClipMargins{3, 2, 5, 4};
    tova::DrawTileGrid(args);
    for (int32_t y = 0; y < tile.height; ++y)
      for (int32_t x = 0; x < tile.width; ++x) {
        const size_t i = static_cast<size_t>(y * tile.width + x);
        const bool inside = x >= 3 && x < tile.width - 5 && y >= 2 && y < tile.height - 4;
        ASSERT_EQ(cut[i], inside ? colour[i] : 0x1234) << x << "," << y;
      }
  }
}

TEST(TileGrid, NearerFloorHidesTheGrid) {
  tova::SpritePicture tile;
  tile.width = 64;
  tile.height = 32;
  tile.indices.assign(64 * 32, 5);
  const std::vector<uint8_t> frame = LitFrameOf(tile);
  // 499 is one nearer than the grid's 500, so the depth test turns down every pixel.
  std::vector<uint16_t> colour(64 * 32, 0x1234), depth(64 * 32, 499);
  tova::TileGridArgs args;
  args.colour = {colour.data(), 64};
  args.depth = {depth.data(), 64};
  args.frame = frame.data();
  args.frameSize = static_cast<int32_t>(frame.size());
  args.baseDepth = 500;
  tova::DrawTileGrid(args);
  EXPECT_EQ(colour, std::vector<uint16_t>(64 * 32, 0x1234));
}

}  // namespace
