/*
 * Walks a byte buffer holding vertices and a stream of instructions, and turns the stream into
 * material, texture and draw calls on the device. Execute checks that both blocks lie inside the
 * buffer, then Run steps through the instructions, checking each before acting on it. Vertex
 * instructions fill processed_ and flag the slots in valid_, and triangle lists may name only
 * flagged slots, so vertices must be processed before the triangles using them. The first error
 * ends the walk, but whatever was drawn before it stays drawn and counted in the extent.
 */
#include "platform/Soft3DExecute.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace platform {

namespace {

// Elements are copied out: nothing guarantees their alignment in the bytes.
template <typename T>
T Read(const uint8_t* at) {
    // There is no bound check here: the caller must know that sizeof(T) bytes are readable at this
    // address.
    T value;
    std::memcpy(&value, at, sizeof(T));
    return value;
}

// Takes no special care of an empty r: merging {0, 0, 0, 0} into {10, 10, 20, 20} gives {0, 0, 20,
// 20}.
void Merge(Rect& into, const Rect& r) {
    into.left = std::min(into.left, r.left);
    into.top = std::min(into.top, r.top);
    into.right = std::max(into.right, r.right);
    into.bottom = std::max(into.bottom, r.bottom);
}

// The element size each opcode carries; 0 for one without elements.
size_t ElementSize(Soft3DOp op) {
    switch (op) {
        case Soft3DOp::TriangleList:
        case Soft3DOp::StateTransform:
        case Soft3DOp::StateLight:
        case Soft3DOp::StateRender:
            return 8;
        case Soft3DOp::ProcessVertices:
            return 16;
        case Soft3DOp::SetStatus:
            return 24;
        case Soft3DOp::Exit:
            return 0;
    }
    // Reached by opcode values outside the enum, which the cast in Run lets through. SIZE_MAX
    // keeps them apart from Exit, whose size of 0 is valid.
    return SIZE_MAX;
}

}  // namespace

// The texts are string literals, so the caller may keep the pointer and must not free it.
const char* Soft3DExecuteStatusText(Soft3DExecuteStatus status) {
    switch (status) {
        case Soft3DExecuteStatus::Ok: return "ok";
        case Soft3DExecuteStatus::BadLayout: return "vertices or instructions outside the buffer";
        case Soft3DExecuteStatus::Truncated: return "an instruction runs past the end of the instructions";
        case Soft3DExecuteStatus::BadElementSize: return "an instruction with the wrong element size";
        case Soft3DExecuteStatus::UnknownInstruction: return "an unknown instruction";
        case Soft3DExecuteStatus::BadVertexRange: return "vertices processed outside the buffer's vertices";
        case Soft3DExecuteStatus::BadIndex: return "a triangle names a vertex that was not processed";
        case Soft3DExecuteStatus::UnknownMaterial: return "a material handle nothing resolves";
        case Soft3DExecuteStatus::NoExit: return "the instructions end without an exit";
    }
    return "unknown status";
}

Soft3DExecuteStatus Soft3DExecutor::Execute(Soft3DDevice& device, const uint8_t* bytes, size_t size,
                                            const Soft3DExecuteLayout& layout, const iSoft3DHandles& handles,
                                            const Soft3DExecuteStage& stage, Rect& extent) {
    extent = Soft3DDevice::EmptyExtents();
    // Widened to 64 bits before the arithmetic, so a huge offset or count cannot wrap round to a
    // small end and pass the check. An end equal to size is still inside.
    const uint64_t vertexEnd = uint64_t(layout.vertexOffset) + uint64_t(layout.vertexCount) * sizeof(Soft3DVertex);
    const uint64_t instructionEnd = uint64_t(layout.instructionOffset) + layout.instructionLength;
    if (!bytes || vertexEnd > size || instructionEnd > size) return Soft3DExecuteStatus::BadLayout;
    const Soft3DExecuteStatus status = Run(device, bytes, layout, handles, stage, extent);
    // The status instruction's extent is a starting box, not drawn pixels.
    if (extent.left >= extent.right || extent.top >= extent.bottom) extent = Soft3DDevice::EmptyExtents();
    // Done after a failed run too, so the device does not keep a texture chosen by these
    // instructions.
    device.SetTexture(nullptr);
    return status;
}

