/*
 * Checks the path from an edited mesh to pixels: geometry goes in through MarkChanged,
 * BindMaterials sorts it into one group per material and builds it, and Render draws it into the
 * fixture's 16-bit target inside a viewport scene. Results are judged by reading back pixels,
 * counting device draws and comparing screen rectangles. The tests also pin down the fallback
 * materials, the limits on groups and vertices, what each mode does with texture and light, and
 * the drawing of a mesh too large for one buffer.
 */
#include "character/RenderMesh.h"

#include "character/Light.h"
#include "character/Material.h"
#include "character/MaterialLibrary.h"
#include "character/MeshText.h"
#include "Device3DFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <vector>

using tova_test::Device3DFixture;

namespace {

// A textured cube of side 2 at the origin, built and bound.
RenderDIPVBMesh* MakeCube(Device3D& device, const char* material = "checker") {
    auto* mesh = new RenderDIPVBMesh(device);
    Mesh3D& m = mesh->MarkChanged();
    m.SetMaterial(material);
    AddCube(m, 2);
    EXPECT_EQ(mesh->BindMaterials(), kDDDOk);
    // Binding also builds, so no separate Build call is needed before the mesh is drawn.
    EXPECT_FALSE(mesh->NeedsBuild());
    return mesh;
}

// Red falls 0.9, 0.7, 0.5 while blue rises 0.5, 0.7, 0.9, so each light has its own tint and a
// mix-up of lights would show. The fourth record keeps the default type.
std::vector<LightRecord> ThreeLights() {
    std::vector<LightRecord> records(4);
    const float directions[3][3] = {{0.6f, -0.8f, 0.5f}, {-0.9f, -0.2f, 0.6f}, {0.1f, 0.7f, 0.9f}};
    for (int i = 0; i < 3; ++i) {
        records[i].type = static_cast<int32_t>(LightRecordType::Directional);
        std::memcpy(records[i].direction, directions[i], sizeof records[i].direction);
        records[i].color[0] = 0.9f - 0.2f * i;
        records[i].color[2] = 0.5f + 0.2f * i;
    }
    records[3].color[0] = records[3].color[1] = records[3].color[2] = 0.2f;  // ambient
    return records;
}

// Copies the target row by row, so in a target 64 wide pixel i lies in column i % 64.
std::vector<uint16_t> Pixels(const platform::Surface& s) {
    std::vector<uint16_t> out;
    for (int32_t y = 0; y < s.Height(); ++y)
        for (int32_t x = 0; x < s.Width(); ++x) out.push_back(s.Pixel16(x, y));
    return out;
}

}  // namespace

