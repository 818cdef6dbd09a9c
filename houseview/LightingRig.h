// The lights round a person drawn in 3D. The rig keeps five lights made from
// a light set (the daylight, given in the camera's frame), and places them
// round the person each time one is drawn: turned with the camera, lit by
// the daylight factor, joined by the lamps of the room the person stands
// in, with the ambient level between night and day. It also makes the
// rooms' lamp lights (iLotLights), so a lamp the rooms find is one the rig
// can place.
//
// Positions are in the people's 3D units (world x is fine x, world z is
// fine y, y up); the device transform takes them into the frame the 3D
// device draws in.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "character/LightSet.h"
#include "gamedata/LotInterfaces.h"
#include "simulation/iLightingRig.h"
#include "tarn/Transform.h"

class Light;
class Viewport3D;

namespace tova {

struct LightingSettings;

// A room lamp as the rig makes it: one point light of the 3D device and
// whether the last placement used it.
class LightingRigLamp : public iLotLight {
 public:
  static constexpr int8_t kNotInUse = -1;  // the stored byte 255
  static constexpr int8_t kInUse = 1;

  explicit LightingRigLamp(Light* light) : mLight(light) {}
  ~LightingRigLamp() override;
  LightingRigLamp(const LightingRigLamp&) = delete;
  LightingRigLamp& operator=(const LightingRigLamp&) = delete;

  Light* GetLight() const { return mLight; }
  int8_t Enabled() const { return mEnabled; }
  void SetEnabled(int8_t value) { mEnabled = value; }

 private:
  Light* mLight;
  int8_t mEnabled = 0;
};

// A lamp of a room with its position in the people's 3D units.
struct LightingRigLampSpot {
  std::shared_ptr<iLotLight> light;
  float position[3] = {};
};

// What the rig reads of the lot.
class iLightingRigLot {
 public:
  virtual ~iLightingRigLot() = default;
  // Whether a tile lies on the lot's border (no room is looked up there).
  virtual bool IsBorderTile(TileLocation tile) const = 0;
  // The lamps of the room on the tile (none where no room is).
  virtual void RoomLamps(TileLocation tile, std::vector<LightingRigLampSpot>& out) const = 0;
};

class LightingRig : public iLightingRig, public iLotLights {
 public:
  static constexpr int32_t kLightCount = 5;
  // Squared distances (3D units) of the lamps' reach.
  static constexpr float kLampFullRange = 225.0f;
  static constexpr float kLampReach = 400.0f;

  // The first five point, spot or directional records of the set become
  // the rig's lights, made on the viewport's device. The rig starts with
  // no references.
  LightingRig(Viewport3D& viewport, const std::vector<LightRecord>& lightSet, const LightingSettings& settings);

  // ---- iLightingRig ----
  void SetPosition(const float position[3], int32_t level) override;
  void SetDaylight(float factor) override { mDaylight = factor; }
  void Place() override;
  void Reapply() override;
  void AddRef() override { ++mRefs; }
  int32_t Release() override;

  // ---- iLotLights: a room lamp ----
  std::shared_ptr<iLotLight> CreateLight() override;

  // The view's ambient colour (from the ambient file).
  void SetViewAmbient(uint32_t packed) { mViewAmbient = packed; }
  uint32_t GetViewAmbient() const { return mViewAmbient; }
  void SetLot(const iLightingRigLot* lot) { mLot = lot; }
  void SetDeviceTransform(const Transform& transform) { mToDevice = transform; }

  int32_t RefCount() const { return mRefs; }
  int32_t LightCount() const { return mCount; }
  Light* GetLight(int32_t i) const { return mLights[i]; }
  TileLocation CentreTile() const { return mTile; }
  uint32_t SavedAmbient() const { return mSavedAmbient; }
  // The lamps the last placement added.
  const std::vector<std::shared_ptr<LightingRigLamp>>& PlacedLamps() const { return mPlacedLamps; }
  // A lamp's intensity at a squared distance; 0 beyond the reach.
  static float LampIntensity(float squaredDistance);

 private:
  ~LightingRig() override;
  void SetBaseLights();
  void TakeBackLights();
  Vector3 ToDevice(const float p[3]) const;
  void AddLamps(bool distanceTest);

  Viewport3D& mViewport;
  const LightingSettings& mSettings;
  const iLightingRigLot* mLot = nullptr;
  Transform mToDevice = kIdentityTransform;
  float mCentre[3] = {0, 0, 0};
  TileLocation mTile = TileLocation::At(-1, -1, 1);
  int32_t mLevel = -1;
  int32_t mRefs = 0;
  float mDaylight = 1.0f;
  int32_t mCount = 0;
  Light* mLights[kLightCount] = {};
  float mColours[kLightCount][3] = {};
  Vector3 mDirections[kLightCount] = {};
  Vector3 mOffsets[kLightCount] = {};
  float mIntensities[kLightCount] = {1, 1, 1, 1, 1};
  uint32_t mSavedAmbient = 0;
  uint32_t mViewAmbient = 0xFFB4B4B4;
  // What this rig put on the viewport, taken back before it places again.
  std::vector<Light*> mPlaced;
  std::vector<std::shared_ptr<LightingRigLamp>> mPlacedLamps;
};

}  // namespace tova
