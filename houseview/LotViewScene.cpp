#include "houseview/LotViewScene.h"

#include "gamedata/GlobalContext.h"
#include "houseview/BlendTables.h"
#include "houseview/LightMapSet.h"
#include "houseview/PictureStamp.h"
#include "resfile/IFFResFile2.h"
#include "world/HeadlessLot.h"
#include "world/LotHouseParts.h"

namespace tova {

bool LotViewScene::Open(HeadlessLot& lot, const std::string& lotFile, int32_t width, int32_t height,
                        std::string& error) {
  return Open(lot.Root(), lot.Parts().GetWorld(), lot.Module(), lotFile, width, height, error);
}

bool LotViewScene::Open(const std::string& root, cFixedWorld& world, ObjectModule& module,
                        const std::string& lotFile, int32_t width, int32_t height, std::string& error) {
  mPatterns.Load(root);
  {
    // The lot was read without the catalogues: its custom patterns are
    // remapped by its usage records now.
    IFFResFile2 file;
    if (file.Open(lotFile) == 0) {
      mPatterns.LoadPatterns(file, world);
      file.Close();
    }
  }
  FillShadeTables(kPixelLayout565);
  BuildBlendTable();
  // The lamps light walls and floors through the game's light map, kept in
  // the data root's cache file; made once.
  LightMapSet& lights = GetLightMapSet();
  if (!lights.HasTables()) {
    lights.SetCachePath(root + "/" + GetDataDirName(0) + "lightmap.dat");
    lights.MakeTables();
  }
  ObjectArt::HookUpPaletteEnvironment();
  mWalls = std::make_unique<SpriteCache>(root + "/GameData/walls");
  mFloors = std::make_unique<SpriteCache>(root + "/GameData/floors");
  mIcons = std::make_unique<SpriteCache>(root + "/GameData/balloons.iff");
  if (mFloors->IsOpen()) mFloors->BuildFloorShadows(mShadows);
  FloorShadowMgr* shadows[3] = {mShadows[0].get(), mShadows[1].get(), mShadows[2].get()};
  mArt = std::make_unique<ObjectArt>(mIcons->IsOpen() ? mIcons.get() : nullptr, shadows);
  mDrawer = std::make_unique<ObjectDrawer>([] { return 0u; }, false);
  mArt->Install(*mDrawer);
  mTerrain = std::make_unique<cTerrain>(&world);

  HouseViewerParts parts;
  parts.world = &world;
  parts.module = &module;
  parts.drawer = mDrawer.get();
  parts.patterns = &mPatterns;
  parts.walls = mWalls->IsOpen() ? mWalls.get() : nullptr;
  parts.terrain = mTerrain.get();
  mViewer = std::make_unique<HouseViewer>();
  if (!mViewer->Init(parts, width, height)) {
    error = "the view cannot be made";
    return false;
  }
  mViewer->SetDataRoot(root);
  mViewer->SetThumbnailPalette(root + "/GameData/GlobalCLUT.pal");
  // Saved pictures carry the game's stamp (565 pictures).
  InstallPictureStamp(2);
  return true;
}

}  // namespace tova
