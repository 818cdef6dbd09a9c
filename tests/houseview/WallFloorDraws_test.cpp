/*
 * Draws floor tiles and wall pieces built in memory into a small 16-bit colour and depth buffer,
 * then checks single pixels against colours and depths worked out from the palette, the lamp
 * images and the depth tables. The fixture stores a palette and sprites in a memory resource file,
 * points the global sprite target at its own buffers and builds the depth lookup and light maps
 * before each test. Each fixture test sets the global lamp switch it needs before drawing. Tests
 * that draw more than once refill the buffers in between, because a depth left behind can hold
 * back the next draw.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <vector>

#include "houseview/BlendTables.h"
#include "houseview/LightMapSet.h"
#include "houseview/LightingSettings.h"
#include "houseview/LitSpriteDraws.h"
#include "houseview/PalWrap.h"
#include "houseview/PixelFormats.h"
#include "houseview/SpriteCache.h"
#include "houseview/SpriteDrawInfo.h"
#include "houseview/SpriteTarget.h"
#include "houseview/WallFloorDraws.h"
#include "houseview/ZBufferLookup.h"
#include "resfile/MemResFile.h"
#include "resfile/SpriteWriter.h"
#include "resfile/TypeCode.h"
#include "support/ScratchDir.h"

namespace {

using tova::SpritePicture;

// Wide enough for the largest picture drawn whole, 150 pixels from x 5 to 155. A wider picture or
// a move to the right would be clipped and change the expected rectangles.
constexpr int32_t kWfW = 160, kWfH = 120;

// The index grows by one per step right or down and repeats every four, so a picture drawn one
// pixel off shows a different colour. With first 10, pixel (1, 1) is 12 and pixel (3, 1) is 10
// again.
SpritePicture WallFloorBlock(int32_t w, int32_t h, uint8_t first) {
  SpritePicture p;
  p.width = w;
  p.height = h;
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) p.indices.push_back(static_cast<uint8_t>(first + (x + y) % 4));
  return p;
}

// Shared ground for the drawing tests. The sprite target and the lamp switch are globals, so SetUp
// sets or saves them and TearDown puts them back. The buffers must not be resized during a test,
// as the target holds raw pointers into them.
class WallFloorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tova::FillShadeTables(tova::kPixelLayout565);
    std::vector<uint32_t> colours;
    // The mask keeps each colour to 24 bits: the products pass 0xFFFFFF for the higher indices.
    for (int i = 0; i < 256; ++i) colours.push_back(static_cast<uint32_t>(0x203040 + i * 0x030507) & 0xFFFFFF);
    Store("PALT", 1, tova::WritePaletteResource(colours));
    // Floor frames: a plain 16 x 8 tile, one moved by its header offsets,
    // one too large for a light image.
    SpritePicture moved = WallFloorBlock(16, 8, 10);
    moved.x = 3;
    moved.y = 2;
    Store("SPR2", 100, Sprite2({WallFloorBlock(16, 8, 10), moved, WallFloorBlock(150, 80, 10)}));
    // Wall shape: class bytes (230 class 0 on the left half, 100 class 5 on
    // the right), a hole in one corner; wallpaper colours.
    SpritePicture shape = WallFloorBlock(20, 30, 0);
    shape.transparent = 255;
    for (int32_t y = 0; y < 30; ++y)
      for (int32_t x = 0; x < 20; ++x) shape.indices[static_cast<size_t>(y * 20 + x)] = x < 10 ? 230 : 100;
    shape.indices[0] = 255;
    Store("SPR#", 200, SpriteHash({shape, WallFloorBlock(150, 20, 170)}));
    // The wallpaper frames match the shape frames of sprite 200 in number and size, 20 by 30 and
    // 150 by 20, since a wall takes its outline and depth classes from one sprite and its colours
    // from the same frame of the other.
    Store("SPR#", 201, SpriteHash({WallFloorBlock(20, 30, 60), WallFloorBlock(150, 20, 60)}));
    cache_ = std::make_unique<tova::SpriteCache>(&file_);

    // 0x1234 marks a pixel nobody has drawn, and 0xFFFF is the farthest depth, so a first draw
    // passes its depth test everywhere.
    colour_.assign(kWfW * kWfH, 0x1234);
    depth_.assign(kWfW * kWfH, 0xFFFF);
    tova::SpriteTarget target;
    target.colour = colour_.data();
    // Pitches count bytes, not pixels: 160 pixels of two bytes give 320.
    target.colourPitch = kWfW * 2;
    target.depth = depth_.data();
    target.depthPitch = kWfW * 2;
    // The clip lists top, left, bottom, right, so the height comes before the width.
    target.clip = ShortRect{0, 0, kWfH, kWfW};
    tova::SetSpriteTarget(target);
    lookup_.Build(3, 640, 480);

    std::filesystem::create_directories(dir_ / "GameData");
    lights_ = std::make_unique<tova::LightMapSet>();
    lights_->SetCachePath((dir_ / "GameData" / "lightmap.dat").string());
    ASSERT_TRUE(lights_->MakeTables());
    savedLamps_ = tova::gLampEffects;
  }
  void TearDown() override {
    // The buffers die with the fixture, so the global target must let go of their pointers first.
    tova::SetSpriteTarget(tova::SpriteTarget{});
    tova::gLampEffects = savedLamps_;
  }

  // The array reference takes only a literal of four characters and its closing zero, so a type
  // name of another length does not compile.
  void Store(const char (&type)[5], int16_t id, const std::vector<uint8_t>& bytes) {
    file_.AddStored(TypeCode(type), id, bytes.data(), static_cast<int32_t>(bytes.size()), "", kResFlagNative);
  }
  // EXPECT is used because a function that returns a value cannot use ASSERT. After a failed write
  // the test goes on with whatever bytes were made.
  static std::vector<uint8_t> Sprite2(const std::vector<SpritePicture>& frames) {
    std::vector<uint8_t> bytes;
    std::string error;
    EXPECT_TRUE(tova::WriteSprite2Resource(1000, 1, frames, bytes, error)) << error;
    return bytes;
  }
  static std::vector<uint8_t> SpriteHash(const std::vector<SpritePicture>& frames) {
    std::vector<uint8_t> bytes;
    std::string error;
    EXPECT_TRUE(tova::WriteSpriteResource(502, 1, frames, false, bytes, error)) << error;
    return bytes;
  }
  // The info points at the fixture's lookup and must not outlive it. The row and zoom are filled
  // in before PlaceSprite is handed the info.
  tova::SpriteDrawInfo InfoAt(int32_t y, float shade) {
    tova::SpriteDrawInfo info;
    info.zTables = &lookup_;
    info.zoom = 3;
    info.screenY = y;
    lookup_.PlaceSprite(info, 0);
    info.SetShade(shade);
    return info;
  }
  // No bounds check: x must stay in 0 to 159, as x 160 would quietly read the first pixel of the
  // next row.
  uint16_t Pixel(int32_t x, int32_t y) const { return colour_[static_cast<size_t>(y * kWfW + x)]; }
  uint16_t Depth(int32_t x, int32_t y) const { return depth_[static_cast<size_t>(y * kWfW + x)]; }
  // The palette is read through sprite 100, yet the wall test uses it for sprite 201's colours
  // too, so both sprites have to keep the same palette.
  uint32_t Rgb(int32_t index) { return cache_->Find(100)->GetPalette()->GetColour(index); }

  tova_test::ScratchDir dir_;
  // Declared before the cache that holds a pointer to it, so that it is destroyed after the cache.
  MemResFile file_;
  std::unique_ptr<tova::SpriteCache> cache_;
  std::vector<uint16_t> colour_, depth_;
  tova::ZBufferLookup lookup_;
  std::unique_ptr<tova::LightMapSet> lights_;
  uint8_t savedLamps_ = 0;
};

TEST_F(WallFloorTest, FloorRowsFollowTheGroundAndTheHeaderOffsets) {
  tova::gLampEffects = 0;
  tova::SpriteDrawInfo info = InfoAt(40, 0.7f);
  tova::FloorSpriteArgs args;
  args.id = 100;
  args.frame = 1;
  args.x = 20;
  args.y = 30;
  const DrawnRect rect = tova::DrawFloorSprite(*cache_, args, info);
  // The header offsets 3 and 2 move the tile from (20, 30) to (23, 32); adding 16 and 8 gives 39
  // and 40, so right and bottom lie just outside the picture.
  EXPECT_EQ(rect, (DrawnRect{23, 32, 39, 40}));
  const uint16_t* shaded = tova::SpriteDrawPalette(cache_->Find(100)->GetPalette(), info);
  EXPECT_EQ(Pixel(23, 32), shaded[10]);
  // Picture pixel (1, 1), index 10 + 2.
  EXPECT_EQ(Pixel(24, 33), shaded[12]);
  EXPECT_EQ(Pixel(22, 32), 0x1234);
  const int32_t tileDepth = tova::ZLookupBase(info, info.baseRow) + tova::kFloorSpriteDepth;
  EXPECT_EQ(Depth(23, 32), tileDepth);
  // Three rows further down the depth changes by exactly what the ground's depth changes between
  // screen rows 32 and 35.
  EXPECT_EQ(Depth(23, 35), tileDepth + tova::ZLookupBase(info, 35) - tova::ZLookupBase(info, 32));

  // Depth only: the depth is written without a test, the colour stays.
  std::fill(colour_.begin(), colour_.end(), 0x1234);
  // Zero is the nearest depth, which a tested draw could not replace.
  std::fill(depth_.begin(), depth_.end(), 0);
  args.depthOnly = true;
  tova::DrawFloorSprite(*cache_, args, info);
  EXPECT_EQ(Pixel(23, 32), 0x1234);
  EXPECT_EQ(Depth(23, 32), tileDepth);

  // Tested: a nearer floor stays; untested: it is drawn over.
  std::fill(depth_.begin(), depth_.end(), 10);
  args.depthOnly = false;
  tova::DrawFloorSprite(*cache_, args, info);
  EXPECT_EQ(Pixel(23, 32), 0x1234);
  args.depthTest = false;
  tova::DrawFloorSprite(*cache_, args, info);
  EXPECT_EQ(Pixel(23, 32), shaded[10]);

  // Outside the clip nothing is drawn.
  std::fill(colour_.begin(), colour_.end(), 0x1234);
  args.x = kWfW + 10;
  tova::DrawFloorSprite(*cache_, args, info);
  EXPECT_EQ(colour_, std::vector<uint16_t>(kWfW * kWfH, 0x1234));
}

TEST_F(WallFloorTest, FloorLitByOneAndByTwoLamps) {
  tova::gLampEffects = 1;
  // Lights are pairs of x and y tile offsets, one pair per lamp, with kNoLight filling an absent
  // pair.
  const TileLight one{{0, 0, kNoLight, kNoLight}};
  const TileLight two{{0, 0, 1, -1}};
  for (const TileLight& cell : {one, two}) {
    std::fill(colour_.begin(), colour_.end(), 0x1234);
    std::fill(depth_.begin(), depth_.end(), 0xFFFF);
    tova::SpriteDrawInfo info = InfoAt(40, 0.6f);
    tova::FloorSpriteArgs args;
    args.id = 100;
    args.x = 10;
    args.y = 20;
    args.lights = cell;
    args.lightMap = lights_.get();
    tova::DrawFloorSprite(*cache_, args, info);
    const tova::TileLightPatterns found = tova::FindTileLightPatterns(cell, 3, *lights_);
    ASSERT_EQ(found.count, cell.Count());
    for (int32_t y = 0; y < 8; ++y)
      for (int32_t x = 0; x < 16; ++x) {
        // Shade 0.6 of 255 is 153. Each lamp's byte is added to that, and the palette colour is
        // shaded once by the sum, not once per lamp.
        int32_t sum = 153;
        for (int32_t k = 0; k < found.count; ++k) sum += found.images[k].bytes[y * found.images[k].stride + x];
        ASSERT_EQ(Pixel(10 + x, 20 + y), tova::ShadeColour(Rgb(10 + (x + y) % 4), sum)) << x << "," << y;
      }
    EXPECT_NE(Pixel(10, 20), 0x1234);
  }
  // Full shade is never lit: the plain palette.
  std::fill(colour_.begin(), colour_.end(), 0x1234);
  tova::SpriteDrawInfo bright = InfoAt(40, 1.0f);
  tova::FloorSpriteArgs args;
  args.id = 100;
  args.x = 10;
  args.y = 20;
  args.lights = one;
  args.lightMap = lights_.get();
  tova::DrawFloorSprite(*cache_, args, bright);
  EXPECT_EQ(Pixel(10, 20), cache_->Find(100)->GetPalette()->GetTable(tova::PalWrap::kPlain)[10]);
}

// The reach of 3 holds for each axis by itself and includes 3: offset (-3, 3) counts although its
// straight distance is about 4.2, while (5, 0) is dropped for its x alone.
TEST_F(WallFloorTest, TileLightPatternsKeepTheLightsWithinReach) {
  const int32_t reach = lights_->GetFloorRadius(3);
  ASSERT_EQ(reach, 3);
  EXPECT_EQ(tova::FindTileLightPatterns(kNoTileLight, 3, *lights_).count, 0);
  // Only the second within reach: it alone is given.
  const TileLight far{{5, 0, 1, 2}};
  const tova::TileLightPatterns second = tova::FindTileLightPatterns(far, 3, *lights_);
  ASSERT_EQ(second.count, 1);
  EXPECT_EQ(second.images[0].bytes, lights_->GetFloorTile(1, 2, 3).bytes);
  const TileLight both{{-3, 3, 0, 0}};
  EXPECT_EQ(tova::FindTileLightPatterns(both, 3, *lights_).count, 2);
}

// The same arguments and info are drawn twice with only the global lamp switch changed, so the
// lights in the arguments must have no effect while it is 0.
TEST_F(WallFloorTest, WallWithAndWithoutLampEffects) {
  const TileLight cell{{0, 1, kNoLight, kNoLight}};
  tova::WallDrawArgs args;
  args.shapeCache = cache_.get();
  args.shapeId = 200;
  args.colourId = 201;
  args.x = 30;
  args.y = 20;
  args.lights = cell;
  args.side = kWallSide2;
  args.lightMap = lights_.get();

  tova::gLampEffects = 0;
  tova::SpriteDrawInfo info = InfoAt(50, 0.6f);
  const DrawnRect rect = tova::DrawWall(args, info);
  EXPECT_EQ(rect, (DrawnRect{30, 20, 50, 50}));
  const uint16_t* shaded = tova::SpriteDrawPalette(cache_->Find(201)->GetPalette(), info);
  EXPECT_EQ(Pixel(30, 20), 0x1234) << "the shape's hole";
  EXPECT_EQ(Pixel(31, 20), shaded[60 + 1]);
  EXPECT_EQ(Pixel(45, 25), shaded[60 + (15 + 5) % 4]);
  EXPECT_LT(Depth(31, 20), 0xFFFF);
  const std::vector<uint16_t> unlit = colour_;

  tova::gLampEffects = 1;
  std::fill(colour_.begin(), colour_.end(), 0x1234);
  std::fill(depth_.begin(), depth_.end(), 0xFFFF);
  tova::DrawWall(args, info);
  const tova::WallLightPatterns found = tova::FindWallNeighbours(cell, kWallSide2, 3, *lights_);
  ASSERT_EQ(found.count, 1);
  // Row 0 starts at column 1 to step over the hole in the shape.
  for (int32_t y = 0; y < 30; ++y)
    for (int32_t x = (y == 0 ? 1 : 0); x < 20; ++x) {
      // The strip is read by its own width, which need not be the wall's 20 pixels.
      const int32_t sum = 153 + found.strips[0].bytes[y * found.strips[0].width + x];
      ASSERT_EQ(Pixel(30 + x, 20 + y), tova::ShadeColour(Rgb(60 + (x + y) % 4), sum)) << x << "," << y;
    }
  EXPECT_NE(colour_, unlit);
  // Diagonal sides have no neighbours.
  EXPECT_EQ(tova::FindWallNeighbours(cell, 16, 3, *lights_).count, 0);
  EXPECT_EQ(tova::FindWallNeighbours(cell, 32, 3, *lights_).count, 0);
}

TEST(WallDepthClasses, ShapeBytesMapToTheTable) {
  const struct {
    int first, last, depthClass;
  } table[] = {{0, 62, 7},    {63, 87, 6},   {88, 112, 5},  {113, 137, 4}, {138, 162, 3},
               {163, 187, 2}, {188, 212, 1}, {213, 254, 0}, {255, 255, -1}};
  // The rows cover all 256 byte values without a gap. The counter is an int because a uint8_t
  // would wrap after 255 and never end the last row.
  for (const auto& row : table)
    for (int b = row.first; b <= row.last; ++b) EXPECT_EQ(tova::WallDepthClass(static_cast<uint8_t>(b)), row.depthClass) << b;

  // A profile of its index at zoom 1: 2 * (16 << 1) + 2 = 66 entries.
  std::vector<int16_t> profile(66);
  // Each entry tells its own index, so a wrong column shows as a wrong number.
  for (int i = 0; i < 66; ++i) profile[static_cast<size_t>(i)] = static_cast<int16_t>(1000 + i);
  const int32_t p = 301;
  // Index 16 + 3 reads 1019, and adding 301 gives 1320. Class 1 starts one entry lower and gives
  // 1319; classes 2 and 3 start at 32, read 1035 and leave p out; 4 and 6 are a fixed 150, and 5
  // and 7 are p alone.
  EXPECT_EQ(tova::WallClassDepth(0, 3, 1, profile.data(), 66, p), 1000 + 16 + 3 + p);
  EXPECT_EQ(tova::WallClassDepth(1, 3, 1, profile.data(), 66, p), 1000 + 15 + 3 + p);
  EXPECT_EQ(tova::WallClassDepth(2, 3, 1, profile.data(), 66, p), 1000 + 32 + 3);
  EXPECT_EQ(tova::WallClassDepth(3, 3, 1, profile.data(), 66, p), 1000 + 32 + 3);
  EXPECT_EQ(tova::WallClassDepth(4, 3, 1, profile.data(), 66, p), 150);
  EXPECT_EQ(tova::WallClassDepth(6, 3, 1, profile.data(), 66, p), 150);
  EXPECT_EQ(tova::WallClassDepth(5, 3, 1, profile.data(), 66, p), p);
  EXPECT_EQ(tova::WallClassDepth(7, 3, 1, profile.data(), 66, p), p);
  // A column past the profile's end reads its last entry.
  EXPECT_EQ(tova::WallClassDepth(2, 90, 1, profile.data(), 66, p), 1000 + 65);
  EXPECT_EQ(tova::WallClassDepth(0, 200, 1, profile.data(), 66, p), 1000 + 65 + p);
}

TEST_F(WallFloorTest, WallWiderThanItsTileProfileHoldsTheProfileIndex) {
  tova::gLampEffects = 0;
  tova::SpriteDrawInfo info = InfoAt(60, 1.0f);
  // Frame 1: 150 pixels of class 2 bytes (170..173) against a 258-entry
  // profile at zoom 3: columns from 130 on would read past it.
  const DrawnRect rect = tova::DrawWallWithRamp(*cache_, 200, *cache_, 201, 1, 5, 30, info, 0);
  EXPECT_EQ(rect, (DrawnRect{5, 30, 155, 50}));
  const tova::ZTableSet& set = lookup_.GetSet(3);
  ASSERT_EQ(set.tileProfile.size(), 258u);
  // Class 2 starts at entry 128, so column 149 asks for 277 and is held at 257, the last entry.
  // Column 10 below asks for 138 and is read as it is. The clamp keeps the sum within a 16-bit
  // depth.
  EXPECT_EQ(Depth(5 + 149, 30), std::clamp(set.tileProfile[257] + tova::ZLookupBase(info, 30), 0, 0xFFFF));
  EXPECT_EQ(Depth(5 + 10, 30), std::clamp(set.tileProfile[128 + 10] + tova::ZLookupBase(info, 30), 0, 0xFFFF));
  EXPECT_EQ(Pixel(5, 30), tova::SpriteDrawPalette(cache_->Find(201)->GetPalette(), info)[60]);

  // The ramp draw: every shape pixel takes its row's depth.
  std::fill(depth_.begin(), depth_.end(), 0xFFFF);
  // The last argument is added to the ground depth of the whole piece. Neither the shape's classes
  // nor the column count here, unlike in the draw above.
  tova::DrawWallOnDepthRamp(*cache_, 200, 1, 5, 30, info, 7);
  const int32_t top = tova::ZLookupBase(info, info.baseRow) + 7;
  EXPECT_EQ(Depth(100, 30), top);
  EXPECT_EQ(Depth(100, 40), top + tova::ZLookupBase(info, 40) - tova::ZLookupBase(info, 30));
}

}  // namespace

namespace {

TEST_F(WallFloorTest, WallStripsFollowTheWallsSlantSoNeighbouringTilesJoin) {
  // Along a wall, the next tile to the right on screen is one strip width
  // further and half of it lower (a wall along x, side 2) or higher (along
  // y, side 1). Where the two meet, the light must run on: its last column
  // and the neighbour's first column, taken at the same screen row, are
  // neighbouring columns of one falloff.
  struct Case {
    int32_t side, slope;
  };
  const Case cases[] = {{kWallSide2, 1}, {kWallSide8, 1}, {kWallSide1, -1}, {kWallSide4, -1}};
  for (const Case& c : cases) {
    const bool alongX = c.side == kWallSide2 || c.side == kWallSide8;
    for (int32_t o = -2; o <= 1; ++o) {
      // The lamp one tile in front; the right-hand tile is one on in x, or
      // one back in y.
      const TileLight left = alongX ? TileLight{{static_cast<int8_t>(o), -1, kNoLight, kNoLight}}
                                    : TileLight{{-1, static_cast<int8_t>(o + 1), kNoLight, kNoLight}};
      // Along x with o = -2 the lamp lies at (-2, -1) from the left tile and (-1, -1) from the
      // right one; along y these are (-1, -1) and (-1, -2). The casts are needed because braces
      // refuse a narrowing int.
      const TileLight right = alongX ? TileLight{{static_cast<int8_t>(o + 1), -1, kNoLight, kNoLight}}
                                     : TileLight{{-1, static_cast<int8_t>(o), kNoLight, kNoLight}};
      const tova::WallLightPatterns a = tova::FindWallNeighbours(left, c.side, 3, *lights_);
      const tova::WallLightPatterns b = tova::FindWallNeighbours(right, c.side, 3, *lights_);
      ASSERT_EQ(a.count, 1);
      ASSERT_EQ(b.count, 1);
      const int32_t w = a.strips[0].width, rows = a.strips[0].rows, step = c.slope * w / 2;
      int32_t worst = 0, lit = 0;
      for (int32_t j = 0; j < rows; ++j) {
        // The neighbour's strip starts step rows lower on screen, so the same screen row is step
        // rows earlier in it. For a width of 64 and slope 1, row 40 meets row 8; with slope -1 it
        // meets row 72.
        const int32_t k = j - step;
        if (k < 0 || k >= rows) continue;
        const int32_t p = a.strips[0].bytes[j * w + w - 1], q = b.strips[0].bytes[k * w];
        // Where either side is dark there is no falloff to compare.
        if (p == 0 || q == 0) continue;
        ++lit;
        worst = std::max(worst, std::abs(p - q));
      }
      // Without this count, strips that are dark or never meet would pass with a worst difference
      // of 0.
      EXPECT_GT(lit, rows / 2) << c.side << " " << o;
      EXPECT_LE(worst, 6) << c.side << " " << o;
    }
  }
  EXPECT_EQ(tova::FindWallNeighbours(TileLight{{0, -1, kNoLight, kNoLight}}, 0, 3, *lights_).count, 0)
      << "0 is no side";
}

}  // namespace
