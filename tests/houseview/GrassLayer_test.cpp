#include "houseview/GrassLayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "houseview/ColorSwatch.h"
#include "houseview/PixelPipeline.h"
#include "houseview/SpriteDrawInfo.h"
#include "houseview/SpriteTarget.h"
#include "world/RendererShading.h"
#include "world/cFixedWorld.h"
#include "world/cRotatableWorld.h"

namespace {

// A redraw from the kept pictures must give exactly what a swatch that
// never drew before gives, whatever changed between the two.
class GrassLayerTest : public ::testing::Test {
 protected:
  static constexpr int32_t kW = 420, kH = 320;
  static constexpr uint16_t kBlank = 0x1234;

  void SetUp() override { tova::SetUpPixelPipeline(2); }
  void TearDown() override {
    tova::SetSpriteTarget(tova::SpriteTarget{});
    tova::SetUpPixelPipeline(2);
    tova::InstallRendererShading({});
  }

  struct Picture {
    std::vector<uint16_t> colour, depth;
  };

  // Tiles (3..5, 3..5) back to front, overlapping as the house view lays
  // them, with the view moved down by `shiftY` rows.
  // Uneven grass and a slope, so that tiles differ from each other.
  static std::unique_ptr<cFixedWorld> MakeWorld() {
    std::unique_ptr<cFixedWorld> world = std::make_unique<cRotatableWorld>(10);
    for (int32_t y = 0; y < world->GetSize(); ++y)
      for (int32_t x = 0; x < world->GetSize(); ++x)
        world->Grass().At(x, y) = static_cast<int8_t>((x * 53 + y * 97) % 200 - 100);
    AltitudeCell& sloped = world->Altitude().At(4, 3);
    sloped.corner[0] = 2;
    sloped.corner[1] = 3;
    sloped.corner[2] = 1;
    sloped.corner[3] = 0;
    return world;
  }

  static Picture Draw(cFixedWorld& world, tova::cColorSwatch& swatch, int32_t zoom, const ShortRect& clip,
                      int32_t shiftY) {
    Picture out{std::vector<uint16_t>(kW * kH, kBlank), std::vector<uint16_t>(kW * kH, 0xFFFF)};
    tova::SetSpriteTarget(tova::SpriteTarget{out.colour.data(), kW * 2, out.depth.data(), kW * 2, clip});
    const int32_t half = 8 << zoom;
    for (int32_t y = 3; y <= 5; ++y)
      for (int32_t x = 3; x <= 5; ++x) {
        const AltitudeCell& cell = world.Altitude().At(x, y);
        tova::TileCorners corners;
        for (int i = 0; i < 4; ++i) corners.p[i] = cell.corner[i];
        tova::SpriteDrawInfo info;
        info.zoom = zoom;
        swatch.BeginTile(info, x, y, corners);
        swatch.DrawTile(kW / 2 + (x - y) * half, 40 + shiftY + (x + y - 6) * half / 2, corners, zoom);
      }
    tova::SetSpriteTarget(tova::SpriteTarget{});
    return out;
  }
};

TEST_F(GrassLayerTest, KeptPicturesRedrawAsAFreshSwatchDraws) {
  const ShortRect whole{0, 0, kH, kW};
  // Cuts through the middle tiles' columns and rows, and through the
  // blade tips above them at the nearest zoom.
  const ShortRect cut{70, 150, 200, 290};
  using Change = std::function<void(cFixedWorld&, tova::cColorSwatch&)>;
  const Change none = [](cFixedWorld&, tova::cColorSwatch&) {};
  struct Case {
    const char* what;
    Change change;
    ShortRect warmClip, clip;
    int32_t shiftY;
    bool changesPicture;  // the second picture differs from the first
  };
  const Case cases[] = {
      {"nothing", none, whole, whole, 0, false},
      {"clipped after whole", none, whole, cut, 0, true},
      {"whole after clipped", none, cut, whole, 0, true},
      {"one row down (the dither's phase)", none, whole, whole, 1, true},
      {"two rows down", none, whole, whole, 2, true},
      {"grass of one tile", [](cFixedWorld& w, tova::cColorSwatch&) { w.Grass().At(4, 4) = 100; }, whole, whole, 0,
       true},
      {"a highlight", [](cFixedWorld& w, tova::cColorSwatch&) { w.Highlights().At(4, 4) = 2; }, whole, whole, 0, true},
      {"a floor", [](cFixedWorld& w, tova::cColorSwatch&) { w.Floors(1)->At(5, 4) = 1; }, whole, whole, 0, true},
      {"a new slope", [](cFixedWorld& w, tova::cColorSwatch&) { w.Altitude().At(5, 5).corner[1] = 2; }, whole, whole,
       0, true},
      {"a quarter turn", [](cFixedWorld& w, tova::cColorSwatch&) { w.SetRotation(1, true); }, whole, whole, 0, true},
      {"the time of day", [](cFixedWorld&, tova::cColorSwatch& s) { s.SetHour(2); }, whole, whole, 0, true},
      {"the quality", [](cFixedWorld&, tova::cColorSwatch& s) { s.SetQuality(1); }, whole, whole, 0, true},
      {"the colour count", [](cFixedWorld&, tova::cColorSwatch& s) { s.ChangeColorCount(-20); }, whole, whole, 0,
       true},
  };
  for (int32_t zoom : {1, 2, 3})
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.what << " at zoom " << zoom);
      const std::unique_ptr<cFixedWorld> world = MakeWorld();
      ASSERT_NE(world->Floors(1), nullptr);
      // Both made before the change: the same light grid, only one of them
      // holding pictures from before it.
      tova::cColorSwatch kept(world.get()), fresh(world.get());
      ASSERT_TRUE(kept.Init());
      ASSERT_TRUE(fresh.Init());
      const Picture first = Draw(*world, kept, zoom, c.warmClip, 0);
      c.change(*world, kept);
      c.change(*world, fresh);
      const Picture again = Draw(*world, kept, zoom, c.clip, c.shiftY);
      const Picture expected = Draw(*world, fresh, zoom, c.clip, c.shiftY);
      EXPECT_TRUE(again.colour == expected.colour);
      EXPECT_TRUE(again.depth == expected.depth);
      EXPECT_EQ(first.colour != expected.colour, c.changesPicture) << "the case shows what it means to";
      size_t outside = 0;
      for (int32_t y = 0; y < kH; ++y)
        for (int32_t x = 0; x < kW; ++x) {
          if (y >= c.clip.top && y < c.clip.bottom && x >= c.clip.left && x < c.clip.right) continue;
          const size_t i = static_cast<size_t>(y * kW + x);
          outside += again.colour[i] != kBlank || again.depth[i] != 0xFFFF;
        }
      EXPECT_EQ(outside, 0u) << "pixels drawn outside the clip";
    }
}

