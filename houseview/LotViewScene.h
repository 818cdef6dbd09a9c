// Everything a house viewer draws a loaded lot with, made from a data root:
// the floor and wallpaper catalogues (the lot's custom patterns remapped),
// the walls, floors and icon sprites, the objects' art and drawer, the
// terrain, and the viewer itself. lotview and the tests build it at once
// over a lot; the game's start-up load builds it step by step over the
// house's world, once for the run, and every lot loaded into that world
// later is drawn by the same viewer, terrain and catalogues.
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
class iLotSimulator;

class LotViewScene {
 public:
  LotViewScene() = default;
  LotViewScene(const LotViewScene&) = delete;
  LotViewScene& operator=(const LotViewScene&) = delete;
  ~LotViewScene();

  // `lotFile`: the lot's file, read again for its pattern usage. False with
  // a reason when the view cannot be made.
  bool Open(HeadlessLot& lot, const std::string& lotFile, int32_t width, int32_t height, std::string& error);
  // The same over a lot read without the catalogues: its world and object
  // module.
  bool Open(const std::string& root, cFixedWorld& world, ObjectModule& module, const std::string& lotFile,
            int32_t width, int32_t height, std::string& error);

  // ---- the start-up load's steps, in its order ----
  // The sprite files of the data root's game-data folder, the objects' art
  // and drawer, and the shading and light tables they draw with.
  void OpenSprites(const std::string& root);
  // The viewer over the house's world and objects; it draws with the
  // sprites and catalogues made here, loaded or not yet. Null when the
  // view cannot be made.
  HouseViewer* MakeViewer(cFixedWorld& world, ObjectModule& module, int32_t width, int32_t height);
  // The floor and wallpaper catalogues of the data root.
  bool LoadCatalogs(const std::string& root);
  // The ground of the world, with the time of day from the simulator; the
  // viewer draws it from now on, and takes its pictures of the lot by day
  // on that clock.
  cTerrain* MakeTerrain(cFixedWorld& world, iLotSimulator* simulator);
  // A lot loaded into the world the viewer was made over: the view starts
  // over on it at the size (centred, at the world's rotation, on the
  // ground floor). The house's load remapped the lot's patterns through
  // these catalogues already. False with a reason without a viewer.
  bool OpenLot(int32_t width, int32_t height, std::string& error);

  // What the context releases. The viewer draws with everything else, so
  // it goes first, whichever part goes first.
  void ReleaseTerrain();
  void ReleaseViewer();
  void ReleaseSprites();

  HouseViewer& Viewer() { return *mViewer; }
  const HouseViewer& Viewer() const { return *mViewer; }
  bool HasViewer() const { return mViewer != nullptr; }
  cTerrain* Terrain() const { return mTerrain.get(); }
  PatternCatalogs& Catalogs() { return mPatterns; }
  const PatternCatalogs& Catalogs() const { return mPatterns; }

 private:
  HouseViewerParts Parts(cFixedWorld& world, ObjectModule& module);

  PatternCatalogs mPatterns;
  std::unique_ptr<SpriteCache> mWalls, mFloors, mIcons;
  std::unique_ptr<FloorShadowMgr> mShadows[3];
  std::unique_ptr<ObjectArt> mArt;
  std::unique_ptr<ObjectDrawer> mDrawer;
  std::unique_ptr<cTerrain> mTerrain;
  std::unique_ptr<HouseViewer> mViewer;
  iLotSimulator* mClock = nullptr;
  int32_t mWidth = 0, mHeight = 0;
  std::string mRoot;
};

}  // namespace tova
