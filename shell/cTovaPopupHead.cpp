/*
 * Draws a person's head into the house view's frame by way of the people device, which can only
 * draw into its own picture. The constructor installs a pointer tracker for the program and a
 * frame callback in the viewer. While the tracker is attached, the callback copies the view's
 * colour and depth into the device's picture, updates the tracker inside a device scene and copies
 * both back. DrawHeads is the tracker's way back into this class: it measures, places and draws
 * the meshes and leaves their farthest depth in mnHeadDepth.
 */
#include "shell/cTovaPopupHead.h"

#include <algorithm>
#include <cstring>

#include "character/CharacterBody.h"
#include "character/Dressing.h"
#include "character/RenderMesh.h"
#include "character/Skeleton.h"
#include "character/SkinInstance.h"
#include "character/Suit.h"
#include "character/Viewport3D.h"
#include "houseview/AnimDeviceSub.h"
#include "houseview/HouseViewPeople.h"
#include "houseview/HouseViewer.h"
#include "platform/Clock.h"
#include "simulation/people/CharacterData.h"
#include "simulation/people/PersonAnimator.h"
#include "simulation/people/PersonPopup.h"
#include "ui/graphics/cGZBuffer.h"
#include "ui/graphics/cGZBufferSurfaceW95DX.h"

namespace shell {

namespace {

constexpr const char* kPopupHeadBone = "HEAD";
// The largest side of a head in the menu, in the lot's units: with the
// tracker's scale it fills the menu's dead centre without reaching the
// items around it.
constexpr float kPopupHeadSize = 0.55f;

// Both pitches count 16-bit pixels, not bytes, so callers halve a surface's PitchBytes. Nothing is
// bounds-checked here: the caller must make sure that both sides hold the given rows and width.
void PopupHeadCopyRows(const uint16_t* from, int32_t fromPitch, uint16_t* to, int32_t toPitch, int32_t width,
                       int32_t rows) {
    for (int32_t y = 0; y < rows; ++y)
        std::memcpy(to + static_cast<ptrdiff_t>(y) * toPitch, from + static_cast<ptrdiff_t>(y) * fromPitch,
                    static_cast<size_t>(width) * 2);
}

// The mesh's box as the body last posed it: the head turns about its middle.
struct PopupHeadBox {
    Vector3 low, high;
    Vector3 Middle() const { return {(low.x + high.x) * 0.5f, (low.y + high.y) * 0.5f, (low.z + high.z) * 0.5f}; }
};

// Starts from the first vertex rather than from zero, so that a mesh away from the origin does not
// get a box stretched to reach it. A skin without vertices returns false and leaves the box as it
// was.
bool PopupHeadBoxOf(const tova::chr::SkinInstance& skin, PopupHeadBox& box) {
    const std::vector<platform::Soft3DVertex>& vertices = skin.Vertices();
    if (vertices.empty()) return false;
    box.low = box.high = {vertices[0].x, vertices[0].y, vertices[0].z};
    for (const platform::Soft3DVertex& v : vertices) {
        box.low = {std::min(box.low.x, v.x), std::min(box.low.y, v.y), std::min(box.low.z, v.z)};
        box.high = {std::max(box.high.x, v.x), std::max(box.high.y, v.y), std::max(box.high.z, v.z)};
    }
    return true;
}

// Scales the three colour channels and keeps the top byte. With factor 0.5, 0xFF804020 becomes
// 0xFF402010; with factor 2, the channel 0x80 would reach 256 and is held at 255, so it cannot
// spill into its neighbour.
uint32_t PopupHeadScaleAmbient(uint32_t argb, float factor) {
    uint32_t out = argb & 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8) {
        const auto channel = static_cast<float>((argb >> shift) & 0xFF) * factor;
        out |= static_cast<uint32_t>(std::clamp(channel, 0.0f, 255.0f)) << shift;
    }
    return out;
}

}  // namespace

cTovaPopupHead::cTovaPopupHead(tova::HouseViewer& viewer, tova::HouseViewPeople* people,
                               const cIGZKeyboard* keyboard)
    : mViewer(viewer), mpPeople(people) {
    // The tracker must exist before the frame callback is installed, because DrawFrame uses
    // mpTracker without a null check.
    mpTracker = std::make_unique<tova::PointerTracker>(static_cast<const iMillisecondClock&>(*this), keyboard, this);
    tova::SetPointerTracker(mpTracker.get());
    mViewer.SetPopupHead([this](std::vector<uint16_t>& colour, std::vector<uint16_t>& depth) { DrawFrame(colour, depth); });
}

cTovaPopupHead::~cTovaPopupHead() {
    // The callback captures this object, so it is taken out before the members go. The program's
    // tracker is cleared only if it is still this one; a tracker installed since then stays in
    // place.
    mViewer.SetPopupHead(nullptr);
    if (tova::GetPointerTracker() == mpTracker.get()) {
        mpTracker->Detach();
        tova::SetPointerTracker(nullptr);
    }
}

