/*
 * Draws people in 3D into a borrowed work buffer through a borrowed viewport. BodyOf builds one
 * dressed body and keeps it; head drawing, part counting, web bodies and previews share it. Head
 * drawing is left to the caller's steps: take the work buffer, which aims the view, set the light
 * and ambient, then call DrawHeadParts between BeginScene and EndScene. Whole bodies go through
 * DrawStanding, which does its own scene, copies the result into a new picture and puts the work
 * buffer's pixels and depths back.
 */
#include "neighborhood/PersonViewport.h"

#include <algorithm>
#include <cmath>

#include "character/CharacterBody.h"
#include "character/CharacterLibrary.h"
#include "character/Dressing.h"
#include "character/Light.h"
#include "character/RenderMesh.h"
#include "character/Skeleton.h"
#include "character/SkinInstance.h"
#include "character/Viewport3D.h"
#include "gamedata/BodyStrings.h"
#include "resfile/StringSet.h"
#include "ui/graphics/cGZBuffer.h"

namespace {

// The body strings that dress a person: skeleton (1), body, head and the
// two plain hands.
constexpr int kPersonViewportSuits[] = {2, 3, 18, 19};
constexpr uint32_t kPersonViewportLock = cGZBuffer::kLockPixelAccess;
// The head's pictures were laid out for heads bound with the bone running
// up the neck along x; ours stand with y up. The head is also turned about
// a point just above the neck, so that the face sits in the upper part of
// the crop with the hair clear of its top, and our heads are smaller than
// the crop expects. Bodies are in world units, 3.28 to the metre.
constexpr float kPersonViewportUnitsPerMetre = 3.28f;
constexpr float kPersonViewportHeadLift = 0.04f * kPersonViewportUnitsPerMetre;
// Metres to the crop's size: a head 0.25 m tall is 0.82 units high and comes out as 0.5625.
constexpr float kPersonViewportHeadScale = 2.25f / kPersonViewportUnitsPerMetre;

// Starts at the bone itself and climbs, so parts bound to HEAD or to a bone below it count; a null
// bone gives false.
bool PersonViewportBoundUnderHead(const tova::Bone* bone) {
    for (; bone; bone = bone->Parent())
        if (bone->Name() == "HEAD") return true;
    return false;
}

// A skeleton's head height at rest: the bones' rest offsets up from the
// root; 0 without a head.
float PersonViewportRestHeadHeight(const tova::Skeleton* skeleton) {
    // Adds only the y offsets and applies no rotations: a head 0.5 above a neck 0.3 above a root
    // at 2.5 gives 3.3.
    const tova::Bone* bone = skeleton ? skeleton->FindBone("HEAD") : nullptr;
    float height = 0;
    for (; bone; bone = bone->Parent()) height += bone->translation.y;
    return height;
}

// The work area and its depths, put back when this goes.
class PersonViewportKeep {
public:
    // Must be made before the area is painted. The copy reaches from 0,0 to the area's far corner,
    // so the area has the same coordinates in both buffers.
    PersonViewportKeep(cGZBuffer& work, iHeadViewport& viewport, const cRZRect& area)
        : mWork(work), mViewport(viewport), mArea(area) {
        mColour = HeadRenderer::NewPicture(area.right, area.bottom);
        if (mColour) mColour->BlitRaw(work, area, area);
        mHaveDepth = viewport.ReadDepth(area, mDepth);
    }
    // Runs on every way out of the drawing method. Colour and depth go back independently, each
    // only if its saving worked.
    ~PersonViewportKeep() {
        if (mColour) {
            mWork.BlitRaw(*mColour, mArea, mArea);
            mColour->Release();
        }
        if (mHaveDepth) mViewport.WriteDepth(mArea, mDepth);
    }
    // A copy would release the saved picture a second time.
    PersonViewportKeep(const PersonViewportKeep&) = delete;
    PersonViewportKeep& operator=(const PersonViewportKeep&) = delete;

private:
    cGZBuffer& mWork;
    iHeadViewport& mViewport;
    cRZRect mArea;
    cGZBuffer* mColour = nullptr;
    std::vector<uint16_t> mDepth;
    bool mHaveDepth = false;
};

}  // namespace

