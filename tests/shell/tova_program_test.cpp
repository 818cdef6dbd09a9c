#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/PngFile.h"
#include "platform/Registry.h"
#include "support/GoldenImage.h"
#include "support/RunProgram.h"
#include "support/ScratchDir.h"
#include "support/TovaScriptTest.h"

namespace {

using tova_test::ProgramRun;
using tova_test::RunProgram;
using tova_test::ScratchDir;

const char* const kTovaSteps =
    "step stap Starting App init\n"
    "step regr Registering resources\n"
    "step ctrl Setting up controls\n"
    "step grph Initializing graphics\n"
    "step main Adding main window\n"
    "step lobj Loading Objects\n"
    "step ocns Importing Tuning.txt\n"
    "step hous Initializing House\n"
    "step snds Initializing Sounds\n"
    "step hvwr Initializing House viewer\n"
    "step flrs Loading Floors And Walls\n"
    "step qurl Initializing quorrel\n"
    "step fglb Finished globs init\n"
    "step cpnl Adding control panel\n"
    "step prfn Setting up personfinder\n"
    "step fapp Finished app init\n";

// Each run gets a settings store of its own through XDG_CONFIG_HOME.
class TovaProgram : public tova_test::TovaScriptTest {
protected:
    void SetUp() override {
        TovaScriptTest::SetUp();
        if (const char* old = std::getenv("TOVA_REGISTRY")) mOldRegistry = old;
        ::unsetenv("TOVA_REGISTRY");
    }
    void TearDown() override {
        TovaScriptTest::TearDown();
        if (mOldRegistry) ::setenv("TOVA_REGISTRY", mOldRegistry->c_str(), 1);
    }
    void SetLanguage(const std::string& name) {
        platform::Registry store(mConfig / "tova" / "registry.txt");
        platform::RegKey key;
        ASSERT_EQ(store.CreateKey(platform::RegRoot::kLocalMachine, "Software\\Orvel\\Ziv Tova", key), platform::kRegSuccess);
        ASSERT_EQ(key.SetString("TOVA_LANGUAGE", name), platform::kRegSuccess);
    }
    // The script run in `folder`, which need not be a data root.
    ProgramRun Run(const std::string& script, std::vector<std::string> arguments) {
        return Run(script, std::move(arguments), DataRootInUse().string());
    }
    ProgramRun Run(const std::string& script, std::vector<std::string> arguments, const std::string& folder) {
        const std::string path = (mScratch / "script.txt").string();
        tova_test::WriteBytes(path, script);
        arguments.insert(arguments.begin(), {"--headless", "--script", path});
        return RunProgram("tova", arguments, folder);
    }

    std::optional<std::string> mOldRegistry;
};

TEST_F(TovaProgram, StartsOnTheStarterDataAndDumpsTheFirstScreen) {
    const std::string png = (mScratch / "out.png").string();
    const ProgramRun run = Run("print screen\nprint fullscreen\nticks 3\n", {"--dump", png});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, std::string(kTovaSteps) + "state screen 800 600\nstate fullscreen 1\n");
    std::optional<platform::Image> image = platform::ReadPngFile(png);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 800);
    EXPECT_EQ(image->height, 600);
    EXPECT_TRUE(tova_test::MatchesGolden(*image, "shell/golden/tova_first_screen.png"));
}

// The same script in a real window under a virtual X server gives the same
// first screen (leak checks off: the X11 libraries keep allocations).
TEST_F(TovaProgram, ARealWindowUnderXvfbDumpsTheSameFirstScreen) {
    if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    const std::string script = (mScratch / "window.txt").string();
    std::ofstream(script, std::ios::binary) << "print screen\nprint fullscreen\nticks 3\n";
    const std::string png = (mScratch / "window.png").string();
    const std::string command = "cd " + tova_test::ShellQuote(DataRootInUse().string()) +
                                " && ASAN_OPTIONS=detect_leaks=0 xvfb-run -a " +
                                tova_test::ShellQuote(std::string(TOVA_BIN_DIR) + "/tova") + " -w --script " +
                                tova_test::ShellQuote(script) + " --dump " + tova_test::ShellQuote(png) +
                                " > /dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::optional<platform::Image> image = platform::ReadPngFile(png);
    ASSERT_TRUE(image);
    EXPECT_TRUE(tova_test::MatchesGolden(*image, "shell/golden/tova_first_screen.png"));
}

