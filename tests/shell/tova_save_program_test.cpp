// Saving and quitting the game as a player does it, on a copy of the starter
// data: the quit question saves the lot, a new start finds what was saved,
// a save that cannot finish keeps the player on the lot, and a game killed
// in the middle of saving leaves whole files behind.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/CopyDataRoot.h"
#include "support/RunProgram.h"
#include "support/ScratchDir.h"
#include "support/TovaScriptTest.h"

namespace {

namespace fs = std::filesystem;
using tova_test::ProgramRun;
using tova_test::RunProgram;
using tova_test::ScratchDir;
using tova_test::ShellQuote;

class TovaSaveProgram : public tova_test::TovaScriptTest {
protected:
    ProgramRun Play(const std::string& script, const std::vector<std::string>& switches = {"-house:1"}) {
        return PlayScript(script, switches);
    }
    int ParseWithIffdump(const fs::path& file) { return RunProgram("iffdump", {file.string()}).code; }
    fs::path House1() const { return DataRootInUse() / "UserData" / "Houses" / "House01.iff"; }
    // Plays `script` on `lot` and sends SIGTERM once standard output holds
    // `shown`. The exit code's text and standard error.
    std::pair<std::string, std::string> TerminateOnceShown(const std::string& script, int lot, const std::string& shown) {
        return SignalOnceShown(script, {"-house:" + std::to_string(lot)}, shown);
    }
    fs::path NeighborhoodFile() const { return DataRootInUse() / "UserData" / "Neighborhood.iff"; }
};

// Waits that nothing looks at play undrawn (`run`), after the two drawn
// frames a key takes to act; a play whose people's poses are saved draws.

// The quit question with unsaved changes asks about saving, so Yes and No
// mean what a player reads into them.
const std::string kTovaQuitQuestion = "box \"Save the changes to this lot before quitting?\" \"Quit\"\n";

const char* const kTovaSavePrints = "print funds\nprint clock\nprint objects\nprint hash\n";

// The quit question answered Yes saves the lot; the next start shows the lot
// exactly as it was saved (the people busy at that moment included: their
// poses go on from where they were), and both files it wrote still parse.
TEST_F(TovaSaveProgram, AChangeSurvivesSaveQuitAndANewStart) {
    const std::string before = tova_test::ReadBytes(House1());
    // The Smiths are off to work, so the day runs at the fastest speed: 400
    // frames reach the next hour (a change to save).
    const ProgramRun first = Play(std::string("char 3\nticks 400\n") + kTovaSavePrints + "answer 4\nclose\n");
    ASSERT_EQ(first.code, 0) << first.err;
    const std::string shown = WithoutStartupSteps(first.out);
    const std::string question = kTovaQuitQuestion;
    ASSERT_NE(shown.find(question), std::string::npos) << shown;
    EXPECT_EQ(shown.find("Saving failed"), std::string::npos) << shown;
    EXPECT_NE(tova_test::ReadBytes(House1()), before);

    const ProgramRun second = Play(kTovaSavePrints);
    ASSERT_EQ(second.code, 0) << second.err;
    const std::string shownFirst = shown.substr(0, shown.find(question));
    EXPECT_NE(shownFirst.find("state hash "), std::string::npos) << shownFirst;
    EXPECT_EQ(WithoutStartupSteps(second.out), shownFirst);
    // A start of the saved lot changes nothing a later start would see.
    const ProgramRun third = Play(kTovaSavePrints);
    ASSERT_EQ(third.code, 0) << third.err;
    EXPECT_EQ(WithoutStartupSteps(third.out), shownFirst);
    EXPECT_NE(shownFirst.find("state clock 0 08:"), std::string::npos) << "400 frames moved the clock";
    EXPECT_EQ(ParseWithIffdump(House1()), 0);
    EXPECT_EQ(ParseWithIffdump(NeighborhoodFile()), 0);
}

// A lot nobody lives on, its one object made off the lot by the game, comes
// back as it was saved too. (Its clock's minutes are no change of the
// player's, so the save is asked for.)
TEST_F(TovaSaveProgram, AnEmptyLotComesBackAsItWasSaved) {
    const ProgramRun first = Play("run 400\nprint objects\nprint hash\nconsole save\n", {"-house:4"});
    ASSERT_EQ(first.code, 0) << first.err;
    const std::string shown = WithoutStartupSteps(first.out);
    const std::string saved = "console \"\"\n";
    ASSERT_EQ(shown.size() - shown.rfind(saved), saved.size()) << shown;
    const ProgramRun second = Play("print objects\nprint hash\n", {"-house:4"});
    ASSERT_EQ(second.code, 0) << second.err;
    EXPECT_EQ(WithoutStartupSteps(second.out), shown.substr(0, shown.rfind(saved)));
}

// What the game does by itself as a lot starts is no change of the player's:
// choosing the first person (and the panel choosing it again), a person
// stepping aside as the family meets, an empty lot's clock running at the
// fastest speed. Quitting a lot just loaded asks only whether to quit and
// leaves its file alone; a wall built makes the question ask about saving.
TEST_F(TovaSaveProgram, OnlyThePlayersChangesMakeQuittingAskAboutSaving) {
    const std::string plain = "box \"Do you really want to quit?\" \"Quit\"\n";
    for (int lot = 1; lot <= 11; ++lot) {
        SCOPED_TRACE("lot " + std::to_string(lot));
        const fs::path file = DataRootInUse() / "UserData" / "Houses" / (std::string(lot < 10 ? "House0" : "House") + std::to_string(lot) + ".iff");
        const std::string before = tova_test::ReadBytes(file);
        const ProgramRun run = Play("ticks 20\nanswer 4\nclose\n", {"-house:" + std::to_string(lot)});
        ASSERT_EQ(run.code, 0) << run.err;
        const std::string shown = WithoutStartupSteps(run.out);
        EXPECT_NE(shown.find(plain), std::string::npos) << shown;
        EXPECT_EQ(shown.find(kTovaQuitQuestion), std::string::npos) << shown;
        EXPECT_EQ(tova_test::ReadBytes(file), before);
    }
    const ProgramRun wall = Play("ticks 20\npress mode0\nticks 5\npress tool70\nticks 5\npress build0\nticks 5\n"
                                 "tiledrag 8 12 12 12\nticks 5\nanswer 2\nclose\n");
    ASSERT_EQ(wall.code, 0) << wall.err;
    EXPECT_EQ(WithoutStartupSteps(wall.out), kTovaQuitQuestion);
}

// Every way out is the quit request and asks where it asks: with unsaved
// changes the save question (Cancel keeps the player on the lot); on the
// neighbourhood Ctrl+Q asks the plain confirmation (No keeps the player there).
TEST_F(TovaSaveProgram, EveryWayOutAsksAsTheQuitRequest) {
    struct Case {
        const char* what;
        const char* way;
    } cases[] = {
        {"q", "char q\n"},
        {"Ctrl+Q", "hold ctrl\nkey q\nrelease ctrl\n"},
        {"the close button", "close\n"},
        {"the options panel's quit", "key f5\nticks 3\npress optquit\n"},
    };
    const std::string before = tova_test::ReadBytes(House1());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ProgramRun run = Play(std::string("char 3\nticks 2\nrun 398\nanswer 1\n") + c.way + "ticks 3\nprint lot\n");
        ASSERT_EQ(run.code, 0) << run.err;
        EXPECT_EQ(WithoutStartupSteps(run.out), kTovaQuitQuestion + "state lot 1\n");
        EXPECT_EQ(tova_test::ReadBytes(House1()), before);
    }
    const ProgramRun nhood = Play("answer 2\nhold ctrl\nkey q\nrelease ctrl\nticks 3\nprint lot\n", {});
    ASSERT_EQ(nhood.code, 0) << nhood.err;
    EXPECT_EQ(WithoutStartupSteps(nhood.out), "box \"Do you really want to quit?\" \"Quit\"\nstate lot 0\n");
}