// Work buffer, viewport and library are held by reference and must outlive this object.
cPersonViewport::cPersonViewport(cGZBuffer& work, Viewport3D& viewport, tova::CharacterLibrary& library,
                                 BodyStringsOf bodyStrings, ViewSource view)
    : mWork(work), mViewport(viewport), mLibrary(library), mBodyStrings(std::move(bodyStrings)), mView(std::move(view)) {}

// The viewport lives on after this object, so the light is taken out of it first.
cPersonViewport::~cPersonViewport() { RemoveDirectionalLight(); }

void cPersonViewport::Aim() {
    if (mView.aim) mView.aim(Zoom(), Rotation());
}

// Aims first, so what the caller draws next uses the current zoom and rotation.
cGZBuffer* cPersonViewport::WorkBuffer() {
    Aim();
    return &mWork;
}

// On failure `out` is left as it was; the area must lie wholly inside the depth buffer.
bool cPersonViewport::ReadDepth(const cRZRect& area, std::vector<uint16_t>& out) {
    cGZBuffer* depth = mWork.GetDepthBuffer();
    if (!depth || area.left < 0 || area.top < 0 || area.right > depth->Width() || area.bottom > depth->Height() ||
        !depth->Lock(kPersonViewportLock))
        return false;
    // The pitch is in bytes and depths are 16-bit: 1280 bytes make a step of 640 values.
    const size_t pitch = static_cast<size_t>(depth->GetPitch()) / 2;
    const uint16_t* bits = depth->GetBits();
    out.clear();
    for (int32_t y = area.top; y < area.bottom; ++y)
        out.insert(out.end(), bits + y * pitch + area.left, bits + y * pitch + area.right);
    depth->Unlock(kPersonViewportLock);
    return true;
}

// Takes rows packed without gaps, as ReadDepth gives them. Too few values, or an area reaching
// outside the buffer, writes nothing.
void cPersonViewport::WriteDepth(const cRZRect& area, const std::vector<uint16_t>& values) {
    cGZBuffer* depth = mWork.GetDepthBuffer();
    const auto width = static_cast<size_t>(std::max(0, area.right - area.left));
    if (!depth || area.left < 0 || area.top < 0 || area.right > depth->Width() || area.bottom > depth->Height() ||
        values.size() < width * static_cast<size_t>(std::max(0, area.bottom - area.top)) ||
        !depth->Lock(kPersonViewportLock))
        return;
    const size_t pitch = static_cast<size_t>(depth->GetPitch()) / 2;
    uint16_t* bits = depth->GetBits();
    // With an area from 10,5 to 14,8, row 6 takes values 4 to 7 and puts them at columns 10 to 13.
    for (int32_t y = area.top; y < area.bottom; ++y)
        std::copy_n(values.begin() + static_cast<ptrdiff_t>((y - area.top) * width), width, bits + y * pitch + area.left);
    depth->Unlock(kPersonViewportLock);
}

void cPersonViewport::FillDepth(const cRZRect& area, uint16_t value) {
    const size_t count = static_cast<size_t>(std::max(0, area.right - area.left)) *
                         static_cast<size_t>(std::max(0, area.bottom - area.top));
    WriteDepth(area, std::vector<uint16_t>(count, value));
}

