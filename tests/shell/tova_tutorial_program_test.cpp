// The tutorial on its lot (-house:0) walks a newcomer through live, buy and
// build mode: turning the view, choosing which of the household to direct,
// an order at the fridge (the page moves on once the person eats), buying,
// building. Each page waits for the step it asks for, and something else
// the player does meanwhile leaves it up; the last page leaves the player on
// their own, and its OK marks the tutorial done in the neighbourhood file,
// so the next visit starts no tutorial. Played headless and in a window.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/PngFile.h"
#include "support/GoldenImage.h"
#include "support/TovaWindowScriptTest.h"

namespace {

// Each lesson: something else the player might do first, the step the page
// asks for, and the start of the page that follows it.
struct Lesson {
    const char* other;
    const char* step;
    const char* next;
};

// The fridge where the view shows it once turned: a click there picks it.
const Lesson kLessons[] = {
    {"key f2\nticks 30\nkey f1\nticks 30\n", "char <\nticks 60\n", "The lot turns a quarter at a time."},
    {"press face0\nticks 30\nkey f2\nticks 30\nkey f1\nticks 30\n", "press face1\nticks 90\n", "Now give an order"},
    {"key f2\nticks 30\nkey f1\nticks 30\nticks 200\n", "click 414 282\nticks 5\npress pie0\nticks 700\n", "A snack!"},
    {"char >\nticks 30\n", "key f2\nticks 60\n", "This is the catalogue."},
    {"key f3\nticks 30\nkey f2\nticks 30\n", "press item0\nticks 5\ntilemove 10 8\nticks 5\ntileclick 10 8\nticks 60\n",
     "It is yours."},
    {"ticks 60\n", "press mode0\nticks 60\n", "Choose the wall tool"},
    {"press tool70\nticks 30\n", "tilemove 6 6\nticks 5\ntiledrag 6 6 6 10\nticks 60\n", "A wall of your own!"},
    {"key f2\nticks 30\n", "press mode2\nticks 60\n", "That is all there is to it"},
};

constexpr const char* kWelcome = "Welcome! This is the Goodmans' lot:";

// Where the pages hang: from the tutorial icon's corner, top right.
constexpr struct {
    int32_t left, top, width, height;
} kLastPage = {440, 0, 360, 200};

class TovaTutorial : public tova_test::TovaWindowScriptTest {
protected:
    // The whole tutorial: each lesson's other doing, a mark, its step, a
    // mark; then the last page's OK.
    static std::string WholeTutorial() {
        std::string script = "ticks 100\nprint funds\n";
        for (const Lesson& lesson : kLessons)
            script += std::string(lesson.other) + "print lot\n" + lesson.step + "print lot\n";
        // After the last page's OK, the window's close asks about the
        // changes and Yes saves the lot.
        return script + "ticks 80\nprint funds\nprint walls\nprint tutorialicon\nanswer 2\nticks 30\nprint tutorialicon\n"
                        "answer 4\nclose\n";
    }

    // The pages' starts and the marks, in the order they came.
    static std::vector<std::string> PagesAndMarks(const std::string& out) {
        std::vector<std::string> seen;
        for (const std::string& line : LinesStartingWith(out, "")) {
            const std::string page = "dialog \"\" buttons 2 message \"";
            if (line.rfind(page, 0) == 0) seen.push_back(line.substr(page.size()));
            else if (line == "state lot 0") seen.push_back("mark");
        }
        return seen;
    }

    static void ExpectEachPageAfterItsStep(const std::string& out) {
        const std::vector<std::string> seen = PagesAndMarks(out);
        std::vector<std::string> expected = {kWelcome};
        for (const Lesson& lesson : kLessons) expected.insert(expected.end(), {"mark", lesson.next, "mark"});
        ASSERT_EQ(seen.size(), expected.size()) << out;
        for (size_t n = 0; n < seen.size(); ++n)
            EXPECT_EQ(seen[n].rfind(expected[n], 0), 0u) << "#" << n << ": " << seen[n] << "\n" << out;
    }

    static void ExpectFundsSpentAndTheEnd(const std::string& out) {
        std::vector<std::string> states;
        for (const std::string& state : States(out))
            if (state != "state lot 0") states.push_back(state);
        ASSERT_EQ(states.size(), 5u) << out;
        EXPECT_EQ(states[0], "state funds $5,000") << "the tutorial's money to shop and build with";
        EXPECT_NE(states[1], states[0]) << "the chair and the wall were paid for";
        EXPECT_NE(states[2], "state walls 0") << "the wall stands";
        EXPECT_EQ(states[4], "state tutorialicon 0") << "the tutorial is over";
    }

