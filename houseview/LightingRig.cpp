/*
 * Lights one spot in a 3D viewport with a fixed group of base lights, the lamps of the spot's room
 * and an ambient level. SetPosition only stores the spot; Place and Reapply do the work, first
 * taking back what the rig placed before, then adding base lights and lamps. Place chooses lamps
 * by distance and computes the ambient from the daylight, while Reapply keeps the lamps' earlier
 * state and writes back the saved ambient. mPlaced lists the lights the rig itself added, so that
 * it removes no others.
 */
#include "houseview/LightingRig.h"

#include <algorithm>
#include <cmath>

#include "character/Device3D.h"
#include "character/Light.h"
#include "character/Viewport3D.h"
#include "houseview/LightingSettings.h"
#include "simulation/WorldVectors.h"

namespace tova {

namespace {

constexpr float kLightingRigLampColour[3] = {1.0f, 0.9843137f, 0.81960785f};

// A zero or NaN length fails the test and the vector comes back unchanged, which avoids a division
// by zero when a lamp stands exactly at the centre.
Vector3 LightingRigNormalised(const Vector3& v) {
  const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  if (!(length > 0)) return v;
  return {v.x / length, v.y / length, v.z / length};
}

}  // namespace

// Gives up the reference that CreateLight handed over along with the light.
LightingRigLamp::~LightingRigLamp() {
  if (mLight != nullptr) mLight->Release();
}

LightingRig::LightingRig(Viewport3D& viewport, const std::vector<LightRecord>& lightSet,
                         const LightingSettings& settings)
    : mViewport(viewport), mSettings(settings) {
  Device3D* device = viewport.GetDevice();
  for (const LightRecord& record : lightSet) {
    if (mCount == kLightCount) break;
    const auto type = static_cast<LightRecordType>(record.type);
    if (type == LightRecordType::Ambient) continue;
    Light* light = nullptr;
    if (device != nullptr && device->IsInitialized()) {
      if (type == LightRecordType::Point) device->CreatePointLight(&light, false);
      else if (type == LightRecordType::Spot) device->CreateSpotLight(&light, false);
      else device->CreateDirectionalLight(&light, false);
    }
    if (light == nullptr) continue;
    // Counted only once the light exists, so skipped records leave no gaps and one index serves
    // all the per-light arrays.
    const int32_t i = mCount++;
    mLights[i] = light;
    // The record's intensity stays in the colour: the rig's intensity is
    // the daylight.
    for (int32_t c = 0; c < 3; ++c) mColours[i][c] = record.color[c] * record.intensity;
    mDirections[i] = LightingRigNormalised({record.direction[0], record.direction[1], record.direction[2]});
    // Kept relative: SetBaseLights adds the current centre.
    mOffsets[i] = {record.position[0], record.position[1], record.position[2]};
    light->SetColor(mColours[i][0], mColours[i][1], mColours[i][2]);
  }
  // Gives Reapply a valid ambient even if it runs before the first Place.
  mSavedAmbient = viewport.GetAmbientRGBA();
}

// The viewport must still exist here, and the lights leave it before their references are
// released.
LightingRig::~LightingRig() {
  TakeBackLights();
  for (int32_t i = 0; i < mCount; ++i) mLights[i]->Release();
}

int32_t LightingRig::Release() {
  // The count is kept in a local because no member may be read after delete this.
  const int32_t left = --mRefs;
  if (left <= 0) delete this;
  return std::max(left, 0);
}

std::shared_ptr<iLotLight> LightingRig::CreateLight() {
  Device3D* device = mViewport.GetDevice();
  Light* light = nullptr;
  if (device == nullptr || !device->IsInitialized() || device->CreatePointLight(&light, false) != 0 ||
      light == nullptr)
    return nullptr;
  light->SetColor(kLightingRigLampColour[0], kLightingRigLampColour[1], kLightingRigLampColour[2]);
  return std::make_shared<LightingRigLamp>(light);
}

// Lights already placed do not move until the next Place or Reapply. The tile found here decides
// which room's lamps AddLamps asks for.
void LightingRig::SetPosition(const float position[3], int32_t level) {
  std::copy(position, position + 3, mCentre);
  const FinePoint fine = WorldToFinePoint(WorldVector{position[0], position[1], position[2]});
  mTile = TileLocation::FromFine(fine, level);
  mLevel = level;
}

// Takes the squared distance, not the distance. The fade starts at 1 where the full range ends, so
// there is no jump: w 2 above it gives 1/2 and 6 above it 1/4, as long as w is within reach.
float LightingRig::LampIntensity(float w) {
  if (w > kLampReach) return 0;
  if (w < kLampFullRange) return 1;
  return 1.0f / ((w - kLampFullRange) * 0.5f + 1.0f);
}

Vector3 LightingRig::ToDevice(const float p[3]) const { return TransformPoint3({p[0], p[1], p[2]}, mToDevice); }

// Lights already gone from the viewport are passed over. The lamps' enabled state is left alone
// because AddLamps(false) reads it next.
void LightingRig::TakeBackLights() {
  // The viewport holds at most 16 lights: what was placed last goes first.
  for (Light* light : mPlaced)
    if (mViewport.HasLight(light)) mViewport.RemoveLight(light);
  mPlaced.clear();
  mPlacedLamps.clear();
}

void LightingRig::SetBaseLights() {
  // The set is given in the camera's frame: the view transform's rotation,
  // transposed, turns it into the world's.
  const Transform& view = mViewport.ViewTransform();
  for (int32_t i = 0; i < mCount; ++i) {
    const Vector3& d = mDirections[i];
    Vector3 turned{d.x * view.m[0][0] + d.y * view.m[0][1] + d.z * view.m[0][2],
                   d.x * view.m[1][0] + d.y * view.m[1][1] + d.z * view.m[1][2],
                   d.x * view.m[2][0] + d.y * view.m[2][1] + d.z * view.m[2][2]};
    // A view marked as identity leaves the direction as given, whatever its matrix holds.
    if (view.kind == kTransformIdentity) turned = d;
    const float at[3] = {mCentre[0] + mOffsets[i].x, mCentre[1] + mOffsets[i].y, mCentre[2] + mOffsets[i].z};
    mLights[i]->SetPositionAndDirection(ToDevice(at), LightingRigNormalised(turned));
    mLights[i]->SetIntensity(mDaylight * mIntensities[i]);
    // Only lights the viewport accepted are noted for taking back.
    if (mViewport.AddLight(mLights[i]) == 0) mPlaced.push_back(mLights[i]);
  }
}

// With the distance test, lamps are chosen and dimmed afresh; without it, those still enabled are
// aimed again and keep their intensity.
void LightingRig::AddLamps(bool distanceTest) {
  if (mLot == nullptr || mTile.x < 0 || mTile.y < 0 || mLot->IsBorderTile(mTile)) return;
  std::vector<LightingRigLampSpot> lamps;
  mLot->RoomLamps(mTile, lamps);
  for (const LightingRigLampSpot& spot : lamps) {
    auto lamp = std::dynamic_pointer_cast<LightingRigLamp>(spot.light);
    if (lamp == nullptr || lamp->GetLight() == nullptr) continue;
    const float v[3] = {spot.position[0] - mCentre[0], spot.position[1] - mCentre[1], spot.position[2] - mCentre[2]};
    const float w = v[0] * v[0] + v[1] * v[1] + v[2] * v[2];
    float intensity = 1.0f;
    if (distanceTest) {
      if (w > kLampReach) {
        lamp->SetEnabled(LightingRigLamp::kNotInUse);
        continue;
      }
      intensity = LampIntensity(w);
    } else if (lamp->Enabled() <= 0) {
      continue;
    }
    const Vector3 from = ToDevice(spot.position);
    const Vector3 to = ToDevice(mCentre);
    Light* light = lamp->GetLight();
    light->SetPositionAndDirection(from, LightingRigNormalised({to.x - from.x, to.y - from.y, to.z - from.z}));
    if (distanceTest) light->SetIntensity(intensity);
    light->SetColor(kLightingRigLampColour[0], kLightingRigLampColour[1], kLightingRigLampColour[2]);
    // A light that is already in the viewport is neither added twice nor noted, so TakeBackLights
    // leaves it there.
    if (mViewport.HasLight(light) || mViewport.AddLight(light) != 0) continue;
    lamp->SetEnabled(LightingRigLamp::kInUse);
    mPlaced.push_back(light);
    // The shared pointer keeps the light alive while mPlaced holds it as a raw pointer.
    mPlacedLamps.push_back(lamp);
  }
}

void LightingRig::Place() {
  TakeBackLights();
  // Base lights go in before the lamps and so get the viewport's limited places first.
  SetBaseLights();
  AddLamps(true);
  // Read before the new ambient is set below; Reapply writes this earlier value back.
  mSavedAmbient = mViewport.GetAmbientRGBA();
  // With night 0.2, day 0.6 and daylight 0.5, a is 0.4 and the byte 102 (0x66); the multiplication
  // copies it into all four channels as 0x66666666.
  const float a = mSettings.nightAmbient + (mSettings.dayAmbient - mSettings.nightAmbient) * mDaylight;
  const uint32_t byte = static_cast<uint32_t>(std::lround(std::clamp(a, 0.0f, 1.0f) * 255.0f));
  mViewport.SetAmbientRGBA(byte * 0x01010101u);
}

void LightingRig::Reapply() {
  TakeBackLights();
  SetBaseLights();
  AddLamps(false);
  mViewport.SetAmbientRGBA(mSavedAmbient);
}

}  // namespace tova
