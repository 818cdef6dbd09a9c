/*
 * Tests a wide range of gamewin's windows by running the real program headless and judging its
 * printed lines, exit code and last frame. Scripts press buttons and keys, let ticks pass and
 * print named states, and the order of these steps fixes what each printed line and the picture
 * show. Each run starts a new process and shares only the test's scratch folder with the others. A
 * test can give a run its own picture name, otherwise the next run writes over out.png. The later
 * tests use the same fixture from reopened unnamed namespaces, so their names must not clash with
 * the earlier ones.
 */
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
        // The temporary stream is closed at the end of this statement, so the whole script is on
        // disk when the program starts. Binary mode keeps its newlines unchanged.
        std::ofstream(path, std::ios::binary) << script;
        std::vector<std::string> args = {"--data", GameWinDataRoot(), "--window", window, "--headless",
                                         "--script", path, "--dump", (mScratch / picture).string()};
        // Tests add switches here, such as --list for the window rectangles or --r1024 for the
        // larger screen.
        args.insert(args.end(), extra.begin(), extra.end());
        return tova_test::RunProgram("gamewin", args);
    }
    // Returns an empty optional when the picture can't be read. Callers assert on it before they
    // dereference it, and the name must be the one given to Run.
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

    // The printed part ends at scroll 1, after two steps down and one up. The last key goes down
    // once more, so the picture is taken at 2, as the golden's name says.
    run = Run("textwrap", "key down\nkey down\nprint scroll\nkey up\nprint scroll\nkey down\n", {}, "after.png");
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, "state scroll 2\nstate scroll 1\n");
    std::optional<platform::Image> after = Picture("after.png");
    ASSERT_TRUE(after);
    EXPECT_TRUE(tova_test::MatchesGolden(*after, "windows/golden/gamewin_textwrap_down2.png"));
}

TEST_F(GameWinProgram, AClickOnTheSecondChoiceSendsCommand30WithItsIndex) {
    // The choices count from 0, so choice1 is the second. The command carries the same index.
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
        // The list switch is always given, and the larger screen only adds to it. The expected
        // lines are built from the width below, so both sizes share one check.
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
    // The 80 ticks let the icons finish sliding, as the test above shows they do. The sounds are
    // printed before icon2 is pressed, so they cover the two clicks on icon0 only.
    const ProgramRun run =
        Run("actionicons", "ticks 80\npress icon0\npress icon0\nprint removed\nprint sounds\npress icon2\nprint removed\n");
    ASSERT_EQ(run.code, 0) << run.err;
    // The third action was cancelled already: clicking it asks nothing.
    EXPECT_EQ(run.out, "state removed 7:1\nstate sounds UI_queue_delete\nstate removed 7:1\n");
}

TEST_F(GameWinProgram, TheControlPanelShowsEachModeAtEitherWidth) {
    // One run of the control panel: the mode to start in, the screen size and the picture to
    // expect. Live mode, 2, is the only one listed at both sizes.
    struct Case {
        int32_t mode;
        bool large;
        const char* golden;
    };
    const Case cases[] = {
        {0, false, "gamewin_cpanel_build.png"},   {1, false, "gamewin_cpanel_buy.png"},
        {2, false, "gamewin_cpanel_live.png"},    {3, false, "gamewin_cpanel_options.png"},
        {4, false, "gamewin_cpanel_camera.png"},  {2, true, "gamewin_cpanel_live_1024.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        std::vector<std::string> extra = {"--mode", std::to_string(c.mode)};
        if (c.large) extra.push_back("--r1024");
        const ProgramRun run = Run("cpanel", "ticks 3\nprint mode\nprint panel\n", extra);
        ASSERT_EQ(run.code, 0) << run.err;
        // Indexed by mode, this gives the number of the panel that mode opens, which is mostly a
        // different one: mode 0 shows panel 2, mode 2 panel 0 and mode 4 panel 5. A new mode needs
        // an entry here as well as a case above.
        const int32_t subPanels[] = {2, 1, 0, 3, 5};
        EXPECT_EQ(run.out, "state mode " + std::to_string(c.mode) + "\nstate panel " +
                               std::to_string(subPanels[c.mode]) + " 0\n");
        std::optional<platform::Image> image = Picture();
        ASSERT_TRUE(image);
        EXPECT_EQ(image->width, c.large ? 1024 : 800);
        EXPECT_TRUE(tova_test::MatchesGolden(*image, std::string("windows/golden/") + c.golden));
    }
    // Modes run from 0 to 4, so 5 is the first number out of range and the program must exit with
    // 1.
    EXPECT_EQ(Run("cpanel", "", {"--mode", "5"}).code, 1) << "there are five modes";
}

TEST_F(GameWinProgram, TheControlPanelsButtonsAct) {
    const ProgramRun run = Run("cpanel",
                               "press speed3\nprint speed\npress speed0\nprint paused\npress rotateleft\n"
                               "print rotation\npress mode0\nticks 10\nprint panel\npress mode2\nticks 10\n"
                               "press mode2\nticks 10\nprint panel\n");
    ASSERT_EQ(run.code, 0) << run.err;
    // Live mode's button in live mode hides the rest of the panel.
    EXPECT_EQ(run.out, "state speed 994\nstate paused 1\nstate rotation 3\nstate panel 2 0\nstate panel 0 1\n");
}

TEST_F(GameWinProgram, TheFundsFlashKeepsTheOldSumFor250msThenShowsTheNewOnePressed) {
    // The page's household spends $50 on frame 20.
    const ProgramRun run = Run("cpanel", "ticks 25\nprint funds\nticks 30\nprint funds\n", {}, "flash.png");
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, "state funds $20,000\nstate funds $19,950\n");
    std::optional<platform::Image> image = Picture("flash.png");
    ASSERT_TRUE(image);
    EXPECT_TRUE(tova_test::MatchesGolden(*image, "windows/golden/gamewin_cpanel_flash.png"));
}

