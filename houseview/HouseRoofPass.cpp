#include "houseview/HouseRoofPass.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "character/LotDevice3D.h"
#include "character/Viewport3D.h"
#include "houseview/AnimDeviceSub.h"
#include "simulation/WorldVectors.h"
#include "tarn/Transform.h"
#include "ui/graphics/cGZBuffer.h"
#include "ui/graphics/cGZBufferSurfaceW95DX.h"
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

// The lot device of the people device's 3D layer, with every roof piece's
// placement carried from the roof layer's axes to the camera's.
class HouseRoofDevice : public iDevice3D {
 public:
  HouseRoofDevice(Device3D& device, Viewport3D* viewport) : mLot(device, viewport) {}
  bool HasVertexBuffers() const override { return mLot.HasVertexBuffers(); }
  std::unique_ptr<iRenderMesh> CreateMesh(bool vertexBuffer) override { return mLot.CreateMesh(vertexBuffer); }
  std::unique_ptr<iRenderObject> CreateRenderObject() override { return mLot.CreateRenderObject(); }
  iTextureCache& Textures() override { return mLot.Textures(); }

  RenderRect DrawMesh(iRenderObject& object, iRenderMesh& mesh, const Transform& transform, void* target) override {
    if (mWorld == nullptr) return mLot.DrawMesh(object, mesh, transform, target);
    Transform t = transform;
    // The cell under the piece's origin gives the ground the layer stood it on.
    const int32_t tx = static_cast<int32_t>(std::floor(t.m[3][0] / (2 * kHouseRoofCell)));
    const int32_t ty = static_cast<int32_t>(std::floor(t.m[3][2] / (2 * kHouseRoofCell)));
    float corner = 0;
    const TileLocation world = mWorld->ViewToWorld(TileLocation::At(tx, ty, 1));
    if (mWorld->IsInsideGrid(world.x, world.y)) corner = mWorld->Altitude().At(world.x, world.y).corner[1];
    const float above = t.m[3][1] - PixelsToAltitude(corner) - kHouseRoofStorey * static_cast<float>(mLevel);
    t.m[3][1] = corner * kHouseRoofGroundUnits + cAnimDeviceSub::StoreyWorldHeight() * static_cast<float>(mLevel) +
                above;
    // The layer's x runs along the world's x, the camera's along its z.
    Transform swap;
    const float rows[4][4] = {{0, 0, 1, 0}, {0, 1, 0, 0}, {1, 0, 0, 0}, {0, 0, 0, 1}};
    std::memcpy(swap.m, rows, sizeof rows);
    swap.kind = kTransformGeneral;
    return mLot.DrawMesh(object, mesh, MultiplyTransforms(t, swap), target);
  }

  void Begin(cFixedWorld& world, int32_t level) {
    mWorld = &world;
    mLevel = level;
  }
  void End() { mWorld = nullptr; }

 private:
  chr::LotDevice3D mLot;
  cFixedWorld* mWorld = nullptr;
  int32_t mLevel = 1;
};

HouseRoofPass::HouseRoofPass() = default;

HouseRoofPass::~HouseRoofPass() { Release(); }

void HouseRoofPass::Release() {
  if (mInstalled && GetRoofContext().device == mRoofDevice.get()) {
    DeleteRoofMeshFactory();
    SetRoofContext({});
  }
  mRoofDevice.reset();
  mDevice.reset();
  mPicture.reset();
  mReady = mInstalled = false;
}

