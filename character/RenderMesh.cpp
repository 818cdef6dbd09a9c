/*
 * Turns a mesh into device vertices and one index list per material, then draws those groups
 * through the device. Building regroups only when the mesh has changed, and binding materials
 * triggers a build if one is still due. Drawing tests the bounds, sets material and texture for
 * each group, and collects the covered screen rectangle. The two concrete kinds share all this and
 * differ in whether they draw from a copy of the vertices or from the vertices themselves.
 */
#include "character/RenderMesh.h"

#include "character/Device3D.h"
#include "character/DirectXErrorText.h"
#include "character/ExecuteBuffer.h"
#include "character/Material.h"
#include "character/Viewport3D.h"

#include <algorithm>
#include <new>

namespace {

// Copied by the constructor, so a change affects only meshes made afterwards.
int32_t gDefaultMode = 0;

}  // namespace

RenderMesh::RenderMesh(Device3D& device) : ConcreteRenderObject(device), mode_(gDefaultMode) {}

RenderMesh::~RenderMesh() {
    for (Group& g : groups_)
        if (g.material) g.material->Release();
}

void RenderMesh::SetDefaultMode(int32_t mode) { gDefaultMode = mode; }
int32_t RenderMesh::GetDefaultMode() { return gDefaultMode; }

bool RenderMesh::ReserveVertices(size_t n) {
    if (n > kMaxVertices) return false;
    try {
        // Replaces whatever was there with n zeroed vertices; earlier contents are not kept.
        vertices_.assign(n, platform::Soft3DVertex{});
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

bool RenderMesh::ReserveGroupIndices(size_t n, size_t group) {
    if (group >= kMaxGroups) return false;
    try {
        // Groups are added up to the wanted one but never removed here. The vertex range is not
        // derived from the indices, so SetGroupRange has to supply it.
        if (groups_.size() <= group) groups_.resize(group + 1);
        groups_[group].indices.assign(n, 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

void RenderMesh::SetGroupRange(std::pair<uint32_t, uint32_t> range, size_t group) {
    if (group >= groups_.size()) return;
    groups_[group].first = range.first;
    groups_[group].last = range.second;
}

// Both limits are tested before anything is altered, so a refused mesh leaves the previous groups
// and vertices in place.
uint32_t RenderMesh::Regroup() {
    const auto& triangles = mesh_.Triangles();
    const auto& vertices = mesh_.Vertices();
    if (vertices.size() > kMaxVertices) return kDDDBadParameter;
    size_t needed = std::max<size_t>(1, mesh_.MaterialNames().size());
    // A triangle may use a material number beyond the names: number 3 needs four groups even with
    // one name.
    for (const MeshTriangle& t : triangles) needed = std::max<size_t>(needed, size_t(t.material) + 1);
    if (needed > kMaxGroups) return kDDDBadParameter;
    if (groups_.size() < needed) groups_.resize(needed);
    // Groups are emptied, not recreated, which keeps their bound materials. The range starts
    // inverted so the first index sets both ends; vertices 4, 9 and 6 give 4 to 9.
    for (Group& g : groups_) {
        g.indices.clear();
        g.first = UINT32_MAX;
        g.last = 0;
    }
    for (const MeshTriangle& t : triangles) {
        Group& g = groups_[t.material];
        for (uint32_t index : t.vertex) {
            g.indices.push_back(static_cast<uint16_t>(index));
            g.first = std::min(g.first, index);
            g.last = std::max(g.last, index);
        }
    }
    const auto& positions = mesh_.Positions();
    const auto& uvs = mesh_.TexCoords();
    vertices_.resize(vertices.size());
    for (size_t i = 0; i < vertices.size(); ++i) {
        const MeshVertex& v = vertices[i];
        const Vector3& p = positions[v.position];
        const MeshUV& uv = uvs[v.texCoord];
        vertices_[i] = {p.x, p.y, p.z, v.normal.x, v.normal.y, v.normal.z, uv.u, uv.v};
    }
    return kDDDOk;
}

uint32_t RenderMesh::RebuildFromMesh() {
    // An unchanged mesh is skipped, so vertices and groups filled in directly survive a build.
    if (mesh_.Changed()) {
        if (const uint32_t code = Regroup()) return code;
        mesh_.ComputeBounds();
        bounds_ = mesh_.Bounds();
        // Cleared only after success, so a failed regrouping is tried again by the next build.
        mesh_.SetChanged(false);
        changed_ = true;
    }
    needsBuild_ = false;
    return kDDDOk;
}

uint32_t RenderMesh::BindMaterials() {
    const auto& names = mesh_.MaterialNames();
    // A mesh without material names still gets one group, bound to "default".
    const size_t count = std::max<size_t>(1, names.size());
    if (count > kMaxGroups) return kDDDBadParameter;
    if (groups_.size() < count) groups_.resize(count);
    for (size_t i = 0; i < count; ++i) {
        Material* material = nullptr;
        if (device_.FindMaterial(names.empty() ? "default" : names[i].c_str(), &material) != kDDDOk)
            if (const uint32_t code = device_.FindMaterial("Flesh", &material)) return code;
        // The new material is fetched before the old one is released, so rebinding the same one
        // does not drop its last reference. If a later name fails, the groups already handled keep
        // their new materials.
        if (groups_[i].material) groups_[i].material->Release();
        groups_[i].material = material;
    }
    return needsBuild_ ? Build() : kDDDOk;
}

bool RenderMesh::Visible(Viewport3D& viewport, int pass, bool& clip) {
    ResetScreenRect();
    clip = false;
    // Other passes, such as the 1 a group hands down when wholly inside, skip the test and draw
    // unclipped.
    if (pass != 0 && pass != 2) return true;
    const uint32_t status = ClipStatus(viewport, bounds_);
    clip = status != 0;
    return !(status & kClipAllOutside);
}

uint32_t RenderMesh::DrawGroups(Viewport3D& viewport, int pass, const platform::Soft3DVertex* vertices,
                                size_t count) {
    bool clip = false;
    if (!Visible(viewport, pass, clip)) return kDDDOk;
    viewport.MakeCurrent();
    platform::Soft3DDevice& d = device_.Soft3D();
    const ViewportRenderState& state = viewport.GetRenderState();
    const bool linear = state.smoothing || state.textureFilter == 2 || mode_ == 2;
    const auto op = mode_ == 0 ? platform::Soft3DTextureOp::Select : platform::Soft3DTextureOp::Modulate;
    d.SetBlend(blended_ ? platform::Soft3DBlend::SourceColor : platform::Soft3DBlend::Off);
    for (const Group& g : groups_) {
        // Skipping empty groups also keeps their inverted range away from the check below.
        if (g.indices.empty()) continue;
        // Ranges can be set from outside, so one reaching past the given vertices is refused
        // before the device reads them.
        if (g.first > g.last || g.last >= count) return kDDDBadParameter;
        d.SetMaterial(g.material ? g.material->DeviceMaterial() : platform::Soft3DMaterial{});
        d.SetTexture(g.material ? g.material->TextureSurface() : nullptr, op,
                     linear ? platform::Soft3DFilter::Linear : platform::Soft3DFilter::Point);
        // The range is inclusive, hence the + 1: 4 to 9 is six vertices.
        const platform::Rect r =
            device_.DrawIndexed(vertices, g.first, g.last - g.first + 1, g.indices.data(), g.indices.size(), clip);
        MergeScreenRect(screenRect_, {r.left, r.top, r.right, r.bottom});
    }
    // Blending is device state and would otherwise carry over to whatever is drawn next.
    d.SetBlend(platform::Soft3DBlend::Off);
    if (viewport.TracksDirty() && !IsEmptyScreenRect(screenRect_)) viewport.AddDirtyRect(screenRect_);
    return kDDDOk;
}

uint32_t RenderDIPVBMesh::Build() {
    if (const uint32_t code = RebuildFromMesh()) return code;
    uint32_t end = 0;
    for (const Group& g : groups_)
        if (!g.indices.empty()) end = std::max(end, g.last + 1);
    // Copies only up to the highest vertex in use: a last index of 9 copies ten. The minimum
    // guards against a range set beyond the vertices.
    buffer_.assign(vertices_.begin(), vertices_.begin() + std::min<size_t>(end, vertices_.size()));
    return kDDDOk;
}

uint32_t RenderDIPVBMesh::Draw(Viewport3D& viewport, int pass) {
    return DrawGroups(viewport, pass, buffer_.data(), buffer_.size());
}

uint32_t RenderDIPMesh::Build() { return RebuildFromMesh(); }

// Reads the vertices directly, so changes to them show without another build.
uint32_t RenderDIPMesh::Draw(Viewport3D& viewport, int pass) {
    return DrawGroups(viewport, pass, vertices_.data(), vertices_.size());
}
