#include "houseview/SpriteSpans.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "houseview/BlendTables.h"

namespace tova {
namespace {

uint32_t SpanTestNext(uint32_t& v) {
  v ^= v << 13;
  v ^= v >> 17;
  v ^= v << 5;
  return v;
}

// One frame of 'SPR2' commands: each row a single run of (depth, index,
// alpha) triples starting at column `skip`. Every byte edge is there: depth
// 255 (not drawn), index 0 and 255, alpha 0, 31, 32 and 255.
std::vector<uint8_t> SpanTestStream(int32_t rows, int32_t width, int32_t skip, uint32_t seed) {
  std::vector<uint8_t> out;
  const auto word = [&out](uint16_t w) {
    out.push_back(static_cast<uint8_t>(w));
    out.push_back(static_cast<uint8_t>(w >> 8));
  };
  const uint8_t alphas[] = {0, 1, 31, 32, 255, 16};
  uint32_t v = seed * 2654435761u + 1;
  for (int32_t r = 0; r < rows; ++r) {
    word(0x0000);
    if (skip > 0) word(static_cast<uint16_t>(0x6000 | skip));
    word(static_cast<uint16_t>(0x4000 | width));
    for (int32_t i = 0; i < width; ++i) {
      const uint32_t n = SpanTestNext(v);
      out.push_back(i % 7 == 5 ? 255 : static_cast<uint8_t>(n & 0x3F));
      out.push_back(i % 11 == 3 ? 255 : i % 13 == 4 ? 0 : static_cast<uint8_t>(n >> 8));
      out.push_back(i % 3 == 0 ? alphas[(i / 3 + r) % 6] : static_cast<uint8_t>(n >> 16));
    }
    if (out.size() & 1) out.push_back(0);
  }
  word(0xA000);
  return out;
}

struct SpanTestCase {
  int32_t width;
  int32_t skip;     // columns before the run: unaligned starts
  bool mirrored;
  bool clipped;     // the clip cuts the run on both sides
};

class Sprite2SpansWide : public ::testing::TestWithParam<SpanTestCase> {};

// The wide routines against the scalar ones on the same stream, picture and
// depth buffer, for both pixel kinds.
TEST_P(Sprite2SpansWide, SamePixelsAsScalar) {
  const SpanTestCase c = GetParam();
  BuildBlendTable();
  constexpr int32_t kW = 200, kH = 6;
  std::vector<uint16_t> palette(256), picture(kW * kH), depth(kW * kH);
  std::vector<int16_t> depths(256);
  uint32_t v = 77;
  for (uint16_t& p : palette) p = static_cast<uint16_t>(SpanTestNext(v));
  for (size_t i = 0; i < depths.size(); ++i) depths[i] = static_cast<int16_t>(static_cast<int32_t>(i) - 20);
  for (uint16_t& p : picture) p = static_cast<uint16_t>(SpanTestNext(v));
  // Depths about where the sprite's lie, so some pixels pass, some fail and
  // some tie (a tie draws).
  for (uint16_t& d : depth) d = static_cast<uint16_t>(1000 + SpanTestNext(v) % 48);
  const std::vector<uint8_t> stream = SpanTestStream(kH, c.width, c.skip, static_cast<uint32_t>(c.width));
  Sprite2Span span;
  span.stream = stream.data();
  span.size = static_cast<int32_t>(stream.size());
  span.left = 3;
  span.top = 0;
  span.width = c.width + c.skip;
  span.clipLeft = c.clipped ? 6 : 0;
  span.clipRight = c.clipped ? 3 + c.skip + c.width - 2 : kW;
  span.clipTop = 0;
  span.clipBottom = kH;
  span.palette = palette.data();
  span.base = 1000;
  span.depthTable = depths.data();
  for (int32_t kind : {1, 2}) {
    const Sprite2SpanTable scalar = Sprite2SpansFor(kind, true, false);
    const Sprite2SpanTable wide = Sprite2SpansFor(kind, true, true);
    std::vector<uint16_t> expectColour = picture, expectDepth = depth, gotColour = picture, gotDepth = depth;
    const SpriteTarget expectTarget{expectColour.data(), kW * 2, expectDepth.data(), kW * 2, ShortRect{0, 0, kH, kW}};
    const SpriteTarget gotTarget{gotColour.data(), kW * 2, gotDepth.data(), kW * 2, ShortRect{0, 0, kH, kW}};
    span.target = &expectTarget;
    (c.mirrored ? scalar.mirrored : scalar.normal)(span);
    span.target = &gotTarget;
    (c.mirrored ? wide.mirrored : wide.normal)(span);
    ASSERT_EQ(expectColour, gotColour) << "kind " << kind;
    ASSERT_EQ(expectDepth, gotDepth) << "kind " << kind;
    // The case drew something: a blend that did nothing would hide a fault.
    EXPECT_NE(picture, gotColour) << "kind " << kind;
  }
}

std::vector<SpanTestCase> SpanTestCases() {
  std::vector<SpanTestCase> cases;
  for (int32_t width : {1, 7, 8, 9, 15, 16, 17, 33, 130})
    for (int32_t skip : {0, 1, 3})
      for (bool mirrored : {false, true})
        for (bool clipped : {false, true})
          if (!clipped || width > 4) cases.push_back({width, skip, mirrored, clipped});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Table, Sprite2SpansWide, ::testing::ValuesIn(SpanTestCases()));

// The blend itself, through the table: alpha 0 keeps the picture's pixel and
// 31 or more gives the sprite's (565 keeps five bits of green).
TEST(Sprite2SpansWide, AlphaEdgesThroughTheTable) {
  BuildBlendTable();
  std::vector<uint16_t> palette(256, 0xFFFF);
  std::vector<int16_t> depths(256, 0);
  const uint8_t alphas[] = {0, 31, 32, 255, 0, 31, 32, 255, 0};
  std::vector<uint8_t> stream = {0x00, 0x00, 9, 0x40};
  for (uint8_t a : alphas) stream.insert(stream.end(), {0, 1, a});
  stream.push_back(0);
  stream.insert(stream.end(), {0x00, 0xA0});
  std::vector<uint16_t> colour(16, 0x0000), depth(16, 0xFFFF);
  const SpriteTarget target{colour.data(), 32, depth.data(), 32, ShortRect{0, 0, 1, 16}};
  Sprite2Span span;
  span.stream = stream.data();
  span.size = static_cast<int32_t>(stream.size());
  span.width = 9;
  span.clipRight = 16;
  span.clipBottom = 1;
  span.palette = palette.data();
  span.base = 10;
  span.depthTable = depths.data();
  span.target = &target;
  Sprite2SpansFor(2, true, true).normal(span);
  for (int32_t i = 0; i < 9; ++i) EXPECT_EQ(colour[static_cast<size_t>(i)], alphas[i] == 0 ? 0x0000 : 0xFFDF) << i;
  EXPECT_EQ(depth, std::vector<uint16_t>(16, 0xFFFF));
}

}  // namespace
}  // namespace tova
