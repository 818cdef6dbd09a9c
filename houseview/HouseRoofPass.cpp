#include "houseview/HouseRoofPass.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "character/Viewport3D.h"
#include "houseview/AnimDeviceSub.h"
#include "houseview/HouseViewPeople.h"
#include "houseview/ZBufferLookup.h"
#include "platform/Surface.h"
#include "simulation/WorldVectors.h"
#include "tarn/Transform.h"
#include "world/cFixedWorld.h"
#include "world/roofs/cRoofLayer.h"
#include "world/roofs/cRoofMeshFactory.h"

namespace tova {

namespace {

// The roof layers' measures: a half-tile cell of 1.5 units, a storey of 4.5.
constexpr float kHouseRoofCell = 1.5f;
constexpr float kHouseRoofStorey = 4.5f;
// The view raises the ground by its altitude << (zoom + 1) pixels, and a
// unit of height is 16 / sqrt(6) pixels at zoom 1 (twice that per zoom).
constexpr float kHouseRoofGroundUnits = 0.61237244f;

}  // namespace

RenderRect HouseRoofDevice::DrawMesh(iRenderObject& object, iRenderMesh& mesh, const Transform& transform,
                                     void* target) {
  if (mWorld == nullptr) return mLot.DrawMesh(object, mesh, transform, target);
  // The piece's middle, where the layer put it.
  const Vector3 middle = TransformPoint3({kHouseRoofCell / 2, 0, kHouseRoofCell / 2}, transform);
  // The cell under it gives the ground the layer stood it on.
  const int32_t tx = static_cast<int32_t>(std::floor(middle.x / (2 * kHouseRoofCell)));
  const int32_t ty = static_cast<int32_t>(std::floor(middle.z / (2 * kHouseRoofCell)));
  float corner = 0;
  const TileLocation world = mWorld->ViewToWorld(TileLocation::At(tx, ty, 1));
  if (mWorld->IsInsideGrid(world.x, world.y)) corner = mWorld->Altitude().At(world.x, world.y).corner[1];
  const float above = middle.y - PixelsToAltitude(corner) - kHouseRoofStorey * static_cast<float>(mLevel);
  const float y =
      corner * kHouseRoofGroundUnits + cAnimDeviceSub::StoreyWorldHeight() * static_cast<float>(mLevel) + above;
  // The pieces' own axes are already the camera's (their x rises across
  // the cell's rows): only the cell's place moves from the layer's x along
  // the world's x to the camera's along its z, and the piece keeps its turn.
  Transform t = transform;
  const Vector3 offset = TransformPoint3({0, 0, 0}, transform);
  const Vector3 turned{offset.x - middle.x, 0, offset.z - middle.z};
  t.m[3][0] = middle.z + turned.x;
  t.m[3][1] = y - middle.y + offset.y;
  t.m[3][2] = middle.x + turned.z;
  return mLot.DrawMesh(object, mesh, t, target);
}

HouseRoofPass::HouseRoofPass() = default;
HouseRoofPass::~HouseRoofPass() = default;

bool HouseRoofPass::Draw(HouseViewPeople& people, cFixedWorld& world, iHouseView& view, uint16_t* colour,
                         uint16_t* depth, int32_t width, int32_t height, const cRZRect& given, int32_t zoom,
                         int32_t scrollX, int32_t scrollY, int32_t levels) {
  if (!people.IsReady() || width <= 0 || height <= 0) return false;
  HouseRoofDevice* roofs = people.RoofDevice();
  if (roofs == nullptr || GetRoofContext().device != roofs) return false;
  const cRZRect rect{std::max(given.left, 0), std::max(given.top, 0), std::min(given.right, width),
                     std::min(given.bottom, height)};
  if (rect.right <= rect.left || rect.bottom <= rect.top) return false;
  if (!HouseViewPeople::SizeTargets(mColour, mDepth, width, height)) return false;
  const size_t bytes = static_cast<size_t>(rect.right - rect.left) * 2;
  // The walls' tops meet the eaves at all but the same depth, and a wall's
  // sprite depth near its top comes out up to most of a tile nearer than
  // the camera's: the roof is tested as if standing a tile nearer, so
  // nothing under it shows through. What it does not cover keeps its own
  // depth.
  const int32_t bias = static_cast<int32_t>(2 * kHouseRoofCell * 65535 / ZBufferLookup::DepthCentre());
  const auto biased = [bias](uint16_t d) -> uint16_t {
    return d == 0xFFFF ? d : static_cast<uint16_t>(std::min<int32_t>(d + bias, 0xFFFE));
  };
  const auto exchange = [&](bool in) {
    for (int32_t y = rect.top; y < rect.bottom; ++y) {
      uint16_t* viewColour = colour + static_cast<size_t>(y) * width + rect.left;
      uint16_t* viewDepth = depth + static_cast<size_t>(y) * width + rect.left;
      uint8_t* ownColour = mColour->Pixels() + static_cast<size_t>(y) * mColour->PitchBytes() + rect.left * 2;
      auto* ownDepth =
          reinterpret_cast<uint16_t*>(mDepth->Pixels() + static_cast<size_t>(y) * mDepth->PitchBytes()) + rect.left;
      if (in) {
        std::memcpy(ownColour, viewColour, bytes);
        for (int32_t x = 0; x < rect.right - rect.left; ++x) ownDepth[x] = biased(viewDepth[x]);
      } else {
        std::memcpy(viewColour, ownColour, bytes);
        for (int32_t x = 0; x < rect.right - rect.left; ++x)
          if (ownDepth[x] != biased(viewDepth[x])) viewDepth[x] = ownDepth[x];
      }
    }
  };
  exchange(true);
  bool drawn = false;
  // The viewport takes the picture's size, so its middle is the picture's;
  // the layer's cells are already turned to the view: the camera is not.
  const bool lent = people.DrawInto(*mColour, *mDepth, [&](cAnimDeviceSub& device) {
    device.PlaceCameraForView(zoom, scrollX, scrollY, 0);
    Viewport3D& viewport = *device.GetViewport();
    if (viewport.BeginScene(true) != 0) return;
    // The roof has no light of its own: in a lit render mode it is drawn in
    // a full white ambient, so it shows its texture as it is at every hour
    // and the mode only changes how the texture is filtered.
    const uint32_t ambient = viewport.GetAmbientRGBA();
    viewport.SetAmbientRGBA(0xFFFFFFFFu);
    // Every cell is drawn: a roof stands far above the point that places
    // its cell, and only the rectangle is taken back.
    const std::vector<ScreenRect> dirty;
    for (int32_t level = 1; level <= std::clamp(levels, 1, 2); ++level) {
      cRoofLayer* layer = world.GetRoofLayer(level);
      if (layer == nullptr) continue;
      roofs->Begin(world, level);
      drawn = !layer->Draw(world, view, nullptr, level, dirty).Empty() || drawn;
      roofs->End();
    }
    viewport.SetAmbientRGBA(ambient);
    viewport.EndScene();
  });
  if (lent) exchange(false);
  return drawn;
}

}  // namespace tova
