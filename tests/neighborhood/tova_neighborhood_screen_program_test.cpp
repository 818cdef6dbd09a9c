// The neighbourhood screen played by a script: its credits button in every
// language's place, and its console words.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/PngFile.h"
#include "support/RunProgram.h"
#include "support/TovaScriptTest.h"

namespace {

class TovaNeighborhoodScreen : public tova_test::TovaScriptTest {
protected:
    static bool Has(const std::string& out, const std::string& line) { return out.find(line + "\n") != std::string::npos; }
};

// Each language's credits button stands in its own place with its
// picture (the same star as US English's), and runs the credits.
TEST_F(TovaNeighborhoodScreen, TheCreditsButtonRunsTheCreditsInEveryLanguage) {
    const struct {
        const char* language;
        int x, y;
    } cases[] = {{"-lUSEnglish", 126, 541}, {"-lFrench", 41, 543}, {"-lGerman", 41, 543},
                 {"-lSpanish", 41, 543},    {"-lJapanese", 19, 524}, {"-lItalian", 41, 543}};
    constexpr int kSize = 40;
    const tova_test::ScratchDir shots;
    std::vector<uint8_t> star;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        const std::filesystem::path dump = shots.Path() / (std::string(c.language + 2) + ".png");
        const tova_test::ProgramRun shown = PlayScript("ticks 5\n", {c.language, "--dump", dump.string()});
        ASSERT_EQ(shown.code, 0) << shown.err;
        const std::optional<platform::Image> frame = platform::ReadPngFile(dump.string());
        ASSERT_TRUE(frame.has_value());
        std::vector<uint8_t> button;
        // The disc's middle, where no backdrop shows through.
        for (int y = c.y + kSize / 2 - 8; y < c.y + kSize / 2 + 8; ++y)
            for (int x = c.x + kSize / 2 - 8; x < c.x + kSize / 2 + 8; ++x) button.insert(button.end(), frame->At(x, y), frame->At(x, y) + 3);
        if (star.empty()) star = button;
        EXPECT_TRUE(button == star) << "the star at " << c.x << "," << c.y;
        const tova_test::ProgramRun run =
            PlayScript("ticks 5\npress toolcredits\nticks 50\nprint credits\nkey esc\nticks 3\nprint lot\n", {c.language});
        ASSERT_EQ(run.code, 0) << run.err;
        EXPECT_TRUE(Has(run.out, "state credits 1")) << run.out;
        EXPECT_TRUE(Has(run.out, "state lot 0")) << run.out;
    }
}

// "load N" enters a lot with nobody moving in, refuses a number out of
// range and a wrong count; "stream_fps F" sets the stream's rate.
TEST_F(TovaNeighborhoodScreen, TheConsoleWordsLoadALotAndSetTheStreamsRate) {
    const tova_test::ProgramRun words = PlayScript(
        "ticks 5\nprint cheat stream_fps\nconsole stream_fps 2.5\nprint cheat stream_fps\n"
        "console load 19\nconsole load\nconsole stream_fps\nprint lot\nconsole load 4\nticks 20\nprint lot\nprint family\n");
    ASSERT_EQ(words.code, 0) << words.err;
    EXPECT_TRUE(Has(words.out, "state cheat stream_fps 6.28")) << words.out;
    EXPECT_TRUE(Has(words.out, "state cheat stream_fps 2.50")) << words.out;
    EXPECT_NE(words.out.find("house num must be between 0 and 18"), std::string::npos) << words.out;
    EXPECT_NE(words.out.find("Usage: load [house num]"), std::string::npos) << words.out;
    EXPECT_TRUE(Has(words.out, "state lot 0")) << "refused: still on the neighbourhood\n" << words.out;
    EXPECT_TRUE(Has(words.out, "state lot 4")) << words.out;
    EXPECT_NE(words.out.find("Usage: stream_fps [max frames-per-sec of stream anim]"), std::string::npos) << words.out;
    EXPECT_EQ(words.out.find("\nfamily "), std::string::npos) << "nobody lives on lot 4\n" << words.out;
}

// The lots the web pages load behind the neighbourhood screen raise no
// object dialog: the tutorial's welcome greets the player who enters its
// lot, not one still choosing.
TEST_F(TovaNeighborhoodScreen, OnlyTheLotThePlayerIsOnRaisesItsObjectsDialogs) {
    const tova_test::ProgramRun run = PlayScript(
        "ticks 5\nanswer 4\npress toolweb\nticks 200\nprint nhood\nconsole load 0\nticks 50\nprint objects\n");
    ASSERT_EQ(run.code, 0) << run.err;
    const std::string welcome = "message \"Welcome! This is the Goodmans' lot:";
    const size_t chose = run.out.find("state nhood mode 0\n"), entered = run.out.find("state objects ");
    ASSERT_NE(chose, std::string::npos) << run.out;
    ASSERT_NE(entered, std::string::npos) << run.out;
    const size_t greeted = run.out.find(welcome);
    ASSERT_NE(greeted, std::string::npos) << run.out;
    EXPECT_GT(greeted, chose) << run.out;
    EXPECT_LT(greeted, entered) << run.out;
    EXPECT_EQ(run.out.find(welcome, greeted + 1), std::string::npos) << run.out;
}

}  // namespace
