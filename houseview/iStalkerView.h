// What the stalker camera needs of the house view: its rotation and zoom,
// where a tile lands on the screen, where a followed object stands, and an
// off-screen render of the lot around a tile into a picture. The house
// viewer answers it; tests answer it with a recording fake.
#pragma once

#include <cstdint>

#include "gamedata/TilePosition.h"

class cGZBuffer;

namespace tova {

class iStalkerView {
 public:
  virtual ~iStalkerView() = default;

  virtual int32_t GetRotation() const = 0;
  virtual int32_t GetZoom() const = 0;
  // The tile of the live object with this id; false when it is gone.
  virtual bool GetObjectTile(int32_t objectId, TileLocation& tile) const = 0;
  // The screen point of a lot tile (in lot coordinates, turned here to the
  // rotation) at the zoom, in the view's scrolled screen space.
  virtual bool TileToScreen(const TileLocation& tile, int32_t rotation, int32_t zoom, int32_t& x,
                            int32_t& y) const = 0;
  // Draws the lot around the tile (lot coordinates) into the picture and its
  // mask at the zoom and rotation, the tile raised by `lift` pixels above the
  // picture's centre; every view setting is as before afterwards. False (or
  // an exception) when no picture was drawn.
  virtual bool RenderOffscreen(cGZBuffer& picture, cGZBuffer& mask, const TileLocation& tile, int32_t zoom,
                               int32_t rotation, int32_t lift) = 0;
};

}  // namespace tova
