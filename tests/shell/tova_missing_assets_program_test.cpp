// The game started on a copy of the starter data whose people's standing
// animation is missing from the character files, while the animation table
// still names it; or with a character file that cannot be read and the
// standing animation's keyframes gone. With the asset report on (the start switch or the
// console) the player is told in the "Missing Assets" box, once, and the
// lot plays on; with it off nothing is told. Played headless (the box's
// text) and in a real window (the box on top).
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/PngFile.h"
#include "support/MessageBoxShown.h"
#include "support/TovaWindowScriptTest.h"

namespace {

namespace fs = std::filesystem;
using tova_test::StateValues;

constexpr const char* kToldAnn =
    "Person \"Ann\" is attempting to run the animation named \"a2o-standingloop\", and the skill does not seem "
    "to be present in the cmx directories.";

class TovaMissingAssets : public tova_test::TovaWindowScriptTest, public ::testing::WithParamInterface<bool> {
protected:
    // This root's own copy of the folder, so that it may be spoiled.
    fs::path OwnFolder(const char* name) {
        const fs::path folder = DataRootInUse() / name;
        if (fs::is_symlink(folder)) {
            const fs::path from = fs::read_symlink(folder);
            fs::remove(folder);
            fs::copy(from, folder, fs::copy_options::recursive);
        }
        return folder;
    }

    // The adult standing loop renamed wherever the character files hold it.
    void LoseTheStandingLoop() {
        UseOwnDataRoot();
        const std::vector<fs::path> files = {OwnFolder("Skins") / "adult.cmx", OwnFolder("cmx") / "adult-skills.bcf",
                                             OwnFolder("cmx") / "adult-skills.ndx"};
        for (const fs::path& file : files) {
            std::string bytes = tova_test::ReadBytes(file);
            int renamed = 0;
            for (size_t at = bytes.find("a2o-standingloop"); at != std::string::npos;
                 at = bytes.find("a2o-standingloop", at)) {
                bytes[at + 15] = 'x';
                ++renamed;
            }
            ASSERT_GT(renamed, 0) << file;
            tova_test::WriteBytes(file, bytes);
        }
    }

    // The red "Paused" over the lot's top.
    static ::testing::AssertionResult PausedBanner(const platform::Image& image) {
        int red = 0;
        for (int y = 20; y < 80; ++y)
            for (int x = 300; x < 500; ++x) {
                const uint8_t* p = image.At(x, y);
                if (p[0] > 200 && p[1] < 60 && p[2] < 60) ++red;
            }
        if (red < 500) return ::testing::AssertionFailure() << "no banner (" << red << " red pixels)";
        return ::testing::AssertionSuccess();
    }

    // The capture of a real window: the box waits on top, the game paused.
    static void ExpectBoxOverThePausedLot(const std::string& png) {
        const std::optional<platform::Image> image = platform::ReadPngFile(png);
        ASSERT_TRUE(image);
        EXPECT_TRUE(tova_test::GameBoxOnTop(*image));
        EXPECT_TRUE(PausedBanner(*image));
    }

