// The game's debug output: what the start-up reports only there (a damaged
// lot position table) reaches standard error, and the game goes on; the
// start-up's timing figure does not.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <string>

#include "support/RunProgram.h"
#include "support/TovaScriptTest.h"

namespace {

class TovaDebugOutput : public tova_test::TovaScriptTest {};

TEST_F(TovaDebugOutput, ADamagedLotPositionTableIsReportedAndTheGameStillStarts) {
    const std::string kReport = "lotpos.txt are missing or damaged";
    // A whole table says nothing; a line that is no pair of numbers is
    // reported, and the neighbourhood still opens.
    const struct {
        const char* what;
        const char* table;
        bool reported;
    } kCases[] = {
        {"whole", nullptr, false},
        {"damaged", "0 0\n102 248\nxx yy\n", true},
    };
    for (const auto& c : kCases) {
        UseOwnDataRoot();
        if (c.table != nullptr) std::ofstream(DataRootInUse() / "GameData" / "lotpos.txt") << c.table;
        const tova_test::ProgramRun run = PlayScript("print lot\n");
        ASSERT_EQ(run.code, 0) << c.what << ": " << run.err;
        EXPECT_NE(run.out.find("state lot 0"), std::string::npos) << c.what;
        EXPECT_EQ(run.err.find(kReport) != std::string::npos, c.reported) << c.what << ": " << run.err;
        // The load's timing is no news to the player: no line of a number
        // of microseconds.
        EXPECT_FALSE(std::regex_search(run.err, std::regex("(^|\n)[0-9]+u\n"))) << c.what << ": " << run.err;
    }
}

}  // namespace