TEST_F(GameWinProgram, TheViewControlAloneSitsInTheCorner) {
    const ProgramRun run = Run("viewcontrol", "press speed2\nprint speed\nprint tips\n", {"--list", "--r1024"});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_NE(run.out.find("state tips 22 Help\n"), std::string::npos) << "every button's tip from set 138";
    // The control starts at the left edge, 0, and ends at 768, the bottom of the larger screen.
    // Its top and right side are left open, so a change of its size alone does not fail the test.
    EXPECT_NE(run.out.find("window viewcontrol 0 "), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(" 768\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("state speed 947\n"), std::string::npos) << run.out;
}

TEST_F(GameWinProgram, TheTutorialIconFliesToItsDialogAndHome) {
    // Mid-flight the icon is a three-pixel outline on its way to the dialog.
    ProgramRun run = Run("tutorialicon", "print state\npress tutorialicon\nticks 25\nprint state\nprint asked\n", {"--list"},
                         "flight.png");
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out,
              "window close 510 350 540 370\nwindow dialog 250 220 550 380\nwindow tutorialicon 754 1 799 46\n"
              "state state 0\nstate state 2\nstate asked show situation info\n");
    std::optional<platform::Image> image = Picture("flight.png");
    ASSERT_TRUE(image);
    EXPECT_TRUE(tova_test::MatchesGolden(*image, "windows/golden/gamewin_tutorialicon_flight.png"));

    // Landed, the dialog shows; closed, the icon flies back and rests.
    run = Run("tutorialicon", "press tutorialicon\nticks 60\nprint dialog\npress close\nprint dialog\nprint state\nticks 60\n"
              "print state\n",
              {"--r1024", "--list"}, "home.png");
    ASSERT_EQ(run.code, 0) << run.err;
    // The icon keeps its distance from the right edge: 754 on the 800 screen becomes 978, which is
    // 224 more, just as 1024 is.
    EXPECT_NE(run.out.find("window tutorialicon 978 1 1023 46\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("state dialog 1\ncommand 1 1\nstate dialog 0\nstate state 4\nstate state 0\n"),
              std::string::npos)
        << run.out;
}

TEST_F(GameWinProgram, BadLinesAndNamesAreRefused) {
    // The first line is good and the second is not, so the message has to give the number 2,
    // counted from 1. A bad script line and an unknown window both end with exit code 2.
    ProgramRun run = Run("textwrap", "print scroll\nticks many\n");
    EXPECT_EQ(run.code, 2);
    EXPECT_NE(run.err.find("script:2: expected N"), std::string::npos) << run.err;
    run = Run("nosuchwindow", "");
    EXPECT_EQ(run.code, 2);
    EXPECT_NE(run.err.find("unknown window 'nosuchwindow'"), std::string::npos) << run.err;
    // An unknown state is no error: the program prints "unknown" and exits with 0. A misspelt name
    // in a script is therefore caught only by comparing the output, not by the exit code.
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
    // The refused seat leaves nothing chosen, and the refusal does not block the next choice:
    // item0 is taken and prints its name.
    EXPECT_EQ(run.out,
              "state page 1\nstate shown 4\nstate chosen none\nstate sounds UI_click UI_click UI_error\n"
              "state chosen Velvet Sofa\n");
    std::optional<platform::Image> second = Picture("page2.png");
    ASSERT_TRUE(second);
    EXPECT_TRUE(tova_test::MatchesGolden(*second, "windows/golden/gamewin_catalog_page2.png"));
}

TEST_F(GameWinProgram, CategoryButtonsChooseWhatThePageHolds) {
    // The empty category comes last on purpose of the check: after pages with 4 and 3 entries,
    // nothing of them may remain, and the page must be 0 even with nothing to show.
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
    // Each window is run the same way, so a further popup needs only its name and golden here.
    const Case cases[] = {
        {"catalogpopup", "windows/golden/gamewin_catalogpopup.png"},
        {"livepopup", "windows/golden/gamewin_livepopup.png"},
        {"dispose", "windows/golden/gamewin_dispose.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        // The script prints nothing and only lets 30 ticks pass before the last frame is dumped,
        // so the picture is the whole check.
        const ProgramRun run = Run(c.window, "ticks 30\n");
        ASSERT_EQ(run.code, 0) << run.err;
        std::optional<platform::Image> image = Picture();
        ASSERT_TRUE(image);
        EXPECT_TRUE(tova_test::MatchesGolden(*image, c.golden));
    }
    // A run of its own, as the press would change the picture compared above. The sentence is
    // printed before the button is pressed.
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

namespace {

// The developer windows: the memory view over canned samples (Page Up steps
// the series), the sweep meter after 150 frames of three sections (Up
// selects the next), and the tile-info report ("r" switches to room mode).
TEST_F(GameWinProgram, TheDeveloperWindowsDrawAndTakeTheirKeys) {
    // The window spans 100 to 420 and 100 to 340, which is the 320 by 240 that the size state must
    // give. Page Up steps the selection down, from 7 to 6.
    ProgramRun run = Run("memview", "print scale\nprint selection\nkey pageup\nprint selection\nprint size\n", {"--list"});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out,
              "window memview 100 100 420 340\n"
              "state scale Kb/Tick = 16000.00\n"
              "state selection 7\n"
              "state selection 6\n"
              "state size 320 240\n");
    std::optional<platform::Image> memview = Picture();
    ASSERT_TRUE(memview);
    EXPECT_TRUE(tova_test::MatchesGolden(*memview, "windows/golden/gamewin_memview.png"));

    // One more tick passes between the key and the second print, so the name is read after another
    // frame.
    run = Run("sweepmeter", "ticks 150\nprint selected\nkey up\nticks 1\nprint selected\nprint scale\n");
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out,
              "state selected UW::Static\n"
              "state selected UW::RenderPeople\n"
              "state scale ms per tick: 5.000000\n");
    std::optional<platform::Image> sweep = Picture();
    ASSERT_TRUE(sweep);
    EXPECT_TRUE(tova_test::MatchesGolden(*sweep, "windows/golden/gamewin_sweepmeter.png"));

    // The mode is printed after the first r. The second r and the Up key follow it, so their
    // effect shows in the text size and the picture only.
    run = Run("tileinfo", "print tileinfo\nchar r\nprint tileinfo\nprint roommode\nchar r\nkey up\nprint textsize\n");
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out,
              "state tileinfo NVC(88/16, 104/16)\n"
              "state tileinfo Room Mode\n"
              "state roommode 1\n"
              "state textsize 8\n");
    std::optional<platform::Image> info = Picture();
    ASSERT_TRUE(info);
    EXPECT_TRUE(tova_test::MatchesGolden(*info, "windows/golden/gamewin_tileinfo.png"));
}

}  // namespace

namespace {

// The credits scroll on the frame clock; Escape ends them at once.
TEST_F(GameWinProgram, TheCreditsScrollAndEndOnEscape) {
    ProgramRun run = Run("credits", "ticks 450\nprint ended\n", {"--list"});
    ASSERT_EQ(run.code, 0) << run.err;
    // Still 0 after 450 ticks, so the credits have not run out by themselves. The end after only a
    // few ticks in the next run must then come from Escape.
    EXPECT_EQ(run.out, "window close 360 496 440 520\nwindow credits 80 60 720 540\nstate ended 0\n");
    std::optional<platform::Image> image = Picture();
    ASSERT_TRUE(image);
    EXPECT_TRUE(tova_test::MatchesGolden(*image, "windows/golden/gamewin_credits.png"));
    run = Run("credits", "ticks 5\nkey esc\nticks 1\nprint ended\n");
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, "state ended 1\n");
}

}  // namespace