// Quitting without a change asks only whether to quit; No keeps the game.
TEST_F(TovaSaveProgram, WithoutChangesTheQuitQuestionIsThePlainOne) {
    const std::string before = tova_test::ReadBytes(House1());
    const ProgramRun run = Play("answer 2\nclose\nprint lot\n", {});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(WithoutStartupSteps(run.out), "box \"Do you really want to quit?\" \"Quit\"\nstate lot 0\n");
    EXPECT_EQ(tova_test::ReadBytes(House1()), before);
}

// No to the quit question quits without saving: the next start finds the
// lot as it was.
TEST_F(TovaSaveProgram, NoToTheQuitQuestionQuitsWithoutSaving) {
    const std::string before = tova_test::ReadBytes(House1());
    const ProgramRun run = Play("char 3\nticks 2\nrun 398\nanswer 2\nclose\n");
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(WithoutStartupSteps(run.out), kTovaQuitQuestion);
    EXPECT_EQ(tova_test::ReadBytes(House1()), before);
}

// SIGTERM (as SIGINT) ends the game as a forced quit answered Yes: the
// changes are saved, standard error says so, and the exit is orderly; as
// well while the script waits drawn as undrawn.
TEST_F(TovaSaveProgram, TerminationSavesTheChangesAndQuits) {
    for (const char* wait : {"ticks 1000000", "run 1000000"}) {
        SCOPED_TRACE(wait);
        const std::string before = tova_test::ReadBytes(House1());
        // The signal goes once the game has shown the changed clock.
        const auto [code, error] =
            TerminateOnceShown("char 3\nticks 400\nprint clock\n" + std::string(wait) + "\n", 1, "state clock");
        EXPECT_EQ(code, "0\n");
        EXPECT_NE(error.find("tova: SIGTERM received: saving the changes to this lot, then quitting\n"),
                  std::string::npos)
            << error;
        EXPECT_NE(error.find("tova: the lot was saved\n"), std::string::npos) << error;
        EXPECT_NE(tova_test::ReadBytes(House1()), before);
        EXPECT_EQ(ParseWithIffdump(House1()), 0);
    }
}

