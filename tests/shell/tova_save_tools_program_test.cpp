// A save made while a build or buy tool is in hand, by every way the game
// saves: the lot written is the lot the player sees, without the tool's own
// cursor or what rides on it, and the next start opens it with the wall and
// its price. The lot's objects, their run state and the world's layers are
// written byte for byte as a save with nothing in hand writes them; only
// the simulator's record differs, by the buttons pressed since (the last
// button and the mode, which the objects read).
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "support/TovaWindowScriptTest.h"

namespace {

using tova_test::ProgramRun;

// A wall of five pieces across the Smiths' front lawn, paid for; then live
// mode, paused, with nothing in hand.
const std::string kBuildWall =
    "ticks 20\nkey f3\nticks 3\npress tool70\nticks 3\npress build0\nticks 3\ntiledrag 4 14 9 14\nticks 30\n"
    "key f1\nticks 3\npress speed0\nticks 3\n";
const std::string kPrints = "print funds\nprint walls\nprint objects\n";

struct InHand {
    const char* what;
    const char* lead;
};
const InHand kWallsTool{"the walls tool",
                        "key f3\nticks 3\npress tool70\nticks 3\npress build0\nticks 3\ntilemove 12 17\nticks 3\n"};
const InHand kFloorTool{"the floor tool",
                        "key f3\nticks 3\npress tool69\nticks 3\npress build0\nticks 3\ntilemove 12 17\nticks 3\n"};
const InHand kTerrainTool{"the terrain tool",
                          "key f3\nticks 3\npress tool66\nticks 3\npress build0\nticks 3\ntilemove 12 17\nticks 3\n"};
const InHand kPurchase{"a purchase on the cursor", "key f2\nticks 3\npress item0\nticks 3\ntilemove 18 14\nticks 3\n"};

// An object of the lot picked up in buy mode (the fern by the front door)
// and carried onto the lawn; the budget window open over live mode.
const InHand kCarried{"an object of the lot carried",
                      "key f2\nticks 3\ntileclick 7 10\nticks 3\ntilemove 18 14\nticks 3\n"};
const InHand kDialog{"the budget window open", "press funds\nticks 3\n"};
const InHand kNothing{"nothing, in live mode", ""};

const char* const kQuitQuestion = "answer 4\nclose\n";
const char* const kQuitKey = "answer 4\nkey q\n";
// Over a window q is dropped: the player closes it, then q, Yes.
const char* const kQuitKeyOverWindow = "key q\nticks 3\nkey esc\nticks 3\nanswer 4\nkey q\n";
const char* const kConsoleSave = "console save\n";
const char* const kOptionsPanel = "key f5\nticks 3\npress optsave\nticks 3\n";
// Plays on until the signal comes, sent as soon as "print lot" shows: many
// seconds of play, where a million ticks cost each start seconds of laying
// out the script's frames before the game even began.
const char* const kUntilSignalled = "ticks 100000\n";

// The lot file's chunks by type and id, without the simulator's record and
// the pictures of the lot.
using Chunks = std::map<std::pair<std::string, int>, std::string>;
Chunks LotChunks(const std::string& bytes) {
    Chunks out;
    size_t at = 64;
    while (at + 76 <= bytes.size()) {
        const auto b = [&](size_t i) { return static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + i])); };
        const uint32_t size = b(4) << 24 | b(5) << 16 | b(6) << 8 | b(7);
        if (size < 76 || at + size > bytes.size()) break;
        const std::string type = bytes.substr(at, 4);
        if (type != "VUXI" && type != "BMP_" && type != "THMB")
            out[{type, static_cast<int>(b(8) << 8 | b(9))}] = bytes.substr(at + 76, size - 76);
        at += size;
    }
    return out;
}

