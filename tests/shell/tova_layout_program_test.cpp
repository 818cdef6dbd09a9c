// The control panel laid out at both screen sizes in the game on lot 1: the
// options' pages with every control on the screen, the mode rings round
// their buttons, the help window's chosen topic; boxes a script answered
// still on the dumped frame; `--list` naming windows as they first show;
// and the build tools hearing the pointer leave the lot for the panel.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/PngFile.h"
#include "support/GoldenImage.h"
#include "support/RunProgram.h"
#include "support/TovaScriptTest.h"

namespace {

using tova_test::ProgramRun;

struct Listed {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
};

class TovaLayout : public tova_test::TovaScriptTest {
protected:
    ProgramRun Run(const std::string& script, std::vector<std::string> switches) {
        // The lot behind the boxes without its floor shadows, as pinned.
        switches.insert(switches.begin(), {"-house:1", "-shadows", "off"});
        ProgramRun run = PlayScript(script, switches);
        run.out = WithoutStartupSteps(run.out);
        return run;
    }

    // The `window NAME L T R B` lines of a `--list` run, in order.
    static std::vector<std::pair<std::string, Listed>> Windows(const std::string& out) {
        std::vector<std::pair<std::string, Listed>> windows;
        std::istringstream lines(out);
        for (std::string line; std::getline(lines, line);) {
            std::istringstream words(line);
            std::string verb, name;
            Listed at;
            if (words >> verb >> name >> at.left >> at.top >> at.right >> at.bottom && verb == "window")
                windows.emplace_back(name, at);
        }
        return windows;
    }

    void ExpectGolden(const std::string& png, const std::string& golden) {
        std::optional<platform::Image> image = platform::ReadPngFile(png);
        ASSERT_TRUE(image) << png;
        EXPECT_TRUE(tova_test::MatchesGolden(*image, "shell/golden/" + golden + ".png"));
    }
};

// Each options page and the help window at 800x600 and 1024x768: every
// option control lies wholly on the screen, and the frame matches its
// golden (the ring round the options button, the chosen topic in gold).
TEST_F(TovaLayout, OptionsAndHelpFitBothScreenSizes) {
    struct Case {
        const char* script;
        const char* golden;
    } cases[] = {
        {"press mode3\nticks 10\npress opttab1\nticks 10\n", "tova_options_graphics"},
        {"press mode3\nticks 10\npress opttab2\nticks 10\n", "tova_options_sound"},
        {"press mode3\nticks 10\npress opttab3\nticks 10\n", "tova_options_play"},
        {"press help\nticks 10\npress helptopic2\nticks 5\n", "tova_help_topic"},
    };
    const struct Size {
        const char* flag;
        const char* suffix;
        int32_t width, height;
    } sizes[] = {{"-r800x600", "", 800, 600}, {"-r1024x768", "_1024", 1024, 768}};
    for (const Size& size : sizes)
        for (const Case& c : cases) {
            const std::string golden = std::string(c.golden) + size.suffix;
            SCOPED_TRACE(golden);
            const std::string png = (mScratch / (golden + ".png")).string();
            const ProgramRun run = Run(std::string("ticks 20\n") + c.script, {size.flag, "--list", "--dump", png});
            ASSERT_EQ(run.code, 0) << run.err;
            int32_t controls = 0;
            for (const auto& [name, at] : Windows(run.out)) {
                if (name.rfind("opt", 0) != 0 && name.rfind("helptopic", 0) != 0) continue;
                ++controls;
                EXPECT_GE(at.left, 0) << name;
                EXPECT_GE(at.top, 0) << name;
                EXPECT_LE(at.right, size.width) << name;
                EXPECT_LE(at.bottom, size.height) << name;
            }
            EXPECT_GT(controls, 3) << run.out;
            ExpectGolden(png, golden);
        }
}

// A box the script answered at once stays on the screen until the next
// input, so the dumped frame shows it; the next click takes it away.
TEST_F(TovaLayout, AnAnsweredBoxShowsOnTheDumpedFrameUntilTheNextInput) {
    const std::string shown = (mScratch / "sorry.png").string();
    ProgramRun run = Run("ticks 20\nconsole xyzzy\nticks 5\n", {"--dump", shown});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_NE(run.out.find("box \"No such cheat!\" \"Sorry\"\n"), std::string::npos) << run.out;
    ExpectGolden(shown, "tova_box_sorry");

    const std::string gone = (mScratch / "gone.png").string();
    run = Run("ticks 20\nconsole xyzzy\nticks 5\nmove 400 100\nticks 5\n", {"--dump", gone});
    ASSERT_EQ(run.code, 0) << run.err;
    std::optional<platform::Image> boxed = platform::ReadPngFile(shown), after = platform::ReadPngFile(gone);
    ASSERT_TRUE(boxed && after);
    // Where the box stood, in the middle of the screen, the lot shows again.
    int32_t changed = 0, total = 0;
    for (int32_t y = 260; y < 340; ++y)
        for (int32_t x = 320; x < 480; ++x, ++total)
            changed += !std::equal(boxed->At(x, y), boxed->At(x, y) + 3, after->At(x, y));
    EXPECT_GT(changed, total / 2);
}

// `--list` names each window the first frame it shows: the sub-panels of
// the modes the script opens, once each.
TEST_F(TovaLayout, ListNamesEachWindowTheFirstFrameItShows) {
    const ProgramRun run = Run("ticks 20\npress mode1\nticks 5\npress mode4\nticks 5\npress mode1\nticks 5\n",
                               {"--list"});
    ASSERT_EQ(run.code, 0) << run.err;
    std::vector<std::string> names;
    for (const auto& [name, at] : Windows(run.out)) names.push_back(name);
    for (const char* wanted : {"mainview", "mode0", "face0", "cat0", "cat7", "cam0", "cam7"}) {
        SCOPED_TRACE(wanted);
        EXPECT_EQ(std::count(names.begin(), names.end(), std::string(wanted)), 1) << run.out;
    }
    // The catalogue came with buy mode, after the lot's first frame.
    const auto at = [&names](const char* name) { return std::find(names.begin(), names.end(), name) - names.begin(); };
    EXPECT_LT(at("face0"), at("cat0"));
    EXPECT_LT(at("cat0"), at("cam0"));
}

// The floor tool's preview under the pointer goes when the pointer leaves
// the lot for the control panel and comes back with it.
TEST_F(TovaLayout, TheFloorPreviewGoesWhenThePointerLeavesForThePanel) {
    const ProgramRun run = Run("ticks 20\npress mode0\nticks 5\npress tool69\nticks 5\npress build1\nticks 5\n"
                               "print hash\ntilemove 20 20\nticks 5\nprint hash\nmove 700 560\nticks 5\n"
                               "print hash\ntilemove 20 20\nticks 5\nprint hash\n",
                               {});
    ASSERT_EQ(run.code, 0) << run.err;
    const std::vector<std::string> hashes = LinesStartingWith(run.out, "state hash ");
    ASSERT_EQ(hashes.size(), 4u) << run.out;
    EXPECT_NE(hashes[1], hashes[0]);  // the preview floor under the pointer
    EXPECT_EQ(hashes[2], hashes[0]);  // gone over the panel
    EXPECT_EQ(hashes[3], hashes[1]);  // back with the pointer
}

}  // namespace
