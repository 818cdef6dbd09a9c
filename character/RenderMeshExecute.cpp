// The older interfaces' RenderMesh: built into an execute buffer, drawn by
// running it.
#include "character/RenderMesh.h"

#include "character/CharacterReport.h"
#include "character/Device3D.h"
#include "character/DirectXErrorText.h"
#include "character/ExecuteBuffer.h"
#include "character/Material.h"
#include "character/Viewport3D.h"

#include <algorithm>
#include <cstring>

namespace {

using platform::Soft3DOp;

// One instruction: its header and its elements, contiguous.
template <typename Element, size_t N>
struct Instruction {
    // The struct is copied byte for byte into the buffer, so the header must come first with the
    // elements directly behind it. The header keeps the element size in 8 bits and the count in
    // 16, which bounds Element and N.
    platform::Soft3DInstruction header;
    Element elements[N];
    Instruction(Soft3DOp op, const Element (&e)[N])
        : header{static_cast<uint8_t>(op), static_cast<uint8_t>(sizeof(Element)), static_cast<uint16_t>(N)} {
        std::copy(e, e + N, elements);
    }
};

template <typename Element, size_t N>
bool Append(ExecuteBufferBuilder& builder, Soft3DOp op, const Element (&elements)[N]) {
    const Instruction<Element, N> instruction(op, elements);
    // Padding between header and elements, or after them, would shift what the device reads; this
    // stops the build instead.
    static_assert(sizeof(instruction) == sizeof(platform::Soft3DInstruction) + N * sizeof(Element));
    return builder.AppendInstruction(&instruction, sizeof(instruction));
}

// A triangle list of up to 65535 triangles (its count is 16 bits), each
// index relative to the first vertex written.
bool AppendTriangles(ExecuteBufferBuilder& builder, const uint16_t* indices, size_t triangles, uint32_t base,
                     std::vector<uint8_t>& scratch) {
    using platform::Soft3DTriangleElement;
    const platform::Soft3DInstruction header{static_cast<uint8_t>(Soft3DOp::TriangleList),
                                             sizeof(Soft3DTriangleElement), static_cast<uint16_t>(triangles)};
    // The caller's scratch is resized rather than made anew, so its memory serves one batch after
    // another.
    scratch.resize(sizeof(header) + triangles * sizeof(Soft3DTriangleElement));
    std::memcpy(scratch.data(), &header, sizeof(header));
    for (size_t t = 0; t < triangles; ++t) {
        // The buffer's vertex 0 is the mesh's vertex `base`: with base 100, index 103 is written
        // as 3. The base must not exceed an index, or the 16-bit result wraps.
        const Soft3DTriangleElement e{static_cast<uint16_t>(indices[3 * t] - base),
                                      static_cast<uint16_t>(indices[3 * t + 1] - base),
                                      static_cast<uint16_t>(indices[3 * t + 2] - base), platform::kSoft3DEdgesAll};
        std::memcpy(scratch.data() + sizeof(header) + t * sizeof(e), &e, sizeof(e));
    }
    return builder.AppendAligned(scratch.data(), scratch.size());
}

// The mesh's own materials answer the handles its buffer names.
class MaterialHandles final : public platform::iSoft3DHandles {
public:
    MaterialHandles(RenderMesh& mesh) : mesh_(mesh) {}
    bool Material(uint32_t handle, platform::Soft3DMaterial& out) const override {
        for (size_t i = 0; i < mesh_.GroupCount(); ++i) {
            const ::Material* m = mesh_.GetGroup(i).material;
            if (m && m->Handle() == handle) {
                out = m->DeviceMaterial();
                return true;
            }
        }
        // A group without a material draws with the device's plain one.
        out = platform::Soft3DMaterial{};
        // Handle 0 is what Build writes for a group without a material, so it succeeds. An unknown
        // handle also leaves plain values in `out` but answers false.
        return handle == 0;
    }
    const platform::Surface* Texture(uint32_t handle) const override {
        // Answered before the search, since a material without a texture could match 0 as well.
        if (handle == 0) return nullptr;
        for (size_t i = 0; i < mesh_.GroupCount(); ++i) {
            const ::Material* m = mesh_.GetGroup(i).material;
            if (m && m->Description().textureHandle == handle) return m->TextureSurface();
        }
        return nullptr;
    }

private:
    RenderMesh& mesh_;
};

}  // namespace

