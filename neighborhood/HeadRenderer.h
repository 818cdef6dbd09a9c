// A person's head drawn into a small picture for the portraits: the head's
// parts are drawn with the house view's 3D viewport into the corner of the
// game's shared 3D work buffer (200 x 200), the picture is cut out around
// the head, widened or heightened to the wanted shape and scaled to size.
// The work area and its depths are put back afterwards, so the view never
// sees the portrait.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/cRZRect.h"
#include "tarn/Transform.h"

class cGZBuffer;

// What the head renderer needs of the house view's 3D side.
class iHeadViewport {
public:
    virtual ~iHeadViewport() = default;
    // The shared 3D work buffer; null when there is none.
    virtual cGZBuffer* WorkBuffer() = 0;
    // The depths of an area of the work buffer, row by row.
    virtual bool ReadDepth(const cRZRect& area, std::vector<uint16_t>& out) = 0;
    virtual void WriteDepth(const cRZRect& area, const std::vector<uint16_t>& values) = 0;
    virtual void FillDepth(const cRZRect& area, uint16_t value) = 0;
    // The people device's screen-to-world transform and view direction.
    virtual Vector3 ScreenToWorld(float x, float y, float depth) = 0;
    virtual Vector3 ViewDirection() = 0;
    // The house view's zoom (1..3) and rotation (0..3).
    virtual int32_t Zoom() = 0;
    virtual int32_t Rotation() = 0;
    // The parts of the person's character bound under "HEAD".
    virtual int32_t CountHeadParts(uint32_t guid) = 0;
    virtual Vector4 GetAmbient() = 0;
    virtual void SetAmbient(const Vector4& colour) = 0;
    // A directional light added to the viewport; false when none was made.
    virtual bool AddDirectionalLight(const Vector3& direction) = 0;
    virtual void RemoveDirectionalLight() = 0;
    virtual bool BeginScene() = 0;
    virtual void EndScene() = 0;
    // Each head part at the current pose under the transform, render mode 0;
    // the part's own transform and mode are put back.
    virtual void DrawHeadParts(uint32_t guid, const Transform& transform) = 0;
};

struct HeadMargins {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
};

class HeadRenderer {
public:
    static constexpr int32_t kWorkSize = 200;
    // The rectangle the head fills at angles (0, 0).
    static constexpr cRZRect kHeadCrop{76, 45, 122, 125};

    // A new 16-bit picture in the screen format (one reference, the
    // caller's), or null.
    static cGZBuffer* NewPicture(int32_t width, int32_t height);
    // The model transform of the head at the anchor for the view's zoom and
    // rotation (points are row vectors: p x M).
    static Transform HeadTransform(float angle1, float angle2, int32_t zoom, int32_t rotation, const Vector3& anchor);
    // The transform a head is drawn with: HeadTransform after the turn that
    // stands our upright-modelled heads the way it expects.
    static Transform DrawTransform(float angle1, float angle2, int32_t zoom, int32_t rotation, const Vector3& anchor);
    // The light's direction: the view direction turned 20 degrees about y.
    static Vector3 LightDirection(const Vector3& viewDirection);
    // Widens or heightens the crop to the aspect width / height (the odd
    // pixel to the right or bottom), within the work area.
    static cRZRect FitAspect(const cRZRect& crop, int32_t width, int32_t height);
    // The crop of the drawn area without a given one: each empty band at the
    // edges less its margin when it is at least that wide; the whole area
    // when only background was drawn.
    static cRZRect FindCrop(cGZBuffer& work, uint16_t background, const HeadMargins& margins);

    explicit HeadRenderer(iHeadViewport& viewport) : mViewport(viewport) {}
    // A new width x height picture of the head (one reference, the
    // caller's), or null.
    cGZBuffer* RenderHeadImage(uint32_t guid, float angle1, float angle2, int32_t width, int32_t height,
                               const HeadMargins& margins, uint16_t background, const cRZRect* crop);

private:
    iHeadViewport& mViewport;
};
