// Execute buffers on the software device: a buffer of vertices, states and
// triangle lists draws what the indexed draw of the same vertices draws,
// handles resolve as it runs, and a damaged buffer is refused with the
// fault that stopped it.
#include "platform/Soft3DExecute.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace soft3d_execute_test {

using namespace platform;

// In Rgb565 this is red 1, green 2 and blue 1: not zero, so a pixel left alone can be told from
// the black a new surface starts with.
constexpr uint16_t kBackground = 0x0841;

// Owns the surfaces while the device is handed raw pointers. The tests declare the target before
// its device, so the device is destroyed first.
struct Target {
    std::unique_ptr<Surface> color, depth;
    Target() {
        color = Surface::Create(48, 48, PixelLayout::Rgb565);
        depth = Surface::Create(48, 48, PixelLayout::Depth16);
        color->Fill(nullptr, kBackground);
        depth->Fill(nullptr, 0xFFFF);
    }
    // Has to return void because the ASSERT macros return from the function they stand in. Both
    // devices of the comparison are set up through it, so their viewport, light and ambient colour
    // agree.
    void Use(Soft3DDevice& d) {
        ASSERT_TRUE(d.SetTarget(color.get(), depth.get()));
        d.SetViewport(color->Bounds());
        Soft3DLight light;
        // Points along +z, opposite to the quad's normals of 0, 0, -1.
        light.direction[2] = 1.0f;
        ASSERT_TRUE(d.SetLights(&light, 1));
        d.SetAmbient(0xFF202020);
    }
};

// Two triangles in clip space (identity transforms), with the texture.
const std::vector<Soft3DVertex> kQuad = {{-0.8f, -0.8f, 0.5f, 0, 0, -1, 0, 0},
                                         {0.8f, -0.8f, 0.5f, 0, 0, -1, 1, 0},
                                         {0.8f, 0.8f, 0.3f, 0, 0, -1, 1, 1},
                                         {-0.8f, 0.8f, 0.3f, 0, 0, -1, 0, 1}};
// The triangles share the diagonal from vertex 0 to vertex 2. Stream::Quad() must list the same
// corners in the same order for the two drawings to be comparable.
const std::vector<uint16_t> kQuadIndices = {0, 1, 2, 0, 2, 3};

// Resolves one material handle, 7, and one texture handle, 9. Until a test sets texture, handle 9
// gives null just as an unknown handle does.
struct Handles : iSoft3DHandles {
    Soft3DMaterial material;
    const Surface* texture = nullptr;
    bool Material(uint32_t handle, Soft3DMaterial& out) const override {
        // Written even for an unknown handle, so the return value alone tells whether the material
        // was found.
        out = material;
        return handle == 7;
    }
    const Surface* Texture(uint32_t handle) const override { return handle == 9 ? texture : nullptr; }
};

// A stream as a builder lays it out: vertices, then instructions.
struct Stream {
    std::vector<uint8_t> bytes;
    Soft3DExecuteLayout layout;

