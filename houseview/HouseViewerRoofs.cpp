// The roofs of the house view: drawn through the 3D layer into the static
// picture, over the walls, for the dirty rectangles of a frame.
#include "houseview/HouseViewer.h"

namespace tova {

void HouseViewer::SetRoofVisible(bool visible, bool force) {
  if (visible == mRoofsVisible && !force) return;
  mRoofsVisible = visible;
  InvalidateAll();
  mCutawayMask.SetLevelsChanged(true);
}

}  // namespace tova
