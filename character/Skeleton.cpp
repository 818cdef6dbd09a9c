/*
 * Keeps a character's bone tree and the practices and dressings at work on it. UpdatePractices
 * moves the practices on in priority order; UpdateTransforms then carries the bones' local
 * rotations and translations down the tree into world values and gathers the key bones' boxes into
 * the skeleton's box. Those boxes come from ComputeBoneBoxes, which reads the meshes of the
 * dressings, so it must run after dressing and before the skeleton's box means anything. The
 * wiggle numbers come from one generator shared by all skeletons.
 */
#include "character/Skeleton.h"

#include <algorithm>
#include <cmath>

#include "character/BodyMesh.h"
#include "character/Dressing.h"
#include "character/Practice.h"
#include "character/PropertyList.h"
#include "character/SkinInstance.h"
#include "character/Skill.h"
#include "character/Suit.h"
#include "tarn/TarnMath.h"
#include "tarn/TarnPipeline.h"

namespace tova {

namespace {

uint32_t gWiggleSeed = 1;

uint32_t WiggleWord() {
    // Two draws of 15 bits make one word, the first in the upper half; bits 15 and 31 stay 0. The
    // separate statement fixes which draw comes first.
    const uint32_t high = static_cast<uint32_t>(WiggleRandom());
    return (high << 16) ^ static_cast<uint32_t>(WiggleRandom());
}

// Searches depth first: a bone, then everything below it, then its next sibling. The first match
// wins if names repeat.
Bone* FindBoneFrom(Bone* bone, const std::string& name) {
    for (; bone != nullptr; bone = bone->NextSibling()) {
        if (bone->Name() == name) return bone;
        if (Bone* found = FindBoneFrom(bone->FirstChild(), name)) return found;
    }
    return nullptr;
}

}  // namespace

void SeedWiggleRandom(uint32_t seed) { gWiggleSeed = seed; }
uint32_t WiggleSeed() { return gWiggleSeed; }

int32_t WiggleRandom() {
    // The unsigned product wraps at 32 bits by design, and bits 16 to 30 are the answer, 0 to
    // 32767. Seed 1 becomes 2745024, which gives 41.
    gWiggleSeed = gWiggleSeed * 214013u + 2531011u;
    return static_cast<int32_t>((gWiggleSeed >> 16) & 0x7FFF);
}

Bone::Bone(std::string name, std::string parentName)
    : name_(std::move(name)), parentName_(std::move(parentName)) {
    UpdateKeyBone();
}

Bone::~Bone() { ReleaseCharacterData(properties_); }

void Bone::SetProperties(PropertyList* list) {
    // The new list is retained before the old one is released, so setting the same list again
    // cannot free it in between.
    AddRefCharacterData(list);
    ReleaseCharacterData(properties_);
    properties_ = list;
}

// Draws every wiggle record anew: two raw words, then a direction scaled to the power. Each record
// takes eight numbers from the shared generator, so calls here change what later callers get.
void Bone::SetWigglePower(int32_t power) {
    wigglePower_ = power;
    for (WiggleRecord& w : wiggles_) {
        w.words[0] = WiggleWord();
        w.words[1] = WiggleWord();
        const double x = static_cast<double>(WiggleWord() >> 8);
        const double y = static_cast<double>(WiggleWord() >> 8);
        ScaleWiggle(x, y, power, w.dx, w.dy);
    }
}

void ScaleWiggle(double x, double y, int32_t power, int32_t& dx, int32_t& dy) {
    // Stretches (x, y) to the length `power` and rounds to the nearest whole number: (3, 4) with
    // power 10 becomes (6, 8). A zero vector has no direction, so the whole power goes to dx.
    const double length = std::sqrt(x * x + y * y);
    if (length == 0) {
        dx = power;
        dy = 0;
        return;
    }
    dx = static_cast<int32_t>(std::floor(x * power / length + 0.5));
    dy = static_cast<int32_t>(std::floor(y * power / length + 0.5));
}

void Bone::UpdateKeyBone() {
    static const char* const kKeyBones[] = {"HEAD", "PELVIS", "R_FOOT", "L_FOOT", "R_HAND", "L_HAND"};
    keyBone_ = false;
    for (const char* key : kKeyBones) {
        if (name_ == key) keyBone_ = true;
    }
}

// Assembled anew on each call from the values UpdateTransforms left, with the translation in the
// fourth row. The reference is to a member that the next call overwrites.
const Transform& Bone::GetWorldMatrix() {
    Transform t;
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) t.m[r][c] = rotationMatrix[r * 3 + c];
    }
    t.m[3][0] = worldTranslation.x;
    t.m[3][1] = worldTranslation.y;
    t.m[3][2] = worldTranslation.z;
    t.kind = kTransformGeneral;
    worldMatrix_ = t;
    return worldMatrix_;
}

Skeleton::Skeleton(std::string skeletonName) : name(std::move(skeletonName)) {}

// Emptying the lists through the Remove methods keeps the skills' practice counts right and
// releases the dressings; each call shortens its list, which ends the loop.
Skeleton::~Skeleton() {
    while (!practices_.empty()) RemovePractice(practices_.back());
    while (!dressings_.empty()) RemoveDressing(dressings_.back());
}

