// The fixed block at the left of the control panel: mode, floor, wall,
// zoom and rotation buttons, pause and the three speeds, the funds and
// friends captions, help and the clock. Every button acts on the panel
// state; the panel's refresh hands the state's change flags here, and the
// buttons and texts follow them. The pause and speed-3 buttons blink to
// tell the player that time stands still outside live mode or runs fast
// on the fast-forward command; a change of funds flashes its button.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "windows/cWinGame.h"

class cGZWinBtn;
class cIGZFont;

namespace windows {

class cWinCPanel;
class iPanelState;

class cWinViewControl : public cWinGame {
public:
    enum Button : int32_t {
        kLevel1, kLevel2, kRoof, kRotateLeft, kRotateRight, kZoomIn, kZoomOut, kWallsUp, kCutaway, kWallsDown,
        kLive, kBuy, kBuild, kOptions, kFunds, kPause, kSpeed1, kSpeed2, kSpeed3, kCamera, kFriends, kHelp,
        kButtonCount
    };
    struct ButtonLayout {
        int32_t x, y;
        int32_t bitmap;   // 0: a text caption
        int32_t toolTip;  // entry of interface text set 138
    };
    static constexpr int32_t kBackgroundId = 2037;
    static constexpr int32_t kToolTipSet = 138;
    static constexpr int32_t kFriendsTextSet = 162;
    static constexpr std::array<ButtonLayout, kButtonCount> kLayout = {{
        {5, 92, 2023, 1},   {5, 77, 2024, 2},    {32, 78, 2025, 3},    {43, 127, 2012, 4},  {9, 127, 2011, 5},
        {26, 105, 2013, 6}, {26, 149, 2014, 7},  {56, 80, 2006, 8},    {80, 85, 2004, 9},   {103, 95, 2007, 10},
        {10, 6, 2010, 11},  {69, 20, 2008, 12},  {117, 45, 2003, 13},  {193, 125, 2009, 14}, {178, 158, 0, 15},
        {85, 135, 2026, 16}, {105, 135, 4705, 17}, {120, 135, 4706, 18}, {141, 135, 4707, 19}, {175, 95, 2034, 20},
        {0, 0, 0, 21},      {5, 164, 4993, 22},
    }};
    // Caption colours of the funds and friends buttons, one per button state.
    static constexpr std::array<uint32_t, 4> kCaptionColours = {0x29E65E, 0x00FEFF, 0xD5FEF4, 0x1A8B4A};
    // Mode highlight pictures and their points, by mode (build, buy, live,
    // options, camera); each is drawn centred on its mode's button, the
    // point serving only a control without that button.
    struct Highlight {
        int32_t bitmap, x, y;
    };
    static constexpr std::array<Highlight, 5> kHighlights = {{
        {4805, 113, 51}, {4804, 64, 35}, {4803, 7, 30}, {4806, 183, 83}, {2035, 165, 83},
    }};
    // The clock is written in the framework's text colour, white, whatever
    // colour another window left on the shared font.
    static constexpr uint32_t kClockColour = 0xFFFFFF;
    static constexpr int32_t kClockLeft = 95, kClockTop = 118, kClockRight = 151, kClockBottom = 125;
    static constexpr int32_t kSpeeds[3] = {760, 947, 994};
    static constexpr uint32_t kBlinkMs = 500;
    static constexpr uint32_t kFlashFirstMs = 250, kFlashSecondMs = 200;

    enum BlinkState : int32_t { kBlinkNone = 0, kBlinkPauseHeld = 1, kBlinkPause = 2, kBlinkSpeed3 = 3 };
    enum BlinkEvent : int32_t { kEventModeOrSpeed = 0, kEventPause = 1, kEventFastForward = 2, kEventModeOrDialog = 3 };

    explicit cWinViewControl(iPanelState& state);
    ~cWinViewControl() override;

    // The control panel it shows and hides; the font of its captions (the
    // control manager's label font when none).
    void SetPanel(cWinCPanel* panel) { mpPanel = panel; }
    void SetFont(cIGZFont* font) { mpFont = font; }
    // The font of view controls given none (the caller's; null: the
    // control manager's label font).
    static void SetDefaultFont(cIGZFont* font);

    void Refresh();
    void PressSpeedButton(int32_t index);
    // A button's id: its picture's id, or 9000 + its tool tip entry for the
    // text buttons (the tutorial names buttons by id).
    static int32_t ButtonId(int32_t index);
    // Presses and releases a button as the mouse does, so that it counts as
    // the last button pressed; its command follows with the queued messages.
    void ClickButton(int32_t index);
    void SetBlinkState(int32_t event);
    void SetPanelHidden(bool hidden);
    // The sound of a change from one speed to another (0 paused).
    static const char* SpeedSoundName(int32_t from, int32_t to);
    void PlaySpeedSound(int32_t from, int32_t to);
    // The fast-forward command's marker.
    void SetFastForward(bool on) { mbFastForward = on; }
    bool GetFastForward() const { return mbFastForward; }

    int32_t GetBlinkState() const { return mnBlink; }
    bool GetPanelHidden() const { return mbPanelHidden; }
    cGZWinBtn* GetButton(int32_t index) const;
    // The funds text on the button, the one waiting for the flash's first
    // phase to end, and the flash's phase (0 none, 1, 2).
    const std::string& GetShownFunds() const { return mShownFunds; }
    const std::string& GetShownFriends() const { return mFriends; }
    const std::string& GetWaitingFunds() const { return mWaitingFunds; }
    int32_t GetFlashPhase() const { return mnFlashPhase; }
    const std::string& GetClockText() const { return mClock; }
    // The speed whose button shows pressed: 760, 947, 994, or 0 for none.
    int32_t GetPressedSpeed() const;

    bool ContainsLocalPoint(int32_t x, int32_t y) override;
    bool OnLButtonDown(int32_t x, int32_t y, uint32_t modifiers) override;
    bool OnRButtonDown(int32_t x, int32_t y, uint32_t modifiers) override;
    bool OnTimer(intptr_t value) override;
    bool OnCommand(intptr_t code, intptr_t source) override;
    bool Draw(bool force) override;
    bool Shutdown() override;
    // Where a mode's ring is drawn, in the control's own coordinates.
    cRZRect HighlightArea(int32_t mode, const cGZBuffer& light) const;

protected:
    bool BuildChildren() override;

private:
    void Act(int32_t button);
    void ShowPanel();
    void PressSpeed(int32_t index);
    void RefreshFunds();
    void StepFlash();
    void EnterBlink(int32_t state);
    void LeaveBlink();
    void StartBlinkTimer();
    void StopBlinkTimer();
    // The state to resume to after a hold (paused, fast-forward or none).
    int32_t ResumeState() const;
    void SetButtonText(int32_t index, const std::string& text);
    cIGZFont* Font() const;

    iPanelState& mState;
    cWinCPanel* mpPanel = nullptr;
    cIGZFont* mpFont = nullptr;
    std::array<cGZWinBtn*, kButtonCount> mButtons{};
    std::array<cGZBuffer*, 5> mHighlights{};
    cGZBuffer* mpBackgroundImage = nullptr;
    int32_t mnBlink = kBlinkNone;
    bool mbFastForward = false;
    bool mbPanelHidden = false;
    std::string mClock;
    std::string mShownFunds;
    std::string mWaitingFunds;
    int32_t mnFlashPhase = 0;
    uint32_t mnFlashEnd = 0;
    std::string mFriends;
};

}  // namespace windows
