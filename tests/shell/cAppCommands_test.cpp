/*
 * Checks what DoAppCommand does for each command id, through the three places its effects land:
 * the unsaved mark in AppCommandFlags, the change flags of the CPState, and calls on the host. The
 * fake host answers questions from plain fields and logs the calls made on it. Most checks go
 * through Run, which clears the state's flags before each command so that what is read afterwards
 * comes from that command alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/CPState.h"
#include "shell/cAppCommands.h"
#include "shell/iControlPanel.h"
#include "simulation/cSimulator.h"

namespace {

using shell::AppCommandFlags;
using shell::CPState;
using shell::DoAppCommand;

// Tests set the public fields to steer the answers and compare the log to see calls and their
// order. The questions about markers, cursors and residents are not logged.
class CommandHost : public shell::iAppCommandHost {
public:
    std::vector<std::string> log;
    int32_t speed = 760;
    int16_t global5 = 0, global26 = 0;
    bool menuObject = false;
    bool marker = false;
    bool IsMenuObject(int32_t) const override { return menuObject; }
    bool livedIn = true;
    bool IsPeoplesMarker(int32_t, bool) override { return marker; }
    bool cursor = false;
    bool IsToolCursor(int32_t, bool) override { return cursor; }
    bool LotIsLivedIn() const override { return livedIn; }
    void ForgetObject(int32_t id) override { log.push_back("forget " + std::to_string(id)); }
    // Globals 5 and 26 can be set by a test; the rest read as 0.
    int16_t SimulatorGlobal(int32_t index) const override { return index == 5 ? global5 : index == 26 ? global26 : 0; }
    void HourChanged() override { log.push_back("hour"); }
    void ShowTutorialIcon() override { log.push_back("tutorial icon"); }
    void HidePopupWindow() override { log.push_back("hide popup"); }
    void FlashOptionsPanel() override { log.push_back("options panel"); }
    void LeaveLot() override { log.push_back("leave lot"); }
    void SetFastForward(bool on) override { log.push_back(std::string("fast ") + (on ? "1" : "0")); }
    int32_t SimulatorSpeed() const override { return speed; }
    // The new speed is stored as well as logged, so a repeated command finds it already in force.
    void SetSimulatorSpeed(int32_t s) override {
        speed = s;
        log.push_back("speed " + std::to_string(s));
    }
};

class CommandPanel : public shell::iControlPanel {
public:
    int refreshes = 0;
    void Refresh(CPState&) override { ++refreshes; }
};

class AppCommands : public ::testing::Test {
protected:
    CommandHost host;
    CommandPanel panel;
    uint32_t now = 0;
    // The clock reads now through this, and now is declared above state, so it is initialised
    // before the state can ask for the time.
    CPState state{CPState::Links{}, [this] { return now; }};
    void SetUp() override {
        state.AttachPanel(&panel);
        state.SetMode(CPState::kLive, true);
    }
    // The unsaved byte and the change flags one command leaves.
    std::pair<bool, uint32_t> Run(int32_t id, bool lotLoading, bool startingUp, bool marker = false,
                                  bool livedIn = true) {
        host.marker = marker;
        host.livedIn = livedIn;
        now += 10;
        state.RunTimers(false);  // hands the flags to the panel and clears them
        EXPECT_EQ(state.GetChangeFlags(), 0u);
        // A new flags object for each run keeps an unsaved mark from carrying over.
        AppCommandFlags flags;
        flags.lotLoading = lotLoading;
        flags.startingUp = startingUp;
        EXPECT_TRUE(DoAppCommand(id, 0, flags, &state, host)) << id;
        return {flags.unsavedChanges, state.GetChangeFlags()};
    }
};

TEST_F(AppCommands, EachIdMarksChangesAndFlagsUnlessLoadingOrStartingUp) {
    // The two defaulted members let a row leave out marker and livedIn. Loading and starting up
    // are separate cases: 136 still marks changes while a lot loads but not at start-up, and 219
    // while loading asks for its redraw yet leaves nothing to save.
    const struct {
        int32_t id;
        bool loading, starting;
        bool unsaved;
        uint32_t flags;
        bool marker = false;
        bool livedIn = true;
    } rows[] = {
        {136, false, false, true, 0},       {136, true, false, true, 0},     {136, false, true, false, 0},
        {226, false, false, true, 0},       {226, false, true, false, 0},
        // A person's step-aside marker, made and removed by the people.
        {226, false, false, false, 0, true}, {136, false, false, false, 0, true},
        {218, false, false, true, 0x4000}, {218, true, false, false, 0},
        {218, false, true, false, 0},       {219, false, false, true, 0x2000}, {219, true, false, false, 0x2000},
        {220, false, false, true, 0},       {220, true, false, false, 0},
        // The clock of a lot nobody lives on.
        {219, false, false, false, 0x2000, false, false}, {220, false, false, false, 0, false, false},
        {226, false, false, true, 0, false, false},
        // A new selection redraws the panels but changes nothing to save.
        {228, false, false, false, 0x8},
        {228, true, false, false, 0},       {238, false, false, true, 0x4},  {238, true, false, false, 0},
        {232, false, false, false, 0xFFFFFFFFu}, {264, false, false, false, 0x1000000},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::to_string(r.id) + (r.loading ? " loading" : "") + (r.starting ? " starting" : "") +
                     (r.marker ? " marker" : "") + (r.livedIn ? "" : " empty lot"));
        const auto [unsaved, flags] = Run(r.id, r.loading, r.starting, r.marker, r.livedIn);
        EXPECT_EQ(unsaved, r.unsaved);
        // Extra bits are allowed when a row expects some; a row with 0 demands that none is set.
        // The row for 232 needs all 32.
        EXPECT_EQ(flags & r.flags, r.flags);
        if (r.flags == 0) EXPECT_EQ(flags, 0u) << "no part asked to redraw";
    }
}

// A tool taken in hand and put down again (its cursor object made and
// removed) is nothing to save; an object added or removed beside it is.
TEST_F(AppCommands, AToolsCursorObjectIsNoChange) {
    // The same two ids run with the cursor answer on and off, so the differing result comes from
    // that answer alone.
    for (const int32_t id : {136, 226}) {
        SCOPED_TRACE(id);
        host.cursor = true;
        EXPECT_FALSE(Run(id, false, false).first);
        host.cursor = false;
        EXPECT_TRUE(Run(id, false, false).first);
    }
}

TEST_F(AppCommands, Command268SetsTheSpeedOfA42msTickOnce) {
    // Any speed other than 760 will do as a start, because the first run has to show a change.
    host.speed = 500;
    Run(268, false, false);
    EXPECT_EQ(host.speed, tova::cSimulator::SpeedForPeriod(42));
    EXPECT_EQ(host.speed, 760);
    EXPECT_NE(state.GetChangeFlags() & 0x40, 0u);
    host.log.clear();
    // Run has cleared the flags of the first command, so a 0x40 seen here would mean the speed was
    // set again.
    const auto [unsaved, flags] = Run(268, false, false);
    EXPECT_TRUE(host.log.empty()) << "already at that speed";
    EXPECT_EQ(flags & 0x40, 0u);
}

TEST_F(AppCommands, TheOtherIdsHandOnAndUnknownIdsAreNotHandled) {
    // Both globals are set before the command that follows them, since the host reads them at the
    // time of the call.
    host.global26 = 1;
    AppCommandFlags flags;
    EXPECT_TRUE(DoAppCommand(246, 0, flags, &state, host));
    EXPECT_TRUE(DoAppCommand(265, 1, flags, &state, host));
    EXPECT_TRUE(DoAppCommand(250, 0, flags, &state, host));
    // The second argument is the object's id, which reaches the log as "forget 12".
    EXPECT_TRUE(DoAppCommand(135, 12, flags, &state, host));
    host.global5 = 1;
    // With global 5 set, 219 is still handled, but the expected log has no "hour" entry for it.
    EXPECT_TRUE(DoAppCommand(219, 0, flags, &state, host));
    EXPECT_EQ(host.log, (std::vector<std::string>{"tutorial icon", "hide popup", "options panel", "fast 1", "leave lot",
                                                  "forget 12"}));
    // False means the id is not known here, which lets a caller tell it from a command that was
    // handled without visible effect.
    EXPECT_FALSE(DoAppCommand(999, 0, flags, &state, host));
    EXPECT_FALSE(DoAppCommand(0, 0, flags, &state, host));
}

}  // namespace