    // The vertices start at byte 0 and the instructions directly behind them, so for the quad
    // instructionOffset is 4 * sizeof(Soft3DVertex).
    explicit Stream(const std::vector<Soft3DVertex>& vertices) {
        bytes.resize(vertices.size() * sizeof(Soft3DVertex));
        // An empty vector may give a null data pointer, which memcpy must not be passed even for
        // zero bytes.
        if (!vertices.empty()) std::memcpy(bytes.data(), vertices.data(), bytes.size());
        layout.vertexCount = static_cast<uint32_t>(vertices.size());
        layout.instructionOffset = static_cast<uint32_t>(bytes.size());
    }
    // Writes a header and then the elements packed behind it. The size is a parameter of its own
    // so that Exit() can write 0 with no elements; the count has to fit 16 bits.
    template <typename T>
    void Op(Soft3DOp op, const std::vector<T>& elements, uint8_t size = sizeof(T)) {
        // kDamages pokes this header by position: opcode at byte 0, element size at byte 1, count
        // from byte 2.
        const Soft3DInstruction h{static_cast<uint8_t>(op), size, static_cast<uint16_t>(elements.size())};
        Put(&h, sizeof(h));
        for (const T& e : elements) Put(&e, sizeof(e));
    }
    void Exit() { Op<Soft3DStateElement>(Soft3DOp::Exit, {}, 0); }
    // Appends n bytes and sets instructionLength again, so the layout covers all that was written
    // so far. The target address is taken after the resize, which may move the buffer; p must
    // therefore not point into bytes.
    void Put(const void* p, size_t n) {
        const size_t at = bytes.size();
        bytes.resize(at + n);
        std::memcpy(bytes.data() + at, p, n);
        layout.instructionLength = static_cast<uint32_t>(bytes.size() - layout.instructionOffset);
    }
    // The whole drawing of the quad with material 7 and texture 9.
    static Stream Quad() {
        Stream s(kQuad);
        // The rectangle is inverted, left 32767 and right -32768, the usual empty start for an
        // extent that grows by minimum and maximum.
        s.Op<Soft3DStatusElement>(Soft3DOp::SetStatus, {{3, 0x01FFF000, {32767, 32767, -32768, -32768}}});
        // The material comes before the vertices are processed, because that step does the
        // lighting; the texture is needed only by the triangles.
        s.Op<Soft3DStateElement>(Soft3DOp::StateLight, {{kSoft3DLightStateMaterial, 7}});
        s.Op<Soft3DProcessElement>(Soft3DOp::ProcessVertices, {{kSoft3DProcessTransformLight, 0, 0, 0, 4, 0}});
        s.Op<Soft3DStateElement>(Soft3DOp::StateRender, {{kSoft3DRenderStateTextureHandle, 9}});
        s.Op<Soft3DTriangleElement>(Soft3DOp::TriangleList, {{0, 1, 2, kSoft3DEdgesAll}, {0, 2, 3, kSoft3DEdgesAll}});
        s.Exit();
        return s;
    }
};

// Even columns are green and odd ones red, so sampling one texel too far left or right changes the
// colour.
std::unique_ptr<Surface> Stripes() {
    auto t = Surface::Create(8, 8, PixelLayout::Rgb565);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) t->SetPixel(x, y, x % 2 ? 0xF800 : 0x07E0);
    return t;
}

TEST(Soft3DExecute, DrawsTheSamePixelsAsTheIndexedDraw) {
    const auto texture = Stripes();
    Handles handles;
    handles.material.diffuse = {0.9f, 0.6f, 0.3f, 1.0f};
    handles.texture = texture.get();

    Target indexed, executed;
    Soft3DDevice a, b;
    indexed.Use(a);
    executed.Use(b);
    // Device a gets material and texture directly, while b has to find the same two through
    // handles 7 and 9 in the stream.
    a.SetMaterial(handles.material);
    a.SetTexture(texture.get(), Soft3DTextureOp::Modulate, Soft3DFilter::Point);
    const Rect drawn = a.DrawIndexed(kQuad.data(), 0, 4, kQuadIndices.data(), kQuadIndices.size(), true);

    const Stream s = Stream::Quad();
    Soft3DExecutor executor;
    Rect extent;
    ASSERT_EQ(executor.Execute(b, s.bytes.data(), s.bytes.size(), s.layout, handles, {}, extent),
              Soft3DExecuteStatus::Ok);
    // Without this, two draws that both produced nothing would pass all the comparisons below.
    EXPECT_FALSE(drawn.IsEmpty());
    EXPECT_EQ(extent.left, drawn.left);
    EXPECT_EQ(extent.top, drawn.top);
    EXPECT_EQ(extent.right, drawn.right);
    EXPECT_EQ(extent.bottom, drawn.bottom);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x) {
            ASSERT_EQ(indexed.color->Pixel16(x, y), executed.color->Pixel16(x, y)) << x << "," << y;
            ASSERT_EQ(indexed.depth->Pixel16(x, y), executed.depth->Pixel16(x, y)) << x << "," << y;
        }
}

TEST(Soft3DExecute, AnExitAloneDrawsNothing) {
    // With no vertices the instructions begin at offset 0 and consist of the exit header alone.
    Stream s({});
    s.Exit();
    Target t;
    Soft3DDevice d;
    t.Use(d);
    Handles handles;
    Soft3DExecutor executor;
    Rect extent;
    EXPECT_EQ(executor.Execute(d, s.bytes.data(), s.bytes.size(), s.layout, handles, {}, extent),
              Soft3DExecuteStatus::Ok);
    EXPECT_EQ(extent.left, Soft3DDevice::EmptyExtents().left);
    // The centre pixel is one the quad would have covered.
    EXPECT_EQ(t.color->Pixel16(24, 24), kBackground);
}

