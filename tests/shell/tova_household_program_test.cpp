// Each starter family's lot in the game: a save, in any mode and however
// soon after the lot opens, changes nothing that decides the lot's later
// ticks (the same hashes 3000 frames on as without it), the saved lot opened
// again goes on as the unsaved play does, and the game's funds on entering
// the lot are those simrun --family starts from.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "support/RunProgram.h"
#include "support/TovaScriptTest.h"

namespace {

using tova_test::ProgramRun;

std::string StateLine(const std::string& out, const std::string& name, size_t from = 0) {
    const size_t at = out.find("state " + name + " ", from);
    if (at == std::string::npos) return {};
    return out.substr(at, out.find('\n', at) - at);
}

// A play's last 20 frames, drawn one at a time: the tick count and the hash
// after each.
std::string TickWindow() {
    std::string window;
    for (int i = 0; i < 20; ++i) window += "ticks 1\nprint simticks\nprint hash\n";
    return window;
}

// The hash printed at each tick count the window reached.
std::map<int, std::string> HashByTick(const std::string& out) {
    std::map<int, std::string> byTick;
    const std::regex pair("state simticks ([0-9]+)\nstate hash ([0-9a-f]{16})\n");
    for (auto it = std::sregex_iterator(out.begin(), out.end(), pair); it != std::sregex_iterator(); ++it)
        byTick[std::stoi((*it)[1])] = (*it)[2];
    return byTick;
}

class TovaHousehold : public tova_test::TovaScriptTest {
protected:
    void SetUp() override {
        TovaScriptTest::SetUp();
        ProgramRun listed;
        lived = tova_test::FamiliesOnLots(DataRootInUse().string(), listed);
        ASSERT_EQ(listed.code, 0) << listed.err;
        ASSERT_GE(lived.size(), 2u) << listed.out;
    }
    std::vector<std::pair<std::string, std::string>> lived;  // family, lot