chr::Practice* Skeleton::AddPractice(Skill& skill, int32_t priority, float speed, float weight, int32_t now) {
    auto* practice = new chr::Practice(*this, skill);
    practice->priority = priority;
    practice->weight = weight;
    practice->SetSpeed(speed);
    practice->SetPhase(0);
    practice->currentTime = now;
    // With both times equal, no time has passed yet at the practice's first update.
    practice->previousTime = now;
    skill.idleSince = 0;
    ++skill.practices;
    // A new practice goes behind those of equal priority: a 3 added to 1, 3, 3, 5 lands just
    // before the 5.
    auto at = practices_.begin();
    while (at != practices_.end() && (*at)->priority <= priority) ++at;
    practices_.insert(at, practice);
    practicesChanged = true;
    return practice;
}

void Skeleton::RemovePractice(chr::Practice* practice) {
    auto it = std::find(practices_.begin(), practices_.end(), practice);
    if (it == practices_.end()) return;
    practices_.erase(it);
    practicesChanged = true;
    // The skill is fetched while the practice still exists. When its last practice goes, it is
    // stamped with the time of the latest UpdatePractices.
    Skill& skill = practice->GetSkill();
    if (skill.practices > 0 && --skill.practices == 0) skill.idleSince = clock;
    delete practice;
}

void Skeleton::UpdatePractices(int32_t now, bool apply) {
    clock = static_cast<uint32_t>(now);
    if (practicesChanged) {
        // Adjacent swaps of strictly descending pairs: equal priorities keep
        // their order of arrival.
        for (size_t end = practices_.size(); end > 1; --end) {
            // Each pass carries the highest priority left to the end, so the next pass can stop
            // one earlier: 3, 1, 2 becomes 1, 2, 3 in the first.
            for (size_t i = 0; i + 1 < end; ++i) {
                if (practices_[i + 1]->priority < practices_[i]->priority) std::swap(practices_[i], practices_[i + 1]);
            }
        }
        practicesChanged = false;
    }
    // A hook may remove practices; walk a copy.
    const std::vector<chr::Practice*> playing = practices_;
    // The copy may hold pointers to practices deleted meanwhile, so each is looked up in the live
    // list before it is used. One added during the walk waits for the next call.
    for (chr::Practice* p : playing) {
        if (std::find(practices_.begin(), practices_.end(), p) != practices_.end()) p->Update(now, apply);
    }
    // Walking backwards by index keeps the entries still to be visited in place when one is
    // removed.
    for (size_t i = practices_.size(); i-- > 0;) {
        if (i < practices_.size() && practices_[i]->removeWhenFaded && practices_[i]->weight <= 0) {
            RemovePractice(practices_[i]);
        }
    }
}

namespace {

// World values must be set on a bone before its children, which are computed from them. Siblings
// are looped over and only children recurse, so the call depth follows the depth of the tree.
void TransformBoneTree(Bone* bone, const Vector3& parentT, const Quaternion& parentQ, Skeleton& skeleton) {
    for (; bone != nullptr; bone = bone->NextSibling()) {
        const Quaternion conjugated{parentQ.x, parentQ.y, parentQ.z, -parentQ.w};
        Quaternion world = Multiply(bone->rotation, conjugated);
        world.w = -world.w;
        bone->worldRotation = world;
        // The offset turns with the parent's rotation, not the bone's own: a bone's rotation moves
        // its children but not itself.
        const Vector3 moved = Rotate(bone->translation, parentQ);
        bone->worldTranslation = {parentT.x + moved.x, parentT.y + moved.y, parentT.z + moved.z};
        const float q[4] = {world.x, world.y, world.z, -world.w};
        TarnQuaternionToMatrix(q, bone->rotationMatrix);
        // A key bone without vertices is marked valid with an empty box; the minX limit keeps such
        // huge start values out of the skeleton's box.
        if (bone->IsKeyBone() && bone->boxValid && bone->box.minX < 1e6f) {
            const BoundingBox& b = bone->box;
            float corners[8][3];
            for (int i = 0; i < 8; ++i) {
                corners[i][0] = (i & 1) ? b.maxX : b.minX;
                corners[i][1] = (i & 2) ? b.maxY : b.minY;
                corners[i][2] = (i & 4) ? b.maxZ : b.minZ;
            }
            float out[8][3];
            // The matrix, translation and strides are settings shared with other users of the
            // pipeline, so the old ones are kept and put back. Otherwise pointers into this bone
            // would stay behind in it. A stride of 12 bytes is one point of three floats.
            const float* oldMatrix = TarnSetMatrix(bone->rotationMatrix);
            const float* oldMove = TarnSetTranslation(&bone->worldTranslation.x);
            const int oldIn = TarnSetInputStride(12);
            const int oldOut = TarnSetOutputStride(12);
            TarnTransformVertices(kTarnRotate | kTarnTranslate, 8, corners, out);
            TarnSetMatrix(oldMatrix);
            TarnSetTranslation(oldMove);
            TarnSetInputStride(oldIn);
            TarnSetOutputStride(oldOut);
            BoundingBox& box = skeleton.box;
            for (const auto& c : out) {
                box.minX = std::min(box.minX, c[0]), box.maxX = std::max(box.maxX, c[0]);
                box.minY = std::min(box.minY, c[1]), box.maxY = std::max(box.maxY, c[1]);
                box.minZ = std::min(box.minZ, c[2]), box.maxZ = std::max(box.maxZ, c[2]);
            }
        }
        TransformBoneTree(bone->FirstChild(), bone->worldTranslation, bone->worldRotation, skeleton);
    }
}

}  // namespace

