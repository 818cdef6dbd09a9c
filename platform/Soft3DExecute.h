// Execute buffers on the software 3D device: one block of bytes holding
// 32-byte vertices followed by instructions, each a 4-byte header (opcode,
// element size, 16-bit element count) and its elements. The executor walks
// the instructions: state changes name materials and textures by handle
// (resolved when the buffer runs, so a material's colour change shows
// without a rebuild), "process vertices" moves vertices of the buffer into
// the processed list, and triangle lists draw from that list through the
// device's indexed draw, so the same vertices and states give the same
// pixels as an indexed draw. An exit instruction ends the buffer.
//
// Nothing in the bytes is trusted: every header, count, range and index is
// checked before use, and the first fault ends the run with its status.
#pragma once

#include "platform/Soft3DDevice.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

enum class Soft3DOp : uint8_t {
    TriangleList = 3,  // also the no-op, with no elements
    StateTransform = 6,
    StateLight = 7,
    StateRender = 8,
    ProcessVertices = 9,
    Exit = 11,
    SetStatus = 14,
};

constexpr uint32_t kSoft3DLightStateMaterial = 1;
constexpr uint32_t kSoft3DRenderStateTextureHandle = 1;
constexpr uint32_t kSoft3DRenderStateWrapU = 5;
constexpr uint32_t kSoft3DRenderStateWrapV = 6;
constexpr uint16_t kSoft3DProcessTransformLight = 0;
constexpr uint16_t kSoft3DEdgesAll = 0x700;
constexpr uint32_t kSoft3DStatusExtents = 2;

struct Soft3DInstruction {
    uint8_t opcode;
    uint8_t size;
    uint16_t count;
};
struct Soft3DStateElement {
    uint32_t state, value;
};
struct Soft3DProcessElement {
    uint16_t flags, start, destination, pad;
    uint32_t count, reserved;
};
struct Soft3DTriangleElement {
    uint16_t v1, v2, v3, edges;
};
struct Soft3DStatusElement {
    uint32_t flags, status;
    int32_t extent[4];
};
static_assert(sizeof(Soft3DInstruction) == 4 && sizeof(Soft3DStateElement) == 8 &&
              sizeof(Soft3DProcessElement) == 16 && sizeof(Soft3DTriangleElement) == 8 &&
              sizeof(Soft3DStatusElement) == 24);

// Where the vertices and the instructions lie in the buffer.
struct Soft3DExecuteLayout {
    uint32_t vertexOffset = 0;
    uint32_t vertexCount = 0;
    uint32_t instructionOffset = 0;
    uint32_t instructionLength = 0;
};

// The materials and textures a buffer names by handle, looked up as it runs.
class iSoft3DHandles {
public:
    // False for a handle it does not know.
    virtual bool Material(uint32_t handle, Soft3DMaterial& out) const = 0;
    // Null for handle 0 or one it does not know: drawn untextured.
    virtual const Surface* Texture(uint32_t handle) const = 0;

protected:
    ~iSoft3DHandles() = default;
};

// The texture stage a buffer draws with: the viewport's, not the buffer's.
struct Soft3DExecuteStage {
    Soft3DTextureOp op = Soft3DTextureOp::Modulate;
    Soft3DFilter filter = Soft3DFilter::Point;
    bool clip = true;
};

enum class Soft3DExecuteStatus {
    Ok,
    BadLayout,            // vertices or instructions outside the buffer
    Truncated,            // an instruction runs past the instructions' end
    BadElementSize,       // an element size its opcode does not have
    UnknownInstruction,
    BadVertexRange,       // process vertices outside the buffer's vertices
    BadIndex,             // a triangle names a vertex that was not processed
    UnknownMaterial,      // a material handle nothing resolves
    NoExit,               // the instructions end without an exit
};
const char* Soft3DExecuteStatusText(Soft3DExecuteStatus status);

class Soft3DExecutor {
public:
    // Runs the buffer on the device; `extent` becomes the box of the pixels
    // written (EmptyExtents when none). What was drawn before a fault stays.
    Soft3DExecuteStatus Execute(Soft3DDevice& device, const uint8_t* bytes, size_t size,
                                const Soft3DExecuteLayout& layout, const iSoft3DHandles& handles,
                                const Soft3DExecuteStage& stage, Rect& extent);

private:
    Soft3DExecuteStatus Run(Soft3DDevice& device, const uint8_t* bytes, const Soft3DExecuteLayout& layout,
                            const iSoft3DHandles& handles, const Soft3DExecuteStage& stage, Rect& extent);

    std::vector<Soft3DVertex> processed_;
    std::vector<uint8_t> valid_;
    std::vector<uint16_t> indices_;
};

}  // namespace platform
