/*
 * Keeps a person's cloned skeleton, its practices and dressings, and the render group of worn
 * meshes in step. A frame runs practices, then bone transforms, then placement, then skin
 * deformation, then drawing. Callers on the people's side hold PracticeRef records; their edits
 * are copied in before the practices run and the results copied out afterwards. Dressing goes
 * through Hooks, which the skeleton calls to build skin instances and to add or remove their
 * meshes in the group.
 */
#include "character/CharacterBody.h"
#include "character/CharacterReport.h"

#include <algorithm>
#include <cmath>

#include "character/BodyMesh.h"
#include "character/CharacterLibrary.h"
#include "character/Material.h"
#include "character/PoseDevice.h"
#include "character/Practice.h"
#include "character/PropertyList.h"
#include "character/RenderGroup.h"
#include "character/RenderMesh.h"
#include "character/Skeleton.h"
#include "character/Skill.h"
#include "character/SkinInstance.h"
#include "character/Suit.h"
#include "framework/SaturatedInt.h"

namespace tova::chr {

namespace {

// An offset from a bone: a turn in radians about axis 2, then a shift along the bone's own axes.
struct AttachmentRow {
    const char* name;
    float angle;
    Vector3 move;
};

const AttachmentRow kAttachmentRows[] = {
    {"Palm", 3.1415901f, {0.5f, 0, 0}},
    {"Top", -1.5707951f, {0.8f, 0, 0}},
    {"HeadFake", -1.5707951f, {0.8f, 0, 100}},
    {"Shoulder", 3.1415901f, {0, 0, 1}},
};

constexpr platform::Soft3DColor kSelectedColour{17 / 255.0f, 255 / 255.0f, 241 / 255.0f, 128 / 255.0f};

// Children of other kinds are skipped. The callback must not add or remove children, because the
// walk goes by index.
template <class Each>
void EachRenderMesh(VitaRenderGroup* group, Each each) {
    if (group == nullptr) return;
    for (size_t i = 0; i < group->ChildCount(); ++i) {
        if (auto* mesh = dynamic_cast<RenderMesh*>(group->GetChild(i))) each(*mesh);
    }
}

}  // namespace

// The people's record of a practice and what the body last told them, so
// that their changes can be told from the body's own.
struct CharacterBody::Record {
    // Owned here, while callers hold the bare pointer; it dies with the record, so a reference
    // must not be used after its practice is gone.
    std::unique_ptr<PracticeRef> ref;
    // Owned by the skeleton, which may drop it when a fade ends; UpdatePractices then drops the
    // record.
    Practice* practice = nullptr;
    // The values SyncOut last wrote. A reference that differs from them was changed by its holder.
    float time = 0, speed = 0, weight = 0;
    int rate = 0;
    // Set once the fade has been handed to the practice, so that later updates do not start it
    // again.
    bool fading = false;
    bool finished = false;
};

class CharacterBody::Hooks : public DressingHooks {
public:
    explicit Hooks(CharacterBody& body) : body_(body) {}

    std::unique_ptr<SkinInstance> Attach(Skeleton& skeleton, Suit& suit, Bone&, Skin& skin,
                                         const std::string& materialOverride) override {
        // The mesh is loaded the first time a skin is worn and then stays on the skin. A suit's
        // own search list goes before the library's.
        if (skin.Mesh() == nullptr) {
            const CharacterFolders& folders = suit.searchList ? suit.searchList : body_.library_.SearchList();
            std::unique_ptr<BodyMesh> mesh = body_.library_.LoadMesh(folders, skin.meshName);
            if (mesh == nullptr) return nullptr;
            skin.SetMesh(std::move(mesh));
        }
        std::unique_ptr<SkinInstance> instance =
            skin.Mesh()->CreateInstance(skeleton, materialOverride, body_.device_);
        if (instance == nullptr) {
            // Left out alone: the rest of the suit is worn.
            const std::string problem = DeformProblem(*skin.Mesh());
            ReportRefusedMesh(skin.meshName, problem.empty() ? "a bone the skeleton lacks" : problem);
        }
        // Only type 0 suits are drawn with the group, and only when the instance has a render
        // mesh. Detach tests the same conditions, so keep the two alike.
        if (instance != nullptr && suit.type == 0 && instance->GetRenderMesh() != nullptr && body_.group_ != nullptr) {
            body_.group_->AddChild(instance->GetRenderMesh());
            // Clothes put on later look like the rest of the body.
            body_.ShowMesh(*instance->GetRenderMesh(), body_.MeshMode());
        }
        return instance;
    }

