// The people's pose device over a viewport: stacks, the moved light, worn
// meshes drawn with exactly their transform; and a person's still picture
// (RenderPose) of the template person on the real library through it.
#include "character/PoseDevice.h"

#include <algorithm>
#include <cmath>

#include "character/BodyPicture.h"
#include "character/CharacterBody.h"
#include "character/CharacterLibrary.h"
#include "character/Light.h"
#include "character/RenderObject.h"
#include "character/Viewport3D.h"
#include "simulation/people/PersonAnimator.h"
#include "simulation/people/PersonView.h"
#include "simulation/people/cXPerson.h"
#include "StarterData.h"
#include "support/GoldenImage.h"
#include "world/HeadlessLot.h"

#include <gtest/gtest.h>

using namespace tova;
using chr::CharacterBody;

namespace {

TEST(PoseDevice, DrawsWornMeshesWithTheirTransformAndPutsTheLightBack) {
    CharacterLibrary library;
    chartest::LoadStarter(library);
    chr::BodyPicture picture(chartest::StarterRoot() + "Textures", chartest::StandardLights());
    ASSERT_EQ(picture.Status(), 0u);
    CharacterBody body(library, &picture.Device());
    ASSERT_EQ(body.Init(nullptr, "adult", "", ""), 0);
    ASSERT_TRUE(body.AddDressing("b001fa_fit", "b001fa_lgt", 0));
    body.Update(kIdentityTransform, 0);
    picture.Frame(body);
    // The worn meshes are drawn below through the pose device and not by picture.Draw, so the
    // skins are deformed here for the pose just set.
    body.DeformSkins();
    Viewport3D& viewport = *picture.Viewport();
    chr::PoseDevice device(viewport);

    Light& light = *viewport.GetLight(0);
    // Copied by value, because the light itself is changed by the push and these are what the pop
    // must restore.
    const Vector3 position = light.Position(), direction = light.Direction();
    const float at[3] = {0, 0, -10};
    device.PushLight(at);
    // The push moves the viewport's own light. From (0, 0, -10) the way to the origin is +z, hence
    // the direction (0, 0, 1) checked next.
    EXPECT_EQ(light.Position(), (Vector3{0, 0, -10}));
    EXPECT_NEAR(light.Direction().z, 1, 1e-6f) << "a directional light shines from there to the origin";
    device.PopLight();
    EXPECT_EQ(light.Position(), position);
    EXPECT_NEAR(light.Direction().x, direction.x, 1e-6f);
    EXPECT_NEAR(light.Direction().y, direction.y, 1e-6f);
    EXPECT_NEAR(light.Direction().z, direction.z, 1e-6f);
    device.PopLight();  // nothing pushed: nothing changes
    EXPECT_EQ(light.Position(), position);

    // Taken before the push, so the check at the end shows that drawing left nothing extra on the
    // stack.
    const size_t depth = viewport.TransformDepth();
    device.PushTransform(PoseMatrix::Translate(0, 1, 0));
    // Translations lie in the fourth row of the matrix, so m[3][1] is the y offset. The pushed
    // value of 1 also serves as a marker that drawing must leave in place.
    EXPECT_EQ(viewport.WorldTransform().m[3][1], 1);
    device.SetRenderState();
    EXPECT_TRUE(viewport.GetRenderState().zEnable);

    const std::vector<WornMesh> worn = body.DressingMeshes();
    ASSERT_FALSE(worn.empty());
    picture.Clear();
    device.BeginScene();
    for (const WornMesh& mesh : worn) device.DrawMesh(mesh, mesh.transform);
    device.EndScene();
    const cRZRect here = device.DrawnRect();
    ASSERT_FALSE(IsEmptyScreenRect(here));
    EXPECT_EQ(device.MeshesDrawn(), worn.size());
    EXPECT_EQ(viewport.WorldTransform().m[3][1], 1) << "the world transform is put back after each mesh";

    // The pushed transform does not move the meshes; their own does.
    picture.Clear();
    device.BeginScene();
    // With translations in the last row, the right-hand factor applies last: the mesh is posed
    // first and then shifted half a unit along x.
    for (const WornMesh& mesh : worn) device.DrawMesh(mesh, mesh.transform * PoseMatrix::Translate(0.5f, 0, 0));
    device.EndScene();
    EXPECT_NE(device.DrawnRect().left, here.left);
    device.PopTransform();
    EXPECT_EQ(viewport.TransformDepth(), depth);

    device.DrawMesh({}, PoseMatrix());  // no mesh: nothing
    // The count runs on across scenes: two passes over the worn meshes, and nothing added by the
    // empty one.
    EXPECT_EQ(device.MeshesDrawn(), 2 * worn.size());
}

// A 640 x 480 house view seen straight on at about the game's zoom 1: a
// world point (x, y, z) lands on pixel (6 x, -6 y) at depth
// (z / 1000 + 0.5) x 65535; the 3D layer draws into the view's own screen
// and depth.
class LayerView : public PersonView {
public:
    // Used by both the projection and ScreenToWorld, which have to stay inverses of each other.
    static constexpr float kPixelsPerUnit = 6;

