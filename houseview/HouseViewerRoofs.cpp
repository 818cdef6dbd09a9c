// The roofs of the house view: drawn through the people device's 3D layer
// into the static picture, over the walls, for the dirty rectangles of a
// frame.
#include <algorithm>

#include "houseview/HouseRoofPass.h"
#include "houseview/HouseViewPeople.h"
#include "houseview/HouseViewer.h"
#include "world/cFixedWorld.h"
#include "world/roofs/cRoofMeshFactory.h"

namespace tova {

void HouseViewer::SetRoofVisible(bool visible, bool force) {
  if (visible == mRoofsVisible && !force) return;
  mRoofsVisible = visible;
  if (visible) SetUpRoofs();
  InvalidateAll();
  // Under shown roofs every wall stands.
  mCutawayMask.SetLevelsChanged(true);
}

HouseViewPeople* HouseViewer::RoofPeople() const {
  return mPeople != nullptr && mPeople->IsReady() ? mPeople : mRoofPeople.get();
}

bool HouseViewer::SetUpRoofs() {
  if (mWidth <= 0 || mHeight <= 0) return false;
  if (!mRoofPass) mRoofPass = std::make_unique<HouseRoofPass>();
  if ((mPeople == nullptr || !mPeople->IsReady()) && !mDataRoot.empty()) {
    if (!mRoofPeople) mRoofPeople = std::make_unique<HouseViewPeople>(mDataRoot, mWidth, mHeight);
    // Another view's device keeps the roofs while it is installed.
    if (mRoofPeople->IsReady() && GetRoofContext().device == nullptr)
      mRoofPeople->InstallRoofs([this] { InvalidateAll(); });
  }
  return CanDrawRoofs();
}

// Ready to draw them; a frame draws them while that device's roofs are the
// installed ones.
bool HouseViewer::CanDrawRoofs() const {
  HouseViewPeople* people = RoofPeople();
  return mRoofPass && people != nullptr && people->IsReady() && people->RoofDevice() != nullptr;
}

void HouseViewer::DrawRoofs(const cRZRect& rect) {
  if (!mRoofsVisible || !CanDrawRoofs() || mParts.world == nullptr) return;
  mRoofPass->Draw(*RoofPeople(), *mParts.world, *this, mStatic.data(), mStaticDepth.data(), mWidth, mHeight, rect,
                  mZoom, mScrollX, mScrollY, TopDrawnLevel());
}

int32_t HouseViewer::TopDrawnLevel() const {
  if (!mRoofsVisible || mParts.world == nullptr || !CanDrawRoofs()) return mLevel;
  return std::max(mLevel, mParts.world->UpperStoreyUsed() ? 2 : 1);
}

}  // namespace tova
