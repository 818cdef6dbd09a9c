// The lot's 3D calls on the real layer: textures found through a search
// folder, meshes from textured triangles, draws clip-tested by their
// owner's box, and a roof of the roof mesh factory's pieces drawn through
// them.
#include "character/LotDevice3D.h"

#include "character/BodyPicture.h"
#include "character/CharacterLibrary.h"
#include "character/Material.h"
#include "character/RenderMesh.h"
#include "character/RenderObject.h"
#include "character/TextureCache.h"
#include "Device3DFixture.h"
#include "StarterData.h"
#include "support/GoldenImage.h"
#include "support/RecordingDevice3D.h"
#include "world/roofs/cRoofMeshFactory.h"

#include <gtest/gtest.h>

using namespace tova;
using chr::LotDevice3D;
using chr::LotRenderMesh;
using chr::LotRenderObject;

namespace {

// One textured square of side 2 around the origin in the x-y plane.
void AddSquare(iRenderMesh& mesh, const std::string& texture) {
    // Both triangles share the diagonal from a to c and run in the same turning direction. The
    // second texture coordinate is 0 at the upper edge and 1 at the lower one, opposite to y.
    const RenderPoint a{-1, -1, 0}, b{1, -1, 0}, c{1, 1, 0}, d{-1, 1, 0};
    const RenderUV ua{0, 1}, ub{1, 1}, uc{1, 0}, ud{0, 0};
    const RenderPoint first[3] = {a, b, c}, second[3] = {a, c, d};
    const RenderUV firstUv[3] = {ua, ub, uc}, secondUv[3] = {ua, uc, ud};
    mesh.AddTriangle(first, firstUv, texture);
    mesh.AddTriangle(second, secondUv, texture);
}

// The lot device is built from the fixture's device and viewport, so the members must stay in this
// order. They are destroyed in reverse, which lets the lot device go before the device it uses.
class LotDevice3DTest : public ::testing::Test {
protected:
    tova_test::Device3DFixture fx{64, 64};
    Viewport3D* viewport = fx.SceneViewport();
    LotDevice3D lot{fx.device, viewport};
};

TEST_F(LotDevice3DTest, TexturesAreFoundInTheSearchFolderAndHeldUntilReleased) {
    iTextureCache& textures = lot.Textures();
    // The starting folder holds the fixture's pictures and is put back at the end of the test.
    const std::string home = textures.GetSearchFolder();
    EXPECT_TRUE(textures.LookUp("checker"));
    EXPECT_FALSE(textures.LookUp("nothing"));
    EXPECT_FALSE(textures.LookUp("broken")) << "a file that is no picture";

    fx.folder.Write("Roofs/r1_.bmp", tova_test::CheckerBmp());
    textures.SetSearchFolder((fx.folder / "Roofs"));
    // The cache hands the folder back in normalized spelling, so the expected value has to go
    // through the same function.
    EXPECT_EQ(textures.GetSearchFolder(), cRZSearchPath::Normalize(fx.folder / "Roofs").c_str());
    EXPECT_TRUE(textures.LookUp("r1_"));
    EXPECT_TRUE(textures.LookUp("r1_"));
    auto& own = static_cast<chr::LotTextureCache&>(textures);
    // Each successful lookup adds a hold, but both share one texture. The device therefore counts
    // two textures, "checker" and "r1_", and not three.
    EXPECT_EQ(own.Held("r1_"), 2);
    EXPECT_EQ(fx.device.Textures().Count(), 2u);
    textures.Release("r1_");
    textures.Release("r1_");
    // The holds go 2, 1, 0, and this call finds none left. It must not push the count below zero
    // or touch "checker", which is still held.
    textures.Release("r1_");  // not held any more: ignored
    EXPECT_EQ(own.Held("r1_"), 0);
    EXPECT_EQ(fx.device.Textures().Count(), 1u) << "the last hold let the texture go";
    textures.SetSearchFolder(home);
    EXPECT_EQ(textures.GetSearchFolder(), home);
}

TEST_F(LotDevice3DTest, AFinishedMeshShowsItsTextureFromTheFolderItWasFoundIn) {
    fx.folder.Write("Roofs/r1_.bmp", tova_test::CheckerBmp());
    iTextureCache& textures = lot.Textures();
    const std::string home = textures.GetSearchFolder();
    textures.SetSearchFolder((fx.folder / "Roofs"));
    // A successful lookup records the folder in which the texture was found. The hold is then
    // released and the folder switched back, so Finish() below can reach the picture through that
    // record alone.
    ASSERT_TRUE(textures.LookUp("r1_"));
    textures.Release("r1_");
    textures.SetSearchFolder(home);

    std::unique_ptr<iRenderMesh> mesh = lot.CreateMesh(lot.HasVertexBuffers());
    // The flag asks for the kind of mesh the device supports, as reported by HasVertexBuffers().
    AddSquare(*mesh, "r1_");
    mesh->Finish();
    const RenderPoint late[3] = {{5, 5, 5}, {6, 5, 5}, {6, 6, 5}};
    const RenderUV uv[3] = {};
    mesh->AddTriangle(late, uv, "r1_");  // after Finish: ignored

    auto& own = static_cast<LotRenderMesh&>(*mesh);
    EXPECT_EQ(own.Status(), 0u);
    // The square gives two triangles, so a third would mean that the late one got in after
    // Finish().
    EXPECT_EQ(own.Mesh().GetMesh().Triangles().size(), 2u);
    ASSERT_EQ(own.Mesh().GroupCount(), 1u);
    const Material* material = own.Mesh().GetGroup(0).material;
    ASSERT_NE(material, nullptr);
    ASSERT_NE(material->GetTexture(), nullptr) << "found in the roof folder";
    EXPECT_EQ(material->GetTexture()->Name(), "r1_");
    EXPECT_EQ(fx.anim.TexturePath().GetCount(), 1) << "the search path is put back";
    const BoundingBox& box = own.Mesh().GetBounds();
    EXPECT_EQ(box.minX, -1);
    EXPECT_EQ(box.maxY, 1);

    mesh->SetOption(0);
    // The option given through the interface becomes the mode of the mesh underneath.
    EXPECT_EQ(own.Mesh().GetMode(), 0);
    mesh->SetOption(2);
    EXPECT_EQ(own.Mesh().GetMode(), 2);
}

TEST_F(LotDevice3DTest, DrawsIntoTheViewportAndSkipsWhatCannotBeSeen) {
    std::unique_ptr<iRenderMesh> mesh = lot.CreateMesh(true);
    std::unique_ptr<iRenderObject> object = lot.CreateRenderObject();
    ASSERT_NE(object, nullptr);
    AddSquare(*mesh, "checker");

    fx.Clear(0);
    // An empty rectangle is the answer for "nothing drawn", and callers see no other error.
    EXPECT_TRUE(lot.DrawMesh(*object, *mesh, kIdentityTransform, nullptr).Empty()) << "not finished";
    mesh->Finish();

    const RenderRect drawn = lot.DrawMesh(*object, *mesh, kIdentityTransform, nullptr);
    ASSERT_FALSE(drawn.Empty());
    // The square stays clear of both side edges, so a result that simply returned the whole
    // 64-pixel viewport would fail here.
    EXPECT_GT(drawn.left, 0);
    EXPECT_LT(drawn.right, 64);
    EXPECT_EQ(fx.anim.GetRenderTarget()->Pixel16(32, 32) != 0, true) << "the square covers the middle";
    // The object remembers the rectangle of its last draw, and it must agree with the one
    // returned.
    const cRZRect& covered = static_cast<LotRenderObject&>(*object).ScreenRect();
    EXPECT_EQ((RenderRect{covered.left, covered.top, covered.right, covered.bottom}), drawn);

    // Moved aside, the square lands to the right; an explicit target is used.
    const RenderRect moved = lot.DrawMesh(*object, *mesh, MakeTranslationTransform(1.5f, 0, 0), viewport);
    EXPECT_GT(moved.left, drawn.left);

    // An owner whose box lies behind the camera draws nothing.
    object->SetBounds({1, 1, -10}, {-1, -1, -12});
    fx.Clear(0);
    // The mesh itself still stands where it was drawn before, so the empty result shows that the
    // owner's box decides and not the mesh. The pixel check then confirms that the cleared target
    // was left alone.
    EXPECT_TRUE(lot.DrawMesh(*object, *mesh, kIdentityTransform, nullptr).Empty());
    EXPECT_EQ(fx.anim.GetRenderTarget()->Pixel16(32, 32), 0);

    // A mesh of another device is not drawn.
    tova_test::RecordingDevice3D other;
    std::unique_ptr<iRenderMesh> foreign = other.CreateMesh(true);
    // A fresh object without the box set above, so that box cannot be the reason why the next
    // draws come back empty.
    LotRenderObject free;
    EXPECT_TRUE(lot.DrawMesh(free, *foreign, kIdentityTransform, nullptr).Empty());
    // A null target means the lot's own viewport. With that gone too, the draw has nowhere to go
    // and must return empty rather than use a null pointer.
    lot.SetViewport(nullptr);
    EXPECT_TRUE(lot.DrawMesh(free, *mesh, kIdentityTransform, nullptr).Empty()) << "no viewport, no target";
}

// The library accepts any device of the lot's interface, but has a render device to offer when it
// was made on a LotDevice3D. With the recording device it reports null.
TEST_F(LotDevice3DTest, ALibraryMadeOnTheLotDeviceGivesItsBodiesTheLayer) {
    std::unique_ptr<iLoadableCharacterLibrary> made = MakeCharacterLibrary(&lot);
    EXPECT_EQ(static_cast<CharacterLibrary&>(*made).RenderDevice(), &fx.device);
    tova_test::RecordingDevice3D other;
    std::unique_ptr<iLoadableCharacterLibrary> plain = MakeCharacterLibrary(&other);
    EXPECT_EQ(static_cast<CharacterLibrary&>(*plain).RenderDevice(), nullptr);
}

// A gable roof of 4 by 6 half-tile cells: two rows rising to the ridge,
// two falling from it, placed as the roof layer places its cells. With
// `mode` the pieces draw in that render mode; on the older interfaces the
// factory's pieces are execute-buffer meshes.
platform::Image DrawGableRoof(bool oldInterfaces, int32_t mode = -1) {
    // This is a static switch read when a device is set up, so it has to be thrown before the
    // picture creates its device. It is put back further down, ahead of the early return, so that
    // later tests get the normal interfaces.
    AnimDevice::ForceOldInterfaces(oldInterfaces);
    chr::BodyPicture picture(chartest::StarterRoot() + "Textures", chartest::StandardLights());
    EXPECT_EQ(picture.Status(), 0u);
    LotDevice3D lot(picture.Device(), picture.Viewport());
    EXPECT_EQ(lot.HasVertexBuffers(), !oldInterfaces);
    // The folder is deliberately a wrong one, so the factory has to find its texture through the
    // roof folder passed to it.
    lot.Textures().SetSearchFolder(chartest::StarterRoot());  // not where roofs are
    cRoofMeshFactory factory(lot, 0.6f, "r1_", chartest::StarterRoot() + "GameData/Roofs");
    EXPECT_EQ(factory.GetTexture(), "r1_") << "found in the roof folder";
    std::unique_ptr<iRenderObject> object = lot.CreateRenderObject();
    EXPECT_NE(object, nullptr);
    iRenderMesh* mesh = factory.GetMeshForKey(3);
    EXPECT_NE(mesh, nullptr);
    AnimDevice::ForceOldInterfaces(false);
    if (!object || !mesh) return {};
    // The cast succeeds for a vertex buffer mesh and gives null for any other kind, which here
    // means the execute buffers.
    const bool executes = dynamic_cast<RenderDIPVBMesh*>(&static_cast<LotRenderMesh&>(*mesh).Mesh()) == nullptr;
    EXPECT_EQ(executes, oldInterfaces);
    // The default of -1 leaves the pieces in the mode they were made with.
    if (mode >= 0) factory.SetOption(mode);

    constexpr float kCell = 1.5f;
    // The roof is 4 * 1.5 = 6 wide and 6 * 1.5 = 9 deep. It is two rises high because two rows
    // climb to the ridge. The camera is then placed to take in this box.
    const BoundingBox box{0, 0, 0, 4 * kCell, 2 * factory.GetRise(), 6 * kCell};
    EXPECT_EQ(chr::LookAtBox(*picture.Viewport(), box), 0u);
    picture.Clear();
    // The draws must lie between BeginScene and EndScene, and the picture is read after the scene
    // has ended.
    EXPECT_EQ(picture.Viewport()->BeginScene(true), 0u);
    RenderRect all;
    for (int column = 0; column < 4; ++column) {
        const bool rising = column < 2;
        // Columns 0 to 3 get heights 0, 1, 1, 0, so the two middle ones meet at the ridge.
        const int height = rising ? column : 3 - column;
        for (int row = 0; row < 6; ++row) {
            // Steps apply in the order they are multiplied: centre the piece on the origin, turn
            // it, then move it to its cell. Without the first step the half turn would swing a
            // falling piece out of its cell. Column 2 ends up centred at 2 * 1.5 + 0.75 = 3.75.
            Transform t = MakeTranslationTransform({-0.75f, 0, -0.75f});
            t = MultiplyTransforms(t, MakeRotationMatrix(1, rising ? 0.0f : 3.1415927f));
            t = MultiplyTransforms(t, MakeTranslationTransform({column * kCell + 0.75f, height * factory.GetRise(),
                                                                row * kCell + 0.75f}));
            const RenderRect r = lot.DrawMesh(*object, *mesh, t, nullptr);
            EXPECT_FALSE(r.Empty()) << column << "," << row;
            // The first rectangle is taken as it is, since joining it with the empty starting one
            // would pull the corner at zero into the result.
            all = all.Empty() ? r
                              : RenderRect{std::min(all.left, r.left), std::min(all.top, r.top),
                                           std::max(all.right, r.right), std::max(all.bottom, r.bottom)};
        }
    }
    picture.Viewport()->EndScene();
    // Guards against a roof that is drawn but comes out as a few pixels, which the checks on
    // single pieces would not notice.
    EXPECT_GT(all.right - all.left, 100);
    return picture.Picture();
}

TEST(LotDevice3DPicture, AGableRoofOfTheFactorysPieces) {
    // Uses the pieces' own mode, so the stored picture covers the factory's default look.
    EXPECT_TRUE(tova_test::MatchesGolden(DrawGableRoof(false), "character/golden/roof_gable.png"));
}

// Lit by their material (mode 1) and unblended, the roof's execute buffers
// give the vertex buffers' pixels.
TEST(LotDevice3DPicture, OnTheOlderInterfacesTheRoofDrawsTheSamePixels) {
    const platform::Image buffers = DrawGableRoof(false, 1);
    const platform::Image executed = DrawGableRoof(true, 1);
    // DrawGableRoof returns an empty image when it fails early, and two empty images would compare
    // equal.
    ASSERT_FALSE(buffers.pixels.empty());
    EXPECT_TRUE(executed.pixels == buffers.pixels);
}

}  // namespace
