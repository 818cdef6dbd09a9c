/*
 * Turns a roof cell's byte into a mesh and a number of quarter turns, and holds the program-wide
 * slope and texture. GetMesh picks piece and turns from the shape tables; GetMeshForKey builds the
 * triangles on first use and caches them. A mesh is built with one slope and texture, so the
 * setters replace the factory instead of editing it. While no factory exists, gWaiting carries a
 * chosen style to the next one. Mesh and factory pointers held by callers die with each
 * replacement.
 */
#include "world/roofs/cRoofMeshFactory.h"

#include <cmath>
#include <optional>
#include <vector>

namespace {

constexpr float W = 1.5f;   // a half-tile cell's width
constexpr float H = 0.75f;  // its middle

// A vertex of a piece: x and z across the cell, whether it is raised, and
// its texture coordinate.
struct PieceVertex {
    float x;
    int raised;
    float z;
    float u, v;
};
// Triangles in both layouts wind the same way in x and z, as in (0, 0), (W, W), (W, 0); one with
// two corners swapped would face away from its neighbours.
struct PieceTriangle {
    PieceVertex p[3];
};

constexpr PieceVertex C{H, 1, H, 0.5f, 0.5f};  // the flat pieces' centre

// Pieces with vertices only at the corners: 3 raises the edge x = W, 4 the corner (0, W), 9 two
// opposite corners and 13 all but (W, 0). In 4, 9 and 13 the diagonal shared by the two triangles
// is the fold, so cutting the square the other way would change the roof's form.
const std::vector<PieceTriangle>& SlopedLayout(int32_t piece) {
    static const std::vector<PieceTriangle> p3{
        {{{0, 0, 0, 1, 1}, {W, 1, W, 0, 0}, {W, 1, 0, 1, 0}}},
        {{{0, 0, 0, 1, 1}, {0, 0, W, 0, 1}, {W, 1, W, 0, 0}}},
    };
    static const std::vector<PieceTriangle> p4{
        {{{0, 0, 0, 0, 1}, {0, 1, W, 0, 0}, {W, 0, 0, 1, 1}}},
        {{{W, 0, 0, 0, 1}, {0, 1, W, 1, 0}, {W, 0, W, 1, 1}}},
    };
    static const std::vector<PieceTriangle> p9{
        {{{0, 1, 0, 0, 1}, {0, 0, W, 1, 0.5f}, {W, 1, W, 0, 0}}},
        {{{0, 1, 0, 0, 0}, {W, 1, W, 0, 1}, {W, 0, 0, 1, 0.5f}}},
    };
    static const std::vector<PieceTriangle> p13{
        {{{0, 1, 0, 0, 0}, {0, 1, W, 1, 0}, {W, 0, 0, 0, 1}}},
        {{{0, 1, W, 0, 0}, {W, 1, W, 1, 0}, {W, 0, 0, 1, 1}}},
    };
    switch (piece) {
        case 3: return p3;
        case 4: return p4;
        case 9: return p9;
        default: return p13;
    }
}

// These pieces have four low corners and a raised middle, and differ in which edge middles are
// raised too, from none in 0 to all four in 15.
const std::vector<PieceTriangle>& FlatLayout(int32_t piece) {
    // An edge middle comes twice at one position, with u 0 and 1, so that a triangle can use the
    // one matching the low corner beside it.
    constexpr PieceVertex LeftMid{0, 1, H, 0, 0.5f}, LeftMidB{0, 1, H, 1, 0.5f};
    constexpr PieceVertex RightMid{W, 1, H, 1, 0.5f}, RightMidB{W, 1, H, 0, 0.5f};
    constexpr PieceVertex FarMid{H, 1, W, 0, 0.5f}, FarMidB{H, 1, W, 1, 0.5f};
    constexpr PieceVertex NearMid{H, 1, 0, 1, 0.5f}, NearMidB{H, 1, 0, 0, 0.5f};
    static const std::vector<PieceTriangle> p0{
        {{{0, 0, 0, 1, 1}, {0, 0, W, 1, 0}, C}},
        {{{0, 0, 0, 0, 1}, C, {W, 0, 0, 1, 1}}},
        {{{W, 0, 0, 0, 1}, C, {W, 0, W, 1, 1}}},
        {{{0, 0, W, 1, 1}, {W, 0, W, 0, 1}, C}},
    };
    static const std::vector<PieceTriangle> p8{
        {{{0, 0, 0, 0, 1}, LeftMid, C}},
        {{{0, 0, 0, 0, 1}, C, {W, 0, 0, 1, 1}}},
        {{{W, 0, 0, 0, 1}, C, {W, 0, W, 1, 1}}},
        {{{0, 0, W, 1, 1}, C, LeftMidB}},
        {{{0, 0, W, 1, 1}, {W, 0, W, 0, 1}, C}},
    };
    static const std::vector<PieceTriangle> p9{
        {{{0, 0, 0, 0, 1}, LeftMid, RightMid}},
        {{{0, 0, 0, 0, 1}, RightMid, {W, 0, 0, 1, 1}}},
        {{LeftMidB, {0, 0, W, 1, 1}, RightMidB}},
        {{{0, 0, W, 1, 1}, {W, 0, W, 0, 1}, RightMidB}},
    };
    static const std::vector<PieceTriangle> p10{
        {{{0, 0, 0, 0, 1}, LeftMid, {W, 0, 0, 1, 1}}},
        {{{W, 0, 0, 1, 1}, LeftMid, C}},
        {{{W, 0, 0, 0, 1}, C, {W, 0, W, 1, 1}}},
        {{C, LeftMidB, {0, 0, W, 1, 1}}},
        {{C, {0, 0, W, 0, 1}, FarMid}},
        {{C, FarMidB, {W, 0, W, 1, 1}}},
    };
    static const std::vector<PieceTriangle> p14{
        {{{0, 0, 0, 1, 1}, C, NearMid}},
        {{{0, 0, 0, 0, 1}, LeftMid, C}},
        {{LeftMidB, {0, 0, W, 1, 1}, C}},
        {{{0, 0, W, 0, 1}, FarMid, C}},
        {{NearMidB, FarMidB, {W, 0, W, 1, 1}}},
        {{NearMidB, {W, 0, W, 1, 1}, {W, 0, 0, 0, 1}}},
    };
    static const std::vector<PieceTriangle> p15{
        {{{0, 0, 0, 0, 1}, LeftMid, C}},
        {{LeftMidB, {0, 0, W, 1, 1}, C}},
        {{C, {0, 0, W, 0, 1}, FarMid}},
        {{C, FarMidB, {W, 0, W, 1, 1}}},
        {{C, {W, 0, W, 0, 1}, RightMidB}},
        {{C, RightMid, {W, 0, 0, 1, 1}}},
        {{NearMidB, C, {W, 0, 0, 0, 1}}},
        {{{0, 0, 0, 1, 1}, C, NearMid}},
    };
    switch (piece) {
        case 0: return p0;
        case 8: return p8;
        case 9: return p9;
        case 10: return p10;
        case 14: return p14;
        default: return p15;
    }
}

void AddLayout(iRenderMesh& mesh, const std::vector<PieceTriangle>& layout, float rise, const std::string& texture) {
    for (const PieceTriangle& t : layout) {
        RenderPoint points[3];
        RenderUV uv[3];
        for (int i = 0; i < 3; ++i) {
            points[i] = {t.p[i].x, t.p[i].raised ? rise : 0.0f, t.p[i].z};
            uv[i] = {t.p[i].u, t.p[i].v};
        }
        mesh.AddTriangle(points, uv, texture);
    }
}

// The code's bits name raised corners: 8 is (0, 0), 4 is (0, W), 2 is (W, 0) and 1 is (W, W). Code
// 3 is thus the edge x = W, piece 3 unturned, and code 12 the opposite edge, the same piece with 2
// turns. No corner or all four gives 255.
constexpr RoofPiece kSloped[16] = {{255, 0}, {4, 1}, {4, 2},  {3, 0},  {4, 0}, {3, 3},  {9, 1},  {13, 1},
                                   {4, 3},   {9, 0}, {3, 1},  {13, 2}, {3, 2}, {13, 0}, {13, 3}, {255, 0}};
// Here the bits name raised edge middles: 8 is x = 0, 4 is z = 0, 2 is z = W and 1 is x = W. Code
// 10 is piece 10 unturned; code 5, the other two edges, is the same piece with 2 turns.
constexpr RoofPiece kFlat[16] = {{0, 0}, {8, 2}, {8, 1},  {10, 1}, {8, 3},  {10, 2}, {9, 1},  {14, 2},
                                 {8, 0}, {9, 0}, {10, 0}, {14, 1}, {10, 3}, {14, 3}, {14, 0}, {15, 0}};

RoofContext gContext;
std::unique_ptr<cRoofMeshFactory> gFactory;
constexpr float kNoFactorySlope = 0.5f;

// The slope and texture chosen while no factory could be made (no device
// yet, or the device changing): the next factory takes them.
struct RoofStyle {
    float slope;
    std::string texture;
};
std::optional<RoofStyle> gWaiting;

// Rebuilds the factory with a slope and texture; without a device none is
// made and the two wait for one. Redraws the whole view either way.
void Rebuild(float slope, const std::string& texture) {
    // The texture reference must not point into the old factory or gWaiting, as both are gone
    // before it is read.
    gFactory.reset();
    gWaiting.reset();
    if (gContext.device)
        gFactory = std::make_unique<cRoofMeshFactory>(*gContext.device, slope, texture, gContext.textureFolder);
    else
        gWaiting = RoofStyle{slope, texture};
    if (gContext.invalidateView) gContext.invalidateView();
}

}  // namespace

