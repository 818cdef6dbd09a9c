#include "houseview/LotViewScene.h"

#include "gamedata/GlobalContext.h"
#include "houseview/BlendTables.h"
#include "gamedata/RoomManager.h"
#include "houseview/LightMapSet.h"
#include "simulation/cSimulator.h"
#include "houseview/PictureStamp.h"
#include "resfile/IFFResFile2.h"
#include "world/HeadlessLot.h"
#include "world/LotHouseParts.h"

namespace tova {

namespace {
constexpr int16_t kLotViewHour = 12;
}  // namespace

LotViewScene::~LotViewScene() {
  // The viewer lets go of the world's wall manager while the parts it
  // draws with still exist.
  ReleaseViewer();
}

bool LotViewScene::Open(HeadlessLot& lot, const std::string& lotFile, int32_t width, int32_t height,
                        std::string& error) {
  if (!Open(lot.Root(), lot.Parts().GetWorld(), lot.Module(), lotFile, width, height, error)) return false;
  // The ground is drawn by day: the lot's clock says noon too, and the
  // rooms are lit and scored for it, so that floors, walls and objects
  // take the light the game gives them at that hour.
  cSimulator& clock = lot.Simulator();
  clock.SetGlobal(kSimHour, kLotViewHour);
  clock.SetGlobal(kSimTimeOfDay, static_cast<int16_t>(cSimulator::TimeOfDayFor(kLotViewHour)));
  if (RoomManager* rooms = lot.Parts().GetWorld().Services().rooms) {
    rooms->InvalidateAll();
    rooms->UpdateChangedRooms();
  }
  return true;
}

bool LotViewScene::Open(const std::string& root, cFixedWorld& world, ObjectModule& module,
                        const std::string& lotFile, int32_t width, int32_t height, std::string& error) {
  LoadCatalogs(root);
  {
    // The lot was read without the catalogues: its custom patterns are
    // remapped by its usage records now.
    IFFResFile2 file;
    if (file.Open(lotFile) == 0) {
      mPatterns.LoadPatterns(file, world);
      file.Close();
    }
  }
  OpenSprites(root);
  mTerrain = std::make_unique<cTerrain>(&world);
  if (MakeViewer(world, module, width, height) == nullptr) {
    error = "the view cannot be made";
    return false;
  }
  return true;
}

void LotViewScene::OpenSprites(const std::string& root) {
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
  mRoot = root;
}

HouseViewerParts LotViewScene::Parts(cFixedWorld& world, ObjectModule& module) {
  HouseViewerParts parts;
  parts.world = &world;
  parts.module = &module;
  parts.drawer = mDrawer.get();
  parts.patterns = &mPatterns;
  parts.walls = mWalls && mWalls->IsOpen() ? mWalls.get() : nullptr;
  parts.terrain = mTerrain.get();
  parts.clock = mClock;
  return parts;
}

HouseViewer* LotViewScene::MakeViewer(cFixedWorld& world, ObjectModule& module, int32_t width, int32_t height) {
  ReleaseViewer();
  auto viewer = std::make_unique<HouseViewer>();
  if (!viewer->Init(Parts(world, module), width, height)) return nullptr;
  mViewer = std::move(viewer);
  mWidth = width;
  mHeight = height;
  mViewer->SetDataRoot(mRoot);
  mViewer->SetThumbnailPalette(mRoot + "/GameData/GlobalCLUT.pal");
  // Saved pictures carry the game's stamp (565 pictures).
  InstallPictureStamp(2);
  return mViewer.get();
}

bool LotViewScene::LoadCatalogs(const std::string& root) { return mPatterns.Load(root); }

cTerrain* LotViewScene::MakeTerrain(cFixedWorld& world, iLotSimulator* simulator) {
  mTerrain = std::make_unique<cTerrain>(&world, simulator);
  mClock = simulator;
  if (mViewer) {
    HouseViewerParts parts = mViewer->Parts();
    parts.terrain = mTerrain.get();
    parts.clock = mClock;
    mViewer->Init(parts, mWidth, mHeight);
  }
  return mTerrain.get();
}

bool LotViewScene::OpenLot(int32_t width, int32_t height, std::string& error) {
  if (!mViewer) {
    error = "the start-up made no view";
    return false;
  }
  // The ground's light and grass tables follow the new lot's size and
  // heights.
  if (mTerrain && mTerrain->GetRenderer()) mTerrain->GetRenderer()->Init();
  // Each lot is entered on its ground floor; the cut rooms were the last
  // lot's.
  mViewer->SetLevel(1);
  if (!mViewer->Init(mViewer->Parts(), width, height)) {
    error = "the view cannot be made";
    return false;
  }
  mWidth = width;
  mHeight = height;
  mViewer->MarkCutawayDirty();
  return true;
}

void LotViewScene::ReleaseViewer() { mViewer.reset(); }

void LotViewScene::ReleaseTerrain() {
  ReleaseViewer();
  mTerrain.reset();
  mClock = nullptr;
}

void LotViewScene::ReleaseSprites() {
  ReleaseViewer();
  mDrawer.reset();
  mArt.reset();
  for (auto& shadow : mShadows) shadow.reset();
  mIcons.reset();
  mFloors.reset();
  mWalls.reset();
}

}  // namespace tova