    static size_t Count(const std::string& text, const std::string& part) {
        size_t n = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
        return n;
    }
};

TEST_P(TovaMissingAssets, AMissingAnimationIsToldInTheMissingAssetsBoxOnceWhenTheReportIsOn) {
    struct Case {
        const char* what;
        std::vector<std::string> switches;
        const char* script;
        bool told;
    };
    const std::vector<Case> cases = {
        {"the start switch", {"-house:1", "-reportassets"}, "ticks 30\n", true},
        {"the console", {"-house:1"}, "ticks 5\nconsole report_assets on\nticks 30\n", true},
        {"the report off", {"-house:1"}, "ticks 30\n", false},
    };
    ASSERT_NO_FATAL_FAILURE(LoseTheStandingLoop());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string png = (mScratch / "box.png").string();
        fs::remove(png);
        std::vector<std::string> switches = c.switches;
        switches.insert(switches.end(), {"--dump", png});
        const tova_test::ProgramRun run =
            Play(GetParam(), std::string(c.script) + "print lot\nprint paused\nprint errors\n", switches);
        ASSERT_EQ(run.code, 0) << run.err;
        // The lot plays on. A box answers itself headless and the game is
        // no longer paused; in a window the box waits for the player, the
        // game paused under it.
        EXPECT_EQ(StateValues(run.out, "lot"), std::vector<std::string>{"1"});
        const bool waiting = c.told && GetParam();
        EXPECT_EQ(StateValues(run.out, "paused"), std::vector<std::string>{waiting ? "1" : "0"});
        EXPECT_EQ(StateValues(run.out, "errors"), std::vector<std::string>{"0"});
        if (!c.told) {
            EXPECT_EQ(run.out.find("Missing Assets"), std::string::npos) << run.out;
            continue;
        }
        if (GetParam()) {
            ExpectBoxOverThePausedLot(png);
            continue;
        }
        // Told once, though Ann asks for it again and again.
        const std::string box = "box \"";
        EXPECT_EQ(Count(run.out, kToldAnn), 1u) << run.out;
        const size_t at = run.out.find(kToldAnn);
        ASSERT_NE(at, std::string::npos) << run.out;
        // In a box of its own caption, shown before any other box.
        ASSERT_NE(run.out.rfind(box, at), std::string::npos) << run.out;
        const size_t caption = run.out.find("\" \"Missing Assets\"\n", at);
        ASSERT_NE(caption, std::string::npos) << run.out;
        EXPECT_GT(run.out.find(box, at), caption) << run.out;
    }
}

// A character file that cannot be read and a skill whose keyframes are gone
// are told in the "Missing Assets" box when the report is on, each once,
// besides the box of refused character files, which is always shown.
TEST_P(TovaMissingAssets, AnUnreadCharacterFileAndMissingKeyframesAreToldWhenTheReportIsOn) {
    UseOwnDataRoot();
    tova_test::WriteBytes(OwnFolder("Skins") / "broken.cmx", "// character file\nversion 1\nmany\n");
    ASSERT_TRUE(fs::remove(OwnFolder("Animation") / "a2o-standingloop.cfp"));
    constexpr const char* kUnread = "CMX file \"broken.cmx\" could not be read. ";
    constexpr const char* kNoKeyframes =
        "The skill \"a2o-standingloop\" could not be loaded because the CFP file \"a2o-standingloop.cfp\" is not "
        "present.";
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on ? "the report on" : "the report off");
        const std::string png = (mScratch / "box.png").string();
        fs::remove(png);
        std::vector<std::string> switches = {"-house:1", "--dump", png};
        if (on) switches.push_back("-reportassets");
        const tova_test::ProgramRun run = Play(GetParam(), "ticks 30\nprint lot\nprint paused\n", switches);
        ASSERT_EQ(run.code, 0) << run.err;
        EXPECT_EQ(StateValues(run.out, "lot"), std::vector<std::string>{"1"});
        if (!on) {
            EXPECT_EQ(run.out.find("Missing Assets"), std::string::npos) << run.out;
            EXPECT_EQ(StateValues(run.out, "paused"), std::vector<std::string>{"0"});
            continue;
        }
        if (GetParam()) {
            ExpectBoxOverThePausedLot(png);
            continue;
        }
        // Both sentences in the one box of that caption, each told once.
        const size_t caption = run.out.find("\" \"Missing Assets\"\n");
        ASSERT_NE(caption, std::string::npos) << run.out;
        const size_t box = run.out.rfind("box \"", caption);
        ASSERT_NE(box, std::string::npos) << run.out;
        const std::string text = run.out.substr(box, caption - box);
        EXPECT_NE(text.find(kUnread), std::string::npos) << text;
        EXPECT_NE(text.find(kNoKeyframes), std::string::npos) << text;
        EXPECT_EQ(Count(run.out, "Missing Assets"), 1u) << run.out;
    }
}

INSTANTIATE_TEST_SUITE_P(Play, TovaMissingAssets, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("InARealWindow") : std::string("Headless");
                         });

}  // namespace
