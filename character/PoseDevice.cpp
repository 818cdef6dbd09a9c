/*
 * Lets the people's drawing code work a 3D viewport through pose matrices, converting each one to
 * the layer's own transform type. Transform pushes and pops go straight to the viewport, while
 * light changes are kept on a stack here and must be popped in reverse order. A scene start
 * empties the covered rectangle, and each mesh drawn after it widens that rectangle.
 */
#include "character/PoseDevice.h"

#include <cmath>

#include "character/Light.h"
#include "character/RenderMesh.h"
#include "character/RenderObject.h"
#include "character/SkinInstance.h"
#include "character/Viewport3D.h"

namespace tova::chr {

Transform TransformFromPose(const PoseMatrix& pose) {
    Transform t;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) t.m[r][c] = pose.m[r][c];
    }
    t.kind = kTransformGeneral;
    return t;
}

PoseMatrix PoseFromTransform(const Transform& transform) {
    PoseMatrix p;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) p.m[r][c] = transform.m[r][c];
    }
    return p;
}

PoseDevice::PoseDevice(Viewport3D& viewport) : viewport_(viewport), drawn_(kEmptyScreenRect) {}

void PoseDevice::SetRenderState() {
    ViewportRenderState state = viewport_.GetRenderState();
    state.zEnable = state.perspective = state.specular = true;
    viewport_.SetRenderState(state);
    viewport_.ApplyRenderState();
}

void PoseDevice::PushTransform(const PoseMatrix& transform) { viewport_.PushTransform(TransformFromPose(transform)); }

void PoseDevice::PopTransform() { viewport_.PopTransform(); }

void PoseDevice::PushLight(const float position[3]) {
    SavedLight saved;
    if (viewport_.LightCount() > 0) {
        Light& light = *viewport_.GetLight(0);
        saved = {true, light.Position(), light.Direction()};
        const Vector3 at{position[0], position[1], position[2]};
        Vector3 direction = light.Direction();
        const float length = std::sqrt(at.x * at.x + at.y * at.y + at.z * at.z);
        // A position at the origin has length 0 and gives no direction, so the old one stays.
        // Otherwise (0, 3, 4) has length 5 and gives (0, -0.6, -0.8).
        if (light.GetKind() == Light::Kind::Directional && length > 0)
            direction = {-at.x / length, -at.y / length, -at.z / length};
        light.SetPositionAndDirection(at, direction);
    }
    // Pushed even when no light was moved, so that every pop removes the entry of its own push.
    lights_.push_back(saved);
}

void PoseDevice::PopLight() {
    if (lights_.empty()) return;
    const SavedLight saved = lights_.back();
    lights_.pop_back();
    // The light count is tested again because the light may have left the viewport since the push.
    if (saved.moved && viewport_.LightCount() > 0)
        viewport_.GetLight(0)->SetPositionAndDirection(saved.position, saved.direction);
}

void PoseDevice::BeginScene() {
    drawn_ = kEmptyScreenRect;
    viewport_.BeginScene(true);
}

void PoseDevice::EndScene() { viewport_.EndScene(); }

void PoseDevice::DrawMesh(const WornMesh& mesh, const PoseMatrix& transform) {
    // The cast is unchecked: the pointer must be null or really a SkinInstance.
    const auto* skin = static_cast<const SkinInstance*>(mesh.mesh);
    RenderMesh* renderMesh = skin != nullptr ? skin->GetRenderMesh() : nullptr;
    if (renderMesh == nullptr) return;
    // Kept as a copy, since the next call overwrites the viewport's world transform.
    const Transform kept = viewport_.WorldTransform();
    viewport_.SetWorldTransform(TransformFromPose(transform));
    renderMesh->Draw(viewport_, 0);
    viewport_.SetWorldTransform(kept);
    MergeScreenRect(drawn_, renderMesh->ScreenRect());
    ++meshesDrawn_;
}

}  // namespace tova::chr
