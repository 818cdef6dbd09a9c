/*
 * Answers a stalker camera from the live house viewer. Tiles arrive as world tiles and are turned
 * to view tiles through the viewer's current world, so without a world TileToScreen and
 * RenderOffscreen answer false.
 */
#include "houseview/HouseStalkerView.h"

#include <cstring>

#include "houseview/HouseViewer.h"
#include "simulation/ObjectModule.h"
#include "simulation/cXObject.h"
#include "ui/graphics/cGZBuffer.h"
#include "world/cFixedWorld.h"

namespace tova {

int32_t HouseStalkerView::GetRotation() const { return mView.GetRotation(); }

int32_t HouseStalkerView::GetZoom() const { return mView.GetZoom(); }

bool HouseStalkerView::GetObjectTile(int32_t objectId, TileLocation& tile) const {
  // The id is narrowed to 16 bits below: unchecked, 65537 would wrap to 1 and find the wrong
  // object.
  if (mModule == nullptr || objectId < INT16_MIN || objectId > INT16_MAX) return false;
  const cXObject* object = mModule->GetObjectById(static_cast<int16_t>(objectId));
  if (object == nullptr || object->GetPosition().x < 0 || object->GetPosition().y < 0) return false;
  tile = TileLocation::FromFine(object->GetPosition(), std::max(object->GetLevel(), 1));
  return true;
}

// The rotation and zoom passed in are ignored; the viewer's own state decides the point.
bool HouseStalkerView::TileToScreen(const TileLocation& tile, int32_t, int32_t, int32_t& x, int32_t& y) const {
  const cFixedWorld* world = mView.Parts().world;
  if (world == nullptr) return false;
  mView.GroundTileToScreen(x, y, world->WorldToView(tile));
  return true;
}

bool HouseStalkerView::RenderOffscreen(cGZBuffer& picture, cGZBuffer& mask, const TileLocation& tile, int32_t zoom,
                                       int32_t, int32_t lift) {
  const cFixedWorld* world = mView.Parts().world;
  if (world == nullptr) return false;
  HouseViewPicture drawn;
  drawn.width = picture.Width();
  drawn.height = picture.Height();
  if (!mView.RenderCameraView(drawn, world->WorldToView(tile), zoom, lift)) return false;
  // Locked only after the render succeeded, so a failed render leaves the picture untouched. Rows
  // are copied singly because the picture's pitch may exceed its width of 2-byte pixels.
  if (!picture.Lock(64)) return false;
  for (int32_t y = 0; y < drawn.height; ++y)
    std::memcpy(reinterpret_cast<uint8_t*>(picture.GetBits()) + static_cast<size_t>(y) * picture.GetPitch(),
                drawn.pixels.data() + static_cast<size_t>(y) * drawn.width, static_cast<size_t>(drawn.width) * 2);
  picture.Unlock(64);
  // The mask says where the picture was drawn: all of it.
  mask.Clear(0);
  return true;
}

}  // namespace tova
