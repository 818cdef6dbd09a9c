// The house view's people device: the 3D viewport, its camera, an
// orthographic projection and the light set, placed so that a 3D point lands
// on exactly the pixel where the view's 2D projection puts the same lot
// point, at a depth on the sprites' scale. It draws into the view's 16-bit
// picture and its depth companion, so people and sprites share one
// z-buffer.
//
// World axes: a tile is 3 units wide; the lot's x runs along the world's z,
// its y along the world's x, and y is up.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "character/AnimDevice.h"
#include "tarn/Transform.h"

class Camera;
class Device3D;
class Viewport3D;
class cGZBuffer;

namespace tova {

class cAnimDeviceSub : public AnimDevice {
 public:
  // Pixels of the view kept below the viewport (the control panel).
  static constexpr int32_t kPanelHeight = 100;
  // Tiles on the side of the lot grid the camera turns around.
  static constexpr int32_t kLotSide = 64;

  cAnimDeviceSub();
  ~cAnimDeviceSub() override;

  // Set-up over the view's 16-bit picture and its depth companion (made
  // here when the picture has none), with a 3D device of its own over them.
  uint32_t InitShared(cGZBuffer& picture);
  Device3D* GetDevice3D() const { return mDevice3D.get(); }

  // Once, with the view rectangle: the viewport (the rectangle less the
  // panel), its camera, the projection, the render state and the "Lights"
  // set. A second call does nothing.
  void SetUpLights(const cRZRect& rect);
  uint32_t SetViewportSize(int32_t width, int32_t height);
  Viewport3D* GetViewport() const { return mViewport; }
  Camera* GetCamera() const { return mCamera; }

  // Aligns the camera with the 2D view of that zoom, scroll and rotation.
  void PlaceCamera(int32_t zoom, int32_t scrollX, int32_t scrollY, int32_t rotation);
  // As PlaceCamera, with depths on the house view's scale: its sprites read
  // the depth of their screen row with the scroll included, so the camera
  // moves along its view by the scroll's rows. Whatever draws into the
  // view's picture (people, roofs) is placed so.
  void PlaceCameraForView(int32_t zoom, int32_t scrollX, int32_t scrollY, int32_t rotation);

  // The depth centre D and the near value D - 12.5 of a zoom.
  float GetDepthCentre(int32_t zoom) const;
  float GetNearValue(int32_t zoom) const;
  const Vector3& GetViewDirection() const { return mViewDirection; }
  // The view rectangle as the view gave it: top, left, bottom, right.
  const int16_t* GetViewRect() const { return mRect; }

  // The world point of a lot point in tiles on a level at a height (world
  // units) above the level's floor.
  static Vector3 LotToWorld(float tileX, float tileY, int32_t level, float height = 0);
  // World units per storey.
  static float StoreyWorldHeight();
  // Where the device puts a world point: the screen point (pixels, before
  // the rasteriser's snapping) and the depth it stores; false behind the
  // camera or without a viewport.
  bool ProjectPoint(const Vector3& world, float& screenX, float& screenY, int32_t& depth) const;

  // Set-up failures with their result texts (standard error by default).
  void SetDebugOutput(std::function<void(const std::string&)> output) { mDebug = std::move(output); }

 private:
  void Report(const char* what, uint32_t code) const;

  std::unique_ptr<Device3D> mDevice3D;
  Viewport3D* mViewport = nullptr;
  Camera* mCamera = nullptr;
  int16_t mRect[4] = {0, 0, 0, 0};
  float mDepthCentre[3] = {0, 0, 0};
  float mNear[3] = {0, 0, 0};
  Vector3 mViewDirection{0, 0, 1};
  std::function<void(const std::string&)> mDebug;
};

}  // namespace tova
