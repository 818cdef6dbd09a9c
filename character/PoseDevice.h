// The people's pose device over a viewport of the 3D layer: the transform
// and light stacks, the scene and the drawing of one worn mesh with its
// own transform. A worn mesh is what CharacterBody::DressingMeshes hands
// out: a skin instance, drawn through its render mesh.
#pragma once

#include <cstddef>
#include <vector>

#include "framework/cRZRect.h"
#include "simulation/people/PersonView.h"
#include "tarn/Transform.h"

class Viewport3D;

namespace tova::chr {

// The people's 4 x 4 matrices and the 3D layer's transforms carry the same
// rows (row vectors, translation last).
Transform TransformFromPose(const PoseMatrix& pose);
PoseMatrix PoseFromTransform(const Transform& transform);

class PoseDevice : public ::tova::PoseDevice {
public:
    explicit PoseDevice(Viewport3D& viewport);

    // Depth, perspective and specular on.
    void SetRenderState() override;
    void PushTransform(const PoseMatrix& transform) override;
    void PopTransform() override;
    // Moves the viewport's first light to the position (a directional light
    // then shines from there towards the origin); Pop puts it back. Without
    // a light both are counted and change nothing.
    void PushLight(const float position[3]) override;
    void PopLight() override;
    void BeginScene() override;
    void EndScene() override;
    // Draws the skin's render mesh with exactly this world transform.
    void DrawMesh(const WornMesh& mesh, const PoseMatrix& transform) override;

    Viewport3D& GetViewport() const { return viewport_; }
    size_t MeshesDrawn() const { return meshesDrawn_; }
    // What the draws covered since the last scene began.
    const cRZRect& DrawnRect() const { return drawn_; }

private:
    struct SavedLight {
        bool moved = false;
        Vector3 position, direction;
    };

    Viewport3D& viewport_;
    std::vector<SavedLight> lights_;
    size_t meshesDrawn_ = 0;
    cRZRect drawn_;
};

}  // namespace tova::chr
