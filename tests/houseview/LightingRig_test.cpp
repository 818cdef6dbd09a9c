/*
 * Checks how the lighting rig fills a 3D viewport with five daylight lights and the lamps of the
 * room around a centre. RigScene sets up a people device with an emptied viewport, a fake lot,
 * settings and the rig that works on them. A test lists lamps under a tile, calls SetPosition to
 * choose the centre and Place to put the lights on the viewport, then reads the viewport back.
 * Lamps are looked up by the centre's tile, so one listed under another tile has no effect.
 * Reapply follows a Place and reuses its choice of lamps.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "character/Light.h"
#include "character/LightSet.h"
#include "character/Viewport3D.h"
#include "houseview/AnimDeviceSub.h"
#include "houseview/LightingRig.h"
#include "houseview/LightingSettings.h"
#include "ui/graphics/cGZBuffer.h"

namespace {

using tova::LightingRig;
using tova::LightingRigLamp;
using tova::LightingRigLampSpot;

// A lot of 64 tiles whose rooms are listed by tile.
class RigFakeLot : public tova::iLightingRigLot {
 public:
  std::map<std::pair<int, int>, std::vector<LightingRigLampSpot>> rooms;
  bool IsBorderTile(tova::TileLocation tile) const override { return tile.IsOnBorder(64); }
  void RoomLamps(tova::TileLocation tile, std::vector<LightingRigLampSpot>& out) const override {
    const auto it = rooms.find({tile.x, tile.y});
    if (it != rooms.end()) out = it->second;
  }
};

LightRecord RigDirectional(float x, float y, float z, float intensity) {
  LightRecord r;
  r.type = static_cast<int32_t>(LightRecordType::Directional);
  r.direction[0] = x, r.direction[1] = y, r.direction[2] = z;
  r.intensity = intensity;
  return r;
}

// The people device over a 565 picture, its viewport holding no lights.
struct RigScene {
  // Members are destroyed only after the destructor body has released the rig, so the picture,
  // device, settings and lot are still there while the rig lets go of them.
  cGZBuffer picture;
  tova::cAnimDeviceSub device;
  tova::LightingSettings settings;
  RigFakeLot lot;
  LightingRig* rig = nullptr;

  RigScene() {
    EXPECT_TRUE(picture.Init(320, 300, cGZBuffer::kFormat565, 16, nullptr, 0, cGZBuffer::kKindPlain));
    device.SetDebugOutput([](const std::string&) {});
    EXPECT_EQ(device.InitShared(picture), 0u);
    device.SetUpLights(cRZRect{0, 0, 320, 300});
    // The device's own lights go, so every light counted later was put there by the rig.
    Viewport().RemoveAllLights();
    std::vector<LightRecord> set;
    // Six directional records are one more than the rig takes, and the ambient one goes in second
    // place, so both the limit and the skip come into play.
    for (int i = 0; i < 6; ++i) set.push_back(RigDirectional(0, -1, static_cast<float>(i), 0.5f));
    LightRecord ambient;  // skipped by the rig
    set.insert(set.begin() + 1, ambient);
    rig = new LightingRig(Viewport(), set, settings);
    // A new rig starts with a count of 0; this reference is the scene's own, and the destructor
    // gives it back.
    rig->AddRef();
    rig->SetLot(&lot);
  }
  ~RigScene() {
    if (rig != nullptr) rig->Release();
  }
  Viewport3D& Viewport() { return *device.GetViewport(); }
  // A lamp of the room on tile (10, 10) at a world position.
  std::shared_ptr<LightingRigLamp> AddLamp(float x, float y, float z) {
    auto lamp = std::dynamic_pointer_cast<LightingRigLamp>(rig->CreateLight());
    EXPECT_NE(lamp, nullptr);
    LightingRigLampSpot spot;
    spot.light = lamp;
    spot.position[0] = x, spot.position[1] = y, spot.position[2] = z;
    lot.rooms[{10, 10}].push_back(spot);
    return lamp;
  }
};

// Tile (10, 10) is world (30..33, 30..33).
constexpr float kRigCentre[3] = {30.5f, 0, 31.0f};

TEST(LightingRig, LampsAreUsedWithinTheirReachAndDimmedBeyondTheFullRange) {
  struct Case {
    float squared;
    bool used;
    float intensity;
  };
  // Distances are squared: full strength holds up to 225, or 15 units, and lamps are used up to
  // 400, or 20 units, both limits included. At the outer limit a lamp is down to about 0.011; at
  // 401 it is left out.
  const Case cases[] = {{224, true, 1.0f}, {225, true, 1.0f}, {400, true, 1.0f / 88.5f}, {401, false, 0}};
  for (const Case& c : cases) {
    RigScene scene;
    auto lamp = scene.AddLamp(kRigCentre[0] + std::sqrt(c.squared), kRigCentre[1], kRigCentre[2]);
    scene.rig->SetPosition(kRigCentre, 1);
    scene.rig->Place();
    SCOPED_TRACE(c.squared);
    EXPECT_EQ(lamp->Enabled(), c.used ? LightingRigLamp::kInUse : LightingRigLamp::kNotInUse);
    EXPECT_EQ(scene.Viewport().HasLight(lamp->GetLight()), c.used);
    if (c.used) EXPECT_NEAR(lamp->GetLight()->Intensity(), c.intensity, 1e-6);
    // The lamp shines from its place towards the person.
    if (c.used) EXPECT_NEAR(lamp->GetLight()->Direction().x, -1, 1e-5);
  }
  EXPECT_FLOAT_EQ(LightingRig::LampIntensity(400), 1.0f / 88.5f);
}

TEST(LightingRig, TheFiveDaylightLightsComeFromTheSetAndFollowTheDaylight) {
  RigScene scene;
  EXPECT_EQ(scene.rig->LightCount(), 5) << "five lights; the ambient record is not one";
  scene.rig->SetDaylight(0.25f);
  scene.rig->SetPosition(kRigCentre, 1);
  scene.rig->Place();
  EXPECT_EQ(scene.Viewport().LightCount(), 5u);
  for (int i = 0; i < 5; ++i) {
    Light* light = scene.rig->GetLight(i);
    EXPECT_TRUE(scene.Viewport().HasLight(light));
    // The records carry 0.5, so 0.25 shows that daylight replaces a record's intensity; scaling it
    // would give 0.125.
    EXPECT_FLOAT_EQ(light->Intensity(), 0.25f);
    EXPECT_FLOAT_EQ(light->Position().x, kRigCentre[0]);
  }
  EXPECT_EQ(scene.rig->CentreTile(), tova::TileLocation::At(10, 10, 1));
}

TEST(LightingRig, TheSetIsTurnedWithTheCamera) {
  RigScene scene;
  for (int rotation = 0; rotation < 4; ++rotation) {
    scene.device.PlaceCamera(2, 0, 0, rotation);
    std::vector<LightRecord> set = {RigDirectional(0, 0, 1, 1)};
    LightingRig* rig = new LightingRig(scene.Viewport(), set, scene.settings);
    rig->AddRef();
    rig->Place();
    // A light straight into the screen shines along the camera's view.
    const Vector3& look = scene.device.GetViewDirection();
    const Vector3& d = rig->GetLight(0)->Direction();
    EXPECT_NEAR(d.x, look.x, 1e-5) << rotation;
    EXPECT_NEAR(d.y, look.y, 1e-5) << rotation;
    EXPECT_NEAR(d.z, look.z, 1e-5) << rotation;
    rig->Release();
  }
}

TEST(LightingRig, TheAmbientByteLiesBetweenNightAndDayAndReapplyRestoresIt) {
  struct Case {
    float night, day, daylight;
    uint32_t packed;
  };
  // The level is night + (day - night) * daylight, turned into a byte and repeated four times: 0.2
  // + 0.6 * 0.5 = 0.5 gives 127.5, rounded to 0x80. 0.8 gives 204 or 0xCC, 0.2 gives 51 or 0x33,
  // and 2.0 is held at 0xFF.
  const Case cases[] = {{0.2f, 0.8f, 0.5f, 0x80808080u}, {0.2f, 0.8f, 1.0f, 0xCCCCCCCCu},
                        {0.2f, 0.8f, 0.0f, 0x33333333u}, {0.5f, 2.0f, 1.0f, 0xFFFFFFFFu}};
  for (const Case& c : cases) {
    RigScene scene;
    // Changed after the rig was made, so the rig has to read the settings when it is used and not
    // copy them in its constructor.
    scene.settings.nightAmbient = c.night;
    scene.settings.dayAmbient = c.day;
    scene.Viewport().SetAmbientRGBA(0xFF102030u);
    scene.rig->SetDaylight(c.daylight);
    scene.rig->Place();
    EXPECT_EQ(scene.Viewport().GetAmbientRGBA(), c.packed);
    EXPECT_EQ(scene.rig->SavedAmbient(), 0xFF102030u);
    scene.rig->Reapply();
    EXPECT_EQ(scene.Viewport().GetAmbientRGBA(), 0xFF102030u);
  }
}

TEST(LightingRig, ManyPlacementsKeepWithinTheViewportsSixteenLights) {
  RigScene scene;
  std::vector<std::shared_ptr<LightingRigLamp>> lamps;
  // From x 30 the first four lamps are in reach: the fourth, at x 49, is 361 + 9 + 1 = 371 squared
  // away, the fifth 635.
  for (int i = 0; i < 6; ++i) lamps.push_back(scene.AddLamp(31.0f + 6.0f * static_cast<float>(i), 3, 32.0f));
  size_t fewest = 6, most = 0;
  for (int frame = 0; frame < 40; ++frame) {
    // Walking across the room: some lamps come into reach, others go.
    const float at[3] = {30.0f + 8.0f * static_cast<float>(frame % 4), 0, 31.0f};
    scene.rig->SetPosition(at, 1);
    scene.rig->Place();
    ASSERT_LE(scene.Viewport().LightCount(), Viewport3D::kMaxLights);
    // A lamp of an earlier frame left on the viewport would break this sum, and over 40 frames the
    // count would climb towards the limit.
    EXPECT_EQ(scene.Viewport().LightCount(), 5u + scene.rig->PlacedLamps().size());
    fewest = std::min(fewest, scene.rig->PlacedLamps().size());
    most = std::max(most, scene.rig->PlacedLamps().size());
  }
  EXPECT_LT(fewest, most) << "the walk takes lamps in and out of reach";
  // Reapplying adds the lamps in use, without a second copy of anything.
  const size_t inUse = scene.rig->PlacedLamps().size();
  scene.rig->Reapply();
  EXPECT_EQ(scene.Viewport().LightCount(), 5u + inUse);
}

TEST(LightingRig, ReapplySkipsLampsNotInUseAndTheBorderHasNoRoom) {
  RigScene scene;
  auto nearLamp = scene.AddLamp(kRigCentre[0] + 2, 0, kRigCentre[2]);
  auto farLamp = scene.AddLamp(kRigCentre[0] + 30, 0, kRigCentre[2]);
  scene.rig->SetPosition(kRigCentre, 1);
  scene.rig->Place();
  scene.rig->Reapply();
  EXPECT_TRUE(scene.Viewport().HasLight(nearLamp->GetLight()));
  EXPECT_FALSE(scene.Viewport().HasLight(farLamp->GetLight()));

  // The same room listed for a border tile is not looked up there.
  scene.lot.rooms[{0, 10}] = scene.lot.rooms[{10, 10}];
  const float border[3] = {1.0f, 0, 31.0f};
  scene.rig->SetPosition(border, 1);
  scene.rig->Place();
  EXPECT_TRUE(scene.rig->PlacedLamps().empty());
  EXPECT_EQ(scene.Viewport().LightCount(), 5u);
}

TEST(LightingRig, TheLastReferenceTakesTheLightsOffTheViewport) {
  RigScene scene;
  auto lamp = scene.AddLamp(kRigCentre[0] + 1, 0, kRigCentre[2]);
  scene.rig->AddRef();
  EXPECT_EQ(scene.rig->RefCount(), 2);
  scene.rig->SetPosition(kRigCentre, 1);
  scene.rig->Place();
  EXPECT_EQ(scene.Viewport().LightCount(), 6u);
  EXPECT_EQ(scene.rig->Release(), 1);
  EXPECT_EQ(scene.Viewport().LightCount(), 6u);
  EXPECT_EQ(scene.rig->Release(), 0);
  // The count has reached 0, so the scene's destructor must not release the rig again.
  scene.rig = nullptr;
  EXPECT_EQ(scene.Viewport().LightCount(), 0u);
  // The rooms still hold their lamp; it outlives the rig.
  EXPECT_NE(lamp->GetLight(), nullptr);
}

}  // namespace