TEST_F(TovaProgram, TheLargeScreenSwitchGivesALargerPicture) {
    const std::string png = (mScratch / "large.png").string();
    const ProgramRun run = Run("print screen\n", {"-r1024x768", "-w", "--dump", png});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_NE(run.out.find("state screen 1024 768\n"), std::string::npos) << run.out;
    std::optional<platform::Image> image = platform::ReadPngFile(png);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 1024);
    EXPECT_EQ(image->height, 768);
}

TEST_F(TovaProgram, LoadingWithoutTheThreadReportsTheSameSteps) {
    const ProgramRun run = Run("print screen\n", {"-no_thread_init"});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, std::string(kTovaSteps) + "state screen 800 600\n");
}

TEST_F(TovaProgram, TheLanguageComesFromTheStoreUnlessASwitchNamesOne) {
    SetLanguage("French");
    EXPECT_NE(Run("print language\n", {}).out.find("state language 3\n"), std::string::npos);
    EXPECT_NE(Run("print language\n", {"-lGerman"}).out.find("state language 4\n"), std::string::npos);
    SetLanguage("Danish");
    EXPECT_NE(Run("print language\n", {}).out.find("state language 1\n"), std::string::npos);
}

// The Asian languages get the input-method windows in the game's own font.
TEST_F(TovaProgram, AJapaneseStartShowsTheComposedWordInItsWindow) {
    const std::string png = (mScratch / "ime.png").string();
    const ProgramRun run = Run("compose にほん\nticks 3\nprint language\n", {"-lJapanese", "--dump", png});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_NE(run.out.find("state language 15\n"), std::string::npos) << run.out;
    std::optional<platform::Image> image = platform::ReadPngFile(png);
    ASSERT_TRUE(image);
    EXPECT_TRUE(tova_test::MatchesGolden(*image, "shell/golden/tova_japanese_composition.png"));
}

TEST_F(TovaProgram, WithoutTheScenarioFileTheFatalBoxEndsTheProgram) {
    const ProgramRun run = Run("print screen\n", {}, mScratch.Path().string());
    EXPECT_EQ(run.code, 255);  // -1
    EXPECT_EQ(run.out, "box \"Could not find Ziv Tova data directory.\" \"Fatal Error\"\n");
}

TEST_F(TovaProgram, PressClicksANamedWindowAndListShowsIt) {
    const ProgramRun run = Run("press mainview\nanswer 4\nticks 2\n", {"--list", "-house:1"});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_NE(run.out.find("window mainview 0 0 800 600\n"), std::string::npos) << run.out;
}

TEST_F(TovaProgram, BadScriptLinesAreReportedWithExitTwo) {
    const struct {
        const char* script;
        const char* message;
    } cases[] = {
        {"ticks 3\nticks many\n", "script:2: expected N"},
        {"answer\n", "script:1: expected ID"},
        {"press a b\n", "script:1: expected a window name"},
        {"fly 1 2\n", "script:1: unknown command 'fly'"},
        {"ticks 1\nprint clokc\n", "script:2: unknown print name 'clokc'"},
        {"print option\n", "script:1: unknown print name 'option'"},
    };
    for (const auto& c : cases) {
        const ProgramRun run = Run(c.script, {});
        EXPECT_EQ(run.code, 2) << c.script;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "") << "nothing starts on a bad script";
    }
    EXPECT_EQ(RunProgram("tova", {"--bogus"}, DataRootInUse().string()).code, 2);
}

}  // namespace

namespace {

// Lot 1 after start-up: live mode, then camera and build mode on their
// keys, and a turn of the view; the house viewer draws the lot (walls,
// floors and objects).
TEST_F(TovaProgram, AHouseSwitchPlaysTheLotInLiveModeAndTheKeysChangeMode) {
    const std::string png = (mScratch / "house.png").string();
    // The turn comes in live mode: in build mode the current tool reads
    // characters first.
    const ProgramRun run = Run("ticks 50\nprint lot\nprint mode\nchar .\nticks 20\nprint rotation\nkey f4\nprint mode\n"
                               "key f3\nprint mode\nticks 5\n",
                               {"-house:1", "--dump", png});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, std::string(kTovaSteps) + "state lot 1\nstate mode 2\nstate rotation 1\nstate mode 4\nstate mode 0\n");
    std::optional<platform::Image> image = platform::ReadPngFile(png);
    ASSERT_TRUE(image);
    EXPECT_TRUE(tova_test::MatchesGolden(*image, "shell/golden/tova_house1_view.png"));
}