cRoofMeshFactory::cRoofMeshFactory(iDevice3D& device, float slope, const std::string& texture,
                                   const std::string& textureFolder)
    : mDevice(device), mSlope(slope), mTexture(texture), mTextureFolder(textureFolder) {
    if (!LookUpTexture(mTexture)) mTexture = kFallbackTexture;
}

cRoofMeshFactory::~cRoofMeshFactory() = default;

// The search folder is a setting of the device's cache, so it is put back before returning. A
// texture that is found is released at once, as only the answer is wanted.
bool cRoofMeshFactory::LookUpTexture(const std::string& name) {
    iTextureCache& cache = mDevice.Textures();
    const std::string saved = cache.GetSearchFolder();
    cache.SetSearchFolder(mTextureFolder);
    const bool found = cache.LookUp(name);
    if (found) cache.Release(name);
    cache.SetSearchFolder(saved);
    return found;
}

RoofPiece cRoofMeshFactory::SlopedPiece(int32_t shapeCode) { return kSloped[shapeCode & 15]; }
RoofPiece cRoofMeshFactory::FlatPiece(int32_t shapeCode) { return kFlat[shapeCode & 15]; }

// Cell 0x12 is sloped with code 1: piece 4, 1 turn, key 4. Cell 0x31 is flat with code 3: piece
// 10, 1 turn, key 266. The offset keeps the two different pieces numbered 9 apart.
iRenderMesh* cRoofMeshFactory::GetMesh(uint8_t cell, int32_t& quarterTurns) {
    const bool sloped = (cell & 0x02) != 0;
    const RoofPiece piece = sloped ? SlopedPiece(cell >> 4) : FlatPiece(cell >> 4);
    quarterTurns = piece.turns;
    if (piece.piece == 255) return nullptr;
    return GetMeshForKey(sloped ? piece.piece : piece.piece + 256);
}

