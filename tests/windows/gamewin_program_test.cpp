#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/PngFile.h"
#include "support/GoldenImage.h"
#include "support/RunProgram.h"
#include "support/ScratchDir.h"

namespace {

using tova_test::ProgramRun;

std::string GameWinDataRoot() { return std::string(TOVA_BIN_DIR) + "/../data"; }

class GameWinProgram : public ::testing::Test {
protected:
    // Runs `gamewin --window NAME` headless on the script; the last frame
    // goes to `picture` under the scratch folder.
    ProgramRun Run(const std::string& window, const std::string& script, std::vector<std::string> extra = {},
                   const std::string& picture = "out.png") {
        const std::string path = (mScratch / "script.txt").string();
        std::ofstream(path, std::ios::binary) << script;
        std::vector<std::string> args = {"--data", GameWinDataRoot(), "--window", window, "--headless",
                                         "--script", path, "--dump", (mScratch / picture).string()};
        args.insert(args.end(), extra.begin(), extra.end());
        return tova_test::RunProgram("gamewin", args);
    }
    std::optional<platform::Image> Picture(const std::string& name = "out.png") {
        return platform::ReadPngFile((mScratch / name).string());
    }

    tova_test::ScratchDir mScratch;
};

TEST_F(GameWinProgram, TheTextWrapScrollsALineAtATimeWithTheDownKey) {
    ProgramRun run = Run("textwrap", "print scroll\nprint beside\n", {"--list"}, "before.png");
    ASSERT_EQ(run.code, 0) << run.err;
    // The page's frame is centred; the wrap keeps the view's width.
    EXPECT_EQ(run.out,
              "window textwrap 180 180 620 420\n"
              "window view 200 219 600 400\n"
              "window wrap 200 219 600 444\n"
              "state scroll 0\n"
              "state beside 3\n");
    std::optional<platform::Image> before = Picture("before.png");
    ASSERT_TRUE(before);
    EXPECT_TRUE(tova_test::MatchesGolden(*before, "windows/golden/gamewin_textwrap.png"));

    run = Run("textwrap", "key down\nkey down\nprint scroll\nkey up\nprint scroll\nkey down\n", {}, "after.png");
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, "state scroll 2\nstate scroll 1\n");
    std::optional<platform::Image> after = Picture("after.png");
    ASSERT_TRUE(after);
    EXPECT_TRUE(tova_test::MatchesGolden(*after, "windows/golden/gamewin_textwrap_down2.png"));
}

TEST_F(GameWinProgram, AClickOnTheSecondChoiceSendsCommand30WithItsIndex) {
    const ProgramRun run = Run("triradio", "print selected\npress choice1\nprint selected\npress choice1\n");
    ASSERT_EQ(run.code, 0) << run.err;
    // A click on the chosen one keeps it and still tells the owner.
    EXPECT_EQ(run.out, "state selected 0\ncommand 30 1\nstate selected 1\ncommand 30 1\n");
    std::optional<platform::Image> image = Picture();
    ASSERT_TRUE(image);
    EXPECT_TRUE(tova_test::MatchesGolden(*image, "windows/golden/gamewin_triradio.png"));
}

TEST_F(GameWinProgram, ActionIconsSlideInAtEitherScreenSize) {
    for (const bool large : {false, true}) {
        SCOPED_TRACE(large ? "1024" : "800");
        std::vector<std::string> extra = {"--list"};
        if (large) extra.push_back("--r1024");
        const std::string right = large ? "1024" : "800";
        const ProgramRun run = Run("actionicons", "print sliding\nticks 80\nprint sliding\n", extra);
        ASSERT_EQ(run.code, 0) << run.err;
        // Listed before the first frame, at the right edge; all three move.
        const std::string far = std::to_string(std::stoi(right) + 45);
        EXPECT_EQ(run.out, "window icon0 " + right + " 5 " + far + " 50\n"
                           "window icon1 " + right + " 5 " + far + " 50\n"
                           "window icon2 " + right + " 5 " + far + " 50\n"
                           "state sliding 3\nstate sliding 0\n");
        std::optional<platform::Image> image = Picture();
        ASSERT_TRUE(image);
        EXPECT_EQ(image->width, large ? 1024 : 800);
        EXPECT_TRUE(tova_test::MatchesGolden(
            *image, large ? "windows/golden/gamewin_actionicons_1024.png" : "windows/golden/gamewin_actionicons.png"));
    }
}

