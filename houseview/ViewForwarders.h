#pragma once
// One-line calls through which windows, tools and the shell reach the view
// of the running game's context. Each reads the context's viewer and makes
// one call; with no context or no viewer it does nothing and answers a
// neutral value (0, false, or a tile off the lot).

#include <cstdint>

#include "gamedata/TilePosition.h"

namespace tova {

class HouseViewer;

// The context's viewer, null when the game has none.
HouseViewer* ContextViewer();

int32_t ViewGetLevel();
int32_t ViewGetTileWidth();
// The view tile under the view's centre; false (and x, y -1) off the lot.
bool ViewGetCenterTile(TileLocation& out);
void ViewInvalidateAll();
// Puts a fine point (view coordinates) at the centre: at once, or in 250 ms.
void ViewCenterOn(FinePoint fine, int32_t level, bool immediate);
// Ends a running smooth scroll where it has got to, and the scroll mode.
void ViewEndSmoothScroll();
// The id of the object on the tile under a screen point on the displayed
// level, 0 for none.
int32_t ViewPickTile(int32_t x, int32_t y, int32_t flags);

}  // namespace tova
