// Each starter family's lot in the game: a save, in any mode and however
// soon after the lot opens, changes nothing that decides the lot's later
// ticks (the same hashes 3000 frames on as without it), the saved lot opened
// again goes on as the unsaved play does, and the game's funds on entering
// the lot are those simrun --family starts from.
#include <gtest/gtest.h>

#include <algorithm>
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
};

// The lots the starter families live on, each played on its own below: the
// saves' plays are long, and a lot at a time shares one unsaved play.
const std::vector<std::string> kLivedLots = {"1", "3", "5"};

TEST_F(TovaHousehold, TheSavesBelowArePlayedOnEveryLotAFamilyLivesOn) {
    std::vector<std::string> lots;
    for (const auto& [family, lot] : lived) lots.push_back(lot);
    std::sort(lots.begin(), lots.end());
    EXPECT_EQ(lots, kLivedLots);
}

// The frames after the lot opened at which a save is made below.
const std::vector<int> kSaveFrames = {1, 2, 3, 5, 200};

// A play's tick and hash, printed as the step after them is taken.
const std::string kPrintTick = "print simticks\nprint hash\n";

// A play of the lot of some 3000 frames: it prints its tick and hash at each
// save frame and the frame after it, and after the long wait each frame of
// two windows, wide enough for the ticks the reopened lots below reach. The
// frame after each save frame is where a saved play saves ("console save"
// takes the frame "ticks 1" does): the saved plays are the unsaved play with
// the save in that frame, so they must print exactly what it prints. With
// `whole` false the play ends a frame after its save.
struct HouseholdScript {
    std::string script;
    size_t pairsBeforeSave = 0;  // tick-and-hash pairs printed before the save
};

HouseholdScript HouseholdPlay(int saveAt, bool whole = true) {
    HouseholdScript play;
    std::string& script = play.script;
    int at = 0;
    size_t pairs = 0;
    for (const int frame : kSaveFrames) {
        if (frame > at) {
            script += "ticks " + std::to_string(frame - at) + "\n" + kPrintTick;
            ++pairs;
        }
        if (frame == saveAt) play.pairsBeforeSave = pairs;
        script += std::string(frame == saveAt ? "console save\n" : "ticks 1\n") + kPrintTick;
        ++pairs;
        at = frame + 1;
        if (frame == saveAt && !whole) {
            script += "ticks 1\n";
            return play;
        }
    }
    std::string window;
    for (int i = 0; i < 40; ++i) window += "ticks 1\n" + kPrintTick;
    script += "run 2780\n" + window + "run 130\n" + window;
    return play;
}

class TovaHouseholdSave : public tova_test::TovaScriptTest, public ::testing::WithParamInterface<std::string> {
protected:
    // A starter lot lived, saved and loaded again: its games keep the leak
    // check at exit.
    bool LeakCheckedPlays() const override { return true; }
    const std::string& Lot() const { return GetParam(); }

    struct Unsaved {
        std::vector<std::string> lines;       // every state line it printed
        std::map<int, std::string> hashes;  // by tick
    };

    // The lot played unsaved, once in a test program.
    const Unsaved& PlayedUnsaved() {
        static std::map<std::string, Unsaved> played;
        if (const auto it = played.find(Lot()); it != played.end()) return it->second;
        Unsaved unsaved;
        EXPECT_NO_FATAL_FAILURE(UseOwnDataRoot());
        const ProgramRun run = PlayScript(HouseholdPlay(0).script, {"-house:" + Lot()});
        EXPECT_EQ(run.code, 0) << run.err;
        unsaved.lines = LinesStartingWith(run.out, "state ");
        unsaved.hashes = HashByTick(run.out);
        EXPECT_EQ(unsaved.lines.size(), 2u * (2 * kSaveFrames.size() - 2 + 80)) << run.out;
        return played[Lot()] = std::move(unsaved);
    }