bool HouseRoofPass::Init(int32_t width, int32_t height, const std::string& textureFolder) {
  if (width <= 0 || height <= 0) return false;
  if (mReady && width <= mWidth && height <= mHeight) return true;
  // A larger picture than the device's: the device is made again.
  const bool wasInstalled = mInstalled;
  Release();
  mTextures = textureFolder;
  mPicture = std::make_unique<cGZBuffer>();
  if (!mPicture->Init(width, height, cGZBuffer::kFormat565, 16, nullptr, 0, cGZBuffer::kKindPlain)) return false;
  mDevice = std::make_unique<cAnimDeviceSub>();
  // Without a light set the roofs show their texture unlit.
  mDevice->SetDebugOutput([](const std::string&) {});
  if (mDevice->InitShared(*mPicture) != 0) return false;
  mDevice->SetUpLights(cRZRect{0, 0, width, height});
  // The roofs cover the whole picture, the panel's rows included.
  if (mDevice->GetViewport() == nullptr || mDevice->SetViewportSize(width, height) != 0) return false;
  mRoofDevice = std::make_unique<HouseRoofDevice>(*mDevice->GetDevice3D(), mDevice->GetViewport());
  if (GetRoofContext().device == nullptr || wasInstalled) {
    DeleteRoofMeshFactory();
    SetRoofContext({mRoofDevice.get(), textureFolder, {}});
    mInstalled = true;
  }
  mWidth = width;
  mHeight = height;
  mReady = true;
  return true;
}

bool HouseRoofPass::Draw(cFixedWorld& world, iHouseView& view, uint16_t* colour, uint16_t* depth, int32_t width,
                         int32_t height, const cRZRect& given, int32_t zoom, int32_t scrollX, int32_t scrollY,
                         int32_t levels) {
  if (!mReady || width <= 0 || height <= 0) return false;
  if ((width > mWidth || height > mHeight) && !Init(std::max(width, mWidth), std::max(height, mHeight), mTextures))
    return false;
  if (GetRoofContext().device != mRoofDevice.get()) return false;
  const cRZRect rect{std::max(given.left, 0), std::max(given.top, 0), std::min(given.right, width),
                     std::min(given.bottom, height)};
  if (rect.right <= rect.left || rect.bottom <= rect.top) return false;
  platform::Surface& colourSurface = *mPicture->GetSurface()->Surface();
  platform::Surface& depthSurface = *mPicture->GetDepthBuffer()->GetSurface()->Surface();
  const size_t bytes = static_cast<size_t>(rect.right - rect.left) * 2;
  const auto exchange = [&](bool in) {
    for (int32_t y = rect.top; y < rect.bottom; ++y) {
      uint16_t* viewColour = colour + static_cast<size_t>(y) * width + rect.left;
      uint16_t* viewDepth = depth + static_cast<size_t>(y) * width + rect.left;
      uint8_t* ownColour = colourSurface.Pixels() + static_cast<size_t>(y) * colourSurface.PitchBytes() + rect.left * 2;
      uint8_t* ownDepth = depthSurface.Pixels() + static_cast<size_t>(y) * depthSurface.PitchBytes() + rect.left * 2;
      if (in) {
        std::memcpy(ownColour, viewColour, bytes);
        std::memcpy(ownDepth, viewDepth, bytes);
      } else {
        std::memcpy(viewColour, ownColour, bytes);
        std::memcpy(viewDepth, ownDepth, bytes);
      }
    }
  };
  exchange(true);
  // The viewport takes the picture's size, so its middle is the picture's;
  // the layer's cells are already turned to the view: the camera is not.
  if (mDevice->SetViewportSize(width, height) != 0) return false;
  mDevice->PlaceCamera(zoom, scrollX, scrollY, 0);
  Viewport3D& viewport = *mDevice->GetViewport();
  if (viewport.BeginScene(true) != 0) return false;
  // Every cell is drawn: a roof stands far above the point that places its
  // cell, and only the rectangle is taken back.
  const std::vector<ScreenRect> dirty;
  bool drawn = false;
  for (int32_t level = 1; level <= std::clamp(levels, 1, 2); ++level) {
    cRoofLayer* layer = world.GetRoofLayer(level);
    if (layer == nullptr) continue;
    mRoofDevice->Begin(world, level);
    drawn = !layer->Draw(world, view, nullptr, level, dirty).Empty() || drawn;
    mRoofDevice->End();
  }
  viewport.EndScene();
  exchange(false);
  return drawn;
}

}  // namespace tova