// The control panel along the bottom of the game view: its speed buttons,
// F1 hiding and showing it in live mode, and its turn button reaching the
// house view's picture.
TEST_F(TovaProgram, TheControlPanelsSpeedButtonAndF1ActOnTheLot) {
    const ProgramRun run = Run("ticks 20\nprint panel\nprint funds\npress speed3\nprint speed\nkey f1\nticks 20\n"
                               "print panel\nkey f1\nticks 20\nprint panel\n",
                               {"-house:1"});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, std::string(kTovaSteps) +
                           "state panel 0 0\nstate funds $20,000\nstate speed 994\nstate panel 0 1\nstate panel 0 0\n");
}

TEST_F(TovaProgram, TurningTheViewFromThePanelTurnsThePicture) {
    const std::string still = (mScratch / "still.png").string(), turned = (mScratch / "turned.png").string();
    ProgramRun run = Run("ticks 30\n", {"-house:1", "--dump", still});
    ASSERT_EQ(run.code, 0) << run.err;
    run = Run("press rotateleft\nticks 30\nprint rotation\n", {"-house:1", "--dump", turned});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, std::string(kTovaSteps) + "state rotation 3\n");
    std::optional<platform::Image> a = platform::ReadPngFile(still), b = platform::ReadPngFile(turned);
    ASSERT_TRUE(a && b);
    // The lot above the panel differs from edge to edge.
    int32_t rows = 0;
    for (int32_t y = 0; y < 450; y += 10)
        for (int32_t x = 0; x < 800; ++x)
            if (std::memcmp(a->At(x, y), b->At(x, y), 3) != 0) {
                ++rows;
                break;
            }
    EXPECT_GT(rows, 20);
}