namespace {

// The event log moves by a drag inside it and narrows by its right edge no
// further than three border widths.
TEST_F(GameWinProgram, TheEventLogMovesAndResizesByItsFrame) {
    ProgramRun run = Run("eventlog", "print lines\ndrag 100 150 200 250\nprint area\n");
    ASSERT_EQ(run.code, 0) << run.err;
    // The drag goes 100 right and 100 down, and the log moves with it by just that much: from 10
    // 90 360 200, its place at the start, to 110 190 460 300.
    EXPECT_EQ(run.out, "state lines 14\nstate area 110 190 460 300\n");
    std::optional<platform::Image> image = Picture();
    ASSERT_TRUE(image);
    EXPECT_TRUE(tova_test::MatchesGolden(*image, "windows/golden/gamewin_eventlog.png"));
    // 357 lies within the 6 pixels of the right border, which ends at 360, so this drag resizes.
    // The next one starts at 20, between the borders of the narrowed log, and moves it.
    run = Run("eventlog", "drag 357 150 20 150\nprint area\ndrag 20 150 20 900\nprint area\n");
    ASSERT_EQ(run.code, 0) << run.err;
    // A move below the screen: the pointer stops at its edge, the log stays in.
    EXPECT_EQ(run.out, "state area 10 90 28 200\nstate area 10 539 28 649\n");
}

}  // namespace
