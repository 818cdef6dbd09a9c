// The control panel in the player's language on lot 1: the funds in the
// language's money format, and the Asian languages' layout of the live panel
// drawn in their own fonts.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/PngFile.h"
#include "support/GoldenImage.h"
#include "support/RunProgram.h"
#include "support/TovaScriptTest.h"

namespace {

using tova_test::ProgramRun;

class TovaLanguagePanel : public tova_test::TovaScriptTest {
protected:
    ProgramRun Run(const std::string& language, const std::string& script, const std::string& dump = "") {
        std::vector<std::string> switches = {"-house:1", "-l" + language};
        if (!dump.empty()) switches.insert(switches.end(), {"--dump", dump});
        ProgramRun run = PlayScript(script, switches);
        run.out = WithoutStartupSteps(run.out);
        return run;
    }
};

// The bottom of the screen: the control panel with its strip above it.
platform::Image Panel(const platform::Image& screen) {
    constexpr int32_t kRows = 200;
    platform::Image out;
    out.width = screen.width;
    out.height = kRows;
    out.channels = screen.channels;
    const auto first = screen.pixels.begin() + static_cast<ptrdiff_t>(screen.height - kRows) * screen.width *
                                                   screen.channels;
    out.pixels.assign(first, screen.pixels.end());
    return out;
}

TEST_F(TovaLanguagePanel, TheFundsFollowTheLanguagesMoneyFormat) {
    struct Case {
        const char* language;
        const char* funds;
    } cases[] = {
        {"USEnglish", "$20,000"},
        {"French", "$20.000"},
        {"Japanese", "$20,000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        const ProgramRun run = Run(c.language, "ticks 10\nprint funds\n");
        ASSERT_EQ(run.code, 0) << run.err;
        EXPECT_NE(run.out.find(std::string("state funds ") + c.funds + "\n"), std::string::npos) << run.out;
    }
}

TEST_F(TovaLanguagePanel, TheLivePanelInFrenchAndInTheAsianLayouts) {
    for (const char* language : {"French", "Japanese", "SimplifiedChinese", "TraditionalChinese", "Thai", "Korean"}) {
        SCOPED_TRACE(language);
        const std::string png = (mScratch / (std::string(language) + ".png")).string();
        const ProgramRun run = Run(language, "ticks 20\npress face0\nticks 10\n", png);
        ASSERT_EQ(run.code, 0) << run.err;
        std::optional<platform::Image> image = platform::ReadPngFile(png);
        ASSERT_TRUE(image);
        ASSERT_EQ(image->height, 600);
        EXPECT_TRUE(tova_test::MatchesGolden(Panel(*image),
                                             std::string("shell/golden/tova_panel_live_") + language + ".png"));
    }
}

TEST_F(TovaLanguagePanel, ThePausedBannerReadsAsInEnglish) {
    // Entering build mode shows the banner over the top of the lot: in the
    // double-byte languages it is as large as in English, not their glyphs'
    // one small size.
    const auto banner = [this](const char* language) -> std::optional<platform::Image> {
        const std::string png = (mScratch / (std::string("banner-") + language + ".png")).string();
        const ProgramRun run = Run(language, "ticks 30\nkey f3\nticks 5\n", png);
        EXPECT_EQ(run.code, 0) << run.err;
        std::optional<platform::Image> image = platform::ReadPngFile(png);
        if (!image) return std::nullopt;
        return tova_test::CropImage(*image, 0, 0, image->width, 80);
    };
    const std::optional<platform::Image> english = banner("USEnglish");
    ASSERT_TRUE(english);
    for (const char* language : {"Japanese", "Korean", "Thai"}) {
        SCOPED_TRACE(language);
        const std::optional<platform::Image> other = banner(language);
        ASSERT_TRUE(other);
        EXPECT_TRUE(other->pixels == english->pixels);
    }
}

}  // namespace