Soft3DExecuteStatus Soft3DExecutor::Run(Soft3DDevice& device, const uint8_t* bytes, const Soft3DExecuteLayout& layout,
                                        const iSoft3DHandles& handles, const Soft3DExecuteStage& stage,
                                        Rect& extent) {
    const uint8_t* vertices = bytes + layout.vertexOffset;
    // Both arrays are reset on every run, so a triangle cannot name a vertex left over from an
    // earlier buffer.
    processed_.assign(layout.vertexCount, Soft3DVertex{});
    valid_.assign(layout.vertexCount, 0);
    const uint8_t* at = bytes + layout.instructionOffset;
    const uint8_t* const end = at + layout.instructionLength;
    while (at < end) {
        // Compares against the bytes left instead of advancing first, so `at` never moves beyond
        // `end`.
        if (size_t(end - at) < sizeof(Soft3DInstruction)) return Soft3DExecuteStatus::Truncated;
        const auto header = Read<Soft3DInstruction>(at);
        at += sizeof(Soft3DInstruction);
        const auto op = static_cast<Soft3DOp>(header.opcode);
        const size_t expected = ElementSize(op);
        if (expected == SIZE_MAX) return Soft3DExecuteStatus::UnknownInstruction;
        // With a count of 0 the size field is not checked, as no element is read. Otherwise it
        // must match, because the loops below step by `expected`.
        if (header.count != 0 && header.size != expected) return Soft3DExecuteStatus::BadElementSize;
        const size_t dataBytes = size_t(header.size) * header.count;
        if (size_t(end - at) < dataBytes) return Soft3DExecuteStatus::Truncated;
        const uint8_t* data = at;
        at += dataBytes;
        switch (op) {
            case Soft3DOp::Exit:
                return Soft3DExecuteStatus::Ok;
            case Soft3DOp::StateTransform:
                // Transforms come from the viewport the buffer runs in.
                break;
            case Soft3DOp::StateLight:
                for (uint16_t i = 0; i < header.count; ++i) {
                    const auto e = Read<Soft3DStateElement>(data + i * expected);
                    if (e.state != kSoft3DLightStateMaterial) continue;
                    Soft3DMaterial material;
                    // Materials set by earlier elements stay set on the device when this one
                    // fails.
                    if (!handles.Material(e.value, material)) return Soft3DExecuteStatus::UnknownMaterial;
                    device.SetMaterial(material);
                }
                break;
            case Soft3DOp::StateRender:
                // Textures always wrap here; the wrap states need no work.
                for (uint16_t i = 0; i < header.count; ++i) {
                    const auto e = Read<Soft3DStateElement>(data + i * expected);
                    if (e.state == kSoft3DRenderStateTextureHandle)
                        device.SetTexture(handles.Texture(e.value), stage.op, stage.filter);
                }
                break;
            case Soft3DOp::ProcessVertices:
                for (uint16_t i = 0; i < header.count; ++i) {
                    const auto e = Read<Soft3DProcessElement>(data + i * expected);
                    // With 10 vertices, start 6 and count 4 end at exactly 10 and pass; start 7 is
                    // refused.
                    if (uint64_t(e.start) + e.count > layout.vertexCount ||
                        uint64_t(e.destination) + e.count > layout.vertexCount)
                        return Soft3DExecuteStatus::BadVertexRange;
                    // A count of 0 passes the range check even with destination equal to
                    // vertexCount, where processed_ has no element to index.
                    if (e.count == 0) continue;
                    std::memcpy(&processed_[e.destination], vertices + size_t(e.start) * sizeof(Soft3DVertex),
                                size_t(e.count) * sizeof(Soft3DVertex));
                    std::fill_n(valid_.begin() + e.destination, e.count, uint8_t{1});
                }
                break;
            case Soft3DOp::TriangleList: {
                // Sized to exactly three indices a triangle, so none from a longer earlier list
                // are drawn again.
                indices_.resize(size_t(header.count) * 3);
                for (uint16_t i = 0; i < header.count; ++i) {
                    const auto t = Read<Soft3DTriangleElement>(data + i * expected);
                    // The whole list is checked before the draw call, so one bad index means none
                    // of its triangles are drawn. The size test comes first to keep valid_[v] in
                    // range.
                    for (const uint16_t v : {t.v1, t.v2, t.v3})
                        if (v >= processed_.size() || !valid_[v]) return Soft3DExecuteStatus::BadIndex;
                    indices_[3 * i] = t.v1, indices_[3 * i + 1] = t.v2, indices_[3 * i + 2] = t.v3;
                }
                if (!indices_.empty())
                    Merge(extent, device.DrawIndexed(processed_.data(), 0, static_cast<uint32_t>(processed_.size()),
                                                     indices_.data(), indices_.size(), stage.clip));
                break;
            }
            case Soft3DOp::SetStatus:
                for (uint16_t i = 0; i < header.count; ++i) {
                    const auto e = Read<Soft3DStatusElement>(data + i * expected);
                    // Replaces the box instead of merging, so what earlier triangle lists added is
                    // dropped and the last flagged element wins.
                    if (e.flags & kSoft3DStatusExtents) extent = {e.extent[0], e.extent[1], e.extent[2], e.extent[3]};
                }
                break;
        }
    }
    // Reached when the instructions run out exactly at the end, including when there are none at
    // all.
    return Soft3DExecuteStatus::NoExit;
}

}  // namespace platform
