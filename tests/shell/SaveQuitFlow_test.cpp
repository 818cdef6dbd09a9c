/*
 * Checks the order in which saving and quitting happen, and which answers stop them. A fake host
 * records boxes, saves, exports, refreshes and exits as lines of text and replies from a prepared
 * list, so a whole run can be compared as one log. The flow shares the command flags with its
 * caller: unsavedChanges decides which question is asked, and quitting reports that the program is
 * on its way out. Most tests walk a table, building a new host, flags and flow for each row so
 * that nothing carries over.
 */
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "shell/SaveQuitFlow.h"
#include "shell/cAppCommands.h"

namespace {

using shell::iSaveQuitHost;

// A game whose boxes answer from a list and whose saves can be made to fail;
// everything the flow does is written down in order.
class SaveQuitFakeHost : public iSaveQuitHost {
public:
    // The line is logged before the hook runs, so a box opened from inside the hook would appear
    // after this one. The answer is taken last, which means a nested box would use up the first
    // answer. Once the list is empty the reply is Ok, so error boxes need no answer of their own.
    int Box(const std::string& text, const std::string& caption, int kind) override {
        log.push_back("box " + caption + ": " + text + " (" + std::to_string(kind) + ")");
        // Each hook runs once.
        if (std::function<void()> hook = std::exchange(onBox, nullptr)) hook();
        if (answers.empty()) return kAnswerOk;
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }
    // Gives the set and entry numbers instead of real text, so the log shows exactly which strings
    // a box asked for, such as 153/6.
    std::string Text(int set, int entry) override { return std::to_string(set) + "/" + std::to_string(entry); }
    bool OnLot() override { return onLot; }
    // Zero means success; another value makes the flow take its failure path. The attempt is
    // logged either way.
    int SaveCurrentLot() override {
        log.push_back("save lot");
        return saveStatus;
    }
    // A value of -1 means that no family lives on the lot, and the export is then skipped.
    int32_t LotFamily() override { return family; }
    int ExportFamily(int32_t number) override {
        log.push_back("export " + std::to_string(number));
        return exportStatus;
    }
    void RefreshAll() override { log.push_back("refresh"); }
    bool ViewRefusesQuit() override { return viewRefuses; }
    bool ActivityLogRunning() override { return logRunning; }
    void WriteActivityLog() override { log.push_back("write log"); }
    bool LoadingFinished() override { return loaded; }
    // Quit and ExitNow only log and then return, so the test can go on to check which of the two
    // was chosen.
    void Quit(int code) override { log.push_back("quit " + std::to_string(code)); }
    void ExitNow(int code) override { log.push_back("exit " + std::to_string(code)); }

