// The older interfaces' draw: every starter body, made while the older
// interfaces are forced, wears RenderMeshes that record execute buffers and
// draw by running them; in render mode 1 without blending they give the
// indexed draw's pixels, at rest and bent by a skill.
#include "character/BodyPicture.h"

#include "character/CharacterBody.h"
#include "character/CharacterLibrary.h"
#include "character/Dressing.h"
#include "character/ExecuteBuffer.h"
#include "character/RenderMesh.h"
#include "character/RenderObject.h"
#include "character/Skeleton.h"
#include "character/SkinInstance.h"
#include "character/Skill.h"
#include "StarterData.h"

#include <gtest/gtest.h>

using namespace tova;
using chr::BodyPicture;
using chr::CharacterBody;

namespace execute_path_test {

// One kind of body to draw: its skeleton, the two letters that go into its outfit and head names,
// the stem of its hand suits, and the skill that bends it.
struct StarterBuild {
    const char* skeleton;
    const char* build;  // fa, ma, fc, mc
    const char* hands;
    const char* skill;
};
constexpr StarterBuild kBuilds[] = {
    {"adult", "fa", "h", "a2o-sittingloop"},
    {"adult", "ma", "h", "a2o-walkingloop"},
    {"child", "fc", "hc", "c2o-lying"},
    {"child", "mc", "hc", "c2o-sittingloop"},
};
// The %s stands for the build: "b001%s_fit" with "fa" becomes "b001fa_fit".
constexpr const char* kOutfits[] = {"b001%s_fit", "b002%s_swim", "b003%s_bare", "b004%s_uniform"};
constexpr const char* kTones[] = {"lgt", "med", "drk"};

// Forces the older interfaces for the meshes made in its lifetime.
struct OldInterfaces {
    // The switch is global to AnimDevice and the destructor turns it off whatever it was before,
    // so two of these must not be nested: the end of the inner one would end the outer one too.
    explicit OldInterfaces(bool on) { AnimDevice::ForceOldInterfaces(on); }
    ~OldInterfaces() { AnimDevice::ForceOldInterfaces(false); }
};

struct Drawn {
    platform::Image picture;
    cRZRect rect;
    size_t executeMeshes = 0, indexedMeshes = 0;
};

// Dresses and draws one body from scratch and returns its pixels, its rectangle and a count of its
// meshes by kind. Both paths go through here, so nothing but `old` differs between the two
// pictures compared.
Drawn DrawBody(CharacterLibrary& library, const StarterBuild& b, const std::string& outfit, const char* tone,
               bool old, int32_t now) {
    // Must come before the body is dressed, because the kind of a mesh is settled when it is made.
    OldInterfaces force(old);
    BodyPicture picture{chartest::StarterRoot() + "Textures", chartest::StandardLights()};
    EXPECT_EQ(picture.Status(), 0u);
    // Declared after the picture and so destroyed before it, since the body uses the picture's
    // device.
    CharacterBody body{library, &picture.Device()};
    EXPECT_EQ(body.Init(nullptr, b.skeleton, "", ""), 0);
    const std::string head = std::string("c001") + b.build + "_round";
    // The first six characters name the texture set: "b001fa_fit" in tone "lgt" wears
    // "b001fa_lgt".
    EXPECT_TRUE(body.AddDressing(outfit, outfit.substr(0, 6) + "_" + tone, 0)) << outfit;
    EXPECT_TRUE(body.AddDressing(head, head.substr(0, 6) + "_" + tone, 0));
    EXPECT_TRUE(body.AddDressing(std::string(b.hands) + "_l", std::string("hu_") + tone, 0));
    EXPECT_TRUE(body.AddDressing(std::string(b.hands) + "_r", std::string("hu_") + tone, 0));
    // Time 0 is the body at rest, so no skill is put on.
    if (now > 0) {
        Skill* skill = library.GetSkillData(b.skill);
        EXPECT_NE(skill, nullptr) << b.skill;
        if (skill) EXPECT_NE(body.AddPractice(*skill, 1, 1.0f, 1.0f, 0), nullptr);
    }
    body.SetMeshRenderMode(1);
    body.Update(kIdentityTransform, now);
    picture.Frame(body);
    Drawn out;
    out.rect = picture.Draw(body);
    out.picture = picture.Picture();
    for (const chr::Dressing* d : body.GetSkeleton()->Dressings())
        for (const auto& part : d->Attachments()) {
            // A part may have no instance or no render mesh; such parts are not counted.
            RenderMesh* mesh = part.instance ? part.instance->GetRenderMesh() : nullptr;
            if (!mesh) continue;
            // Only the indexed kind is tested for, so any other mesh counts as an execute one.
            ++(dynamic_cast<RenderDIPMesh*>(mesh) ? out.indexedMeshes : out.executeMeshes);
        }
    return out;
}

// Four builds, four outfits, three tones and two times make 96 cases, each drawn once by each path
// from one shared library.
TEST(ExecutePath, EveryStarterBodyDrawsTheIndexedPixels) {
    CharacterLibrary library;
    chartest::LoadStarter(library);
    for (const StarterBuild& b : kBuilds)
        for (const char* pattern : kOutfits)
            for (const char* tone : kTones)
                for (const int32_t now : {0, 700}) {
                    std::string outfit = pattern;
                    outfit.replace(outfit.find("%s"), 2, b.build);
                    SCOPED_TRACE(outfit + " " + tone + " at " + std::to_string(now));
                    const Drawn indexed = DrawBody(library, b, outfit, tone, false, now);
                    const Drawn executed = DrawBody(library, b, outfit, tone, true, now);
                    // Each path drew with its own kind of mesh, and drew.
                    EXPECT_GT(indexed.indexedMeshes, 0u);
                    EXPECT_EQ(indexed.executeMeshes, 0u);
                    EXPECT_EQ(executed.indexedMeshes, 0u);
                    // Equal counts show that no part was lost on one path, which a hidden part's
                    // pixels alone would not tell.
                    EXPECT_EQ(executed.executeMeshes, indexed.indexedMeshes);
                    // An empty rectangle would let the comparisons below pass with nothing drawn,
                    // so the test stops here.
                    ASSERT_FALSE(IsEmptyScreenRect(indexed.rect));
                    EXPECT_EQ(executed.rect.left, indexed.rect.left);
                    EXPECT_EQ(executed.rect.top, indexed.rect.top);
                    EXPECT_EQ(executed.rect.right, indexed.rect.right);
                    EXPECT_EQ(executed.rect.bottom, indexed.rect.bottom);
                    EXPECT_TRUE(executed.picture.pixels == indexed.picture.pixels);
                }
}

// A material's colour change (a selection) shows at the next draw without a
// rebuild: the buffer names its material by handle.
TEST(ExecutePath, ASelectedBodyShowsItsHighlightThroughTheBuffer) {
    CharacterLibrary library;
    chartest::LoadStarter(library);
    // Held for the whole test, so the meshes are made with execute buffers.
    OldInterfaces force(true);
    BodyPicture picture{chartest::StarterRoot() + "Textures", chartest::StandardLights()};
    ASSERT_EQ(picture.Status(), 0u);
    CharacterBody body{library, &picture.Device()};
    ASSERT_EQ(body.Init(nullptr, "adult", "", ""), 0);
    ASSERT_TRUE(body.AddDressing("b001fa_fit", "b001fa_lgt", 0));
    body.SetMeshRenderMode(1);
    body.Update(kIdentityTransform, 0);
    picture.Frame(body);
    ASSERT_FALSE(IsEmptyScreenRect(picture.Draw(body)));
    // Kept as a copy, because the later draws go into the same picture.
    const platform::Image plain = picture.Picture();
    // Neither Update nor Frame is called between here and the next draw, so the highlight has to
    // reach the pixels through the material alone.
    body.SetSelected(true);
    ASSERT_FALSE(IsEmptyScreenRect(picture.Draw(body)));
    EXPECT_FALSE(picture.Picture().pixels == plain.pixels);
    body.SetSelected(false);
    // The mode is set again so that this draw is made under the same setting as the plain picture
    // it must match.
    body.SetMeshRenderMode(1);
    ASSERT_FALSE(IsEmptyScreenRect(picture.Draw(body)));
    EXPECT_TRUE(picture.Picture().pixels == plain.pixels);
}

// The device makes execute buffers of the builder's size and no larger, and
// not before it has a target.
TEST(ExecutePath, TheDeviceMakesBuffersOfTheSizeAsked) {
    Device3D unready;
    // Starts non-null so that the null check proves that the refused call wrote it.
    iExecuteBuffer* out = reinterpret_cast<iExecuteBuffer*>(1);
    ExecuteBufferDesc desc;
    // The flag marks bufferSize as a field that has been filled in.
    desc.flags = kExecuteBufferSize;
    desc.bufferSize = 64;
    EXPECT_NE(unready.CreateExecuteBuffer(desc, &out), kExecuteOk);
    EXPECT_EQ(out, nullptr);

    BodyPicture picture{chartest::StarterRoot() + "Textures", chartest::StandardLights()};
    ASSERT_EQ(picture.Status(), 0u);
    Device3D& device = picture.Device();
    ASSERT_EQ(device.CreateExecuteBuffer(desc, &out), kExecuteOk);
    ASSERT_NE(out, nullptr);
    ExecuteBufferDesc lock;
    ASSERT_EQ(out->Lock(lock), kExecuteOk);
    // Lock fills the description it is given, so the size read here is the buffer's own and not
    // the request's.
    EXPECT_EQ(lock.bufferSize, 64u);
    EXPECT_NE(out->Lock(lock), kExecuteOk);  // already locked
    EXPECT_EQ(out->Unlock(), kExecuteOk);
    out->Release();
    // One byte past the limit. out still holds the released buffer's address, so the null below
    // must come from the refused call.
    desc.bufferSize = DeviceExecuteBuffer::kMaxSize + 1;
    EXPECT_NE(device.CreateExecuteBuffer(desc, &out), kExecuteOk);
    EXPECT_EQ(out, nullptr);
}

}  // namespace execute_path_test