// Undoes view and projection for a pixel and a 16-bit depth. Every failure gives the origin, which
// a caller can't tell from a real point there; DrawStanding notices because its two points then
// coincide.
Vector3 cPersonViewport::ScreenToWorld(float x, float y, float depth) {
    // Points are row vectors, so the view comes first and the projection second.
    Transform toClip = MultiplyTransforms(mViewport.ViewTransform(), mViewport.ProjectionTransform());
    Transform back;
    try {
        Invert(toClip.m, back.m);
    } catch (const char*) {
        return {};
    }
    back.kind = kTransformGeneral;
    const cRZRect& r = mViewport.ScreenRect();
    const float halfW = static_cast<float>(r.right - r.left) * 0.5f, halfH = static_cast<float>(r.bottom - r.top) * 0.5f;
    if (halfW <= 0 || halfH <= 0) return {};
    // Screen rows run down while clip space runs up, hence the flipped y. On an 800 x 600 view at
    // 0,0, pixel 400,300 becomes 0,0 and pixel 800,0 becomes 1,1.
    const Vector4 clip{(x - static_cast<float>(r.left)) / halfW - 1.0f, 1.0f - (y - static_cast<float>(r.top)) / halfH,
                       depth / 65535.0f, 1.0f};
    const Vector4 p = TransformPoint4(clip, back);
    if (std::fabs(p.w) < 1e-30f) return {};
    return {p.x / p.w, p.y / p.w, p.z / p.w};
}

// The view matrix's third column is the world direction in which camera depth changes; a zero
// column falls back to +z.
Vector3 cPersonViewport::ViewDirection() {
    const Transform& v = mViewport.ViewTransform();
    Vector3 d{v.m[0][2], v.m[1][2], v.m[2][2]};
    const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    return length > 0 ? Vector3{d.x / length, d.y / length, d.z / length} : Vector3{0, 0, 1};
}

// Zoom 2 without a source; others are held in range, so 0 becomes 1 and 5 becomes 3.
int32_t cPersonViewport::Zoom() { return std::clamp(mView.zoom ? mView.zoom() : 2, 1, 3); }

// The mask wraps quarter turns: 5 becomes 1 and -1 becomes 3.
int32_t cPersonViewport::Rotation() { return (mView.rotation ? mView.rotation() : 0) & 3; }

// The body stays owned here, and the pointer lasts only until another person, pose or outfit is
// asked for or RenderPersonBody drops it. `now` counts only when a body is built; a kept one goes
// on from its earlier start.
tova::chr::CharacterBody* cPersonViewport::BodyOf(uint32_t guid, const std::string& pose, int32_t now) {
    StringSet* strings = mBodyStrings ? mBodyStrings(guid) : nullptr;
    if (!strings) return nullptr;
    std::string key = std::to_string(guid) + "|" + pose;
    // The dressing strings are part of the key, so a change of clothes, head or skeleton builds
    // the body again.
    for (int entry : {1, 2, 3, 18, 19}) key += "|" + tova::BodyStrings::Get(*strings, entry);
    if (mBody && key == mBodyKey) return mBody.get();
    // Dropped before building, so a failed build leaves nothing behind under the old key and the
    // next call tries again.
    mBody.reset();
    mBodyKey.clear();
    auto body = std::make_unique<tova::chr::CharacterBody>(mLibrary, mViewport.GetDevice());
    // A pose the library lacks becomes an empty skill name; the head methods pass an empty pose on
    // purpose.
    const std::string skill = mLibrary.GetSkill(pose) ? pose : std::string();
    if (body->Init(nullptr, tova::BodyStrings::Get(*strings, 1), "", skill, now) != 0 || !body->GetSkeleton())
        return nullptr;
    for (int entry : kPersonViewportSuits) {
        std::string suit, texture;
        tova::BodyStrings::SplitEntry(*strings, entry, suit, texture, false);
        // Only what follows an equals sign names the texture: "a=b" gives "b", while "b" alone
        // stays "b".
        const size_t sign = texture.find('=');
        if (!suit.empty()) body->AddDressing(suit, sign == std::string::npos ? texture : texture.substr(sign + 1), 0);
    }
    // Faces and figures drawn apart are kept in the people's files and shown
    // beside pictures made elsewhere: they are drawn by texture alone, the
    // same whatever the character detail of the game that draws them.
    body->SetMeshRenderMode(0);
    mBody = std::move(body);
    mBodyKey = key;
    return mBody.get();
}

