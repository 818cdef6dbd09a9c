// The grass renderer: each ground tile coloured from the world's grass
// values through a table of colours by grass (rows) and shade (columns),
// ordered-dithered in 4 x 2 cells, lit by the Gouraud brightness of its
// corners, with grass blades scattered over it from seeded blade sets.
// Each tile is worked out once into the grass layer and copied from there
// until what it is made from changes.
// Its parameters can be tuned by commands and dumped for tuning.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "houseview/GouraudSwatch.h"
#include "houseview/GrassBlades.h"
#include "houseview/GrassLayer.h"

namespace tova {

// The colour a fraction t of the way from a to b (t may lie outside 0..1),
// channel by channel, each cut to 0..255: every table entry's colour.
uint32_t SwatchLerp(uint32_t a, uint32_t b, float t);

struct ColorSwatchParams {
  int32_t fDitherOffsets[4] = {0, 8, 0, 6};
  int32_t fJitterEnvelope = 3;
  int32_t fJitterRandSeed = 265705;
  int32_t fNumShades = 128;
  int32_t fMinColorIndex = 0;
  int32_t fMaxColorIndex = 127;
  float fLightSourceLongitude = 0.0f;
  float fLightSourceLatitude = 0.314159f;
  uint32_t fLightGreen = 0x50743B;      // (80, 116, 59)
  uint32_t fDarkGreen = 0x0E3508;       // (14, 53, 8)
  uint32_t fLightBrown = 0x9D7541;      // (157, 117, 65)
  uint32_t fDarkBrown = 0x513C12;       // (81, 60, 18)
  uint32_t fHiliteLightGreen = 0x14D525;  // (20, 213, 37)
  uint32_t fHiliteDarkGreen = 0x001400;   // (0, 20, 0)
  uint32_t fHiliteLightRed = 0xFE242E;    // (254, 36, 46)
  uint32_t fHiliteDarkRed = 0x140000;     // (20, 0, 0)
  int32_t fNumColors = 32;
  bool fEnableBladeGrass = true;
  bool fEnableSpriteGrass = false;
  bool fDrawSmallGrass = true;
  int32_t fColorRandSeed = 1056181737;
  int32_t fGrassRandSeed = 1252293444;
  int32_t fShadeDispMin = 30;
  int32_t fShadeDispMax = 60;
  bool fShadeDispInvertible = true;
  int32_t fGrassLowDensityValue = -73;
  int32_t fGrassHighDensityValue = 85;
  int32_t fQ0MaxGrassBladesPerTile = 0;
  int32_t fQ0MinGrassBladesPerTile = 0;
  int32_t fQ1MaxGrassBladesPerTile = 800;
  int32_t fQ1MinGrassBladesPerTile = 300;
  int32_t fQ2MaxGrassBladesPerTile = 1200;
  int32_t fQ2MinGrassBladesPerTile = 500;

  // "AdvSwatchParams.txt": one line a parameter, groups apart.
  std::string Text() const;
  // Reads "name = value;" lines as Text writes them; unknown names and bad
  // values are skipped. The number of parameters set.
  int32_t ReadText(const std::string& text);
};

class cColorSwatch : public cGouraudSwatch {
 public:
  explicit cColorSwatch(cFixedWorld* world);
  bool Init() override;
  void Shutdown() override;
  void Rebuild() override;
  void BeginTile(const SpriteDrawInfo& info, int32_t x, int32_t y, const TileCorners& corners) override;
  void DrawTile(int32_t screenX, int32_t screenY, const TileCorners& corners, int32_t zoom) override;
  void DrawTileClipped(int32_t screenX, int32_t screenY, const TileCorners& corners, int32_t zoom) override;
  // Beyond the lot: a lawn of the lot's mean grass, with the blades a tile
  // of that grass has, lit as the nearest tile of the lot.
  void BeginBeyond() override;
  void DrawBeyond(int32_t nearX, int32_t nearY, uint16_t seed, int32_t centreX, int32_t y, const TileCorners& corners,
                  int32_t zoom) override;
  int32_t BeyondGrass() const { return mBeyondGrass; }
  int32_t GetQualityCount() const override { return 3; }
  int32_t GetQuality() const override { return mQuality; }
  void SetQuality(int32_t level) override;

  // fNumColors + delta (at least 2), then Shutdown, Init and preparation.
  void ChangeColorCount(int32_t delta);
  void ToggleSmallGrass();
  // "AdvSwatchColorTable" and "AdvSwatchParams.txt" in a folder; false
  // with the reason when either cannot be written.
  bool WriteDumps(const std::string& folder, std::string* error = nullptr) const;
  std::vector<uint8_t> ColorTableDump() const;

