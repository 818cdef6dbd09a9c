// Build mode's undo and redo on starter lot 1 move money back under the
// budget row it was booked under: a window bought is building, and its
// undo leaves building as it was; what a sale gave back is sales, and the
// sale's undo takes it back from sales. Played headless and in a real
// window. `print budget` gives the dialog's rows in its order (jobs, sales,
// food, bills paid, services, furniture, building, other), spending
// negative, then " / " and the days before.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TovaWindowScriptTest.h"

namespace {

class TovaBudgetUndo : public tova_test::TovaWindowScriptTest, public ::testing::WithParamInterface<bool> {
protected:
    // Every printed budget's rows for today.
    std::vector<std::string> Budgets(const std::string& script) {
        UseOwnDataRoot();
        const std::string lead = "ticks 20\nkey f3\nticks 3\npress tool72\nticks 3\npress build0\nticks 3\n";
        const tova_test::ProgramRun run =
            GetParam() ? PlayInWindow(lead + script, {"-house:1"}) : PlayScript(lead + script, {"-house:1"});
        EXPECT_EQ(run.code, 0) << run.err;
        std::vector<std::string> today;
        for (const std::string& line : LinesStartingWith(run.out, "state budget ")) {
            const std::string rows = line.substr(13);
            today.push_back(rows.substr(0, rows.find(" /")));
        }
        return today;
    }
};

// The cheapest window ($110) rides the cursor once its item is pressed; the
// walls tool takes it off the pointer so that undo finds its place free.
constexpr const char* kLetGo = "press tool70\nticks 3\n";
constexpr const char* kUndo = "press undo\nticks 30\nprint budget\n";
constexpr const char* kRedo = "press redo\nticks 30\nprint budget\n";

TEST_P(TovaBudgetUndo, AWindowBoughtIsBuildingAndItsUndoLeavesNothingThere) {
    const std::vector<std::string> budgets =
        Budgets(std::string("tilemove 2 5\nticks 3\ntileclick 2 5\nticks 100\nprint budget\n") + kLetGo + kUndo + kRedo);
    EXPECT_EQ(budgets, (std::vector<std::string>{"0 0 0 0 0 0 -110 0", "0 0 0 0 0 0 0 0", "0 0 0 0 0 0 -110 0"}));
}

TEST_P(TovaBudgetUndo, ASaleIsSalesAndItsUndoTakesItBackFromSales) {
    // Ctrl and a click on the sash window in the west wall sell it for
    // 80 % of $110.
    const std::vector<std::string> budgets = Budgets(
        std::string("tilemove 2 7\nticks 3\nhold ctrl\ntileclick 2 7\nrelease ctrl\nticks 100\nprint budget\n") + kLetGo +
        kUndo + kRedo);
    EXPECT_EQ(budgets, (std::vector<std::string>{"0 88 0 0 0 0 0 0", "0 0 0 0 0 0 0 0", "0 88 0 0 0 0 0 0"}));
}

INSTANTIATE_TEST_SUITE_P(Play, TovaBudgetUndo, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Window" : "Headless"; });

}  // namespace
