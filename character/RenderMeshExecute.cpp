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
    scratch.resize(sizeof(header) + triangles * sizeof(Soft3DTriangleElement));
    std::memcpy(scratch.data(), &header, sizeof(header));
    for (size_t t = 0; t < triangles; ++t) {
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
        return handle == 0;
    }
    const platform::Surface* Texture(uint32_t handle) const override {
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

RenderMesh* NewSkinRenderMesh(Device3D& device) {
    if (AnimDevice::OldInterfacesForced()) return new RenderMesh(device);
    return new RenderDIPMesh(device);
}

std::vector<std::pair<uint32_t, uint32_t>> RenderMesh::GroupHandles() const {
    std::vector<std::pair<uint32_t, uint32_t>> handles;
    for (const Group& g : groups_)
        handles.emplace_back(g.material ? g.material->Handle() : 0,
                             g.material ? g.material->Description().textureHandle : 0);
    return handles;
}

uint32_t RenderMesh::Build() {
    if (const uint32_t code = RebuildFromMesh()) return code;
    uint32_t first = UINT32_MAX, last = 0;
    for (const Group& g : groups_) {
        if (g.indices.empty()) continue;
        if (g.first > g.last || g.last >= vertices_.size()) return kDDDBadParameter;
        first = std::min(first, g.first);
        last = std::max(last, g.last);
    }
    ExecuteBufferBuilder builder(&device_);
    const uint32_t used = first <= last ? last - first + 1 : 0;
    bool room = !used || builder.AppendVertices(&vertices_[first], used * sizeof(platform::Soft3DVertex), used);
    if (!room) tova::ReportOversizedMesh(used);
    const platform::Soft3DStatusElement status[] = {{3, kExecuteStatusDefault, {32767, 32767, -32768, -32768}}};
    room = room && Append(builder, Soft3DOp::SetStatus, status);
    std::vector<uint8_t> scratch;
    for (const Group& g : groups_) {
        if (g.indices.empty() || !room) continue;
        const platform::Soft3DStateElement light[] = {
            {platform::kSoft3DLightStateMaterial, g.material ? g.material->Handle() : 0}};
        const platform::Soft3DProcessElement process[] = {
            {platform::kSoft3DProcessTransformLight, 0, 0, 0, used, 0}};
        const platform::Soft3DStateElement render[] = {
            {platform::kSoft3DRenderStateTextureHandle, g.material ? g.material->Description().textureHandle : 0},
            {platform::kSoft3DRenderStateWrapU, wrapU_},
            {platform::kSoft3DRenderStateWrapV, wrapV_}};
        room = Append(builder, Soft3DOp::StateLight, light) && Append(builder, Soft3DOp::ProcessVertices, process) &&
               Append(builder, Soft3DOp::StateRender, render);
        for (size_t done = 0; room && done < g.indices.size() / 3;) {
            const size_t n = std::min<size_t>(g.indices.size() / 3 - done, UINT16_MAX);
            room = AppendTriangles(builder, &g.indices[3 * done], n, first, scratch);
            done += n;
        }
    }
    const platform::Soft3DInstruction exit{static_cast<uint8_t>(Soft3DOp::Exit), 0, 0};
    if (!room || !builder.AppendInstruction(&exit, sizeof(exit))) return kDDDOutOfMemory;
    if (!execute_) execute_ = std::make_unique<ExecuteBuffer>(device_);
    if (const int32_t code = execute_->SetInstructions(builder)) return static_cast<uint32_t>(code);
    builtHandles_ = GroupHandles();
    return kDDDOk;
}

uint32_t RenderMesh::Draw(Viewport3D& viewport, int pass) {
    bool clip = false;
    if (!Visible(viewport, pass, clip)) return kDDDOk;
    if (!execute_ || builtHandles_ != GroupHandles())
        if (const uint32_t code = Build()) return code;
    execute_->SetClipped(clip);
    // Blending and the mode belong to the newer interfaces.
    device_.Soft3D().SetBlend(platform::Soft3DBlend::Off);
    MaterialHandles handles(*this);
    const uint32_t code = execute_->Execute(viewport, handles, screenRect_);
    if (viewport.TracksDirty() && !IsEmptyScreenRect(screenRect_)) viewport.AddDirtyRect(screenRect_);
    return code;
}