// The tutorial's lot, House00: its controller shows the first page and the
// icon; turning the view satisfies the page's wait and the next page comes;
// Escape cancels the tutorial whatever page is up, and the controller goes.
TEST_F(TovaProgram, TheTutorialLotRunsItsControllerUntilCancelled) {
    const std::string welcome =
        "dialog \"\" buttons 2 message \"Welcome! This is the Goodmans' lot: Gwen and her brother Owen have just moved "
        "in. In live mode, as now, they live their lives and you tell them what to do. First look around: turn the "
        "lot with one of the two curved arrows at the bottom left, or with the comma and full stop keys.\"\n";
    const std::string choosing =
        "dialog \"\" buttons 2 message \"The lot turns a quarter at a time. You direct one person at a time: the one "
        "whose face is framed in yellow at the bottom left. Click the other person on the lot, or the other face, to "
        "direct them instead.\"\n";
    // The page stands beside the game: the view's turn reaches the game and
    // satisfies the page's wait; Escape on the next page ends the tutorial.
    ProgramRun run = Run("ticks 30\nprint lot\nprint objects\nprint tutorialicon\npress rotateleft\nticks 40\n"
                         "print rotation\nkey esc\nticks 5\nprint objects\nprint tutorialicon\n",
                         {"-house:0"});
    ASSERT_EQ(run.code, 0) << run.err;
    // The lot holds the controller, the fridge and the household of two.
    EXPECT_EQ(run.out, std::string(kTovaSteps) + welcome + "state lot 0\nstate objects 5\nstate tutorialicon 1\n" +
                           choosing + "state rotation 3\nstate objects 4\nstate tutorialicon 0\n");

    run = Run("ticks 30\nkey esc\nticks 5\nprint objects\nprint tutorialicon\n", {"-house:0", "--list"});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_NE(run.out.find("window tutorialicon 754 1 799 46\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(welcome), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("state objects 4\nstate tutorialicon 0\n"), std::string::npos) << run.out;
}

// Clicking the page leaves the keys to the game: the view turns and the
// next page comes; its OK closes it, the icon flies home, and the next key
// (F2, buy mode) still reaches the game; the page after follows the next
// step, a click on the other person's face.
TEST_F(TovaProgram, TheTutorialPageLeavesTheKeysToTheGame) {
    const std::string shopping = "dialog \"\" buttons 2 message \"The lot turns a quarter at a time.";
    const std::string order = "dialog \"\" buttons 2 message \"Now give an order:";
    ProgramRun run = Run("ticks 80\nclick 600 40\nticks 5\nchar <\nticks 110\nprint rotation\n", {"-house:0"});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_NE(run.out.find(shopping), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("state rotation 3\n"), std::string::npos) << run.out;

    run = Run("ticks 80\nchar <\nticks 200\nclick 632 130\nticks 70\nprint tutorialicon\nprint objects\nkey f2\n"
              "ticks 40\nprint mode\nkey f1\nticks 30\npress face1\nticks 90\n",
              {"-house:0"});
    ASSERT_EQ(run.code, 0) << run.err;
    const size_t home = run.out.find("state tutorialicon 1\nstate objects 5\n");
    ASSERT_NE(home, std::string::npos) << run.out;
    const size_t buying = run.out.find("state mode 1\n", home);
    EXPECT_NE(buying, std::string::npos) << run.out;
    EXPECT_NE(run.out.find(order, buying), std::string::npos) << run.out;
}

// The tutorial's lot opens in the morning, as a family's first day does:
// its first lesson is seen by day, and its clock runs on from there.
TEST_F(TovaProgram, TheTutorialLotOpensInTheMorning) {
    const ProgramRun run = Run("print clock\nticks 300\nprint clock\n", {"-house:0"});
    ASSERT_EQ(run.code, 0) << run.err;
    const std::vector<std::string> clocks = LinesStartingWith(run.out, "state clock ");
    ASSERT_EQ(clocks.size(), 2u) << run.out;
    EXPECT_EQ(clocks[0], "state clock 0 07:00") << run.out;
    EXPECT_EQ(clocks[1].rfind("state clock 0 07:0", 0), 0u) << run.out;
    EXPECT_NE(clocks[1], clocks[0]) << "the clock goes on\n" << run.out;
}

// The icon flies from its corner onto the first page (drawn as an outline
// in flight), then the page shows in its place, hung from the icon's corner.
TEST_F(TovaProgram, TheTutorialIconFliesOntoItsPage) {
    const struct {
        const char* script;
        const char* golden;
        const char* icon;
    } cases[] = {
        {"ticks 20\nprint tutorialicon\n", "shell/golden/tova_tutorial_flight.png", "state tutorialicon 1\n"},
        {"ticks 80\nprint tutorialicon\n", "shell/golden/tova_tutorial_page.png", "state tutorialicon 0\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.golden);
        const std::string png = (mScratch / "tutorial.png").string();
        const ProgramRun run = Run(c.script, {"-house:0", "--dump", png});
        ASSERT_EQ(run.code, 0) << run.err;
        EXPECT_NE(run.out.find(c.icon), std::string::npos) << run.out;
        std::optional<platform::Image> shown = platform::ReadPngFile(png);
        ASSERT_TRUE(shown);
        EXPECT_TRUE(tova_test::MatchesGolden(*shown, c.golden));
    }
}

TEST_F(TovaProgram, ADayPassesWithoutObjectErrors) {
    const ProgramRun run = Run("print clock\nrun day\nprint clock\nprint errors\n", {"-house:1"});
    ASSERT_EQ(run.code, 0) << run.err;
    const std::string out = run.out.substr(std::string(kTovaSteps).size());
    int day0 = -1, day1 = -1, h0 = 0, m0 = 0, h1 = 0, m1 = 0;
    ASSERT_EQ(std::sscanf(out.c_str(), "state clock %d %d:%d\nstate clock %d %d:%d", &day0, &h0, &m0, &day1, &h1, &m1), 6)
        << out;
    EXPECT_EQ(day1, day0 + 1);
    EXPECT_NE(out.find("state errors 0\n"), std::string::npos) << out;
    EXPECT_EQ(out.find("error "), std::string::npos) << out;
}

TEST_F(TovaProgram, WithoutALotTheGameIsOnTheNeighbourhood) {
    const ProgramRun run = Run("print lot\nprint mode\n", {});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, std::string(kTovaSteps) + "state lot 0\nstate mode 3\n");
}

// A lot that does not exist and a number no lot can have are told alike,
// and the game stays on the neighbourhood.
TEST_F(TovaProgram, ABadHouseNumberShowsTheUnknownLotBox) {
    for (const char* house : {"-house:99", "-house:99999999999999", "-house:x"}) {
        const ProgramRun run = Run("print lot\n", {house});
        ASSERT_EQ(run.code, 0) << run.err;
        EXPECT_NE(run.out.find("box \"The lot could not be loaded.\""), std::string::npos) << house << run.out;
        EXPECT_NE(run.out.find("state lot 0\n"), std::string::npos) << house << run.out;
    }
}

// The neighbourhood screen lists its ten lots and five tools; choosing the
// lived-in lot 1 enters it, and the picture changes from the neighbourhood's.
TEST_F(TovaProgram, TheNeighbourhoodScreenListsItsLotsAndEntersTheOneChosen) {
    const std::string nhood = (mScratch / "nhood.png").string();
    ProgramRun run = Run("print lot\nprint nhood\n", {"--list", "--dump", nhood});
    ASSERT_EQ(run.code, 0) << run.err;
    ASSERT_EQ(run.out.rfind(kTovaSteps, 0), 0u) << run.out;
    const std::string out = run.out.substr(std::string(kTovaSteps).size());
    for (int lot = 1; lot <= 10; ++lot)
        EXPECT_NE(out.find("window lot" + std::to_string(lot) + " "), std::string::npos) << out;
    for (const char* tool : {"bin", "bulldoze", "quit", "web", "credits"})
        EXPECT_NE(out.find(std::string("window tool") + tool + " "), std::string::npos) << out;
    EXPECT_EQ(out.find("window mainview"), std::string::npos) << "the game view waits behind the screen";
    EXPECT_NE(out.find("window lot1 22 193 118 247\n"), std::string::npos) << out;
    EXPECT_NE(out.find("state lot 0\nstate nhood mode 0\n"), std::string::npos) << out;
    std::optional<platform::Image> shown = platform::ReadPngFile(nhood);
    ASSERT_TRUE(shown);
    EXPECT_TRUE(tova_test::MatchesGolden(*shown, "shell/golden/tova_neighbourhood.png"));

    const std::string entered = (mScratch / "entered.png").string();
    run = Run("press lot1\nticks 100\nprint lot\nprint nhood\n", {"--dump", entered});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, std::string(kTovaSteps) + "state lot 1\nstate nhood unknown\n");
    std::optional<platform::Image> lot = platform::ReadPngFile(entered);
    ASSERT_TRUE(lot);
    EXPECT_NE(lot->pixels, shown->pixels);
}

// An empty lot only says so; bulldoze mode on its button, Escape back to the normal mode, and quit
// (the box's yes) ends the program.
TEST_F(TovaProgram, TheNeighbourhoodToolsBulldozeAndQuit) {
    const ProgramRun run =
        Run("press lot2\nticks 3\nprint lot\npress toolbulldoze\nticks 3\nprint nhood\nkey esc\nticks 3\nprint nhood\npress toolquit\nticks 3\n"
            "print nhood\n",
            {});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, std::string(kTovaSteps) +
                           "box \"Nobody lives here yet. Move a family in from the family bin.\" \"Empty lot\"\n"
                           "state lot 0\nstate nhood mode 2\nstate nhood mode 0\nbox \"Do you really want to quit?\" \"Quit\"\n");
}

