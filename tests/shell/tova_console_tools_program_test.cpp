#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "support/CopyDataRoot.h"
#include "support/RunProgram.h"
#include "support/ScratchDir.h"
#include "support/TovaScriptTest.h"

namespace fs = std::filesystem;

namespace {

// The game headless on a copy of the starter data (the tools write into
// the working folder and the neighbourhood), with its own settings store.
class TovaConsoleTools : public tova_test::TovaScriptTest {
protected:
    tova_test::ProgramRun Run(const std::string& script, std::vector<std::string> arguments) {
        return PlayScript(script, std::move(arguments));
    }
};

TEST_F(TovaConsoleTools, TheDemoCommandFileTurnsTheViewAndOpensTheEventLog) {
    ASSERT_TRUE(fs::exists(DataRootInUse() / "UserData" / "demo.cht"));
    const auto run = Run("print rotation\nconsole cht UserData/demo\nprint rotation\nprint eventlog\n"
                         "console cht UserData/absent\n",
                         {"-house:1"});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_NE(run.out.find("state rotation 0\nconsole \"\"\nstate rotation 2\nstate eventlog 1 1\n"
                           "box \"File \"UserData/absent.cht\" could not be opened.\" \"Cheat Error\"\n"
                           "console \"File \"UserData/absent.cht\" could not be opened.\"\n"),
              std::string::npos)
        << run.out;
}

TEST_F(TovaConsoleTools, TheFamilyTestRunsFromTheConsoleAndLogsItsSteps) {
    const auto run = Run("console fam_test 0\nconsole fam_test 12\nconsole fam_test x\n", {"-house:1"});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_NE(run.out.find("console \"\"\nconsole \"\"\n"
                           "box \"Parameter should be digits only. Format is \"fam_test [opcount]\".\" \"Cheat Error\"\n"
                           "console \"Parameter should be digits only. Format is \"fam_test [opcount]\".\"\n"),
              std::string::npos)
        << run.out;
    const std::string log = tova_test::ReadBytes(DataRootInUse() / "FamHarness.txt");
    EXPECT_EQ(log.rfind("Here we go\nOp count 12\n", 0), 0u) << log;
    EXPECT_NE(log.find("Made family "), std::string::npos);
    EXPECT_EQ(log.find("failed"), std::string::npos) << log;
    ASSERT_GE(log.size(), 9u);
    EXPECT_EQ(log.substr(log.size() - 9), "All done\n");
}

TEST_F(TovaConsoleTools, TheObjectDialogToolListsAndShowsTheGreetersQuestion) {
    const std::string png = (mScratch / "dialog.png").string();
    const auto run = Run("console obj_dlg 0\nconsole obj_dlg search\nconsole obj_dlg dump\nconsole obj_dlg 500\n"
                         "console obj_dlg 0\nticks 20\n",
                         {"-house:1", "--dump", png});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_NE(run.out.find("console \"Could not read file\"\nconsole \"\"\nconsole \"\"\n"
                           "console \"Dialog not found\"\nconsole \"\"\n"),
              std::string::npos)
        << run.out;
    const std::string list = tova_test::ReadBytes(DataRootInUse() / "ObjectDialogs.txt");
    EXPECT_EQ(list.rfind("Tova object dialogs. Do not edit within lines.\n"
                         "Index\tFile\tMessage\tDesc\tTree ID\tNode#\tParam\t\n"
                         "000\tGreeter\tShall we play some music?\t\t4096\t5\t0 0 1 2 3 1 4 0 \n"
                         "001\tGreeter\tWhat is the new neighbour's name?\t\t4096\t6\t0 0 5 0 0 3 4 0 \n",
                         0),
              0u)
        << list;
}

// The game's console as the player meets it, and as the developer setting
// opens it: the setting's value for the plays (none: unset), the lines
// typed, and what the player sees.
struct ConsoleSetting {
    const char* developer;
    const char* script;
    bool familyTestRan;     // FamHarness.txt written
    int refusals;           // "No such cheat!" boxes
    const char* rotation;   // the view's rotation after the lines
};

class TovaPlayersConsole : public TovaConsoleTools, public ::testing::WithParamInterface<ConsoleSetting> {
protected:
    void SetUp() override {
        TovaConsoleTools::SetUp();
        if (const char* old = std::getenv("TOVA_DEVELOPER")) mOld = old;
        const char* developer = GetParam().developer;
        if (developer) ::setenv("TOVA_DEVELOPER", developer, 1);
        else ::unsetenv("TOVA_DEVELOPER");
    }
    void TearDown() override {
        if (mOld) ::setenv("TOVA_DEVELOPER", mOld->c_str(), 1);
        else ::unsetenv("TOVA_DEVELOPER");
        TovaConsoleTools::TearDown();
    }

private:
    std::optional<std::string> mOld;
};

size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

TEST_P(TovaPlayersConsole, TakesTheListedCommandsAndTheOthersOnlyWithTheDeveloperSetting) {
    const ConsoleSetting& setting = GetParam();
    const auto run = Run(std::string(setting.script) + "print rotation\n", {"-house:1"});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(Count(run.out, "box \"No such cheat!\" \"Sorry\"\n"), static_cast<size_t>(setting.refusals)) << run.out;
    EXPECT_EQ(fs::exists(DataRootInUse() / "FamHarness.txt"), setting.familyTestRan) << run.out;
    EXPECT_NE(run.out.find(std::string("state rotation ") + setting.rotation + "\n"), std::string::npos) << run.out;
}

INSTANTIATE_TEST_SUITE_P(
    Settings, TovaPlayersConsole,
    ::testing::Values(
        // A player: the family test, help and the command files are refused
        // in the box; a listed command runs, whatever its case.
        ConsoleSetting{nullptr, "console fam_test 5\nconsole help\nconsole cht UserData/demo\nconsole Rotation 1\n",
                       false, 3, "1"},
        // Only "1" opens the developers' commands.
        ConsoleSetting{"0", "console fam_test 5\nconsole rotation 3\n", false, 1, "3"},
        ConsoleSetting{"yes", "console fam_test 5\n", false, 1, "0"},
        ConsoleSetting{"1", "console fam_test 5\nconsole cht UserData/demo\n", true, 0, "2"}),
    [](const ::testing::TestParamInfo<ConsoleSetting>& info) {
        return info.param.developer == nullptr ? std::string("Unset") : "Set" + std::string(info.param.developer);
    });

}  // namespace
