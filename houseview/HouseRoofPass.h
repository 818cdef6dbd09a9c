// The roofs of the house view, drawn through the people device's 3D layer
// into the view's static picture: the device is lent a target of the
// picture's size, whose colour and depth are exchanged with the view's for
// the rectangle drawn. The roof layers place their cells in view tiles
// with the x axis along the world's x and a storey of 4.5 units, while the
// pieces' own axes, like the people device's camera, read the lot's x along
// z; the camera's storey is its own. The roofs' device (HouseRoofDevice,
// installed as the roofs' 3D device by the people device) carries each
// cell's place over before its piece is drawn.
#pragma once

#include <cstdint>
#include <memory>

#include "character/LotDevice3D.h"
#include "framework/cRZRect.h"

class cFixedWorld;
class iHouseView;
namespace platform {
class Surface;
}

namespace tova {

class HouseViewPeople;

// The people device's lot device with every roof cell's place carried from
// the roof layer's axes to the camera's.
class HouseRoofDevice : public iDevice3D {
 public:
  HouseRoofDevice(Device3D& device, Viewport3D* viewport) : mLot(device, viewport) {}
  bool HasVertexBuffers() const override { return mLot.HasVertexBuffers(); }
  std::unique_ptr<iRenderMesh> CreateMesh(bool vertexBuffer) override { return mLot.CreateMesh(vertexBuffer); }
  // The layer's box for its roof is in the layer's own measures and would
  // cut pieces the camera sees: each piece is tested on its own instead.
  std::unique_ptr<iRenderObject> CreateRenderObject() override {
    return mLot.CreateRenderObject() ? std::make_unique<Unbounded>() : nullptr;
  }
  iTextureCache& Textures() override { return mLot.Textures(); }
  RenderRect DrawMesh(iRenderObject& object, iRenderMesh& mesh, const Transform& transform, void* target) override;

  // The pieces drawn between these stand on the world's ground at a level.
  void Begin(cFixedWorld& world, int32_t level) {
    mWorld = &world;
    mLevel = level;
  }
  void End() { mWorld = nullptr; }

 private:
  class Unbounded : public chr::LotRenderObject {
   public:
    void SetBounds(const RenderPoint&, const RenderPoint&) override {}
  };
  chr::LotDevice3D mLot;
  cFixedWorld* mWorld = nullptr;
  int32_t mLevel = 1;
};

class HouseRoofPass {
 public:
  HouseRoofPass();
  ~HouseRoofPass();
  HouseRoofPass(const HouseRoofPass&) = delete;
  HouseRoofPass& operator=(const HouseRoofPass&) = delete;

  // Draws the roofs of levels 1 to `levels` into the rectangle of the
  // picture (colour and depth of width x height, row after row) as the view
  // at that zoom and scroll shows them, through the people device while
  // its roofs' device is the installed one. False when nothing could be
  // drawn.
  bool Draw(HouseViewPeople& people, cFixedWorld& world, iHouseView& view, uint16_t* colour, uint16_t* depth,
            int32_t width, int32_t height, const cRZRect& rect, int32_t zoom, int32_t scrollX, int32_t scrollY,
            int32_t levels);

 private:
  // The target lent to the device, the picture's size.
  std::unique_ptr<platform::Surface> mColour, mDepth;
};

}  // namespace tova