// Counts by the same tests DrawHeadParts draws by, and shares its empty-pose body, so counting
// first costs no second build. 0 also means no body could be made.
int32_t cPersonViewport::CountHeadParts(uint32_t guid) {
    tova::chr::CharacterBody* body = BodyOf(guid, "", 0);
    if (!body) return 0;
    int32_t count = 0;
    for (const tova::chr::Dressing* dressing : body->GetSkeleton()->Dressings())
        for (const auto& part : dressing->Attachments())
            if (PersonViewportBoundUnderHead(part.bone) && part.instance && part.instance->GetRenderMesh()) ++count;
    return count;
}

// Unpacks alpha, red, green, blue from the top byte down into x red, y green, z blue, w alpha, the
// order SetAmbient takes. 0xFF804020 gives about 0.50, 0.25, 0.13 and 1.
Vector4 cPersonViewport::GetAmbient() {
    const uint32_t argb = mViewport.GetAmbientRGBA();
    auto part = [argb](int shift) { return static_cast<float>((argb >> shift) & 0xFF) / 255.0f; };
    return {part(16), part(8), part(0), part(24)};
}

void cPersonViewport::SetAmbient(const Vector4& colour) { mViewport.SetAmbientColor(colour.x, colour.y, colour.z, colour.w); }

// Holds one light at a time. The earlier one goes first, so after a failure there is none at all.
bool cPersonViewport::AddDirectionalLight(const Vector3& direction) {
    RemoveDirectionalLight();
    auto* light = new DirectionalLight;
    light->SetDirection(direction);
    if (mViewport.AddLight(light) != 0) {
        light->Release();
        return false;
    }
    mLight = light;  // ours and the viewport's reference
    return true;
}

// Does nothing without a light, so it may be called at any time. Our reference is released only
// after the viewport has let go of the light.
void cPersonViewport::RemoveDirectionalLight() {
    if (!mLight) return;
    mViewport.RemoveLight(mLight);
    mLight->Release();
    mLight = nullptr;
}

// The viewport reports success as 0; EndScene belongs only after a true result.
bool cPersonViewport::BeginScene() { return mViewport.BeginScene(true) == 0; }

void cPersonViewport::EndScene() { mViewport.EndScene(); }

// Needs an open scene. Draws nothing when the person has no body or no HEAD bone.
void cPersonViewport::DrawHeadParts(uint32_t guid, const Transform& transform) {
    tova::chr::CharacterBody* body = BodyOf(guid, "", 0);
    tova::Bone* head = body ? body->GetSkeleton()->FindBone("HEAD") : nullptr;
    if (!head) return;
    // Posed at the origin at time 0, so the head position read below is in the body's own space;
    // reading it before the update would give a stale pivot.
    body->Update(kIdentityTransform, 0);
    body->DeformSkins();
    const Vector3 pivot = head->worldTranslation;
    // Brings the turning point to the origin first, so the quarter turn and the scaling leave it
    // in place. The caller's transform comes last and so works on a head already laid out for the
    // crop.
    Transform frame = MakeTranslationTransform(-pivot.x, -pivot.y - kPersonViewportHeadLift, -pivot.z);
    frame = MultiplyTransforms(frame, MakeRotationMatrix(2, 1.5707964f));
    frame = MultiplyTransforms(frame, MakeScaleTransform(kPersonViewportHeadScale));
    frame = MultiplyTransforms(frame, transform);
    for (const tova::chr::Dressing* dressing : body->GetSkeleton()->Dressings())
        for (const auto& part : dressing->Attachments()) {
            RenderMesh* mesh = part.instance ? part.instance->GetRenderMesh() : nullptr;
            if (!mesh || !PersonViewportBoundUnderHead(part.bone)) continue;
            // The mesh belongs to the kept body; without putting its transform back, the next
            // drawing would add the frame a second time.
            const Transform kept = mesh->GetTransform();
            mesh->SetTransform(MultiplyTransforms(kept, frame));
            mesh->Render(mViewport, 0);
            mesh->SetTransform(kept);
        }
}