TEST(RenderMesh, CubeThroughTheMeshEqualsTheSameDataSentStraightToTheDevice) {
    Device3DFixture f;
    Viewport3D* viewport = f.SceneViewport();
    ASSERT_EQ(viewport->SetLights(ThreeLights()), kDDDOk);
    RenderDIPVBMesh* cube = MakeCube(f.device);
    cube->SetMode(1);
    Transform turn = MultiplyTransforms(MakeRotationMatrix(1, 0.6f), MakeRotationMatrix(0, -0.5f));
    cube->SetTransform(turn);

    f.Clear();
    ASSERT_EQ(viewport->BeginScene(true), kDDDOk);
    ASSERT_EQ(cube->Render(*viewport, 0), kDDDOk);
    ASSERT_EQ(viewport->EndScene(), kDDDOk);
    // Both drawings use the same render target, so the first picture is copied out before the
    // second Clear wipes it.
    const std::vector<uint16_t> viaMesh = Pixels(*f.anim.GetRenderTarget());
    const cRZRect rect = cube->ScreenRect();
    ASSERT_FALSE(IsEmptyScreenRect(rect));

    // The same mesh as plain vertices and indices, straight to the device.
    f.Clear();
    const Mesh3D& mesh = cube->GetMesh();
    std::vector<platform::Soft3DVertex> vertices;
    // A mesh vertex carries its own normal but only indices for position and texture coordinate.
    // The device takes flat vertices, so both are looked up here, in vertex order, which keeps the
    // triangle indices valid.
    for (const MeshVertex& v : mesh.Vertices()) {
        const Vector3& p = mesh.Positions()[v.position];
        const MeshUV& uv = mesh.TexCoords()[v.texCoord];
        vertices.push_back({p.x, p.y, p.z, v.normal.x, v.normal.y, v.normal.z, uv.u, uv.v});
    }
    std::vector<uint16_t> indices;
    for (const MeshTriangle& t : mesh.Triangles())
        for (uint32_t i : t.vertex) indices.push_back(static_cast<uint16_t>(i));
    platform::Soft3DDevice& d = f.device.Soft3D();
    platform::Soft3DLight lights[16];
    // The lights are taken from the viewport after SetLights has converted the records, so both
    // drawings use the same values.
    for (size_t i = 0; i < viewport->LightCount(); ++i) lights[i] = viewport->GetLight(i)->Block();
    d.SetLights(lights, viewport->LightCount());
    d.SetAmbient(viewport->GetAmbientRGBA());
    platform::Soft3DMatrix world, view, projection;
    std::memcpy(world.m, turn.m, sizeof world.m);
    std::memcpy(view.m, viewport->ViewTransform().m, sizeof view.m);
    std::memcpy(projection.m, viewport->ProjectionTransform().m, sizeof projection.m);
    d.SetTransform(platform::Soft3DTransform::World, world);
    d.SetTransform(platform::Soft3DTransform::View, view);
    d.SetTransform(platform::Soft3DTransform::Projection, projection);
    d.SetViewport({0, 0, 64, 64});
    d.SetMaterial(cube->GetGroup(0).material->DeviceMaterial());
    // Modulating with point filtering is what mode 1 must amount to, since the cube above was
    // drawn in that mode.
    d.SetTexture(cube->GetGroup(0).material->TextureSurface(), platform::Soft3DTextureOp::Modulate,
                 platform::Soft3DFilter::Point);
    const platform::Rect direct = d.DrawIndexed(vertices.data(), 0, static_cast<uint32_t>(vertices.size()),
                                                indices.data(), indices.size(), true);
    // Compared pixel for pixel with no tolerance: both ways must hand the device the same numbers,
    // not merely similar ones.
    EXPECT_EQ(Pixels(*f.anim.GetRenderTarget()), viaMesh);
    EXPECT_EQ(rect.left, direct.left);
    EXPECT_EQ(rect.top, direct.top);
    EXPECT_EQ(rect.right, direct.right);
    EXPECT_EQ(rect.bottom, direct.bottom);
    cube->Release();
}

TEST(RenderMesh, WhollyLeftOfTheViewDrawsNothingInPassesZeroAndTwo) {
    Device3DFixture f;
    Viewport3D* viewport = f.SceneViewport();
    RenderDIPVBMesh* cube = MakeCube(f.device);
    cube->SetTransform(MakeTranslationTransform({-20, 0, 0}));
    ASSERT_EQ(viewport->BeginScene(true), kDDDOk);
    // Emptied after BeginScene, so the counts below cover only what the cube itself reports.
    viewport->GetUpdateRects().Clear();
    for (int pass : {0, 2}) {
        const uint32_t draws = f.device.DrawCount();
        ASSERT_EQ(cube->Render(*viewport, pass), kDDDOk);
        EXPECT_EQ(f.device.DrawCount(), draws) << pass;
        EXPECT_TRUE(IsEmptyScreenRect(cube->ScreenRect())) << pass;
    }
    // Pass 1 trusts the caller: the draw is made (and covers nothing).
    const uint32_t draws = f.device.DrawCount();
    ASSERT_EQ(cube->Render(*viewport, 1), kDDDOk);
    EXPECT_EQ(f.device.DrawCount(), draws + 1);
    EXPECT_TRUE(IsEmptyScreenRect(cube->ScreenRect()));
    // None of the three renders covered a pixel, so none may add a rectangle, not even pass 1,
    // which did draw.
    EXPECT_EQ(viewport->GetUpdateRects().Count(), 0u);

    // In view again: drawn, and its rectangle reaches the update list.
    cube->SetTransform(kIdentityTransform);
    ASSERT_EQ(cube->Render(*viewport, 0), kDDDOk);
    EXPECT_FALSE(IsEmptyScreenRect(cube->ScreenRect()));
    EXPECT_EQ(viewport->GetUpdateRects().Count(), 1u);
    cube->Release();
}

