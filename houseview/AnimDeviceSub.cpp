/*
 * Sets up a 3D viewport over the view's own picture and depth surfaces and places its camera so
 * that 3D points match the 2D lot view. InitShared has to succeed before SetUpLights can make the
 * viewport, and camera placement does nothing until that viewport exists. PlaceCamera builds the
 * view and projection from zoom, scroll and rotation, and PlaceCameraForView then shifts the depth
 * alone. ProjectPoint runs a world point through whichever transforms were set last, so its answer
 * holds for the latest placement.
 */
#include "houseview/AnimDeviceSub.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "character/Camera.h"
#include "character/Device3D.h"
#include "character/DirectXErrorText.h"
#include "character/LightSet.h"
#include "character/Viewport3D.h"
#include "houseview/ViewTransforms.h"
#include "houseview/ZBufferLookup.h"
#include "ui/graphics/cGZBuffer.h"
#include "ui/graphics/cGZBufferSurfaceW95DX.h"

namespace tova {

namespace {

constexpr double kAnimSubSqrt2 = 1.4142135623730951;
constexpr double kAnimSubSqrt3 = 1.7320508075688772;
constexpr double kAnimSubSqrt6 = 2.4494897427831781;

// Zooms outside 1..3 share the slot of the nearest valid zoom, so the per-zoom arrays cannot be
// overrun.
int32_t AnimSubZoomIndex(int32_t zoom) { return std::clamp(zoom, 1, 3) - 1; }

Vector3 AnimSubScaled(const Vector3& v, double s) {
  return {static_cast<float>(v.x * s), static_cast<float>(v.y * s), static_cast<float>(v.z * s)};
}

Vector3 AnimSubSum(const Vector3& a, const Vector3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }

double AnimSubDot(const Vector3& a, const Vector3& b) {
  return static_cast<double>(a.x) * b.x + static_cast<double>(a.y) * b.y + static_cast<double>(a.z) * b.z;
}

}  // namespace

cAnimDeviceSub::cAnimDeviceSub() {
  for (int32_t zoom = 1; zoom <= 3; ++zoom) {
    mDepthCentre[AnimSubZoomIndex(zoom)] = ZBufferLookup::DepthCentre();
    mNear[AnimSubZoomIndex(zoom)] = ZBufferLookup::NearValue();
  }
}

// The order matters: the camera is given up while its viewport still exists, and the viewport
// while the 3D device does. The 3D device was initialised over this object, so it goes before the
// base class is torn down.
cAnimDeviceSub::~cAnimDeviceSub() {
  if (mViewport != nullptr) {
    if (mCamera != nullptr) {
      mViewport->ReleaseCamera(mCamera);
      mCamera->Release();
    }
    if (mDevice3D) mDevice3D->DeleteViewport(mViewport);
  }
  SetViewports(nullptr);
  mDevice3D.reset();
}

void cAnimDeviceSub::Report(const char* what, uint32_t code) const {
  const std::string line = std::string("people device: ") + what + ": " + GetDirectXErrorText(code);
  if (mDebug) mDebug(line);
  else std::fprintf(stderr, "%s\n", line.c_str());
}

// The surfaces belong to the picture and are handed to the base set-up, so people land directly in
// the view's pixels. The 3D device is made last because it is initialised from the finished base
// device.
uint32_t cAnimDeviceSub::InitShared(cGZBuffer& picture) {
  if (picture.GetDepthBuffer() == nullptr && !picture.CreateDepthBuffer()) return kDDDOutOfMemory;
  cGZBufferColorSurfaceW95DX* color = picture.GetSurface();
  cGZBufferColorSurfaceW95DX* depth = picture.GetDepthBuffer()->GetSurface();
  if (color == nullptr || depth == nullptr) return kDDDNullPointer;
  const uint32_t code = AnimDevice::InitShared(nullptr, color->Surface(), depth->Surface(), picture.Width(),
                                               picture.Height(), 16, false, false, nullptr, 1, 16);
  if (code != kDDDOk) return code;
  mDevice3D = std::make_unique<Device3D>();
  return mDevice3D->Init(*this);
}

// The test on mViewport makes a second call harmless, and a failed viewport is set back to null so
// that a later call can try again. A missing camera or light set is reported, but the viewport
// stays in use.
void cAnimDeviceSub::SetUpLights(const cRZRect& rect) {
  if (mViewport != nullptr || !mDevice3D) return;
  mRect[0] = static_cast<int16_t>(rect.top);
  mRect[1] = static_cast<int16_t>(rect.left);
  mRect[2] = static_cast<int16_t>(rect.bottom);
  mRect[3] = static_cast<int16_t>(rect.right);
  // A view from row 0 to row 600 gives a viewport ending at row 500. A view shorter than the panel
  // gives a height of 0, not a negative one.
  const cRZRect area{rect.left, rect.top, rect.right, std::max(rect.top, rect.bottom - kPanelHeight)};
  uint32_t code = mDevice3D->CreateViewport(&area, &mViewport);
  if (code != kDDDOk || mViewport == nullptr) {
    Report("no viewport", code);
    mViewport = nullptr;
    return;
  }
  code = mViewport->CreateCamera(kDefaultCameraPosition, kDefaultCameraDirection, Viewport3D::kDefaultFront,
                                 Viewport3D::kDefaultBack, kDefaultCameraFieldOfView, &mCamera);
  if (code != kDDDOk) Report("no camera", code);
  else mViewport->SetCurrentCamera(mCamera);

  const ViewportData& data = mViewport->Data();
  const float aspect = data.height > 0 ? static_cast<float>(data.width) / static_cast<float>(data.height) : 1.0f;
  // This projection holds until the first PlaceCamera, which replaces it with one fitted to the
  // zoom.
  mViewport->SetProjectionTransform(MakeOrthoProjection(10, 1000, 200, aspect), nullptr);

  // Orthographic people need no perspective correction, but they keep the
  // depth test: they are drawn into the sprites' z-buffer.
  ViewportRenderState state = mViewport->GetRenderState();
  const ViewportRenderState before = state;
  state.perspective = false;
  state.shadeMode = 2;
  if (!(state == before)) mViewport->SetRenderState(state);

  std::vector<LightRecord> lights;
  code = LoadLightSet("Lights", lights);
  if (code != 0) Report("no light set \"Lights\"", code);
  else if ((code = mViewport->SetLights(lights)) != 0) Report("lights refused", code);
}

uint32_t cAnimDeviceSub::SetViewportSize(int32_t width, int32_t height) {
  if (mViewport == nullptr) return kDDDNotInitialized;
  return mViewport->SetSize(width, height);
}

float cAnimDeviceSub::GetDepthCentre(int32_t zoom) const { return mDepthCentre[AnimSubZoomIndex(zoom)]; }
float cAnimDeviceSub::GetNearValue(int32_t zoom) const { return mNear[AnimSubZoomIndex(zoom)]; }

float cAnimDeviceSub::StoreyWorldHeight() {
  // A storey is 58 pixels at zoom 1, where a world unit of height is 16 / sqrt(6) pixels.
  return static_cast<float>(58 * kAnimSubSqrt6 / 16);
}

// Tile (10, 20) on level 2 at height 0 becomes x 60, y about 8.88, z 30. Levels below 1 count as
// the ground level.
Vector3 cAnimDeviceSub::LotToWorld(float tileX, float tileY, int32_t level, float height) {
  return {tileY * 3, height + StoreyWorldHeight() * static_cast<float>(std::max(level, 1) - 1), tileX * 3};
}

void cAnimDeviceSub::PlaceCamera(int32_t zoom, int32_t scrollX, int32_t scrollY, int32_t rotation) {
  if (mViewport == nullptr) return;
  zoom = std::clamp(zoom, 1, 3);
  // World units per pixel. A tile's diagonal, 3 * sqrt(2) units, covers 32 pixels at zoom 1, 64 at
  // zoom 2 and 128 at zoom 3.
  const double u = 3 * kAnimSubSqrt2 / (16 << zoom);
  const double d = GetDepthCentre(zoom), n = GetNearValue(zoom);

  // The lot grid as the 2D view turns it: the world directions in which the
  // turned tile coordinates a and b grow, and the world point where both are
  // 0 (the reference corner).
  const float side = static_cast<float>(kLotSide * 3);
  // Turning the view changes these three vectors and nothing else below. The mask wraps the
  // rotation, so 4 equals 0 and -1 equals 3.
  Vector3 ea, eb, corner;
  switch (rotation & 3) {
    case 1: ea = {-1, 0, 0}, eb = {0, 0, 1}, corner = {side, 0, 0}; break;
    case 2: ea = {0, 0, -1}, eb = {-1, 0, 0}, corner = {side, 0, side}; break;
    case 3: ea = {1, 0, 0}, eb = {0, 0, -1}, corner = {0, 0, side}; break;
    default: ea = {0, 0, 1}, eb = {1, 0, 0}, corner = {0, 0, 0}; break;
  }
  // Screen right runs along a - b, the viewer stands towards a + b, and the
  // view looks down by 30 degrees.
  const Vector3 right = AnimSubScaled(SubtractVectors(ea, eb), 1 / kAnimSubSqrt2);
  // Together with right, the forward and up vectors made from this one form three perpendicular
  // unit axes, which the view matrix below relies on.
  const Vector3 towards = AnimSubScaled(AnimSubSum(ea, eb), 1 / kAnimSubSqrt2);
  const double cosTilt = kAnimSubSqrt3 / 2, sinTilt = 0.5;
  const Vector3 upWorld{0, 1, 0};
  const Vector3 forward = AnimSubSum(AnimSubScaled(towards, -cosTilt), AnimSubScaled(upWorld, -sinTilt));
  const Vector3 up = AnimSubSum(AnimSubScaled(upWorld, cosTilt), AnimSubScaled(towards, -sinTilt));
  mViewDirection = Normalised(forward);

  // The point under the viewport's centre, on the plane through the corner.
  const ViewportData& data = mViewport->Data();
  // The scroll is the pixel, counted from the viewport's top left, where the reference corner
  // appears. With a width of 800 and scrollX 100, the centre lies 300 pixels to the right of the
  // corner.
  const double halfW = data.width / 2.0, halfH = data.height / 2.0;
  Vector3 centre = AnimSubSum(corner, AnimSubScaled(right, (halfW - scrollX) * u));
  centre = AnimSubSum(centre, AnimSubScaled(up, -(halfH - scrollY) * u));
  // A point standing on the ground takes the depth of its own screen row,
  // as every sprite, floor and wall standing there does.
  const Vector3 eye = AnimSubSum(centre, AnimSubScaled(forward, -n));

  // Points are row vectors here: each axis fills a column, and the last row moves the eye to the
  // origin. The corner therefore gets a view depth equal to the near value.
  Transform view;
  view.kind = kTransformGeneral;
  const Vector3 axes[3] = {right, up, forward};
  for (int c = 0; c < 3; ++c) {
    view.m[0][c] = axes[c].x;
    view.m[1][c] = axes[c].y;
    view.m[2][c] = axes[c].z;
    view.m[3][c] = static_cast<float>(-AnimSubDot(eye, axes[c]));
    view.m[c][3] = 0;
  }
  view.m[3][3] = 1;
  if (mCamera != nullptr) mCamera->Place(eye, forward);
  mViewport->SetViewTransform(view, nullptr);
  // The projection is as wide as the viewport's pixels times u, which keeps one pixel equal to u
  // at every viewport size.
  const float aspect = data.height > 0 ? static_cast<float>(data.width) / static_cast<float>(data.height) : 1.0f;
  mViewport->SetProjectionTransform(
      MakeOrthoProjection(0, static_cast<float>(d), static_cast<float>(data.width * u), aspect), nullptr);
}

// Screen positions stay as PlaceCamera left them, since one depth term of the matrix changes.
// PlaceCamera rebuilds the matrix on each call, so the shifts do not add up.
void cAnimDeviceSub::PlaceCameraForView(int32_t zoom, int32_t scrollX, int32_t scrollY, int32_t rotation) {
  PlaceCamera(zoom, scrollX, scrollY, rotation);
  if (mViewport == nullptr) return;
  zoom = std::clamp(zoom, 1, 3);
  Transform view = mViewport->ViewTransform();
  // Depth gained per screen row along the ground. With the 30 degree tilt, a ground step changes
  // depth by its cosine and the row by its sine, which gives 2 * u * cos(30), about 0.23 units at
  // zoom 1. A scrollY of 100 then takes about 23 units off the depth.
  const double perRow = 3 * kAnimSubSqrt2 / (8 << zoom) * kAnimSubSqrt3 / 2;
  view.m[3][2] -= static_cast<float>(scrollY * perRow);
  mViewport->SetViewTransform(view, nullptr);
}

bool cAnimDeviceSub::ProjectPoint(const Vector3& world, float& screenX, float& screenY, int32_t& depth) const {
  if (mViewport == nullptr) return false;
  const Transform toClip = MultiplyTransforms(mViewport->ViewTransform(), mViewport->ProjectionTransform());
  const Vector4 clip = TransformPoint4({world.x, world.y, world.z, 1}, toClip);
  // Written as a negated test so that a w that is not a number fails too. The outputs are left
  // untouched in that case.
  if (!(clip.w > 1e-30f)) return false;
  const cRZRect& rect = mViewport->ScreenRect();
  const float halfW = static_cast<float>(rect.right - rect.left) * 0.5f;
  const float halfH = static_cast<float>(rect.bottom - rect.top) * 0.5f;
  // Clip x and y run from -1 to 1 across the viewport, and y is turned over because screen rows
  // grow downwards.
  screenX = static_cast<float>(rect.left) + (clip.x / clip.w + 1.0f) * halfW;
  screenY = static_cast<float>(rect.top) + (1.0f - clip.y / clip.w) * halfH;
  // A point in front of or beyond the depth range still succeeds, with its depth held at 0 or
  // 65535.
  const float z = std::clamp(clip.z / clip.w, 0.0f, 1.0f);
  depth = static_cast<int32_t>(z * 65535.0f + 0.5f);
  return true;
}

}  // namespace tova
