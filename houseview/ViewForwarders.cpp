/*
 * Looks the viewer up afresh from the global context on each call and keeps no pointer of its own,
 * so a context or viewer that is replaced or cleared between calls is picked up by the next one.
 */
#include "houseview/ViewForwarders.h"

#include "gamedata/GlobalContext.h"
#include "houseview/HouseViewer.h"

namespace tova {

HouseViewer* ContextViewer() { return gGlobalContext != nullptr ? gGlobalContext->houseViewer : nullptr; }

int32_t ViewGetLevel() {
  const HouseViewer* viewer = ContextViewer();
  return viewer != nullptr ? viewer->GetLevel() : 0;
}

int32_t ViewGetTileWidth() {
  const HouseViewer* viewer = ContextViewer();
  return viewer != nullptr ? viewer->TileWidth() : 0;
}

bool ViewGetCenterTile(TileLocation& out) {
  const HouseViewer* viewer = ContextViewer();
  // Without a viewer the tile becomes (-1, -1) on level 1, so the sign test below answers false
  // for it just as for a centre off the lot.
  out = viewer != nullptr ? viewer->GetCenterTile() : TileLocation::At(-1, -1, 1);
  return out.x >= 0 && out.y >= 0;
}

void ViewInvalidateAll() {
  if (HouseViewer* viewer = ContextViewer()) viewer->InvalidateAll();
}

void ViewCenterOn(FinePoint fine, int32_t level, bool immediate) {
  HouseViewer* viewer = ContextViewer();
  if (viewer == nullptr) return;
  if (immediate)
    viewer->CenterOn(fine, level);
  else
    viewer->CenterOnSmoothly(fine, level);
}

void ViewEndSmoothScroll() {
  if (HouseViewer* viewer = ContextViewer()) viewer->StopAtScrollReached();
}

int32_t ViewPickTile(int32_t x, int32_t y, int32_t flags) {
  HouseViewer* viewer = ContextViewer();
  return viewer != nullptr ? viewer->PickTile(x, y, viewer->GetLevel(), flags) : 0;
}

}  // namespace tova