    void Detach(Skeleton&, Suit& suit, Bone&, Skin&, std::unique_ptr<SkinInstance> instance) override {
        // The mesh leaves the group first; the instance itself is destroyed as this call ends.
        if (instance != nullptr && suit.type == 0 && instance->GetRenderMesh() != nullptr && body_.group_ != nullptr) {
            body_.group_->RemoveChild(instance->GetRenderMesh());
        }
    }

private:
    CharacterBody& body_;
};

CharacterBody::CharacterBody(CharacterLibrary& library, Device3D* device, PersonAnimator* animator)
    : library_(library), device_(device), animator_(animator), hooks_(std::make_unique<Hooks>(*this)) {}

CharacterBody::~CharacterBody() {
    // The skeleton takes its practices and dressings along; the dressings
    // still need the group.
    ReleaseCharacterData(skeleton_);
    // Practices point at these records through userData, so the records go after the skeleton's
    // data.
    records_.clear();
    if (group_ != nullptr) group_->Release();
}

int CharacterBody::Init(void* callerValue, const std::string& skeleton, const std::string& suit,
                        const std::string& skill, int32_t now) {
    callerValue_ = callerValue;
    // Made before the skeleton, so a body with a skeleton has a group. It is there even when the
    // skeleton name turns out to be unknown.
    if (group_ == nullptr) group_ = new VitaRenderGroup(0);
    // A body is filled once: a second call changes the caller's value but keeps the skeleton and
    // returns 1.
    if (skeleton_ != nullptr) return 1;
    Skeleton* source = library_.GetSkeleton(skeleton);
    if (source == nullptr) return 1;
    skeleton_ = source->Clone();
    skeleton_->owner = this;
    // Must be set before the suit below goes on, as wearing it calls the hooks to make its skins.
    skeleton_->dressingHooks = hooks_.get();
    skeleton_->clock = static_cast<uint32_t>(now);
    name_ = skeleton;
    if (!suit.empty()) {
        // An unknown suit or skill is passed over and does not fail the call.
        if (Suit* s = library_.GetSuit(suit)) skeleton_->AddDressing(*s, "", -1);
    }
    if (!skill.empty()) {
        // This overload makes no record, so the people hold no reference to the starting practice.
        if (Skill* k = library_.GetSkillData(skill)) AddPractice(*k, 1, 1.0f, 1.0f, now);
    }
    return 0;
}

void CharacterBody::SetScale(float sx, float sy, float sz) {
    // World() shows the new scale at once; the skeleton's placement and the group take it up at
    // the next Follow.
    scale_[0] = sx, scale_[1] = sy, scale_[2] = sz;
}

Practice* CharacterBody::AddPractice(Skill& skill, int32_t priority, float speed, float weight, int32_t now) {
    if (skeleton_ == nullptr) return nullptr;
    // Keyframes that cannot be read leave the bones alone; a later practice
    // tries the load again.
    library_.LoadKeyframes(skill);
    return skeleton_->AddPractice(skill, priority, speed, weight, now);
}

void CharacterBody::RemovePractice(Practice* practice) {
    if (skeleton_ == nullptr || practice == nullptr) return;
    if (updating_) {
        // An event is being reported by a practice: it goes after the update.
        practice->userData = nullptr;
        practice->weight = 0;
        leaving_.push_back(practice);
        return;
    }
    // The holder's PracticeRef is freed here. During an update it lives on until the deferred
    // removal.
    std::erase_if(records_, [&](const std::unique_ptr<Record>& r) { return r->practice == practice; });
    skeleton_->RemovePractice(practice);
}

Transform CharacterBody::World() const {
    Transform scale;
    scale.m[0][0] = scale_[0], scale.m[1][1] = scale_[1], scale.m[2][2] = scale_[2];
    scale.kind = kTransformGeneral;
    // Scale applies first, about the body's origin. With scale 2 and a plain move to (10, 0, 0),
    // the point (1, 2, 3) lands on (12, 4, 6).
    return MultiplyTransforms(scale, placement_);
}

// Moves the body without touching its pose. Skeleton and group get the same matrix, so attachment
// points and drawn meshes stay together.
void CharacterBody::Follow(const Transform& placement) {
    placement_ = placement;
    const Transform world = World();
    if (skeleton_ != nullptr) skeleton_->SetPlacement(world);
    if (group_ != nullptr) group_->SetTransform(world);
}

void CharacterBody::Update(const Transform& placement, int32_t now) {
    if (skeleton_ == nullptr) return;
    placement_ = placement;
    // Practices must run before the transforms, which turn the bones' animated rotations into
    // world poses and so into the box used below.
    UpdatePractices(now);
    UpdateTransforms();
    // The bounds are in the body's own space, as the group's transform carries scale and
    // placement.
    group_->SetBounds(skeleton_->box);
    group_->SetChanged(false);
    Follow(placement);
    library_.ExpireUnused(static_cast<uint32_t>(now));
}

// Call this after the pose has changed and before drawing; Update leaves the skins as they were.
void CharacterBody::DeformSkins() {
    if (skeleton_ == nullptr) return;
    for (Dressing* dressing : skeleton_->Dressings()) {
        for (Dressing::Attachment& a : dressing->Attachments()) a.instance->Update(false);
    }
}

void CharacterBody::Draw(Viewport3D& viewport) {
    if (skeleton_ != nullptr && group_ != nullptr) group_->Render(viewport, 0);
}

void CharacterBody::DeformAndDraw(Viewport3D& viewport) {
    DeformSkins();
    Draw(viewport);
}

void CharacterBody::Draw() {
    if (viewport_ != nullptr) Draw(*viewport_);
}

std::optional<CharacterBody::Attachment> CharacterBody::GetAttachment(const std::string& bone,
                                                                      const std::string& name) const {
    if (skeleton_ == nullptr) return std::nullopt;
    Attachment a;
    a.bone = skeleton_->FindBone(bone);
    if (a.bone == nullptr) return std::nullopt;
    // No point name means the bone itself, with the default offset. A name missing from the table
    // fails instead of falling back to the bone.
    if (name.empty()) return a;
    for (const AttachmentRow& row : kAttachmentRows) {
        if (name == row.name) {
            // The turn comes first, so the shift is not turned by it: "Palm" puts its origin at
            // (0.5, 0, 0) in the bone's space, with its axes half a turn round.
            a.offset = MultiplyTransforms(MakeRotationMatrix(2, row.angle), MakeTranslationTransform(row.move));
            return a;
        }
    }
    return std::nullopt;
}

// The attachment must come from GetAttachment on this body: its bone is used unchecked. The chain
// runs from offset to bone to the skeleton's placement, which Follow has set to the scaled world
// transform.
Transform CharacterBody::AttachmentTransform(const Attachment& attachment) const {
    const Transform onBone = MultiplyTransforms(attachment.offset, attachment.bone->GetWorldMatrix());
    return MultiplyTransforms(onBone, skeleton_->placement);
}

Vector3 CharacterBody::AttachmentPosition(const Attachment& attachment) const {
    const Transform t = AttachmentTransform(attachment);
    // Points multiply from the left as rows, so row 3 holds the translation.
    return {t.m[3][0], t.m[3][1], t.m[3][2]};
}

void CharacterBody::SetMeshRenderMode(int32_t mode) {
    meshMode_ = mode;
    EachRenderMesh(group_, [&](RenderMesh& mesh) { ShowMesh(mesh, mode); });
}

void CharacterBody::SetSelected(bool on) {
    // Set before the walk, because ShowMesh reads it to choose between the glow and the materials'
    // own colours.
    selected_ = on;
    // Selecting starts from the mode each mesh already has; deselecting goes back to the body's
    // kept mode, which undoes a 0 that was raised to 1.
    EachRenderMesh(group_, [&](RenderMesh& mesh) { ShowMesh(mesh, on ? mesh.GetMode() : MeshMode()); });
}

int32_t CharacterBody::MeshMode() const { return meshMode_ >= 0 ? meshMode_ : RenderMesh::GetDefaultMode(); }

// A selected body glows: its meshes are lit (the unlit mode would hide the
// colour), blended in the smooth mode, and every material shines cyan. An
// unselected one shows its materials' own colours in `mode`, so a person
// who was once selected looks like everyone else again.
void CharacterBody::ShowMesh(RenderMesh& mesh, int32_t mode) const {
    mesh.SetMode(selected_ && mode == 0 ? 1 : mode);
    // Asks the mesh for its mode after the change above, so blending follows the mode it ended up
    // with.
    mesh.SetBlended(selected_ && mesh.GetMode() == 2);
    for (size_t g = 0; g < mesh.GroupCount(); ++g) {
        Material* material = mesh.GetGroup(g).material;
        if (material == nullptr) continue;
        if (selected_) {
            // A copy is edited, so whatever else the description holds stays as it was.
            MaterialDescription d = material->Description();
            d.diffuse = d.ambient = d.specular = d.emissive = kSelectedColour;
            material->SetDescription(d);
        } else {
            material->RestoreOwnColours();
        }
    }
}

// ---- the people's view ----

PracticeRef* CharacterBody::AddPractice(const iSkill& skill, int rate, float speed, float weight, int32_t clock) {
    if (skeleton_ == nullptr) return nullptr;
    Skill* data = library_.GetSkillData(skill.GetName());
    // Unlike the other overload, this one refuses a skill whose keyframes cannot be loaded.
    if (data == nullptr || !library_.LoadKeyframes(*data)) return nullptr;
    Practice* practice = skeleton_->AddPractice(*data, rate, speed, weight, clock);
    practice->loopMode = skill.Loops() ? Practice::kLoop : Practice::kPlayOnce;
    auto record = std::make_unique<Record>();
    record->ref = std::make_unique<PracticeRef>();
    PracticeRef& ref = *record->ref;
    // Only the address is kept, so the skill must outlive the reference; events later read its
    // tracks.
    ref.skill = &skill;
    ref.body = this;
    ref.rate = rate;
    ref.speed = speed;
    ref.weight = weight;
    ref.fadeStart = clock;
    record->practice = practice;
    // The record sits behind its own pointer, so this address stays good when records_ grows.
    practice->userData = record.get();
    // Fills both the reference and the remembered values, so the next SyncIn finds no false
    // change.
    SyncOut(*record);
    records_.push_back(std::move(record));
    return &ref;
}

void CharacterBody::RemovePractice(PracticeRef* practice) {
    for (const auto& r : records_) {
        if (r->ref.get() == practice) {
            // Goes through the other overload, so a removal asked for from inside an event is put
            // off as well. Returning at once matters: the call may erase from the vector being
            // walked. An unknown pointer does nothing.
            RemovePractice(r->practice);
            return;
        }
    }
}

// Passes on only what the holder changed since the last SyncOut, so the practice's own progress is
// not overwritten. If both times read 0.4 nothing happens; if the holder wrote 0.7, the phase
// jumps there. Exact comparison works because SyncOut stores the same value on both sides.
void CharacterBody::SyncIn(Record& r) {
    PracticeRef& ref = *r.ref;
    Practice& p = *r.practice;
    if (ref.rate != r.rate) p.SetPriority(ref.rate);
    if (ref.speed != r.speed) p.SetSpeed(ref.speed);
    if (ref.weight != r.weight) p.weight = ref.weight;
    if (ref.time != r.time) p.SetPhase(ref.time);
    // A practice made again from a saved lot is as finished as it was.
    if (ref.finished != r.finished) p.finished = ref.finished;
    if (ref.fadeTime > 0 && !r.fading) {
        r.fading = true;
        // Starts from the weight as set above, so a weight changed in the same step counts. A fade
        // time too large for the integer is held at its limit.
        p.FadeOut(ref.fadeStart, SaturatedInt<int32_t>(ref.fadeTime), p.weight);
    }
    // Copied without a comparison, since SyncOut does not write this field.
    p.removeWhenFaded = ref.removeWhenFaded;
}

void CharacterBody::SyncOut(Record& r) {
    PracticeRef& ref = *r.ref;
    const Practice& p = *r.practice;
    ref.time = r.time = p.phase;
    ref.speed = r.speed = p.speed;
    ref.weight = r.weight = p.weight;
    ref.rate = r.rate = p.priority;
    ref.finished = r.finished = p.finished;
    // -1 tells the holder that no fade was started through this reference.
    ref.fadeFrom = r.fading ? p.fadeFrom : -1.0f;
    ref.clock = p.currentTime;
}

void CharacterBody::UpdatePractices(int32_t clock) {
    if (skeleton_ == nullptr) return;
    // Holders' changes go in first, so this step already plays with them.
    for (const auto& r : records_) SyncIn(*r);
    // While this is set, RemovePractice only queues, because the skeleton is walking its practices
    // and may be reporting an event from one.
    updating_ = true;
    skeleton_->UpdatePractices(clock, true);
    updating_ = false;
    // Practices the skeleton let go of (faded out), and those removed while
    // their events were reported.
    const std::vector<Practice*>& live = skeleton_->Practices();
    // Compares addresses only, since a practice missing from the live list may no longer exist.
    std::erase_if(records_, [&](const std::unique_ptr<Record>& r) {
        return std::find(live.begin(), live.end(), r->practice) == live.end();
    });
    std::vector<Practice*> leaving;
    // The queue is emptied before its entries are removed. With updating_ already false, each
    // removal takes effect now instead of being queued again.
    leaving.swap(leaving_);
    for (Practice* p : leaving) RemovePractice(p);
    // Comes last because it reads through the practice pointers, and the records of dropped
    // practices are gone by now.
    for (const auto& r : records_) SyncOut(*r);
}

void CharacterBody::UpdateTransforms() {
    if (skeleton_ == nullptr) return;
    // Bone boxes are computed once per skeleton, before the first transform pass.
    if (!skeleton_->boneBoxesReady) skeleton_->ComputeBoneBoxes();
    // Turns sit on top of the animated pose for this pass only.
    std::vector<std::pair<Bone*, Quaternion>> kept;
    for (const auto& [name, angle] : turns_) {
        Bone* bone = skeleton_->FindBone(name);
        // A turn for a bone the skeleton lacks stays stored and has no effect.
        if (bone == nullptr) continue;
        kept.emplace_back(bone, bone->rotation);
        // Bone rotations are kept conjugated (the transform pass negates w),
        // so a right-handed turn about up, -x towards +z, has -sin here.
        const Quaternion turn{0, -std::sin(angle / 2), 0, std::cos(angle / 2)};
        bone->rotation = Multiply(bone->rotation, turn);
    }
    skeleton_->UpdateTransforms();
    // Without this, a bone that no practice rewrites would gain the turn again each pass: 0.2
    // would become 0.4, then 0.6.
    for (const auto& [bone, rotation] : kept) bone->rotation = rotation;
}

bool CharacterBody::BonePosition(const std::string& name, float out[3]) const {
    const Bone* bone = skeleton_ != nullptr ? skeleton_->FindBone(name) : nullptr;
    if (bone == nullptr) return false;
    // Combines the pose of the last transform pass with the current scale and placement. On
    // failure the output is left untouched.
    const Vector3 p = TransformPoint3(bone->worldTranslation, World());
    out[0] = p.x, out[1] = p.y, out[2] = p.z;
    return true;
}

bool CharacterBody::MakeAttachmentPoint(const std::string& id, const std::string& bone, const std::string& point) {
    std::optional<Attachment> a = GetAttachment(bone, point);
    if (!a) return false;
    // An existing id is replaced, but a failed lookup above leaves the old point in place. The
    // stored bone belongs to this body's skeleton, which Init does not replace.
    points_[id] = *a;
    return true;
}

void CharacterBody::RemoveAttachmentPoint(const std::string& id) { points_.erase(id); }

bool CharacterBody::AttachmentPosition(const std::string& id, float out[3]) const {
    auto it = points_.find(id);
    if (it == points_.end()) return false;
    // Worked out at each call, so the point follows the bone as it moves.
    const Vector3 p = AttachmentPosition(it->second);
    out[0] = p.x, out[1] = p.y, out[2] = p.z;
    return true;
}

void CharacterBody::TurnBone(const std::string& bone, float angle) {
    // The angle replaces an earlier one and is not added to it; zero drops the entry. It shows
    // from the next UpdateTransforms.
    if (angle == 0) {
        turns_.erase(bone);
    } else {
        turns_[bone] = angle;
    }
}

bool CharacterBody::AddDressing(const std::string& suit, const std::string& texture, int) {
    if (skeleton_ == nullptr || suit.empty()) return false;
    Suit* s = library_.GetSuit(suit);
    if (s == nullptr) return false;
    // A bare texture dresses every skin; "part=texture" only the matching.
    const std::string materialOverride =
        texture.empty() || texture.find('=') != std::string::npos ? texture : "=" + texture;
    skeleton_->AddDressing(*s, materialOverride, -1);
    // True means the suit was found; a skin whose mesh was refused may still be left out.
    return true;
}

void CharacterBody::RemoveDressing(const std::string& suit) {
    if (skeleton_ == nullptr) return;
    // A copy, because removing a dressing changes the skeleton's own list. Each dressing of that
    // name comes off.
    const std::vector<Dressing*> worn = skeleton_->Dressings();
    for (Dressing* d : worn) {
        if (d->GetSuit().name == suit) skeleton_->RemoveDressing(d);
    }
}

std::vector<WornMesh> CharacterBody::DressingMeshes() const {
    std::vector<WornMesh> out;
    if (skeleton_ == nullptr) return out;
    // A mesh's own transform: the body's scale and the mesh's place in the
    // body, without where the body stands, so a picture can pose it anywhere.
    PoseMatrix scale;
    for (int i = 0; i < 3; ++i) scale.m[i][i] = scale_[i];
    for (const Dressing* d : skeleton_->Dressings()) {
        for (const Dressing::Attachment& a : d->Attachments()) {
            const RenderMesh* mesh = a.instance->GetRenderMesh();
            // Without a device there may be no render mesh; the default matrix then stands in for
            // its transform.
            const PoseMatrix own = mesh != nullptr ? PoseFromTransform(mesh->GetTransform()) : PoseMatrix();
            // The instance pointer is borrowed and holds only while the dressing is worn.
            out.push_back({a.instance.get(), own * scale});
        }
    }
    return out;
}

std::vector<std::array<float, 3>> CharacterBody::SuitVertices(const std::string& suit) const {
    std::vector<std::array<float, 3>> out;
    if (skeleton_ == nullptr) return out;
    const Transform world = World();
    for (const Dressing* d : skeleton_->Dressings()) {
        if (d->GetSuit().name != suit) continue;
        for (const Dressing::Attachment& a : d->Attachments()) {
            // Vertices are as the last deformation left them, so call DeformSkins first for the
            // current pose. Dressings that share the name are joined in one list.
            for (const platform::Soft3DVertex& v : a.instance->Vertices()) {
                const Vector3 p = TransformPoint3({v.x, v.y, v.z}, world);
                out.push_back({p.x, p.y, p.z});
            }
        }
    }
    return out;
}

void CharacterBody::SetPlacement(const float position[3], float orientation, int32_t) {
    // The turn comes before the move, so the body turns about its own origin. Bones and practices
    // are left alone.
    Follow(TransformFromPose(PoseMatrix::TurnY(orientation) * PoseMatrix::Translate(position[0], position[1], position[2])));
}

bool CharacterBody::Bounds(float min[3], float max[3]) const {
    // The box is inverted until it has been filled; the outputs then stay unwritten.
    if (skeleton_ == nullptr || skeleton_->box.minX > skeleton_->box.maxX) return false;
    BoundingBox box = BoundingBox::Empty();
    // The result is aligned to the world axes: -1 to 1 in x, at scale 2 and moved to 10 without a
    // turn, becomes 8 to 12.
    box.ExtendByTransformedBox(skeleton_->box, World());
    min[0] = box.minX, min[1] = box.minY, min[2] = box.minZ;
    max[0] = box.maxX, max[1] = box.maxY, max[2] = box.maxZ;
    return true;
}

PoseMatrix CharacterBody::GetTransform() const { return PoseFromTransform(World()); }

// One hook serves all bodies, so no body is passed as context; the practice's userData leads to
// the right record.
void CharacterBody::InstallEventHook() { SetPracticeEventHook(&OnPracticeEvent, nullptr); }

void CharacterBody::OnPracticeEvent(void*, Practice& practice, Bone&, Motion& motion, PropertyList& properties,
                                    float phase) {
    auto* record = static_cast<Record*>(practice.userData);
    // Empty for a practice whose removal is waiting for the end of the update.
    if (record == nullptr || record->ref->skill == nullptr) return;
    for (const SkillTrack& track : record->ref->skill->Motions()) {
        // Motions are matched to the skill's tracks by bone name. The first match gets the events
        // and ends the search; without a match they are dropped.
        if (track.bone != motion.boneName) continue;
        std::vector<EventPair> pairs;
        for (int i = 0; i < properties.Count(); ++i) pairs.push_back({properties.Key(i), properties.Value(i)});
        OnAnimationEvents(*record->ref, track, pairs, phase);
        return;
    }
}

}  // namespace tova::chr
