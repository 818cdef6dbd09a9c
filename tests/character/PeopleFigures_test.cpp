// The starter people's shapes, as the content compiler makes them from the
// character sources: every build in every outfit, bent at the joints by
// blended bindings, a child two thirds of a grown-up's height, two legs
// apart, a neck under the head, and a painted skin for every tone.
#include "StarterData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "character/BodyMesh.h"
#include "character/CharacterBody.h"
#include "character/CharacterLibrary.h"
#include "character/Skeleton.h"
#include "character/Suit.h"

namespace {

using namespace tova;

class PeopleFigures : public ::testing::Test {
protected:
    void SetUp() override { chartest::LoadStarter(library); }

    // The lowest and highest y and the x extent of a suit worn in the rest
    // pose, over the vertices of the named bones' meshes (all when empty).
    struct Extent {
        float low = 1e9f, high = -1e9f, left = 1e9f, right = -1e9f;
    };
    Extent Measure(const std::string& skeleton, const std::vector<std::string>& suits,
                   const std::vector<std::string>& bones = {}) {
        std::unique_ptr<iCharacterBody> body = library.CreateBody(skeleton, nullptr);
        Extent e;
        if (body == nullptr) return e;
        for (const std::string& suit : suits) EXPECT_TRUE(body->AddDressing(suit, "", 0)) << suit;
        body->UpdateTransforms();
        body->UpdateSkins();
        for (const std::string& suit : suits) {
            const Suit* s = library.GetSuit(suit);
            std::vector<std::array<float, 3>> points;
            if (bones.empty()) {
                points = body->SuitVertices(suit);
            } else {
                // Only the plain vertices of the wanted bones' meshes, in
                // the rest pose where the mesh's space is the bone's moved.
                for (const auto& skin : s->skins) {
                    if (std::find(bones.begin(), bones.end(), skin->boneName) == bones.end()) continue;
                    float at[3];
                    EXPECT_TRUE(body->BonePosition(skin->boneName, at));
                    const BodyMesh* mesh = skin->Mesh();
                    for (size_t i = 0; mesh && i < mesh->texCoords.size(); ++i)
                        points.push_back({mesh->vertices[i][0] + at[0], mesh->vertices[i][1] + at[1],
                                          mesh->vertices[i][2] + at[2]});
                }
            }
            for (const auto& p : points) {
                e.low = std::min(e.low, p[1]), e.high = std::max(e.high, p[1]);
                e.left = std::min(e.left, p[0]), e.right = std::max(e.right, p[0]);
            }
        }
        return e;
    }