// The quad's vertices, the instructions `ops` writes, and an exit.
Stream Rewritten(void (*ops)(Stream&)) {
    Stream d(kQuad);
    ops(d);
    d.Exit();
    return d;
}

// Each damage to the quad's stream and the status it is refused with.
struct Damage {
    const char* what;
    // A plain function pointer, so the lambdas in the table, and those passed on to Rewritten,
    // cannot capture anything.
    void (*apply)(Stream&);
    Soft3DExecuteStatus status;
};

// Entries either bend the layout, poke the first instruction (SetStatus), or replace the
// instructions. The finished stream ends exactly at its last byte, so 4 more bytes of length
// already overrun it, and 4 fewer cut off just the exit header.
const Damage kDamages[] = {
    {"instructions past the end", [](Stream& s) { s.layout.instructionLength += 4; }, Soft3DExecuteStatus::BadLayout},
    {"vertices past the end", [](Stream& s) { s.layout.vertexCount = 1000; }, Soft3DExecuteStatus::BadLayout},
    {"a cut header", [](Stream& s) { s.layout.instructionLength = 2; }, Soft3DExecuteStatus::Truncated},
    {"a count past the end",
     [](Stream& s) { s.bytes[s.layout.instructionOffset + 2] = 0xFF; }, Soft3DExecuteStatus::Truncated},
    {"a wrong element size",
     [](Stream& s) { s.bytes[s.layout.instructionOffset + 1] = 16; }, Soft3DExecuteStatus::BadElementSize},
    {"an unknown opcode",
     [](Stream& s) { s.bytes[s.layout.instructionOffset] = 42; }, Soft3DExecuteStatus::UnknownInstruction},
    {"no exit", [](Stream& s) { s.layout.instructionLength -= 4; }, Soft3DExecuteStatus::NoExit},
    {"an unknown material", [](Stream& s) { s = Rewritten([](Stream& d) {
         // Handles knows material 7, so 8 fails to resolve.
         d.Op<Soft3DStateElement>(Soft3DOp::StateLight, {{kSoft3DLightStateMaterial, 8}}); }); },
     Soft3DExecuteStatus::UnknownMaterial},
    {"processing past the vertices", [](Stream& s) { s = Rewritten([](Stream& d) {
         // Starting at vertex 2 with a count of 3 needs vertices 2, 3 and 4, but the quad ends at
         // 3.
         d.Op<Soft3DProcessElement>(Soft3DOp::ProcessVertices, {{0, 2, 0, 0, 3, 0}}); }); },
     Soft3DExecuteStatus::BadVertexRange},
    {"a triangle on an unprocessed vertex", [](Stream& s) { s = Rewritten([](Stream& d) {
         // Vertices 0 to 2 are processed; vertex 3 exists but is not, and the triangle uses it.
         d.Op<Soft3DProcessElement>(Soft3DOp::ProcessVertices, {{0, 0, 0, 0, 3, 0}});
         d.Op<Soft3DTriangleElement>(Soft3DOp::TriangleList, {{0, 2, 3, 0}}); }); },
     Soft3DExecuteStatus::BadIndex},
    {"a triangle past the vertices", [](Stream& s) { s = Rewritten([](Stream& d) {
         // All four vertices are processed here, so 60000 is the one bad index.
         d.Op<Soft3DProcessElement>(Soft3DOp::ProcessVertices, {{0, 0, 0, 0, 4, 0}});
         d.Op<Soft3DTriangleElement>(Soft3DOp::TriangleList, {{0, 2, 60000, 0}}); }); },
     Soft3DExecuteStatus::BadIndex},
};

TEST(Soft3DExecute, ADamagedBufferIsRefusedWithItsFault) {
    for (const Damage& damage : kDamages) {
        SCOPED_TRACE(damage.what);
        // Built anew for each case, since apply changes the stream in place.
        Stream s = Stream::Quad();
        damage.apply(s);
        Target t;
        Soft3DDevice d;
        t.Use(d);
        Handles handles;
        Soft3DExecutor executor;
        Rect extent;
        EXPECT_EQ(executor.Execute(d, s.bytes.data(), s.bytes.size(), s.layout, handles, {}, extent), damage.status);
        EXPECT_STRNE(Soft3DExecuteStatusText(damage.status), "unknown status");
    }
}

}  // namespace soft3d_execute_test
