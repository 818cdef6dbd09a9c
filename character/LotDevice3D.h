// The lot's 3D calls (simulation/Render3D.h) over the 3D layer: render
// meshes built from textured triangles into a Mesh3D and drawn as a
// RenderDIPVBMesh (or a RenderDIPMesh for a device without vertex
// buffers), render objects that carry the box of what their owner draws,
// and the texture cache seen through a search folder. Roofs draw through
// these.
//
// A draw's target is the Viewport3D to draw into; null means the device's
// own viewport.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "framework/cRZRect.h"
#include "simulation/Render3D.h"
#include "tarn/Transform.h"

class Device3D;
class RenderMesh;
class Texture;
class Viewport3D;

namespace tova::chr {

class LotTextureCache : public iTextureCache {
public:
    explicit LotTextureCache(Device3D& device);
    // Lets go of every texture still held.
    ~LotTextureCache() override;
    LotTextureCache(const LotTextureCache&) = delete;
    LotTextureCache& operator=(const LotTextureCache&) = delete;

    // The first folder of the device's texture search path.
    std::string GetSearchFolder() const override;
    // The device's texture search path becomes that one folder.
    void SetSearchFolder(const std::string& folder) override;
    bool LookUp(const std::string& name) override;
    // One hold less; a name not held is ignored.
    void Release(const std::string& name) override;

    int32_t Held(const std::string& name) const;
    // Every folder a texture was found in: meshes built later find their
    // textures there whatever the search folder is by then.
    const std::set<std::string>& FoundFolders() const { return found_; }

private:
    Device3D& device_;
    std::map<std::string, std::vector<Texture*>> held_;
    std::set<std::string> found_;
};

class LotRenderMesh : public iRenderMesh {
public:
    LotRenderMesh(Device3D& device, LotTextureCache& textures, bool vertexBuffer);
    ~LotRenderMesh() override;
    LotRenderMesh(const LotRenderMesh&) = delete;
    LotRenderMesh& operator=(const LotRenderMesh&) = delete;

    // The texture name is the material's: the triangle shows that texture
    // on a white lit material. Ignored after Finish.
    void AddTriangle(const RenderPoint (&points)[3], const RenderUV (&uv)[3], const std::string& texture) override;
    // Normals, box, materials and device vertices; a mesh that cannot be
    // built keeps the layer's code and draws nothing.
    void Finish() override;
    // The render mode: 0 the texture alone, 1 lit, 2 lit and smoothed.
    void SetOption(int32_t value) override;

    bool IsFinished() const { return finished_; }
    uint32_t Status() const { return status_; }
    RenderMesh& Mesh() const { return *mesh_; }

private:
    LotTextureCache& textures_;
    RenderMesh* mesh_;
    bool finished_ = false;
    uint32_t status_ = 0;
};

class LotRenderObject : public iRenderObject {
public:
    // The box is given as its largest and smallest corner.
    void SetBounds(const RenderPoint& max, const RenderPoint& min) override;
    bool HasBounds() const { return hasBounds_; }
    const BoundingBox& Bounds() const { return bounds_; }
    // The union of what this object's draws covered.
    const cRZRect& ScreenRect() const { return screen_; }
    void Cover(const cRZRect& r);
    void ResetScreenRect();

private:
    BoundingBox bounds_;
    bool hasBounds_ = false;
    cRZRect screen_{2147483647, 2147483647, -2147483647 - 1, -2147483647 - 1};
};

class LotDevice3D : public iDevice3D {
public:
    // Draws with no target go into `viewport` (may be null: then nowhere).
    LotDevice3D(Device3D& device, Viewport3D* viewport);
    ~LotDevice3D() override;

    // The software device keeps triangles in a vertex buffer.
    // Vertex buffers belong to the newer interfaces; on the older ones meshes
    // record execute buffers.
    bool HasVertexBuffers() const override;
    std::unique_ptr<iRenderMesh> CreateMesh(bool vertexBuffer) override;
    std::unique_ptr<iRenderObject> CreateRenderObject() override;
    iTextureCache& Textures() override { return textures_; }
    // The mesh with the transform as its own, clip-tested against the
    // object's box first; a mesh not made here, or not finished, draws
    // nothing.
    RenderRect DrawMesh(iRenderObject& object, iRenderMesh& mesh, const Transform& transform, void* target) override;

    Device3D& GetDevice() const { return device_; }
    Viewport3D* GetViewport() const { return viewport_; }
    void SetViewport(Viewport3D* viewport) { viewport_ = viewport; }

private:
    Device3D& device_;
    Viewport3D* viewport_;
    LotTextureCache textures_;
};

// The 3D layer's device behind a lot device, or null for another kind.
Device3D* RenderDeviceOf(iDevice3D* device);

}  // namespace tova::chr
