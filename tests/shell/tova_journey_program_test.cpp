// The player's journey on the starter data, as scripts/journey.txt plays it:
// from the neighbourhood a family of two is made in the family bin, moves
// onto the vacant lot 9 (its members arrive at the lot's entry), builds a
// wall with a door in it with the architecture panel, buys a chair from the
// catalogue, and lives a whole day without an object error. The script
// answers each question itself, so it plays the same in a real window.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/PngFile.h"
#include "support/CopyDataRoot.h"
#include "support/GoldenImage.h"
#include "support/RunProgram.h"
#include "support/ScratchDir.h"
#include "support/StarterLots.h"
#include "support/TovaScriptTest.h"

namespace {

namespace fs = std::filesystem;

// The broadest journey: its games keep the sanitizers' leak check at exit.
class TovaJourney : public tova_test::TovaScriptTest {
protected:
    bool LeakCheckedPlays() const override { return true; }
};

TEST_F(TovaJourney, AFamilyIsMadeMovesInBuysAndLivesADay) {
    const std::string script = std::string(TOVA_SOURCE_DIR) + "/scripts/journey.txt";
    const tova_test::ProgramRun run = tova_test::RunProgram("tova", {"--headless", "--script", script}, DataRootInUse().string());
    ASSERT_EQ(run.code, 0) << run.err;
    std::string shown;
    for (size_t at = 0; at < run.out.size();) {
        const size_t end = run.out.find('\n', at);
        const std::string line = run.out.substr(at, end - at);
        if (line.rfind("state ", 0) == 0 || line.rfind("family ", 0) == 0) shown += line + "\n";
        at = end + 1;
    }
    // On the neighbourhood first; the Bakers are made with two members, then
    // live on lot 9 (a plot for sale) with their two people beside the lot's
    // one object (a step-aside marker made as they arrive stays while the
    // clock stands still); the chair costs 80 and is one object more; in
    // live mode a day passes with no object error.
    EXPECT_EQ(shown.rfind("state lot 0\n", 0), 0u) << shown;
    EXPECT_NE(shown.find("\"Baker\" lot 0 members 2\n"), std::string::npos) << shown;
    const size_t moved = shown.find("state lot 9\n");
    ASSERT_NE(moved, std::string::npos) << shown;
    EXPECT_NE(shown.find("\"Baker\" lot 9 members 2\n", moved), std::string::npos) << shown;
    // Moving in pays the plot's price (its land: nothing stands on it) out of
    // the family's 20,000.
    const long plot = tova_test::StarterLandPrice(9);
    ASSERT_GT(plot, 0);
    const auto funds = [&](long spent) { return "state funds " + tova_test::Dollars(20000 - plot - spent) + "\n"; };
    // The lot's object and the two people, and a step-aside marker when one
    // of them was stepping aside for the other as the clock stopped.
    const size_t arrived = shown.find("\n" + funds(0), moved);
    ASSERT_NE(arrived, std::string::npos) << shown;
    const size_t count = shown.rfind("state objects ", arrived);
    ASSERT_NE(count, std::string::npos) << shown;
    const int lived = std::atoi(shown.c_str() + count + std::strlen("state objects "));
    EXPECT_TRUE(lived == 3 || lived == 4) << shown;
    const auto objects = [&](int more) { return "state objects " + std::to_string(lived + more) + "\n"; };
    // A six-tile wall from the architecture panel's wall tool costs 60, a
    // door set into it 120 (two objects), the chair 80.
    const size_t built = shown.find(funds(60), moved);
    ASSERT_NE(built, std::string::npos) << shown;
    const size_t door = shown.find(objects(2) + funds(180), built);
    ASSERT_NE(door, std::string::npos) << shown;
    EXPECT_NE(shown.find(objects(3) + funds(260), door), std::string::npos) << shown;
    // The clock stood still while the family built and bought; live mode
    // runs it: a click on the chair offers "Sit", which waits in the
    // selected person's queue while it steps aside (or has begun already when
    // it was not stepping aside); half an hour of frames in which the people
    // start actions of their own, then the rest of the day.
    size_t live = std::string::npos;
    for (const char* queue : {"\"Sit\"", "none"}) {
        live = std::min(live, shown.find("state mode 2\nstate clock 0 07:01\nstate pie \"Sit\"\nstate queue " +
                                             std::string(queue) + "\nstate clock 0 07:25\nstate actions ",
                                         door));
    }
    ASSERT_NE(live, std::string::npos) << shown;
    int started = 0;
    ASSERT_EQ(std::sscanf(shown.c_str() + shown.find("state actions ", live), "state actions %d", &started), 1);
    EXPECT_GE(started, 1) << shown;
    EXPECT_NE(shown.find("\nstate clock 1 00:00\nstate errors 0\n", live), std::string::npos) << shown;
    // Each question the journey meets was answered as the script says (the
    // family bin's hint shows only in a neighbourhood's first runs).
    for (const char* caption : {"\"Points left\"", "\"Family done\"", "\"Move in\""})
        EXPECT_NE(run.out.find(caption), std::string::npos) << caption;
}

// The neighbourhood's web-pages button asks first; on yes each family's
// pages are written behind a progress dialog, then the neighbourhood's page
// is opened; on no nothing is written. Each housed family's lot is loaded
// for its pictures behind the neighbourhood screen, where the player is on
// no lot: the tutorial that greets a player on the lot does not greet them.
TEST_F(TovaJourney, TheWebPagesButtonAsksThenWritesAndOpensTheNeighbourhoodPage) {
    struct Case {
        int answer;
        bool written;
    } cases[] = {{4, true}, {5, false}};
    const std::string welcome = "dialog \"\" buttons 2 message \"Welcome! This is the Goodmans' lot:";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        ASSERT_NO_FATAL_FAILURE(UseOwnDataRoot());
        const fs::path pages = DataRootInUse() / "UserData" / "Web Pages";
        fs::remove_all(pages);
        const tova_test::ProgramRun run =
            PlayScript("ticks 5\nanswer " + std::to_string(c.answer) + "\npress toolweb\nticks 200\nprint lot\n");
        ASSERT_EQ(run.code, 0) << run.err;
        const std::string out = WithoutStartupSteps(run.out);
        EXPECT_EQ(out.rfind("box \"Make web pages of your families and the neighborhood?", 0), 0u) << out;
        const std::string last = "state lot 0\n";
        EXPECT_EQ(out.compare(out.size() - std::min(out.size(), last.size()), last.size(), last), 0) << out;
        const size_t opened = out.find("open \"UserData/Web Pages/neighborhood.html\"\n");
        EXPECT_EQ(opened != std::string::npos, c.written) << out;
        size_t welcomes = 0;
        for (size_t at = out.find(welcome); at != std::string::npos; at = out.find(welcome, at + 1)) ++welcomes;
        EXPECT_EQ(welcomes, 0u) << out;
        EXPECT_EQ(fs::exists(pages / "neighborhood.html"), c.written);
        // A housed family's pages need its lot loaded: the second comes
        // straight after the first.
        for (const char* family : {"Smith_1_Vux_Lane", "Lark_5_Vux_Lane", "Newbie"})
            EXPECT_EQ(fs::exists(pages / family / "family.html"), c.written) << family;
    }
}

