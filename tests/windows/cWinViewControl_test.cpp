/*
 * Drives the view control inside a small panel world with a fake state and recorded sounds.
 * Control runs in two directions: a click or a direct call makes the control change the state, and
 * a refresh with flags makes it read the state back into its buttons and texts. Tests that change
 * the state by hand therefore refresh with the matching flag before they look at the buttons. The
 * funds flash and the blinking also depend on time: Advance moves the clock, and a refresh or a
 * frame lets the control act on it. The blink state lives in the control and moves when an event
 * is sent, not when the state's fields change.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PanelWorld.h"
#include "support/FakeFont.h"
#include "ui/controls/cGZWinBtn.h"

namespace {

using tova_test::PanelWorld;
using windows::cWinViewControl;
using VC = windows::cWinViewControl;

class ViewControl : public PanelWorld {
protected:
    void SetUp() override {
        PanelWorld::SetUp();
        ASSERT_NE(MakePanel(), nullptr);
        ASSERT_NE(control, nullptr);
        // Building the panel may have made sounds; the tests compare whole lists, so each starts
        // from an empty one.
        sounds.played.clear();
    }
    int32_t StateOf(int32_t button) const { return control->GetButton(button)->GetState(); }
    bool Enabled(int32_t button) const { return control->GetButton(button)->IsEnabled(); }
};

// Speed 0 stands for the pause, "P" in the sound names. An odd speed changes its number with its
// side: 500 -> 947 sounds as 1 to 2, but 947 -> 500 as 2 to 3. Equal speeds are silent.
TEST_F(ViewControl, SpeedChangesSoundByTheTable) {
    struct Case {
        int32_t from, to;
        const char* sound;  // null: silent
    };
    // Speeds of another tick period count as speed 1 when left and as
    // speed 3 when reached.
    const Case cases[] = {
        {0, 760, "UI_speed_Pto1"},   {0, 947, "UI_speed_Pto2"},   {0, 994, "UI_speed_Pto3"},
        {760, 0, "UI_speed_1toP"},   {760, 947, "UI_speed_1to2"}, {760, 994, "UI_speed_1to3"},
        {947, 0, "UI_speed_2toP"},   {947, 760, "UI_speed_2to1"}, {947, 994, "UI_speed_2to3"},
        {994, 0, "UI_speed_3toP"},   {994, 760, "UI_speed_3to1"}, {994, 947, "UI_speed_3to2"},
        {760, 760, nullptr},         {994, 994, nullptr},         {0, 0, nullptr},
        {500, 947, "UI_speed_1to2"}, {947, 500, "UI_speed_2to3"}, {500, 0, "UI_speed_1toP"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
        sounds.played.clear();
        control->PlaySpeedSound(c.from, c.to);
        if (c.sound == nullptr) {
            EXPECT_TRUE(sounds.played.empty());
        } else {
            EXPECT_EQ(sounds.played, std::vector<std::string>{c.sound});
        }
    }
}

TEST_F(ViewControl, EachSpeedButtonSetsItsSpeedAndShowsPressed) {
    const int32_t speeds[] = {760, 947, 994};
    for (int32_t i = 0; i < 3; ++i) {
        // Starts from a speed other than the one under test, so the press has something to change:
        // 994 before speed 1, and 760 before the other two.
        state.speed = i == 0 ? 994 : 760;
        // Adding i relies on the three speed buttons having consecutive numbers.
        Click(VC::kSpeed1 + i);
        EXPECT_EQ(state.speed, speeds[i]);
        EXPECT_EQ(control->GetPressedSpeed(), speeds[i]);
        for (int32_t j = 0; j < 3; ++j) EXPECT_EQ(StateOf(VC::kSpeed1 + j), i == j ? 1 : 0) << i << " " << j;
    }
}

// Button numbers 1 to 3 are speeds and 0 is the pause. The sound starts from the pause and not
// from the speed kept underneath, and it is played once although both the pause and the speed
// change.
TEST_F(ViewControl, Speed2WhilePausedInLiveModeReleasesThePause) {
    state.paused = true;
    control->PressSpeedButton(2);
    EXPECT_EQ(sounds.played, std::vector<std::string>{"UI_speed_Pto2"});
    EXPECT_FALSE(state.paused);
    EXPECT_EQ(state.speed, 947);
}

// The pause button toggles. After speed 3 it sounds 3 to P on the way in and P to 3 on the way
// out, so the speed survives the pause.
TEST_F(ViewControl, Speed3SoundsTwiceAndPauseSoundsTheWayItGoes) {
    control->PressSpeedButton(3);
    EXPECT_EQ(sounds.played, (std::vector<std::string>{"UI_speed_1to3", "UI_speed_1to3"}));
    sounds.played.clear();
    control->PressSpeedButton(0);
    EXPECT_TRUE(state.paused);
    control->PressSpeedButton(0);
    EXPECT_FALSE(state.paused);
    EXPECT_EQ(sounds.played, (std::vector<std::string>{"UI_speed_3toP", "UI_speed_Pto3"}));
}

// The speed is stored all the same; it just does not end the pause as it would in live mode.
TEST_F(ViewControl, OutsideLiveModeASpeedKeepsThePause) {
    state.mode = windows::kPanelBuild;
    state.paused = true;
    control->PressSpeedButton(1);
    EXPECT_TRUE(state.paused);
    EXPECT_EQ(state.speed, 760);
}

TEST_F(ViewControl, ModeButtonsShowThePanelAndSetTheMode) {
    struct Case {
        int32_t button, mode;
    };
    const Case cases[] = {{VC::kBuild, windows::kPanelBuild},
                          {VC::kBuy, windows::kPanelBuy},
                          {VC::kOptions, windows::kPanelOptions},
                          {VC::kCamera, windows::kPanelCamera},
                          {VC::kLive, windows::kPanelLive}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // Hidden before each click, so each mode button has to bring the panel back. Live comes
        // last, when the camera mode is current: pressed in live mode it would toggle the panel
        // instead of choosing a mode.
        state.panelHidden = true;
        Click(c.button);
        EXPECT_EQ(state.mode, c.mode);
        EXPECT_FALSE(state.panelHidden);
    }
}

// A second press on the current mode's button has a meaning of its own. Live flips the hidden
// flag, and Buy switches the browse mode between 1 and 0.
TEST_F(ViewControl, LiveInLiveModeHidesAndShowsThePanelAndBuyInBuyModeTurnsTheBrowsing) {
    Click(VC::kLive);
    EXPECT_TRUE(state.panelHidden);
    Refresh(windows::kPanelFlagPanelHidden);
    EXPECT_FALSE(panel->TestFlag(kGZWinVisible));
    Click(VC::kLive);
    EXPECT_FALSE(state.panelHidden);
    Refresh(windows::kPanelFlagPanelHidden);
    EXPECT_TRUE(panel->TestFlag(kGZWinVisible));

    state.mode = windows::kPanelBuy;
    state.browseMode = 1;
    Click(VC::kBuy);
    EXPECT_EQ(state.browseMode, 0);
    Click(VC::kBuy);
    EXPECT_EQ(state.browseMode, 1);
}

TEST_F(ViewControl, TheModeFlagPressesExactlyTheCurrentModesButtonAndSelectsItsSubPanel) {
    // The list is indexed by the mode number, so its order has to match the numbers of the panel
    // modes.
    const int32_t buttons[] = {VC::kBuild, VC::kBuy, VC::kLive, VC::kOptions, VC::kCamera};
    for (int32_t mode = 0; mode < 5; ++mode) {
        state.mode = mode;
        Refresh(windows::kPanelFlagMode);
        for (int32_t m = 0; m < 5; ++m) EXPECT_EQ(StateOf(buttons[m]), m == mode ? 1 : 0) << mode << " " << m;
        EXPECT_EQ(panel->GetSubPanel(), windows::cWinCPanel::SubPanelForMode(mode));
    }
}

TEST_F(ViewControl, Level2WithoutTheUpperLevelIsDisabledAndFallsBackTo1) {
    Click(VC::kLevel2);
    EXPECT_EQ(state.level, 2);
    EXPECT_EQ(state.deselections, 1) << "the people panel drops its person on a change of level";
    Refresh(windows::kPanelFlagLevel);
    EXPECT_EQ(StateOf(VC::kLevel2), 1);
    EXPECT_TRUE(Enabled(VC::kLevel2));
    // Taking the upper level away while it is shown makes the refresh itself write level 1 back to
    // the state, besides disabling the button.
    state.upperAllowed = false;
    Refresh(windows::kPanelFlagLevel);
    EXPECT_EQ(state.level, 1);
    EXPECT_FALSE(Enabled(VC::kLevel2));
    EXPECT_EQ(StateOf(VC::kLevel1), 1);
    EXPECT_EQ(StateOf(VC::kLevel2), 0);
    Click(VC::kLevel1);
    // Still one: neither the fallback to level 1 nor the click on the level already shown counts
    // as a change made by the player.
    EXPECT_EQ(state.deselections, 1) << "the same level keeps the person";
}

TEST_F(ViewControl, WallButtonsFollowTheWallModeAndTheLevelMask) {
    const std::pair<int32_t, int32_t> walls[] = {
        {VC::kWallsUp, 1}, {VC::kCutaway, 4}, {VC::kWallsDown, 2}, {VC::kRoof, 8}};
    for (const auto& [button, mode] : walls) {
        // The click sets the mode, and the refresh then presses that button and releases the other
        // three.
        Click(button);
        EXPECT_EQ(state.wallMode, mode);
        Refresh(windows::kPanelFlagWallMode);
        for (const auto& [other, otherMode] : walls) EXPECT_EQ(StateOf(other), other == button ? 1 : 0) << mode;
    }
    // With the mask at 1, walls up stays usable while the cutaway and walls down buttons are
    // disabled.
    state.levelMask = 1;
    Refresh(windows::kPanelFlagWallMode);
    EXPECT_TRUE(Enabled(VC::kWallsUp));
    EXPECT_FALSE(Enabled(VC::kCutaway));
    EXPECT_FALSE(Enabled(VC::kWallsDown));
}

// Rotation wraps within four steps: left from 0 gives 3, and two turns right go through 0 to 1.
// One step in takes the zoom to 3, its near end, so zooming in is disabled while zooming out stays
// open.
TEST_F(ViewControl, TurnAndZoomButtonsActAndZoomEndsDisableTheirButtons) {
    Click(VC::kRotateLeft);
    EXPECT_EQ(state.rotation, 3);
    Click(VC::kRotateRight);
    Click(VC::kRotateRight);
    EXPECT_EQ(state.rotation, 1);
    Click(VC::kZoomIn);
    EXPECT_EQ(state.zoom, 3);
    Refresh(windows::kPanelFlagZoom);
    EXPECT_FALSE(Enabled(VC::kZoomIn));
    EXPECT_TRUE(Enabled(VC::kZoomOut));
}

// The lot being busy leaves the live button alone, and the refresh after it ends enables buying
// again.
TEST_F(ViewControl, ABusyLotDisablesBuyAndBuild) {
    state.lotBusy = true;
    Refresh(windows::kPanelFlagLotBusy);
    EXPECT_FALSE(Enabled(VC::kBuy));
    EXPECT_FALSE(Enabled(VC::kBuild));
    EXPECT_TRUE(Enabled(VC::kLive));
    state.lotBusy = false;
    Refresh(windows::kPanelFlagLotBusy);
    EXPECT_TRUE(Enabled(VC::kBuy));
}

// The refresh for a new lot writes to the state: speed 994 is replaced by 760, and the simulator's
// pause is copied into the panel's own.
TEST_F(ViewControl, ANewLotSetsSpeed760AndTakesOverTheSimulatorsPause) {
    state.speed = 994;
    state.simulatorPaused = true;
    Refresh(windows::kPanelFlagNewLot);
    EXPECT_EQ(state.speed, 760);
    EXPECT_TRUE(state.paused);
}

// The flash runs in two phases. The change to $90 starts the first at 0 ms and shows nothing new;
// $80 replaces it as the waiting text at 100 ms. At 249 ms the old $100 is still up, and at 250 ms
// $80 appears and the second phase begins. A change at 350 ms shows at once, and by 450 ms the
// flash is over.
TEST_F(ViewControl, TheFundsFlashShowsTheLastValueAfter250msAndLaterOnesAtOnce) {
    state.funds = "$100";
    Refresh(windows::kPanelFlagFunds);
    EXPECT_EQ(control->GetShownFunds(), "$100") << "a first text shows at once";
    EXPECT_EQ(control->GetFlashPhase(), 0);

    state.funds = "$90";
    Refresh(windows::kPanelFlagFunds);
    EXPECT_EQ(control->GetFlashPhase(), 1);
    EXPECT_EQ(StateOf(VC::kFunds), 1);
    EXPECT_EQ(control->GetShownFunds(), "$100");
    EXPECT_NE(state.flags & windows::kPanelFlagFunds, 0u) << "the next refresh looks again";
    Advance(100);
    state.funds = "$80";
    // Passes on the flags the control left set. Time alone does not move the flash; it needs the
    // funds flag to stay up so that later refreshes come back to it.
    Refresh(state.flags);
    EXPECT_EQ(control->GetShownFunds(), "$100");
    EXPECT_EQ(control->GetWaitingFunds(), "$80");
    Advance(149);
    Refresh(state.flags);
    EXPECT_EQ(control->GetShownFunds(), "$100");
    Advance(1);
    Refresh(state.flags);
    EXPECT_EQ(control->GetShownFunds(), "$80") << "only the second change shows";
    EXPECT_EQ(control->GetFlashPhase(), 2);

    Advance(100);
    state.funds = "$70";
    Refresh(state.flags);
    EXPECT_EQ(control->GetShownFunds(), "$70") << "a change in the second phase shows at once";
    EXPECT_EQ(StateOf(VC::kFunds), 1);
    Advance(100);
    Refresh(state.flags);
    EXPECT_EQ(control->GetFlashPhase(), 0);
    EXPECT_EQ(StateOf(VC::kFunds), 0);
    // With the flash over, the flag is cleared and refreshes no longer look at the funds.
    EXPECT_EQ(state.flags & windows::kPanelFlagFunds, 0u);

    state.funds = "";
    Refresh(windows::kPanelFlagFunds);
    EXPECT_EQ(control->GetShownFunds(), "") << "an empty text needs no flash";
    EXPECT_EQ(control->GetFlashPhase(), 0);
}

TEST_F(ViewControl, TheClockAndFriendTextsFollowTheState) {
    state.clock = "9:41";
    state.friends = "3";
    // One flag covers both texts: the clock's refresh also updates the number on the friends
    // button.
    Refresh(windows::kPanelFlagClock);
    EXPECT_EQ(control->GetClockText(), "9:41");
    EXPECT_EQ(std::string(control->GetButton(VC::kFriends)->GetText().c_str()), "3");
}

// The font is shared: another window may leave it dark. The clock is still
// written in white on the dark slab, and the font gets its colour back.
TEST_F(ViewControl, TheClockIsWrittenWhiteWhateverColourTheFontWasLeftIn) {
    tova_test::FakeFont font;
    const uint32_t dark = cGZBuffer::MakeColorFor(cGZBuffer::kFormat565, 20, 20, 20);
    font.SetColor(dark);
    cWinViewControl::SetDefaultFont(&font);
    // Counts pixels that are pure white in all three colour bytes, so greys and tinted pixels do
    // not add to the ink.
    auto whitePixels = [this] {
        const platform::Image screen = Screen();
        int32_t white = 0;
        for (int32_t y = 0; y < screen.height; ++y)
            for (int32_t x = 0; x < screen.width; ++x) {
                const uint8_t* p = screen.At(x, y);
                white += p[0] == 255 && p[1] == 255 && p[2] == 255 ? 1 : 0;
            }
        return white;
    };
    // An empty clock gives the baseline. White that belongs to the rest of the screen is in both
    // counts and cancels out in the difference.
    state.clock = "";
    Refresh(windows::kPanelFlagClock);
    // Asks for a redraw, so the following frame paints the control afresh.
    control->Invalidate();
    Frame();
    const int32_t before = whitePixels();
    state.clock = "9:41";
    Refresh(windows::kPanelFlagClock);
    control->Invalidate();
    Frame();
    // The default font is shared by the class and this one is local to the test, so it has to be
    // taken back before the test returns.
    cWinViewControl::SetDefaultFont(nullptr);
    // "9:41" in the 5 by 7 glyphs is some thirty pixels of ink.
    EXPECT_GE(whitePixels() - before, 25);
    EXPECT_EQ(font.GetColor(), dark);
}

// The blink machine: each row starts in a state, sets the conditions and
// sends one event.
TEST_F(ViewControl, TheBlinkStateFollowsTheEventAndStateTable) {
    // The fields from mode to speed are the conditions the machine reads when the event arrives,
    // and marker is what goes to SetFastForward. Among the states, 0 is no blinking, 2 the
    // blinking pause and 3 the blinking speed 3; in state 1 the pause is held in its second row.
    struct Case {
        int32_t from;
        int32_t mode;
        bool dialog, paused, marker;
        int32_t speed;
        int32_t event;
        int32_t expected;
    };
    constexpr int32_t L = windows::kPanelLive, B = windows::kPanelBuild;
    // When several conditions hold, the pause comes first, as in state 3 with event 1, paused and
    // marked, which goes to 2. Once the pause ends, build mode leads to 1, otherwise the marker to
    // 3, otherwise it is 0. The marker does not start a blink at speed 994: state 1 with event 3
    // then goes to 0.
    const Case cases[] = {
        // state 0
        {0, L, false, false, false, 760, 0, 0},
        {0, L, false, true, false, 760, 1, 2},
        {0, L, false, false, false, 760, 1, 0},
        {0, L, false, false, true, 760, 2, 3},
        {0, L, false, false, false, 760, 2, 0},
        {0, B, false, false, false, 760, 3, 1},
        {0, L, true, false, false, 760, 3, 1},
        {0, L, false, false, false, 760, 3, 0},
        // state 1
        {1, L, false, false, false, 760, 0, 1},
        {1, B, false, true, false, 760, 1, 2},
        {1, B, false, false, true, 760, 2, 1},
        {1, L, false, true, false, 760, 3, 2},
        {1, L, false, false, true, 760, 3, 3},
        {1, L, false, false, true, 994, 3, 0},
        {1, L, true, false, false, 760, 3, 1},
        // state 2
        {2, L, false, true, false, 760, 0, 0},
        {2, B, false, true, false, 760, 0, 2},
        {2, L, false, true, false, 760, 1, 2},
        {2, B, false, false, false, 760, 1, 1},
        {2, L, false, false, true, 760, 1, 3},
        {2, L, false, false, false, 760, 1, 0},
        {2, L, false, true, true, 760, 2, 2},
        {2, L, true, true, false, 760, 3, 2},
        // state 3
        {3, L, false, false, false, 760, 0, 0},
        {3, L, false, false, true, 760, 0, 3},
        {3, L, false, true, true, 760, 1, 2},
        {3, L, false, false, true, 760, 1, 3},
        {3, L, false, false, true, 760, 2, 0},
        {3, B, false, false, true, 760, 3, 1},
        {3, L, true, false, true, 760, 3, 1},
        {3, L, false, false, true, 760, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("from " + std::to_string(c.from) + " event " + std::to_string(c.event) + " expect " +
                     std::to_string(c.expected));
        // Back to 0, then into the starting state by its own event.
        state = {};
        // The marker is kept in the control, so resetting the state does not clear it.
        control->SetFastForward(false);
        // The events undo whatever the previous row left behind. The fast forward event ends state
        // 3, and the next one ends state 2 in live mode.
        control->SetBlinkState(VC::kEventFastForward);
        control->SetBlinkState(VC::kEventModeOrSpeed);
        // State 1 ignores the event before this one, and takes the mode or dialog event to fall
        // back to 0.
        if (control->GetBlinkState() == 1) {
            control->SetBlinkState(VC::kEventModeOrDialog);
        }
        // Stops the whole table if the reset failed, since later rows would start from a wrong
        // state.
        ASSERT_EQ(control->GetBlinkState(), 0);
        if (c.from == 1) {
            state.mode = B;
            control->SetBlinkState(VC::kEventModeOrDialog);
        } else if (c.from == 2) {
            state.paused = true;
            control->SetBlinkState(VC::kEventPause);
        } else if (c.from == 3) {
            control->SetFastForward(true);
            control->SetBlinkState(VC::kEventFastForward);
        }
        ASSERT_EQ(control->GetBlinkState(), c.from);
        // Set after the starting state is reached, so they replace the conditions that led there.
        // The machine sees them with the event sent below.
        state.mode = c.mode;
        state.dialogUp = c.dialog;
        state.paused = c.paused;
        state.speed = c.speed;
        control->SetFastForward(c.marker);
        control->SetBlinkState(c.event);
        EXPECT_EQ(control->GetBlinkState(), c.expected);
    }
}

// Follows one control through states 1, 2, 3 and back to 0. The pause blinks by switching its
// frame row while its pressed state holds, whereas speed 3 blinks by switching the pressed state
// itself.
TEST_F(ViewControl, ThePauseBlinksItsRowAndSpeed3BlinksWhileSlower) {
    cGZWinBtn* pause = control->GetButton(VC::kPause);
    state.mode = windows::kPanelBuild;
    control->SetBlinkState(VC::kEventModeOrDialog);
    EXPECT_EQ(pause->GetFrameRow(), 1) << "held: the second row, pressed";
    EXPECT_EQ(pause->GetState(), 1);

    state.paused = true;
    control->SetBlinkState(VC::kEventPause);
    EXPECT_EQ(pause->GetFrameRow(), 0);
    EXPECT_EQ(pause->GetState(), 1);
    // Each half second swaps the row once: 0 to 1 here, and back to 0 after the next 500 ms.
    Advance(500);
    Frame();
    EXPECT_EQ(pause->GetFrameRow(), 1);
    Advance(500);
    Frame();
    EXPECT_EQ(pause->GetFrameRow(), 0);
    EXPECT_EQ(pause->GetState(), 1) << "it stays pressed while it blinks";

    state.paused = false;
    state.mode = windows::kPanelLive;
    control->SetFastForward(true);
    // The pause has ended but the marker is set, so the blinking moves from the pause to speed 3
    // and the pause button is released.
    control->SetBlinkState(VC::kEventPause);
    ASSERT_EQ(control->GetBlinkState(), VC::kBlinkSpeed3);
    EXPECT_EQ(pause->GetState(), 0);
    cGZWinBtn* speed3 = control->GetButton(VC::kSpeed3);
    const int32_t before = speed3->GetState();
    Advance(500);
    Frame();
    EXPECT_NE(speed3->GetState(), before);
    // A second fast forward event ends the blink although the marker is still set.
    control->SetBlinkState(VC::kEventFastForward);
    EXPECT_EQ(control->GetBlinkState(), VC::kBlinkNone);
    EXPECT_EQ(speed3->GetState(), 0) << "leaving releases speed 3 below speed 994";
    // Without a blink there is nothing left to time, so the control must give up its timer.
    EXPECT_FALSE(mgr->HasTimer(control));
}

TEST_F(ViewControl, TheBudgetFriendsAndHelpRunWithTheDialogFlagAround) {
    Click(VC::kFunds);
    Click(VC::kFriends);
    Click(VC::kHelp);
    EXPECT_EQ(state.dialogs, (std::vector<windows::PanelDialog>{windows::PanelDialog::kBudget,
                                                                windows::PanelDialog::kFriends,
                                                                windows::PanelDialog::kHelp}));
    // Each dialog raises the flag before it runs and lowers it afterwards, so three dialogs leave
    // three pairs of true and false.
    EXPECT_EQ(state.dialogFlags, (std::vector<bool>{true, false, true, false, true, false}));
    // Searched for anywhere in the list, because the clicks may add sounds of their own around it.
    EXPECT_NE(std::find(sounds.played.begin(), sounds.played.end(), "UI_whoosh"), sounds.played.end());
}

// The help dialog raises and lowers the dialog flag, and state 2 must come through both changes as
// long as the game is paused.
TEST_F(ViewControl, APauseBlinkingUnderADialogKeepsBlinking) {
    state.paused = true;
    control->SetBlinkState(VC::kEventPause);
    Click(VC::kHelp);
    EXPECT_EQ(control->GetBlinkState(), VC::kBlinkPause);
}

// The list records each height given to the view: the full 480 when the panel hides, and 380 when
// it shows, which leaves the lower 100 pixels to the sub-panel row.
TEST_F(ViewControl, HidingThePanelGivesTheViewTheWholeScreen) {
    control->SetPanelHidden(true);
    EXPECT_FALSE(panel->TestFlag(kGZWinVisible));
    control->SetPanelHidden(false);
    EXPECT_TRUE(panel->TestFlag(kGZWinVisible));
    // Shown, the view ends where the sub-panel row begins.
    EXPECT_EQ(state.visibleHeights, (std::vector<int32_t>{480, 380}));
    EXPECT_EQ(control->GetArea().bottom, 480) << "the view control keeps to the bottom";

    state.transparent = true;
    control->SetPanelHidden(true);
    // A transparent panel may still be fading, with a negative direction, or already be gone;
    // either is accepted. The view gets its full height without waiting for the fade.
    EXPECT_EQ(panel->GetFadeDirection() < 0 || !panel->TestFlag(kGZWinVisible), true) << "it fades out";
    EXPECT_TRUE(panel->TestFlag(kGZWinAlwaysRedraw));
    EXPECT_EQ(state.visibleHeights.back(), 480);
}

// The hit test follows the picture and not just the rectangle. At x = 200 the point misses at y =
// 20, where the corner is transparent, but hits at y = 100. The last two points lie beyond the
// left and right edges.
TEST_F(ViewControl, ItTakesClicksOnlyOnItsSlab) {
    // The slab's picture is transparent in its upper right corner.
    EXPECT_TRUE(control->ContainsLocalPoint(10, 10));
    EXPECT_FALSE(control->ContainsLocalPoint(200, 20));
    EXPECT_TRUE(control->ContainsLocalPoint(200, 100));
    EXPECT_FALSE(control->ContainsLocalPoint(-1, 10));
    EXPECT_FALSE(control->ContainsLocalPoint(220, 100));
}

}  // namespace