// The caller receives the new object's first reference and gives it back with Release; the
// destructor is protected, so it cannot be deleted directly.
RenderMesh* NewSkinRenderMesh(Device3D& device) {
    if (AnimDevice::OldInterfacesForced()) return new RenderMesh(device);
    return new RenderDIPMesh(device);
}

// One pair per group, in group order, with zeros for a group without a material. Build stores the
// list and Draw compares it, so a change in a handle, in the order or in the number of groups
// shows as a difference.
std::vector<std::pair<uint32_t, uint32_t>> RenderMesh::GroupHandles() const {
    std::vector<std::pair<uint32_t, uint32_t>> handles;
    for (const Group& g : groups_)
        handles.emplace_back(g.material ? g.material->Handle() : 0,
                             g.material ? g.material->Description().textureHandle : 0);
    return handles;
}

// Regroups the mesh, finds the one vertex range that covers all groups, then writes vertices,
// states and triangles into one or more buffers. The lambdas share `builder`, the buffer now being
// filled: begin opens it, groupStates adds to it, finish closes it.
uint32_t RenderMesh::Build() {
    if (const uint32_t code = RebuildFromMesh()) return code;
    // These start values are inside out: if no group has indices, first stays above last and
    // `used` becomes 0 below.
    uint32_t first = UINT32_MAX, last = 0;
    for (const Group& g : groups_) {
        if (g.indices.empty()) continue;
        // The vertices are later copied as one run starting at vertices_[first], so an inverted
        // range or one past the list's end must be refused here.
        if (g.first > g.last || g.last >= vertices_.size()) return kDDDBadParameter;
        first = std::min(first, g.first);
        last = std::max(last, g.last);
    }
    executes_.clear();
    builtHandles_.clear();
    // Groups covering vertices 10 to 49 and 30 to 99 give first 10, last 99 and 90 used vertices.
    const uint32_t used = first <= last ? last - first + 1 : 0;
    // A mesh whose triangles do not fit one buffer beside its vertices is
    // drawn in batches: each buffer holds the vertices again and as many
    // triangles as fit, a group's states repeated where it goes on.
    std::unique_ptr<ExecuteBufferBuilder> builder;
    auto begin = [&] {
        builder = std::make_unique<ExecuteBufferBuilder>(&device_);
        // The extent in the status starts inside out at the 16-bit limits, so it covers nothing
        // until something is drawn.
        const platform::Soft3DStatusElement status[] = {{3, kExecuteStatusDefault, {32767, 32767, -32768, -32768}}};
        return (!used || builder->AppendVertices(&vertices_[first], used * sizeof(platform::Soft3DVertex), used)) &&
               Append(*builder, Soft3DOp::SetStatus, status);
    };
    // The order matters: the material must be set before the vertices are lit with it, and the
    // texture and wrapping before the triangles that follow. Each group processes all used
    // vertices again, because the lighting depends on its own material.
    auto groupStates = [&](const Group& g) {
        const platform::Soft3DStateElement light[] = {
            {platform::kSoft3DLightStateMaterial, g.material ? g.material->Handle() : 0}};
        const platform::Soft3DProcessElement process[] = {
            {platform::kSoft3DProcessTransformLight, 0, 0, 0, used, 0}};
        const platform::Soft3DStateElement render[] = {
            {platform::kSoft3DRenderStateTextureHandle, g.material ? g.material->Description().textureHandle : 0},
            {platform::kSoft3DRenderStateWrapU, wrapU_},
            {platform::kSoft3DRenderStateWrapV, wrapV_}};
        return Append(*builder, Soft3DOp::StateLight, light) && Append(*builder, Soft3DOp::ProcessVertices, process) &&
               Append(*builder, Soft3DOp::StateRender, render);
    };
    // Closes the instructions and moves them into an execute buffer, which joins the list only
    // when the device accepted it. The builder is dropped, so begin must run before anything more
    // is appended.
    auto finish = [&]() -> uint32_t {
        const platform::Soft3DInstruction exit{static_cast<uint8_t>(Soft3DOp::Exit), 0, 0};
        if (!builder->AppendInstruction(&exit, sizeof(exit))) return kDDDOutOfMemory;
        auto buffer = std::make_unique<ExecuteBuffer>(device_);
        if (const int32_t code = buffer->SetInstructions(*builder)) return static_cast<uint32_t>(code);
        executes_.push_back(std::move(buffer));
        builder.reset();
        return kDDDOk;
    };
    // Reports the whole mesh's size and drops the batches already finished, so that Draw never
    // runs a part of the mesh as if it were all of it.
    auto oversized = [&] {
        size_t triangles = 0;
        for (const Group& g : groups_) triangles += g.indices.size() / 3;
        tova::ReportOversizedMesh(used, triangles);
        executes_.clear();
        return kDDDOutOfMemory;
    };
    // Room kept in each buffer for the states and the closing instruction.
    constexpr size_t kReserve = 256;
    // Failing here means that the vertices and the status alone are already too much for one
    // buffer.
    if (!begin()) return oversized();
    std::vector<uint8_t> scratch;
    for (const Group& g : groups_) {
        if (g.indices.empty()) continue;
        if (!groupStates(g)) return oversized();
        for (size_t done = 0; done < g.indices.size() / 3;) {
            // The inner minimum keeps the unsigned subtraction from wrapping: once the size plus
            // the reserve passes the staging size, the room is 0 and not a huge number.
            const size_t room = ExecuteBufferBuilder::kStagingSize - std::min(ExecuteBufferBuilder::kStagingSize,
                                                                              builder->GetSize() + kReserve);
            const size_t fit = room / sizeof(platform::Soft3DTriangleElement);
            if (fit == 0) {
                // This buffer is full: the group goes on in the next one.
                if (const uint32_t code = finish()) return code;
                // A fresh buffer without room for one triangle never fills.
                if (!begin() || !groupStates(g) ||
                    builder->GetSize() + kReserve + sizeof(platform::Soft3DTriangleElement) > ExecuteBufferBuilder::kStagingSize)
                    return oversized();
                // `done` has not moved; the next turn measures the room in the fresh buffer and
                // goes on with the same triangle.
                continue;
            }
            // The smallest of what is left, what the 16-bit count can say and what fits. If room
            // were no limit, 150000 triangles would go out as 65535, 65535 and 18930.
            const size_t n = std::min<size_t>({g.indices.size() / 3 - done, UINT16_MAX, fit});
            if (!AppendTriangles(*builder, &g.indices[3 * done], n, first, scratch)) return oversized();
            done += n;
        }
    }
    // This runs even for a mesh without triangles: a buffer with just the status and the exit
    // keeps executes_ from being empty, which Draw would take as a reason to build again.
    if (const uint32_t code = finish()) return code;
    // Recorded last, once every batch is in place. After a failure on the way the list is still
    // empty, differs from the groups' handles and makes the next Draw build again.
    builtHandles_ = GroupHandles();
    return kDDDOk;
}