// A script that ends inside the family screens dumps the dialog it left
// open, with the family name typed into its field.
TEST_F(TovaJourney, TheDumpShowsTheDialogTheScriptLeftOpenWithItsTypedName) {
    const std::string png = (mScratch / "frame.png").string();
    const tova_test::ProgramRun run = PlayScript(
        "ticks 5\npress toolbin\nticks 5\npress new-family\nticks 5\nchar Baker\nticks 5\n", {"--dump", png});
    ASSERT_EQ(run.code, 0) << run.err;
    std::optional<platform::Image> frame = platform::ReadPngFile(png);
    ASSERT_TRUE(frame);
    EXPECT_TRUE(tova_test::MatchesGolden(*frame, "shell/golden/tova_create_a_family_named.png"));
}

// Each member of a family being made shows its face with its name under
// it, clear of the face: the first member's button stands at (111, 121),
// 85 by 105, its face 45 high from 10 down.
TEST_F(TovaJourney, CreateAFamilyWritesEachMembersNameUnderTheFace) {
    ASSERT_NO_FATAL_FAILURE(UseOwnDataRoot());
    const std::string png = (mScratch / "members.png").string();
    const tova_test::ProgramRun run =
        PlayScript("ticks 5\npress toolbin\nticks 5\npress new-family\nticks 5\nchar Baker\nticks 2\n"
                   "press new-member\nticks 20\nchar Annabel\nticks 2\npress done\nticks 20\n"
                   "press new-member\nticks 20\nchar Robert\nticks 2\npress done\nticks 20\n",
                   {"--dump", png});
    ASSERT_EQ(run.code, 0) << run.err;
    std::optional<platform::Image> frame = platform::ReadPngFile(png);
    ASSERT_TRUE(frame);
    // Dark letters on the light list: none across the face's lower half,
    // where the name once ran, and the name below it.
    auto darkIn = [&](int top, int bottom) {
        int dark = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = 111; x < 196; ++x) {
                const uint8_t* p = frame->At(x, y);
                // Beside the face only, and not its dark frame.
                if (x >= 124 && x < 170) continue;
                dark += p[0] < 60 && p[1] < 60 && p[2] < 60;
            }
        return dark;
    };
    EXPECT_EQ(darkIn(121 + 30, 121 + 58), 0) << "no letters beside the face";
    EXPECT_GT(darkIn(121 + 60, 121 + 105), 5) << "the name under the face";
    EXPECT_TRUE(tova_test::MatchesGolden(tova_test::CropImage(*frame, 100, 110, 260, 120),
                                         "shell/golden/tova_create_a_family_members.png"));
}

}  // namespace