iRenderMesh* cRoofMeshFactory::GetMeshForKey(int32_t key) {
    auto it = mMeshes.find(key);
    // A mesh the device could not make is stored as null, so it is not tried again while this
    // factory lives.
    if (it == mMeshes.end()) it = mMeshes.emplace(key, CreateMesh(key)).first;
    return it->second.get();
}

std::unique_ptr<iRenderMesh> cRoofMeshFactory::CreateMesh(int32_t key) {
    std::unique_ptr<iRenderMesh> mesh = mDevice.CreateMesh(mDevice.HasVertexBuffers());
    if (!mesh) return nullptr;
    if (key < 256) {
        BuildSloped(*mesh, key);
    } else {
        BuildFlat(*mesh, key - 256);
    }
    mesh->Finish();
    LookUpTexture(mTexture);
    return mesh;
}

void cRoofMeshFactory::BuildSloped(iRenderMesh& mesh, int32_t piece) const {
    AddLayout(mesh, SlopedLayout(piece), mSlope * W, mTexture);
}

// Flat pieces peak at half of what a sloped piece climbs: at slope 0.6 a slope gains 0.6 * 1.5 =
// 0.9, one GetRise step, and a flat piece 0.45.
void cRoofMeshFactory::BuildFlat(iRenderMesh& mesh, int32_t piece) const {
    AddLayout(mesh, FlatLayout(piece), mSlope * W * 0.5f, mTexture);
}