uint32_t cTovaPopupHead::Milliseconds() const { return platform::TimeMs(); }

int32_t cTovaPopupHead::GetZoom() const { return mViewer.GetZoom(); }

int32_t cTovaPopupHead::GetViewRotation() const { return mViewer.GetRotation(); }

// Without a people device the answer is the origin.
Vector3 cTovaPopupHead::ScreenTo3D(int32_t x, int32_t y, int32_t z) const {
    float out[3] = {};
    if (mpPeople != nullptr)
        mpPeople->ScreenToWorld(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z), out);
    return {out[0], out[1], out[2]};
}

// The result runs from 0 to bound - 1, and is 0 for a bound of zero or less, though the sequence
// still moves on. The state must start nonzero: a zero would stay zero through every shift and
// xor.
int32_t cTovaPopupHead::Random(int32_t bound) {
    // A small generator of its own: the wobble must not move the
    // simulation's random sequence.
    mnRandom ^= mnRandom << 13;
    mnRandom ^= mnRandom >> 17;
    mnRandom ^= mnRandom << 5;
    return bound > 0 ? static_cast<int32_t>(mnRandom % static_cast<uint32_t>(bound)) : 0;
}

// Works in two passes, since the scale and the middle depend on all the head's meshes together:
// the first collects them and their common box, the second draws them with one shared transform.
// The target must be the Viewport3D that DrawFrame hands to the tracker, as the cast cannot check
// it.
void cTovaPopupHead::DrawHeads(tova::PersonAnimator& data, const Transform& transform, float lighting,
                               void* target) {
    auto* body = dynamic_cast<tova::chr::CharacterBody*>(data.GetBody());
    auto* viewport = static_cast<Viewport3D*>(target);
    if (body == nullptr || viewport == nullptr || body->GetSkeleton() == nullptr || mpPeople == nullptr) return;
    // Every mesh on the head (a hat too), and the box they make together.
    std::vector<RenderMesh*> meshes;
    PopupHeadBox all;
    for (const tova::chr::Dressing* dressing : body->GetSkeleton()->Dressings()) {
        for (const tova::chr::Dressing::Attachment& a : dressing->Attachments()) {
            if (a.skin == nullptr || a.skin->boneName != kPopupHeadBone || a.instance == nullptr) continue;
            auto* mesh = static_cast<RenderMesh*>(a.instance->GetRenderMesh());
            PopupHeadBox box;
            if (mesh == nullptr || !PopupHeadBoxOf(*a.instance, box)) continue;
            // The first mesh sets the common box outright; later ones only widen it. The box is
            // not used unless at least one mesh was collected.
            if (meshes.empty()) all = box;
            all.low = {std::min(all.low.x, box.low.x), std::min(all.low.y, box.low.y), std::min(all.low.z, box.low.z)};
            all.high = {std::max(all.high.x, box.high.x), std::max(all.high.y, box.high.y),
                        std::max(all.high.z, box.high.z)};
            meshes.push_back(mesh);
        }
    }
    if (meshes.empty()) return;
    // Every head shows at one size in the menu, whatever its model's, and
    // turns about its middle.
    const Vector3 middle = all.Middle();
    const float side = std::max({all.high.x - all.low.x, all.high.y - all.low.y, all.high.z - all.low.z});
    // The order matters: the middle is moved to the origin first, so that the scale and the
    // tracker's turn both act about it. A largest side of 1.1 is scaled by 0.55 / 1.1 = 0.5; a box
    // with no extent skips the scale, which would divide by zero.
    Transform placed = MakeTranslationTransform(-middle.x, -middle.y, -middle.z);
    if (side > 0) placed = MultiplyTransforms(placed, MakeScaleTransform(kPopupHeadSize / side));
    placed = MultiplyTransforms(placed, transform);
    // Where the head lands on the screen, and its farthest depth.
    int32_t left = mViewer.Width(), top = mViewer.Height(), right = 0, bottom = 0, farthest = -1;
    // Once turned, any of the eight corners may be the outermost, so all are projected. The bits
    // of the counter pick the sides: corner 5 (binary 101) is high x, low y, high z. The margins
    // allow for the cut to whole pixels, with right and bottom exclusive: a corner at x = 10.7
    // gives left 9 and right 12.
    for (int corner = 0; corner < 8; ++corner) {
        const Vector3 at{(corner & 1) ? all.high.x : all.low.x, (corner & 2) ? all.high.y : all.low.y,
                         (corner & 4) ? all.high.z : all.low.z};
        const Vector3 p = TransformPoint3(at, placed);
        const float world[3] = {p.x, p.y, p.z};
        float screen[3] = {};
        mpPeople->WorldToScreen(world, screen);
        left = std::min(left, static_cast<int32_t>(screen[0]) - 1);
        top = std::min(top, static_cast<int32_t>(screen[1]) - 1);
        right = std::max(right, static_cast<int32_t>(screen[0]) + 2);
        bottom = std::max(bottom, static_cast<int32_t>(screen[1]) + 2);
        farthest = std::max(farthest, static_cast<int32_t>(screen[2]) + 1);
    }
    // Capped one below the 16-bit maximum, so that the depth plus one written below still fits in
    // a uint16_t.
    mnHeadDepth = std::min(farthest, 0xFFFE);
    // The head stands in front of the scene: under it, and in the square its
    // shadow covers, the scene's depth goes behind the head's.
    platform::Surface* depth = mpPeople->DepthBuffer();
    if (depth == nullptr) return;
    const int32_t r = mViewer.GetPopupRadius();
    const int32_t cx = (left + right) / 2, cy = (top + bottom) / 2;
    // The area is the larger of the head's rectangle and the square of the popup radius about its
    // centre, cut to the depth buffer. With left 100, right 140 and a radius of 60, the centre is
    // 120 and the columns run from 60 up to 180.
    left = std::max(std::min(left, cx - r), 0);
    top = std::max(std::min(top, cy - r), 0);
    right = std::min(std::max(right, cx + r), depth->Width());
    bottom = std::min(std::max(bottom, cy + r), depth->Height());
    for (int32_t y = top; y < bottom; ++y) {
        auto* row = reinterpret_cast<uint16_t*>(depth->Pixels() + static_cast<ptrdiff_t>(y) * depth->PitchBytes());
        // Taking the maximum only ever pushes depth back: for a head at 500, a scene pixel at 300
        // becomes 501 and one at 900 keeps its value.
        for (int32_t x = left; x < right; ++x) row[x] = std::max(row[x], static_cast<uint16_t>(mnHeadDepth + 1));
    }
    // The viewport is shared with the people device's other drawing, so its world transform and
    // ambient light are kept here and put back after the meshes.
    const Transform kept = viewport->WorldTransform();
    const uint32_t ambient = viewport->GetAmbientRGBA();
    viewport->SetAmbientRGBA(PopupHeadScaleAmbient(ambient, lighting));
    viewport->SetWorldTransform(MultiplyTransforms(placed, mpPeople->PeopleToDevice()));
    for (RenderMesh* mesh : meshes) {
        mesh->Draw(*viewport, 0);
        ++mnHeadsDrawn;
    }
    viewport->SetWorldTransform(kept);
    viewport->SetAmbientRGBA(ambient);
}

