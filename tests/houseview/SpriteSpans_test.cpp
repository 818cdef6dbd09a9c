#include "houseview/SpriteSpans.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "gamedata/GlobalContext.h"
#include "houseview/BlendTables.h"
#include "houseview/LightingSettings.h"
#include "houseview/PalWrap.h"
#include "houseview/PixelPipeline.h"
#include "houseview/SpriteCache.h"
#include "houseview/SpriteDrawInfo.h"
#include "houseview/SpriteSpansResolved.h"
#include "houseview/Sprite2Walk.h"
#include "houseview/ZBufferLookup.h"
#include "resfile/MemResFile.h"
#include "resfile/SpriteWriter.h"
#include "resfile/TypeCode.h"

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

// A picture, depth buffer, palette and depth table for one case, and the
// span over them; each draw gets fresh copies of the picture and depths.
struct SpanTestScene {
  static constexpr int32_t kW = 200, kH = 6;
  std::vector<uint16_t> palette = std::vector<uint16_t>(256), picture = std::vector<uint16_t>(kW * kH),
                        depth = std::vector<uint16_t>(kW * kH);
  std::vector<int16_t> depths = std::vector<int16_t>(256);
  std::vector<uint8_t> stream;
  Sprite2Span span;

  explicit SpanTestScene(const SpanTestCase& c) {
    uint32_t v = 91 + static_cast<uint32_t>(c.width);
    for (uint16_t& p : palette) p = static_cast<uint16_t>(SpanTestNext(v));
    for (size_t i = 0; i < depths.size(); ++i) depths[i] = static_cast<int16_t>(static_cast<int32_t>(i) - 20);
    for (uint16_t& p : picture) p = static_cast<uint16_t>(SpanTestNext(v));
    for (uint16_t& d : depth) d = static_cast<uint16_t>(1000 + SpanTestNext(v) % 48);
    stream = SpanTestStream(kH, c.width, c.skip, static_cast<uint32_t>(c.width) * 3 + 1);
    span.stream = stream.data();
    span.size = static_cast<int32_t>(stream.size());
    span.left = 3;
    span.width = c.width + c.skip;
    span.clipLeft = c.clipped ? 6 : 0;
    span.clipRight = c.clipped ? 3 + c.skip + c.width - 2 : kW;
    span.clipBottom = kH;
    span.palette = palette.data();
    span.base = 1000;
    span.depthTable = depths.data();
  }
  // The picture and depths after one draw of `routine` on fresh copies.
  std::pair<std::vector<uint16_t>, std::vector<uint16_t>> Draw(Sprite2SpanRoutine routine,
                                                               Sprite2Resolved* resolved) {
    std::pair<std::vector<uint16_t>, std::vector<uint16_t>> out{picture, depth};
    const SpriteTarget target{out.first.data(), kW * 2, out.second.data(), kW * 2, ShortRect{0, 0, kH, kW}};
    span.target = &target;
    span.resolved = resolved;
    routine(span);
    span.target = nullptr;
    span.resolved = nullptr;
    return out;
  }
};

Sprite2SpanRoutine SpanTestRoutine(const Sprite2SpanTable& table, bool mirrored) {
  return mirrored ? table.mirrored : table.normal;
}

// Every run length from 1 to 130, unaligned starts, both directions, cut by
// the clip or not, both pixel kinds: the wide routines reading the frame's
// resolved pixels draw what the scalar ones draw.
TEST(Sprite2SpansResolved, SamePixelsAsScalarForEveryRunLength) {
  BuildBlendTable();
  for (int32_t width = 1; width <= 130; ++width)
    for (int32_t skip : {0, 1, 3})
      for (bool mirrored : {false, true})
        for (bool clipped : {false, true}) {
          if (clipped && width + skip < 8) continue;  // the clip would leave nothing
          const SpanTestCase c{width, skip, mirrored, clipped};
          SpanTestScene scene(c);
          for (int32_t kind : {1, 2}) {
            const auto expect = scene.Draw(SpanTestRoutine(Sprite2SpansFor(kind, true, false), mirrored), nullptr);
            const Sprite2SpanRoutine wide = SpanTestRoutine(Sprite2SpansFor(kind, true, true), mirrored);
            Sprite2Resolved resolved;
            // The first draw meets the values; the second resolves and reads them.
            const auto first = scene.Draw(wide, &resolved);
            const auto second = scene.Draw(wide, &resolved);
            const auto third = scene.Draw(wide, &resolved);
            ASSERT_TRUE(resolved.IsResolved());
            const std::string where = "width " + std::to_string(width) + " skip " + std::to_string(skip) +
                                      (mirrored ? " mirrored" : "") + (clipped ? " clipped" : "") + " kind " +
                                      std::to_string(kind);
            ASSERT_EQ(expect, first) << where;
            ASSERT_EQ(expect, second) << where;
            ASSERT_EQ(expect, third) << where;
            ASSERT_NE(scene.picture, second.first) << where;
          }
        }
}