    // EXPECT is used because GoogleTest's fatal assertions return from the function and cannot be
    // used in a constructor. A failed step is reported, but the steps after it still run.
    LayerView() {
        EXPECT_EQ(anim_.InitOwn(nullptr, false, false, 640, 480, 16, 1), 0u);
        anim_.TexturePath() = cRZSearchPath((chartest::LotRoot() + "Textures").c_str());
        EXPECT_EQ(device_.Init(anim_), 0u);
        EXPECT_EQ(device_.CreateViewport(nullptr, &viewport_), 0u);
        EXPECT_EQ(viewport_->SetLights(chartest::StandardLights()), 0u);
        Transform projection;
        projection.kind = kTransformGeneral;
        // Maps world units to clip space on a 640 x 480 screen. For x = 10, 10 * 6 / 320 - 1 =
        // -0.8125, which is pixel 60; for y = -10, -10 * 6 / 240 + 1 = 0.75, which is also pixel
        // 60 counted from the top.
        projection.m[0][0] = kPixelsPerUnit / 320, projection.m[3][0] = -1;
        projection.m[1][1] = kPixelsPerUnit / 240, projection.m[3][1] = 1;
        projection.m[2][2] = 0.001f, projection.m[3][2] = 0.5f;
        viewport_->SetTransforms(kIdentityTransform, projection, kIdentityTransform);
        // Something on the screen for the picture to leave alone.
        anim_.GetRenderTarget()->Fill(nullptr, 0x4208);
        // A depth of 0x1234 corresponds to z of about -429 in this view, so the buffer starts with
        // content of its own and not in a cleared state.
        anim_.GetZBuffer()->Fill(nullptr, 0x1234);
    }
    Device3D& Device() { return device_; }
    Viewport3D& Viewport() { return *viewport_; }

