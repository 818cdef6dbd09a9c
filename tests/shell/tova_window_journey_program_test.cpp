// The game in a real window (support/TovaWindowScriptTest.h) is the game the
// scripts play headless.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/RunProgram.h"
#include "support/TovaWindowScriptTest.h"

namespace {

class TovaWindowJourney : public tova_test::TovaWindowScriptTest {
protected:
    static long Dollars(const std::string& line) {
        const size_t at = line.find('$');
        std::string digits;
        for (size_t i = at + 1; at != std::string::npos && i < line.size(); ++i)
            if (line[i] >= '0' && line[i] <= '9') digits += line[i];
            else if (line[i] != ',') break;
        return digits.empty() ? -1 : std::stol(digits);
    }
};

// scripts/window-journey.txt: from the neighbourhood onto lot 1; four walls,
// a door and a window in them, a floor and wallpaper; a dining chair bought,
// turned and placed, the potted fern sold; two game hours lived; 200 mode
// changes; a picture; a save from the options panel and its quit button. A
// new start finds every change and every dollar as it was saved.
TEST_F(TovaWindowJourney, BuildBuyLiveSaveQuitAndStartAgainInARealWindow) {
    const std::string script = tova_test::ReadBytes(std::string(TOVA_SOURCE_DIR) + "/scripts/window-journey.txt");
    ASSERT_FALSE(script.empty());
    const tova_test::ProgramRun run = PlayInWindow(script);
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.err.find("has taken more than"), std::string::npos) << run.err;
    const std::vector<std::string> s = States(run.out);
    const std::string all = WithoutStartupSteps(run.out);
    ASSERT_EQ(s.size(), 24u) << all;
    EXPECT_EQ(s[0], "state lot 0") << all;
    EXPECT_EQ(s[1], "state lot 1") << all;
    EXPECT_EQ(s[2], "state funds $20,000") << all;
    EXPECT_EQ(s[3], "state objects 39") << all;
    // Four walls round a room five tiles by four: eighteen wall pieces at $10.
    EXPECT_EQ(s[4], "state funds $19,820") << all;
    // The wall tool's cursor post stands on the lot while the tool is held.
    EXPECT_EQ(s[5], "state objects 40") << all;
    // The door and the window are two objects each, and paid for.
    EXPECT_EQ(s[6], "state objects 41") << all;
    EXPECT_LT(Dollars(s[7]), 19820) << all;
    EXPECT_EQ(s[8], "state objects 43") << all;
    // The floor and the wallpaper are paid for.
    EXPECT_LT(Dollars(s[11]), Dollars(s[7])) << all;
    // The dining chair costs $80 and is one object more.
    EXPECT_EQ(Dollars(s[12]), Dollars(s[11]) - 80) << all;
    EXPECT_EQ(s[13], "state objects 44") << all;
    // The fern picked up with the hand is sold for the price its popup names.
    ASSERT_EQ(s[14].rfind("state sellpopup Sell the Potted Fern for $", 0), 0u) << all;
    EXPECT_EQ(Dollars(s[15]), Dollars(s[12]) + Dollars(s[14])) << all;
    EXPECT_EQ(s[16], "state objects 43") << all;
    // Two game hours and more in live mode.
    ASSERT_EQ(s[17], "state clock 0 07:01") << all;
    ASSERT_EQ(s[18].rfind("state clock 0 ", 0), 0u) << all;
    EXPECT_GE(std::stoi(s[18].substr(14, 2)) * 60 + std::stoi(s[18].substr(17, 2)), 9 * 60 + 1) << all;
    // After 200 mode changes the game is in live mode with nothing lost; the
    // picture is in the album; the save keeps every dollar.
    EXPECT_EQ(s[19], "state mode 2") << all;
    EXPECT_EQ(s[20], s[15]) << all;
    EXPECT_EQ(s[21], "state objects 43") << all;
    EXPECT_EQ(s[22], "state album 1") << all;
    EXPECT_EQ(s[23], s[15]) << all;

    // A new start finds what was saved.
    const tova_test::ProgramRun again = PlayInWindow("press lot1\nticks 200\nprint lot\nprint funds\nprint objects\nprint album\n");
    ASSERT_EQ(again.code, 0) << again.err;
    EXPECT_EQ(States(again.out), (std::vector<std::string>{"state lot 1", s[15], "state objects 43", "state album 1"}))
        << WithoutStartupSteps(again.out);

