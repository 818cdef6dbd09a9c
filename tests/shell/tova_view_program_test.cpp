// The main view of the game on a copy of the starter data: an option changed
// on the options panel is kept in the neighbourhood's options.iff when the
// game quits, the picture-in-picture inset waits above the control panel and
// moves down when the panel hides, and two snapshots in one second leave two
// pictures; a missing ambient colour file is told in a box, and the game
// goes on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <optional>
#include <string>
#include <vector>

#include "shell/cOptionsMgr.h"
#include "support/CopyDataRoot.h"
#include "support/RunProgram.h"
#include "support/ScratchDir.h"
#include "support/TovaScriptTest.h"

namespace {

namespace fs = std::filesystem;
using tova_test::ProgramRun;

class TovaViewProgram : public tova_test::TovaScriptTest {
protected:
    void SetUp() override {
        TovaScriptTest::SetUp();
        // Start as a new player, without saved options.
        std::error_code error;
        fs::remove(Options(), error);
    }
    // Lot 1 with the script; the lines it printed, without the start-up steps.
    ProgramRun Play(const std::string& script, std::vector<std::string> switches = {"-house:1"}) {
        ProgramRun run = PlayScript(script, std::move(switches));
        run.out = WithoutStartupSteps(run.out);
        return run;
    }
    std::string Options() const { return (DataRootInUse() / "UserData" / "options.iff").string(); }
};

TEST_F(TovaViewProgram, TheBlendedDrawingBoxOnTheOptionsPanelIsKeptAfterQuitting) {
    const ProgramRun run = Play("ticks 20\nkey f5\nticks 5\nprint mode\npress opttab1\nticks 5\nprint option aa\n"
                                "press optaa\nticks 5\nprint option aa\n");
    ASSERT_EQ(run.code, 0) << run.err;
    const std::string prefix = "state mode 3\nstate option aa ";
    ASSERT_EQ(run.out.rfind(prefix, 0), 0u) << run.out;
    const int32_t was = run.out[prefix.size()] == '1' ? 1 : 0;
    const std::string nowText = std::to_string(1 - was);
    EXPECT_EQ(run.out, prefix + std::to_string(was) + "\nstate option aa " + nowText + "\n");

    tova::cOptionsMgr after;
    ASSERT_TRUE(after.Load(Options()));
    EXPECT_EQ(after.GetBlended() ? 1 : 0, 1 - was) << "the neighbourhood's options.iff holds the change";
    const ProgramRun again = Play("ticks 5\nprint option aa\n");
    ASSERT_EQ(again.code, 0) << again.err;
    EXPECT_EQ(again.out, "state option aa " + nowText + "\n") << "the next game starts with it";
}

TEST_F(TovaViewProgram, OptionWordsOnTheCommandLineReachTheOptionsAndTheirFile) {
    const ProgramRun run = Play("ticks 5\nprint option exporthtml\nprint option shadows\nprint option soundfx\n",
                                {"-house:1", "-exporthtml", "off", "-shadows", "on", "-soundfx", "3"});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, "state option exporthtml 0\nstate option shadows 1\nstate option soundfx 3\n");
    tova::cOptionsMgr saved;
    ASSERT_TRUE(saved.Load(Options()));
    EXPECT_FALSE(saved.GetExportHtml());
    EXPECT_EQ(saved.GetVolume(0), 3);
}

// The options reach the engines they set, the stored ones at start-up and
// the changed ones at once: the sound's volume steps and the lot's free will.
TEST_F(TovaViewProgram, OptionsReachTheSoundAndTheSimulator) {
    const ProgramRun run = Play("ticks 5\nprint volumes\nprint freewill\n",
                                {"-house:1", "-soundfx", "3", "-soundvox", "6", "-freewill", "off"});
    ASSERT_EQ(run.code, 0) << run.err;
    const std::string musicStep = std::to_string(tova::cOptionsMgr().GetVolume(1));
    EXPECT_EQ(run.out, "state volumes 3 " + musicStep + " 6\nstate freewill 0\n");
    const ProgramRun again = Play("ticks 5\nprint freewill\n", {"-house:1", "-freewill", "on"});
    ASSERT_EQ(again.code, 0) << again.err;
    EXPECT_EQ(again.out, "state freewill 1\n");
}

