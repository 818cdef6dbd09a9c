// The game's family screens played by a script: a family of two made in the
// family bin through create-a-family and create-a-character, then moved
// onto a lot. Each run works on its own copy of the starter data, as the
// screens save the neighbourhood.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>

#include "support/CopyDataRoot.h"
#include "support/RunProgram.h"
#include "support/ScratchDir.h"
#include "support/TovaScriptTest.h"

namespace {

namespace fs = std::filesystem;

class TovaFamilyScreens : public tova_test::TovaScriptTest {
protected:
    void SetUp() override {
        TovaScriptTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(UseOwnDataRoot());
    }
    tova_test::ProgramRun Run(const std::string& script) { return PlayScript(script); }
    static bool Has(const std::string& out, const std::string& line) { return out.find(line + "\n") != std::string::npos; }
};

const char* const kMakeTheBakers =
    "press toolbin\nticks 5\npress new-family\nticks 5\nchar Baker\nticks 5\n"
    "press new-member\nticks 5\nchar Ann\nticks 5\npress done\nticks 5\n"
    "press new-member\nticks 5\nchar Bob\nticks 5\npress done\nticks 5\n"
    "press done\nticks 5\nprint families\nprint persons\n";

TEST_F(TovaFamilyScreens, AFamilyOfTwoIsMadeAndMovesOntoALot) {
    const tova_test::ProgramRun run = Run(std::string(kMakeTheBakers) +
                                          "press bin1\nticks 5\npress move-in\nticks 10\nprint nhood\n"
                                          "press lot2\nticks 200\nprint lot\nprint family\n");
    ASSERT_EQ(run.code, 0) << run.err;
    const std::string& out = run.out;
    const size_t at = out.find("\"Baker\" lot 0 members 2\n");
    ASSERT_NE(at, std::string::npos) << out;
    const size_t start = out.rfind("family ", at);
    const std::string number = out.substr(start + 7, at - 1 - (start + 7));
    // After the template and the eight starter people.
    EXPECT_TRUE(Has(out, "person 9 \"Ann\" family " + number)) << out;
    EXPECT_TRUE(Has(out, "person 10 \"Bob\" family " + number)) << out;
    EXPECT_TRUE(Has(out, "state nhood mode 1")) << "the chosen family waits for a lot\n" << out;
    EXPECT_TRUE(Has(out, "state lot 2")) << out;
    EXPECT_TRUE(Has(out, "family " + number + " \"Baker\" lot 2 members 2")) << out;
}

// Create-a-character stands the new member on the neighbourhood's lot while
// it is designed, through an age change too, and takes it away at the end.
TEST_F(TovaFamilyScreens, TheDesignedPersonStandsOnTheLotWhileTheDialogIsOpen) {
    const tova_test::ProgramRun run = Run(
        "print objects\npress toolbin\nticks 5\npress new-family\nticks 5\nchar Eve\nticks 5\n"
        "press new-member\nticks 5\nprint objects\npress age1\nticks 5\nprint objects\n"
        "press cancel\nticks 20\nprint objects\n");
    ASSERT_EQ(run.code, 0) << run.err;
    std::string lines;
    for (size_t at = run.out.find("state objects "); at != std::string::npos; at = run.out.find("state objects ", at + 1))
        lines += run.out.substr(at, run.out.find('\n', at) + 1 - at);
    EXPECT_EQ(lines, "state objects 0\nstate objects 1\nstate objects 1\nstate objects 0\n") << run.out;
}

// Done in create-a-character saves the looks and makes the portraits in
// the new character's file, which the catalogue holds open: the file stays
// whole, with its new faces.
TEST_F(TovaFamilyScreens, TheNewCharactersFileKeepsItsPortraitsWhole) {
    std::set<fs::path> before;
    for (const auto& e : fs::directory_iterator(DataRootInUse() / "UserData" / "Characters")) before.insert(e.path());
    const tova_test::ProgramRun run = Run(std::string(kMakeTheBakers));
    ASSERT_EQ(run.code, 0) << run.err;
    int made = 0;
    for (const auto& e : fs::directory_iterator(DataRootInUse() / "UserData" / "Characters")) {
        if (before.count(e.path())) continue;
        ++made;
        const tova_test::ProgramRun dump = tova_test::RunProgram("iffdump", {e.path().string()});
        EXPECT_EQ(dump.code, 0) << dump.out << dump.err;
        EXPECT_NE(dump.out.find("'BMP_'   2002"), std::string::npos) << dump.out;
    }
    EXPECT_EQ(made, 2);
}

TEST_F(TovaFamilyScreens, CancellingCreateAFamilyLeavesNoPersonBehind) {
    const tova_test::ProgramRun run = Run(
        "press toolbin\nticks 5\npress new-family\nticks 5\nchar Cole\nticks 5\n"
        "press new-member\nticks 5\nchar Dee\nticks 5\npress done\nticks 5\n"
        "press cancel\nticks 5\npress cancel\nticks 5\nprint families\nprint persons\n");
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out.find("Cole"), std::string::npos) << run.out;
    EXPECT_TRUE(Has(run.out, "person 8 \"Iris\" family 4")) << "the last starter person\n" << run.out;
    EXPECT_EQ(run.out.find("person 9 "), std::string::npos) << "the member made was deleted again\n" << run.out;
}

}  // namespace
