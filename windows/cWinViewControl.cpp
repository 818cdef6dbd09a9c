/*
 * Connects a panel of buttons to an iPanelState. A click reaches Act through OnCommand and changes
 * the state; Refresh later reads the state's change flags and brings buttons, funds, clock and
 * panel into line. Two small state machines add motion: SetBlinkState with OnTimer blinks the
 * pause or third speed button, and RefreshFunds flashes a changed sum. BuildChildren has to run
 * before there is much to show, as GetButton returns null until then.
 */
#include "windows/cWinViewControl.h"

#include <algorithm>

#include "gamedata/UIStrings.h"
#include "platform/Clock.h"
#include "resfile/StringSet.h"
#include "simulation/SoundPlayer.h"
#include "simulation/cSimulator.h"
#include "ui/cGZWinMgrW95.h"
#include "ui/controls/cGZWinBtn.h"
#include "ui/controls/cIGZWinCtrlMgr.h"
#include "ui/graphics/cGZBuffer.h"
#include "ui/graphics/cIGZFont.h"
#include "windows/PictureHit.h"
#include "windows/cWinCPanel.h"
#include "windows/iPanelState.h"

namespace windows {

namespace {

constexpr intptr_t kViewControlBlinkTimer = 1;

// Borrowed pointer shared by the windows of this class, used when one has no font of its own.
cIGZFont* gViewControlDefaultFont = nullptr;

// The button that shows a mode pressed, by mode (build, buy, live,
// options, camera).
constexpr int32_t kViewControlModeButtons[5] = {cWinViewControl::kBuild, cWinViewControl::kBuy,
                                                cWinViewControl::kLive, cWinViewControl::kOptions,
                                                cWinViewControl::kCamera};

// Rows are the speed class left, columns the one entered: [1][3] is "UI_speed_1to3". The diagonal
// is null, so staying in the same class is silent.
constexpr const char* kViewControlSpeedSounds[4][4] = {
    {nullptr, "UI_speed_Pto1", "UI_speed_Pto2", "UI_speed_Pto3"},
    {"UI_speed_1toP", nullptr, "UI_speed_1to2", "UI_speed_1to3"},
    {"UI_speed_2toP", "UI_speed_2to1", nullptr, "UI_speed_2to3"},
    {"UI_speed_3toP", "UI_speed_3to1", "UI_speed_3to2", nullptr},
};

// A speed's sound class: 0 paused, 1 to 3 by the simulator's tick period;
// a speed of any other period counts as `other`.
int32_t ViewControlSpeedClass(int32_t speed, int32_t other) {
    if (speed == 0) return 0;
    switch (tova::cSimulator::PeriodForSpeed(speed)) {
        case 42: return 1;
        case 10: return 2;
        case 2: return 3;
        default: return other;
    }
}

}  // namespace

// The state is held by reference and must outlive the window.
cWinViewControl::cWinViewControl(iPanelState& state) : mState(state) {}

cWinViewControl::~cWinViewControl() = default;

void cWinViewControl::SetDefaultFont(cIGZFont* font) { gViewControlDefaultFont = font; }

// The window's own font comes first, then the shared default, then the control manager's label
// font. The result can be null, and callers handle that.
cIGZFont* cWinViewControl::Font() const {
    if (mpFont != nullptr) return mpFont;
    if (gViewControlDefaultFont != nullptr) return gViewControlDefaultFont;
    cIGZWinCtrlMgr* controls = GetWinCtrlMgr();
    return controls != nullptr ? controls->GetFont(cIGZWinCtrlMgr::kFontLabel) : nullptr;
}

// Builds in a fixed order: the background gives the first size, the buttons are placed on it, and
// the window then grows to enclose buttons and rings. Rings are centred on buttons, so they can be
// measured only after the button loop.
bool cWinViewControl::BuildChildren() {
    SetFillColor(MakeColor(40, 40, 40));
    mpBackgroundImage = LoadPicture(kBackgroundId, true);
    if (mpBackgroundImage != nullptr) {
        cGZWin::SetArea(mArea.left, mArea.top, mArea.left + mpBackgroundImage->Width(),
                        mArea.top + mpBackgroundImage->Height());
        // Only the slab itself takes clicks; around it they reach the lot.
        SetFlag(kGZWinPixelHitTest, true);
    }
    for (size_t m = 0; m < kHighlights.size(); ++m) mHighlights[m] = LoadPicture(kHighlights[m].bitmap, true);

    StringSet tips;
    // Without the string set the buttons simply get no tool tips.
    const bool haveTips = tova::LoadUIStringSet(kToolTipSet, "UIText", tips, false);
    cIGZFont* font = Font();
    const int32_t lineHeight = font != nullptr ? font->GetLineHeight() : 12;
    // With no font a width of 8 per character stands in, so "$9,999,999" reserves 80.
    auto textWidth = [font](const char* text) {
        return font != nullptr ? font->GetTextWidth(text, static_cast<int32_t>(std::char_traits<char>::length(text)))
                               : 8 * static_cast<int32_t>(std::char_traits<char>::length(text));
    };
    for (int32_t i = 0; i < kButtonCount; ++i) {
        const ButtonLayout& at = kLayout[static_cast<size_t>(i)];
        auto* button = new cGZWinBtn();
        if (at.bitmap != 0) {
            cGZBuffer* strip = LoadPicture(at.bitmap, true);
            // This 16 by 16 area is what a button is left with when its picture is missing.
            button->SetArea(at.x, at.y, at.x + 16, at.y + 16);
            if (strip != nullptr) {
                // Four cells a row; the pause strip may carry a second row
                // for its held look.
                const int32_t cell = std::max(1, strip->Width() / 4);
                // Cells are taken as square: a strip 64 by 32 has cells of 16 and so two rows.
                // Both lower limits of 1 guard a tiny strip, the first against dividing by zero.
                button->SetImageStrip(strip, 4, std::max(1, strip->Height() / cell));
            }
        } else if (i == kFunds) {
            // For the funds the layout's x is the right edge, so the button extends leftwards by
            // the widest sum expected.
            const int32_t w = textWidth("$9,999,999");
            button->SetArea(at.x - w, at.y, at.x, at.y + lineHeight);
        } else {
            // Reads the area of the funds button, which must therefore come earlier in the loop
            // than any other button without a bitmap.
            const cRZRect& funds = mButtons[kFunds]->GetArea();
            button->SetArea(funds.left - textWidth("999"), funds.top, funds.left, funds.top + lineHeight);
        }
        if (at.bitmap == 0) {
            if (font != nullptr) button->SetFont(font, false);
            // Caption colours are stored as 0xRRGGBB and split into channels for MakeColor.
            const uint32_t c = kCaptionColours[0];
            const uint32_t pixel = MakeColor(c >> 16 & 0xFF, c >> 8 & 0xFF, c & 0xFF);
            button->SetCaptionColours(&pixel);
        }
        if (haveTips && tips.GetString(at.toolTip) != nullptr)
            button->SetToolTipText(cRZString(tips.GetString(at.toolTip)));
        button->SetOwner(this);
        button->SetId(static_cast<uint32_t>(ButtonId(i)));
        button->SetCommandValue(i);
        if (!AddChild(button)) return false;
        button->Show();
        // Stored only after AddChild has succeeded, so the array holds no button that was refused.
        mButtons[static_cast<size_t>(i)] = button;
    }
    // The window covers its slab and every button, so none is cut off.
    int32_t right = Width(), bottom = Height();
    for (const cGZWinBtn* button : mButtons) {
        right = std::max(right, button->GetArea().right);
        bottom = std::max(bottom, button->GetArea().bottom);
    }
    // And every mode's ring round its button.
    for (int32_t mode = 0; mode < static_cast<int32_t>(mHighlights.size()); ++mode)
        if (const cGZBuffer* light = mHighlights[static_cast<size_t>(mode)]) {
            const cRZRect ring = HighlightArea(mode, *light);
            right = std::max(right, ring.right);
            bottom = std::max(bottom, ring.bottom);
        }
    cGZWin::SetArea(mArea.left, mArea.top, mArea.left + right, mArea.top + bottom);
    return true;
}

// Stops the timer before the base shuts down and forgets the children and pictures, so later calls
// find null and skip them.
bool cWinViewControl::Shutdown() {
    StopBlinkTimer();
    mButtons.fill(nullptr);
    mHighlights.fill(nullptr);
    mpBackgroundImage = nullptr;
    return cWinGame::Shutdown();
}

cGZWinBtn* cWinViewControl::GetButton(int32_t index) const {
    return index >= 0 && index < kButtonCount ? mButtons[static_cast<size_t>(index)] : nullptr;
}

// Text given to the funds button is also remembered as the shown sum, which RefreshFunds compares
// against to detect a change.
void cWinViewControl::SetButtonText(int32_t index, const std::string& text) {
    if (cGZWinBtn* button = GetButton(index)) button->SetText(cRZString(text.c_str()));
    if (index == kFunds) mShownFunds = text;
}

// A text button's caption takes the colour of its state.
static void ViewControlSetState(cGZWinBtn* button, int32_t state, bool text) {
    if (button == nullptr) return;
    button->SetState(state);
    if (!text) return;
    // States beyond 3 take the last colour rather than reading past the table.
    const uint32_t c = cWinViewControl::kCaptionColours[static_cast<size_t>(std::clamp(state, 0, 3))];
    const uint32_t pixel = button->MakeColor(c >> 16 & 0xFF, c >> 8 & 0xFF, c & 0xFF);
    button->SetCaptionColours(&pixel);
}

// An unrecognised speed counts as class 1 when left and class 3 when entered, so going from pause
// to such a speed gives "UI_speed_Pto3". The result is null when both classes are equal.
const char* cWinViewControl::SpeedSoundName(int32_t from, int32_t to) {
    const int32_t a = std::clamp(ViewControlSpeedClass(from, 1), 0, 3);
    const int32_t b = std::clamp(ViewControlSpeedClass(to, 3), 0, 3);
    return kViewControlSpeedSounds[a][b];
}

void cWinViewControl::PlaySpeedSound(int32_t from, int32_t to) {
    if (const char* name = SpeedSoundName(from, to)) tova::PlayUISound(name);
}

// Reads the buttons, not the state, and returns 0 when none is pressed. While the third speed
// button blinks, its answer can change from tick to tick.
int32_t cWinViewControl::GetPressedSpeed() const {
    for (int32_t i = 0; i < 3; ++i)
        if (mButtons[static_cast<size_t>(kSpeed1 + i)] != nullptr && mButtons[static_cast<size_t>(kSpeed1 + i)]->GetState() != 0)
            return kSpeeds[i];
    return 0;
}

// Buttons with a picture use its number as their id; the others use 9000 plus their tool tip
// number, so tip 12 would give 9012. A bad index gives 0.
int32_t cWinViewControl::ButtonId(int32_t index) {
    if (index < 0 || index >= kButtonCount) return 0;
    const ButtonLayout& at = kLayout[static_cast<size_t>(index)];
    return at.bitmap != 0 ? at.bitmap : 9000 + at.toolTip;
}

// Plays a press and a release at the button's centre, so the click takes the button's own path
// instead of calling Act directly.
void cWinViewControl::ClickButton(int32_t index) {
    cGZWinBtn* button = GetButton(index);
    if (button == nullptr) return;
    const int32_t x = button->Width() / 2, y = button->Height() / 2;
    button->OnLButtonDown(x, y, 0);
    button->OnLButtonUp(x, y, 0);
}

// Changes only the state; the panel itself appears when Refresh sees the flag and calls
// SetPanelHidden.
void cWinViewControl::ShowPanel() {
    if (mState.GetPanelHidden()) mState.SetPanelHidden(false);
}

// Index 0 is pause and 1 to 3 are the speeds, which relies on the speed buttons directly following
// kPause in the numbering.
void cWinViewControl::PressSpeedButton(int32_t index) {
    if (index < 0 || index > 3) return;
    Act(kPause + index);
}

// The index must be 0 to 2, as it is not checked here.
void cWinViewControl::PressSpeed(int32_t index) {
    const bool live = mState.GetMode() == kPanelLive;
    const int32_t speed = kSpeeds[index];
    // Choosing a speed by hand in live mode ends fast forward; a third-speed blink then stops at
    // the next kEventModeOrSpeed.
    if (live) mbFastForward = false;
    // Read before the pause is lifted, so that starting from pause plays a sound from the "P" row.
    const int32_t current = mState.IsPaused() ? 0 : mState.GetSpeed();
    PlaySpeedSound(current, speed);
    // Only live mode lifts the pause; in other modes the speed is set while the pause stays.
    if (live && mState.IsPaused()) mState.SetPaused(false);
    mState.SetSpeed(speed);
    if (index == 2) PlaySpeedSound(current, mState.GetSpeed());
}

// Carries out a button's action on the state. Apart from sounds and the blink around a dialog, the
// visible result is left to OnCommand and Refresh.
void cWinViewControl::Act(int32_t button) {
    switch (button) {
        case kLevel1:
        case kLevel2: {
            const int32_t level = button == kLevel1 ? 1 : 2;
            // The person is deselected before the level changes, and kept if the level is already
            // the one shown.
            if (level != mState.GetLevel()) mState.DeselectPerson();
            mState.SetLevel(level);
            break;
        }
        // Wall modes are single bits, 1, 2, 4 and 8, and Refresh tests the first three against the
        // level mask.
        case kWallsUp: mState.SetWallMode(1); break;
        case kCutaway: mState.SetWallMode(4); break;
        case kWallsDown: mState.SetWallMode(2); break;
        case kRoof: mState.SetWallMode(8); break;
        case kRotateLeft: mState.RotateLeft(); break;
        case kRotateRight: mState.RotateRight(); break;
        case kZoomIn: mState.ZoomIn(); break;
        case kZoomOut: mState.ZoomOut(); break;
        case kLive:
            // In live mode the button toggles the panel; from another mode it shows the panel and
            // switches.
            if (mState.GetMode() == kPanelLive) {
                mState.SetPanelHidden(!mbPanelHidden);
            } else {
                ShowPanel();
                mState.SetMode(kPanelLive);
            }
            break;
        case kBuy:
            ShowPanel();
            // Clicking buy while already in buy mode flips the browse mode between 0 and 1.
            if (mState.GetMode() == kPanelBuy) mState.SetBuyBrowseMode(mState.GetBuyBrowseMode() == 0 ? 1 : 0);
            mState.SetMode(kPanelBuy);
            break;
        case kBuild: ShowPanel(); mState.SetMode(kPanelBuild); break;
        case kOptions: ShowPanel(); mState.SetMode(kPanelOptions); break;
        case kCamera: ShowPanel(); mState.SetMode(kPanelCamera); break;
        case kPause: {
            const bool paused = mState.IsPaused();
            // Worked out before the pause flips: at class 2, pausing plays "UI_speed_2toP" and
            // resuming plays "UI_speed_Pto2".
            PlaySpeedSound(paused ? 0 : mState.GetSpeed(), paused ? mState.GetSpeed() : 0);
            mState.SetPaused(!paused);
            break;
        }
        case kSpeed1:
        case kSpeed2:
        case kSpeed3: PressSpeed(button - kSpeed1); break;
        case kFunds:
        case kFriends:
        case kHelp:
            if (button == kFunds) tova::PlayUISound("UI_whoosh");
            // The flag brackets RunDialog and the blink state is told on both sides, so pause
            // looks held during the dialog and is worked out afresh afterwards. This depends on
            // RunDialog returning only when the dialog has ended.
            mState.SetDialogActive(true);
            SetBlinkState(kEventModeOrDialog);
            mState.RunDialog(button == kFunds ? PanelDialog::kBudget
                             : button == kFriends ? PanelDialog::kFriends
                                                  : PanelDialog::kHelp);
            mState.SetDialogActive(false);
            SetBlinkState(kEventModeOrDialog);
            break;
        default: break;
    }
}

bool cWinViewControl::OnCommand(intptr_t code, intptr_t source) {
    for (int32_t i = 0; i < kButtonCount; ++i) {
        cGZWinBtn* button = mButtons[static_cast<size_t>(i)];
        if (button == nullptr || source != reinterpret_cast<intptr_t>(button)) continue;
        // Other codes from a known button are used up here.
        if (code != cGZWinBtn::kCodeClick) return true;
        Act(i);
        // The button shows its state again at the next refresh; a speed
        // shows on its button at once.
        ViewControlSetState(button, 0, kLayout[static_cast<size_t>(i)].bitmap == 0);
        // Pressed by the state's actual speed, not by the button clicked, so the row shows what
        // the state accepted.
        if (i >= kSpeed1 && i <= kSpeed3)
            for (int32_t s = 0; s < 3; ++s)
                ViewControlSetState(GetButton(kSpeed1 + s), kSpeeds[s] == mState.GetSpeed() ? 1 : 0, false);
        return true;
    }
    return cWinGame::OnCommand(code, source);
}

void cWinViewControl::Refresh() {
    // The flags are copied once, so changes made to the state further down do not alter which
    // blocks run in this pass.
    const uint32_t flags = mState.GetChangeFlags();
    const int32_t mode = mState.GetMode();
    if (flags & kPanelFlagMode) {
        Invalidate();
        SetBlinkState(kEventModeOrDialog);
        if (mpPanel != nullptr) mpPanel->SelectSubPanel(cWinCPanel::SubPanelForMode(mode));
        // A mode outside 0 to 4 matches none of the buttons and releases all five.
        for (int32_t m = 0; m < 5; ++m) ViewControlSetState(GetButton(kViewControlModeButtons[m]), m == mode ? 1 : 0, false);
    }
    if (flags & kPanelFlagLevel) {
        int32_t level = mState.GetLevel();
        const bool upper = mState.UpperLevelAllowed();
        // If the upper level is no longer allowed while it is shown, the state is moved to level
        // 1, and the local copy follows so the buttons below agree.
        if (!upper && level == 2) {
            mState.SetLevel(1);
            level = 1;
        }
        ViewControlSetState(GetButton(kLevel1), level == 1 ? 1 : 0, false);
        ViewControlSetState(GetButton(kLevel2), level == 2 ? 1 : 0, false);
        if (cGZWinBtn* b = GetButton(kLevel1)) b->SetEnabled(true);
        if (cGZWinBtn* b = GetButton(kLevel2)) b->SetEnabled(upper);
    }
    if (flags & kPanelFlagWallMode) {
        const int32_t wall = mState.GetWallMode(), mask = mState.GetLevelMask();
        ViewControlSetState(GetButton(kWallsUp), wall == 1 ? 1 : 0, false);
        ViewControlSetState(GetButton(kCutaway), wall == 4 ? 1 : 0, false);
        ViewControlSetState(GetButton(kWallsDown), wall == 2 ? 1 : 0, false);
        ViewControlSetState(GetButton(kRoof), wall == 8 ? 1 : 0, false);
        // The mask enables the first three buttons; the roof button is left out of it.
        if (cGZWinBtn* b = GetButton(kWallsUp)) b->SetEnabled((mask & 1) != 0);
        if (cGZWinBtn* b = GetButton(kCutaway)) b->SetEnabled((mask & 4) != 0);
        if (cGZWinBtn* b = GetButton(kWallsDown)) b->SetEnabled((mask & 2) != 0);
    }
    if (flags & kPanelFlagZoom) {
        if (cGZWinBtn* b = GetButton(kZoomIn)) b->SetEnabled(mState.CanZoomIn());
        if (cGZWinBtn* b = GetButton(kZoomOut)) b->SetEnabled(mState.CanZoomOut());
    }
    if (flags & kPanelFlagFunds) RefreshFunds();
    if (flags & kPanelFlagClock) {
        const std::string clock = mState.GetClockText();
        // The clock is painted by Draw rather than held by a button, so a new text needs a repaint
        // and an unchanged one does not.
        if (clock != mClock) {
            mClock = clock;
            Invalidate();
        }
    }
    // A new lot starts at the first speed and takes over a pause the simulator already has.
    if (flags & kPanelFlagNewLot) {
        mState.SetSpeed(kSpeeds[0]);
        if (mState.SimulatorPaused()) mState.SetPaused(true);
    }
    if (flags & (kPanelFlagMode | kPanelFlagSpeed)) {
        // The blink state goes first because leaving a blink may release the third speed button;
        // the loop after it then sets the real states.
        SetBlinkState(kEventModeOrSpeed);
        const int32_t speed = mState.SimulatorSpeed();
        for (int32_t i = 0; i < 3; ++i) ViewControlSetState(GetButton(kSpeed1 + i), speed == kSpeeds[i] ? 1 : 0, false);
    }
    if (flags & kPanelFlagPause) SetBlinkState(kEventPause);
    if (flags & kPanelFlagPanelHidden) SetPanelHidden(mState.GetPanelHidden());
    if (flags & kPanelFlagLotBusy) {
        const bool busy = mState.IsLotBusy();
        if (cGZWinBtn* b = GetButton(kBuy)) b->SetEnabled(!busy);
        if (cGZWinBtn* b = GetButton(kBuild)) b->SetEnabled(!busy);
    }
    // The friend count follows every refresh.
    const std::string friends = mState.GetFriendCountText();
    if (friends != mFriends) {
        mFriends = friends;
        SetButtonText(kFriends, friends);
    }
}

// A change from "$500" to "$400" runs in two phases. Phase 1 keeps "$500" in the highlight colour
// for kFlashFirstMs, phase 2 shows "$400" in that colour for kFlashSecondMs, and phase 0 returns
// to the normal colour.
void cWinViewControl::RefreshFunds() {
    const uint32_t now = platform::TimeMs();
    // The signed difference stays right when the 32-bit millisecond count wraps: a now of 5 and an
    // end of 0xFFFFFFFB give 10, which is past the end.
    if (mnFlashPhase == 1 && static_cast<int32_t>(now - mnFlashEnd) >= 0) {
        SetButtonText(kFunds, mWaitingFunds);
        mWaitingFunds.clear();
        mnFlashPhase = 2;
        mnFlashEnd = now + kFlashSecondMs;
    }
    if (mnFlashPhase == 2 && static_cast<int32_t>(now - mnFlashEnd) >= 0) {
        ViewControlSetState(GetButton(kFunds), 0, true);
        mnFlashPhase = 0;
        mState.RemoveFlagsAfterRefresh(kPanelFlagFunds);
    }
    const std::string text = mState.GetFundsText();
    // A change is measured against the newest text known, so a value that
    // comes back during the first phase does not leave a stale one waiting.
    if (text == (mnFlashPhase == 1 ? mWaitingFunds : mShownFunds)) return;
    // The first sum has nothing to flash from, and a change during phase 2 replaces the text
    // without starting over.
    if (text.empty() || mShownFunds.empty() || mnFlashPhase == 2) {
        SetButtonText(kFunds, text);
        return;
    }
    mWaitingFunds = text;
    // During phase 1 a newer sum only replaces the waiting one; the phase keeps its end time.
    if (mnFlashPhase == 1) return;
    ViewControlSetState(GetButton(kFunds), 1, true);
    mnFlashPhase = 1;
    mnFlashEnd = now + kFlashFirstMs;
    // Refresh comes here only when the funds flag is set, so the flag is kept up until the flash
    // ends and phase 2 removes it.
    mState.AddFlagsAfterRefresh(kPanelFlagFunds);
}

void cWinViewControl::StartBlinkTimer() {
    cGZWinMgrW95* mgr = GZWinMgr();
    // A timer already running is left alone and keeps its rhythm.
    if (mgr != nullptr && !mgr->HasTimer(this)) mgr->SetTimer(this, kBlinkMs, kViewControlBlinkTimer);
}

void cWinViewControl::StopBlinkTimer() {
    if (cGZWinMgrW95* mgr = GZWinMgr(); mgr != nullptr && mgr->HasTimer(this)) mgr->KillTimer(this);
}

// Undoes the look of the current blink state. The held look has no timer to stop, and the third
// speed button is released only if that is not the real speed.
void cWinViewControl::LeaveBlink() {
    cGZWinBtn* pause = GetButton(kPause);
    switch (mnBlink) {
        case kBlinkPauseHeld:
        case kBlinkPause:
            if (mnBlink == kBlinkPause) StopBlinkTimer();
            if (pause != nullptr) {
                pause->SetFrameRow(0);
                pause->SetState(0);
            }
            break;
        case kBlinkSpeed3:
            StopBlinkTimer();
            if (mState.GetSpeed() != kSpeeds[2]) ViewControlSetState(GetButton(kSpeed3), 0, false);
            break;
        default: break;
    }
    mnBlink = kBlinkNone;
}

void cWinViewControl::EnterBlink(int32_t state) {
    // The old state is left even when it equals the new one, so entering kBlinkPause again
    // restarts its timer and look.
    LeaveBlink();
    mnBlink = state;
    cGZWinBtn* pause = GetButton(kPause);
    switch (state) {
        case kBlinkPauseHeld:
            if (pause != nullptr) {
                // The second row is the held look; a strip with one row just shows the button
                // pressed.
                if (pause->GetRows() > 1) pause->SetFrameRow(1);
                pause->SetState(1);
            }
            break;
        case kBlinkPause:
            StartBlinkTimer();
            if (pause != nullptr) pause->SetState(1);
            break;
        case kBlinkSpeed3: StartBlinkTimer(); break;
        default: break;
    }
}

// Picks what follows the held look: a pause wins over fast forward, and fast forward blinks only
// while the third speed is not the real one.
int32_t cWinViewControl::ResumeState() const {
    if (mState.IsPaused()) return kBlinkPause;
    if (mbFastForward && mState.GetSpeed() != kSpeeds[2]) return kBlinkSpeed3;
    return kBlinkNone;
}

// Chooses the next state from the current one and the event; combinations not listed change
// nothing. For example, pausing in buy mode goes from the held look to blinking, and resuming
// there goes back to held because the mode is not live.
void cWinViewControl::SetBlinkState(int32_t event) {
    const bool live = mState.GetMode() == kPanelLive;
    const bool dialog = mState.DialogUp();
    const bool paused = mState.IsPaused();
    int32_t next = -1;  // -1: no change
    switch (mnBlink) {
        case kBlinkNone:
            if (event == kEventPause && paused) next = kBlinkPause;
            else if (event == kEventFastForward && mbFastForward) next = kBlinkSpeed3;
            else if (event == kEventModeOrDialog && (!live || dialog)) next = kBlinkPauseHeld;
            break;
        case kBlinkPauseHeld:
            if (event == kEventPause && paused) next = kBlinkPause;
            else if (event == kEventModeOrDialog && live && !dialog) next = ResumeState();
            break;
        case kBlinkPause:
            if (event == kEventModeOrSpeed && live) next = kBlinkNone;
            else if (event == kEventPause) next = paused ? kBlinkPause : !live ? kBlinkPauseHeld : ResumeState();
            break;
        case kBlinkSpeed3:
            if (event == kEventModeOrSpeed && !mbFastForward) next = kBlinkNone;
            else if (event == kEventPause && paused) next = kBlinkPause;
            else if (event == kEventFastForward) next = kBlinkNone;
            else if (event == kEventModeOrDialog && (!live || dialog)) next = kBlinkPauseHeld;
            break;
        default: break;
    }
    if (next >= 0) EnterBlink(next);
}

bool cWinViewControl::OnTimer(intptr_t value) {
    if (value != kViewControlBlinkTimer) return true;
    if (mnBlink == kBlinkPause) {
        // Swaps between the two rows; with a single row there is nothing to alternate.
        if (cGZWinBtn* pause = GetButton(kPause); pause != nullptr && pause->GetRows() > 1)
            pause->SetFrameRow(pause->GetFrameRow() == 0 ? 1 : 0);
    } else if (mnBlink == kBlinkSpeed3 && mState.GetSpeed() != kSpeeds[2]) {
        if (cGZWinBtn* speed3 = GetButton(kSpeed3)) ViewControlSetState(speed3, speed3->GetState() == 0 ? 1 : 0, false);
    }
    return true;
}

void cWinViewControl::SetPanelHidden(bool hidden) {
    // Without a panel the stored flag is not changed either, so a later call with a panel still
    // takes effect.
    if (hidden == mbPanelHidden || mpPanel == nullptr) return;
    mbPanelHidden = hidden;
    const int32_t screen = mState.ScreenHeight();
    if (mState.TransparentInterface()) {
        mpPanel->FadeVisible(!hidden, true, 0);
        // Only hiding sets the view's height here; showing the panel again leaves it as it is.
        if (hidden) {
            mpPanel->SetAlwaysRedraw(true);
            mState.SetVisibleHeight(screen);
        }
    } else {
        // With a screen of 600 and a panel of 150 the view gets 500 rows while the panel is shown
        // and 600 when it is hidden.
        if (hidden) mpPanel->Hide();
        else mpPanel->Show();
        // The panel's top rows are the lot's: the view ends where the
        // sub-panel row begins.
        mState.SetVisibleHeight(hidden ? screen : screen - mpPanel->Height() + 50);
    }
    // Puts the window back against the parent's bottom edge at its own size.
    if (cGZWin* parent = GetParent()) {
        const int32_t h = Height();
        cGZWin::SetArea(mArea.left, parent->Height() - h, mArea.left + Width(), parent->Height());
    }
    Invalidate();
}

bool cWinViewControl::ContainsLocalPoint(int32_t x, int32_t y) {
    if (x < 0 || y < 0 || x >= Width() || y >= Height()) return false;
    // Without a background picture the whole rectangle takes clicks.
    if (!TestFlag(kGZWinPixelHitTest) || mpBackgroundImage == nullptr) return true;
    return PictureSolidAt(*mpBackgroundImage, x, y);
}

// Presses on the slab itself count as handled and do nothing, with either mouse button.
bool cWinViewControl::OnLButtonDown(int32_t, int32_t, uint32_t) { return true; }
bool cWinViewControl::OnRButtonDown(int32_t, int32_t, uint32_t) { return true; }

// The mode must be 0 to 4; both callers make sure of it.
cRZRect cWinViewControl::HighlightArea(int32_t mode, const cGZBuffer& light) const {
    // Centred on the mode's button, so the ring circles it whatever the
    // picture's size; without the button, at the highlight's own point.
    int32_t x = kHighlights[static_cast<size_t>(mode)].x, y = kHighlights[static_cast<size_t>(mode)].y;
    if (const cGZWinBtn* button = GetButton(kViewControlModeButtons[mode])) {
        const cRZRect& b = button->GetArea();
        // A button from 100 to 116 and a light 30 wide give 93 to 123, 7 beyond the button on each
        // side.
        x = (b.left + b.right - light.Width()) / 2;
        y = (b.top + b.bottom - light.Height()) / 2;
    }
    return {x, y, x + light.Width(), y + light.Height()};
}

bool cWinViewControl::Draw(bool) {
    cGZBuffer* buffer = GetDrawBuffer();
    if (buffer == nullptr || !buffer->Lock(cGZBuffer::kLockBlit)) return false;
    const cRZRect& area = mBufferArea;
    if (mpBackgroundImage != nullptr) {
        const cRZRect source{0, 0, mpBackgroundImage->Width(), mpBackgroundImage->Height()};
        buffer->Blit(*mpBackgroundImage, source,
                     {area.left, area.top, area.left + source.right, area.top + source.bottom}, &area);
    }
    const int32_t mode = mState.GetMode();
    // The ring is left out while the panel is hidden.
    if (!mbPanelHidden && mode >= 0 && mode < 5) {
        if (cGZBuffer* light = mHighlights[static_cast<size_t>(mode)]) {
            const cRZRect at = HighlightArea(mode, *light);
            const cRZRect source{0, 0, light->Width(), light->Height()};
            buffer->Blit(*light, source,
                         {area.left + at.left, area.top + at.top, area.left + at.right, area.top + at.bottom}, &area);
        }
    }
    buffer->Unlock(cGZBuffer::kLockBlit);
    if (cIGZFont* font = Font(); font != nullptr && !mClock.empty()) {
        const int32_t length = static_cast<int32_t>(mClock.size());
        const int32_t w = font->GetTextWidth(mClock.c_str(), length);
        // Centres the clock in its box: edges at 10 and 70 with a text 40 wide give a start of 20.
        const int32_t x = area.left + (kClockLeft + kClockRight - w) / 2;
        const int32_t y = area.top + (kClockTop + kClockBottom - font->GetLineHeight()) / 2;
        // The font may be the shared default or the control manager's, so its colour is put back
        // after drawing.
        const uint32_t saved = font->GetColor();
        font->SetColor(buffer->MakeColor(kClockColour >> 16 & 0xFF, kClockColour >> 8 & 0xFF, kClockColour & 0xFF));
        font->DrawText(*buffer, x, y, mClock.c_str(), length, &area, 0, 0);
        font->SetColor(saved);
    }
    return true;
}

}  // namespace windows
