// The smoothly lit ground: every vertex of the world's height field gets a
// brightness from a light direction, and every tile is filled in 4-pixel
// columns whose brightness runs between its corners and is looked up in a
// dithered colour gradient.
#pragma once

#include <cstdint>
#include <vector>

#include "houseview/TerrainRenderer.h"

namespace tova {

class cGouraudSwatch : public cTerrainRenderer {
 public:
  static constexpr uint32_t kLightA = 0x609022, kDarkA = 0x0E1405, kLightB = 0x896235, kDarkB = 0x22180D,
                            kLightC = 0x0000FF, kDarkC = 0x000000;

  explicit cGouraudSwatch(cFixedWorld* world);
  ~cGouraudSwatch() override;
  // Fails when the pixel kind is 0.
  bool Init() override;
  void Shutdown() override;
  void Rebuild() override;
  void BeginTile(const SpriteDrawInfo& info, int32_t x, int32_t y, const TileCorners& corners) override;
  void DrawTile(int32_t screenX, int32_t screenY, const TileCorners& corners, int32_t zoom) override;
  void DrawTileClipped(int32_t screenX, int32_t screenY, const TileCorners& corners, int32_t zoom) override;
  // 0..3: the light presets of the times of day; anything else is an
  // elevation in radians.
  void SetHour(float value) override;
  void DrawBeyond(int32_t nearX, int32_t nearY, uint16_t seed, int32_t centreX, int32_t y, const TileCorners& corners,
                  int32_t zoom) override;

  // Tuning steps, each followed by a rebuild.
  void StepElevation();
  void StepAzimuth();
  void CycleCount();
  void StepBend();
  void StepDitherOffset1(int32_t n);
  void StepDitherOffset3(int32_t n);
  void StepNoise(int32_t n);

  float GetElevation() const { return mElevation; }
  float GetAzimuth() const { return mAzimuth; }
  int32_t GetCount() const { return mCount; }
  float GetBend() const { return mBend; }
  int32_t GetDitherOffset(int32_t i) const { return mDither[i]; }
  int32_t GetLowest() const { return mLowest; }
  int32_t GetHighest() const { return mHighest; }
  int32_t GetNoise() const { return mNoise; }
  // Entry i of the gradient: four display pixels.
  const uint16_t* GradientEntry(int32_t i) const { return &mGradient[static_cast<size_t>(4 * i)]; }
  // The brightness cell of a vertex (four corner bytes), the grid having
  // size + 1 cells a side.
  uint32_t GetCell(int32_t a, int32_t b) const;
  int32_t GetGridSide() const { return mSide; }

 protected:
  // The two ends of the gradient for the bend.
  void GradientEnds(uint32_t& light, uint32_t& dark) const;
  void BuildGradient();
  void BuildGrid();
  void Fill(int32_t screenX, int32_t screenY, const TileCorners& corners, int32_t zoom, const ShortRect& clip);
  // Whether the tiles that carry the world's grid-cell bit are drawn with
  // their top and right corners raised (see BuildGrid).
  virtual bool RaisesMarkedTiles() const { return true; }
  // The corner brightness of world tile (x, y) as the view is turned.
  void TakeCorners(int32_t x, int32_t y);

  // The depth of the ground beyond the lot: as far as a cleared pixel.
  static constexpr uint16_t kBeyondDepth = 0xFFFF;

  std::vector<uint32_t> mGrid;
  int32_t mSide = 0;
  uint8_t mCorner[4] = {};
  std::vector<uint16_t> mGradient;
  uint16_t mDepth = 0;
  int32_t mDither[4] = {0, 10, 0, 6};
  int32_t mNoise = 0;
  uint32_t mSeed = 265705;
  int32_t mLowest = 0, mHighest = 255;
  float mAzimuth = 0;
  float mElevation = 3.14159265f / 8;
  float mBend = 0;
  int32_t mCount = 256;
  int32_t mKind = 0;
  TerrainLightTable mLight;
};

}  // namespace tova
