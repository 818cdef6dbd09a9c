// Pictures of "adult" through the real device: at rest, waving, selected,
// and the chrview rendering form that draws them.
#include "character/BodyPicture.h"

#include "character/CharacterBody.h"
#include "character/CharacterLibrary.h"
#include "character/RenderObject.h"
#include "character/Skill.h"
#include "StarterData.h"
#include "support/GoldenImage.h"
#include "support/RunProgram.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace tova;
using chr::BodyPicture;
using chr::CharacterBody;

namespace {

// Each test gets a fresh library, picture and dressed body. The body is built from the library and
// the picture's device, so both are declared before it and destroyed after it. Its constructor
// runs before the starter data is loaded, which is why the skeleton is looked up only in SetUp,
// through Init.
class BodyGoldens : public ::testing::Test {
protected:
    void SetUp() override {
        chartest::LoadStarter(library);
        ASSERT_EQ(picture.Status(), 0u);
        ASSERT_EQ(body.Init(nullptr, "adult", "", ""), 0);
        ASSERT_TRUE(body.AddDressing("b001fa_fit", "b001fa_lgt", 0));
        ASSERT_TRUE(body.AddDressing("c001fa_round", "", 0));
    }
    ::testing::AssertionResult Shows(const char* name, int32_t now) {
        // The pose has to be brought to the given time before framing and drawing, since both work
        // on the body as it then stands.
        body.Update(kIdentityTransform, now);
        // The view is set by the first picture of a test and kept for the later ones, so a moving
        // arm does not shift or rescale the rest of the body.
        if (!framed) picture.Frame(body);
        framed = true;
        const cRZRect rect = picture.Draw(body);
        // An empty rectangle is reported by itself, so a body that was not drawn is not mistaken
        // for one that looks different.
        if (IsEmptyScreenRect(rect)) return ::testing::AssertionFailure() << name << ": nothing drawn";
        return tova_test::MatchesGolden(picture.Picture(), std::string("character/golden/") + name);
    }
    CharacterLibrary library;
    BodyPicture picture{chartest::StarterRoot() + "Textures", chartest::StandardLights()};
    CharacterBody body{library, &picture.Device()};
    bool framed = false;
};

TEST_F(BodyGoldens, AdultAtRest) { EXPECT_TRUE(Shows("adult_rest.png", 0)); }

TEST_F(BodyGoldens, AdultWaving) {
    Skill* wave = library.GetSkillData("a2o-wave");
    ASSERT_NE(wave, nullptr);
    // The skill starts at time 0, so the three pictures show it 0, 250 and 500 ms in.
    ASSERT_NE(body.AddPractice(*wave, 1, 1.0f, 1.0f, 0), nullptr);
    EXPECT_TRUE(Shows("adult_wave_0.png", 0));
    EXPECT_TRUE(Shows("adult_wave_250.png", 250));
    EXPECT_TRUE(Shows("adult_wave_500.png", 500));
}

TEST_F(BodyGoldens, AdultSelected) {
    body.SetSelected(true);
    EXPECT_TRUE(Shows("adult_selected.png", 0));
}

// Once deselected a person looks as if never selected, in each mode: the
// unlit one as at rest, the lit ones in the light of their own colours.
TEST_F(BodyGoldens, AdultDeselectedByMode) {
    // The index is the render mode, so the order of the names matters.
    const char* const pictures[] = {"adult_rest.png", "adult_lit.png", "adult_smooth.png"};
    // One body goes through all the modes, so colours left over from one round would show in the
    // next picture.
    for (int32_t mode = 0; mode < 3; ++mode) {
        body.SetMeshRenderMode(mode);
        body.SetSelected(true);
        body.SetSelected(false);
        EXPECT_TRUE(Shows(pictures[mode], 0));
    }
}

TEST(ChrviewPose, WritesOnePictureATimeWithItsRectAndEvents) {
    tova_test::TempFolder t;
    const auto run = tova_test::RunProgram(
        "chrview", {"--data", chartest::StarterRoot(), "--skeleton", "adult", "--suit", "b001fa_fit=b001fa_lgt",
                    "--skill", "a2o-walkingloop", "--t", "0,250", "--out", t / "p.png"});
    ASSERT_EQ(run.code, 0) << run.out << run.err;
    std::istringstream lines(run.out);
    std::string line;
    int frames = 0;
    while (std::getline(lines, line)) {
        int32_t ms, l, top, r, b;
        char word[16] = {};
        // Six is the number of fields converted, so a line that lacks one fails here. The width 15
        // leaves room for the terminating zero in the 16 bytes.
        ASSERT_EQ(std::sscanf(line.c_str(), "t %d rect %d %d %d %d %15s", &ms, &l, &top, &r, &b, word), 6) << line;
        EXPECT_EQ(ms, frames == 0 ? 0 : 250);
        EXPECT_LT(l, r) << line;
        EXPECT_LT(top, b) << line;
        EXPECT_STREQ(word, "events");
        ++frames;
    }
    EXPECT_EQ(frames, 2);
    // With several times, the index is put before the extension: "p.png" becomes "p-0.png" and
    // "p-1.png".
    const std::string first = t.Read("p-0.png"), second = t.Read("p-1.png");
    EXPECT_FALSE(first.empty());
    EXPECT_FALSE(second.empty());
    // Different files show that the time reaches the pose and that the loop is not drawn twice at
    // its start.
    EXPECT_NE(first, second);

    const auto wave = tova_test::RunProgram(
        "chrview", {"--data", chartest::StarterRoot(), "--skeleton", "adult", "--suit", "b001fa_fit", "--skill",
                    "a2o-wave", "--t", "0,500,1000", "--out", t / "w.png"});
    ASSERT_EQ(wave.code, 0) << wave.out;
    // The leading space and the line end make this the line's complete event list, not just a part
    // of it.
    EXPECT_NE(wave.out.find(" events sound=wave\n"), std::string::npos) << wave.out;
    EXPECT_NE(wave.out.find(" events wave=2\n"), std::string::npos) << wave.out;

    const auto unknown = tova_test::RunProgram(
        "chrview", {"--data", chartest::StarterRoot(), "--skeleton", "nobody", "--out", t / "n.png"});
    EXPECT_EQ(unknown.code, 1);
    // The whole error text is compared, so a change of wording in the program has to be made here
    // too.
    EXPECT_EQ(unknown.err, "error: unknown skeleton \"nobody\"\n");
}

}  // namespace
