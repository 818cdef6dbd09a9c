/*
 * Draws a head into the top left 200 x 200 pixels of the shared work buffer, then cuts and scales
 * that area into a new picture. RenderHeadImage drives the rest: it saves colours and depths,
 * clears them, draws under a composed transform and a temporary light, picks the crop, copies it
 * out and restores the area. The cut has to happen before the restore, because both use the same
 * pixels. The transform, light and crop helpers are static and keep no state between calls.
 */
#include "neighborhood/HeadRenderer.h"

#include <cmath>

#include "ui/graphics/cGZBuffer.h"

namespace {

constexpr float kHeadTiltOffset = 0.15707964f;  // 0.05 x pi
constexpr float kQuarterTurn = 1.5707964f;
constexpr float kLightTurn = 0.34906587f;
constexpr float kHeadUprightTurn = 3.1415927f;

// Points are row vectors, so in a product a x b the transform a acts first. The order of the
// factors in HeadTransform and DrawTransform therefore reads as the order of the steps.
Transform HeadMultiply(const Transform& a, const Transform& b) {
    Transform out;
    out.kind = kTransformGeneral;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            float sum = 0;
            for (int k = 0; k < 4; ++k) sum += a.m[r][k] * b.m[k][c];
            out.m[r][c] = sum;
        }
    return out;
}

// Writes just the four entries that differ from the identity, and so relies on a default Transform
// being the identity.
Transform HeadRotateY(float t) {
    Transform m;
    m.kind = kTransformGeneral;
    m.m[0][0] = std::cos(t);
    m.m[0][2] = -std::sin(t);
    m.m[2][0] = std::sin(t);
    m.m[2][2] = std::cos(t);
    return m;
}

Transform HeadRotateZ(float t) {
    Transform m;
    m.kind = kTransformGeneral;
    m.m[0][0] = std::cos(t);
    m.m[0][1] = std::sin(t);
    m.m[1][0] = -std::sin(t);
    m.m[1][1] = std::cos(t);
    return m;
}

}  // namespace

cGZBuffer* HeadRenderer::NewPicture(int32_t width, int32_t height) {
    auto* buffer = new cGZBuffer;
    if (!buffer->Init(width, height, cGZBuffer::GetScreenFormat(), 16, nullptr, 0, 0)) {
        // No reference has been taken yet, so a buffer that failed to initialise is deleted
        // directly; from AddRef on it is given up with Release.
        delete buffer;
        return nullptr;
    }
    buffer->AddRef();
    return buffer;
}

Transform HeadRenderer::HeadTransform(float angle1, float angle2, int32_t zoom, int32_t rotation,
                                      const Vector3& anchor) {
    Transform scale;
    scale.kind = kTransformGeneral;
    // Zoom is clamped to 1..3 and each step halves the size: the scale is 15, 7.5 or 3.75.
    const float s = 30.0f / static_cast<float>(1 << (zoom < 1 ? 1 : zoom > 3 ? 3 : zoom));
    scale.m[0][0] = scale.m[1][1] = scale.m[2][2] = s;
    Transform move;
    move.kind = kTransformGeneral;
    move.m[3][0] = anchor.x;
    move.m[3][1] = anchor.y;
    move.m[3][2] = anchor.z;
    // The half step aims between the quarter turns: rotation 0 gives -45 degrees, 1 gives 45, 2
    // gives 135 and 3 gives 225.
    const float turn = (static_cast<float>(rotation) - 0.5f) * kQuarterTurn;
    Transform m = HeadMultiply(scale, HeadRotateY(angle1 + kHeadTiltOffset));
    m = HeadMultiply(m, HeadRotateZ(kQuarterTurn));
    m = HeadMultiply(m, HeadRotateY(angle2 - turn));
    // The move comes last, so scaling and turning happen about the model's origin and leave the
    // anchor where it is.
    return HeadMultiply(m, move);
}

Transform HeadRenderer::DrawTransform(float angle1, float angle2, int32_t zoom, int32_t rotation,
                                      const Vector3& anchor) {
    // Our heads are modelled with the crown along their bone's y axis, the
    // other way up from what the portrait turn expects: a half turn about the
    // view axis first stands them upright.
    return HeadMultiply(HeadRotateZ(kHeadUprightTurn), HeadTransform(angle1, angle2, zoom, rotation, anchor));
}

Vector3 HeadRenderer::LightDirection(const Vector3& v) {
    // Just the 3 x 3 part is applied, as a direction has no position to move.
    const Transform r = HeadRotateY(kLightTurn);
    return {v.x * r.m[0][0] + v.y * r.m[1][0] + v.z * r.m[2][0], v.x * r.m[0][1] + v.y * r.m[1][1] + v.z * r.m[2][1],
            v.x * r.m[0][2] + v.y * r.m[1][2] + v.z * r.m[2][2]};
}

