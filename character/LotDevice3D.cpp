/*
 * Implements the device, mesh and render object interfaces on top of the 3D layer's Device3D and
 * Viewport3D. A mesh collects triangles, Finish computes its normals and bounds and binds its
 * materials, and DrawMesh draws it only once that has succeeded. The texture cache holds the
 * textures looked up and remembers the folders that were current then, which Finish needs for the
 * binding. DrawMesh answers the screen rectangle covered and adds it to the render object's own.
 */
#include "character/LotDevice3D.h"

#include <algorithm>

#include "character/AnimDevice.h"
#include "character/Device3D.h"
#include "character/DirectXErrorText.h"
#include "character/RenderMesh.h"
#include "character/RenderObject.h"
#include "character/TextureCache.h"
#include "character/Viewport3D.h"

namespace tova::chr {

// ---- textures ----

LotTextureCache::LotTextureCache(Device3D& device) : device_(device) {}

LotTextureCache::~LotTextureCache() {
    for (auto& [name, textures] : held_) {
        for (Texture* t : textures) t->Release();
    }
}

// The folder is not stored in this class but is the first entry of the animation device's texture
// path, so a change to that path elsewhere changes this answer.
std::string LotTextureCache::GetSearchFolder() const {
    AnimDevice* anim = device_.GetAnimDevice();
    if (anim == nullptr || anim->TexturePath().GetCount() == 0) return {};
    return anim->TexturePath().GetDirectory(0).c_str();
}

void LotTextureCache::SetSearchFolder(const std::string& folder) {
    if (AnimDevice* anim = device_.GetAnimDevice()) {
        anim->TexturePath() = cRZSearchPath();
        anim->TexturePath().AddDirectory(cRZString(folder.c_str()));
    }
}

bool LotTextureCache::LookUp(const std::string& name) {
    if (!device_.IsInitialized() || name.empty()) return false;
    Texture* texture = nullptr;
    if (device_.Textures().GetTexture(name.c_str(), &texture) != kDDDOk || texture == nullptr) return false;
    // One entry per successful look-up: a name looked up twice needs two calls of Release before
    // it is let go.
    held_[name].push_back(texture);
    const std::string folder = GetSearchFolder();
    if (!folder.empty()) found_.insert(folder);
    return true;
}

void LotTextureCache::Release(const std::string& name) {
    auto it = held_.find(name);
    if (it == held_.end()) return;
    // A name's list is erased as soon as it runs empty, so back() has an element here.
    it->second.back()->Release();
    it->second.pop_back();
    if (it->second.empty()) held_.erase(it);
}

int32_t LotTextureCache::Held(const std::string& name) const {
    auto it = held_.find(name);
    return it == held_.end() ? 0 : static_cast<int32_t>(it->second.size());
}

// ---- meshes ----

LotRenderMesh::LotRenderMesh(Device3D& device, LotTextureCache& textures, bool vertexBuffer)
    : textures_(textures),
      mesh_(vertexBuffer ? new RenderDIPVBMesh(device) : new RenderMesh(device)) {}

LotRenderMesh::~LotRenderMesh() { mesh_->Release(); }

void LotRenderMesh::AddTriangle(const RenderPoint (&points)[3], const RenderUV (&uv)[3], const std::string& texture) {
    // Triangles that come after Finish are dropped, because normals, bounds and materials have
    // been worked out from the earlier ones.
    if (finished_) return;
    Vector3 p[3];
    MeshUV t[3];
    for (int i = 0; i < 3; ++i) {
        p[i] = {points[i].x, points[i].y, points[i].z};
        t[i] = {uv[i].u, uv[i].v};
    }
    mesh_->MarkChanged().AddTriangle(p[0], t[0], p[1], t[1], p[2], t[2], texture.c_str(), true);
}

void LotRenderMesh::Finish() {
    if (finished_) return;
    // Set before the binding, so a failure is final: later calls return at once, and status_ keeps
    // the code that stops DrawMesh.
    finished_ = true;
    Mesh3D& mesh = mesh_->MarkChanged();
    mesh.ComputeNormals();
    mesh.ComputeBounds();
    // The textures were found through whatever folder was current when they
    // were looked up; the materials look in all of those.
    AnimDevice* anim = mesh_->GetDevice().GetAnimDevice();
    if (anim == nullptr) {
        status_ = kDDDNotInitialized;
        return;
    }
    // The path belongs to the animation device and serves other users of it too, so it is copied
    // here and put back after the binding, whether that succeeded or not.
    const cRZSearchPath kept = anim->TexturePath();
    for (const std::string& folder : textures_.FoundFolders()) anim->TexturePath().AddDirectory(cRZString(folder.c_str()));
    status_ = mesh_->BindMaterials();
    anim->TexturePath() = kept;
}

void LotRenderMesh::SetOption(int32_t value) { mesh_->SetMode(value); }

// ---- render objects ----

void LotRenderObject::SetBounds(const RenderPoint& max, const RenderPoint& min) {
    // The two corners may come in either order on each axis: x values of 5 and 2 are stored as 2
    // and 5.
    bounds_ = {std::min(min.x, max.x), std::min(min.y, max.y), std::min(min.z, max.z),
               std::max(min.x, max.x), std::max(min.y, max.y), std::max(min.z, max.z)};
    hasBounds_ = true;
}

void LotRenderObject::Cover(const cRZRect& r) { MergeScreenRect(screen_, r); }

void LotRenderObject::ResetScreenRect() { screen_ = kEmptyScreenRect; }

// ---- the device ----

LotDevice3D::LotDevice3D(Device3D& device, Viewport3D* viewport)
    : device_(device), viewport_(viewport), textures_(device) {}

LotDevice3D::~LotDevice3D() = default;

bool LotDevice3D::HasVertexBuffers() const { return !AnimDevice::OldInterfacesForced(); }

std::unique_ptr<iRenderMesh> LotDevice3D::CreateMesh(bool vertexBuffer) {
    return std::make_unique<LotRenderMesh>(device_, textures_, vertexBuffer);
}

std::unique_ptr<iRenderObject> LotDevice3D::CreateRenderObject() {
    if (!device_.IsInitialized()) return nullptr;
    return std::make_unique<LotRenderObject>();
}

RenderRect LotDevice3D::DrawMesh(iRenderObject& object, iRenderMesh& mesh, const Transform& transform, void* target) {
    auto* own = dynamic_cast<LotRenderMesh*>(&mesh);
    // A target must really point to a Viewport3D, since nothing can check a void pointer; null
    // selects the viewport given to the constructor.
    Viewport3D* viewport = target != nullptr ? static_cast<Viewport3D*>(target) : viewport_;
    if (own == nullptr || !own->IsFinished() || own->Status() != kDDDOk || viewport == nullptr) return {};
    // A render object of another class is accepted: the mesh is drawn without the box test, and
    // its rectangle is answered but not gathered.
    auto* owner = dynamic_cast<LotRenderObject*>(&object);
    // The owner's box, where it has one, spares the pieces of a thing that
    // is wholly out of sight their own tests.
    if (owner != nullptr && owner->HasBounds() &&
        (RenderObject::ClipStatus(*viewport, owner->Bounds()) & kClipAllOutside) != 0)
        return {};
    RenderMesh& renderMesh = own->Mesh();
    renderMesh.SetTransform(transform);
    renderMesh.Render(*viewport, 0);
    const cRZRect& r = renderMesh.ScreenRect();
    if (IsEmptyScreenRect(r)) return {};
    if (owner != nullptr) owner->Cover(r);
    return {r.left, r.top, r.right, r.bottom};
}

// A null device and one of another class both give null, because dynamic_cast answers null for
// either.
Device3D* RenderDeviceOf(iDevice3D* device) {
    auto* lot = dynamic_cast<LotDevice3D*>(device);
    return lot != nullptr ? &lot->GetDevice() : nullptr;
}

}  // namespace tova::chr