TEST_F(TovaViewProgram, PastTheFifthRunOnlyAChangedSettingRewritesTheOptions) {
    tova::cOptionsMgr options;
    for (int run = 0; run < 6; ++run) {
        options.Load(Options(), true);
        ASSERT_TRUE(options.Save(Options()));
    }
    const std::string before = tova_test::ReadBytes(Options());
    const ProgramRun quiet = Play("ticks 5\n");
    ASSERT_EQ(quiet.code, 0) << quiet.err;
    EXPECT_EQ(tova_test::ReadBytes(Options()), before) << "nothing changed: the file stays";
    const ProgramRun changed = Play("ticks 5\nkey f5\nticks 5\npress opttab1\nticks 5\npress optaa\nticks 5\n");
    ASSERT_EQ(changed.code, 0) << changed.err;
    tova::cOptionsMgr after;
    ASSERT_TRUE(after.Load(Options()));
    EXPECT_NE(after.GetBlended(), options.GetBlended()) << "a changed setting is saved";
}

TEST_F(TovaViewProgram, TheInsetWaitsAboveThePanelAndMovesDownWhenItHides) {
    // 800 by 600: 5 pixels from the right, 105 above the bottom, or 5 with the panel hidden.
    const ProgramRun run = Play("ticks 20\nprint pip\nkey f1\nticks 5\nprint pip\nkey f1\nticks 5\nprint pip\n");
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, "state pip 0 -1 595 295 200\nstate pip 0 -1 595 395 200\nstate pip 0 -1 595 295 200\n");
}

TEST_F(TovaViewProgram, TheFifthRunAsksAboutQuickTipsOnceALotIsChosen) {
    // Four runs counted in the neighbourhood's options, quick tips on.
    tova::cOptionsMgr options;
    options.SetQuickTips(true);
    for (int run = 0; run < 4; ++run) {
        options.Load(Options(), true);
        ASSERT_TRUE(options.Save(Options()));
    }
    ASSERT_EQ(options.GetRunCount(), 4);
    // Headless boxes answer their first button: yes.
    const std::string script = "ticks 2\npress lot1\nticks 30\nprint lot\nprint option quicktips\n";
    const ProgramRun fifth = Play(script, {});
    ASSERT_EQ(fifth.code, 0) << fifth.err;
    EXPECT_EQ(fifth.out, "box \"Quick tips describe the buttons as the pointer rests on them. Turn quick tips off?\" "
                         "\"Quick Tips\"\nstate lot 1\nstate option quicktips 0\n");
    const ProgramRun sixth = Play(script, {"-quicktips", "on"});
    ASSERT_EQ(sixth.code, 0) << sixth.err;
    EXPECT_EQ(sixth.out, "state lot 1\nstate option quicktips 1\n") << "only the fifth run asks";
}