// Grows the shorter side about the middle and leaves the other alone. For a square picture the
// crop 76, 45, 122, 125 is 46 x 80, so 34 columns are added, 17 on each side, giving 59 to 139. An
// empty crop or size comes back unchanged.
cRZRect HeadRenderer::FitAspect(const cRZRect& crop, int32_t width, int32_t height) {
    cRZRect out = crop;
    const int32_t w = crop.right - crop.left, h = crop.bottom - crop.top;
    if (w <= 0 || h <= 0 || width <= 0 || height <= 0) return out;
    const double aspect = static_cast<double>(width) / height;
    const double have = static_cast<double>(w) / h;
    if (have > aspect) {
        int32_t target = static_cast<int32_t>(w / aspect + 0.5);
        // A side can't outgrow the work area, so a very narrow or wide shape may stop short of the
        // wanted aspect.
        if (target > kWorkSize) target = kWorkSize;
        const int32_t d = target - h;
        out.top -= d / 2;
        out.bottom += d - d / 2;
    } else if (have < aspect) {
        int32_t target = static_cast<int32_t>(h * aspect + 0.5);
        if (target > kWorkSize) target = kWorkSize;
        const int32_t d = target - w;
        out.left -= d / 2;
        out.right += d - d / 2;
    }
    // Growing about the middle may pass an edge: slide back inside.
    if (out.left < 0) { out.right -= out.left; out.left = 0; }
    if (out.top < 0) { out.bottom -= out.top; out.top = 0; }
    if (out.right > kWorkSize) { out.left -= out.right - kWorkSize; out.right = kWorkSize; }
    if (out.bottom > kWorkSize) { out.top -= out.bottom - kWorkSize; out.bottom = kWorkSize; }
    if (out.left < 0) out.left = 0;
    if (out.top < 0) out.top = 0;
    return out;
}

cRZRect HeadRenderer::FindCrop(cGZBuffer& work, uint16_t background, const HeadMargins& margins) {
    const cRZRect whole{0, 0, kWorkSize, kWorkSize};
    if (!work.Lock(64)) return whole;
    const uint16_t* bits = work.GetBits();
    // The pitch is in bytes and the pixels are 16 bits, hence the halving.
    const size_t pitch = static_cast<size_t>(work.GetPitch()) / 2;
    auto drawn = [&](int32_t x, int32_t y) { return bits[static_cast<size_t>(y) * pitch + static_cast<size_t>(x)] != background; };
    int32_t left = kWorkSize, right = -1, top = kWorkSize, bottom = -1;
    for (int32_t y = 0; y < kWorkSize; ++y)
        for (int32_t x = 0; x < kWorkSize; ++x)
            if (drawn(x, y)) {
                if (x < left) left = x;
                if (x > right) right = x;
                if (y < top) top = y;
                if (y > bottom) bottom = y;
            }
    work.Unlock(64);
    // No pixel differed from the background, so the bounds were never set.
    if (right < 0) return whole;
    // With a margin of 4, an empty band of 10 shrinks to 6, while a band of 3 is narrower than the
    // margin and stays 3.
    auto less = [](int32_t band, int32_t margin) { return band >= margin ? band - margin : band; };
    const int32_t leftBand = less(left, margins.left), topBand = less(top, margins.top);
    const int32_t rightBand = less(kWorkSize - 1 - right, margins.right);
    const int32_t bottomBand = less(kWorkSize - 1 - bottom, margins.bottom);
    // Right and bottom are one past the last pixel: with right at 150 and no margin the band is 49
    // and the edge is 151.
    return {leftBand, topBand, kWorkSize - rightBand, kWorkSize - bottomBand};
}

cGZBuffer* HeadRenderer::RenderHeadImage(uint32_t guid, float angle1, float angle2, int32_t width, int32_t height,
                                         const HeadMargins& margins, uint16_t background, const cRZRect* crop) {
    cGZBuffer* work = mViewport.WorkBuffer();
    if (!work || width <= 0 || height <= 0 || work->Width() < kWorkSize || work->Height() < kWorkSize) return nullptr;
    const cRZRect area{0, 0, kWorkSize, kWorkSize};

    // Keep the work area and its depths to put back on every way out.
    cGZBuffer* saved = NewPicture(kWorkSize, kWorkSize);
    if (saved) saved->BlitRaw(*work, area, area);
    std::vector<uint16_t> savedDepth;
    const bool haveDepth = mViewport.ReadDepth(area, savedDepth);
    // Must run exactly once on each way out after the save, since it also releases the saved
    // picture.
    auto restore = [&] {
        if (saved) {
            work->BlitRaw(*saved, area, area);
            saved->Release();
        }
        if (haveDepth) mViewport.WriteDepth(area, savedDepth);
    };

    work->FillRect4Unclipped(background, 0, 0, kWorkSize, kWorkSize);
    mViewport.FillDepth(area, 65535);
    if (mViewport.CountHeadParts(guid) <= 0) {
        restore();
        return nullptr;
    }
    // The point (100, 100) is the middle of the work area, so the head lands there whatever the
    // view shows.
    const Vector3 anchor = mViewport.ScreenToWorld(100.0f, 100.0f, 32767.0f);
    const Transform m = DrawTransform(angle1, angle2, mViewport.Zoom(), mViewport.Rotation(), anchor);

    const Vector4 ambient = mViewport.GetAmbient();
    mViewport.SetAmbient({1, 1, 1, 1});
    const bool lit = mViewport.AddDirectionalLight(LightDirection(mViewport.ViewDirection()));
    // If the scene can't begin, the area stays plain background and a picture of that is still
    // returned.
    if (mViewport.BeginScene()) {
        mViewport.DrawHeadParts(guid, m);
        mViewport.EndScene();
    }
    if (lit) mViewport.RemoveDirectionalLight();
    mViewport.SetAmbient(ambient);

    // A crop from the caller wins; otherwise the drawn pixels are searched, which works only while
    // the portrait is still in the work buffer.
    const cRZRect cut = FitAspect(crop ? *crop : FindCrop(*work, background, margins), width, height);
    cGZBuffer* out = NewPicture(width, height);
    if (out && !out->StretchBlit(*work, cut, cRZRect{0, 0, width, height})) {
        out->Release();
        out = nullptr;
    }
    restore();
    return out;
}
