// Person bodies on the starter set: set-up, the update order's results,
// attachments, selection and render modes, and the people's view (practice
// records kept in step, suits by name, bones in world space).
#include "character/CharacterBody.h"

#include <cmath>
#include <limits>
#include <numbers>

#include "character/BodyMesh.h"
#include "character/CharacterLibrary.h"
#include "character/Material.h"
#include "character/Practice.h"
#include "character/RenderGroup.h"
#include "character/RenderMesh.h"
#include "character/Skeleton.h"
#include "character/Suit.h"
#include "Device3DFixture.h"
#include "StarterData.h"

#include <gtest/gtest.h>

using namespace tova;
using chr::CharacterBody;

namespace {

// Each test loads its own library, so a test may change a suit or count active skills without
// touching another test.
class CharacterBodyTest : public ::testing::Test {
protected:
    void SetUp() override { chartest::LoadStarter(library); }
    CharacterLibrary library;
    tova_test::Device3DFixture fx{64, 64};
};

bool SameColour(const platform::Soft3DColor& a, const platform::Soft3DColor& b) {
    return std::fabs(a.r - b.r) < 1e-6f && std::fabs(a.g - b.g) < 1e-6f && std::fabs(a.b - b.b) < 1e-6f &&
           std::fabs(a.a - b.a) < 1e-6f;
}

// A failed Init leaves a body without a skeleton, and the calls that follow have to accept that:
// updating, deforming and drawing do nothing harmful, and Bounds returns false. The library's
// factory reports the same failure with a null pointer.
TEST_F(CharacterBodyTest, AnUnknownSkeletonLeavesAnEmptyBody) {
    CharacterBody body(library, &fx.device);
    EXPECT_NE(body.Init(nullptr, "nobody", "b001fa_fit", "a2o-wave"), 0);
    EXPECT_EQ(body.GetSkeleton(), nullptr);
    body.Update(kIdentityTransform, 100);
    body.DeformSkins();
    Viewport3D* viewport = fx.SceneViewport();
    body.DeformAndDraw(*viewport);
    float lo[3], hi[3];
    EXPECT_FALSE(body.Bounds(lo, hi));
    EXPECT_EQ(library.CreateBody("nobody", nullptr), nullptr);
    EXPECT_NE(library.CreateBody("adult", nullptr), nullptr);
}

TEST_F(CharacterBodyTest, InitDressesAndPlays) {
    CharacterBody body(library, &fx.device);
    int caller = 7;
    ASSERT_EQ(body.Init(&caller, "adult", "b001fa_fit", "a2o-wave"), 0);
    // The caller's pointer comes back unchanged, so callers can find their own object from a body.
    EXPECT_EQ(body.CallerValue(), &caller);
    ASSERT_EQ(body.GetSkeleton()->Dressings().size(), 1u);
    EXPECT_EQ(body.GetSkeleton()->Dressings()[0]->Attachments().size(), 12u);
    // Each of the suit's 12 attachments has put one child into the group that draws the body.
    EXPECT_EQ(body.Group()->ChildCount(), 12u);
    ASSERT_EQ(body.GetSkeleton()->Practices().size(), 1u);
    // The clone is the body's: the library's skeleton keeps its rest pose.
    EXPECT_NE(body.GetSkeleton(), library.GetSkeleton("adult"));
    body.Update(kIdentityTransform, 0);
    // The pose comes from the time passed: 300 ms into the wave the upper arm has left its rest
    // rotation, whose x is 0.
    body.Update(kIdentityTransform, 300);
    const Quaternion posed = body.GetSkeleton()->FindBone("R_UPPERARM")->rotation;
    EXPECT_NE(posed.x, 0.0f);
    EXPECT_EQ(library.GetSkeleton("adult")->FindBone("R_UPPERARM")->rotation.x, 0.0f);
    // The box holds the pelvis and the feet.
    float lo[3], hi[3];
    ASSERT_TRUE(body.Bounds(lo, hi));
    EXPECT_LT(lo[1], 0.2f);
    EXPECT_GT(hi[1], 0.9f);
    EXPECT_TRUE(body.GetSkeleton()->boneBoxesReady);
    const auto suits = library.ActiveSuits();
    ASSERT_EQ(suits.size(), 1u);
    // The number beside the suit's name is its count of wearers, one body here.
    EXPECT_EQ(suits[0], (std::pair<std::string, int32_t>{"b001fa_fit", 1}));
}

TEST_F(CharacterBodyTest, NoSuitWearsNothingAndNoSkillStandsAtRest) {
    CharacterBody body(library, &fx.device);
    ASSERT_EQ(body.Init(nullptr, "adult", "", ""), 0);
    EXPECT_TRUE(body.GetSkeleton()->Dressings().empty());
    EXPECT_TRUE(body.GetSkeleton()->Practices().empty());
    body.Update(kIdentityTransform, 500);
    const Bone* head = body.GetSkeleton()->FindBone("HEAD");
    // With no skill playing, 500 ms change nothing and the head stays at its rest height.
    EXPECT_NEAR(head->worldTranslation.y, 5.74f, 1e-4f);
}

TEST_F(CharacterBodyTest, ASuitOfAnotherTypeIsWornButNotDrawnByTheGroup) {
    // The type has to be changed before Init, which decides while dressing whether the meshes join
    // the group. The suit still gets its 12 attachments.
    library.GetSuit("b001fa_fit")->type = 1;
    CharacterBody body(library, &fx.device);
    ASSERT_EQ(body.Init(nullptr, "adult", "b001fa_fit", ""), 0);
    EXPECT_EQ(body.GetSkeleton()->Dressings()[0]->Attachments().size(), 12u);
    EXPECT_EQ(body.Group()->ChildCount(), 0u);
}

TEST_F(CharacterBodyTest, AttachmentsFollowTheBoneAndThePlacement) {
    CharacterBody body(library, &fx.device);
    ASSERT_EQ(body.Init(nullptr, "adult", "c001fa_round", ""), 0);
    EXPECT_FALSE(body.GetAttachment("HEAD", "Elbow").has_value());
    EXPECT_FALSE(body.GetAttachment("TAIL", "Palm").has_value());
    // An empty name stands for the bone itself, so the offset is the identity.
    auto plain = body.GetAttachment("HEAD", "");
    ASSERT_TRUE(plain.has_value());
    EXPECT_EQ(plain->offset.kind, kTransformIdentity);
    auto fake = body.GetAttachment("HEAD", "HeadFake");
    ASSERT_TRUE(fake.has_value());
    // Attachment positions follow the bones' last update, so the body has to be updated before
    // they are read.
    body.Update(kIdentityTransform, 0);
    const Vector3 here = body.AttachmentPosition(*fake);
    // A quarter turn about z, then (0.8, 0, 100), then HEAD at (0, 5.74, 0).
    EXPECT_NEAR(here.x, 0.8f, 1e-4f);
    EXPECT_NEAR(here.y, 5.74f, 1e-4f);
    EXPECT_NEAR(here.z, 100.0f, 1e-4f);
    body.Update(MakeTranslationTransform(5, 0, -2), 10);
    const Vector3 there = body.AttachmentPosition(*fake);
    // Only the placement changed, so the point moves by exactly its translation, 5 in x and -2 in
    // z.
    EXPECT_NEAR(there.x - here.x, 5.0f, 1e-4f);
    EXPECT_NEAR(there.z - here.z, -2.0f, 1e-4f);
    ASSERT_TRUE(body.MakeAttachmentPoint("hat", "HEAD", "Top"));
    float p[3];
    ASSERT_TRUE(body.AttachmentPosition("hat", p));
    // The named point uses the placement of the last update: 5 from the placement and 0.8 from the
    // point itself.
    EXPECT_NEAR(p[0], 5.8f, 1e-4f);
    // A point that cannot be made is not stored, so asking for it by name fails as well.
    EXPECT_FALSE(body.MakeAttachmentPoint("x", "HEAD", "Nowhere"));
    EXPECT_FALSE(body.AttachmentPosition("x", p));
}

// Collects the group's children that are render meshes and skips other kinds. The pointers belong
// to the body, so they are good only while the clothes they come from are worn.
std::vector<RenderMesh*> BodyMeshes(const CharacterBody& body) {
    std::vector<RenderMesh*> meshes;
    for (size_t i = 0; i < body.Group()->ChildCount(); ++i)
        if (auto* mesh = dynamic_cast<RenderMesh*>(body.Group()->GetChild(i))) meshes.push_back(mesh);
    return meshes;
}

// Lists one entry for each mesh group that has a material, so a material used by several groups
// would appear more than once.
std::vector<Material*> BodyMaterials(const CharacterBody& body) {
    std::vector<Material*> materials;
    for (RenderMesh* mesh : BodyMeshes(body))
        for (size_t g = 0; g < mesh->GroupCount(); ++g)
            if (Material* m = mesh->GetGroup(g).material) materials.push_back(m);
    return materials;
}

const platform::Soft3DColor kGlow{17 / 255.0f, 1.0f, 241 / 255.0f, 128 / 255.0f};

// All four colours have to match, since a glow set in only some of them would still change with
// the light.
bool Glows(const Material& m) {
    const MaterialDescription& d = m.Description();
    return SameColour(d.diffuse, kGlow) && SameColour(d.ambient, kGlow) && SameColour(d.specular, kGlow) &&
           SameColour(d.emissive, kGlow);
}

// Compares colours alone. The texture is left out and has to be checked separately.
bool SameColours(const MaterialDescription& a, const MaterialDescription& b) {
    return SameColour(a.diffuse, b.diffuse) && SameColour(a.ambient, b.ambient) &&
           SameColour(a.specular, b.specular) && SameColour(a.emissive, b.emissive);
}

TEST_F(CharacterBodyTest, DeselectedBodyGetsItsOwnMaterialColoursBack) {
    CharacterBody body(library, &fx.device);
    ASSERT_EQ(body.Init(nullptr, "adult", "c001fa_round", ""), 0);
    // A second suit brings a second material, so the test also catches one material's colours
    // being given back to another.
    ASSERT_TRUE(body.AddDressing("b001fa_fit", "checker", 0));
    const std::vector<Material*> materials = BodyMaterials(body);
    ASSERT_GE(materials.size(), 2u);
    // These are copies taken before the first selection. Pointers would follow the change and
    // compare equal to themselves.
    std::vector<MaterialDescription> own;
    for (Material* m : materials) {
        own.push_back(m->Description());
        // If a material had the glow colours from the start, the comparisons after deselecting
        // would prove nothing.
        EXPECT_FALSE(Glows(*m)) << m->Name();
    }
    // The second round catches a body that saves the glow as the material's own colours when it is
    // selected again.
    for (int round = 0; round < 2; ++round) {
        body.SetSelected(true);
        for (Material* m : materials) EXPECT_TRUE(Glows(*m)) << m->Name();
        body.SetSelected(false);
        for (size_t i = 0; i < materials.size(); ++i) {
            EXPECT_TRUE(SameColours(materials[i]->Description(), own[i])) << materials[i]->Name();
            // The texture stays the material's own through it all.
            EXPECT_EQ(materials[i]->Description().textureHandle, own[i].textureHandle);
        }
    }
}

// A person's looks name their textures as the body strings keep them,
// "BODY=", "HEAD-HEAD=" or "HAND=" and the texture: each starter suit's
// meshes carry the key, so the texture goes on; a texture with another
// part's key leaves the suit's own.
TEST_F(CharacterBodyTest, TheLooksTextureGoesOnThePartItsKeyNames) {
    // The last column is the texture the meshes end up with. In the last two rows the key names a
    // part the suit does not have, so dressing still succeeds and the suit keeps its own texture.
    const struct {
        const char* skeleton;
        const char* suit;
        const char* texture;
        const char* worn;
    } cases[] = {
        {"adult", "b001ma_fit", "BODY=b001ma_drk", "b001ma_drk"},
        {"adult", "c003ma_dark", "HEAD-HEAD=c003ma_dadrk_plain", "c003ma_dadrk_plain"},
        {"adult", "c002fa_ginger", "HEAD-HEAD=c002fa_gimed_plain", "c002fa_gimed_plain"},
        {"adult", "h_l", "HAND=hu_med", "hu_med"},
        {"child", "b001fc_fit", "BODY=b001fc_drk", "b001fc_drk"},
        {"adult", "b001ma_fit", "HEAD-HEAD=c001ma_drk", "b001ma_lgt"},
        {"adult", "c001fa_round", "BODY=b001fa_drk", "c001fa_lgt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.suit) + " " + c.texture);
        CharacterBody body(library, &fx.device);
        ASSERT_EQ(body.Init(nullptr, c.skeleton, "", ""), 0);
        ASSERT_TRUE(body.AddDressing(c.suit, c.texture, 0));
        const std::vector<RenderMesh*> meshes = BodyMeshes(body);
        ASSERT_FALSE(meshes.empty());
        // The complete list is compared, so an extra name left beside the replaced one fails too.
        for (RenderMesh* mesh : meshes) EXPECT_EQ(mesh->GetMesh().MaterialNames(), std::vector<std::string>{c.worn});
    }
}

// What a body's skins show in each mode, selected and not: the unlit mode
// lights up to show the glow, the smooth one blends it, and deselecting
// returns the mode the body was given.
TEST_F(CharacterBodyTest, SelectionByMode) {
    struct Case {
        int32_t mode;  // -1: the program-wide default (0), never set on the body
        int32_t selectedMode;
        bool blended;
        int32_t deselectedMode;
    };
    // The row {0, 1, false, 0} reads: an unlit body goes to mode 1 while selected, is not blended,
    // and returns to 0. Mode 2 is kept during the selection and blended instead.
    const Case cases[] = {{-1, 1, false, 0}, {0, 1, false, 0}, {1, 1, false, 1}, {2, 2, true, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        CharacterBody body(library, &fx.device);
        ASSERT_EQ(body.Init(nullptr, "adult", "c001fa_round", ""), 0);
        // The call is left out for -1, so the default path is tested and not an explicit 0.
        if (c.mode >= 0) body.SetMeshRenderMode(c.mode);
        body.SetSelected(true);
        // Clothes put on during the selection glow with the rest.
        ASSERT_TRUE(body.AddDressing("b001fa_fit", "checker", 0));
        // The meshes are collected after the second suit goes on, so the checks cover both what
        // was worn before the selection and what was added during it.
        const std::vector<RenderMesh*> meshes = BodyMeshes(body);
        ASSERT_GE(meshes.size(), 2u);
        for (RenderMesh* mesh : meshes) {
            EXPECT_EQ(mesh->GetMode(), c.selectedMode);
            EXPECT_EQ(mesh->IsBlended(), c.blended);
        }
        for (Material* m : BodyMaterials(body)) EXPECT_TRUE(Glows(*m)) << m->Name();
        body.SetSelected(false);
        for (RenderMesh* mesh : meshes) {
            EXPECT_EQ(mesh->GetMode(), c.deselectedMode);
            EXPECT_FALSE(mesh->IsBlended());
        }
        // The suit added during the selection must lose the glow as well, although it was never
        // seen on the body without it.
        for (Material* m : BodyMaterials(body)) EXPECT_FALSE(Glows(*m)) << m->Name();
    }
}

TEST_F(CharacterBodyTest, RenderModeOnASelectedBodyKeepsItLit) {
    CharacterBody body(library, &fx.device);
    ASSERT_EQ(body.Init(nullptr, "adult", "c001fa_round", ""), 0);
    RenderMesh* mesh = BodyMeshes(body).at(0);
    body.SetSelected(true);
    // The body remembers 0 as its own mode but still shows 1, since the glow needs a lit mode.
    body.SetMeshRenderMode(0);
    EXPECT_EQ(mesh->GetMode(), 1);
    body.SetMeshRenderMode(2);
    EXPECT_TRUE(mesh->IsBlended());
    // Deselecting returns to the mode set last, 2, and not to the one the body had when it was
    // selected.
    body.SetSelected(false);
    EXPECT_EQ(mesh->GetMode(), 2);
    body.SetMeshRenderMode(0);
    EXPECT_EQ(mesh->GetMode(), 0);
}

TEST_F(CharacterBodyTest, ThePeoplesPracticeRecordsStayInStep) {
    std::unique_ptr<iCharacterBody> body = library.CreateBody("adult", nullptr);
    ASSERT_NE(body, nullptr);
    // An unknown suit is refused and the body stays usable, as the next call shows.
    EXPECT_FALSE(body->AddDressing("no-such-suit", "", 0));
    ASSERT_TRUE(body->AddDressing("b001fa_fit", "b002fa_lgt", 0));
    const iSkill* walk = library.GetSkill("a2o-walkingloop");
    const iSkill* wave = library.GetSkill("a2o-wave");
    ASSERT_NE(walk, nullptr);
    PracticeRef* w = body->AddPractice(*walk, 1, 1.0f, 1.0f, 0);
    PracticeRef* v = body->AddPractice(*wave, 2, 1.0f, 1.0f, 0);
    ASSERT_NE(w, nullptr);
    ASSERT_NE(v, nullptr);
    auto skills = library.ActiveSkills();
    EXPECT_EQ(skills.size(), 2u);
    body->UpdatePractices(0);
    body->UpdatePractices(600);
    // The wave lasts 1200 ms, so 600 ms bring its time, a fraction of the whole, to 0.5.
    EXPECT_NEAR(v->time, 0.5f, 1e-5f);
    EXPECT_FALSE(v->finished);
    // The people move the wave back to its start and fade it out.
    v->time = 0;
    v->fadeTime = 200;
    v->fadeStart = 600;
    v->removeWhenFaded = true;
    body->UpdatePractices(700);
    // The time is counted on from the value written into the record: 100 of 1200 ms since the last
    // update.
    EXPECT_NEAR(v->time, 100.0f / 1200.0f, 1e-5f);
    // 100 of the 200 ms of fading have passed, which leaves half the weight.
    EXPECT_NEAR(v->weight, 0.5f, 1e-5f);
    // The fade ended at 800, so this update drops the practice and its record. The pointer v must
    // not be used from here on.
    body->UpdatePractices(900);
    EXPECT_EQ(library.ActiveSkills().size(), 1u);
    // The wave plays once: at its end it holds and is finished.
    PracticeRef* again = body->AddPractice(*wave, 2, 1.0f, 1.0f, 900);
    // 1600 ms after its start the 1200 ms wave is over, and its time stops at 1.
    body->UpdatePractices(2500);
    EXPECT_TRUE(again->finished);
    EXPECT_FLOAT_EQ(again->time, 1.0f);
    body->RemovePractice(w);
    // A finished practice stays on the body until it is removed, unlike one that fades out with
    // removeWhenFaded set.
    body->RemovePractice(again);
    EXPECT_TRUE(library.ActiveSkills().empty());
    const float at[3] = {2, 0, 3};
    body->SetPlacement(at, 0, 2500);
    // A new placement reaches the bones only with this call, so it has to come before a position
    // is read.
    body->UpdateTransforms();
    float head[3];
    ASSERT_TRUE(body->BonePosition("HEAD", head));
    EXPECT_NEAR(head[0], 2.0f, 1e-5f);
    EXPECT_NEAR(head[1], 5.74f, 1e-4f);
    EXPECT_NEAR(head[2], 3.0f, 1e-5f);
    EXPECT_FALSE(body->BonePosition("TAIL", head));
    body->UpdateSkins();
    EXPECT_EQ(body->DressingMeshes().size(), 12u);
    // Every vertex of every worn mesh, plain and blended.
    size_t vertices = 0;
    for (const auto& skin : library.GetSuit("b001fa_fit")->skins)
        if (const BodyMesh* mesh = skin->Mesh()) vertices += mesh->vertices.size();
    // Guards against an empty sum, which would make the next comparison hold for a suit without
    // vertices.
    EXPECT_GT(vertices, 12u * 8u);
    EXPECT_EQ(body->SuitVertices("b001fa_fit").size(), vertices);
    // Taking the suit off removes its meshes and also ends its entry among the library's active
    // suits.
    body->RemoveDressing("b001fa_fit");
    EXPECT_TRUE(body->DressingMeshes().empty());
    EXPECT_TRUE(library.ActiveSuits().empty());
}

TEST_F(CharacterBodyTest, TurnedBonesTurnOnTopOfThePose) {
    std::unique_ptr<iCharacterBody> body = library.CreateBody("adult", nullptr);
    ASSERT_TRUE(body->MakeAttachmentPoint("nose", "HEAD", "Shoulder"));
    body->UpdateTransforms();
    float before[3], after[3];
    ASSERT_TRUE(body->AttachmentPosition("nose", before));
    // The turn is only noted here and takes effect with the next UpdateTransforms.
    body->TurnBone("HEAD", 1.0f);
    body->UpdateTransforms();
    ASSERT_TRUE(body->AttachmentPosition("nose", after));
    EXPECT_GT(std::fabs(after[0] - before[0]) + std::fabs(after[2] - before[2]), 0.1f);
    // A positive angle turns right-handed about up: the face from -x towards
    // +z, the sense in which the people measure the head's facing.
    ASSERT_TRUE(body->MakeAttachmentPoint("front", "HEAD", "HeadFake"));
    const auto heading = [&] {
        float head[3], front[3];
        EXPECT_TRUE(body->BonePosition("HEAD", head));
        EXPECT_TRUE(body->AttachmentPosition("front", front));
        // A face pointing along -x gives 0 and one along +z gives a quarter turn, so the angle
        // grows in the sense being tested.
        return std::atan2(front[2] - head[2], -(front[0] - head[0]));
    };
    // The angle replaces the earlier one and is not added to it: 0 undoes the turn by 1 and gives
    // the rest heading.
    body->TurnBone("HEAD", 0);
    body->UpdateTransforms();
    const float rest = heading();
    body->TurnBone("HEAD", 0.5f);
    body->UpdateTransforms();
    // The difference is brought into the range from -pi to pi, so it still reads 0.5 if the
    // heading crosses the point where atan2 jumps.
    EXPECT_NEAR(std::remainder(heading() - rest, 2 * std::numbers::pi_v<float>), 0.5f, 1e-4f);
    body->TurnBone("HEAD", 0);
    body->UpdateTransforms();
    ASSERT_TRUE(body->AttachmentPosition("nose", after));
    EXPECT_NEAR(after[0], before[0], 1e-5f);
}

// A saved practice's fade length is any float: one past the clock's reach
// fades so slowly the practice still shows whole, and is not dropped as if it
// had already faded.
TEST_F(CharacterBodyTest, ASavedFadeTooLongForTheClockFadesAsSlowlyAsItCan) {
    // The 200 ms row is the ordinary case: half the weight after 100 ms, and gone after 300. The
    // others exceed 2147483647, the largest signed 32-bit number. Even over that many
    // milliseconds, 300 ms take off only about 0.00000014, far below the tolerance.
    const struct {
        float fadeTime;
        float weightAfter100, weightAfter300;
        size_t activeAfter300;
    } cases[] = {
        {200, 0.5f, 0, 0},
        {1e30f, 1, 1, 1},
        {std::numeric_limits<float>::infinity(), 1, 1, 1},
        {3e9f, 1, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fadeTime);
        std::unique_ptr<iCharacterBody> body = library.CreateBody("adult", nullptr);
        ASSERT_NE(body, nullptr);
        const iSkill* wave = library.GetSkill("a2o-wave");
        ASSERT_NE(wave, nullptr);
        PracticeRef* v = body->AddPractice(*wave, 2, 1.0f, 1.0f, 0);
        ASSERT_NE(v, nullptr);
        body->UpdatePractices(0);
        body->UpdatePractices(600);
        // The fade is written straight into the record, just as values from a saved game would
        // arrive, and counts from the time of the last update.
        v->fadeTime = c.fadeTime;
        v->fadeStart = 600;
        v->removeWhenFaded = true;
        body->UpdatePractices(700);
        EXPECT_NEAR(v->weight, c.weightAfter100, 1e-5f);
        body->UpdatePractices(900);
        // This has to stop the test on failure: if the practice had been dropped, v would point to
        // a record that is gone, and the lines below read it.
        ASSERT_EQ(library.ActiveSkills().size(), c.activeAfter300);
        if (c.activeAfter300 > 0) {
            EXPECT_NEAR(v->weight, c.weightAfter300, 1e-5f);
            body->RemovePractice(v);
        }
    }
}

}  // namespace