TEST_F(TovaViewProgram, RestoringTheTutorialCopiesTheFamilyOnceAndOpensTheNeighbourhood) {
    const fs::path imported = DataRootInUse() / "UserData" / "Import" / "Tutorial.FAM";
    ASSERT_FALSE(fs::exists(imported));
    const std::string script = "ticks 20\nkey f5\nticks 5\npress opttab3\nticks 5\npress opttutorial\nticks 30\n"
                               "print lot\n";
    const ProgramRun run = Play(script);
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_NE(run.out.find("box \"Restore the tutorial family?\" \"Tutorial\"\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("state lot 0\n"), std::string::npos) << "back on the neighbourhood: " << run.out;
    ASSERT_TRUE(fs::exists(imported));
    EXPECT_EQ(tova_test::ReadBytes(imported.string()),
              tova_test::ReadBytes((DataRootInUse() / "UserData" / "Tutorial.FAM").string()));

    // A family already waiting in the import folder stays as it is.
    tova_test::WriteBytes(imported.string(), "kept");
    const ProgramRun again = Play(script);
    ASSERT_EQ(again.code, 0) << again.err;
    EXPECT_NE(again.out.find("box \"The tutorial family could not be restored.\" \"Tutorial\"\n"), std::string::npos)
        << again.out;
    EXPECT_NE(again.out.find("state lot 1\n"), std::string::npos) << "the player stays on the lot";
    EXPECT_EQ(tova_test::ReadBytes(imported.string()), "kept");
}

TEST_F(TovaViewProgram, EachBuildToolListsItsOwnItemsAndTheHandNone) {
    struct Case {
        int picture, category, items;
    } cases[] = {
        {66, 0, 3},   // the terrain tools, without the wallpapers or the roof
        {68, 1, 1},   // the pool
        {70, 2, 5},   // the wall styles
        {73, 3, 40},  // the wallpapers
        {77, 11, 0},  // the hand picks up; it lists nothing
    };
    std::string script = "ticks 20\npress mode0\nticks 5\n", expected;
    for (const Case& c : cases) {
        script += "press tool" + std::to_string(c.picture) + "\nticks 5\nprint build\n";
        expected += "state build " + std::to_string(c.category) + " " + std::to_string(c.items) + " 0\n";
    }
    const ProgramRun run = Play(script);
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, expected);
}

TEST_F(TovaViewProgram, TheContentFileListsTheCataloguesPatternsAndTheHousesRatings) {
    const ProgramRun run = Play("char 3\nticks 400\nkey f5\nticks 5\npress optsave\nticks 5\n",
                                {"-house:1", "-exporthtml", "on"});
    ASSERT_EQ(run.code, 0) << run.err;
    const fs::path pub = DataRootInUse() / "UserData" / "Export" / "Smith_2.pub";
    ASSERT_TRUE(fs::exists(pub));
    const ProgramRun decoded = tova_test::RunProgram("webexport", {"--pub", pub.string()});
    ASSERT_EQ(decoded.code, 0) << decoded.err;
    std::istringstream lines(decoded.out);
    std::string line, section;
    std::map<std::string, int> counted, listed;
    std::map<std::string, std::string> values;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.rfind('[', 0) == 0) section = line;
        const size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        const std::string key = line.substr(0, eq), value = line.substr(eq + 1);
        values[key] = value;
        if (key == "num") counted[section] = std::stoi(value);
        else if ((section == "[floors]" || section == "[walls]") && value.size() > 2) ++listed[section];
    }
    for (const char* list : {"[floors]", "[walls]"}) {
        EXPECT_GT(counted[list], 0) << list;
        EXPECT_EQ(listed[list], counted[list]) << list << ": every pattern with a name";
    }
    EXPECT_NE(values["tova_house_squarefeet"], "0");
    EXPECT_NE(values["tova_house_ratings_yard"], "0") << "the yard is rated from the lot's outdoor rooms";
}

TEST_F(TovaViewProgram, TwoSnapshotsInOneSecondLeaveTwoPictures) {
    const ProgramRun run = Play("ticks 20\nkey f10\nkey f10\nticks 2\n");
    ASSERT_EQ(run.code, 0) << run.err;
    std::vector<std::string> pictures;
    for (const auto& entry : fs::directory_iterator(DataRootInUse()))
        if (entry.path().extension() == ".jpg") pictures.push_back(entry.path().filename().string());
    // NAME.jpg and NAME_1.jpg when both fall in one second of the clock.
    EXPECT_EQ(pictures.size(), 2u);
}

// Without the lot's ambient colour file the game says so once it is up, in
// the developers' box, and the lot still opens; with the file, no box.
TEST_F(TovaViewProgram, AMissingAmbientFileIsToldInABox) {
    const std::string box = "box \"Could not open ZDVScen/Lights/ambient.txt\" \"Development Error\"";
    const ProgramRun with = PlayScript("ticks 5\nprint lot\n", {"-house:1"});
    ASSERT_EQ(with.code, 0) << with.err;
    EXPECT_EQ(with.out.find(box), std::string::npos) << with.out;
    ASSERT_TRUE(fs::remove(DataRootInUse() / "GameData" / "Lights" / "ambient.txt"));
    const ProgramRun without = PlayScript("ticks 5\nprint lot\n", {"-house:1"});
    ASSERT_EQ(without.code, 0) << without.err;
    EXPECT_NE(without.out.find(box), std::string::npos) << without.out;
    EXPECT_NE(without.out.find("state lot 1"), std::string::npos) << without.out;
}

}  // namespace