    CharacterLibrary library;
};

struct Build {
    const char* id;
    const char* skeleton;
};
constexpr Build kBuilds[] = {{"fa", "adult"}, {"ma", "adult"}, {"fc", "child"}, {"mc", "child"}};
constexpr const char* kOutfits[] = {"b001%s_fit", "b002%s_swim", "b003%s_bare", "b004%s_uniform"};

std::string Named(const char* pattern, const char* id) {
    std::string out = pattern;
    out.replace(out.find("%s"), 2, id);
    return out;
}

// Where a limb meets the body, its first ring follows the parent bone half
// way: a binding of blended vertices on the parent and one blend per vertex.
TEST_F(PeopleFigures, EveryBodyBendsAtItsJointsThroughBlendedBindings) {
    const std::map<std::string, std::string> joints{
        {"SPINE", "PELVIS"},         {"L_UPPERARM", "SPINE"},     {"R_UPPERARM", "SPINE"},
        {"L_FOREARM", "L_UPPERARM"}, {"R_FOREARM", "R_UPPERARM"}, {"L_THIGH", "PELVIS"},
        {"R_THIGH", "PELVIS"},       {"L_CALF", "L_THIGH"},       {"R_CALF", "R_THIGH"}};
    for (const Build& b : kBuilds) {
        std::vector<std::string> suits;
        for (const char* o : kOutfits) suits.push_back(Named(o, b.id));
        suits.push_back(std::string("c001") + b.id + "_round");
        for (const std::string& name : suits) {
            std::unique_ptr<iCharacterBody> body = library.CreateBody(b.skeleton, nullptr);
            ASSERT_NE(body, nullptr) << b.skeleton;
            ASSERT_TRUE(body->AddDressing(name, "", 0)) << name;
            const Suit* suit = library.GetSuit(name);
            ASSERT_NE(suit, nullptr);
            EXPECT_EQ(suit->skins.size(), name[0] == 'c' ? 1u : 12u) << name;
            for (const auto& skin : suit->skins) {
                const BodyMesh* mesh = skin->Mesh();
                ASSERT_NE(mesh, nullptr) << name << " " << skin->boneName;
                EXPECT_EQ(mesh->Check(), "") << mesh->name;
                EXPECT_FALSE(mesh->texCoords.empty()) << mesh->name;
                const std::string parent = skin->boneName == "HEAD" ? "SPINE"
                                           : joints.count(skin->boneName) ? joints.at(skin->boneName)
                                                                          : "";
                if (parent.empty()) continue;
                ASSERT_EQ(mesh->boneNames.size(), 2u) << mesh->name;
                EXPECT_EQ(mesh->boneNames[1], parent) << mesh->name;
                ASSERT_EQ(mesh->bindings.size(), 2u) << mesh->name;
                EXPECT_EQ(mesh->bindings[1].bone, 1) << mesh->name;
                EXPECT_GT(mesh->bindings[1].blendedCount, 0) << mesh->name;
                EXPECT_EQ(mesh->blends.size(), static_cast<size_t>(mesh->bindings[1].blendedCount)) << mesh->name;
                for (const MeshBlend& blend : mesh->blends) {
                    EXPECT_GT(blend.weight, 0) << mesh->name;
                    EXPECT_LT(blend.weight, 32768) << mesh->name;
                }
            }
        }
    }
}

// A standing child is about two thirds of a grown-up; the head sits on a
// neck above the shoulders; the legs stand apart down to the feet.
TEST_F(PeopleFigures, AChildIsTwoThirdsOfAGrownUpAndEveryoneHasANeckAndTwoLegs) {
    std::map<std::string, float> heights;
    for (const Build& b : kBuilds) {
        const std::string body = Named(kOutfits[0], b.id), head = std::string("c001") + b.id + "_round";
        const Extent whole = Measure(b.skeleton, {body, head});
        EXPECT_NEAR(whole.low, 0.0f, 0.1f) << b.id << ": the soles on the floor";
        heights[b.id] = whole.high - whole.low;
        // The head's lowest vertices (the neck) reach into the trunk's top,
        // and the head rises well above the shoulders.
        const Extent trunk = Measure(b.skeleton, {body}, {"SPINE"});
        const Extent neck = Measure(b.skeleton, {head});
        EXPECT_LT(neck.low, trunk.high) << b.id;
        EXPECT_GT(neck.high - trunk.high, 0.1f * heights[b.id]) << b.id;
        // Left leg (x > 0) and right leg (x < 0) leave a gap between them
        // from the thigh down.
        const Extent left = Measure(b.skeleton, {body}, {"L_THIGH", "L_CALF"});
        const Extent right = Measure(b.skeleton, {body}, {"R_THIGH", "R_CALF"});
        EXPECT_GT(left.left - right.right, 0.05f) << b.id;
    }
    for (const char* id : {"fc", "mc"}) {
        const float ratio = heights[id] / heights[std::string(1, id[0]) + "a"];
        EXPECT_GT(ratio, 0.6f) << id;
        EXPECT_LT(ratio, 0.72f) << id;
    }
    EXPECT_GT(heights["ma"], 6.0f);
}

// Every body and head texture the suits and body strings name exists in
// each of the three tones (artgen's own test checks what they show).
TEST_F(PeopleFigures, EverySkinIsPaintedInEachTone) {
    const std::filesystem::path textures = std::filesystem::path(chartest::StarterRoot()) / "Textures";
    for (const char* tone : {"lgt", "med", "drk"}) {
        for (const Build& b : kBuilds) {
            for (int outfit = 1; outfit <= 4; ++outfit) {
                const std::string name = "b00" + std::to_string(outfit) + b.id + "_" + tone + ".bmp";
                EXPECT_TRUE(std::filesystem::exists(textures / name)) << name;
            }
            EXPECT_TRUE(std::filesystem::exists(textures / (std::string("c001") + b.id + "_" + tone + ".bmp")));
        }
        EXPECT_TRUE(std::filesystem::exists(textures / (std::string("hu_") + tone + ".bmp")));
    }
}

}  // namespace