// A palette or depth table that holds other values under the same pointer
// (a shaded table rebuilt for another factor) is never drawn from the old
// values; values met only once are not resolved at all.
TEST(Sprite2SpansResolved, FollowsThePaletteAndDepthTableValues) {
  BuildBlendTable();
  SpanTestScene scene(SpanTestCase{40, 1, false, false});
  const Sprite2SpanRoutine scalar = Sprite2SpansFor(2, true, false).normal;
  const Sprite2SpanRoutine wide = Sprite2SpansFor(2, true, true).normal;
  Sprite2Resolved resolved;
  scene.Draw(wide, &resolved);
  scene.Draw(wide, &resolved);
  ASSERT_TRUE(resolved.IsResolved());
  const std::vector<uint16_t> paletteBefore = scene.palette;
  for (uint16_t& p : scene.palette) p = static_cast<uint16_t>(~p);
  EXPECT_EQ(scene.Draw(scalar, nullptr), scene.Draw(wide, &resolved));
  EXPECT_FALSE(resolved.IsResolved());
  EXPECT_EQ(scene.Draw(scalar, nullptr), scene.Draw(wide, &resolved));
  EXPECT_TRUE(resolved.IsResolved());
  for (int16_t& d : scene.depths) d = static_cast<int16_t>(d + 9);
  EXPECT_EQ(scene.Draw(scalar, nullptr), scene.Draw(wide, &resolved));
  EXPECT_EQ(scene.Draw(scalar, nullptr), scene.Draw(wide, &resolved));
  EXPECT_TRUE(resolved.IsResolved());
  // Palettes never met before are drawn without resolving.
  for (int32_t turn = 0; turn < 6; ++turn) {
    std::fill(scene.palette.begin(), scene.palette.end(), static_cast<uint16_t>(turn * 999 + 1));
    EXPECT_EQ(scene.Draw(scalar, nullptr), scene.Draw(wide, &resolved)) << turn;
    EXPECT_FALSE(resolved.IsResolved()) << turn;
  }
  // Two palettes in turn (one sprite under two shades) each resolve on
  // their second draw and are kept after.
  for (int32_t turn = 0; turn < 6; ++turn) {
    // In place: the span holds the palette's address.
    if (turn % 2 == 0) std::copy(paletteBefore.begin(), paletteBefore.end(), scene.palette.begin());
    else std::fill(scene.palette.begin(), scene.palette.end(), uint16_t{0x1234});
    EXPECT_EQ(scene.Draw(scalar, nullptr), scene.Draw(wide, &resolved)) << turn;
    EXPECT_EQ(resolved.IsResolved(), turn >= 2) << turn;
  }
  resolved.Invalidate();
  EXPECT_FALSE(resolved.IsResolved());
}

// Moves every blended pixel's index (1..6) to the next one, in place.
void SpanTestNextIndices(uint8_t* stream, int32_t size) {
  ForEachSprite2Run<kSprite2DepthRuns>(stream, size, [stream](const Sprite2Run& r) {
    if (r.stride != 3) return;
    uint8_t* edit = stream + (r.payload - stream);
    for (int32_t i = 0; i < r.count; ++i) edit[3 * i + 1] = static_cast<uint8_t>(1 + edit[3 * i + 1] % 6);
  });
}