TEST_F(TovaProgram, TileVerbsFindTheLotsTilesAndRefuseOthers) {
    ProgramRun run = Run("tilemove 5 5\ntileclick 6 6 1\ntiledrag 2 2 4 4\nprint lot\n", {"-house:1"});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, std::string(kTovaSteps) + "state lot 1\n");
    run = Run("tilemove 5 5\ntileclick 99 5\nprint lot\n", {"-house:1"});
    EXPECT_EQ(run.code, 2);
    EXPECT_NE(run.err.find("script:2: no tile 99 5"), std::string::npos) << run.err;
    run = Run("tileclick 1\n", {"-house:1"});
    EXPECT_EQ(run.code, 2);
    EXPECT_NE(run.err.find("script:1: expected X Y [LEVEL]"), std::string::npos) << run.err;
}

// A console line that answers shows the answer in the "Cheat Error" box and
// on the line; one that acts changes what the game shows.
TEST_F(TovaProgram, ConsoleLinesAnswerInTheirBoxOrAct) {
    auto failed = [](const std::string& reply) {
        return "box \"" + reply + "\" \"Cheat Error\"\nconsole \"" + reply + "\"\n";
    };
    struct ConsoleInGame {
        std::string script;
        std::string shown;
    };
    const ConsoleInGame cases[] = {
        {"console rotation 4\n", failed("Rotation must be 0, 1, 2, or 3. Format is \"rotation [0|1|2|3]\".")},
        {"console zaz_speed 5-3\n", failed("Parameter should be digits only. Format is \"zaz_speed [speed]\".")},
        {"console   qwimb\n", failed("Nothing happens here.")},
        {"console flush\n", failed("This cheat only works on Windows NT.")},
        {"console lot_size 3\n", failed("Size should be from 4 to 64. You said 3.")},
        {"console xyzzy\n", "box \"No such cheat!\" \"Sorry\"\nconsole \"\"\n"},
        {"console import NOSUCHFILE\n", failed("Could not import \"NOSUCHFILE\"")},
        {"console rotation 2\nprint rotation\n", "console \"\"\nstate rotation 2\n"},
        {"console zaz_speed 300\nprint speed\n", "console \"\"\nstate speed 300\n"},
        {"console brondelvix\nticks 30\nprint funds\n", "console \"\"\nstate funds $21,000\n"},
        {"console set_hour 22\nticks 1\nprint clock\n", "console \"\"\nstate clock 0 22:00\n"},
        // The help window keeps the line; the script's answer closes it.
        {"answer 3\nconsole help rot\n", "console \"\"\n"},
    };
    std::string script, shown;
    for (const ConsoleInGame& c : cases) {
        script += c.script;
        shown += c.shown;
    }
    const ProgramRun run = Run(script, {"-house:1"});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out.substr(std::string(kTovaSteps).size()), shown);
}