    // A save in live mode on the very frame it is asked for (the console's
    // "save" is the options panel's), the frame after `frame`: with `playOn`
    // the lot goes on some 3000 frames as it does unsaved; the saved lot
    // opens again at the tick and hash printed with the save, and with
    // `goesOn` it goes on 3000 frames as the unsaved play does at every tick
    // it reaches.
    void SaveInLiveMode(int frame, bool playOn, bool goesOn) {
        SCOPED_TRACE("lot " + Lot() + ", the save " + std::to_string(frame + 1) + " frames after the lot opened");
        const Unsaved& unsaved = PlayedUnsaved();
        ASSERT_FALSE(unsaved.lines.empty());
        ASSERT_NO_FATAL_FAILURE(UseOwnDataRoot());
        const HouseholdScript play = HouseholdPlay(frame, playOn);
        const ProgramRun saved = PlayScript(play.script, {"-house:" + Lot()});
        ASSERT_EQ(saved.code, 0) << saved.err;
        const std::vector<std::string> lines = LinesStartingWith(saved.out, "state ");
        if (playOn) {
            EXPECT_EQ(lines, unsaved.lines) << "the save changed how the lot went on";
        } else {
            ASSERT_LE(lines.size(), unsaved.lines.size()) << saved.out;
            EXPECT_TRUE(std::equal(lines.begin(), lines.end(), unsaved.lines.begin())) << saved.out;
        }
        // The tick and hash printed with the save: the last pair before it.
        const size_t before = play.pairsBeforeSave;
        ASSERT_GE(before, 1u);
        ASSERT_GE(lines.size(), 2 * before) << saved.out;
        const std::vector<std::string> savedAt(lines.begin() + 2 * (before - 1), lines.begin() + 2 * before);

        const ProgramRun reopened =
            PlayScript(kPrintTick + (goesOn ? "run 3000\n" + TickWindow() : std::string()), {"-house:" + Lot()});
        ASSERT_EQ(reopened.code, 0) << reopened.err;
        const std::vector<std::string> opened = LinesStartingWith(reopened.out, "state ");
        ASSERT_GE(opened.size(), 2u) << reopened.out;
        EXPECT_EQ(std::vector<std::string>(opened.begin(), opened.begin() + 2), savedAt)
            << "the lot opens as it was saved";
        if (!goesOn) return;
        const std::map<int, std::string> goes = HashByTick(reopened.out);
        EXPECT_GE(goes.size(), 10u) << reopened.out;
        for (auto it = std::next(goes.begin()); it != goes.end(); ++it) {
            const auto went = unsaved.hashes.find(it->first);
            ASSERT_NE(went, unsaved.hashes.end()) << "tick " << it->first << " lies outside the unsaved play's windows";
            EXPECT_EQ(it->second, went->second) << "tick " << it->first << " after opening the saved lot";
        }
    }
};

// A save 2 to 201 frames after the lot opened changes nothing; the lot
// saved once it has settled, opened again, goes on as the unsaved play.
TEST_P(TovaHouseholdSave, ASaveChangesNothingTheLotGoesOnFrom) {
    for (const int frame : kSaveFrames) ASSERT_NO_FATAL_FAILURE(SaveInLiveMode(frame, true, frame == 200));
}

// Opened again, a lot saved in its first frames goes on as the unsaved play
// too, a child's lot among them: the child weighs his needs as a child from
// the first tick whether the lot was opened fresh or from the save.
TEST_P(TovaHouseholdSave, ALotSavedInItsFirstFramesGoesOnAsUnsavedWhenOpenedAgain) {
    for (const int frame : {1, 2, 3, 5}) ASSERT_NO_FATAL_FAILURE(SaveInLiveMode(frame, false, true));
}