    // The defaults describe a loaded game on a lot with family 3, where saving works. A test
    // changes just the fields it is about.
    std::deque<int> answers;
    std::vector<std::string> log;
    std::function<void()> onBox;
    bool onLot = true;
    int32_t family = 3;
    int saveStatus = 0;
    int exportStatus = 0;
    bool viewRefuses = false;
    bool logRunning = false;
    bool loaded = true;
};

// The lot's status alone decides the result. A failed export brings up a box but still counts as
// saved, while a failed lot save skips the export. The refresh comes in all cases: after the box
// for the family file, before the box for the lot.
TEST(SaveQuitFlow, SavingWritesTheLotThenTheFamilyFileAndClearsTheChanges) {
    const struct {
        const char* name;
        int saveStatus, exportStatus;
        int32_t family;
        bool saved;
        std::vector<std::string> log;
    } cases[] = {
        {"saved", 0, 0, 3, true, {"save lot", "export 3", "refresh"}},
        {"no family on the lot", 0, 0, -1, true, {"save lot", "refresh"}},
        {"the family file fails", 0, -50, 3, true,
         {"save lot", "export 3", "box 153/16: 153/15 (0)", "refresh"}},
        {"the lot fails", -7, 0, 3, false, {"save lot", "refresh", "box 153/14: 153/13 (0)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SaveQuitFakeHost host;
        host.saveStatus = c.saveStatus;
        host.exportStatus = c.exportStatus;
        host.family = c.family;
        shell::AppCommandFlags flags;
        flags.unsavedChanges = true;
        shell::SaveQuitFlow flow(host, flags);
        EXPECT_EQ(flow.SaveLot(), c.saved);
        EXPECT_EQ(host.log, c.log);
        EXPECT_EQ(flags.unsavedChanges, !c.saved) << "only a save that worked clears the changes";
    }
}

// The question about changes is asked only when there are changes and a lot is open; otherwise the
// plain one is used, and there only Ok goes on. A failed save after Yes keeps the program running,
// so that the changes are not lost.
TEST(SaveQuitFlow, TheQuitQuestionFollowsTheChangesAndTheAnswers) {
    const std::string changesBox = "box 153/6: 153/7 (3)";
    const std::string plainBox = "box 153/2: 153/3 (1)";
    const struct {
        const char* name;
        bool changes;
        bool onLot;
        int answer;
        int saveStatus;
        bool quits;
        std::vector<std::string> log;
    } cases[] = {
        {"cancel", true, true, iSaveQuitHost::kAnswerCancel, 0, false, {changesBox}},
        {"no", true, true, iSaveQuitHost::kAnswerNo, 0, true, {changesBox, "quit 0"}},
        {"yes", true, true, iSaveQuitHost::kAnswerYes, 0, true, {changesBox, "save lot", "export 3", "refresh", "quit 0"}},
        {"yes, but the save fails", true, true, iSaveQuitHost::kAnswerYes, -3, false,
         {changesBox, "save lot", "refresh", "box 153/14: 153/13 (0)"}},
        {"no changes, ok", false, true, iSaveQuitHost::kAnswerOk, 0, true, {plainBox, "quit 0"}},
        {"no changes, cancel", false, true, iSaveQuitHost::kAnswerCancel, 0, false, {plainBox}},
        {"changes on the neighbourhood", true, false, iSaveQuitHost::kAnswerOk, 0, true, {plainBox, "quit 0"}},
        {"changes on the neighbourhood, yes is not ok", true, false, iSaveQuitHost::kAnswerYes, 0, false, {plainBox}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SaveQuitFakeHost host;
        host.answers = {c.answer};
        host.onLot = c.onLot;
        host.saveStatus = c.saveStatus;
        shell::AppCommandFlags flags;
        flags.unsavedChanges = c.changes;
        shell::SaveQuitFlow flow(host, flags);
        EXPECT_EQ(flow.OnQuitRequest(), c.quits);
        EXPECT_EQ(host.log, c.log);
        EXPECT_EQ(flags.quitting, c.quits);
        // The asking mark must be down again however the question ended; left up, it would make
        // later quit requests be refused.
        EXPECT_FALSE(flow.IsAsking());
    }
}

TEST(SaveQuitFlow, ASecondQuitRequestWhileTheQuestionIsOpenIsRefused) {
    SaveQuitFakeHost host;
    shell::AppCommandFlags flags;
    shell::SaveQuitFlow flow(host, flags);
    // Starts true so that the false checked below can only come from the nested call.
    bool inner = true;
    // The box's own loop lets the window ask again.
    host.onBox = [&] { inner = flow.OnQuitRequest(); };
    // One answer is enough: the nested request is refused before it opens a box, so it takes
    // nothing from the list.
    host.answers = {iSaveQuitHost::kAnswerOk};
    EXPECT_TRUE(flow.OnQuitRequest());
    EXPECT_FALSE(inner);
    EXPECT_EQ(host.log, (std::vector<std::string>{"box 153/2: 153/3 (1)", "quit 0"}));
}

TEST(SaveQuitFlow, TheViewCanRefuseAndTheActivityLogIsOfferedEitherWay) {
    SaveQuitFakeHost refusing;
    refusing.viewRefuses = true;
    shell::AppCommandFlags flags;
    shell::SaveQuitFlow refused(refusing, flags);
    // With the view refusing, no question is asked at all, hence the empty log.
    EXPECT_FALSE(refused.OnQuitRequest());
    EXPECT_TRUE(refusing.log.empty());
    EXPECT_FALSE(flags.quitting);

    for (int logAnswer : {iSaveQuitHost::kAnswerYes, iSaveQuitHost::kAnswerNo}) {
        SCOPED_TRACE(logAnswer);
        SaveQuitFakeHost host;
        host.logRunning = true;
        // The first answer cancels the quit and the second goes to the log question. That question
        // comes although the quit was called off, and its answer does not alter the result.
        host.answers = {iSaveQuitHost::kAnswerCancel, logAnswer};
        shell::SaveQuitFlow flow(host, flags);
        EXPECT_FALSE(flow.OnQuitRequest());
        std::vector<std::string> expected = {"box 153/2: 153/3 (1)", "box Vux Log: Do you want to save out the log file? (2)"};
        if (logAnswer == iSaveQuitHost::kAnswerYes) expected.push_back("write log");
        EXPECT_EQ(host.log, expected);
    }
}

// Without changes the flow goes on and asks nothing. Yes goes on only if the save works; with
// status -1 a second box reports the failure and the result is false.
TEST(SaveQuitFlow, ConfirmingChangesSavesOnYesAndStopsOnCancel) {
    const struct {
        bool changes;
        int answer;
        int saveStatus;
        bool goesOn;
        size_t boxes;
    } cases[] = {
        {false, iSaveQuitHost::kAnswerCancel, 0, true, 0},
        {true, iSaveQuitHost::kAnswerCancel, 0, false, 1},
        {true, iSaveQuitHost::kAnswerNo, 0, true, 1},
        {true, iSaveQuitHost::kAnswerYes, 0, true, 1},
        {true, iSaveQuitHost::kAnswerYes, -1, false, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.changes << " " << c.answer << " " << c.saveStatus);
        SaveQuitFakeHost host;
        host.answers = {c.answer};
        host.saveStatus = c.saveStatus;
        shell::AppCommandFlags flags;
        flags.unsavedChanges = c.changes;
        shell::SaveQuitFlow flow(host, flags);
        EXPECT_EQ(flow.ConfirmSaveChanges(), c.goesOn);
        size_t boxes = 0;
        // rfind with position 0 matches only at the start of the line, and the comparison adds 1
        // or 0.
        for (const std::string& line : host.log) boxes += line.rfind("box ", 0) == 0;
        EXPECT_EQ(boxes, c.boxes);
        // Means that a save was attempted, not that it worked: the row with status -1 also has
        // "save lot" as its second line, right after the question.
        const bool saved = c.answer == iSaveQuitHost::kAnswerYes && c.changes;
        EXPECT_EQ(!host.log.empty() && host.log.size() > 1 && host.log[1] == "save lot", saved);
    }
}

// A forced quit cannot be cancelled; the answer only decides whether the lot is saved first.
// Without changes the box merely informs. Once loading has finished the program leaves through
// Quit with 0, before that through ExitNow with 1.
TEST(SaveQuitFlow, ForcedQuitSavesWhenAskedAndEndsAtOnceBeforeLoadingFinished) {
    const struct {
        const char* name;
        bool changes, loaded;
        int answer;
        std::vector<std::string> log;
    } cases[] = {
        {"changes, yes", true, true, iSaveQuitHost::kAnswerYes,
         {"box 157/14: 157/13 (2)", "save lot", "export 3", "refresh", "quit 0"}},
        {"changes, no", true, true, iSaveQuitHost::kAnswerNo, {"box 157/14: 157/13 (2)", "quit 0"}},
        {"nothing to save", false, true, iSaveQuitHost::kAnswerOk, {"box 157/14: 157/12 (0)", "quit 0"}},
        {"still loading", false, false, iSaveQuitHost::kAnswerOk, {"box 157/14: 157/12 (0)", "exit 1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SaveQuitFakeHost host;
        host.loaded = c.loaded;
        host.answers = {c.answer};
        shell::AppCommandFlags flags;
        flags.unsavedChanges = c.changes;
        shell::SaveQuitFlow flow(host, flags);
        flow.ForceQuit();
        EXPECT_EQ(host.log, c.log);
        EXPECT_TRUE(flags.quitting);
    }
}

}  // namespace