TEST(RenderMesh, MaterialsThatCannotBeMadeBindFlesh) {
    Device3DFixture f;
    auto* mesh = new RenderDIPMesh(f.device);
    Mesh3D& m = mesh->MarkChanged();
    const MeshUV uv{0, 0};
    // The corners are the same each time; only the name differs, and each name makes its own
    // group.
    for (const char* name : {"broken", "absent", "Jeans"})
        m.AddTriangle({0, 0, 0}, uv, {1, 0, 0}, uv, {0, 1, 0}, uv, name, true);
    ASSERT_EQ(mesh->BindMaterials(), kDDDOk);
    ASSERT_EQ(mesh->GroupCount(), 3u);
    EXPECT_EQ(mesh->GetGroup(0).material->Name(), "Flesh");
    EXPECT_EQ(mesh->GetGroup(1).material->Name(), "Flesh");
    EXPECT_EQ(mesh->GetGroup(2).material->Name(), "Jeans");
    EXPECT_EQ(mesh->GetGroup(2).indices.size(), 3u);
    // Vertices are not shared across groups: three for each of the first two triangles put the
    // third group's at 6 to 8.
    EXPECT_EQ(mesh->GetGroup(2).first, 6u);
    EXPECT_EQ(mesh->GetGroup(2).last, 8u);
    // Binding again replaces (and releases) the materials.
    Material* jeans = mesh->GetGroup(2).material;
    // Keeps the old material alive through the second binding. Without it the object could be
    // freed and its address used again, and the pointer comparison below would prove nothing.
    jeans->AddRef();
    ASSERT_EQ(mesh->BindMaterials(), kDDDOk);
    EXPECT_NE(mesh->GetGroup(2).material, jeans);
    EXPECT_EQ(jeans->RefCount(), 2);  // the test's and the library's
    const size_t listed = f.device.Materials().Count();
    jeans->Release();
    // Once the test lets go, the library's reference is the only one left, and the material drops
    // out of the list.
    EXPECT_EQ(f.device.Materials().Count(), listed - 1);

    auto* plain = new RenderDIPMesh(f.device);
    plain->MarkChanged().AddTriangle({0, 0, 0}, uv, {1, 0, 0}, uv, {0, 1, 0}, uv, nullptr, true);
    ASSERT_EQ(plain->BindMaterials(), kDDDOk);
    // A triangle added without a material name gets a different fallback from one whose named
    // material cannot be made.
    EXPECT_EQ(plain->GetGroup(0).material->Name(), "default");
    mesh->Release();
    plain->Release();
}

TEST(RenderMesh, MoreGroupsOrVerticesThanTheLimitsAreRefused) {
    Device3DFixture f;
    const MeshUV uv{0, 0};
    auto* groups = new RenderDIPVBMesh(f.device);
    Mesh3D& g = groups->MarkChanged();
    // Twenty-five names make twenty-five groups, one more than a mesh may have.
    for (int i = 0; i < 25; ++i)
        g.AddTriangle({0, 0, 0}, uv, {1, 0, 0}, uv, {0, float(i), 1}, uv, ("m" + std::to_string(i)).c_str(), true);
    EXPECT_EQ(groups->Build(), kDDDBadParameter);
    EXPECT_EQ(groups->BindMaterials(), kDDDBadParameter);
    // A refused binding leaves no groups behind, not the first twenty-four.
    EXPECT_EQ(groups->GroupCount(), 0u);

    auto* big = new RenderDIPVBMesh(f.device);
    Mesh3D& b = big->MarkChanged();
    for (int i = 0; i < 21846; ++i)  // 65538 vertices
        b.AddTriangle({float(i), 0, 0}, uv, {float(i), 1, 0}, uv, {float(i), 0, 1}, uv, nullptr, false);
    // Indices are 16 bits wide and reach vertices 0 to 65535, so 65538 of them cannot all be
    // addressed.
    EXPECT_EQ(big->Build(), kDDDBadParameter);
    EXPECT_FALSE(big->ReserveVertices(65537));
    EXPECT_TRUE(big->ReserveVertices(4));
    // The second argument is a group index counted from 0: 23 is the last one allowed, and
    // reserving it brings the group count to 24.
    EXPECT_FALSE(big->ReserveGroupIndices(3, 24));
    EXPECT_TRUE(big->ReserveGroupIndices(3, 23));
    EXPECT_EQ(big->GroupCount(), 24u);
    groups->Release();
    big->Release();
}

