// The game started on a copy of the starter data whose people's model files
// are damaged: a skeleton with a bone turned by a rotation of no length, a
// character file cut short or counting more bones than it holds, a body
// mesh cut short. Each is told in the game's box naming the file and what
// is wrong when the lot opens, and the lot goes on without the people drawn.
// Played headless (the box's text) and in a real window (the box on top).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/PngFile.h"
#include "support/MessageBoxShown.h"
#include "support/TovaWindowScriptTest.h"

namespace {

namespace fs = std::filesystem;
using tova_test::StateValues;

class TovaDamagedPeople : public tova_test::TovaWindowScriptTest, public ::testing::WithParamInterface<bool> {
protected:
    // The skins folder of this test's root, copied rather than shared with
    // the starter root, so that it may be spoiled.
    fs::path OwnSkins() {
        const fs::path skins = DataRootInUse() / "Skins";
        if (fs::is_symlink(skins)) {
            const fs::path from = fs::read_symlink(skins);
            fs::remove(skins);
            fs::copy(from, skins, fs::copy_options::recursive);
        }
        return skins;
    }

    // The text with line `n` (from 1) replaced.
    static std::string WithLine(const std::string& text, int n, const std::string& line) {
        size_t at = 0;
        for (int i = 1; i < n; ++i) at = text.find('\n', at) + 1;
        return text.substr(0, at) + line + text.substr(text.find('\n', at));
    }
};

TEST_P(TovaDamagedPeople, ARefusedModelFileIsToldInABoxAndTheLotGoesOn) {
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> spoil;
        const char* told;  // what the box says besides its heading
    };
    // adult.cmx: line 5 counts the skeleton's bones, line 20 turns PELVIS.
    const std::vector<Case> cases = {
        {"a bone's rotation of no length",
         [](const fs::path& skins) {
             const std::string text = tova_test::ReadBytes(skins / "adult.cmx");
             tova_test::WriteBytes(skins / "adult.cmx", WithLine(text, 20, "| 0 0 0 0 |"));
         },
         "The skeleton \"adult\" could not be loaded because the rotation of its bone \"PELVIS\" has no length. "
         "CMX file \"adult.cmx\" could not be read."},
        {"the character file cut short",
         [](const fs::path& skins) {
             const std::string text = tova_test::ReadBytes(skins / "adult.cmx");
             tova_test::WriteBytes(skins / "adult.cmx", text.substr(0, 3000));
         },
         "CMX file \"adult.cmx\" could not be read: the file ends early, after line 395."},
        {"more bones counted than the file holds",
         [](const fs::path& skins) {
             const std::string text = tova_test::ReadBytes(skins / "adult.cmx");
             tova_test::WriteBytes(skins / "adult.cmx", WithLine(text, 5, "99999"));
         },
         "CMX file \"adult.cmx\" could not be read: the count 99999 on line 5 is more than the file holds."},
        {"a bone count below zero",
         [](const fs::path& skins) {
             const std::string text = tova_test::ReadBytes(skins / "adult.cmx");
             tova_test::WriteBytes(skins / "adult.cmx", WithLine(text, 5, "-5"));
         },
         "CMX file \"adult.cmx\" could not be read: the count -5 on line 5 is below zero."},
        {"a body mesh cut short",
         [](const fs::path& skins) {
             const fs::path mesh = skins / "b001fa_fit_BODY_pelvis.skn";
             tova_test::WriteBytes(mesh, tova_test::ReadBytes(mesh).substr(0, 40));
         },
         "The mesh \"b001fa_fit_BODY_pelvis\" could not be read: truncated faces."},
    };
    const std::string heading =
        "box \"Some of the people's model files are damaged: the people they make are not drawn, or stand still.\n\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UseOwnDataRoot();
        c.spoil(OwnSkins());
        const std::string png = (mScratch / "box.png").string();
        // The box shows when the lot opens; the lot then plays on.
        const tova_test::ProgramRun run =
            Play(GetParam(), "ticks 30\nprint lot\nprint errors\n", {"-house:1", "--dump", png});
        ASSERT_EQ(run.code, 0) << run.err;
        EXPECT_EQ(StateValues(run.out, "lot"), std::vector<std::string>{"1"});
        EXPECT_EQ(StateValues(run.out, "errors"), std::vector<std::string>{"0"});
        if (!GetParam()) {
            EXPECT_NE(run.out.find(heading + c.told + "\" \"Character files damaged\"\n"), std::string::npos) << run.out;
            continue;
        }
        const std::optional<platform::Image> image = platform::ReadPngFile(png);
        ASSERT_TRUE(image);
        EXPECT_TRUE(tova_test::GameBoxOnTop(*image));
    }
}

// Whole files make no box.
TEST_P(TovaDamagedPeople, WholeModelFilesMakeNoBox) {
    const tova_test::ProgramRun run = Play(GetParam(), "ticks 30\nprint lot\n", {"-house:1"});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out.find("Character files damaged"), std::string::npos) << run.out;
    EXPECT_EQ(StateValues(run.out, "lot"), std::vector<std::string>{"1"});
}

INSTANTIATE_TEST_SUITE_P(Play, TovaDamagedPeople, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("InARealWindow") : std::string("Headless");
                         });

}  // namespace