// The console's help window, opened from the console line as a player does:
// OK (Enter) puts the chosen command into the line for its arguments, and
// Escape closes the window leaving the line as typed.
TEST_F(TovaProgram, TheConsoleHelpWindowFillsTheLineOnOkAndLeavesItOnEscape) {
    const std::string open = "hold ctrl\nhold shift\nkey c\nrelease shift\nrelease ctrl\nticks 2\n";
    const ProgramRun run = Run(open + "char help ro\nkey enter\nticks 3\nkey down\nkey enter\n"
                                      "ticks 3\nprint consoleline\nkey esc\nticks 2\nprint consoleline\n" +
                                   open + "char help\nkey enter\nticks 3\nkey esc\nticks 3\nprint consoleline\n",
                               {"-house:1"});
    ASSERT_EQ(run.code, 0) << run.err;
    // "help ro" lists brondelvix first; Down chooses the next command.
    EXPECT_EQ(run.out.substr(std::string(kTovaSteps).size()),
              "state consoleline \"browser_failsafe \"\n"
              "state consoleline none\n"
              "state consoleline \"help\"\n");
}

TEST_F(TovaProgram, RunTakesADayOrAFrameCount) {
    for (const char* wrong : {"run week\n", "run -3\n", "run\n", "run 10 day\n", "run 1234567890\n"}) {
        const ProgramRun run = Run(wrong, {"-house:1"});
        EXPECT_EQ(run.code, 2) << wrong;
        EXPECT_NE(run.err.find("script:1: expected day or N"), std::string::npos) << wrong << run.err;
    }
}

// `motive` sets the selected person's need where the simulation keeps it;
// with nobody selected it says so, and a wrong line ends the script.
TEST_F(TovaProgram, MotiveSetsTheSelectedPersonsNeed) {
    for (const char* wrong : {"motive\n", "motive hunger\n", "motive thirst 5\n", "motive hunger 101\n",
                              "motive hunger -101\n", "motive hunger x\n", "motive hunger 5 6\n"}) {
        const ProgramRun run = Run(wrong, {"-house:1"});
        EXPECT_EQ(run.code, 2) << wrong;
        EXPECT_NE(run.err.find("script:1: expected NAME VALUE"), std::string::npos) << wrong << run.err;
    }
    const ProgramRun run =
        Run("ticks 5\nmotive hunger -50\nticks 1\nprint cheat selected\nprint residents\n", {"-house:1"});
    ASSERT_EQ(run.code, 0) << run.err;
    const std::vector<std::string> selected = LinesStartingWith(run.out, "state cheat selected ");
    ASSERT_EQ(selected.size(), 1u) << run.out;
    const std::string id = selected[0].substr(21);
    // ID:DAYS:MOST:HUNGER:... for each person; only the selected one is hungry.
    std::istringstream residents(LinesStartingWith(run.out, "state residents ").at(0).substr(16));
    int people = 0;
    for (std::string each; residents >> each; ++people) {
        std::vector<std::string> fields;
        std::istringstream in(each);
        for (std::string field; std::getline(in, field, ':');) fields.push_back(field);
        ASSERT_GE(fields.size(), 4u) << each;
        if (fields[0] == id) EXPECT_EQ(fields[3], "-50") << each;
        else EXPECT_NE(fields[3], "-50") << each;
    }
    EXPECT_EQ(people, 2) << run.out;
    const ProgramRun nobody = Run("ticks 3\nmotive hunger -50\nticks 1\n", {});
    ASSERT_EQ(nobody.code, 0) << nobody.err;
    EXPECT_NE(nobody.out.find("\nmotive none\n"), std::string::npos) << nobody.out;
}

