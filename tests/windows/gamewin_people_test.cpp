/*
 * Drives the people, deltameter and editbio windows of gamewin through scripts and checks their
 * states and looks. The fixture writes the script, runs the program headless and hands back its
 * exit code, output and error text, while the picture stays in the scratch folder for the golden
 * check. Scripts let a few ticks pass after most presses so that the window can act before its
 * state is printed. As every run is a new process, nothing typed or chosen in one run is seen by
 * the next.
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

class GameWinPeople : public ::testing::Test {
protected:
    ProgramRun Run(const std::string& window, const std::string& script, std::vector<std::string> extra = {}) {
        const std::string path = (mScratch / "script.txt").string();
        // The stream lives only for this statement, so the file is flushed and closed before the
        // program reads it.
        std::ofstream(path, std::ios::binary) << script;
        std::vector<std::string> args = {"--data", std::string(TOVA_BIN_DIR) + "/../data", "--window", window,
                                         "--headless", "--script", path, "--dump", (mScratch / "out.png").string()};
        args.insert(args.end(), extra.begin(), extra.end());
        return tova_test::RunProgram("gamewin", args);
    }
    ::testing::AssertionResult Looks(const std::string& golden) {
        std::optional<platform::Image> image = platform::ReadPngFile((mScratch / "out.png").string());
        // A missing picture comes back as a failed result instead of an assertion in here, so the
        // failure is reported at the line of the test that asked.
        if (!image) return ::testing::AssertionFailure() << "no picture";
        return tova_test::MatchesGolden(*image, "windows/golden/" + golden);
    }
    tova_test::ScratchDir mScratch;
};

TEST_F(GameWinPeople, EachTabOfThePeoplePanel) {
    // The tab's name serves three times: as the --tab option, in the expected state and in the
    // golden's file name. A new tab therefore needs a picture named after it, as
    // gamewin_people_job.png is for job.
    for (const char* tab : {"motives", "personality", "job", "house", "relationships"}) {
        SCOPED_TRACE(tab);
        const ProgramRun run = Run("people", "ticks 5\nprint tab\nprint selected\n", {"--tab", tab});
        ASSERT_EQ(run.code, 0) << run.err;
        EXPECT_EQ(run.out, std::string("state tab ") + tab + "\nstate selected 1\n");
        EXPECT_TRUE(Looks(std::string("gamewin_people_") + tab + ".png"));
    }
}

TEST_F(GameWinPeople, TheWideScreenShowsEightRelationshipsAndLanguage18ItsOwnLayout) {
    ProgramRun run = Run("people", "ticks 5\nprint page\n", {"--tab", "relationships", "--r1024"});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, "state page 0\n");
    EXPECT_TRUE(Looks("gamewin_people_relationships_1024.png"));
    // The language is changed on the motives tab at the normal width, so this golden differs from
    // the plain motives picture only by --lang 18.
    run = Run("people", "ticks 5\n", {"--tab", "motives", "--lang", "18"});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_TRUE(Looks("gamewin_people_motives_lang18.png"));
}

TEST_F(GameWinPeople, AFaceSelectsItsPersonAndTheArrowsPageTheRelationships) {
    // Faces count from 0 and the selected person from 1, so face2 selects 3. Then face0 is pressed
    // before the relationships tab opens, and the pages turned are that person's: forward to 1 and
    // 2, back to 1.
    const ProgramRun run = Run("people",
                               "press face2\nticks 2\nprint selected\npress face0\nticks 2\npress tabrelationships\n"
                               "ticks 2\nprint tab\npress pageforward\nticks 2\nprint page\npress pageforward\nticks 2\n"
                               "print page\npress pageback\nticks 2\nprint page\n",
                               {"--tab", "motives"});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out,
              "state selected 3\nstate tab relationships\nstate page 1\nstate page 2\nstate page 1\n");
}

TEST_F(GameWinPeople, AnUnknownTabIsRefused) {
    // The tab is refused whatever the script holds, so an empty one will do. The message has to
    // name the tab that was not known.
    const ProgramRun run = Run("people", "", {"--tab", "garden"});
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.err.find("unknown tab 'garden'"), std::string::npos) << run.err;
}

TEST_F(GameWinPeople, TheDeltaMetersHalfWayThroughTheirFades) {
    // The tick count decides how far the fades have come, so the golden holds for 25 ticks only.
    const ProgramRun run = Run("deltameter", "ticks 25\n");
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_TRUE(Looks("gamewin_deltameter.png"));
}

TEST_F(GameWinPeople, TheBiographyEditorStoresWhatIsTypedOnOk) {
    ProgramRun run = Run("editbio", "ticks 2\nprint description\n");
    ASSERT_EQ(run.code, 0) << run.err;
    // The command line was not asked for by the script: the editor reports it by itself, ahead of
    // the first print. The runs below search for a part of the output instead, so further reports
    // from typing do not matter.
    EXPECT_EQ(run.out, "command 22 1\nstate description \"Loves a good barbecue and terrible jokes.\"\n");
    EXPECT_TRUE(Looks("gamewin_editbio.png"));
    // The End key puts the caret behind the old text first. Typing then adds to it, with no space
    // between: "jokes.Grills."
    run = Run("editbio", "key end\nchar Grills.\npress ok\nticks 2\nprint description\nprint ended\n");
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_NE(run.out.find("state description \"Loves a good barbecue and terrible jokes.Grills.\"\nstate ended 1\n"),
              std::string::npos)
        << run.out;
    // The window ends here as it does on OK, but the description must be the old one, without
    // "Gone".
    run = Run("editbio", "char Gone\nkey esc\nticks 2\nprint description\nprint ended\n");
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_NE(run.out.find("state description \"Loves a good barbecue and terrible jokes.\"\nstate ended 1\n"),
              std::string::npos)
        << run.out;
}

}  // namespace