// A head at rest height 3.5 against a grown-up's 5 gives 0.7. Taller people and missing skeletons
// give 1.
float cPersonViewport::StatureShare(const tova::chr::CharacterBody& body) {
    const tova::Skeleton* own = body.GetSkeleton();
    const float mine = own ? PersonViewportRestHeadHeight(mLibrary.GetSkeleton(own->name)) : 0;
    const float grown = PersonViewportRestHeadHeight(mLibrary.GetSkeleton(kGrownUpSkeleton));
    return mine > 0 && grown > mine ? mine / grown : 1.0f;
}

// Stands the body on a floor line kPreviewFloor pixels above the bottom and scales it to fill
// `share` of the height up to the same margin at the top. With a floor of 10 in a height of 200, a
// share of 0.7 makes it 126 pixels tall.
cGZBuffer* cPersonViewport::DrawStanding(tova::chr::CharacterBody& body, float angle, int32_t now, int32_t width,
                                         int32_t height, uint16_t background, bool keyed, float share) {
    const cRZRect& screen = mViewport.ScreenRect();
    // The area starts at 0,0 and must fit both the work buffer and the viewport; the height must
    // leave room between the two margins.
    if (width <= 0 || height <= 2 * kPreviewFloor || width > mWork.Width() || height > mWork.Height() ||
        screen.left > 0 || screen.top > 0 || width > screen.right || height > screen.bottom)
        return nullptr;
    // Must precede ScreenToWorld and ViewDirection, which read the viewport's current transforms.
    Aim();
    const cRZRect area{0, 0, width, height};
    // Lives until the return, so the drawn pixels are copied out below before the old ones come
    // back.
    PersonViewportKeep keep(mWork, *this, area);
    mWork.FillRect4Unclipped(background, 0, 0, width, height);
    // The farthest depth everywhere, so nothing drawn earlier hides the body.
    FillDepth(area, 0xFFFF);

    // Where the feet stand, and how many pixels a unit upwards takes there.
    const Vector3 feet = ScreenToWorld(width * 0.5f, static_cast<float>(height - kPreviewFloor), 32767.0f);
    const Vector3 above = ScreenToWorld(width * 0.5f, static_cast<float>(kPreviewFloor), 32767.0f);
    const Vector3 d = ViewDirection();
    // Screen rows are the camera's up, tilted from the world's: the rise of
    // the line between the two points, less its part along the view.
    const Vector3 rise{above.x - feet.x, above.y - feet.y, above.z - feet.z};
    const float along = rise.x * d.x + rise.y * d.y + rise.z * d.z;
    const Vector3 up{rise.x - along * d.x, rise.y - along * d.y, rise.z - along * d.z};
    const float upLength = std::sqrt(up.x * up.x + up.y * up.y + up.z * up.z);
    // How much of an upright unit shows along the screen's up: 1 for a level camera, less the more
    // it looks down.
    const float uprightShare = upLength > 0 ? up.y / upLength : 0;
    // First update, unplaced, to measure the body in the pose it has at `now`.
    body.Update(kIdentityTransform, now);
    float low[3], high[3];
    if (!body.Bounds(low, high)) return nullptr;
    const float tall = high[1] - low[1];
    if (upLength <= 0 || uprightShare <= 0 || tall <= 0) return nullptr;
    // With upLength 6, uprightShare 0.866, a body 5 tall and share 1, the scale is about 1.386:
    // the body becomes 6.93 tall and shows as 6.
    const float scale = upLength * std::clamp(share, 0.0f, 1.0f) / (tall * uprightShare);
    // The body faces +z; turned to face the camera, then by the angle. Its
    // lowest point stands on the floor.
    const float facing = std::atan2(-d.x, -d.z);
    Transform placement = MultiplyTransforms(MakeRotationMatrix(1, facing + angle), MakeScaleTransform(scale));
    // The lowest point is multiplied by the scale because the move comes after the scaling.
    placement = MultiplyTransforms(placement, MakeTranslationTransform(feet.x, feet.y - low[1] * scale, feet.z));
    body.Update(placement, now);

    // White ambient light for this drawing only; the viewport is shared, so its own value is put
    // back afterwards.
    const uint32_t ambient = mViewport.GetAmbientRGBA();
    mViewport.SetAmbientRGBA(0xFFFFFF);
    if (mViewport.BeginScene(true) == 0) {
        body.DeformAndDraw(mViewport);
        mViewport.EndScene();
    }
    mViewport.SetAmbientRGBA(ambient);

    cGZBuffer* out = HeadRenderer::NewPicture(width, height);
    if (!out) return nullptr;
    const uint32_t key = out->MakeColor(255, 0, 255);
    uint8_t r, g, b;
    mWork.SplitColor(background, r, g, b);
    const uint32_t ground = keyed ? key : out->MakeColor(r, g, b);
    if (keyed) out->SetColorKey(key);
    if (mWork.Lock(kPersonViewportLock)) {
        if (out->Lock(kPersonViewportLock)) {
            const size_t from = static_cast<size_t>(mWork.GetPitch()) / 2, to = static_cast<size_t>(out->GetPitch()) / 2;
            const uint16_t* source = mWork.GetBits();
            uint16_t* target = out->GetBits();
            for (int32_t y = 0; y < height; ++y)
                for (int32_t x = 0; x < width; ++x) {
                    const uint16_t pixel = source[y * from + x];
                    uint32_t colour = ground;
                    // Compares raw 16-bit values, so `background` must be in the work buffer's
                    // format. Other pixels are split and made again in the new picture's format.
                    if (pixel != background) {
                        mWork.SplitColor(pixel, r, g, b);
                        colour = out->MakeColor(r, g, b);
                    }
                    target[y * to + x] = static_cast<uint16_t>(colour);
                }
            out->Unlock(kPersonViewportLock);
        }
        mWork.Unlock(kPersonViewportLock);
    }
    return out;
}