    // A later visit to the lot: no page, no icon; the household's lot as
    // it was saved, with the wall and what is left of the money.
    void ExpectNoTutorialAnyMore(const std::string& whole) {
        const tova_test::ProgramRun later =
            PlayScript("ticks 100\nprint tutorialicon\nprint walls\nprint funds\n", {"-house:0"});
        ASSERT_EQ(later.code, 0) << later.err;
        EXPECT_TRUE(LinesStartingWith(later.out, "dialog ").empty()) << later.out;
        EXPECT_NE(later.out.find("state tutorialicon 0\n"), std::string::npos) << later.out;
        const std::vector<std::string> ended = States(whole), now = States(later.out);
        ASSERT_GE(ended.size(), 3u) << whole;
        ASSERT_EQ(now.size(), 3u) << later.out;
        EXPECT_EQ(now[1], ended[ended.size() - 3]) << "the wall kept";
        EXPECT_EQ(now[2], ended[ended.size() - 4]) << "the funds kept";
    }
};

TEST_F(TovaTutorial, EachPageWaitsForItsStepAndTheEndIsKept) {
    // Up to the last page, left open.
    const std::string script = WholeTutorial();
    const std::string last = (mScratch / "last.png").string();
    const tova_test::ProgramRun run =
        PlayScript(script.substr(0, script.rfind("answer 2")), {"-house:0", "--dump", last});
    ASSERT_EQ(run.code, 0) << run.err;
    ExpectEachPageAfterItsStep(run.out);
    // The last page as the player reads it, beside the lot they built on.
    std::optional<platform::Image> screen = platform::ReadPngFile(last);
    ASSERT_TRUE(screen);
    EXPECT_TRUE(tova_test::MatchesGolden(tova_test::CropImage(*screen, kLastPage.left, kLastPage.top,
                                                              kLastPage.width, kLastPage.height),
                                         "shell/golden/tova_tutorial_last_page.png"));
    // Not done until its OK: the next visit starts it again.
    const tova_test::ProgramRun again = PlayScript("ticks 100\n", {"-house:0"});
    ASSERT_EQ(again.code, 0) << again.err;
    const std::vector<std::string> pages = PagesAndMarks(again.out);
    ASSERT_EQ(pages.size(), 1u) << again.out;
    EXPECT_EQ(pages[0].rfind(kWelcome, 0), 0u) << again.out;

    ASSERT_NO_FATAL_FAILURE(UseOwnDataRoot());
    const tova_test::ProgramRun whole = PlayScript(script, {"-house:0"});
    ASSERT_EQ(whole.code, 0) << whole.err;
    ExpectEachPageAfterItsStep(whole.out);
    ExpectFundsSpentAndTheEnd(whole.out);
    // Played, the tutorial's lot asks about its changes as any lot does.
    EXPECT_NE(whole.out.find("box \"Save the changes to this lot before quitting?\""), std::string::npos) << whole.out;
    ExpectNoTutorialAnyMore(whole.out);
}

// The tutorial's pages are see-through: the lot shows through their face
// (200 of 255 the page's grey, the rest the lawn under it).
TEST_F(TovaTutorial, ThePagesLetTheLotShowThrough) {
    const std::string shot = (mScratch / "page.png").string();
    const tova_test::ProgramRun run = PlayScript("ticks 100\n", {"-house:0", "--dump", shot});
    ASSERT_EQ(run.code, 0) << run.err;
    ASSERT_NE(run.out.find(std::string("dialog \"\" buttons 2 message \"") + kWelcome), std::string::npos) << run.out;
    std::optional<platform::Image> screen = platform::ReadPngFile(shot);
    ASSERT_TRUE(screen);
    // Two points of the page's face away from its text, over the lawn.
    for (const auto& [x, y] : {std::pair<int32_t, int32_t>{450, 20}, std::pair<int32_t, int32_t>{700, 170}}) {
        const uint8_t* p = screen->At(x, y);
        SCOPED_TRACE(std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]));
        EXPECT_GT(std::abs(p[0] - 189), 12) << "the page's grey stands opaque";
        EXPECT_GT(p[1], p[2] + 8) << "no lawn green in the page";
        EXPECT_GT(p[0], 140) << "the page is not there";
    }
}

TEST_F(TovaTutorial, BuyingAndBuildingHoldTheClockAsOnAnyLot) {
    // The tutorial's lot is lot 0, as the neighbourhood's view is; played,
    // its clock stands still in buy and build mode and runs in live mode.
    const tova_test::ProgramRun run = PlayScript(
        "ticks 100\nkey f2\nticks 3\nprint clock\nrun 600\nprint clock\nkey f3\nticks 3\nrun 600\nprint clock\n"
        "key f1\nticks 3\nrun 600\nprint clock\n",
        {"-house:0"});
    ASSERT_EQ(run.code, 0) << run.err;
    const std::vector<std::string> clocks = LinesStartingWith(run.out, "state clock ");
    ASSERT_EQ(clocks.size(), 4u) << run.out;
    EXPECT_EQ(clocks[1], clocks[0]) << "buy mode";
    EXPECT_EQ(clocks[2], clocks[0]) << "build mode";
    EXPECT_NE(clocks[3], clocks[0]) << "live mode";
}

// In a window the pages show alike (the last one pictured as headless) and
// the end is kept alike.
TEST_F(TovaTutorial, AWindowPlaysItAlike) {
    const std::string script = WholeTutorial();
    const std::string last = (mScratch / "window-last.png").string();
    const tova_test::ProgramRun run =
        PlayInWindow(script.substr(0, script.rfind("answer 2")), {"-house:0", "--dump", last});
    ASSERT_EQ(run.code, 0) << run.err;
    std::optional<platform::Image> screen = platform::ReadPngFile(last);
    ASSERT_TRUE(screen);
    EXPECT_TRUE(tova_test::MatchesGolden(tova_test::CropImage(*screen, kLastPage.left, kLastPage.top,
                                                              kLastPage.width, kLastPage.height),
                                         "shell/golden/tova_tutorial_last_page.png"));
    ASSERT_NO_FATAL_FAILURE(UseOwnDataRoot());
    const tova_test::ProgramRun whole = PlayInWindow(script, {"-house:0"});
    ASSERT_EQ(whole.code, 0) << whole.err;
    ExpectFundsSpentAndTheEnd(whole.out);
    ExpectNoTutorialAnyMore(whole.out);
}

}  // namespace
