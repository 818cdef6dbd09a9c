/*
 * Puts either the whole control panel or its view control alone over a state of plain values, and
 * lets a script press the buttons and read the result. A setter stores its value and marks a flag;
 * the page's step passes on the marked changes by refreshing the window every tenth frame, then
 * replaces the flags with those kept for after a refresh. The step also changes the funds once, at
 * a fixed frame, so that the reaction to it can be watched. Some queries read the state and others
 * the control, which lags behind until its next refresh.
 */
#include "CPanelPage.h"

#include <string>

#include "ui/cGZWin.h"
#include "ui/controls/cGZWinBtn.h"
#include "windows/cWinCPanel.h"
#include "windows/cWinViewControl.h"
#include "windows/iPanelState.h"

// The panel state of the page: plain values; each change marks its flag for
// the next refresh.
class GameWinPanelState : public windows::iPanelState {
public:
    uint32_t GetChangeFlags() const override { return flags; }
    // These bits are kept apart from the current flags and become the flags once a refresh is
    // done. They are not used up by that, so they return after each refresh until
    // RemoveFlagsAfterRefresh takes them out.
    void AddFlagsAfterRefresh(uint32_t bits) override { afterRefresh |= bits; }
    void RemoveFlagsAfterRefresh(uint32_t bits) override { afterRefresh &= ~bits; }
    int32_t GetMode() const override { return mode; }
    void SetMode(int32_t m) override { Mark(mode = m, windows::kPanelFlagMode); }
    int32_t GetLevel() const override { return level; }
    void SetLevel(int32_t l) override { Mark(level = l, windows::kPanelFlagLevel); }
    bool UpperLevelAllowed() const override { return mode == windows::kPanelBuild; }
    // Depends on the level alone: 1 and 2 give 7, and any other value gives 1.
    int32_t GetLevelMask() const override { return level == 1 || level == 2 ? 7 : 1; }
    int32_t GetWallMode() const override { return wallMode; }
    void SetWallMode(int32_t m) override { Mark(wallMode = m, windows::kPanelFlagWallMode); }
    // Adding 3 modulo 4 is one step back without going negative: 0 becomes 3, and 3 becomes 2. The
    // flag is 0, so turning alone does not cause a refresh.
    void RotateLeft() override { Mark(rotation = (rotation + 3) % 4, 0); }
    void RotateRight() override { Mark(rotation = (rotation + 1) % 4, 0); }
    // Zoom stays within 1 to 3. At the limit the value is kept, but the zoom flag is still marked,
    // so a refresh follows.
    void ZoomIn() override { Mark(zoom = zoom < 3 ? zoom + 1 : zoom, windows::kPanelFlagZoom); }
    void ZoomOut() override { Mark(zoom = zoom > 1 ? zoom - 1 : zoom, windows::kPanelFlagZoom); }
    bool CanZoomIn() const override { return zoom < 3; }
    bool CanZoomOut() const override { return zoom > 1; }
    int32_t GetSpeed() const override { return speed; }
    void SetSpeed(int32_t s) override { Mark(speed = s, windows::kPanelFlagSpeed); }
    bool IsPaused() const override { return paused; }
    void SetPaused(bool p) override { Mark(paused = p, windows::kPanelFlagPause); }
    int32_t SimulatorSpeed() const override { return speed; }
    bool SimulatorPaused() const override { return paused; }
    bool GetPanelHidden() const override { return panelHidden; }
    void SetPanelHidden(bool h) override { Mark(panelHidden = h, windows::kPanelFlagPanelHidden); }
    int32_t GetBuyBrowseMode() const override { return browseMode; }
    void SetBuyBrowseMode(int32_t m) override { browseMode = m; }
    bool IsLotBusy() const override { return false; }
    bool IsAsianLanguage() const override { return asian; }
    bool TransparentInterface() const override { return false; }
    std::string GetFundsText() const override { return funds; }
    std::string GetClockText() const override { return "8:00"; }
    std::string GetFriendCountText() const override { return "2"; }
    bool DialogUp() const override { return false; }
    void SetDialogActive(bool) override {}
    void SetVisibleHeight(int32_t) override {}
    int32_t ScreenHeight() const override { return screenHeight; }
    void RunDialog(windows::PanelDialog) override {}

    // The setters assign inside the first argument, so the new value is already stored when this
    // body runs. The argument itself is not needed, only the flag.
    template <typename T>
    void Mark(const T&, uint32_t flag) {
        flags |= flag;
    }

    // All bits start set so that the first Step refreshes everything.
    uint32_t flags = 0xFFFFFFFFu, afterRefresh = 0;
    int32_t mode = windows::kPanelLive, level = 1, wallMode = 1, rotation = 0, zoom = 2, speed = 760;
    int32_t browseMode = 1, screenHeight = 600;
    bool paused = false, panelHidden = false, asian = false;
    std::string funds = "$20,000";
};

CPanelPage::CPanelPage(bool wholePanel) : mbWholePanel(wholePanel), mpState(std::make_unique<GameWinPanelState>()) {}

// The default font is static and would outlive the page, so it is taken back here.
CPanelPage::~CPanelPage() { windows::cWinViewControl::SetDefaultFont(nullptr); }

