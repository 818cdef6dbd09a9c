// The storey rows' draws made real: floors through the lit floor sprite
// draw, the ground through the terrain's renderer, floor shadows laid into
// the current sprite target. Depth comes from the view's depth tables by
// screen row, as every sprite of the view takes it.
#pragma once

#include <cstdint>

#include "houseview/StoreyRows.h"

namespace tova {

class ObjectModule;
class ZBufferLookup;
class cTerrain;

class HouseRowDraws : public iRowDraws, public iRowObjects {
 public:
  HouseRowDraws(cFixedWorld& world, const ZBufferLookup& lookup, cTerrain* terrain, ObjectModule* module)
      : mWorld(world), mLookup(lookup), mTerrain(terrain), mModule(module) {}

  void DrawFloor(SpriteCache& cache, int32_t sprite, int32_t frame, const SpriteDrawInfo& info,
                 const TileLight& lights, const FloorHalf& half) override;
  void DrawTerrain(TileLocation viewTile, const SpriteDrawInfo& info, bool mapTile) override;
  void DrawFloorShadow(const MaskImage& image, int32_t x, int32_t y, int32_t level) override;
  void DrawLevelGrid(SpriteCache& cache, int32_t sprite, const SpriteDrawInfo& info) override;
  // The tile's floor shadow as the live objects cast it: one entry, already
  // turned with its object. The objects themselves are drawn by the view's
  // object pass, not from the rows.
  void GetChain(int32_t objectId, std::vector<RowObject>& out) override;
  void DrawObject(const RowObject&, SpriteDrawInfo&, bool) override {}

  int32_t FloorsDrawn() const { return mFloors; }
  int32_t TilesDrawn() const { return mTiles; }

 private:
  // The info with its depth read at the tile's bottom corner row.
  SpriteDrawInfo Placed(const SpriteDrawInfo& info) const;

  cFixedWorld& mWorld;
  const ZBufferLookup& mLookup;
  cTerrain* mTerrain;
  ObjectModule* mModule;
  int32_t mFloors = 0, mTiles = 0;
};

}  // namespace tova