// The texture stage by mode, on a cube whose material is cyan under white
// ambient light: mode 0 shows the checker as it is, modes 1 and 2 multiply
// it by the cyan (its red all but gone), mode 2 filters it smoothly so the
// magnified cells blend at their edges.
TEST(RenderMesh, TextureStageByMode) {
    struct Case {
        int32_t mode;
        bool redKept;       // the texture's own red survives
        bool moreThanCells;  // colours besides the checker's two
    };
    const Case cases[] = {{0, true, false}, {1, false, false}, {2, false, true}};
    Device3DFixture f;
    Viewport3D* viewport = f.SceneViewport();
    ASSERT_EQ(viewport->SetLights(std::vector<LightRecord>(1)), kDDDOk);  // white ambient
    RenderDIPVBMesh* cube = MakeCube(f.device);
    Material* material = cube->GetGroup(0).material;
    ASSERT_NE(material, nullptr);
    MaterialDescription d = material->Description();
    // Ambient and diffuse get the same colour. Under ambient light alone the 240 red of a light
    // cell becomes 240 * 17 / 255 = 16.
    d.diffuse = d.ambient = {17 / 255.0f, 1.0f, 241 / 255.0f, 1.0f};
    material->SetDescription(d);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        f.Clear();
        cube->SetMode(c.mode);
        ASSERT_EQ(viewport->BeginScene(true), kDDDOk);
        ASSERT_EQ(cube->Render(*viewport, 0), kDDDOk);
        ASSERT_EQ(viewport->EndScene(), kDDDOk);
        std::set<uint16_t> colours;
        int32_t red = 0;
        for (uint16_t p : Pixels(*f.anim.GetRenderTarget())) {
            // Black is the cleared background, which must not count as one of the cube's colours.
            if (p == 0) continue;
            colours.insert(p);
            // The top five bits hold red, scaled here from 0..31 to 0..255. The limit of 230 below
            // is level 28, and 24 is level 3, which leaves room for rounding on the way to 16
            // bits.
            red = std::max<int32_t>(red, (p >> 11) * 255 / 31);
        }
        ASSERT_GE(colours.size(), 2u);
        if (c.redKept)
            EXPECT_GE(red, 230) << "the checker's light cells are 240 red";
        else
            EXPECT_LE(red, 24) << "cyan keeps 17/255 of the red";
        // Point filtering can only give the checker's two colours; any further colour comes from
        // blending between cells.
        EXPECT_EQ(colours.size() > 2, c.moreThanCells) << colours.size() << " colours";
    }
    cube->Release();
}

TEST(RenderMesh, ModeZeroShowsTheTextureUnlit) {
    Device3DFixture f;
    Viewport3D* viewport = f.SceneViewport();  // no lights, no ambient: lit faces are black
    RenderDIPVBMesh* cube = MakeCube(f.device);
    for (int mode : {0, 1}) {
        f.Clear();
        cube->SetMode(mode);
        ASSERT_EQ(viewport->BeginScene(true), kDDDOk);
        ASSERT_EQ(cube->Render(*viewport, 0), kDDDOk);
        ASSERT_EQ(viewport->EndScene(), kDDDOk);
        // The middle of the 64 by 64 target, which the cube at the origin covers. Black there in
        // mode 1 therefore means an unlit face and not a miss.
        const uint16_t centre = f.anim.GetRenderTarget()->Pixel16(32, 32);
        if (mode == 0)
            EXPECT_NE(centre, 0) << "unlit texture";
        else
            EXPECT_EQ(centre, 0) << "lit by nothing";
    }
    // The default is shared by all meshes made afterwards, so it is put back to 0 below before
    // other tests run.
    RenderMesh::SetDefaultMode(2);
    auto* later = new RenderDIPMesh(f.device);
    EXPECT_EQ(later->GetMode(), 2);
    RenderMesh::SetDefaultMode(0);
    later->Release();
    cube->Release();
}

