// The house viewer's lifetime and its people. Its geometry, the view
// commands, the frame pass and the objects' draw list have files of their
// own (HouseViewerGeometry.cpp, HouseViewerViewCommands.cpp,
// HouseViewerFrame.cpp, HouseViewerObjects.cpp), beside the saved state,
// the cutaway, the roofs, the pictures and the head arrow.
#include "houseview/HouseViewer.h"

#include <algorithm>

#include "gamedata/RoomManager.h"
#include "houseview/HeadArrow.h"
#include "houseview/HouseRoofPass.h"
#include "houseview/HouseRowDraws.h"
#include "houseview/HouseViewPeople.h"
#include "houseview/LightingRig.h"
#include "houseview/SpriteCache.h"
#include "world/walls/WallManager.h"

namespace tova {

namespace {

HouseViewer* gHouseViewer = nullptr;

}  // namespace

HouseViewer* HouseViewer::Current() { return gHouseViewer; }

HouseViewer::HouseViewer() { gHouseViewer = this; }

HouseViewer::~HouseViewer() {
  if (mScrollMode) cGZDirtyRegion::sRectCost = mSavedRectCost;
  SetPeople(nullptr);
  if (mParts.world != nullptr && mParts.world->GetWallManager().GetView() == this) {
    mParts.world->GetWallManager().SetView(nullptr);
    mParts.world->GetWallManager().SetShading(nullptr);
  }
  if (gHouseViewer == this) gHouseViewer = nullptr;
  for (SpriteCache* cache : mPortalWallCaches) ReleaseSpriteCacheForFile(cache);
}

bool HouseViewer::Init(const HouseViewerParts& parts, int32_t width, int32_t height) {
  if (parts.world == nullptr || width <= 0 || height <= 0) return false;
  mParts = parts;
  mWidth = width;
  mHeight = height;
  mViewRect = cRZRect{0, 0, width, height};
  const size_t n = static_cast<size_t>(width) * static_cast<size_t>(height);
  mScreen.assign(n, 0);
  mScreenDepth.assign(n, kFarDepth);
  mScreenFollows = false;
  mScreenChangedAnywhere = true;
  mStatic.assign(n, 0);
  mStaticDepth.assign(n, kFarDepth);
  mRotation = std::clamp(parts.world->GetRotation(), 0, 3);
  // A walls file without the zoom-2 style pieces holds only the plain wall.
  mPlainWalls = parts.walls != nullptr && parts.walls->Find(512 + 2) == nullptr;
  mRowDraws = std::make_unique<HouseRowDraws>(*parts.world, mLookup, parts.terrain, parts.module);
  parts.world->GetWallManager().SetView(this);
  // A wall face is as light as the room it looks into; one looking into no
  // room (a split tile, the edge of the grid) takes the daylight outdoors.
  cFixedWorld* world = parts.world;
  parts.world->GetWallManager().SetShading([world](int32_t value) {
    RoomManager* rooms = world->Services().rooms;
    if (rooms == nullptr) return 1.0f;
    Room* room = value >= 0 && value <= 0x7FFF ? rooms->FindRoom(static_cast<int16_t>(value)) : nullptr;
    return room != nullptr ? room->GetEffectiveLight() : rooms->GetDaylight();
  });
  parts.world->GetWallManager().RequestRebuild(0);
  Register();
  ApplyZoom();
  CenterOnLot();
  mPicScrollX = mScrollX;
  mPicScrollY = mScrollY;
  InvalidateAll();
  return true;
}

// ---- people ----

void HouseViewer::SetPeople(HouseViewPeople* people) {
  if (mPeople != nullptr && mPeople->Viewer() == this) mPeople->Attach(nullptr);
  mPeople = people;
  if (people != nullptr) people->Attach(this);
}

void HouseViewer::SwapTurningFloors() {
  // Floors 10 and 11 are one pattern laid either way: a quarter turn of the
  // view shows each as the other.
  c2DArray<uint8_t>* floors = mParts.world != nullptr ? mParts.world->Floors(1) : nullptr;
  if (floors == nullptr || !floors->HasData()) return;
  for (int32_t row = 0; row < floors->Rows(); ++row) {
    uint8_t* cells = floors->Row(row);
    for (int32_t column = 0; column < floors->Columns(); ++column)
      if (cells[column] == 10 || cells[column] == 11) cells[column] = static_cast<uint8_t>(21 - cells[column]);
  }
}

iLightingRig* HouseViewer::GetLightingRig() { return mPeople != nullptr ? mPeople->Rig() : nullptr; }

}  // namespace tova