// Both vectors hold the view's rows packed without padding, one 16-bit value a pixel. The counters
// are cleared before the first return, so a frame without an attached tracker reports no heads and
// no depth.
void cTovaPopupHead::DrawFrame(std::vector<uint16_t>& colour, std::vector<uint16_t>& depth) {
    mnHeadsDrawn = 0;
    mnHeadDepth = 0;
    if (!mpTracker->IsAttached()) return;
    Viewport3D* viewport = mpPeople != nullptr && mpPeople->IsReady() ? mpPeople->Device().GetViewport() : nullptr;
    cGZBuffer* picture = mpPeople != nullptr ? mpPeople->Picture() : nullptr;
    const int32_t width = mViewer.Width();
    const size_t size = static_cast<size_t>(width) * static_cast<size_t>(mViewer.Height());
    // The row copies below trust these sizes, so any mismatch between the view, the device's
    // picture and the two vectors must end here.
    if (viewport == nullptr || picture == nullptr || picture->GetDepthBuffer() == nullptr ||
        picture->Width() != width || picture->Height() != mViewer.Height() || colour.size() != size ||
        depth.size() != size || mpPeople->Viewer() != &mViewer) {
        // Nowhere to draw: the head's place is still kept for the shadow.
        mpTracker->Update(nullptr);
        return;
    }
    // The device draws into its own picture: the view goes in and comes
    // back out with the head.
    platform::Surface& into = *picture->GetSurface()->Surface();
    platform::Surface& intoDepth = *picture->GetDepthBuffer()->GetSurface()->Surface();
    // Rows below the viewport's bottom edge are not copied either way and keep what the view drew.
    const int32_t rows = std::min(mViewer.Height(), viewport->ScreenRect().bottom);
    auto* bits = reinterpret_cast<uint16_t*>(into.Pixels());
    auto* depthBits = reinterpret_cast<uint16_t*>(intoDepth.Pixels());
    PopupHeadCopyRows(colour.data(), width, bits, into.PitchBytes() / 2, width, rows);
    PopupHeadCopyRows(depth.data(), width, depthBits, intoDepth.PitchBytes() / 2, width, rows);
    // If the scene does not begin, the tracker is not updated and the rows go back as they came.
    if (viewport->BeginScene(true) == 0) {
        mpTracker->Update(viewport);
        viewport->EndScene();
    }
    PopupHeadCopyRows(bits, into.PitchBytes() / 2, colour.data(), width, width, rows);
    PopupHeadCopyRows(depthBits, intoDepth.PitchBytes() / 2, depth.data(), width, width, rows);
}

}  // namespace shell