// `change` waits for what the screen shows: the clock's text a game minute
// on, at once as it changes (the frames before it are the wait's), and a
// wait for a value that stays ends the script.
TEST_F(TovaProgram, ChangeWaitsForAPrintsValueToChange) {
    const ProgramRun run = Run("ticks 5\nprint clock\nchange clock\nprint clock\nprint simticks\nchange clock\n"
                               "print clock\nprint simticks\n",
                               {"-house:1"});
    ASSERT_EQ(run.code, 0) << run.err;
    const std::vector<std::string> clocks = LinesStartingWith(run.out, "state clock ");
    ASSERT_EQ(clocks.size(), 3u) << run.out;
    EXPECT_NE(clocks[1], clocks[0]) << run.out;
    EXPECT_NE(clocks[2], clocks[1]) << run.out;
    const std::vector<std::string> ticks = LinesStartingWith(run.out, "state simticks ");
    ASSERT_EQ(ticks.size(), 2u) << run.out;
    EXPECT_GT(std::stoi(ticks[1].substr(15)), std::stoi(ticks[0].substr(15))) << run.out;

    const ProgramRun still = Run("ticks 5\nprint lot\nchange lot 50\nprint lot\n", {"-house:1"});
    EXPECT_EQ(still.code, 2);
    EXPECT_NE(still.err.find("script:3: lot did not change"), std::string::npos) << still.err;
    for (const char* wrong : {"change\n", "change clokc\n", "change clock x\n", "change clock 5 6\n"}) {
        const ProgramRun bad = Run(wrong, {"-house:1"});
        EXPECT_EQ(bad.code, 2) << wrong;
        EXPECT_NE(bad.err.find("script:1: expected a print name [MAX]"), std::string::npos) << wrong << bad.err;
    }
}

// Frames played undrawn are the same game as drawn ones: the same ticks and
// state, the same person on the same tile doing the same thing. The run's
// line takes a frame of its own before its undrawn ones, as a console line
// does.
TEST_F(TovaProgram, UndrawnFramesPlayAsDrawnOnesDo) {
    const std::string prints = "print simticks\nprint hash\nprint clock\nprint persontile\nprint actions\n";
    const ProgramRun drawn = Run("ticks 5\nticks 2001\n" + prints, {"-house:5"});
    const ProgramRun undrawn = Run("ticks 5\nrun 2000\n" + prints, {"-house:5"});
    ASSERT_EQ(drawn.code, 0) << drawn.err;
    ASSERT_EQ(undrawn.code, 0) << undrawn.err;
    EXPECT_NE(drawn.out.find("state persontile "), std::string::npos) << drawn.out;
    EXPECT_EQ(undrawn.out, drawn.out);
}

// The starter data without the main sound bank: a root of the test's own
// whose SoundData (a link to the starter root's in an own root) is a folder
// of links to every file of the starter's but its hit list.
void MakeSilentDataRoot(const std::filesystem::path& root) {
    namespace fs = std::filesystem;
    const std::error_code made = tova_test::MakeOwnDataRoot(tova_test::StarterDataRoot(), root);
    ASSERT_FALSE(made) << made.message();
    const fs::path sounds = fs::canonical(tova_test::StarterDataRoot() / "SoundData");
    fs::remove(root / "SoundData");
    fs::create_directory(root / "SoundData");
    for (const fs::directory_entry& entry : fs::directory_iterator(sounds))
        if (entry.path().filename() != "TovaSound.hit")
            fs::create_symlink(entry.path(), root / "SoundData" / entry.path().filename());
}

// Headless, sound plays into an offline sink: the player is up and the
// controls' five interface sounds name files that exist; without the sound
// data, or with sound switched off, there is no player.
TEST_F(TovaProgram, AHeadlessStartHasASoundPlayerWhoseInterfaceSoundsResolve) {
    ScratchDir root;
    ASSERT_NO_FATAL_FAILURE(MakeSilentDataRoot(root.Path()));
    const struct {
        std::vector<std::string> switches;
        bool withSoundData;
        const char* state;
    } cases[] = {
        {{}, true, "state sound 1 5\n"},
        {{"-no_thread_init"}, true, "state sound 1 5\n"},
        {{"-enable_sound_trycatch"}, true, "state sound 1 5\n"},
        {{"-nosound"}, true, "state sound 0 0\n"},
        {{}, false, "state sound 0 0\n"},
    };
    for (const auto& c : cases) {
        const ProgramRun run = Run("ticks 20\nprint sound\n", c.switches, c.withSoundData ? DataRootInUse().string() : root.Path().string());
        ASSERT_EQ(run.code, 0) << run.err;
        EXPECT_EQ(run.out, std::string(kTovaSteps) + c.state) << c.withSoundData << " " << testing::PrintToString(c.switches);
    }
}

}  // namespace