    // A save in live mode on the very frame it is asked for (the console's
    // "save" is the options panel's), `frame` frames after the lot opened,
    // against the same frames unsaved: the lot goes on as it does unsaved,
    // frame for frame, and the saved lot opens again as the hash printed
    // with the save. With `goesOn` the saved lot, opened again, goes on as
    // the unsaved play does at every tick both reach.
    void SaveInLiveMode(const std::string& lot, int frame, bool goesOn) {
        SCOPED_TRACE("lot " + lot + ", the save " + std::to_string(frame) + " frames after the lot opened");
        ASSERT_NO_FATAL_FAILURE(UseOwnDataRoot());
        // The hash printed as the save is made: prints wait with the step
        // after them, so the game does not move between the two.
        const std::string before = "ticks " + std::to_string(frame) + "\nprint hash\n";
        const std::string after = "run 3000\n" + TickWindow();
        const ProgramRun unsaved = PlayScript(before + "ticks 1\n" + after, {"-house:" + lot});
        ASSERT_EQ(unsaved.code, 0) << unsaved.err;
        const ProgramRun saved = PlayScript(before + "console save\n" + after, {"-house:" + lot});
        ASSERT_EQ(saved.code, 0) << saved.err;
        const std::vector<std::string> lines = LinesStartingWith(unsaved.out, "state ");
        ASSERT_EQ(lines.size(), 41u) << unsaved.out;
        EXPECT_EQ(LinesStartingWith(saved.out, "state "), lines) << "the save changed how the lot went on";

        const ProgramRun reopened = PlayScript("print hash\n" + after, {"-house:" + lot});
        ASSERT_EQ(reopened.code, 0) << reopened.err;
        EXPECT_EQ(LinesStartingWith(reopened.out, "state hash ")[0], lines[0]) << "the lot opens as it was saved";
        if (!goesOn) return;
        const std::map<int, std::string> went = HashByTick(unsaved.out), goes = HashByTick(reopened.out);
        int both = 0;
        for (const auto& [tick, hash] : goes) {
            if (!went.contains(tick)) continue;
            ++both;
            EXPECT_EQ(hash, went.at(tick)) << "tick " << tick << " after opening the saved lot";
        }
        EXPECT_GE(both, 3) << unsaved.out << reopened.out;
    }
};

// A save 1 to 200 frames after the lot opened changes nothing; the lot
// saved once it has settled, opened again, goes on as the unsaved play.
TEST_F(TovaHousehold, ASaveChangesNothingTheLotGoesOnFrom) {
    for (const auto& [family, lot] : lived)
        for (const int frame : {1, 2, 3, 5, 200}) ASSERT_NO_FATAL_FAILURE(SaveInLiveMode(lot, frame, frame == 200));
}

// Opened again, a lot saved in its first frames goes on as the unsaved play
// too, a child's lot among them: the child weighs his needs as a child from
// the first tick whether the lot was opened fresh or from the save.
TEST_F(TovaHousehold, ALotSavedInItsFirstFramesGoesOnAsUnsavedWhenOpenedAgain) {
    for (const auto& [family, lot] : lived)
        for (const int frame : {1, 2, 3, 5}) ASSERT_NO_FATAL_FAILURE(SaveInLiveMode(lot, frame, true));
}

// A save made in the options panel, build mode or buy mode right after the
// lot opens (and in the options panel once the lot has settled) changes
// nothing either: both plays pass the same frames in the same modes, the
// one a click or the console's "save" where the other waits as long, and
// reach the same hashes 3000 frames on. A save made on the frame it is
// asked for opens again as the hash printed with it.
TEST_F(TovaHousehold, ASaveInAnyModeChangesNothingTheLotGoesOnFrom) {
    const struct {
        int frame;
        const char* mode;
        const char* wait;
        const char* save;
    } cases[] = {
        // The click's three frames pass before the save, in the options
        // panel's own ticks: no print stands beside it.
        {1, "mode3", "ticks 3\n", "press optsave\n"},
        {200, "mode3", "ticks 3\n", "press optsave\n"},
        {1, "mode0", "ticks 1\n", "console save\n"},
        {1, "mode1", "ticks 1\n", "console save\n"},
    };
    for (const auto& [family, lot] : lived) {
        for (const auto& c : cases) {
            SCOPED_TRACE("lot " + lot + ", " + c.mode + ", " + std::to_string(c.frame) + " frames after the lot opened");
            ASSERT_NO_FATAL_FAILURE(UseOwnDataRoot());
            const std::string before =
                "ticks " + std::to_string(c.frame) + "\npress " + c.mode + "\nprint mode\nprint hash\n";
            const std::string after = "press mode2\nticks 5\nrun 3000\n" + TickWindow();
            const ProgramRun unsaved = PlayScript(before + c.wait + after, {"-house:" + lot});
            ASSERT_EQ(unsaved.code, 0) << unsaved.err;
            const ProgramRun saved = PlayScript(before + c.save + after, {"-house:" + lot});
            ASSERT_EQ(saved.code, 0) << saved.err;
            const std::vector<std::string> lines = LinesStartingWith(unsaved.out, "state ");
            ASSERT_EQ(lines.size(), 42u) << unsaved.out;
            EXPECT_EQ(lines[0], std::string("state mode ") + c.mode[4]) << "the save is made in that mode";
            EXPECT_EQ(LinesStartingWith(saved.out, "state "), lines) << "the save changed how the lot went on";
            if (std::string(c.save) != "console save\n") continue;
            const ProgramRun reopened = PlayScript("print hash\n", {"-house:" + lot});
            ASSERT_EQ(reopened.code, 0) << reopened.err;
            EXPECT_EQ(LinesStartingWith(reopened.out, "state hash "), std::vector<std::string>{lines[1]})
                << "the lot opens as it was saved";
        }
    }
}

TEST_F(TovaHousehold, TheGameAndSimrunStartFromTheSameFunds) {
    for (const auto& [family, lot] : lived) {
        const ProgramRun game = PlayScript("print funds\n", {"-house:" + lot});
        ASSERT_EQ(game.code, 0) << game.err;
        std::string shown = StateLine(game.out, "funds");
        ASSERT_EQ(shown.rfind("state funds $", 0), 0u) << game.out;
        std::string digits;
        for (const char c : shown.substr(13)) {
            if (c != ',') digits += c;
        }
        const ProgramRun sim = tova_test::RunProgram(
            "simrun", {"--data", DataRootInUse().string(), "--family", family, "--ticks", "0", "--quiet"});
        ASSERT_EQ(sim.code, 0) << sim.err;
        EXPECT_NE(sim.out.find(" funds " + digits + "\n"), std::string::npos)
            << "lot " << lot << " shows " << shown << "; simrun: " << sim.out;
    }
}

}  // namespace