// An unknown pose is replaced by the standing one. The fraction is held to 0..1: 0.5 of a skill
// lasting 1200 draws time 600.
cGZBuffer* cPersonViewport::RenderPersonBody(int32_t guid, int32_t size, const std::string& pose, float fraction,
                                             uint16_t background) {
    const tova::iSkill* skill = mLibrary.GetSkill(pose);
    const std::string played = skill ? pose : kStandingPose;
    if (!skill) skill = mLibrary.GetSkill(played);
    const float at = std::clamp(fraction, 0.0f, 1.0f) * (skill ? skill->Duration() : 0.0f);
    // A kept body may have been started or advanced at another time; the new one starts at 0,
    // which `at` is measured from.
    mBody.reset();  // the pose is played from its start
    tova::chr::CharacterBody* body = BodyOf(static_cast<uint32_t>(guid), played, 0);
    if (!body) return nullptr;
    return DrawStanding(*body, 0.0f, static_cast<int32_t>(at), size, size, background, false, 1.0f);
}

// Keeps its body between calls, so the clock moves the standing pose on from picture to picture;
// without a clock it stays at time 0.
cGZBuffer* cPersonViewport::RenderPreview(uint32_t guid, float angle, int32_t width, int32_t height) {
    tova::chr::CharacterBody* body = BodyOf(guid, kStandingPose, 0);
    if (!body) return nullptr;
    // Made by the work buffer itself, so that it matches the pixels DrawStanding compares; those
    // become the picture's colour key.
    const uint16_t background = static_cast<uint16_t>(mWork.MakeColor(255, 0, 255));
    // A child stands as high in the preview as beside a grown-up.
    return DrawStanding(*body, angle, static_cast<int32_t>(mView.clock ? mView.clock() : 0), width, height, background, true,
                        StatureShare(*body));
}