void cRoofMeshFactory::SetOption(int32_t value) {
    for (auto& [key, mesh] : mMeshes)
        if (mesh) mesh->SetOption(value);
}

void SetRoofContext(const RoofContext& context) {
    // Meshes belong to the device that made them: a new device takes a new
    // factory, with the roof's slope and texture as they were chosen.
    if (gFactory && context.device != gContext.device) {
        // The style is copied out before the factory goes, and the factory goes before gContext is
        // replaced. With an unchanged device a live factory stays and keeps its own copy of the
        // old texture folder.
        gWaiting = RoofStyle{gFactory->GetSlope(), gFactory->GetTexture()};
        gFactory.reset();
    }
    gContext = context;
}
const RoofContext& GetRoofContext() { return gContext; }
cRoofMeshFactory* GetRoofMeshFactory() { return gFactory.get(); }

bool EnsureRoofMeshFactory() {
    if (!gFactory && gContext.device) {
        const RoofStyle style = gWaiting.value_or(
            RoofStyle{cRoofMeshFactory::kFirstSlope, cRoofMeshFactory::kFallbackTexture});
        gFactory = std::make_unique<cRoofMeshFactory>(*gContext.device, style.slope, style.texture,
                                                      gContext.textureFolder);
        gWaiting.reset();
    }
    return gFactory != nullptr;
}

void DeleteRoofMeshFactory() {
    gFactory.reset();
    gWaiting.reset();
}

bool SetRoofSlope(float slope) {
    // A slope of 3 becomes 2; NaN fails the comparison and becomes 0.5.
    const float value = slope > 0 ? std::fmin(slope, 2.0f) : 0.5f;
    // Compared after limiting, so asking for 3 at slope 2 changes nothing. Without a factory the
    // answer is true even for the slope already waiting.
    if (gFactory && std::fabs(gFactory->GetSlope() - value) <= 1e-6f) return false;
    Rebuild(value, GetRoofTexture());
    return true;
}

float GetRoofSlope() {
    if (gFactory) return gFactory->GetSlope();
    return gWaiting ? gWaiting->slope : kNoFactorySlope;
}

bool SetRoofTexture(const std::string& name) {
    if (gFactory && gFactory->GetTexture() == name) return false;
    Rebuild(GetRoofSlope(), name);
    return true;
}

// Returned by value, which SetRoofSlope relies on: the name must outlive the factory that Rebuild
// destroys.
std::string GetRoofTexture() {
    if (gFactory) return gFactory->GetTexture();
    return gWaiting ? gWaiting->texture : std::string();
}

void SetRoofMeshOption(int32_t value) {
    if (gFactory) gFactory->SetOption(value);
}
