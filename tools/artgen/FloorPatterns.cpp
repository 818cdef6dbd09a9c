/*
 * Turns colour functions into isometric floor tile pictures. Each table entry pairs a catalogue
 * number and name with a plain function that answers the colour at a point (u, v) of one tile.
 * DrawFloor hands that function to DrawDiamond, which maps each pixel centre inside the diamond
 * back to (u, v) and stores the colour it gets. The functions keep no state, so a larger zoom
 * merely samples the same pattern more finely.
 */
#include "tools/artgen/FloorPatterns.h"

#include <cmath>

#include "tools/artgen/ArtPicture.h"

namespace artgen {

namespace {

uint32_t WoodPlanks(float u, float v) {
  const uint32_t kWood = 0x9A6A3C;
  const int32_t kPlanks = 4;          // across a tile
  const float kGrain = 0.10f, kJoint = 0.012f;
  const int32_t plank = static_cast<int32_t>(v * kPlanks);
  const float across = v * kPlanks - static_cast<float>(plank);
  // A hash of the plank's number shifts its end joint. floor(along) then changes from 0 to 1 at
  // that joint, so the boards on its two sides get separate tones.
  const float along = u + 0.5f * HashUnit(plank, 7, 11);  // joints staggered
  const float tone = 0.85f + 0.25f * HashUnit(plank, static_cast<int32_t>(std::floor(along)), 3);
  const float grain = 1 - kGrain * (0.5f + 0.5f * std::sin(v * 90 + 6 * TileNoise(u * 8, v * 8, 8, 5)));
  // across is measured in planks but along in tiles, so only the first limit is scaled: 0.048 of a
  // plank is again 0.012 of a tile.
  if (across < kJoint * kPlanks || along - std::floor(along) < kJoint) return 0x3E2814;
  return Shade(kWood, tone * grain);
}

uint32_t CeramicTiles(float u, float v) {
  const uint32_t kTile = 0xE4E0D4, kGrout = 0x9A968C;
  const int32_t kCount = 2;           // tiles along each side of a floor tile
  const float kGroutWidth = 0.025f;
  const float a = u * kCount - std::floor(u * kCount), b = v * kCount - std::floor(v * kCount);
  // Grout lies only on a small tile's low sides; the next one's grout, or the next floor tile's,
  // closes the high sides.
  if (a < kGroutWidth * kCount || b < kGroutWidth * kCount) return kGrout;
  return Shade(kTile, 0.95f + 0.08f * TileNoise(u * 16, v * 16, 16, 21));
}

uint32_t Carpet(float u, float v) {
  const uint32_t kPile = 0x4A5E8C;
  const float kSpeckle = 0.22f;
  const float n = TileNoise(u * 32, v * 32, 32, 41) * 0.6f + TileNoise(u * 8, v * 8, 8, 43) * 0.4f;
  return Shade(kPile, 1 - kSpeckle / 2 + kSpeckle * n);
}

uint32_t Flagstones(float u, float v) {
  const uint32_t kStone = 0x9C968A, kJoint = 0x5E5A52;
  const float kJointWidth = 0.03f;
  // Two rows of stones, the second half a stone along.
  const int32_t row = v < 0.5f ? 0 : 1;
  const float along = u + (row == 1 ? 0.5f : 0.0f);
  // In the second row the index reaches 2 from u = 0.5 on; the low bit folds it back to 0.
  const int32_t stone = static_cast<int32_t>(std::floor(along * 2)) & 1;
  const float a = along * 2 - std::floor(along * 2), b = v * 2 - std::floor(v * 2);
  if (a < kJointWidth * 2 || b < kJointWidth * 2) return kJoint;
  const float tone = 0.85f + 0.2f * HashUnit(stone, row, 17);
  return Shade(kStone, tone * (0.9f + 0.15f * TileNoise(u * 12, v * 12, 12, 19)));
}

uint32_t LinoChecks(float u, float v) {
  const uint32_t kDark = 0x8E2E2A, kLight = 0xEDE3CC;
  const int32_t kChecks = 4;
  // kChecks has to be even for the board to carry on across tiles. With 4, the first row ends on i
  // + j = 3, light, and the next tile starts dark; with 3, two dark checks would meet.
  const int32_t i = static_cast<int32_t>(u * kChecks), j = static_cast<int32_t>(v * kChecks);
  return Shade((i + j) % 2 == 0 ? kDark : kLight, 0.97f + 0.05f * TileNoise(u * 16, v * 16, 16, 29));
}

uint32_t DarkParquet(float u, float v) {
  const uint32_t kOak = 0x6A4024;
  const int32_t kBlocks = 2;          // herring squares along a side
  const int32_t i = static_cast<int32_t>(u * kBlocks), j = static_cast<int32_t>(v * kBlocks);
  const float a = u * kBlocks - static_cast<float>(i), b = v * kBlocks - static_cast<float>(j);
  const bool alongU = (i + j) % 2 == 0;
  const float across = alongU ? b : a;
  const int32_t strip = static_cast<int32_t>(across * 3);
  // Three strips fill a block, so 0.06 of a strip is 0.02 of a block, the same width as the
  // block's edges.
  if (across * 3 - static_cast<float>(strip) < 0.06f || a < 0.02f || b < 0.02f) return 0x2E1C10;
  // i * 3 + strip runs from 0 to 5 and j tells the rows apart, so each of the tile's twelve strips
  // is hashed separately.
  return Shade(kOak, 0.85f + 0.3f * HashUnit(i * 3 + strip, j, 23));
}

uint32_t GreenCarpet(float u, float v) {
  const uint32_t kPile = 0x4C7A44;
  const float n = TileNoise(u * 32, v * 32, 32, 47) * 0.7f + TileNoise(u * 4, v * 4, 4, 53) * 0.3f;
  return Shade(kPile, 0.88f + 0.22f * n);
}

// Variations on the patterns above, in other colours and sizes, so every
// built-in floor of the catalogue has a picture of its own.
template <uint32_t kPile, uint32_t kSeed>
uint32_t TintedCarpet(float u, float v) {
  // The seed gives each carpet a speckle of its own. Colour and seed are template arguments
  // because the table holds plain function pointers, to which a lambda capturing them would not
  // convert.
  const float n = TileNoise(u * 32, v * 32, 32, kSeed) * 0.65f + TileNoise(u * 8, v * 8, 8, kSeed + 2) * 0.35f;
  return Shade(kPile, 0.88f + 0.22f * n);
}

template <uint32_t kTile, uint32_t kGrout, int32_t kCount>
uint32_t TintedTiles(float u, float v) {
  const float kGroutWidth = 0.025f;
  const float a = u * kCount - std::floor(u * kCount), b = v * kCount - std::floor(v * kCount);
  if (a < kGroutWidth * kCount || b < kGroutWidth * kCount) return kGrout;
  // The colour's blue byte serves as the seed, 0xC8 for 0x7A9CC8, so changing it also changes the
  // speckle.
  return Shade(kTile, 0.95f + 0.08f * TileNoise(u * 16, v * 16, 16, kTile & 0xFF));
}

template <uint32_t kWood, uint32_t kJointColour, int32_t kPlanks>
uint32_t TintedPlanks(float u, float v) {
  const float kGrain = 0.10f, kJoint = 0.012f;
  const int32_t plank = static_cast<int32_t>(v * kPlanks);
  const float across = v * kPlanks - static_cast<float>(plank);
  const float along = u + 0.5f * HashUnit(plank, 7, kWood & 0xFF);
  const float tone = 0.85f + 0.25f * HashUnit(plank, static_cast<int32_t>(std::floor(along)), 3);
  const float grain = 1 - kGrain * (0.5f + 0.5f * std::sin(v * 90 + 6 * TileNoise(u * 8, v * 8, 8, 5)));
  if (across < kJoint * kPlanks || along - std::floor(along) < kJoint) return kJointColour;
  return Shade(kWood, tone * grain);
}

template <uint32_t kDark, uint32_t kLight, int32_t kChecks>
uint32_t TintedChecks(float u, float v) {
  const int32_t i = static_cast<int32_t>(u * kChecks), j = static_cast<int32_t>(v * kChecks);
  return Shade((i + j) % 2 == 0 ? kDark : kLight, 0.97f + 0.05f * TileNoise(u * 16, v * 16, 16, 29));
}

template <uint32_t kStone, uint32_t kJoint>
uint32_t TintedFlagstones(float u, float v) {
  const float kJointWidth = 0.03f;
  const int32_t row = v < 0.5f ? 0 : 1;
  const float along = u + (row == 1 ? 0.5f : 0.0f);
  const int32_t stone = static_cast<int32_t>(std::floor(along * 2)) & 1;
  const float a = along * 2 - std::floor(along * 2), b = v * 2 - std::floor(v * 2);
  if (a < kJointWidth * 2 || b < kJointWidth * 2) return kJoint;
  const float tone = 0.85f + 0.2f * HashUnit(stone, row, kStone & 0xFF);
  return Shade(kStone, tone * (0.9f + 0.15f * TileNoise(u * 12, v * 12, 12, 19)));
}

uint32_t Concrete(float u, float v) {
  const uint32_t kGrey = 0xA8A8A0;
  const float n = TileNoise(u * 32, v * 32, 32, 61) * 0.5f + TileNoise(u * 4, v * 4, 4, 67) * 0.5f;
  // A saw cut along the tile's edges.
  if (u < 0.012f || v < 0.012f) return 0x6E6E68;
  return Shade(kGrey, 0.9f + 0.16f * n);
}

uint32_t BrickPaving(float u, float v) {
  const uint32_t kBrick = 0xA0503A, kMortar = 0x8A8276;
  // An even count keeps the half-brick shift alternating over the tile's edge: row 3 is shifted,
  // the next tile's row 0 is not.
  const int32_t kRows = 4;
  const int32_t row = static_cast<int32_t>(v * kRows);
  const float along = u * 2 + (row % 2 == 1 ? 0.5f : 0.0f);
  const int32_t brick = static_cast<int32_t>(std::floor(along));
  const float a = along - static_cast<float>(brick), b = v * kRows - static_cast<float>(row);
  // A brick is half a tile long and a quarter high, so both limits come to 0.02 of a tile.
  if (a < 0.04f || b < 0.08f) return kMortar;
  return Shade(kBrick, 0.85f + 0.25f * HashUnit(brick, row, 71));
}

}  // namespace

// Built on the first call and kept, so the reference stays valid. Each name's hex pairs repeat its
// function's main colour, as "8C 2E 2E" and 0x8C2E2E do for number 8; change the two together.
const std::vector<FloorPattern>& FloorPatterns() {
  // Names: the kind letter (C carpet, S stone, M tiles, others plain) and
  // the pattern's colour as three hex pairs at characters 2-3, 5-6, 8-9.
  static const std::vector<FloorPattern> patterns = {
      {1, "W 9A 6A 3C wood planks", WoodPlanks},   {2, "M E4 E0 D4 ceramic tiles", CeramicTiles},
      {3, "C 4A 5E 8C blue carpet", Carpet},       {4, "S 9C 96 8A flagstones", Flagstones},
      {5, "L 8E 2E 2A lino checks", LinoChecks},   {6, "W 6A 40 24 dark parquet", DarkParquet},
      {7, "C 4C 7A 44 green carpet", GreenCarpet},
      {8, "C 8C 2E 2E red carpet", TintedCarpet<0x8C2E2E, 73>},
      {9, "C C8 B4 8C beige carpet", TintedCarpet<0xC8B48C, 79>},
      {10, "C 7A 7A 80 grey carpet", TintedCarpet<0x7A7A80, 83>},
      {11, "C 5E 3C 7A plum carpet", TintedCarpet<0x5E3C7A, 89>},
      {12, "C 6A 4A 30 brown carpet", TintedCarpet<0x6A4A30, 97>},
      {13, "C 2E 7A 76 teal carpet", TintedCarpet<0x2E7A76, 101>},
      {14, "M 7A 9C C8 blue tiles", TintedTiles<0x7A9CC8, 0x4E5E72, 2>},
      {15, "M B4 64 3C terracotta tiles", TintedTiles<0xB4643C, 0x7A6A5A, 2>},
      {16, "M 30 30 34 black tiles", TintedTiles<0x303034, 0x8A8A8A, 2>},
      {17, "M F0 F0 EC small white tiles", TintedTiles<0xF0F0EC, 0xA8A8A0, 4>},
      {18, "M 8C B4 8C green tiles", TintedTiles<0x8CB48C, 0x5A6A5A, 3>},
      {19, "W C8 A0 70 light oak", TintedPlanks<0xC8A070, 0x6A5034, 4>},
      {20, "W 8C 4A 2E cherry planks", TintedPlanks<0x8C4A2E, 0x3A1E12, 5>},
      {21, "W A0 9A 8E washed boards", TintedPlanks<0xA09A8E, 0x5A564E, 3>},
      {22, "W 5A 3A 22 walnut boards", TintedPlanks<0x5A3A22, 0x281810, 4>},
      {23, "L 20 20 20 black and white", TintedChecks<0x202020, 0xF0F0F0, 4>},
      {24, "L 3C 5A 9C blue checks", TintedChecks<0x3C5A9C, 0xE8ECF4, 2>},
      {25, "L 4C 7A 44 garden checks", TintedChecks<0x4C7A44, 0xEDE3CC, 8>},
      {26, "S 5A 5E 66 slate", TintedFlagstones<0x5A5E66, 0x2E3034>},
      {27, "S C8 A8 78 sandstone", TintedFlagstones<0xC8A878, 0x8A7454>},
      {28, "S A8 A8 A0 concrete", Concrete},
      {29, "S A0 50 3A brick paving", BrickPaving},
  };
  return patterns;
}

platform::Image DrawFloor(const FloorPattern& pattern, int32_t zoom) {
  return DrawDiamond(zoom, [&](float u, float v, uint32_t& rgb) {
    rgb = pattern.colour(u, v);
    return true;
  });
}

platform::Image DrawDiamond(int32_t zoom, const std::function<bool(float u, float v, uint32_t& rgb)>& colour) {
  // zoom is a shift count and must not be negative; zoom 2 gives 64 x 32.
  const int32_t width = 16 << zoom, height = 8 << zoom;
  const float stepX = static_cast<float>(8 << zoom), stepY = static_cast<float>(4 << zoom);
  platform::Image image = MakePicture(width, height);
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) {
      // The pixel's centre about the top corner, back to the tile's x and y
      // (screen x = (y - x) * step x, screen y = (x + y) * step y).
      const float sx = static_cast<float>(x) + 0.5f - static_cast<float>(width) / 2, sy = static_cast<float>(y) + 0.5f;
      // The distance from the middle, each axis in half-diagonals. At zoom 0 pixel (8, 0) gives
      // 0.5 / 8 + 3.5 / 4 = 0.9375 and is drawn; (9, 0) gives 1.0625 and is not. The sum is never
      // exactly 1, so no pixel centre falls on an edge between two tiles.
      if (std::fabs(sx) / stepX + std::fabs(sy - stepY) / stepY > 1) continue;
      // Solves the projection for x and y: sy / stepY is their sum, sx / stepX is y less x. Pixel
      // (8, 0) at zoom 0 gives u = 0.03125 and v = 0.09375. Both stay between 0 and 1, as the
      // patterns' casts to whole numbers need.
      const float u = (sy / stepY - sx / stepX) / 2, v = (sy / stepY + sx / stepX) / 2;
      uint32_t rgb = 0;
      if (colour(u - std::floor(u), v - std::floor(v), rgb)) PutPixel(image, x, y, rgb);
    }
  return image;
}

}  // namespace artgen