class TovaSaveWithTool : public tova_test::TovaWindowScriptTest {
protected:
    void SetUp() override {
        TovaWindowScriptTest::SetUp();
        // The lot as a save with nothing in hand writes it.
        const ProgramRun reference = PlayScript(kBuildWall + kPrints + kConsoleSave, {"-house:1"});
        ASSERT_EQ(reference.code, 0) << reference.err;
        mShown = PrintsOf(reference.out);
        mReference = LotChunks(tova_test::ReadBytes(House1()));
        ASSERT_GT(mReference.count({"ObjM", 1}), 0u);
    }
    std::filesystem::path House1() const { return DataRootInUse() / "UserData" / "Houses" / "House01.iff"; }
    // The prints of a play, checked to show the wall paid for.
    static std::string PrintsOf(const std::string& out) {
        std::string shown;
        for (const std::string& line : LinesStartingWith(out, "state ")) shown += line + "\n";
        EXPECT_EQ(shown.rfind("state funds $19,950\nstate walls ", 0), 0u) << shown;
        EXPECT_EQ(shown.find("state walls 0\n"), std::string::npos) << shown;
        return shown;
    }
    // The saved lot holds what the reference save holds, and the next start
    // on lot 1 shows it as the play showed it. Saves that left every user
    // file byte for byte as an earlier one did were opened already (the
    // game reads the same bytes the same way): those are not started again.
    void ExpectSavedAsShown(const std::string& shown) {
        EXPECT_EQ(shown, mShown);
        EXPECT_TRUE(LotChunks(tova_test::ReadBytes(House1())) == mReference) << "the saved objects or layers differ";
        std::string saved;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(DataRootInUse() / "UserData"))
            if (entry.is_regular_file())
                saved += entry.path().lexically_relative(DataRootInUse()).string() + '\0' +
                         tova_test::ReadBytes(entry.path()) + '\0';
        if (!mReopened.insert(saved).second) return;
        const ProgramRun reopened = PlayScript("print lot\n" + kPrints, {"-house:1"});
        ASSERT_EQ(reopened.code, 0) << reopened.err;
        EXPECT_EQ(WithoutStartupSteps(reopened.out), "state lot 1\n" + mShown);
    }

    std::string mShown;
    Chunks mReference;
    std::set<std::string> mReopened;
};

TEST_F(TovaSaveWithTool, EveryScriptedWayKeepsTheLotAsSeenHeadlessAndInAWindow) {
    struct Case {
        bool inWindow;
        InHand hand;
        const char* way;
    };
    const Case cases[] = {
        {false, kWallsTool, kQuitQuestion}, {false, kWallsTool, kConsoleSave}, {false, kWallsTool, kOptionsPanel},
        {false, kFloorTool, kConsoleSave},  {false, kTerrainTool, kConsoleSave}, {false, kPurchase, kConsoleSave},
        {false, kPurchase, kQuitQuestion},  {true, kWallsTool, kQuitQuestion},   {true, kPurchase, kConsoleSave},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.inWindow ? "window, " : "headless, ") + c.hand.what + ", " + c.way);
        ASSERT_NO_FATAL_FAILURE(UseOwnDataRoot());
        const ProgramRun run = Play(c.inWindow, kBuildWall + kPrints + c.hand.lead + c.way, {"-house:1"});
        ASSERT_EQ(run.code, 0) << run.err;
        EXPECT_TRUE(LinesStartingWith(run.out, "box \"The lot could not be saved").empty()) << run.out;
        ExpectSavedAsShown(PrintsOf(run.out));
    }
}