TEST_F(GameWinProgram, ClickingAnIconAsksThePersonOnceAndSounds) {
    const ProgramRun run =
        Run("actionicons", "ticks 80\npress icon0\npress icon0\nprint removed\nprint sounds\npress icon2\nprint removed\n");
    ASSERT_EQ(run.code, 0) << run.err;
    // The third action was cancelled already: clicking it asks nothing.
    EXPECT_EQ(run.out, "state removed 7:1\nstate sounds UI_queue_delete\nstate removed 7:1\n");
}

TEST_F(GameWinProgram, BadLinesAndNamesAreRefused) {
    ProgramRun run = Run("textwrap", "print scroll\nticks many\n");
    EXPECT_EQ(run.code, 2);
    EXPECT_NE(run.err.find("script:2: expected N"), std::string::npos) << run.err;
    run = Run("nosuchwindow", "");
    EXPECT_EQ(run.code, 2);
    EXPECT_NE(run.err.find("unknown window 'nosuchwindow'"), std::string::npos) << run.err;
    run = Run("textwrap", "print nosuchstate\n");
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, "state nosuchstate unknown\n");
}

TEST_F(GameWinProgram, TheCatalogueShowsTheShopPageByPageAndOnlyWhatTheFundsReach) {
    ProgramRun run = Run("catalog", "print shown\nprint page\nticks 2\n", {}, "page1.png");
    ASSERT_EQ(run.code, 0) << run.err;
    // Twenty seats: a full page of 16, then 4.
    EXPECT_EQ(run.out, "state shown 16\nstate page 0\n");
    std::optional<platform::Image> first = Picture("page1.png");
    ASSERT_TRUE(first);
    EXPECT_TRUE(tova_test::MatchesGolden(*first, "windows/golden/gamewin_catalog_page1.png"));

    // The fourth seat of page 2 is the throne, above the household's funds.
    run = Run("catalog",
              "press next\nprint page\nprint shown\npress item3\nprint chosen\nprint sounds\n"
              "press item0\nprint chosen\nticks 2\n",
              {}, "page2.png");
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out,
              "state page 1\nstate shown 4\nstate chosen none\nstate sounds UI_click UI_click UI_error\n"
              "state chosen Velvet Sofa\n");
    std::optional<platform::Image> second = Picture("page2.png");
    ASSERT_TRUE(second);
    EXPECT_TRUE(tova_test::MatchesGolden(*second, "windows/golden/gamewin_catalog_page2.png"));
}

TEST_F(GameWinProgram, CategoryButtonsChooseWhatThePageHolds) {
    const ProgramRun run = Run("catalog",
                               "press cat1\nprint category\nprint shown\npress cat3\nprint shown\n"
                               "press cat2\nprint shown\nprint page\n");
    ASSERT_EQ(run.code, 0) << run.err;
    // Surfaces, electronics, and a category the shop has nothing in.
    EXPECT_EQ(run.out,
              "state category 1\nstate shown 4\nstate shown 3\nstate shown 0\nstate page 0\n");
}

TEST_F(GameWinProgram, ThePopupsOfBuyModeShowTheirEntries) {
    struct Case {
        const char* window;
        const char* golden;
    };
    const Case cases[] = {
        {"catalogpopup", "windows/golden/gamewin_catalogpopup.png"},
        {"livepopup", "windows/golden/gamewin_livepopup.png"},
        {"dispose", "windows/golden/gamewin_dispose.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        const ProgramRun run = Run(c.window, "ticks 30\n");
        ASSERT_EQ(run.code, 0) << run.err;
        std::optional<platform::Image> image = Picture();
        ASSERT_TRUE(image);
        EXPECT_TRUE(tova_test::MatchesGolden(*image, c.golden));
    }
    const ProgramRun run = Run("dispose", "print sentence\npress dispose\nprint disposals\n");
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, "state sentence Sell the Television for $280.\nstate disposals 1\n");
}

TEST_F(GameWinProgram, RestingOnAnEntrySlidesUpItsPopupAndLeavingHidesIt) {
    // item9 (the sofa) spans 460-505 x 545-590 on the 800 x 600 screen.
    const ProgramRun run = Run("catalog",
                               "move 300 300\nticks 2\nmove 482 567\nticks 10\nprint popup\nticks 40\nprint popup\n"
                               "print sounds\nmove 300 300\nticks 3\nprint popup\n");
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, "state popup none\nstate popup Sofa\nstate sounds UI_whoosh\nstate popup none\n");
}

}  // namespace