namespace {

// The developer instruments in the game: the memory figures, the memory
// view from the console, and the tile information following the mouse.
TEST_F(TovaProgram, TheMemoryFiguresMemoryViewAndTileInfoWorkInTheGame) {
    const ProgramRun run = Run(
        "print memory\nprint memview\nconsole memview\nticks 2\nprint memview\nprint tileinfo\n"
        "console tile_info on\ntilemove 10 12\nprint tileinfo\nconsole tile_info off\nprint tileinfo\n",
        {"-house:1"});
    ASSERT_EQ(run.code, 0) << run.err;
    std::istringstream lines(run.out.substr(std::string(kTovaSteps).size()));
    std::string line;
    std::getline(lines, line);
    unsigned long long workingSet = 0, committed = 0;
    ASSERT_EQ(std::sscanf(line.c_str(), "state memory %llu %llu", &workingSet, &committed), 2) << line;
    EXPECT_GT(workingSet, 1000u);
    EXPECT_GE(committed, workingSet);
    std::string rest((std::istreambuf_iterator<char>(lines)), std::istreambuf_iterator<char>());
    EXPECT_EQ(rest,
              "state memview 0\n"
              "console \"\"\n"
              "state memview 1\n"
              "state tileinfo none\n"
              "console \"\"\n"
              "state tileinfo NVC(168/16, 200/16)\n"
              "console \"\"\n"
              "state tileinfo none\n");
}

// With "memdiffNT" the start-up steps and the neighbourhood are traced into
// the working folder's memdiff.log and memreport file.
TEST_F(TovaProgram, TheMemdiffSwitchTracesTheStartupSteps) {
    namespace fs = std::filesystem;
    const fs::path root = DataRootInUse();
    for (const fs::directory_entry& e : fs::directory_iterator(root))
        ASSERT_NE(e.path().filename().string().rfind("memreport_", 0), 0u) << "a report before the run";
    const ProgramRun run = Run("ticks 2\n", {"-memdiffNT"});
    ASSERT_EQ(run.code, 0) << run.err;
    std::ifstream log(root / "memdiff.log", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("MemDiff @ AllocHookMessage: Finished app init\r\n"), std::string::npos);
    EXPECT_NE(text.find("Memory Difference: "), std::string::npos);
    std::string report;
    for (const fs::directory_entry& e : fs::directory_iterator(root))
        if (e.path().filename().string().rfind("memreport_", 0) == 0) report = e.path().string();
    ASSERT_FALSE(report.empty());
    std::ifstream in(report, std::ios::binary);
    const std::string lines((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(lines.rfind("Mem Report: ", 0), 0u);
    EXPECT_NE(lines.find("Finished app init\t"), std::string::npos);
    EXPECT_NE(lines.find("Neighborhood\t"), std::string::npos);
}

}  // namespace

namespace {

// The neighbourhood's credits button runs the credits; Escape ends them and
// the neighbourhood stays.
TEST_F(TovaProgram, TheCreditsButtonRunsTheCreditsUntilEscape) {
    const ProgramRun run =
        Run("print credits\npress toolcredits\nticks 100\nprint credits\nkey esc\nticks 3\nprint credits\nprint lot\n", {});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, std::string(kTovaSteps) + "state credits 0\nstate credits 1\nstate credits 0\nstate lot 0\n");
}

}  // namespace

namespace {

// "log_animations" shows the main view's event log, "sound_log" opens and
// closes the second one.
TEST_F(TovaProgram, TheEventLogsOpenFromTheConsole) {
    const ProgramRun run = Run(
        "print eventlog\nconsole log_animations on\nconsole sound_log on\nprint eventlog\n"
        "console sound_log off\nconsole log_animations off\nprint eventlog\n",
        {"-house:1"});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, std::string(kTovaSteps) +
                           "state eventlog 0 0\nconsole \"\"\nconsole \"\"\nstate eventlog 1 1\n"
                           "console \"\"\nconsole \"\"\nstate eventlog 0 0\n");
}

}  // namespace