// A save made in the options panel, build mode or buy mode right after the
// lot opens (and in the options panel once the lot has settled) changes
// nothing either: both plays pass the same frames in the same modes, the
// one a click or the console's "save" where the other waits as long, and
// reach the same hashes 3000 frames on. A save made on the frame it is
// asked for opens again as the hash printed with it.
TEST_P(TovaHouseholdSave, ASaveInAnyModeChangesNothingTheLotGoesOnFrom) {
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
    for (const auto& c : cases) {
        SCOPED_TRACE("lot " + Lot() + ", " + c.mode + ", " + std::to_string(c.frame) + " frames after the lot opened");
        ASSERT_NO_FATAL_FAILURE(UseOwnDataRoot());
        const std::string before =
            "ticks " + std::to_string(c.frame) + "\npress " + c.mode + "\nprint mode\nprint hash\n";
        const std::string after = "press mode2\nticks 5\nrun 3000\n" + TickWindow();
        const ProgramRun unsaved = PlayScript(before + c.wait + after, {"-house:" + Lot()});
        ASSERT_EQ(unsaved.code, 0) << unsaved.err;
        const ProgramRun saved = PlayScript(before + c.save + after, {"-house:" + Lot()});
        ASSERT_EQ(saved.code, 0) << saved.err;
        const std::vector<std::string> lines = LinesStartingWith(unsaved.out, "state ");
        ASSERT_EQ(lines.size(), 42u) << unsaved.out;
        EXPECT_EQ(lines[0], std::string("state mode ") + c.mode[4]) << "the save is made in that mode";
        EXPECT_EQ(LinesStartingWith(saved.out, "state "), lines) << "the save changed how the lot went on";
        if (std::string(c.save) != "console save\n") continue;
        const ProgramRun reopened = PlayScript("print hash\n", {"-house:" + Lot()});
        ASSERT_EQ(reopened.code, 0) << reopened.err;
        EXPECT_EQ(LinesStartingWith(reopened.out, "state hash "), std::vector<std::string>{lines[1]})
            << "the lot opens as it was saved";
    }
}

// A save from the options panel, a while after the lot opened: the lot opened
// again goes on tick for tick as the saving play does once it is back in live
// mode. The panel changes only the mode and the id of the last clicked button
// (the simulator's mirror of what the player clicked), so the reopened play
// clicks the live-mode button too, as the saving play did to leave the panel.
TEST_P(TovaHouseholdSave, AnOptionsPanelSaveOpensAgainAsTheSavingPlayGoesOn) {
    SCOPED_TRACE("lot " + Lot());
    ASSERT_NO_FATAL_FAILURE(UseOwnDataRoot());
    const std::string goOn = "press mode2\n" + kPrintTick + "run 3000\n" + TickWindow() + TickWindow();
    const ProgramRun saving =
        PlayScript("ticks 300\npress mode3\nticks 3\npress optsave\n" + goOn, {"-house:" + Lot()});
    ASSERT_EQ(saving.code, 0) << saving.err;
    const ProgramRun reopened = PlayScript(goOn, {"-house:" + Lot()});
    ASSERT_EQ(reopened.code, 0) << reopened.err;
    const std::vector<std::string> savedAt = LinesStartingWith(saving.out, "state ");
    const std::vector<std::string> openedAt = LinesStartingWith(reopened.out, "state ");
    ASSERT_GE(savedAt.size(), 2u) << saving.out;
    ASSERT_GE(openedAt.size(), 2u) << reopened.out;
    EXPECT_NE(savedAt[0], "state simticks 0") << "the save is made a while after the lot opened";
    const std::map<int, std::string> went = HashByTick(saving.out);
    const std::map<int, std::string> goes = HashByTick(reopened.out);
    int compared = 0;
    for (const auto& [tick, hash] : goes) {
        const auto it = went.find(tick);
        if (it == went.end()) continue;
        ++compared;
        EXPECT_EQ(hash, it->second) << "tick " << tick << " after opening the saved lot";
    }
    EXPECT_GE(compared, 10) << "the plays' tick windows hardly meet:\n" << saving.out << "\n" << reopened.out;
}

INSTANTIATE_TEST_SUITE_P(Starter, TovaHouseholdSave, ::testing::ValuesIn(kLivedLots),
                         [](const ::testing::TestParamInfo<std::string>& info) { return "Lot" + info.param; });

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