// A picture taken right after the lot opens is a change of the player's:
// the quit question asks about saving, Yes keeps it, and so does SIGTERM;
// the next start's album holds the pictures.
TEST_F(TovaSaveProgram, APictureTakenOnAnUnchangedLotIsSavedAtQuitAndAtTermination) {
    const std::string picture = "ticks 20\nkey f4\nticks 3\ntileclick 8 6\nticks 3\nprint album\n";
    const ProgramRun quit = Play(picture + "answer 4\nclose\n", {"-house:5"});
    ASSERT_EQ(quit.code, 0) << quit.err;
    EXPECT_EQ(WithoutStartupSteps(quit.out), "state album 1\n" + kTovaQuitQuestion);
    const ProgramRun after = Play("print album\n", {"-house:5"});
    EXPECT_EQ(WithoutStartupSteps(after.out), "state album 1\n");

    const auto [code, error] = TerminateOnceShown(picture + "ticks 1000000\n", 5, "state album 2");
    EXPECT_EQ(code, "0\n");
    EXPECT_NE(error.find("tova: SIGTERM received: saving the changes to this lot, then quitting\n"), std::string::npos)
        << error;
    EXPECT_NE(error.find("tova: the lot was saved\n"), std::string::npos) << error;
    const ProgramRun last = Play("print album\n", {"-house:5"});
    EXPECT_EQ(WithoutStartupSteps(last.out), "state album 2\n");
}

// When the neighbourhood cannot be written the player is told, with the
// folder that stood in the way, and stays on the lot; the old neighbourhood
// file is untouched.
TEST_F(TovaSaveProgram, ASaveWhoseNeighbourhoodWriteFailsKeepsThePlayerOnTheLot) {
    // A folder in the temporary file's place that cannot be removed.
    fs::create_directories(DataRootInUse() / "UserData" / "NTemp.iff" / "kept");
    const std::string before = tova_test::ReadBytes(NeighborhoodFile());
    const ProgramRun run = Play("char 3\nticks 2\nrun 398\nanswer 4\nclose\nticks 2\nprint lot\n");
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(WithoutStartupSteps(run.out), kTovaQuitQuestion +
                                          "box \"The lot could not be saved.\" \"Saving failed\"\n"
                                          "box \"Some of the game's files could not be used, as they are not files:\n\n"
                                          "UserData/NTemp.iff is a folder, not a file.\" \"Files out of reach\"\n"
                                          "state lot 1\n");
    EXPECT_EQ(tova_test::ReadBytes(NeighborhoodFile()), before);
}

// The console's "save" may be cut off by a kill at any moment: each file is
// then the old or the new one, and always parses.
TEST_F(TovaSaveProgram, AKillInTheMiddleOfSavingLeavesEveryFileWhole) {
    std::string script = "ticks 20\n";
    for (int i = 0; i < 400; ++i) script += "console save\n";
    tova_test::WriteBytes(mScratch / "saves.txt", script);
    const std::string tova = std::string(TOVA_BIN_DIR) + "/tova";
    for (const char* delay : {"0.25", "0.35", "0.5", "0.7", "0.9"}) {
        SCOPED_TRACE(delay);
        const std::string command = "cd " + ShellQuote(DataRootInUse().string()) + " && { " + ShellQuote(tova) +
                                    " -house:1 --headless --script " + ShellQuote((mScratch / "saves.txt").string()) +
                                    " > /dev/null 2>&1 & p=$!; sleep " + delay + "; kill -9 $p 2> /dev/null; wait $p; } "
                                    "> /dev/null 2>&1";
        std::system(command.c_str());
        ASSERT_TRUE(fs::exists(House1()));
        ASSERT_TRUE(fs::exists(NeighborhoodFile()));
        EXPECT_EQ(ParseWithIffdump(House1()), 0);
        EXPECT_EQ(ParseWithIffdump(NeighborhoodFile()), 0);
    }
    // The game still starts on what the kills left.
    const ProgramRun run = Play("print lot\n");
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(WithoutStartupSteps(run.out), "state lot 1\n");
}

}  // namespace