// A mesh with more triangles than one execute buffer holds beside its
// vertices is drawn in batches: two quads facing the camera, the left one
// named over and over (600,000 triangles), the right one only at the very
// end, look as the same two quads named once each.
TEST(RenderMesh, AMeshTooLargeForOneExecuteBufferIsDrawnInBatches) {
    Device3DFixture f;
    Viewport3D* viewport = f.SceneViewport();
    ASSERT_EQ(viewport->SetLights(std::vector<LightRecord>(1)), kDDDOk);  // white ambient
    // Draws the two quads with the left one's indices repeated and returns the picture. Each call
    // makes and releases its own mesh, so the two runs share only the fixture and its viewport.
    auto draw = [&](size_t repeats) {
        auto* mesh = new RenderMesh(f.device);
        Mesh3D& m = mesh->MarkChanged();
        const MeshUV uv{0, 0};
        // The left quad covers x from -1.5 to -0.5 and the right one 0.5 to 1.5, so each keeps to
        // its own half of the picture.
        for (float x : {-1.5f, 0.5f}) {
            const Vector3 a{x, -0.5f, 0}, b{x + 1, -0.5f, 0}, c{x + 1, 0.5f, 0}, d{x, 0.5f, 0};
            // Both windings, whichever way the device culls.
            m.AddTriangle(a, uv, b, uv, c, uv, nullptr, true);
            m.AddTriangle(a, uv, c, uv, d, uv, nullptr, true);
            m.AddTriangle(a, uv, c, uv, b, uv, nullptr, true);
            m.AddTriangle(a, uv, d, uv, c, uv, nullptr, true);
        }
        m.ComputeNormals();
        EXPECT_EQ(mesh->BindMaterials(), kDDDOk);
        // The left quad's twelve indices again and again, then the right's.
        std::vector<uint16_t>& indices = mesh->GetGroup(0).indices;
        EXPECT_EQ(indices.size(), 24u);
        // A copy is needed, since indices refers to the group's own list, which is emptied next.
        // Four triangles a quad make the first twelve entries the left quad and the last twelve
        // the right.
        const std::vector<uint16_t> quads = indices;
        indices.clear();
        for (size_t r = 0; r < repeats; ++r) indices.insert(indices.end(), quads.begin(), quads.begin() + 12);
        indices.insert(indices.end(), quads.begin() + 12, quads.end());
        // The index list was changed behind the mesh's back after binding, so it is built again
        // before drawing.
        EXPECT_EQ(mesh->Build(), kDDDOk);
        f.Clear(0x1234);
        EXPECT_EQ(viewport->BeginScene(true), kDDDOk);
        mesh->SetTransform(kIdentityTransform);
        EXPECT_EQ(mesh->Render(*viewport, 0), kDDDOk);
        EXPECT_EQ(viewport->EndScene(), kDDDOk);
        mesh->Release();
        return Pixels(*f.anim.GetRenderTarget());
    };
    // 150000 repeats of four triangles make the 600,000. The right quad is named after all of
    // them, so it is missing from the picture if the last batch is lost.
    const std::vector<uint16_t> once = draw(1), many = draw(150000);
    // Counts pixels that differ from the clear colour in columns from up to, but not including,
    // to.
    const auto lit = [](const std::vector<uint16_t>& p, size_t from, size_t to) {
        size_t n = 0;
        for (size_t i = 0; i < p.size(); ++i) n += (i % 64 >= from && i % 64 < to && p[i] != 0x1234) ? 1 : 0;
        return n;
    };
    // Two blank pictures would also be equal, so each quad must first be seen in its half.
    ASSERT_GT(lit(once, 0, 32), 0u) << "the left quad";
    ASSERT_GT(lit(once, 32, 64), 0u) << "the right quad";
    EXPECT_EQ(many, once);
}
