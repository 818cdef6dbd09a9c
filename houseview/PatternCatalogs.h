// Both pattern catalogues as the world sees them: the prices of floors and
// wallpapers for the build tools, and the usage records ('FLRm', 'WALm')
// kept with a lot. The start-up load makes one and loads it after the
// house; the house view answers its wall sprite look-ups from it.
#pragma once

#include <string>

#include "houseview/PatternCatalog.h"
#include "world/WorldServices.h"

namespace tova {

class PatternCatalogs : public iWorldPrices, public iPatternUsage {
 public:
  bool Load(const std::string& dataRoot);

  FloorCatalog& Floors() { return mFloors; }
  WallpaperCatalog& Wallpapers() { return mWallpapers; }
  const FloorCatalog& Floors() const { return mFloors; }
  const WallpaperCatalog& Wallpapers() const { return mWallpapers; }

  // Walls and pool tiles are priced by the build catalogue, which the game
  // hands its world prices (shell/ShellWorldPrices): nothing here.
  int32_t WallPrice(int32_t) const override { return 0; }
  int32_t WallpaperPrice(int32_t pattern) const override { return mWallpapers.GetPrice(pattern); }
  int32_t FloorPrice(int32_t pattern) const override { return mFloors.GetPrice(pattern); }
  int32_t PoolTilePrice() const override { return 0; }

  int32_t SavePatterns(iResFile& file, cFixedWorld& world) override;
  // A lot saved without usage records (one made by the content compiler)
  // keeps its indices as they are.
  int32_t LoadPatterns(iResFile& file, cFixedWorld& world) override;

  bool LookUpWallSprite(int32_t pattern, int32_t zoom, int32_t& sprite) const {
    return mWallpapers.LookUpWallSprite(pattern, zoom, sprite);
  }
  SpriteCache* WallSpriteSource(int32_t sprite, SpriteCache* builtIn, int32_t& id) const {
    return mWallpapers.WallSpriteSource(sprite, builtIn, id);
  }

 private:
  FloorCatalog mFloors;
  WallpaperCatalog mWallpapers;
};

}  // namespace tova