TEST_F(GrassLayerTest, TheDitherKeepsToTheScreenRowsWhenATileMovesByOne) {
  // A flat tile of even grass and no blades: every row repeats one of the
  // dither's two 4-pixel patterns, chosen by the screen row's parity.
  cFixedWorld world(10);
  tova::cColorSwatch swatch(&world);
  swatch.SetQuality(0);
  ASSERT_TRUE(swatch.Init());
  std::vector<uint16_t> patterns[2];
  const tova::TileCorners flat;
  tova::SpriteDrawInfo info;
  info.zoom = 2;
  for (int32_t shiftY : {0, 1, 2, 1}) {
    Picture p{std::vector<uint16_t>(kW * kH, kBlank), std::vector<uint16_t>(kW * kH, 0xFFFF)};
    tova::SetSpriteTarget(tova::SpriteTarget{p.colour.data(), kW * 2, p.depth.data(), kW * 2, ShortRect{0, 0, kH, kW}});
    swatch.BeginTile(info, 4, 4, flat);
    swatch.DrawTile(kW / 2, 100 + shiftY, flat, 2);
    tova::SetSpriteTarget(tova::SpriteTarget{});
    int32_t rows = 0;
    for (int32_t y = 0; y < kH; ++y) {
      // The tile's middle column.
      const uint16_t* row = &p.colour[static_cast<size_t>(y * kW + kW / 2 - 4)];
      if (row[0] == kBlank) continue;
      ++rows;
      std::vector<uint16_t>& pattern = patterns[y & 1];
      if (pattern.empty()) pattern.assign(row, row + 4);
      EXPECT_TRUE(std::equal(pattern.begin(), pattern.end(), row)) << "shift " << shiftY << " row " << y;
    }
    EXPECT_EQ(rows, 30) << shiftY;
  }
  EXPECT_NE(patterns[0], patterns[1]);
}

TEST_F(GrassLayerTest, ColumnStartsFollowTheColumnWalk) {
  struct Case {
    uint8_t p[4];
    int32_t zoom;
  };
  // Flat, sloped both ways, and a bottom corner so high that the outer
  // columns have no rows.
  const Case cases[] = {{{0, 0, 0, 0}, 1}, {{0, 0, 0, 0}, 3}, {{2, 3, 1, 0}, 2}, {{0, 5, 0, 4}, 2}};
  for (const Case& c : cases) {
    tova::TileCorners corners;
    for (int i = 0; i < 4; ++i) corners.p[i] = c.p[i];
    int32_t starts[tova::GrassLayer::kMaxColumns];
    const int32_t total = tova::GrassLayer::ColumnStarts(corners, c.zoom, starts);
    // The walk, unclipped, visits each column with rows at its start.
    int32_t rows = 0, last = -1;
    const ShortRect open{INT16_MIN, INT16_MIN, INT16_MAX, INT16_MAX};
    tova::WalkTileColumns(0, 0, corners, c.zoom, open, [&](const tova::TileColumn& col, int32_t, int32_t count) {
      EXPECT_GT(col.ordinal, last);
      last = col.ordinal;
      EXPECT_EQ(starts[col.ordinal], rows) << "column " << col.ordinal;
      rows += count;
    });
    EXPECT_EQ(total, rows);
    EXPECT_EQ(last, 2 * (8 << c.zoom) / 4 - 1) << "the last column has rows";
  }
}

}  // namespace
