// The stalker camera's view of the lot: the house viewer's rotation and
// zoom, the tile of a live object, and the viewer's camera render into the
// camera's picture.
#pragma once

#include "houseview/iStalkerView.h"

namespace tova {

class HouseViewer;
class ObjectModule;

class HouseStalkerView : public iStalkerView {
 public:
  // Both must outlive this; the module may be null (no object is found).
  HouseStalkerView(HouseViewer& view, ObjectModule* module) : mView(view), mModule(module) {}

  int32_t GetRotation() const override;
  int32_t GetZoom() const override;
  bool GetObjectTile(int32_t objectId, TileLocation& tile) const override;
  bool TileToScreen(const TileLocation& tile, int32_t rotation, int32_t zoom, int32_t& x, int32_t& y) const override;
  bool RenderOffscreen(cGZBuffer& picture, cGZBuffer& mask, const TileLocation& tile, int32_t zoom, int32_t rotation,
                       int32_t lift) override;

 private:
  HouseViewer& mView;
  ObjectModule* mModule;
};

}  // namespace tova