void Skeleton::UpdateTransforms() {
    if (root_ == nullptr) return;
    // The box is gathered afresh each time. The top bones start from no translation and the
    // identity rotation.
    box = BoundingBox::Empty();
    TransformBoneTree(root_, {0, 0, 0}, {0, 0, 0, 1}, *this);
}

chr::Dressing* Skeleton::AddDressing(Suit& suit, const std::string& materialOverride, int32_t mask) {
    chr::Dressing* dressing = suit.CreateDressing(*this, materialOverride, mask);
    dressings_.push_back(dressing);
    return dressing;
}

void Skeleton::RemoveDressing(chr::Dressing* dressing) {
    auto it = std::find(dressings_.begin(), dressings_.end(), dressing);
    if (it == dressings_.end()) return;
    dressings_.erase(it);
    // Gives up the reference the skeleton has held since AddDressing; the pointer should not be
    // used afterwards.
    dressing->Release();
}

void Skeleton::ComputeBoneBoxes() {
    for (const auto& bone : bones_) {
        if (bone->IsKeyBone()) bone->box = BoundingBox::Empty();
    }
    for (chr::Dressing* dressing : dressings_) {
        for (chr::Dressing::Attachment& a : dressing->Attachments()) {
            chr::SkinInstance& instance = *a.instance;
            const BodyMesh& mesh = instance.Mesh();
            for (size_t i = 0; i < mesh.bindings.size(); ++i) {
                const MeshBinding& b = mesh.bindings[i];
                // Binding i belongs to the instance's bone i. Where that bone is absent, the
                // vertices grow the instance's own box instead.
                Bone* bone = i < instance.Bones().size() ? instance.Bones()[i] : nullptr;
                BoundingBox& grown = bone != nullptr ? bone->box : instance.box;
                // The range is half open: first vertex 10 with a count of 5 covers 10 to 14.
                for (int32_t v = b.firstVertex; v < b.firstVertex + b.vertexCount; ++v) {
                    const auto& p = mesh.vertices[v];
                    grown.minX = std::min(grown.minX, p[0]), grown.maxX = std::max(grown.maxX, p[0]);
                    grown.minY = std::min(grown.minY, p[1]), grown.maxY = std::max(grown.maxY, p[1]);
                    grown.minZ = std::min(grown.minZ, p[2]), grown.maxZ = std::max(grown.maxZ, p[2]);
                }
            }
        }
    }
    for (const auto& bone : bones_) {
        if (bone->IsKeyBone()) bone->boxValid = true;
    }
    boneBoxesReady = true;
}

Bone* Skeleton::AddBone(std::unique_ptr<Bone> bone) {
    Bone* b = bone.get();
    b->skeleton_ = this;
    bones_.push_back(std::move(bone));
    if (root_ == nullptr) {
        root_ = b;
        return b;
    }
    // The parent must have been added already. A bone whose parent is not found becomes another
    // top bone beside the root.
    Bone* parent = FindBone(b->parentName_);
    if (parent != nullptr && parent != b) {
        b->parent_ = parent;
        // New children go to the front: adding B and then C under A leaves A's children as C, B.
        b->nextSibling_ = parent->firstChild_;
        parent->firstChild_ = b;
    } else {
        b->nextSibling_ = root_;
        root_ = b;
    }
    return b;
}

Bone* Skeleton::FindBone(const std::string& boneName) const { return FindBoneFrom(root_, boneName); }

// Adds the bones in their original order, so parents come first and the tree links up the same
// way. Property lists are shared by reference; practices and dressings are not copied. The caller
// owns the result.
Skeleton* Skeleton::Clone() const {
    auto* copy = new Skeleton(name);
    copy->sourceFile = sourceFile;
    for (const auto& b : bones_) {
        auto bone = std::make_unique<Bone>(b->Name(), b->ParentName());
        bone->SetProperties(b->Properties());
        bone->translation = b->translation;
        bone->rotation = b->rotation;
        for (int i = 0; i < 3; ++i) bone->flags[i] = b->flags[i];
        // This draws new random wiggles, so the copy gets the same power but not the same offsets.
        bone->SetWigglePower(b->WigglePower());
        bone->wiggleValue = b->wiggleValue;
        bone->keyBone_ = b->keyBone_;
        // The copy has no dressings yet, so its boxes have to wait for its own ComputeBoneBoxes.
        bone->boxValid = false;
        copy->AddBone(std::move(bone));
    }
    return copy;
}

}  // namespace tova