bool CPanelPage::Build(cGZWin& ground, const GameWinContext& context, std::string& error) {
    mpGround = &ground;
    // Set before either window is made, so that a view control created below can find it.
    windows::cWinViewControl::SetDefaultFont(context.font);
    mpState->screenHeight = context.height;
    // Languages 15 and 17 to 20 count, while 16 does not.
    mpState->asian = context.language == 15 || (context.language >= 17 && context.language <= 20);
    // A negative mode means none was given, and the state keeps its live mode. The range is
    // checked here because SetMode and the state accept any number.
    if (context.mode >= 0) {
        if (context.mode > 4) {
            error = "--mode takes 0 to 4";
            return false;
        }
        mpState->mode = context.mode;
    }
    if (mbWholePanel) {
        auto* panel = new windows::cWinCPanel(*mpState);
        panel->SetArea(0, context.height - windows::cWinCPanel::kHeight, context.width, context.height);
        if (!ground.AddChild(panel)) {
            error = "the control panel did not start (its pictures are 2036, 4910 and 2037)";
            return false;
        }
        // The view control is attached before GetViewControl is asked for it below; the buttons
        // are all looked up through that pointer.
        panel->AttachViewControl();
        panel->Show();
        mpPanel = panel;
        mpControl = panel->GetViewControl();
    } else {
        auto* control = new windows::cWinViewControl(*mpState);
        if (!ground.AddChild(control)) {
            error = "the view control did not start";
            return false;
        }
        // Placed after joining the ground, using the control's own size, so that it sits in the
        // bottom-left corner.
        control->SetArea(0, context.height - control->Height(), control->Width(), context.height);
        control->Show();
        mpControl = control;
    }
    using VC = windows::cWinViewControl;
    // Ties the script's words to the control's button indexes; a new button needs a row here to be
    // reachable by name.
    const std::pair<const char*, int32_t> buttons[] = {
        {"speed0", VC::kPause},         {"speed1", VC::kSpeed1},        {"speed2", VC::kSpeed2},
        {"speed3", VC::kSpeed3},        {"mode0", VC::kBuild},          {"mode1", VC::kBuy},
        {"mode2", VC::kLive},           {"mode3", VC::kOptions},        {"mode4", VC::kCamera},
        {"level1", VC::kLevel1},        {"level2", VC::kLevel2},        {"roof", VC::kRoof},
        {"rotateleft", VC::kRotateLeft}, {"rotateright", VC::kRotateRight}, {"zoomin", VC::kZoomIn},
        {"zoomout", VC::kZoomOut},      {"wallsup", VC::kWallsUp},      {"cutaway", VC::kCutaway},
        {"wallsdown", VC::kWallsDown},  {"funds", VC::kFunds},          {"friends", VC::kFriends},
        {"help", VC::kHelp},
    };
    // The first name depends on which window was built. The cast gives both branches of the choice
    // the same pointer type.
    mNamed = {{mbWholePanel ? "cpanel" : "viewcontrol", mbWholePanel ? static_cast<cGZWin*>(mpPanel) : mpControl}};
    if (mbWholePanel) mNamed["viewcontrol"] = mpControl;
    for (const auto& [name, index] : buttons) mNamed[name] = mpControl->GetButton(index);
    Step();
    return true;
}

void CPanelPage::Step() {
    if (mpControl == nullptr) return;
    // Build calls Step once, so that call is frame 1. The change made at frame 20 is not shown
    // until the refresh at frame 21.
    if (++mnFrame == 20) {
        mpState->funds = "$19,950";
        mpState->flags |= windows::kPanelFlagFunds;
    }
    // The state's interval step: every tenth frame, and at once after the
    // first build.
    if (mnFrame % 10 != 1 || mpState->flags == 0) return;
    if (mpPanel != nullptr) mpPanel->Refresh();
    else mpControl->Refresh();
    // Plain assignment, not a merge: the flags just handled are dropped and only the kept ones
    // remain.
    mpState->flags = mpState->afterRefresh;
}

std::string CPanelPage::State(const std::string& name) const {
    const GameWinPanelState& s = *mpState;
    if (name == "mode") return std::to_string(s.mode);
    // Asks the control which speed button is pressed, not the state, so this shows what is on the
    // screen.
    if (name == "speed") return std::to_string(mpControl->GetPressedSpeed());
    if (name == "paused") return s.paused ? "1" : "0";
    if (name == "rotation") return std::to_string(s.rotation);
    if (name == "zoom") return std::to_string(s.zoom);
    if (name == "level") return std::to_string(s.level);
    if (name == "wallmode") return std::to_string(s.wallMode);
    // The text the control shows, which can still be the old sum for a frame after the state has
    // changed.
    if (name == "funds") return mpControl->GetShownFunds();
    if (name == "blink") return std::to_string(mpControl->GetBlinkState());
    if (name == "tips") {
        // How many buttons have a tool tip, and the last one's text.
        int32_t count = 0;
        std::string last;
        // Buttons are walked in index order, so the text kept is that of the highest index with a
        // tip. Missing buttons are passed over, and with no tips at all the count is 0 and the
        // text empty.
        for (int32_t i = 0; i < windows::cWinViewControl::kButtonCount; ++i)
            if (const cGZWinBtn* b = mpControl->GetButton(i); b != nullptr && !b->GetToolTipText().empty()) {
                ++count;
                last = b->GetToolTipText().c_str();
            }
        return std::to_string(count) + " " + last;
    }
    // Only the whole panel has sub-panels; with the view control alone this query gives an empty
    // text.
    if (name == "panel" && mpPanel != nullptr)
        return std::to_string(mpPanel->GetSubPanel()) + " " + (mpControl->GetPanelHidden() ? "1" : "0");
    return "";
}