// Through the sprite cache: repeated draws of one frame, a shade that moves
// the palette's shaded table, and an edit of the frame's bytes all draw
// what the scalar routines draw from the frame as it stands.
TEST(Sprite2SpansResolved, TheCacheEntrysFrameFollowsShadeAndEdits) {
  BuildBlendTable();
  const uint8_t antialias = gSpriteAntialias;
  SetSpriteAntialias(true);
  GlobalContext context;
  GlobalContext* previous = gGlobalContext;
  gGlobalContext = &context;
  SpritePicture p;
  p.width = p.height = 24;
  p.transparent = 0;
  for (int32_t y = 0; y < 24; ++y)
    for (int32_t x = 0; x < 24; ++x) {
      p.indices.push_back(static_cast<uint8_t>(1 + (x / 5 + y / 3) % 6));
      p.depth.push_back(static_cast<uint8_t>(90 + (x + y) % 30));
      p.alpha.push_back(static_cast<uint8_t>(1 + (x * 5 + y) % 30));
    }
  std::vector<uint8_t> bytes;
  std::string error;
  ASSERT_TRUE(WriteSprite2Resource(1000, 1, {p}, bytes, error)) << error;
  MemResFile file;
  file.AddStored(TypeCode("SPR2"), 1, bytes.data(), static_cast<int32_t>(bytes.size()), "", kResFlagNative);
  const auto palt = WritePaletteResource({0, 0xE04030, 0x40C060, 0x3050E0, 0xF0D040, 0xA040C0, 0x40C0D0});
  file.AddStored(TypeCode("PALT"), 1, palt.data(), static_cast<int32_t>(palt.size()), "", kResFlagNative);
  SpriteCache cache(&file);
  constexpr int32_t kW = 64, kH = 48;
  ZBufferLookup lookup;
  lookup.Build(3, kW, kH);
  SpriteDrawInfo info;
  info.zTables = &lookup;
  info.zoom = 3;
  info.screenY = 20;
  lookup.PlaceSprite(info, 0);
  const std::vector<uint16_t> under = [] {
    std::vector<uint16_t> v(kW * kH);
    uint32_t seed = 5;
    for (uint16_t& c : v) c = static_cast<uint16_t>(SpanTestNext(seed));
    return v;
  }();
  const auto viaCache = [&] {
    std::vector<uint16_t> colour = under, depth(kW * kH, 0xFFFF);
    const SpriteTarget previousTarget = GetSpriteTarget();
    SetSpriteTarget(SpriteTarget{colour.data(), kW * 2, depth.data(), kW * 2, ShortRect{0, 0, kH, kW}});
    cache.DrawSprite(1, 0, 50, 10, 0, info, true);
    SetSpriteTarget(previousTarget);
    return colour;
  };
  const auto viaScalar = [&] {
    std::vector<uint16_t> colour = under, depth(kW * kH, 0xFFFF);
    const SpriteTarget target{colour.data(), kW * 2, depth.data(), kW * 2, ShortRect{0, 0, kH, kW}};
    SpriteCacheEntry* entry = cache.Find(1);
    int32_t size = 0;
    const uint8_t* data = entry->GetFrame(0, 0, &size);
    Sprite2Span span;
    span.stream = data + 16;
    span.size = size - 16;
    span.left = 50;
    span.top = 10;
    span.width = 24;
    span.clipLeft = 50;
    span.clipTop = 10;
    span.clipRight = kW;  // the clip cuts the frame's right edge
    span.clipBottom = 34;
    span.palette = SpriteDrawPalette(entry->GetPalette(), info);
    span.base = ZLookupBase(info, info.baseRow);
    span.depthTable = ZBufferLookup::GetSpriteDepthTable();
    span.target = &target;
    Sprite2SpansFor(PixelPipelineKind(), true, false).normalClipped(span);
    return colour;
  };
  for (float shade : {1.0f, 1.0f, 1.0f, 0.5f, 0.5f, 0.5f, 0.8f, 0.5f, 0.8f}) {
    info.shade = shade;
    const auto got = viaCache();
    EXPECT_EQ(viaScalar(), got) << shade;
    EXPECT_NE(under, got) << shade;
  }
  ASSERT_NE(cache.Find(1)->GetResolved(0), nullptr);
  EXPECT_EQ(cache.Find(1)->GetResolved(1), nullptr);
  // Every blended pixel's index moved to the next colour, in place.
  int32_t size = 0;
  uint8_t* frame = cache.Find(1)->GetFrameForEdit(0, 0, &size);
  ASSERT_NE(frame, nullptr);
  const std::vector<uint16_t> beforeEdit = viaScalar();
  SpanTestNextIndices(frame + 16, size - 16);
  EXPECT_NE(beforeEdit, viaScalar());
  EXPECT_EQ(viaScalar(), viaCache());
  EXPECT_EQ(viaScalar(), viaCache());
  SetSpriteAntialias(antialias != 0);
  gGlobalContext = previous;
}

}  // namespace
}  // namespace tova