    // Headless, the same script prints the same.
    UseOwnDataRoot();
    const tova_test::ProgramRun headless = PlayScript(script);
    ASSERT_EQ(headless.code, 0) << headless.err;
    EXPECT_EQ(States(headless.out), s) << WithoutStartupSteps(headless.out);
}

// The build, buy and move scripts the game's tests play, each played headless
// and in a real window on a data root of its own, print the same.
TEST_F(TovaWindowJourney, BuildBuyAndMoveScriptsPrintTheSameHeadlessAndInAWindow) {
    const std::string walls = "key f3\nticks 3\npress tool70\nticks 3\npress build0\nticks 3\n"
                              "tiledrag 4 14 9 14\nticks 3\ntiledrag 9 14 9 18\nticks 3\n"
                              "tiledrag 9 18 4 18\nticks 3\ntiledrag 4 18 4 14\nticks 5\nprint funds\n";
    struct Case {
        const char* what;
        std::string script;
    } cases[] = {
        {"a wall, paid for and kept in live mode",
         "key f3\nticks 3\npress tool70\npress build0\ntiledrag 4 14 9 14\nticks 60\nprint funds\nkey f1\nticks 60\n"
         "print funds\n"},
        {"floors", "key f3\nticks 3\npress tool69\nticks 5\npress build1\nticks 5\ntilemove 11 20\nticks 3\n"
                   "tiledrag 11 20 13 22\nticks 10\ntilemove 14 20\nticks 3\ntiledrag 14 20 15 21\nticks 10\nprint funds\n"},
        {"a door and a window in new walls",
         walls + "press tool71\nticks 3\npress build0\nticks 3\ntilemove 6 14\nticks 2\ntileclick 6 14\nticks 10\n"
                 "print objects\npress tool72\nticks 3\npress build0\nticks 3\ntilemove 9 16\nticks 2\ntileclick 9 16\n"
                 "ticks 10\nprint funds\nprint objects\n"},
        {"wallpaper", walls + "press tool73\nticks 3\npress build0\nticks 3\ntilemove 5 15\nticks 2\ntileclick 5 15\n"
                              "ticks 10\nprint funds\nkey f1\nticks 10\nprint funds\n"},
        {"a sofa bought, turned and placed",
         "press mode1\nticks 5\npress cat0\nticks 3\npress item3\nticks 3\ntilemove 15 15\nticks 3\nchar .\nticks 3\n"
         "tileclick 15 15\nticks 5\nprint objects\nprint funds\n"},
        {"a chair bought, picked up again and sold",
         "key f2\nticks 3\npress item0\nticks 3\ntilemove 10 10\nticks 2\ntileclick 10 10\nticks 30\nkey esc\nticks 3\n"
         "print funds\nprint objects\ntilemove 10 10\nticks 2\ntileclick 10 10\nticks 40\nprint sellpopup\n"
         "press sellpopup\nticks 30\nprint funds\nprint objects\n"},
        {"an object moved with the hand",
         "key f2\nticks 3\nkey esc\nticks 3\ntilemove 7 10\nticks 2\ntileclick 7 10\nticks 20\ntilemove 14 16\nticks 3\n"
         "tileclick 14 16\nticks 20\nprint objects\nprint funds\nkey f1\nticks 5\nprint objects\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UseOwnDataRoot();
        const tova_test::ProgramRun headless = PlayScript(c.script, {"-house:1", "-freewill", "off"});
        ASSERT_EQ(headless.code, 0) << headless.err;
        UseOwnDataRoot();
        const tova_test::ProgramRun window = PlayInWindow(c.script, {"-house:1", "-freewill", "off"});
        ASSERT_EQ(window.code, 0) << window.err;
        EXPECT_FALSE(States(headless.out).empty());
        EXPECT_EQ(States(window.out), States(headless.out)) << WithoutStartupSteps(window.out);
    }
    // The wall costs $50 and stays paid for once build mode is left.
    UseOwnDataRoot();
    const tova_test::ProgramRun wall = PlayInWindow(cases[0].script, {"-house:1"});
    EXPECT_EQ(States(wall.out), (std::vector<std::string>{"state funds $19,950", "state funds $19,950"}));
}

}  // namespace
