/*
 * Drives the main view directly, with no window manager, through its step, key and character
 * handlers. What the view does shows up in three places: the shared state, a log kept by the fake
 * game, and the list of sounds played. State changes that are deferred need a settling step before
 * they can be read, so tests alternate between input and settling. Snapshots, the key map and the
 * frame rate are checked through their own calls.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "resfile/StringSet.h"
#include "shell/CPState.h"
#include "shell/cDDDTovaView.h"
#include "shell/iCPGame.h"
#include "shell/iMainViewGame.h"
#include "support/ToolFakes.h"

namespace {

using shell::CPState;
using shell::cDDDTovaView;

// Logs the view's calls in order, with their arguments, so one comparison checks both the order
// and the absence of other calls. The plain fields decide what the game answers.
class ViewLog : public shell::iMainViewGame {
public:
    std::vector<std::string> log;
    bool busy = false;
    bool demoLoads = false;
    std::set<std::string> files;
    bool writes = true;
    void StepTool() override { log.push_back("tool step"); }
    void RunSimulationFrame() override { log.push_back("run frame"); }
    void PollTutorial() override { log.push_back("tutorial poll"); }
    void RequestRedraw() override { log.push_back("redraw"); }
    bool LotBusy() const override { return busy; }
    void RedrawWalls() override { log.push_back("walls"); }
    void SetViewSpeed(int32_t speed) override { log.push_back("speed " + std::to_string(speed)); }
    void ClickPageButton(int32_t mode, int32_t direction) override {
        log.push_back("page " + std::to_string(mode) + " " + std::to_string(direction));
    }
    void Quit() override { log.push_back("quit"); }
    bool LoadDemoLot(int32_t lot) override {
        log.push_back("demo lot " + std::to_string(lot));
        return demoLoads;
    }
    int32_t ShowBox(const std::string& text, const std::string& caption, int32_t) override {
        log.push_back("box " + text + " / " + caption);
        return 0;
    }
    void LogText(const std::string& text) override { log.push_back("log " + text); }
    bool WriteJpeg(const std::string& path, bool whole, int32_t quality) override {
        log.push_back("jpeg " + path + (whole ? " screen " : " house ") + std::to_string(quality));
        // A written file is remembered and then reported by FileExists, which is how the view
        // comes to choose another name for the next one.
        if (writes) files.insert(path);
        return writes;
    }
    bool FileExists(const std::string& path) const override { return files.count(path) != 0; }
    // A fixed time, so that snapshots taken in a row fall into the same second.
    LocalTime Now() const override { return {2026, 12, 11, 9, 5, 7}; }
};

class ViewCPGame : public shell::iCPGame {
public:
    bool secondFloor = false;
    bool HasSecondFloor() const override { return secondFloor; }
    bool UpperLevelAllowed() const override { return secondFloor; }
};

class MainView : public ::testing::Test {
protected:
    ViewLog game;
    ViewCPGame cpGame;
    uint32_t now = 1000;
    CPState state{CPState::Links{nullptr, nullptr, nullptr, nullptr, &cpGame}, [this] { return now; }};
    tova_test::RecordingSoundPlayer sounds;
    cDDDTovaView view{state, game};

    void Key(uint32_t key, uint32_t modifiers = 0) { view.OnKeyDown(key, modifiers); }
    // Deferred setters reach the state's values at the interval step.
    void Settle() {
        // Time moves before the timers run, since the state reads its clock from this variable.
        now += 200;
        state.RunTimers(true);
    }
};

// The order is part of the check: the tool and the simulation act before the redraw is asked for.
// An active dialog drops the simulation alone and leaves the other three calls.
TEST_F(MainView, StepRunsTheToolTheSimulationTheTutorialPollThenTheRedraw) {
    view.Step();
    EXPECT_EQ(game.log, (std::vector<std::string>{"tool step", "run frame", "tutorial poll", "redraw"}));
    game.log.clear();
    view.SetDialogActive(true);
    view.Step();
    EXPECT_EQ(game.log, (std::vector<std::string>{"tool step", "tutorial poll", "redraw"})) << "a dialog stops the simulation";
}

TEST_F(MainView, FunctionKeysChangeModeAndBusyLotsKeepBuildAndBuyShut) {
    state.SetMode(CPState::kLive, true);
    Key(112);  // F1 in live mode: the panel shows or hides
    // The panel was hidden beforehand, so the first press shows it and the second hides it again.
    EXPECT_FALSE(state.GetPanelHidden());
    Key(112);
    EXPECT_TRUE(state.GetPanelHidden());
    Key(115);  // F4
    EXPECT_EQ(state.GetMode(), CPState::kCamera);
    EXPECT_FALSE(state.GetPanelHidden()) << "the panel shows for the mode";
    Key(114);  // F3
    EXPECT_EQ(state.GetMode(), CPState::kBuild);
    Key(113);  // F2
    EXPECT_EQ(state.GetMode(), CPState::kBuy);
    const int32_t browse = state.GetBuyBrowseMode();
    Key(113);
    EXPECT_NE(state.GetBuyBrowseMode(), browse) << "F2 in buy mode toggles browsing";
    Key(116);  // F5
    EXPECT_EQ(state.GetMode(), CPState::kOptions);
    Key(115, cDDDTovaView::kAlt);
    EXPECT_EQ(state.GetMode(), CPState::kOptions) << "alt F4 is not camera mode";
    Key(112);
    EXPECT_EQ(state.GetMode(), CPState::kLive);

    // Busy is raised while in live mode, so a refused F2 or F3 shows as an unchanged mode. F4 and
    // F5 don't depend on it.
    game.busy = true;
    Key(114);
    Key(113);
    EXPECT_EQ(state.GetMode(), CPState::kLive) << "F2 and F3 wait while the lot is busy";
    Key(115);
    EXPECT_EQ(state.GetMode(), CPState::kCamera);
    Key(116);
    EXPECT_EQ(state.GetMode(), CPState::kOptions);
}

TEST_F(MainView, TabAndThePageKeysChangeLevelOnlyWhereThereIsAnUpperOne) {
    // With no upper level, Tab and Page Up are refused with a sound. Page Down is refused because
    // level 1 is the lowest.
    Key(9);
    EXPECT_EQ(sounds.played, (std::vector<std::string>{"UI_error -4"})) << "no upper level";
    Key(33);
    EXPECT_EQ(sounds.played.size(), 2u);
    Key(34);
    EXPECT_EQ(sounds.played.size(), 3u) << "Page Down on level 1";
    cpGame.secondFloor = true;
    Key(9);
    Settle();
    EXPECT_EQ(state.GetLevel(), 2);
    Key(9);
    Settle();
    EXPECT_EQ(state.GetLevel(), 1);
    Key(33);
    Settle();
    EXPECT_EQ(state.GetLevel(), 2);
    Key(34);
    Settle();
    EXPECT_EQ(state.GetLevel(), 1);
    // Still the three sounds from before: none of the four allowed changes played one.
    EXPECT_EQ(sounds.played.size(), 3u);
}

TEST_F(MainView, EndAndHomeStepTheWallModeAndRedrawTheWalls) {
    const struct {
        uint32_t key;
        int32_t from, to;
        bool error;
    } rows[] = {{35, 1, 4, false}, {35, 4, 2, false}, {35, 2, 2, true}, {35, 8, 8, false},
                {36, 2, 4, false}, {36, 4, 1, false}, {36, 1, 1, true}, {36, 8, 8, false}};
    for (const auto& r : rows) {
        SCOPED_TRACE(std::to_string(r.key) + " from " + std::to_string(r.from));
        state.SetWallMode(r.from, false);
        sounds.played.clear();
        game.log.clear();
        Key(r.key);
        Settle();
        EXPECT_EQ(state.GetWallMode(), r.to);
        EXPECT_EQ(sounds.played.size(), r.error ? 1u : 0u);
        // The walls are redrawn for each of these presses, even where the mode did not change.
        EXPECT_EQ(game.log, (std::vector<std::string>{"walls"}));
    }
}

TEST_F(MainView, CharactersZoomRotateSetSpeedsAndPage) {
    view.OnChar('+');
    Settle();
    EXPECT_EQ(state.GetZoom(), 2);
    view.OnChar('=');
    // Two steps are asked for from zoom 2, and the result stops at 3.
    view.OnChar('+');
    Settle();
    EXPECT_EQ(state.GetZoom(), 3) << "not past 3";
    view.OnChar('-');
    Settle();
    EXPECT_EQ(state.GetZoom(), 2);
    const int32_t rotation = state.GetRotation();
    view.OnChar('.');
    Settle();
    EXPECT_EQ(state.GetRotation(), (rotation + 1) & 3);
    view.OnChar(',');
    view.OnChar('<');
    Settle();
    // One turn forward and two back leave one back, and adding 3 under the mask is the same as
    // taking 1 away: from 0 the rotation goes to 1 and then to 3.
    EXPECT_EQ(state.GetRotation(), (rotation + 3) & 3);
    view.OnChar('2');
    view.OnChar('p');
    view.OnChar('z');  // options mode: no pages
    state.SetMode(CPState::kBuy, true);
    view.OnChar('x');
    view.OnChar('q');
    // The speed keys arrive as numbers, with 'p' as 0. The page entry gives the mode first and
    // then the direction.
    EXPECT_EQ(game.log, (std::vector<std::string>{"speed 2", "speed 0", "page 1 1", "quit"}));
    EXPECT_FALSE(view.IsFpsShown());
    view.OnChar('t');
    EXPECT_TRUE(view.IsFpsShown());
    view.OnChar('t');
    EXPECT_EQ(view.GetFpsText(), "Unknown");
}

TEST_F(MainView, LocalisedKeysActAsTheDefaultLanguagesKeys) {
    StringSet set;
    // Both languages are filled up to 22 entries, so that the entry set below lies within the set.
    for (const int language : {0, 3}) set.PadTo(22, language);
    set.SetString(1, "y", 0);
    set.SetString(1, "z", 3);
    set.SetString(2, "r", 0);
    set.SetString(2, "r", 3);
    // Entries 21 to 25 are never mapped.
    set.SetString(22, "a", 0);
    set.SetString(22, "b", 3);
    view.LoadKeyMap(set, 3);
    // A pair holds the localised character and then the default one. Entry 2 is the same in both
    // languages and needs no pair, so 'r' passes through unchanged.
    EXPECT_EQ(view.GetKeyMap(), (std::vector<std::pair<char, char>>{{'z', 'y'}}));
    EXPECT_EQ(view.MapCharacter('z'), 'y');
    EXPECT_EQ(view.MapCharacter('r'), 'r');
}

TEST_F(MainView, TheFrameRateNeedsTwoSamplesApart) {
    EXPECT_EQ(view.TakeFrameRate(), 0);
    view.PushFrameTime(100);
    EXPECT_EQ(view.TakeFrameRate(), 0);
    view.PushFrameTime(100);
    view.PushFrameTime(100);
    // Equal times span 0 ms, so there is nothing to divide by, and the rate is reported as 0.
    EXPECT_EQ(view.TakeFrameRate(), 0) << "equal times";
    for (uint32_t t = 0; t <= 1000; t += 100) view.PushFrameTime(t);
    // Eleven times from 0 to 1000 enclose ten intervals in 1000 ms, which makes 10 frames a
    // second.
    EXPECT_DOUBLE_EQ(view.TakeFrameRate(), 10.0);
    EXPECT_EQ(view.TakeFrameRate(), 0) << "the samples are emptied";
}

TEST_F(MainView, TwoSnapshotsInOneSecondLeaveTwoFilesAndAFailedWriteIsLogged) {
    Key(121);
    // The name is built from the date and time with two digits a part, as in 090507 for 9:05:07.
    // The first file already has that name, so the second gets _1.
    Key(121);
    EXPECT_EQ(game.files, (std::set<std::string>{"20261211_090507.jpg", "20261211_090507_1.jpg"}));
    game.writes = false;
    game.log.clear();
    // The third name is tried with _2, the write is refused, and an empty path tells the caller
    // that there is no file.
    EXPECT_EQ(view.SaveSnapshotJpeg(), "");
    EXPECT_EQ(game.log.back(), "log cannot write the snapshot 20261211_090507_2.jpg");
}

TEST_F(MainView, F9StartsACaptureOnlyWithShiftAndControl) {
    Key(120);
    EXPECT_FALSE(view.IsCapturing());
    Key(120, cDDDTovaView::kShift | cDDDTovaView::kControl);
    EXPECT_TRUE(view.IsCapturing());
    // While a capture runs, the plain key ends it. The modifiers are needed just for starting.
    Key(120);
    EXPECT_FALSE(view.IsCapturing());
}

TEST_F(MainView, DemoLotKeysNeedTheDemoSwitch) {
    Key('3', cDDDTovaView::kShift | cDDDTovaView::kControl);
    EXPECT_TRUE(game.log.empty());
    // The third argument is the demo switch. This view shares the state and the log with the
    // fixture's own view, whose key press above left the log empty.
    cDDDTovaView demo(state, game, true);
    demo.OnKeyDown('3', cDDDTovaView::kShift | cDDDTovaView::kControl);
    // The digit pressed becomes the lot number. The fake reports that loading failed, so the error
    // box follows.
    EXPECT_EQ(game.log, (std::vector<std::string>{"demo lot 3", "box Couldn't load house / Error"}));
}

}  // namespace