    platform::Surface* ScreenBuffer() override { return anim_.GetRenderTarget(); }
    platform::Surface* DepthBuffer() override { return anim_.GetZBuffer(); }
    int32_t Zoom() const override { return 1; }
    int32_t Rotation() const override { return 0; }
    // Undoes the constructor's projection: pixel (60, 60) at depth 39321 gives 39321 / 65535 = 0.6
    // and so the point (10, -10, 100). A change to either has to be made in both.
    void ScreenToWorld(float x, float y, float depth, float out[3]) const override {
        out[0] = x / kPixelsPerUnit;
        out[1] = -y / kPixelsPerUnit;
        out[2] = (depth / 65535 - 0.5f) * 1000;
    }
    // The projection is a parallel one, so this position has no influence on where points land on
    // the screen.
    void CameraPosition(float out[3]) const override {
        out[0] = 0, out[1] = 20, out[2] = -40;
    }
    bool HasLight() const override { return viewport_->LightCount() > 0; }
    bool FindContentBounds(const platform::Surface& buffer, const platform::Rect& rect, uint32_t background,
                           platform::Rect& content) const override {
        // Starts inside out, so the first differing pixel sets all four sides. Right and bottom
        // are exclusive: a lone pixel at (3, 4) gives left 3, top 4, right 4, bottom 5. If every
        // pixel equals the background, the rectangle stays inverted and the result is false.
        content = {rect.right, rect.bottom, rect.left, rect.top};
        for (int32_t y = rect.top; y < rect.bottom; ++y) {
            for (int32_t x = rect.left; x < rect.right; ++x) {
                if (buffer.Pixel16(x, y) == background) continue;
                content.left = std::min(content.left, x), content.right = std::max(content.right, x + 1);
                content.top = std::min(content.top, y), content.bottom = std::max(content.bottom, y + 1);
            }
        }
        return !content.IsEmpty();
    }
    // Nearest-pixel scaling of rect alone, into a new surface of the buffer's layout that the
    // caller owns.
    std::unique_ptr<platform::Surface> ScaleBuffer(float xf, float yf, const platform::Rect& rect,
                                                   const platform::Surface& buffer) const override {
        const auto w = static_cast<int32_t>(std::lround(rect.Width() * xf));
        const auto h = static_cast<int32_t>(std::lround(rect.Height() * yf));
        auto out = platform::Surface::Create(w, h, buffer.Layout());
        for (int32_t y = 0; y < h; ++y) {
            for (int32_t x = 0; x < w; ++x) {
                // Rounding the size cannot push the source outside rect: a width of 3 at 0.5
                // rounds to 2 columns, which read source columns 0 and 2.
                out->SetPixel(x, y, buffer.Pixel16(rect.left + static_cast<int32_t>(x / xf),
                                                   rect.top + static_cast<int32_t>(y / yf)));
            }
        }
        return out;
    }

private:
    // Declared before device_, which is initialised from it, so it is also destroyed after it.
    AnimDevice anim_;
    Device3D device_;
    Viewport3D* viewport_ = nullptr;
};

TEST(PoseDevicePerson, TheTemplatePersonsStillPictureThroughTheRealDevice) {
    const std::string& root = chartest::LotRoot();
    // Declared first so that the device outlives the library and the lot, whose bodies draw
    // through it.
    LayerView view;
    CharacterLibrary library;
    // The device is given to the library before the person is added, so the body made for it
    // already has one to draw with.
    library.SetRenderDevice(&view.Device());
    chartest::LoadStarter(library, root);
    HeadlessLot lot(root);
    ASSERT_TRUE(lot.UseCharacterLibrary(library));
    std::string error;
    ASSERT_TRUE(lot.Load(root + "UserData/Houses/House01.iff", error)) << error;
    lot.FindRooms();
    cXPerson* person = lot.AddPerson(5, 14, 1, error);
    ASSERT_NE(person, nullptr) << error;
    ASSERT_NE(person->Animator().GetBody(), nullptr);
    ASSERT_FALSE(person->Animator().GetBody()->DressingMeshes().empty()) << "the person is dressed";

    chr::PoseDevice device(view.Viewport());
    SetPersonView(&view);
    SetPoseDevice(&device);
    // Whole rows by pitch, any padding included, copied because the picture is drawn through this
    // same screen.
    const std::vector<uint8_t> before(view.ScreenBuffer()->Pixels(),
                                      view.ScreenBuffer()->Pixels() + view.ScreenBuffer()->PitchBytes() * 480);
    // Differs from the 0x4208 the screen was filled with, so leftover screen content would show up
    // as foreign pixels in the picture.
    constexpr uint32_t kBackground = 0x18E7;
    std::unique_ptr<platform::Surface> picture = person->Animator().RenderPose(kBackground, 0, "a2o-wave", 0.25f);
    // Both globals point at locals of this test. They are cleared before the assertions, since a
    // failing ASSERT returns at once and would leave them dangling for later tests.
    SetPoseDevice(nullptr);
    SetPersonView(nullptr);
    ASSERT_NE(picture, nullptr);
    EXPECT_GT(device.MeshesDrawn(), 0u);
    EXPECT_EQ(std::vector<uint8_t>(view.ScreenBuffer()->Pixels(),
                                   view.ScreenBuffer()->Pixels() + view.ScreenBuffer()->PitchBytes() * 480),
              before)
        << "the view's screen is put back";
    EXPECT_TRUE(tova_test::MatchesGolden(platform::ImageFromSurface(*picture), "character/golden/render_pose.png"));
}

}  // namespace
