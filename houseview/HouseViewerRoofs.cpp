// The roofs of the house view: drawn through the 3D layer into the static
// picture, over the walls, for the dirty rectangles of a frame.
#include "houseview/HouseRoofPass.h"
#include "houseview/HouseViewer.h"

namespace tova {

void HouseViewer::SetRoofVisible(bool visible, bool force) {
  if (visible == mRoofsVisible && !force) return;
  mRoofsVisible = visible;
  if (visible) SetUpRoofs();
  InvalidateAll();
  // Under shown roofs every wall stands.
  mCutawayMask.SetLevelsChanged(true);
}

bool HouseViewer::SetUpRoofs() {
  if (mRoofPass) return mRoofPass->IsReady();
  if (mWidth <= 0 || mHeight <= 0) return false;
  mRoofPass = std::make_unique<HouseRoofPass>();
  return mRoofPass->Init(mWidth, mHeight, mRoofTextures);
}

bool HouseViewer::CanDrawRoofs() const { return mRoofPass && mRoofPass->IsReady(); }

void HouseViewer::DrawRoofs(const cRZRect& rect) {
  if (!mRoofsVisible || !CanDrawRoofs() || mParts.world == nullptr) return;
  mRoofPass->Draw(*mParts.world, *this, mStatic.data(), mStaticDepth.data(), mWidth, mHeight, rect, mZoom, mScrollX,
                  mScrollY, mLevel);
}

}  // namespace tova