  ColorSwatchParams& Params() { return mParams; }
  // Entry [colour][shade]: eight display pixels (two groups of four).
  const uint16_t* ColorEntry(int32_t colour, int32_t shade) const;
  const uint16_t* HiliteEntry(int32_t row, int32_t shade) const;
  // The blade sets of a zoom (built on first use, and again when the
  // quality or zoom changes): 2d column lists in order of k.
  const std::vector<std::vector<GrassBlade>>& BladeSets(int32_t zoom);
  int32_t BladePoolSize() const { return mBladePool; }
  // The current tile's figures (after BeginTile).
  int32_t TileBladeCount() const { return mTileBlades; }
  int32_t TileBladeWindow() const { return mTileWindow; }
  int32_t TileGrassClass() const { return mTileClass; }
  const int32_t* TileColorIndices() const { return mTileColours; }
  uint16_t GetSeed(int32_t x, int32_t y) const;

 protected:
  // Every level tile of a lawn carries the grid-cell bit: raised, each
  // tile's two corners would stripe the grass tile by tile.
  bool RaisesMarkedTiles() const override { return false; }

 private:
  void BuildTables();
  void Gradient(std::vector<uint16_t>& table, size_t at, uint32_t from, uint32_t to) const;
  void Fill(int32_t screenX, int32_t screenY, const TileCorners& corners, int32_t zoom, const ShortRect& clip);
  int32_t Grass(int32_t x, int32_t y) const;
  // The blades of a tile of grass value v at a zoom, and whether it is of
  // low density.
  int32_t BladeCount(int32_t v, int32_t zoom, bool& lowDensity) const;
  // Forgets every tile's picture (the tables or blade sets changed).
  void ForgetPictures(bool release);
  // The current tile's key at a zoom, starting on a row of that parity.
  GrassTileKey TileKey(const TileCorners& corners, int32_t zoom, int32_t parity) const;
  // Works the current tile out into a picture: the fill, then the blades.
  void MakePicture(GrassTilePicture& picture, const GrassTileKey& key, const TileCorners& corners, int32_t zoom);
  // Rows 0..count-1 of a column: the shade (top + delta x r / rows, in 8.8,
  // always 0..255 whole) and the colour stepped the same way, as the offset
  // of its row in the blade table; the colour table's row is at eight
  // times that offset.
  void FillColumnRows(int32_t shadeTop, int32_t shadeDelta, int32_t colourTop, int32_t colourDelta, int32_t rows,
                      int32_t count);
  // The tile's blades in one column: into its rows (four pixels a row), and
  // the pixels of blades reaching above it into the overhang list.
  void DrawColumnBlades(const TileColumn& col, size_t sets, int32_t windowEnd, uint16_t* rows,
                        std::vector<GrassOverhang>& overhang);

  ColorSwatchParams mParams;
  std::vector<uint16_t> mSeeds;  // "grass random seeds"
  int32_t mSeedSide = -1;
  std::vector<uint16_t> mColors;  // "color table"
  std::vector<uint16_t> mBladeColors;  // entry [colour][shade]'s first pixel, and one spare
  std::vector<uint16_t> mHilite;
  int32_t mQuality = 2;
  int32_t mBladeMin = 500, mBladeMax = 1200;
  std::vector<std::vector<GrassBlade>> mBlades;
  std::vector<GrassBladeColumn> mBladeColumns;  // mBlades field by field
  int32_t mBladeZoom = 0;
  int32_t mBladePool = 0;
  // The current tile.
  int32_t mTileColours[4] = {};
  int32_t mTileGrass = 0;
  uint16_t mTileSeed = 0;
  int32_t mTileHilite = 0;
  int32_t mTileClass = 0;
  int32_t mTileBlades = 0;
  int32_t mTileWindow = 0;
  bool mTileLowDensity = false;
  int32_t mTileX = 0, mTileY = 0;
  GrassLayer mLayer;
  // The ground beyond the lot: its grass value and its few pictures.
  int32_t mBeyondGrass = 0;
  std::vector<GrassTilePicture> mBeyond;
  static constexpr size_t kBeyondPictures = 64;
  int32_t mLayerZoom = 0;  // of the pictures in the layer
  // The current column's rows (FillColumnRows).
  std::vector<int32_t> mRowPacked;  // colour offset in mBladeColors << 8 | shade
  // The current column's blades: places in its rows and colours.
  std::vector<int32_t> mBladePlaces;
  std::vector<uint16_t> mBladeColours;
};

}  // namespace tova