uint32_t RenderMesh::Draw(Viewport3D& viewport, int pass) {
    bool clip = false;
    // A mesh out of view counts as success and is not built either; its screen rectangle has
    // already been emptied.
    if (!Visible(viewport, pass, clip)) return kDDDOk;
    if (executes_.empty() || builtHandles_ != GroupHandles())
        if (const uint32_t code = Build()) return code;
    // Blending and the mode belong to the newer interfaces.
    device_.Soft3D().SetBlend(platform::Soft3DBlend::Off);
    // The buffers hold only handle numbers; this object turns them into materials and textures
    // while they run, so it must outlive the loop.
    MaterialHandles handles(*this);
    uint32_t code = kDDDOk;
    screenRect_ = {2147483647, 2147483647, -2147483647 - 1, -2147483647 - 1};
    for (const auto& execute : executes_) {
        execute->SetClipped(clip);
        cRZRect drawn;
        const uint32_t batch = execute->Execute(viewport, handles, drawn);
        // The first failure is the one answered, but the remaining batches still run.
        if (code == kDDDOk) code = batch;
        if (!IsEmptyScreenRect(drawn)) MergeScreenRect(screenRect_, drawn);
    }
    if (viewport.TracksDirty() && !IsEmptyScreenRect(screenRect_)) viewport.AddDirtyRect(screenRect_);
    return code;
}
