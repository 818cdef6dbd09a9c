/*
 * Exercises the device that draws 3D people into the 2D lot picture: its viewport, its camera and
 * the depth buffer it shares with sprites. PeopleScene prepares a 16-bit picture and sets the
 * device up over it; a test then places the camera for a zoom, scroll and rotation before
 * projecting points or drawing. World space uses 3 units to a tile, while the 2D view uses 16. The
 * last test puts floor, sprites and a figure through the same colour and depth surfaces, then
 * checks single pixels and a golden image.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "character/Device3D.h"
#include "character/LightSet.h"
#include "character/Viewport3D.h"
#include "houseview/AnimDeviceSub.h"
#include "houseview/BlendTables.h"
#include "houseview/PeopleDepthCheck.h"
#include "houseview/SpriteCache.h"
#include "houseview/SpriteDrawInfo.h"
#include "houseview/SpriteTarget.h"
#include "houseview/ViewTransforms.h"
#include "houseview/ZBufferLookup.h"
#include "resfile/MemResFile.h"
#include "resfile/SpriteWriter.h"
#include "resfile/TypeCode.h"
#include "support/GoldenImage.h"
#include "ui/graphics/cGZBuffer.h"
#include "ui/graphics/cGZBufferSurfaceW95DX.h"
#include "world/WorldTypes.h"

namespace {

using tova::cAnimDeviceSub;

// The 2D view of a 64-tile lot at the origin of the scroll.
class PeopleFakeView : public tova::iViewProjection {
 public:
  int32_t rotation = 0;
  int32_t GetRotation() const override { return rotation; }
  int32_t GetWorldSize() const override { return cAnimDeviceSub::kLotSide; }
  // Lot positions come in sixteenths of a tile, and one tile step moves 8 << zoom pixels across
  // and 4 << zoom down. At zoom 2, (40, 32) on level 1 gives sx = 8 * 32 / 16 = 16 and sy = 72 *
  // 16 / 16 = 72. Each level above the first lifts the point by one storey height. Scroll is not
  // included, so callers add it themselves.
  void WorldToScreen(float x, float y, int32_t level, int32_t zoom, int32_t& sx, int32_t& sy) const override {
    sx = static_cast<int32_t>(std::lround((x - y) * static_cast<float>(8 << zoom) / 16));
    sy = static_cast<int32_t>(std::lround((x + y) * static_cast<float>(4 << zoom) / 16)) -
         tova::ZBufferLookup::GetStoreyHeight(zoom) * (level - 1);
  }
};

// A 565 picture with its depth companion and the people device over it.
struct PeopleScene {
  cGZBuffer picture;
  cAnimDeviceSub device;
  std::vector<std::string> debug;

  // The debug callback goes in before the set-up calls, so that what they report is caught. It
  // captures this, so a scene has to stay where it was built. The picture is declared ahead of the
  // device and is therefore destroyed after it.
  PeopleScene(int32_t width, int32_t height) {
    EXPECT_TRUE(picture.Init(width, height, cGZBuffer::kFormat565, 16, nullptr, 0, cGZBuffer::kKindPlain));
    device.SetDebugOutput([this](const std::string& line) { debug.push_back(line); });
    EXPECT_EQ(device.InitShared(picture), 0u);
    device.SetUpLights(cRZRect{0, 0, width, height});
  }
  platform::Surface& Colour() { return *picture.GetSurface()->Surface(); }
  platform::Surface& Depth() { return *picture.GetDepthBuffer()->GetSurface()->Surface(); }
};

TEST(PeopleDevice, SetsUpAViewportAboveThePanelWithAnOrthographicProjection) {
  PeopleScene scene(320, 300);
  Viewport3D* viewport = scene.device.GetViewport();
  ASSERT_NE(viewport, nullptr);
  EXPECT_EQ(viewport->Data().width, 320);
  // The panel takes the bottom 100 rows of the 300-row picture, leaving 200 for the viewport. The
  // view rectangle below still covers all 300 rows; its order is top, left, bottom, right.
  EXPECT_EQ(viewport->Data().height, 200);
  EXPECT_NE(scene.device.GetCamera(), nullptr);
  EXPECT_TRUE(viewport->GetRenderState().zEnable) << "people are depth-tested against the sprites";
  EXPECT_FALSE(viewport->GetRenderState().perspective);
  const int16_t* rect = scene.device.GetViewRect();
  EXPECT_EQ(rect[0], 0);
  EXPECT_EQ(rect[1], 0);
  EXPECT_EQ(rect[2], 300);
  EXPECT_EQ(rect[3], 320);
  // Without a "Lights" set the set-up goes on and says why.
  ASSERT_FALSE(scene.debug.empty());
  EXPECT_NE(scene.debug[0].find("Lights"), std::string::npos);
  // A second set-up leaves the viewport as it is.
  scene.device.SetUpLights(cRZRect{0, 0, 100, 200});
  EXPECT_EQ(scene.device.GetViewport(), viewport);
  // An explicit size is taken as given: 150 rows stay 150, with nothing taken off for the panel.
  EXPECT_EQ(scene.device.SetViewportSize(300, 150), 0u);
  EXPECT_EQ(viewport->Data().height, 150);
}

TEST(PeopleDevice, OrthoProjectionAndTransformHelpers) {
  // Near is 10 and far is 1000. The matrix leaves w at 5000, so after the divide x is scaled by 50
  // / 5000 = 0.01 and y by 100 / 5000 = 0.02. Depth at z = 10 is (50000 - 50000) / 990 = 0; at z =
  // 1000 it is (5000000 - 50000) / 990 = 5000, which the divide turns into 1.
  const Transform p = tova::MakeOrthoProjection(10, 1000, 200, 2);
  EXPECT_FLOAT_EQ(p.m[0][0], 50);
  EXPECT_FLOAT_EQ(p.m[1][1], 100);
  EXPECT_FLOAT_EQ(p.m[2][2], 5000.0f / 990);
  EXPECT_FLOAT_EQ(p.m[3][2], -50000.0f / 990);
  EXPECT_FLOAT_EQ(p.m[3][3], 5000);
  // Near lands on 0 and far on 1.
  EXPECT_NEAR(TransformPoint4({0, 0, 10, 1}, p).z / TransformPoint4({0, 0, 10, 1}, p).w, 0, 1e-6);
  EXPECT_NEAR(TransformPoint4({0, 0, 1000, 1}, p).z / TransformPoint4({0, 0, 1000, 1}, p).w, 1, 1e-6);

  Transform t = MakeTranslationTransform(1, 2, 3);
  Transform inverse;
  ASSERT_TRUE(tova::Inverted(t, inverse));
  const Vector3 back = TransformPoint3(TransformPoint3({5, 6, 7}, t), inverse);
  EXPECT_NEAR(back.x, 5, 1e-5);
  EXPECT_NEAR(back.z, 7, 1e-5);
  // An all-zero matrix has no inverse, so Inverted has to report failure through its return value.
  const float singular[4][4] = {};
  tova::SetMatrix(t, singular);
  EXPECT_FALSE(tova::Inverted(t, inverse));
  // Translation sits in the bottom row, m[3][0] to m[3][2], so transposing moves the x offset of 1
  // to m[0][3].
  EXPECT_FLOAT_EQ(tova::Transposed(MakeTranslationTransform(1, 2, 3)).m[0][3], 1);
  EXPECT_EQ(tova::Transposed(kIdentityTransform).kind, kTransformIdentity);
  tova::SetIdentity(t);
  EXPECT_EQ(t.kind, kTransformIdentity);
  EXPECT_EQ(tova::SubtractVectors({3, 2, 1}, {1, 1, 1}), (Vector3{2, 1, 0}));
}

TEST(PeopleDevice, RotationTwoLooksFromTheFarCorner) {
  PeopleScene scene(320, 300);
  scene.device.PlaceCamera(3, 0, 0, 2);
  float x = 0, y = 0;
  int32_t depth = 0;
  // The lot is 64 tiles of 3 units, so (192, 0, 192) is the corner opposite the origin. Turned
  // half round with no scroll, that corner takes the screen position (0, 0).
  ASSERT_TRUE(scene.device.ProjectPoint({192, 0, 192}, x, y, depth));
  EXPECT_NEAR(x, 0, 1e-3);
  EXPECT_NEAR(y, 0, 1e-3);
  const Vector3& look = scene.device.GetViewDirection();
  EXPECT_GT(look.x, 0);
  EXPECT_GT(look.z, 0);
  EXPECT_LT(look.y, 0);
  EXPECT_NEAR(std::hypot(look.x, look.y, look.z), 1, 1e-5);
}

TEST(PeopleDevice, DoublingTheZoomHalvesTheWorldPerPixel) {
  PeopleScene scene(320, 300);
  float widths[3];
  for (int32_t zoom = 1; zoom <= 3; ++zoom) {
    scene.device.PlaceCamera(zoom, 0, 0, 0);
    float x0, y0, x1, y1;
    int32_t d;
    ASSERT_TRUE(scene.device.ProjectPoint({0, 0, 0}, x0, y0, d));
    // The second point is one tile from the first. Scroll and rotation stay at 0, so zoom alone
    // changes the distance between their screen positions.
    ASSERT_TRUE(scene.device.ProjectPoint({0, 0, 3}, x1, y1, d));
    widths[zoom - 1] = x1 - x0;
  }
  EXPECT_NEAR(widths[1], 2 * widths[0], 1e-3);
  EXPECT_NEAR(widths[2], 2 * widths[1], 1e-3);
}

// Every zoom, rotation and a grid of scrolls: the 3D projection of tile
// corners is the 2D diamond, and a marker standing on a tile has the depth
// the sprite placement gives a sprite standing there.
TEST(PeopleDevice, ThreeDAndTwoDAgreeAtEveryZoomRotationAndScroll) {
  const std::vector<tova::PeopleDepthCheckRow> rows = tova::RunPeopleDepthCheck(640, 480);
  // Three zooms times four rotations make the twelve rows.
  ASSERT_EQ(rows.size(), 12u);
  for (const tova::PeopleDepthCheckRow& row : rows) {
    SCOPED_TRACE(testing::Message() << "zoom " << row.zoom << " rotation " << row.rotation);
    // Pinning the count at 640 corners a row keeps the zero in the next check from passing merely
    // because nothing was compared.
    EXPECT_EQ(row.corners, 5 * 2 * 8 * 8);
    EXPECT_EQ(row.off, 0);
    EXPECT_LE(row.depthMax, 1);
  }
}

// A level's step and the marker depth move together: a sprite a storey up
// is as much nearer as the device puts a marker a storey up.
TEST(PeopleDevice, AStoreyUpIsAsMuchNearerForSpritesAndPeople) {
  PeopleScene scene(640, 480);
  PeopleFakeView view;
  tova::ZBufferLookup lookup;
  for (int32_t zoom = 1; zoom <= 3; ++zoom) {
    lookup.Build(scene.device, zoom);
    scene.device.PlaceCamera(zoom, 0, 0, 0);
    float x, y;
    int32_t one = 0, two = 0;
    ASSERT_TRUE(scene.device.ProjectPoint(cAnimDeviceSub::LotToWorld(3, 4, 1), x, y, one));
    ASSERT_TRUE(scene.device.ProjectPoint(cAnimDeviceSub::LotToWorld(3, 4, 2), x, y, two));
    // Depths are whole numbers, so rounding can put the difference one unit away from the table's
    // step.
    EXPECT_NEAR(two - one, lookup.GetSet(zoom).levelDepthStep, 1) << "zoom " << zoom;
  }
}

// A box of the world, with its faces' normals, for the device to draw.
void AddPeopleBox(std::vector<platform::Soft3DVertex>& vertices, std::vector<uint16_t>& indices, const Vector3& lo,
                  const Vector3& hi) {
  const float c[2][3] = {{lo.x, lo.y, lo.z}, {hi.x, hi.y, hi.z}};
  for (int axis = 0; axis < 3; ++axis)
    for (int side = 0; side < 2; ++side) {
      const auto base = static_cast<uint16_t>(vertices.size());
      const int a = (axis + 1) % 3, b = (axis + 2) % 3;
      for (int k = 0; k < 4; ++k) {
        float p[3];
        p[axis] = c[side][axis];
        // Bit 0 of k picks the low or high end along a, and bit 1 does the same along b. Corners 0
        // to 3 are thus low-low, high-low, low-high and high-high.
        p[a] = c[k & 1][a];
        p[b] = c[k >> 1][b];
        float n[3] = {0, 0, 0};
        n[axis] = side ? 1.0f : -1.0f;
        vertices.push_back({p[0], p[1], p[2], n[0], n[1], n[2], 0, 0});
      }
      // Two triangles share the diagonal from corner 0 to corner 3. Both sides of an axis use the
      // same index order, so seen from outside they wind opposite ways; the normal tells which way
      // a face points, not the winding.
      for (uint16_t i : {0, 1, 3, 0, 3, 2}) indices.push_back(static_cast<uint16_t>(base + i));
    }
}

// Draws all the boxes in one colour and one scene, so a change of colour needs another call. The
// tests build a picture from several calls, which relies on BeginScene(true) keeping the colours
// and depths already there. A failed ASSERT here leaves only this helper, not the test that called
// it.
void DrawPeopleBoxes(cAnimDeviceSub& device, const std::vector<std::pair<Vector3, Vector3>>& boxes,
                     const platform::Soft3DColor& colour) {
  std::vector<platform::Soft3DVertex> vertices;
  std::vector<uint16_t> indices;
  for (const auto& box : boxes) AddPeopleBox(vertices, indices, box.first, box.second);
  Viewport3D* viewport = device.GetViewport();
  ASSERT_EQ(viewport->BeginScene(true), 0u);
  platform::Soft3DMaterial material;
  material.diffuse = colour;
  material.ambient = colour;
  device.GetDevice3D()->Soft3D().SetMaterial(material);
  device.GetDevice3D()->DrawIndexed(vertices.data(), 0, static_cast<uint32_t>(vertices.size()), indices.data(),
                                    indices.size(), true);
  viewport->EndScene();
}

// A pillar sprite whose every pixel stands at the depth of its foot.
tova::SpritePicture PeoplePillar(uint8_t index) {
  tova::SpritePicture p;
  p.width = 16;
  p.height = 56;
  p.transparent = 0;
  p.indices.assign(static_cast<size_t>(p.width * p.height), index);
  p.depth.assign(p.indices.size(), 158);
  for (int32_t y = 0; y < p.height; ++y) {
    // The outer columns use palette entry 7, white in the palette written below, as an outline.
    // The pixel checks sample near the middle of the pillar, clear of it. Index 0 is transparent,
    // so a visible pillar needs a nonzero index.
    p.indices[static_cast<size_t>(y * p.width)] = 7;
    p.indices[static_cast<size_t>(y * p.width + p.width - 1)] = 7;
  }
  return p;
}

// People drawn into the sprites' picture: a figure standing between two
// pillars hides the one behind it and is hidden by the one in front, on a
// floor of 3D tiles laid over the 2D diamonds.
TEST(PeopleDevice, PeopleAndSpritesShareOneZBuffer) {
  constexpr int32_t kW = 256, kH = 280;
  PeopleScene scene(kW, kH);
  std::vector<LightRecord> lights(2);
  lights[0].type = static_cast<int32_t>(LightRecordType::Ambient);
  lights[0].color[0] = lights[0].color[1] = lights[0].color[2] = 0.45f;
  lights[1].type = static_cast<int32_t>(LightRecordType::Directional);
  lights[1].direction[0] = 0.6f;
  lights[1].direction[1] = -0.7f;
  lights[1].direction[2] = 0.2f;
  lights[1].color[0] = lights[1].color[1] = lights[1].color[2] = 0.6f;
  ASSERT_EQ(scene.device.GetViewport()->SetLights(lights), 0u);
  // This background colour doubles as a marker: a floor pixel that still holds it was never drawn.
  scene.Colour().Fill(nullptr, 0x4C82);

  // Zoom 2, the lot's corner at the top middle of the viewport.
  constexpr int32_t kZoom = 2, kScrollX = 128, kScrollY = 40;
  scene.device.PlaceCamera(kZoom, kScrollX, kScrollY, 0);
  tova::ZBufferLookup lookup;
  lookup.Build(scene.device, kZoom);

  // The floor: a 4 x 4 chequer of thin tiles on level 1.
  for (int32_t tx = 0; tx < 4; ++tx)
    for (int32_t ty = 0; ty < 4; ++ty) {
      // The slab reaches from 0.3 below the level up to the level itself, so its top is where the
      // figure's feet and the pillars stand. Each tile is a separate call because the colour
      // alternates.
      const Vector3 lo = cAnimDeviceSub::LotToWorld(tx, ty, 1, -0.3f);
      const Vector3 hi = cAnimDeviceSub::LotToWorld(tx + 1, ty + 1, 1, 0);
      const bool light = (tx + ty) % 2 == 0;
      DrawPeopleBoxes(scene.device, {{lo, hi}}, light ? platform::Soft3DColor{0.9f, 0.85f, 0.7f, 1} :
                                                        platform::Soft3DColor{0.55f, 0.45f, 0.35f, 1});
    }

  // The pillars: sprites standing half a tile behind the figure (to its
  // right) and half a tile in front of it (to its left).
  MemResFile file;
  const std::vector<uint32_t> colours = {0, 0xC03030, 0x3050C0, 0, 0, 0, 0, 0xFFFFFF};
  auto palette = tova::WritePaletteResource(colours);
  file.AddStored(TypeCode("PALT"), 1, palette.data(), static_cast<int32_t>(palette.size()), "", kResFlagNative);
  std::vector<uint8_t> pillars;
  std::string error;
  // Frame 0 is filled with palette entry 1, red, and frame 1 with entry 2, blue. The loop below
  // draws the blue one behind and the red one in front.
  ASSERT_TRUE(tova::WriteSprite2Resource(1000, 1, {PeoplePillar(1), PeoplePillar(2)}, pillars, error)) << error;
  file.AddStored(TypeCode("SPR2"), 40, pillars.data(), static_cast<int32_t>(pillars.size()), "", kResFlagNative);
  tova::SpriteCache cache(&file);
  tova::BuildBlendTable();
  platform::Surface& colour = scene.Colour();
  platform::Surface& depth = scene.Depth();
  tova::SpriteTarget target;
  target.colour = reinterpret_cast<uint16_t*>(colour.Pixels());
  target.colourPitch = colour.PitchBytes();
  target.depth = reinterpret_cast<uint16_t*>(depth.Pixels());
  target.depthPitch = depth.PitchBytes();
  // The order is top, left, bottom, right. The bottom is 280 less the panel height, so sprites
  // stop at the same row as the viewport.
  target.clip = ShortRect{0, 0, static_cast<int16_t>(kH - cAnimDeviceSub::kPanelHeight), kW};
  tova::SetSpriteTarget(target);
  PeopleFakeView view;
  const float behind[2] = {2.5f, 2.0f}, before[2] = {2.5f, 3.0f};
  // Both pillars are drawn before the figure. Paint order alone would put the figure over both, so
  // the front pillar can only stay visible through the depth it wrote.
  for (const float* at : {behind, before}) {
    tova::SpriteDrawInfo info;
    info.view = &view;
    info.zTables = &lookup;
    info.zoom = kZoom;
    info.Place(at[0] * 16, at[1] * 16, 1, 0);
    // Subtracting 8 centres the 16-pixel sprite, and 55 puts the last of its 56 rows on the foot
    // point. For the back pillar the view gives (16, 72), the scroll makes that (144, 112), and
    // the sprite's corner lands at (136, 57).
    cache.DrawSprite(40, at == behind ? 1 : 0, info.screenX + kScrollX - 8, info.screenY + kScrollY - 55, 0, info,
                     true);
  }
  // The target holds raw pointers into this scene's surfaces and is shared state, so it is cleared
  // once the sprites are done.
  tova::SetSpriteTarget(tova::SpriteTarget{});

  // The figure on the middle of tile (2, 2): legs, body and head.
  const Vector3 feet = cAnimDeviceSub::LotToWorld(2.5f, 2.5f, 1);
  const auto part = [&](float half, float from, float to) {
    return std::pair<Vector3, Vector3>{{feet.x - half, feet.y + from, feet.z - half},
                                       {feet.x + half, feet.y + to, feet.z + half}};
  };
  DrawPeopleBoxes(scene.device, {part(0.5f, 0, 2.6f), part(0.8f, 2.6f, 4.6f)}, {0.2f, 0.7f, 0.3f, 1});
  DrawPeopleBoxes(scene.device, {part(0.45f, 4.7f, 5.5f)}, {0.95f, 0.75f, 0.6f, 1});

  // Reads the picture where a lot position at the given height projects to. It uses EXPECT because
  // ASSERT cannot be used in a lambda that returns a value.
  const auto pixelAt = [&](const float at[2], float height) {
    float x, y;
    int32_t d;
    EXPECT_TRUE(scene.device.ProjectPoint(cAnimDeviceSub::LotToWorld(at[0], at[1], 1, height), x, y, d));
    return colour.Pixel16(static_cast<int32_t>(x), static_cast<int32_t>(y));
  };
  const auto rgb = [](uint32_t c) {
    return static_cast<uint16_t>(cGZBuffer::MakeColorFor(cGZBuffer::kFormat565, c >> 16, c >> 8 & 0xFF, c & 0xFF));
  };
  // The pillar's colour can be matched exactly. The figure and floor are shaded by the lights, so
  // the checks on them only ask that the colour underneath has gone.
  EXPECT_EQ(pixelAt(before, 1.0f), rgb(0xC03030)) << "the front pillar stands before the figure";
  EXPECT_NE(pixelAt(behind, 3.0f), rgb(0x3050C0)) << "the figure stands before the back pillar";
  const float beside[2] = {3.5f, 1.0f};
  EXPECT_NE(pixelAt(beside, 0), rgb(0x4C82)) << "the floor was drawn";

  platform::Image image;
  image.width = kW;
  image.height = kH;
  image.channels = 3;
  for (int32_t y = 0; y < kH; ++y)
    for (int32_t x = 0; x < kW; ++x) {
      uint8_t r, g, b;
      cGZBuffer::SplitColorFor(cGZBuffer::kFormat565, colour.Pixel16(x, y), r, g, b);
      image.pixels.insert(image.pixels.end(), {r, g, b});
    }
  EXPECT_TRUE(tova_test::MatchesGolden(image, "houseview/golden/people_and_sprites.png"));
}

}  // namespace
