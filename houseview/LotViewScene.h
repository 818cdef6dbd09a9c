// Everything a house viewer draws a loaded lot with, made from a data root:
// the floor and wallpaper catalogues (the lot's custom patterns remapped),
// the walls, floors and icon sprites, the objects' art and drawer, the
// terrain, and the viewer itself. lotview and the tests build it the same
// way.
#pragma once

#include <memory>
#include <string>

#include "houseview/FloorShadowMgr.h"
#include "houseview/HouseViewer.h"
#include "houseview/ObjectArt.h"
#include "houseview/PatternCatalogs.h"
#include "houseview/SpriteCache.h"
#include "houseview/Terrain.h"

namespace tova {

class HeadlessLot;

class LotViewScene {
 public:
  LotViewScene() = default;
  LotViewScene(const LotViewScene&) = delete;
  LotViewScene& operator=(const LotViewScene&) = delete;

  // `lotFile`: the lot's file, read again for its pattern usage. False with
  // a reason when the view cannot be made.
  bool Open(HeadlessLot& lot, const std::string& lotFile, int32_t width, int32_t height, std::string& error);
  // The same over a lot the game loaded: its world and object module.
  bool Open(const std::string& root, cFixedWorld& world, ObjectModule& module, const std::string& lotFile,
            int32_t width, int32_t height, std::string& error);
  HouseViewer& Viewer() { return *mViewer; }
  const HouseViewer& Viewer() const { return *mViewer; }
  cTerrain& Terrain() { return *mTerrain; }

 private:
  PatternCatalogs mPatterns;
  std::unique_ptr<SpriteCache> mWalls, mFloors, mIcons;
  std::unique_ptr<FloorShadowMgr> mShadows[3];
  std::unique_ptr<ObjectArt> mArt;
  std::unique_ptr<ObjectDrawer> mDrawer;
  std::unique_ptr<cTerrain> mTerrain;
  std::unique_ptr<HouseViewer> mViewer;
};

}  // namespace tova