// The rows of every save path by every hand the rows above leave out: each
// writes the lot as a save with nothing in hand writes it, and the next
// start shows the wall and its price.
TEST_F(TovaSaveWithTool, EveryPathFromEveryHandKeepsTheLotAsSeen) {
    struct Way {
        const char* what;
        const char* tail;    // the script's last lines
        const char* signal;  // or the signal that ends the game
    };
    const Way options{"the options panel", kOptionsPanel, nullptr}, quitKey{"q, Yes", kQuitKey, nullptr},
        console{"console save", kConsoleSave, nullptr}, close{"the window's close, Yes", kQuitQuestion, nullptr},
        term{"SIGTERM", nullptr, "TERM"}, interrupt{"SIGINT", nullptr, "INT"},
        quitKeyOverWindow{"q over it (dropped), Esc, q, Yes", kQuitKeyOverWindow, nullptr};
    struct Row {
        InHand hand;
        Way way;
        // Leaving buy mode for the options puts the carried object down
        // where the cursor holds it, and the lot is saved as then seen.
        bool putDown = false;
    };
    // (The budget window takes the keys: the options panel is not reached
    // while it shows.)
    const Row rows[] = {
        {kNothing, options},     {kNothing, quitKey},     {kNothing, console},        {kNothing, close},
        {kNothing, term},        {kNothing, interrupt},   {kWallsTool, quitKey},      {kWallsTool, interrupt},
        {kFloorTool, options},   {kFloorTool, quitKey},   {kFloorTool, close},        {kFloorTool, term},
        {kFloorTool, interrupt}, {kTerrainTool, options}, {kTerrainTool, quitKey},    {kTerrainTool, close},
        {kTerrainTool, term},    {kTerrainTool, interrupt}, {kPurchase, options},     {kPurchase, quitKey},
        {kPurchase, term},       {kCarried, options, true}, {kCarried, quitKey},      {kCarried, console},
        {kCarried, close},       {kCarried, term},        {kCarried, interrupt},      {kDialog, quitKeyOverWindow},
        {kDialog, console},      {kDialog, close},        {kDialog, term},            {kDialog, interrupt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.hand.what) + ", " + row.way.what);
        ASSERT_NO_FATAL_FAILURE(UseOwnDataRoot());
        std::string shown;
        if (row.way.signal == nullptr) {
            const ProgramRun run = PlayScript(kBuildWall + kPrints + row.hand.lead + row.way.tail, {"-house:1"});
            ASSERT_EQ(run.code, 0) << run.err;
            EXPECT_TRUE(LinesStartingWith(run.out, "box \"The lot could not be saved").empty()) << run.out;
            shown = PrintsOf(run.out);
        } else {
            const std::string script = kBuildWall + kPrints + row.hand.lead + "print lot\n" + kUntilSignalled;
            const auto [code, error] = SignalOnceShown(script, {"-house:1"}, "state lot", row.way.signal);
            EXPECT_EQ(code, "0\n") << error;
            EXPECT_NE(error.find("tova: the lot was saved\n"), std::string::npos) << error;
            shown = PrintsOf(tova_test::ReadBytes(mScratch / "out.txt"));
            shown.erase(shown.rfind("state lot "));
        }
        if (!row.putDown) {
            ExpectSavedAsShown(shown);
            continue;
        }
        EXPECT_EQ(shown, mShown);
        const ProgramRun reopened =
            PlayScript("print lot\n" + kPrints + "key f2\nticks 3\ntileclick 18 14\nticks 3\nprint sellpopup\n", {"-house:1"});
        ASSERT_EQ(reopened.code, 0) << reopened.err;
        EXPECT_EQ(WithoutStartupSteps(reopened.out),
                  "state lot 1\n" + mShown + "state sellpopup Sell the Potted Fern for $60.\n");
    }
}

// SIGTERM and SIGINT save as the quit question's Yes does, with a tool or a
// purchase in hand.
TEST_F(TovaSaveWithTool, TerminationKeepsTheLotAsSeen) {
    const std::pair<const char*, InHand> cases[] = {{"TERM", kWallsTool}, {"INT", kPurchase}};
    for (const auto& [signal, hand] : cases) {
        SCOPED_TRACE(std::string("SIG") + signal + ", " + hand.what);
        ASSERT_NO_FATAL_FAILURE(UseOwnDataRoot());
        const std::string script = kBuildWall + kPrints + hand.lead + "print lot\n" + kUntilSignalled;
        const auto [code, error] = SignalOnceShown(script, {"-house:1"}, "state lot", signal);
        EXPECT_EQ(code, "0\n") << error;
        EXPECT_NE(error.find("tova: the lot was saved\n"), std::string::npos) << error;
        std::string shown = PrintsOf(tova_test::ReadBytes(mScratch / "out.txt"));
        shown.erase(shown.rfind("state lot "));
        ExpectSavedAsShown(shown);
    }
}

}  // namespace
