/*
 * Drives CPState through a fixture of recording fakes and checks which calls it makes, in which
 * order, and which change-flag bits it raises. View, sound, game, panel and simulator listener
 * append to one shared log, so a single comparison covers the order across them. A setter either
 * passes its change straight on or leaves a flag that Apply or RunTimers hands on later, after
 * which RunTimers refreshes the panel. Time comes from the fixture's counter, so tests move the
 * clock by hand. Many begin with Start, which enters a mode and clears flags and log.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "framework/cRZKeyboard.h"
#include "gamedata/Commander.h"
#include "shell/CPState.h"
#include "shell/iCPGame.h"
#include "shell/iControlPanel.h"
#include "shell/iLotView.h"
#include "shell/iShellSound.h"
#include "simulation/XViewer.h"
#include "simulation/cSimulator.h"
#include "support/RecordingViewer.h"
#include "support/ToolFakes.h"
#include "world/cRotatableWorld.h"
#include "world/tools/cMoveTool.h"
#include "world/tools/cToolSet.h"

namespace {

using shell::CPState;
using shell::Catalog;
using Log = std::vector<std::string>;

// Logs what it is told without keeping it: the setters leave zoom, level and the other fields
// alone, and the getters answer from those fields. A test can therefore tell a value the state
// holds from one it read back from the view. The remaining queries return fixed answers and log
// nothing.
class CPLogView : public shell::iLotView {
public:
    explicit CPLogView(Log& log) : mLog(log) {}
    int32_t zoom = 1, rotation = 0, level = 1;
    bool wallsDown = false, cutaway = false, roof = false;
    int32_t GetZoom() const override { return zoom; }
    int32_t GetRotation() const override { return rotation; }
    int32_t GetViewLevel() const override { return level; }
    ScreenPoint TileToScreen(TileLocation) const override { return {}; }
    int32_t StandingHeight(int32_t) const override { return 0; }
    int32_t LoweredHeight(int32_t) const override { return 0; }
    void DrawSprite(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, float, int32_t) override {}
    void DrawLoweredCorner(int32_t, int32_t, int32_t, int32_t, int32_t) override {}
    ScreenRect GetClip() const override { return {}; }
    void SetClip(const ScreenRect&) override {}
    bool BuildableOnly() const override { return false; }
    bool IsTileBuildable(TileLocation) const override { return true; }
    void RedrawTile(TileLocation) override {}
    void RedrawAll() override { mLog.push_back("view redraw"); }
    bool LookUpWallSprite(int32_t, int32_t, int32_t&) const override { return false; }
    int32_t ObjectWallSprite(TileLocation, int32_t, const tova::ObjectDefinition**) const override { return -1; }
    void InvalidateTile(TileLocation) override {}
    bool GetTileScreenRect(TileLocation, ScreenRect&) const override { return false; }
    void DrawFrame(cGZBuffer&) override {}
    void SetWallMode(int32_t) override {}
    int32_t GetWallMode() const override { return 1; }
    void Scroll(int32_t, int32_t) override {}
    void CenterOnTile(const Tile&) override {}
    std::optional<Tile> ScreenToTile(int32_t, int32_t) const override { return std::nullopt; }
    bool IsBusy() const override { return false; }
    const cGZBuffer* Picture() const override { return nullptr; }

    void SetZoom(int32_t z) override { Note("view zoom", z); }
    void SetRotation(int32_t r) override { Note("view rotation", r); }
    void SetLevel(int32_t l, bool) override { Note("view level", l); }
    void SetWallsDown(bool on) override { Note("view walls-down", on); }
    void SetCutaway(bool on) override { Note("view cutaway", on); }
    void SetRoofVisible(bool on) override { Note("view roof", on); }
    bool AreWallsDown() const override { return wallsDown; }
    bool IsCutaway() const override { return cutaway; }
    bool IsRoofVisible() const override { return roof; }
    void RefreshForMode(int32_t mode) override { Note("view mode", mode); }
    void SetCameraFlag(bool on) override { Note("view camera", on); }

private:
    void Note(const char* what, int32_t value) { mLog.push_back(std::string(what) + " " + std::to_string(value)); }
    Log& mLog;
};

class CPLogSound : public tova::iShellSound {
public:
    explicit CPLogSound(Log& log) : mLog(log) {}
    int32_t GetVolume(Volume) const override { return 0; }
    void SetVolume(Volume, int32_t) override {}
    // The -1 here and the -4 for interface sounds are fixed endings of the log line that tell the
    // two kinds of play call apart; neither comes from the caller.
    void PlayMusic(const std::string& track) override { mLog.push_back("sound play " + track + " -1"); }
    void FadeMusic(uint32_t) override {}
    void Pause() override { mLog.push_back("sound pause"); }
    void Resume() override { mLog.push_back("sound resume"); }
    void QuietAll() override { mLog.push_back("sound quiet"); }
    void PlayUISound(const std::string& name) override { mLog.push_back("sound play " + name + " -4"); }
    void NotifyZoom(int32_t zoom) override { mLog.push_back("sound zoom " + std::to_string(zoom)); }

private:
    Log& mLog;
};

class CPLogGame : public shell::iCPGame {
public:
    explicit CPLogGame(Log& log) : mLog(log) {}
    bool holds = false;
    int32_t language = 1;
    int32_t lotPerson = -1;
    int32_t shownPerson = -1;
    bool autoLevel = false;
    bool HoldsChanges() const override { return holds; }
    bool AutoLevel() const override { return autoLevel; }
    int32_t LanguageId() const override { return language; }
    void SetTerrainBuildLook(bool on) override { mLog.push_back(std::string("terrain build ") + (on ? "1" : "0")); }
    void SetSimulatorMode(int32_t value) override { mLog.push_back("sim mode " + std::to_string(value)); }
    void SetViewCursor(int32_t kind) override { mLog.push_back("cursor " + std::to_string(kind)); }
    int32_t GetLotSelectedPerson() const override { return lotPerson; }
    // Unlike the view's setters, this one stores the value, so a later GetLotSelectedPerson agrees
    // with the log.
    void SetLotSelectedPerson(int32_t index) override {
        lotPerson = index;
        mLog.push_back("lot person " + std::to_string(index));
    }
    void ScrollToPerson(int32_t index) override { mLog.push_back("scroll to " + std::to_string(index)); }
    // Object 40 is household member 3; any other object is nobody to select.
    int32_t SelectablePersonIndex(int32_t objectId) const override { return objectId == 40 ? 3 : -1; }
    void LogText(const std::string& text) override { mLog.push_back("text " + text); }
    // Logged on every call, so a test can count how often the state asks. The catalog stays null
    // unless a test sets it.
    Catalog* MakeCatalog() override {
        mLog.push_back("make catalog");
        return catalog;
    }
    Catalog* catalog = nullptr;

private:
    Log& mLog;
};

// Hears the simulator's broadcasts (speed and pause changes).
class CPSimListener : public tova::Commander {
public:
    CPSimListener(Log& log, tova::cSimulator& sim) : mLog(log), mSim(sim) {}
    // The broadcast is a bare signal here: the speed and pause are read from the simulator at that
    // moment. At speed 900 while paused the line is sim speed 900 paused.
    int16_t DoCommand(int32_t command, intptr_t) override {
        if (command == tova::cmd::kSpeedChanged)
            mLog.push_back("sim speed " + std::to_string(mSim.GetSpeed()) + (mSim.IsPaused() ? " paused" : ""));
        return 0;
    }

private:
    Log& mLog;
    tova::cSimulator& mSim;
};

class CPLogPanel : public shell::iControlPanel {
public:
    explicit CPLogPanel(Log& log) : mLog(log) {}
    // The flags as they stood when the panel was refreshed. RunTimers clears them afterwards, so a
    // test has to look here to see what a timer raised.
    std::vector<uint32_t> refreshed;
    void Refresh(CPState& state) override {
        refreshed.push_back(state.GetChangeFlags());
        mLog.push_back("panel refresh");
    }
    // The scale is logged as whole tenths, 1.5 becoming 15, which keeps float formatting out of
    // the comparison.
    void ShowObjectPopup(const void*, uint8_t first, uint8_t second, float scale) override {
        mLog.push_back("popup " + std::to_string(first) + " " + std::to_string(second) + " " +
                       std::to_string(static_cast<int>(scale * 10)));
    }
    void HideObjectPopup() override { mLog.push_back("popup hide"); }
    void ShowObjectMenu(int32_t object) override { mLog.push_back("menu " + std::to_string(object)); }

private:
    Log& mLog;
};

// Members are built in the order they are declared. The log comes first because the fakes bind to
// it, sim before its listener, and state last so that it is destroyed before everything it points
// to.
class CPStateTest : public ::testing::Test {
protected:
    Log log;
    CPLogView view{log};
    CPLogSound sound{log};
    CPLogGame game{log};
    CPLogPanel panel{log};
    tova::cSimulator sim;
    CPSimListener listener{log, sim};
    // The tool set over a small world.
    cRotatableWorld world{24};
    tova_test::RecordingSoundPlayer toolSound;
    tova_test::ManualClock toolClock;
    tova_test::FakeMoney money;
    tova_test::FakeShell shellFake;
    cRZKeyboard keyboard;
    tova_test::RecordingViewer viewer;
    ToolServices services;
    std::unique_ptr<cToolSet> tools;
    uint32_t now = 1000;
    std::unique_ptr<CPState> state;

    void SetUp() override {
        services = {&world, &shellFake, &money, &keyboard, &toolClock, &viewer};
        viewer.Register();
        tools = std::make_unique<cToolSet>(services);
        sim.SetSpeed(760);
        // The clock function reads now through this, so adding to now is all it takes to make time
        // pass.
        state = std::make_unique<CPState>(CPState::Links{&sim, tools.get(), &view, &sound, &game},
                                          [this] { return now; });
        log.clear();
    }
    // The current tool is global and would otherwise still point into tools after the fixture has
    // gone.
    void TearDown() override { SetCurrentTool(nullptr); }

    // Attached in a mode, with the flags and the log cleared.
    void Start(int32_t mode) {
        // The panel must come first: without one RunTimers does nothing, and the flags raised by
        // SetMode would stay set.
        state->AttachPanel(&panel);
        state->SetMode(mode, false);
        state->RunTimers(false);
        log.clear();
        panel.refreshed.clear();
    }
};

TEST_F(CPStateTest, StartsInOptionsModeWithEveryFlagAndTheFieldDefaults) {
    EXPECT_EQ(state->GetMode(), CPState::kOptions);
    EXPECT_EQ(state->GetChangeFlags(), 0xFFFFFFFFu);
    EXPECT_EQ(state->GetZoom(), 1);
    EXPECT_EQ(state->GetLevel(), 1);
    EXPECT_EQ(state->GetSpeed(), 760);
    EXPECT_EQ(state->GetWallMode(), 1);
    EXPECT_EQ(state->GetBuildCategory(), 11);
    EXPECT_EQ(state->GetBuySubMode(), 3);
    EXPECT_EQ(state->GetBuyBrowseMode(), 1);
    EXPECT_EQ(state->GetClockText(), "5:07");
    EXPECT_EQ(state->GetSnapshotWidth(), 400);
    EXPECT_EQ(state->GetSnapshotHeight(), 300);
    EXPECT_TRUE(state->GetPanelHidden());
    EXPECT_EQ(state->GetSelectedPerson(), -1);
}

TEST_F(CPStateTest, NothingRunsBeforeAPanelIsAttached) {
    state->RunTimers(true);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(state->GetChangeFlags(), 0xFFFFFFFFu);
}

TEST_F(CPStateTest, EnteringEachModeSetsEveryFlagButSpeedAndTheCallersBit) {
    state->AttachPanel(&panel);
    for (int32_t mode : {0, 1, 2, 3, 4}) {
        // Setting the active mode again would do nothing, so each round first goes elsewhere: to 2
        // before testing 3, to 3 before the others.
        state->SetMode(mode == 3 ? 2 : 3, false);
        state->RunTimers(false);
        ASSERT_EQ(state->GetChangeFlags(), 0u);
        state->SetMode(mode, false);
        // 0x40 is the speed bit. Leaving it and 0x80000 out of the full mask gives 0xFFF7FFBF.
        EXPECT_EQ(state->GetChangeFlags(), ~(0x40u | 0x80000u)) << "mode " << mode;
        EXPECT_EQ(state->GetMode(), mode);
    }
}

TEST_F(CPStateTest, SettingTheActiveModeDoesNothingUnlessForced) {
    Start(CPState::kLive);
    state->SetMode(CPState::kLive, false);
    EXPECT_EQ(state->GetChangeFlags(), 0u);
    EXPECT_TRUE(log.empty());
    state->SetMode(CPState::kLive, true);
    EXPECT_NE(state->GetChangeFlags(), 0u);
    EXPECT_EQ(log, (Log{"text Entering Live Mode"}));
}

TEST_F(CPStateTest, ApplyHandsChangesOnInItsFixedOrder) {
    Start(CPState::kOptions);
    state->SetMode(CPState::kLive, false);
    state->SetZoom(3, true);
    state->SetRotation(2, true);
    state->SetLevel(2, true);
    state->SetSpeed(900);
    state->SetPaused(true);
    state->SetWallMode(4, true);
    log.clear();
    state->Apply(state->GetChangeFlags() | 0x40);
    // Paused: live mode's sound is not resumed at the mode step.
    const Log expected{"view mode 2",      "terrain build 0",  "view zoom 3",   "sound zoom 3",
                       "view rotation 2",  "view level 2",     "sim mode 0",    "sim speed 900", "sim speed 900 paused",
                       "sound pause",      "view walls-down 0", "view cutaway 1", "view roof 0",  "lot person -1",
                       "sound quiet",      "sound play bkground_live -1"};
    // The order is Apply's and not that of the setters: the mode was set first, yet sim mode 0
    // comes after zoom, rotation and level. Speed goes out before pause, so the simulator reports
    // twice.
    EXPECT_EQ(log, expected);
    EXPECT_EQ(CurrentTool(), tools->GetTool(cToolSet::kObjectPicker)) << "live mode's object picker";
}

TEST_F(CPStateTest, EachModeChoosesItsTerrainLookSoundAndCursor) {
    // Modes and simulator modes are numbered differently: 0, 1 and 2 map to 1, 2 and 0, while 3
    // and 4 keep their number. Mode 3 leaves the terrain look alone, mode 2 is the one that
    // resumes sound, and 3 and 4 also set the cursor to 0.
    const struct {
        int32_t mode;
        Log expected;
    } cases[] = {
        {0, {"view mode 0", "terrain build 1", "sound pause", "sim mode 1", "sound quiet", "sound play bkground_build -1"}},
        {1, {"view mode 1", "terrain build 1", "sound pause", "sim mode 2", "sound quiet", "sound play bkground_buy1 -1"}},
        {2, {"view mode 2", "terrain build 0", "sound resume", "sim mode 0", "sound quiet", "sound play bkground_live -1"}},
        {3, {"view mode 3", "sound pause", "sim mode 3", "sound quiet", "sound play bkground_option -1", "cursor 0"}},
        {4, {"view mode 4", "terrain build 0", "sound pause", "sim mode 4", "sound quiet", "sound play bkground_camera -1",
             "cursor 0"}},
    };
    for (const auto& c : cases) {
        Start(c.mode);
        // 0x2 is the mode bit. Apply works from the mask it is given, so the mode can be handed on
        // again although Start has already cleared the state's flags.
        state->Apply(0x2);
        EXPECT_EQ(log, c.expected) << "mode " << c.mode;
    }
}

TEST_F(CPStateTest, NothingIsHandedOnWhileTheApplicationHoldsChanges) {
    Start(CPState::kLive);
    game.holds = true;
    state->Apply(0xFFFFFFFFu);
    EXPECT_TRUE(log.empty());
}

TEST_F(CPStateTest, ADeferredSetterReachesTheViewOnlyAtTheNextIntervalStep) {
    Start(CPState::kLive);
    // With true the setter just raises 0x1000 and waits for RunTimers. With false, further down,
    // it calls the view and sound before returning and the panel is not refreshed.
    state->SetZoom(2, true);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(state->GetChangeFlags() & 0x1000, 0x1000u);
    now += 50;
    state->RunTimers(false);
    EXPECT_EQ(log, (Log{"view zoom 2", "sound zoom 2", "panel refresh"}));
    EXPECT_EQ(state->GetChangeFlags(), 0u);
    EXPECT_EQ(state->GetLastRefreshTime(), now);
    log.clear();
    state->SetZoom(3, false);
    EXPECT_EQ(log, (Log{"view zoom 3", "sound zoom 3"}));
}

TEST_F(CPStateTest, TimersMarkTheirPeriodicBitsAndForceMarksEverything) {
    state->SetSpeed(760);
    Start(CPState::kLive);
    // Start ran at clock 1000, so 1999 is one millisecond short of the first period.
    now += 999;
    state->RunTimers(false);
    EXPECT_TRUE(panel.refreshed.empty()) << "speed 760: 1000 ms and 3000 ms";
    now += 1;
    state->RunTimers(false);
    ASSERT_EQ(panel.refreshed.size(), 1u);
    EXPECT_EQ(panel.refreshed[0], 0x1u);
    // The clock now reads 4000: 2000 ms since the first timer last fired and 3000 ms since Start,
    // so both timers are due and share one refresh.
    now += 2000;
    state->RunTimers(false);
    ASSERT_EQ(panel.refreshed.size(), 2u);
    EXPECT_EQ(panel.refreshed[1], 0x1u | 0x78000u);
    state->RunTimers(true);
    EXPECT_EQ(panel.refreshed.back(), 0xFFFFFFFFu);
}

TEST_F(CPStateTest, TimerPeriodsFollowTheSpeedAndTheSpeedIsClamped) {
    // Speeds are held to 0 through 1000, so 2000 gives the same periods as 1000. The second period
    // is about three times the first but cannot be computed from it: 48 goes with 143 and 24 with
    // 71, not 144 and 72.
    const struct {
        int32_t speed, stored, period1, period2;
    } cases[] = {{760, 760, 1000, 3000}, {947, 947, 238, 714}, {994, 994, 48, 143},
                 {1000, 1000, 24, 71},   {2000, 1000, 24, 71}, {-5, 0, 4095, 12286}};
    for (const auto& c : cases) {
        state->SetSpeed(c.speed);
        EXPECT_EQ(state->GetSpeed(), c.stored) << c.speed;
        EXPECT_EQ(state->GetTimer1Period(), c.period1) << c.speed;
        EXPECT_EQ(state->GetTimer2Period(), c.period2) << c.speed;
        EXPECT_GT(state->GetTimer1Period(), 0);
    }
}

TEST_F(CPStateTest, ZoomRotationAndLevelKeepTheirRanges) {
    Start(CPState::kLive);
    state->ZoomOut(true);
    EXPECT_EQ(state->GetZoom(), 1);
    state->ZoomIn(true);
    state->ZoomIn(true);
    state->ZoomIn(true);
    EXPECT_EQ(state->GetZoom(), 3);
    EXPECT_FALSE(state->CanZoomIn());
    // The four rotations wrap: left of 0 is 3, and right of 3 is 0 again.
    state->RotateLeft(true);
    EXPECT_EQ(state->GetRotation(), 3);
    state->RotateRight(true);
    EXPECT_EQ(state->GetRotation(), 0);
    state->SetLevel(0, true);
    EXPECT_EQ(state->GetLevel(), 1);
    EXPECT_EQ(state->GetLevelMask(), 7);
}

TEST_F(CPStateTest, WallModesHandOnAsApplyDoesIncludingTheRoof) {
    Start(CPState::kLive);
    // Each mode turns on at most one of the three view settings, and all three are sent each time
    // so the one left behind is turned off. Mode 1 comes last because it is the starting mode,
    // where setting it first would change nothing; it also prepares the unchanged case below.
    const struct {
        int32_t mode;
        Log expected;
    } cases[] = {{2, {"view walls-down 1", "view cutaway 0", "view roof 0"}},
                 {4, {"view walls-down 0", "view cutaway 1", "view roof 0"}},
                 {8, {"view walls-down 0", "view cutaway 0", "view roof 1"}},
                 {1, {"view walls-down 0", "view cutaway 0", "view roof 0"}}};
    for (const auto& c : cases) {
        log.clear();
        state->SetWallMode(c.mode, false);
        EXPECT_EQ(log, c.expected) << c.mode;
        log.clear();
        // 0x80 is the wall bit; the deferred path must make the same calls as the immediate one.
        state->Apply(0x80);
        EXPECT_EQ(log, c.expected) << c.mode;
    }
    log.clear();
    state->SetWallMode(1, false);
    EXPECT_TRUE(log.empty()) << "unchanged";
}

// A refresh between a deferred turn, zoom or level and the step that hands
// it on keeps the state's value; once handed on, the view's is read back.
TEST_F(CPStateTest, ReadBackKeepsChangesTheViewHasNotBeenGiven) {
    Start(CPState::kLive);
    view.zoom = 1;
    view.rotation = 0;
    view.level = 1;
    state->SetRotation(1, true);
    state->SetZoom(3, true);
    state->SetLevel(2, true);
    // The view still reports 1, 0 and 1, but these three changes are waiting, so reading back must
    // not undo them.
    state->Refresh();
    EXPECT_EQ(state->GetRotation(), 1);
    EXPECT_EQ(state->GetZoom(), 3);
    EXPECT_EQ(state->GetLevel(), 2);
    now += 50;
    state->RunTimers(false);
    EXPECT_NE(std::find(log.begin(), log.end(), "view rotation 1"), log.end());
    // The fake view does not keep what it is given: its values now win.
    state->SetChangeFlags(0x800 | 0x1000 | 0x100);
    // Raised bits by themselves do not protect the state's values; a change that is still waiting
    // does.
    state->Refresh();
    EXPECT_EQ(state->GetRotation(), 0);
    EXPECT_EQ(state->GetZoom(), 1);
    EXPECT_EQ(state->GetLevel(), 1);
}

TEST_F(CPStateTest, ReadBackDerivesTheWallModeFromTheView) {
    view.cutaway = true;
    view.roof = true;
    // More than one view setting can be on, so the order of precedence decides: cutaway wins over
    // roof for 4, and walls-down wins over both for 2.
    state->ReadBack();
    EXPECT_EQ(state->GetWallMode(), 4);
    view.wallsDown = true;
    state->SetChangeFlags(0x80);
    state->ReadBack();
    EXPECT_EQ(state->GetWallMode(), 2);
}

TEST_F(CPStateTest, BuildCategoriesChooseTheirTools) {
    Start(CPState::kBuild);
    shell::CPBuildItem terrainLevel{2};
    shell::CPBuildItem floor;
    floor.floor = 5;
    const struct {
        int32_t category;
        const shell::CPBuildItem* item;
        int32_t tool;  // -1 none
        int32_t argument;
    } cases[] = {{0, &terrainLevel, cToolSet::kLevelTerrain, 0}, {1, nullptr, cToolSet::kPool, 0},
                 {3, nullptr, cToolSet::kWallpaper, 0},
                 // Without an item the floor tool lays the first floor, not none.
                 {7, nullptr, cToolSet::kFloor, 1},              {7, &floor, cToolSet::kFloor, 5},
                 {10, nullptr, -1, -1},                          {11, nullptr, cToolSet::kMove, -1}};
    for (const auto& c : cases) {
        // The category goes first, since choosing it picks a tool of its own; the item then
        // refines that choice. Category 7 alone gives floor 1, and with an item whose floor is 5
        // it gives 5.
        state->SetBuildCategory(c.category);
        if (c.item != nullptr) state->SetBuildItem(c.item);
        EXPECT_EQ(state->GetBuildCategory(), c.category);
        EXPECT_EQ(state->GetToolObject(), c.tool < 0 ? nullptr : tools->GetTool(c.tool)) << c.category;
        EXPECT_EQ(state->GetToolArgument(), c.argument) << c.category;
        EXPECT_TRUE(state->GetChangeFlags() & 0x10);
    }
}

// Categories 8 and 9 (doors and windows) show the house without its roof.
TEST_F(CPStateTest, MovingIntoOrOutOfDoorsAndWindowsRedrawsAndTakesTheRoofOff) {
    Start(CPState::kBuild);
    // Wall mode 8 shows the roof, so a change to 1 proves that it was taken off.
    state->SetWallMode(8, false);
    // What counts is crossing the edge of the pair: 11 to 8 and 9 to 3 redraw, while 8 to 9 and 3
    // to 4 do not.
    const struct {
        int32_t category;
        bool redraw;
        int32_t wallMode;
    } cases[] = {{8, true, 1}, {9, false, 1}, {3, true, 1}, {4, false, 1}};
    for (const auto& c : cases) {
        log.clear();
        state->SetBuildCategory(c.category);
        EXPECT_EQ(std::count(log.begin(), log.end(), "view redraw"), c.redraw ? 1 : 0) << c.category;
        EXPECT_EQ(state->GetWallMode(), c.wallMode) << c.category;
    }
    // Outside build mode the view is not redrawn for it.
    state->SetMode(CPState::kLive, false);
    state->SetWallMode(8, false);
    log.clear();
    state->SetBuildCategory(9);
    EXPECT_EQ(std::count(log.begin(), log.end(), "view redraw"), 0);
    // The roof still comes off; just the redraw depends on build mode.
    EXPECT_EQ(state->GetWallMode(), 1);
}

TEST_F(CPStateTest, AutoLevelPicksTheFloorOfACategoryDeferred) {
    Start(CPState::kBuild);
    // Category 4 goes to level 2 and is repeated to get back there, since 0, 1 and 6 each go to
    // level 1. Category 3 leaves the level as it is, and with auto level off even category 0 does.
    const struct {
        bool autoLevel;
        int32_t category, level;
    } cases[] = {{true, 4, 2}, {true, 0, 1}, {true, 4, 2}, {true, 1, 1}, {true, 4, 2},
                 {true, 6, 1}, {true, 4, 2}, {true, 3, 2}, {false, 0, 2}};
    for (const auto& c : cases) {
        game.autoLevel = c.autoLevel;
        log.clear();
        state->SetBuildCategory(c.category);
        EXPECT_EQ(state->GetLevel(), c.level) << c.category;
        EXPECT_EQ(std::count(log.begin(), log.end(), "view level " + std::to_string(c.level)), 0) << "deferred";
    }
}

TEST_F(CPStateTest, CategoriesOutsideTheTablesAreIgnored) {
    Start(CPState::kBuild);
    // Build categories run from 0 to 11 and buy categories from 0 to 7. A bad value keeps the
    // earlier choice and is not clamped; otherwise -1 would leave category 0.
    for (int32_t bad : {-1, 12, -100000})
        state->SetBuildCategory(bad);
    EXPECT_EQ(state->GetBuildCategory(), 11);
    state->SetBuyCategoryA(3);
    for (int32_t bad : {-1, 8, 1 << 20}) {
        state->SetBuyCategoryA(bad);
        state->SetBuyCategoryB(bad);
    }
    EXPECT_EQ(state->GetBuyCategoryA(), 3);
    EXPECT_EQ(state->GetBuyCategoryB(), 0);
}

TEST_F(CPStateTest, BuySelectionsAreKeptPerCategory) {
    Start(CPState::kBuy);
    shell::CPProduct chair{0x1234};
    state->SetBuyCategoryB(2);
    state->SetBuyProduct(5, &chair);
    state->SetBuyScroll(4);
    // Category 3 has nothing chosen yet: index -1, scroll 0, and the move tool because there is no
    // product to place. Going back to 2 brings 5 and 4 back.
    state->SetBuyCategoryB(3);
    EXPECT_EQ(state->GetBuyProductIndex(), -1);
    EXPECT_EQ(state->GetBuyScroll(), 0);
    EXPECT_EQ(state->GetToolObject(), tools->GetTool(cToolSet::kMove));
    state->SetBuyCategoryB(2);
    EXPECT_EQ(state->GetBuyProductIndex(), 5);
    EXPECT_EQ(state->GetBuyScroll(), 4);
}

TEST_F(CPStateTest, UndoAndRedoMarkTheirFlag) {
    Start(CPState::kBuild);
    EXPECT_FALSE(state->CanUndo());
    // There is nothing to undo, yet the flag is raised all the same.
    state->Undo();
    EXPECT_EQ(state->GetChangeFlags() & 0x4, 0x4u);
}

TEST_F(CPStateTest, SelectingTheSelectedPersonScrollsToThemInstead) {
    Start(CPState::kLive);
    EXPECT_FALSE(state->SelectPerson(-1));
    EXPECT_TRUE(state->SelectPerson(2));
    EXPECT_EQ(state->GetSelectedPerson(), 2);
    EXPECT_EQ(log, (Log{"lot person 2", "sound play UI_click -4"}));
    log.clear();
    EXPECT_TRUE(state->SelectPerson(2));
    EXPECT_EQ(log, (Log{"scroll to 2", "sound play UI_click -4"}));
    EXPECT_EQ(state->GetChangeFlags() & 0x8, 0x8u);
}

TEST_F(CPStateTest, APersonObjectIsSelectedOnlyWhenItIsOneOfTheHousehold) {
    Start(CPState::kLive);
    // The game maps 41 to -1, which ends the call before any selection or click.
    EXPECT_FALSE(state->SelectPersonObject(41));
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(state->SelectPersonObject(40));
    EXPECT_EQ(state->GetSelectedPerson(), 3);
    EXPECT_EQ(log, (Log{"lot person 3", "sound play UI_click -4"}));
}

TEST_F(CPStateTest, FundsAreCappedAndPauseShowsInFlags) {
    state->SetFunds(12345678);
    EXPECT_EQ(state->GetFundsText(), "$9,999,999");
    state->SetFunds(20000);
    EXPECT_EQ(state->GetFundsText(), "$20,000");
    state->ClearFundsText();
    EXPECT_EQ(state->GetFundsText(), "");
    Start(CPState::kLive);
    state->SetPaused(true);
    // 0x800000 is the pause bit, raised together with the speed bit 0x40.
    EXPECT_EQ(state->GetChangeFlags(), 0x800040u);
}

TEST_F(CPStateTest, ShowingThePanelWhooshesUnlessSilent) {
    Start(CPState::kLive);
    // The panel starts hidden, so hiding it changes nothing and stays quiet.
    state->SetPanelHidden(true, false);
    EXPECT_TRUE(log.empty()) << "unchanged";
    state->SetPanelHidden(false, false);
    EXPECT_EQ(log, (Log{"sound play UI_whoosh -4"}));
    EXPECT_EQ(state->GetChangeFlags() & 0x100000, 0x100000u);
    log.clear();
    state->SetPanelHidden(false, true);
    EXPECT_TRUE(log.empty());
}

TEST_F(CPStateTest, SnapshotFramesAreClampedAndClassed) {
    // Width is held to 200 through 600 and height to 150 through 400, each on its own. The class
    // is 0, 1 or 2 for a stored 200x150, 400x300 or 600x400, and 3 for the other sizes here, such
    // as 650x100 stored as 600x150.
    const struct {
        int32_t w, h, storedW, storedH, sizeClass;
    } cases[] = {{650, 100, 600, 150, 3}, {400, 300, 400, 300, 1}, {200, 150, 200, 150, 0},
                 {600, 400, 600, 400, 2}, {0, 9999, 200, 400, 3}};
    for (const auto& c : cases) {
        state->SetSnapshotFrame(c.w, c.h);
        EXPECT_EQ(state->GetSnapshotWidth(), c.storedW);
        EXPECT_EQ(state->GetSnapshotHeight(), c.storedH);
        EXPECT_EQ(state->GetSnapshotSize(), c.sizeClass) << c.w << "x" << c.h;
    }
    state->SetSnapshotSize(2);
    EXPECT_EQ(state->GetSnapshotWidth(), 600);
    // Settings 0, 1 and 2 give 20, 50 and 90; an unknown one such as 7 falls back to the middle
    // value.
    const int32_t quality[][2] = {{0, 20}, {1, 50}, {2, 90}, {7, 50}};
    for (const auto& q : quality) {
        state->SetSnapshotQualitySetting(q[0]);
        EXPECT_EQ(state->GetSnapshotQuality(), q[1]);
    }
}

TEST_F(CPStateTest, AsianLanguagesAre15And17To20) {
    for (int32_t id = 0; id < 25; ++id)
        EXPECT_EQ(CPState::IsAsianLanguageId(id), id == 15 || (id >= 17 && id <= 20)) << id;
    game.language = 18;
    EXPECT_TRUE(state->IsAsianLanguage());
}

}  // namespace

TEST_F(CPStateTest, TheCatalogueIsAskedForOnceAndKept) {
    EXPECT_EQ(state->GetCatalog(), nullptr);
    // Null is remembered as an answer. A check for a null pointer alone would ask again on each
    // call.
    EXPECT_EQ(state->GetCatalog(), nullptr) << "a game without one is not asked again";
    EXPECT_EQ(std::count(log.begin(), log.end(), "make catalog"), 1);
}

TEST_F(CPStateTest, TheObjectPopupAndMenuReachThePanelAndThePopupIsKept) {
    Start(CPState::kBuy);
    const int data = 5;
    state->ShowObjectPopup(&data, 1, 2, 1.5f);
    EXPECT_EQ(state->GetObjectPopup().data, &data);
    EXPECT_EQ(state->GetObjectPopup().second, 2);
    state->ShowObjectMenu(42);
    state->HideObjectPopup();
    // Hiding resets the kept popup, scale included, so the next one cannot inherit 1.5.
    EXPECT_EQ(state->GetObjectPopup().data, nullptr);
    EXPECT_FLOAT_EQ(state->GetObjectPopup().scale, 1.0f);
    EXPECT_EQ(log, (Log{"popup 1 2 15", "menu 42", "popup hide"}));
}

TEST_F(CPStateTest, TheMoveToolStateIsZeroUnlessTheMoveToolIsCurrent) {
    // No tool is current yet; with the wall tool below there is one, but not of the right kind.
    // Both give 0.
    EXPECT_EQ(state->GetMoveToolState(), 0);
    Start(CPState::kBuild);
    state->SelectTool(cToolSet::kWall, -1);
    ASSERT_NE(state->GetToolObject(), nullptr);
    EXPECT_EQ(state->GetMoveToolState(), 0);
    state->SelectTool(cToolSet::kMove, -1);
    auto* move = dynamic_cast<cMoveTool*>(state->GetToolObject());
    ASSERT_NE(move, nullptr);
    EXPECT_EQ(state->GetMoveToolState(), move->GetMode());
}
