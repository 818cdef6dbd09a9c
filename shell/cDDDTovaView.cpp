#include "shell/cDDDTovaView.h"

#include "shell/cEventLog.h"
#include "shell/cActionIcon.h"
#include "ui/GZMessageTypes.h"

#include <algorithm>
#include <cstdio>

#include "gamedata/FrameClock.h"
#include "gamedata/UIStrings.h"
#include "resfile/StringSet.h"
#include "shell/CPState.h"
#include "shell/CameraAlbum.h"
#include "shell/EdgeDetectScroller.h"
#include "houseview/HouseViewer.h"
#include "platform/HostWindow.h"
#include "shell/ScrollingStrategy.h"
#include "shell/cScrollAnchor.h"
#include "shell/cShellFlatView.h"
#include "shell/iLotView.h"
#include "simulation/SoundPlayer.h"
#include "ui/GZHostWindow.h"
#include "ui/cGZWinMgrW95.h"
#include "ui/graphics/cGZBuffer.h"
#include "world/tools/ToolInput.h"
#include "world/tools/cTool.h"
#include "windows/cTutorialIcon.h"
#include "windows/cWinPictureInPicture.h"
#include "ui/graphics/cIGZFont.h"

namespace shell {

namespace {

enum TovaViewKey : uint32_t {
    kViewKeyTab = 9,
    kViewKeyEnter = 13,
    kViewKeyEscape = 27,
    kViewKeyPageUp = 33,
    kViewKeyPageDown = 34,
    kViewKeyEnd = 35,
    kViewKeyHome = 36,
    kViewKeyLeft = 37,
    kViewKeyUp = 38,
    kViewKeyRight = 39,
    kViewKeyDown = 40,
    kViewKeyF1 = 112,
    kViewKeyF2 = 113,
    kViewKeyF3 = 114,
    kViewKeyF4 = 115,
    kViewKeyF5 = 116,
    kViewKeyF7 = 118,
    kViewKeyF8 = 119,
    kViewKeyF9 = 120,
    kViewKeyF10 = 121,
};

const char* const kTovaViewBuildStamp = "Automated build, code cut on Wed Jan  5 17:25:48 PST 2000. (x)";
constexpr int32_t kTovaViewBannerTop = 20;
constexpr intptr_t kTovaViewBannerTimer = 1;
constexpr int32_t kTovaViewPanelOverlap = 50;
constexpr int32_t kTovaViewIconLeft = 32, kTovaViewIconStep = 50, kTovaViewIconTop = 32, kTovaViewIconCell = 45;

// The paused banner: the text in the banner font, on nothing.
class TovaViewBanner : public cGZWin {
public:
    TovaViewBanner(cIGZFont*& font, const std::string& text) : mpFont(font), mText(text) {}
    bool Draw(bool) override {
        cGZBuffer* buffer = GetDrawBuffer();
        if (buffer == nullptr || mpFont == nullptr) return true;
        const uint32_t saved = mpFont->GetColor();
        mpFont->SetColor(MakeColor(255, 0, 0));
        mpFont->DrawText(*buffer, mBufferArea.left, mBufferArea.top, mText.c_str(), static_cast<int32_t>(mText.size()),
                         &mBufferArea, -1, -1);
        mpFont->SetColor(saved);
        return true;
    }

private:
    cIGZFont*& mpFont;
    const std::string& mText;
};

// The window manager makes up moves at the pointer's last point to refresh
// the cursor; before the pointer has come over the window (or after it
// left) that point is no edge to scroll from.
bool TovaViewPointerInWindow() {
    const platform::HostWindow* host = GZGetHostWindow();
    return host != nullptr && host->IsPointerInside();
}

}  // namespace

cDDDTovaView::cDDDTovaView(CPState& state, iMainViewGame& game, bool demo)
    : mState(state), mGame(game), mbDemo(demo) {
    mFpsTimer.Init(1000);
}

cDDDTovaView::~cDDDTovaView() = default;

void cDDDTovaView::LoadTexts() {
    StringSet banner;
    if (tova::LoadUIStringSet(148, "UIText", banner, false)) {
        if (const char* text = banner.GetString(1); text != nullptr && *text != '\0') mPausedText = text;
        int ms = 0;
        if (const char* text = banner.GetString(2); text != nullptr && std::sscanf(text, "%d", &ms) == 1 && ms > 0)
            mnBannerMs = ms;
    }
    StringSet texts;
    if (tova::LoadUIStringSet(154, "UIText", texts, false))
        if (const char* text = texts.GetString(3)) mToolTipFormat = text;
    StringSet keys;
    if (tova::LoadUIStringSet(161, "UIText", keys, true)) LoadKeyMap(keys, -1);
}

void cDDDTovaView::LoadKeyMap(const StringSet& set, int32_t currentLanguage) {
    mKeyMap.clear();
    for (int n = 1; n <= 28; ++n) {
        if (n >= 21 && n <= 25) continue;
        const char* local = set.GetString(n, currentLanguage);
        const char* base = set.GetString(n, 0);
        if (local == nullptr || base == nullptr || *local == '\0' || *base == '\0' || *local == *base) continue;
        mKeyMap.emplace_back(*local, *base);
    }
}

char cDDDTovaView::MapCharacter(char c) const {
    for (const auto& [local, base] : mKeyMap)
        if (local == c) return base;
    return c;
}

void cDDDTovaView::SetScroller(std::unique_ptr<ScrollingStrategy> scroller, std::unique_ptr<iScrollerHost> host) {
    mpScroller = std::move(scroller);
    mpScrollerHost = std::move(host);
}

void cDDDTovaView::Step() {
    mGame.StepTool();
    if (!mbSimulating && !mbDialogUp) {
        mbSimulating = true;
        mGame.RunSimulationFrame();
        mbSimulating = false;
    }
    // Once per frame: a tutorial waiting on an event hears of it here.
    mGame.PollTutorial();
    mGame.RequestRedraw();
    Invalidate();
    mFpsTimer.Accumulate(static_cast<int32_t>(FrameClock::Global().GetTime()));
    if (mFpsTimer.TakeStep() != 0) {
        char text[64];
        std::snprintf(text, sizeof text, "FPS: %3.1lf", TakeFrameRate());
        if (mbFpsShown) mFpsText = text;
    }
}

void cDDDTovaView::PushFrameTime(uint32_t ms) {
    if (mFrameTimes.size() >= kFrameTimes) mFrameTimes.pop_front();
    mFrameTimes.push_back(ms);
}

double cDDDTovaView::TakeFrameRate() {
    double rate = 0;
    if (mFrameTimes.size() >= 2 && mFrameTimes.back() != mFrameTimes.front())
        rate = static_cast<double>(mFrameTimes.size() - 1) * 1000.0 /
               static_cast<double>(mFrameTimes.back() - mFrameTimes.front());
    mFrameTimes.clear();
    return rate;
}

void cDDDTovaView::ShowFpsText(bool shown) {
    mbFpsShown = shown;
    if (!shown) mFpsText = "Unknown";
}

void cDDDTovaView::RunFrame() {
    PushFrameTime(mGame.MultimediaTime());
    if (mpScroller) mpScroller->PreDrawStep();
    UpdateActionIcons();
    if (mpTutorialIcon != nullptr) mpTutorialIcon->Step();
    if (mpScroller) mpScroller->PostDrawStep();
}

bool cDDDTovaView::Draw(bool) {
    mbPainted = true;
    if (mpScroller) mpScroller->Enable();
    DrawBanner();
    if (!mbDrawing) {
        mbDrawing = true;
        RunFrame();
        mbDrawing = false;
    }
    if (mbCapturing) CaptureScreen();
    return true;
}

void cDDDTovaView::SetPausedBanner(bool shown, bool withTimer) {
    cGZWinMgrW95* mgr = GZWinMgr();
    if (mbBannerTimer && mgr != nullptr) mgr->KillTimer(this);
    mbBannerTimer = shown && withTimer && mgr != nullptr;
    if (mbBannerTimer) mgr->SetTimer(this, static_cast<uint32_t>(mnBannerMs), kTovaViewBannerTimer);
    mbBannerShown = shown;
    if (!shown) mBannerArea = {};
    if (mpBanner != nullptr) {
        if (shown) {
            mpBanner->Show();
            mpBanner->BringToFront();
        } else {
            mpBanner->Hide();
        }
    }
}

bool cDDDTovaView::OnTimer(intptr_t value) {
    if (value != kTovaViewBannerTimer) return cGZWin::OnTimer(value);
    SetPausedBanner(false, false);
    return true;
}

void cDDDTovaView::DrawBanner() {
    if (!mbBannerShown || mpBannerFont == nullptr) return;
    const auto length = static_cast<int32_t>(mPausedText.size());
    const int32_t w = mpBannerFont->GetTextWidth(mPausedText.c_str(), length), h = mpBannerFont->GetLineHeight();
    const int32_t left = (Width() - w) / 2;
    mBannerArea = {left, kTovaViewBannerTop, left + w, kTovaViewBannerTop + h};
    if (mpBanner == nullptr) {
        mpBanner = new TovaViewBanner(mpBannerFont, mPausedText);
        if (!AddChild(mpBanner)) {
            mpBanner = nullptr;
            return;
        }
    }
    mpBanner->SetArea(mBannerArea.left, mBannerArea.top, mBannerArea.right, mBannerArea.bottom);
    mpBanner->Show();
}

void cDDDTovaView::ShowAnchor(bool shown, int32_t x, int32_t y) {
    if (!shown) {
        if (mpAnchor != nullptr) mpAnchor->Hide();
        return;
    }
    if (mpAnchor == nullptr) {
        mpAnchor = new cScrollAnchor();
        if (!AddChild(mpAnchor)) {
            delete mpAnchor;
            mpAnchor = nullptr;
            return;
        }
    }
    if (!mpAnchor->PlaceAt(x, y)) return;
    mpAnchor->Show();
    mpAnchor->BringToFront();
}

bool cDDDTovaView::IsAnchorShown() const { return mpAnchor != nullptr && mpAnchor->TestFlag(kGZWinVisible); }

void cDDDTovaView::OnPanelHidden(bool hidden) {
    if (mpScroller) mpScroller->ControlPanelHidden(hidden);
    PlacePictureInPicture(hidden);
}

bool cDDDTovaView::CreatePictureInPicture(windows::iPipHost& host, cIGZFont* font) {
    if (mpPip != nullptr) return true;
    auto* pip = new windows::cWinPictureInPicture(host);
    pip->SetFont(font);
    pip->SetArea(0, 0, kPipSize, kPipSize);
    if (!AddChild(pip)) return false;
    if (!pip->Init()) {
        if (cGZWinMgrW95* mgr = GZWinMgr()) mgr->DestroyWin(pip);
        return false;
    }
    pip->Hide();
    mpPip = pip;
    PlacePictureInPicture(mState.GetPanelHidden());
    return true;
}

void cDDDTovaView::PlacePictureInPicture(bool panelHidden) {
    if (mpPip == nullptr) return;
    const int32_t w = mpPip->Width(), h = mpPip->Height();
    const int32_t above = panelHidden                 ? windows::cWinPictureInPicture::kEdge
                          : mState.IsAsianLanguage() ? windows::cWinPictureInPicture::kAbovePanelAsian
                                                     : windows::cWinPictureInPicture::kAbovePanel;
    const int32_t left = Width() - windows::cWinPictureInPicture::kEdge - w, top = Height() - above - h;
    mpPip->SetArea(left, top, left + w, top + h);
}

bool cDDDTovaView::ShowObjectHighlight(const ObjectHighlight& request) {
    if (request.frame) {
        if (!mGame.FrameObject(request.object)) Error();
        return true;
    }
    if (mpPip == nullptr) return false;
    if (request.object <= 0) {
        mpPip->HideInset();
        return true;
    }
    const bool shown = mpPip->ShowInset(request.object, request.follow, request.periodMs, request.viewSetting,
                                        request.sizeClass, request.onlyWhenOffScreen, request.snapshot,
                                        request.caption);
    if (shown) mpPip->BringToFront();
    return shown;
}

cDDDTovaView::ObjectHighlight cDDDTovaView::HighlightOf(const tova::iGameInterface::ShowObjectRequest& request) {
    ObjectHighlight out;
    out.object = request.object;
    out.frame = request.option4;
    out.follow = request.option0;
    out.snapshot = request.option1;
    out.periodMs = request.timeoutMs;
    out.sizeClass = request.setting2;
    out.viewSetting = request.setting3;
    out.onlyWhenOffScreen = request.notBit2;
    out.caption = request.caption;
    return out;
}

void cDDDTovaView::ForgetObject(int32_t object) {
    if (mpPip != nullptr) mpPip->ObjectRemoved(object);
}

uint32_t cDDDTovaView::Hide() {
    mbPainted = false;
    if (mpScroller) mpScroller->Disable();
    if (mpPip != nullptr) mpPip->HideInset();
    return cGZWin::Hide();
}

bool cDDDTovaView::DoMessage(const cGZMessage& message) {
    if (message.type == kGZMsgEndModal) {
        auto* child = reinterpret_cast<cGZWin*>(message.a);
        cGZWinMgrW95* mgr = GZWinMgr();
        if (child != nullptr && child->GetParent() == this && mgr != nullptr && mgr->IsWin(child)) {
            child->EndModal();
            mgr->DestroyWin(child);
            return true;
        }
    }
    if (message.type == kGZMsgFadeDone && message.b > 0) {
        cGZWin* panel = mGame.ControlPanel();
        if (panel != nullptr && reinterpret_cast<cGZWin*>(message.a) == panel) {
            mnVisibleHeight = Height() - panel->Height() + kTovaViewPanelOverlap;
            mGame.SetViewVisibleHeight(mnVisibleHeight);
            return true;
        }
    }
    return cGZWin::DoMessage(message);
}

bool cDDDTovaView::Shutdown() {
    SetPausedBanner(false, false);
    mpPip = nullptr;
    mpBanner = nullptr;
    mpAnchor = nullptr;
    if (!mbOptionsSaved) {
        mbOptionsSaved = true;
        mGame.SaveOptions();
    }
    return cGZWin::Shutdown();
}

void cDDDTovaView::Error() { tova::PlayUISound("UI_error"); }

void cDDDTovaView::ShowPanel() {
    if (mState.GetPanelHidden()) mState.SetPanelHidden(false, false);
}

bool cDDDTovaView::OnKeyDown(uint32_t key, uint32_t modifiers) {
    ++mnRepeat;
    if (mpScroller && mpScroller->KeyDown(key, modifiers)) return true;
    bool taken = false;
    KeyAction(key, modifiers, taken);
    if (taken) return true;
    if (cTool* tool = GetCurrentTool(); tool != nullptr && tool->KeyDown(key, modifiers)) return true;
    return cGZWin::OnKeyDown(key, modifiers);
}

bool cDDDTovaView::KeyAction(uint32_t key, uint32_t modifiers, bool& taken) {
    const bool shift = (modifiers & kShift) != 0, control = (modifiers & kControl) != 0, alt = (modifiers & kAlt) != 0;
    const bool upper = (mState.GetMode() == CPState::kBuild && mState.UpperLevelAllowed()) || mState.HasSecondFloor();
    switch (key) {
        case kViewKeyTab:
            if (mState.GetLevel() != 1) mState.SetLevel(1, true);
            else if (upper) mState.SetLevel(2, true);
            else Error();
            return true;
        case kViewKeyEnter:
            if (mState.GetMode() == CPState::kLive && mGame.HasSelectedPerson()) mGame.HighlightSelectedPerson();
            return true;
        case kViewKeyEscape:
            mGame.CancelTutorial();
            if (cGZWinMgrW95* mgr = GZWinMgr(); mgr != nullptr && mgr->GetModal() != nullptr) mgr->GetModal()->Hide();
            return true;
        case kViewKeyPageUp:
            taken = true;
            if (mState.GetLevel() < 2 && upper) mState.SetLevel(2, true);
            else Error();
            return true;
        case kViewKeyPageDown:
            taken = true;
            if (mState.GetLevel() >= 2) mState.SetLevel(1, true);
            else Error();
            return true;
        case kViewKeyEnd:
        case kViewKeyHome: {
            const int32_t mode = mState.GetWallMode();
            const bool end = key == kViewKeyEnd;
            if (mode == (end ? 2 : 1)) Error();
            else if (mode == (end ? 1 : 2)) mState.SetWallMode(4, true);
            else if (mode == 4) mState.SetWallMode(end ? 2 : 1, true);
            mGame.RedrawWalls();
            return true;
        }
        case kViewKeyLeft:
        case kViewKeyUp:
        case kViewKeyRight:
        case kViewKeyDown:
            taken = true;
            if (control && mState.GetMode() == CPState::kCamera) {
                int32_t w = mState.GetSnapshotWidth(), h = mState.GetSnapshotHeight();
                if (key == kViewKeyLeft) w -= 4;
                else if (key == kViewKeyRight) w += 4;
                else if (key == kViewKeyUp) h += 4;
                else h -= 4;
                mState.SetSnapshotFrame(w, h);
            } else if (shift && key == kViewKeyLeft) {
                mState.RotateLeft(true);
            } else if (shift && key == kViewKeyRight) {
                mState.RotateRight(true);
            }
            return true;
        case kViewKeyF1:
            if (mGame.ClickLiveModeButton()) return true;
            if (mState.GetMode() == CPState::kLive) mState.SetPanelHidden(!mState.GetPanelHidden(), false);
            else mState.SetMode(CPState::kLive, false);
            return true;
        case kViewKeyF2:
            if (mGame.LotBusy()) return true;
            ShowPanel();
            if (mState.GetMode() == CPState::kBuy) mState.SetBuyBrowseMode(mState.GetBuyBrowseMode() == 0 ? 1 : 0);
            else mState.SetMode(CPState::kBuy, false);
            return true;
        case kViewKeyF3:
            if (mGame.LotBusy()) return true;
            ShowPanel();
            mState.SetMode(CPState::kBuild, false);
            return true;
        case kViewKeyF4:
            if (alt) return true;
            ShowPanel();
            mState.SetMode(CPState::kCamera, false);
            return true;
        case kViewKeyF5:
            ShowPanel();
            mState.SetMode(CPState::kOptions, false);
            return true;
        case kViewKeyF7:
        case kViewKeyF8:
            if (key == kViewKeyF7 && alt) return true;
            taken = true;
            mGame.StalkerCamera(key, modifiers);
            return true;
        case kViewKeyF9:
            taken = true;
            if (mbCapturing) mbCapturing = false;
            else if (shift && control) mbCapturing = true;
            return true;
        case kViewKeyF10:
            taken = true;
            SaveSnapshotJpeg();
            return true;
        default:
            break;
    }
    // The "demo" lot keys: shift and control with 1 to 9.
    if (mbDemo && shift && control && key >= '1' && key <= '9') {
        taken = true;
        if (!mGame.LoadDemoLot(static_cast<int32_t>(key - '0'))) mGame.ShowBox("Couldn't load house", "Error", 0);
        return true;
    }
    return false;
}

bool cDDDTovaView::OnLButtonDown(int32_t x, int32_t y, uint32_t modifiers) {
    // In camera mode a press over the view takes the framed picture.
    if (mState.GetMode() == CPState::kCamera && TakeCameraSnapshot(mState, x, y)) return true;
    iLotView* lot = GetLotView();
    XViewer* viewer = lot != nullptr ? lot->GetToolViewer() : nullptr;
    if (viewer == nullptr || GetCurrentTool() == nullptr) return cGZWin::OnLButtonDown(x, y, modifiers);
    if (ScrollerMovesView()) return true;
    mbToolButtonDown = true;
    ::OnMouseButton(*viewer, ToolMouseEvent{x, y, modifiers}, 1);
    return true;
}

bool cDDDTovaView::OnLButtonUp(int32_t x, int32_t y, uint32_t modifiers) {
    iLotView* lot = GetLotView();
    XViewer* viewer = lot != nullptr ? lot->GetToolViewer() : nullptr;
    const bool held = mbToolButtonDown;
    mbToolButtonDown = false;
    if (viewer == nullptr || GetCurrentTool() == nullptr || !held) return cGZWin::OnLButtonUp(x, y, modifiers);
    ::OnMouseUp(*viewer, ToolMouseEvent{x, y, modifiers});
    return true;
}

void cDDDTovaView::HandMoveToViewer(tova::HouseViewer& viewer, int32_t x, int32_t y) {
    // The cutaway follows the pointer, except while the edge scroller moves
    // the view: the rooms under a moving picture are not what is looked at.
    mPointerX = x;
    mPointerY = y;
    viewer.SetCutawayPointerSource([this](int32_t& px, int32_t& py) {
        if (mpScroller == nullptr || ScrollerMovesView() || !mbPointerOverLot) return false;
        px = mPointerX;
        py = mPointerY;
        return true;
    });
    viewer.OnMouseMove(x, y, mbToolButtonDown ? 1 : 0);
}

bool cDDDTovaView::ScrollerMovesView() const {
    const auto* edge = dynamic_cast<const EdgeDetectScroller*>(mpScroller.get());
    return edge != nullptr && edge->GetScrolling() != 0;
}

bool cDDDTovaView::OnMouseMove(int32_t x, int32_t y, uint32_t modifiers) {
    if (mpScroller && TovaViewPointerInWindow()) mpScroller->MouseMove(x, y, modifiers);
    // While the scroller moves the view the lot under the pointer slides
    // away: neither the viewer nor the tool hovers until it is still again.
    if (ScrollerMovesView()) return true;
    // A release that went to another window (the pie menu a press opened)
    // never reached the view: with the button up no drag goes on. (The
    // button's own state: the window manager's cursor refreshes carry none.)
    if (const platform::HostWindow* host = GZGetHostWindow(); host != nullptr && !host->IsKeyDown(1))
        mbToolButtonDown = false;
    // Shift and Alt together open the tile information under the mouse.
    const bool open = (modifiers & kGZModShift) != 0 && (modifiers & kGZModAlt) != 0;
    mGame.TileInfoAt(x, y, open);
    iLotView* lot = GetLotView();
    XViewer* viewer = lot != nullptr ? lot->GetToolViewer() : nullptr;
    // Moves over the view's own children (the control panel, the people
    // panel) reach it too: the lot is under the pointer only over the view
    // itself or the ground window the lot is drawn on.
    const cGZWinMgrW95* mgr = GZWinMgr();
    const cGZWin* over = mgr != nullptr ? mgr->GetMouseOver() : nullptr;
    mbPointerOverLot = mgr == nullptr || over == this || dynamic_cast<const cShellFlatView*>(over) != nullptr ||
                       mgr->GetCapture() == this;
    if (auto* house = dynamic_cast<tova::HouseViewer*>(viewer); house && mbPointerOverLot) {
        HandMoveToViewer(*house, x, y);
    } else if (house && house->SnapshotFrameShown()) {
        // Camera mode's frame leaves the lot with the pointer.
        house->ShowSnapshotFrame(false);
        house->InvalidateAll();
    }
    if (viewer == nullptr || GetCurrentTool() == nullptr) return cGZWin::OnMouseMove(x, y, modifiers);
    // A move with the button held is a drag.
    ::OnMouseMove(*viewer, ToolMouseEvent{x, y, modifiers}, mbToolButtonDown);
    return true;
}

bool cDDDTovaView::OnRButtonDown(int32_t x, int32_t y, uint32_t modifiers) {
    if (mpScroller && mpScroller->RightButtonDown(x, y, modifiers)) return true;
    return cGZWin::OnRButtonDown(x, y, modifiers);
}

bool cDDDTovaView::OnRButtonUp(int32_t x, int32_t y, uint32_t modifiers) {
    if (mpScroller && mpScroller->RightButtonUp(x, y, modifiers)) return true;
    return cGZWin::OnRButtonUp(x, y, modifiers);
}

bool cDDDTovaView::OnMouseEnter(int32_t x, int32_t y, cGZWin* previous) {
    mState.ToolMouseEnter();
    return cGZWin::OnMouseEnter(x, y, previous);
}

bool cDDDTovaView::OnMouseLeave(int32_t x, int32_t y, cGZWin* next) {
    mState.ToolMouseLeave();
    cGZWin* panel = mGame.ControlPanel();
    const bool toPanel = panel != nullptr && next != nullptr && (next == panel || next->IsDescendantOf(panel));
    if (mpScroller && next != this && !toPanel) mpScroller->Stop();
    return cGZWin::OnMouseLeave(x, y, next);
}

bool cDDDTovaView::HitTestPanels(int32_t x, int32_t y) const {
    // The view fills the screen, so its points are screen points.
    const auto over = [x, y](cGZWin* window) {
        return window != nullptr && window->IsVisibleUpward() && window->ContainsGlobalPoint(x, y);
    };
    if (over(mpPip)) return true;
    cGZWin* panel = mGame.ControlPanel();
    if (over(panel)) return true;
    // The view control stands beside the panel and takes only its slab.
    return over(mGame.ViewControl());
}

bool cDDDTovaView::OnKeyUp(uint32_t key, uint32_t modifiers) {
    mnRepeat = 0;
    if (mpScroller && mpScroller->KeyUp(key, modifiers)) return true;
    if (cTool* tool = GetCurrentTool(); tool != nullptr && tool->KeyUp(key, modifiers)) return true;
    return cGZWin::OnKeyUp(key, modifiers);
}

bool cDDDTovaView::OnChar(uint8_t raw) {
    const char c = MapCharacter(static_cast<char>(raw));
    switch (c) {
        case '+':
        case '=': mState.ZoomIn(true); return true;
        case '-':
        case '_': mState.ZoomOut(true); return true;
        case '1':
        case '2':
        case '3': mGame.SetViewSpeed(c - '0'); return true;
        case '`':
        case 'p':
        case '~': mGame.SetViewSpeed(0); return true;
        case 'z':
        case 'x':
            if (mState.GetMode() == CPState::kBuild || mState.GetMode() == CPState::kBuy)
                mGame.ClickPageButton(mState.GetMode(), c == 'z' ? -1 : 1);
            return true;
        default: break;
    }
    if (cTool* tool = GetCurrentTool(); tool != nullptr && tool->Char(static_cast<uint8_t>(c), 0, mnRepeat)) return true;
    switch (c) {
        case ',':
        case '<': mState.RotateLeft(true); return true;
        case '.':
        case '>': mState.RotateRight(true); return true;
        case 'a':
        case 's':
            if (!mbDemo) mGame.ToggleViewSwitch(c);
            return true;
        case 'q': mGame.Quit(); return true;
        case 't': ShowFpsText(!mbFpsShown); return true;
        case 'v': {
            StringSet texts;
            std::string caption = "Build Version", text;
            if (tova::LoadUIStringSet(154, "UIText", texts, false)) {
                if (const char* c12 = texts.GetString(12); c12 != nullptr && *c12 != '\0') caption = c12;
                if (const char* c11 = texts.GetString(11)) text = c11;
            }
            mGame.ShowBox(text + "\n" + kTovaViewBuildStamp, caption, 0);
            return true;
        }
        default: return cGZWin::OnChar(raw);
    }
}

bool cDDDTovaView::OnCommand(intptr_t code, intptr_t source) {
    if (code == kCmdScrapbook) {
        // One album window at a time.
        if (mbScrapbookOpen) return true;
        mbScrapbookOpen = true;
        mGame.OpenScrapbook(*this);
        mbScrapbookOpen = false;
        return true;
    }
    if (code == kCmdQuickTipsOff) {
        StringSet texts;
        std::string text, caption;
        if (tova::LoadUIStringSet(154, "UIText", texts, false)) {
            if (const char* t = texts.GetString(10)) text = t;
            if (const char* t = texts.GetString(9)) caption = t;
        }
        if (mGame.ShowBox(text, caption, 3) == kAnswerYes) mGame.QuickTipsOff();
        return true;
    }
    return cGZWin::OnCommand(code, source);
}

std::string cDDDTovaView::SnapshotName(const iMainViewGame::LocalTime& t, int32_t counter) {
    char name[64];
    if (counter == 0)
        std::snprintf(name, sizeof name, "%d%02d%02d_%02d%02d%02d.jpg", t.year, t.month, t.day, t.hour, t.minute,
                      t.second);
    else
        std::snprintf(name, sizeof name, "%d%02d%02d_%02d%02d%02d_%d.jpg", t.year, t.month, t.day, t.hour, t.minute,
                      t.second, counter);
    return name;
}

std::string cDDDTovaView::SaveSnapshotJpeg() {
    const iMainViewGame::LocalTime now = mGame.Now();
    // Two snapshots in one second keep both: the second gets a counter.
    std::string name = SnapshotName(now, 0);
    for (int32_t counter = 1; mGame.FileExists(name) && counter < 1000; ++counter) name = SnapshotName(now, counter);
    if (!mGame.WriteJpeg(name, false, 90)) {
        mGame.LogText("cannot write the snapshot " + name);
        return "";
    }
    return name;
}

std::string cDDDTovaView::CaptureScreen() {
    const iMainViewGame::LocalTime t = mGame.Now();
    char name[80];
    std::snprintf(name, sizeof name, "ScreenCap_%d%02d%02d_%02d%02d_%u.jpg", t.year, t.month, t.day, t.hour, t.minute,
                  mGame.MultimediaTime());
    if (!mGame.WriteJpeg(name, true, 100)) {
        mGame.LogText(std::string("cannot write the screen capture ") + name);
        return "";
    }
    return name;
}

cActionIcon* cDDDTovaView::GetActionIcon() {
    cActionIcon* icon = nullptr;
    if (!mSpareIcons.empty()) {
        icon = mSpareIcons.back();
        mSpareIcons.pop_back();
    } else {
        icon = new cActionIcon([this](int32_t person, int32_t action) { return mGame.CancelQueuedAction(person, action); },
                               [this] { return mGame.MultimediaTime(); });
        if (!AddChild(icon)) return nullptr;
        icon->Init();
    }
    mActiveIcons.push_back(icon);
    tova::PlayUISound("UI_queued");
    return icon;
}

void cDDDTovaView::QueueIconFlight(int32_t queueIndex, int32_t x, int32_t y) {
    mbFlightPending = true;
    mnFlightIndex = queueIndex;
    mnFlightX = x;
    mnFlightY = y;
    tova::PlayUISound("UI_queued");
}

// The entry's picture, or an empty cell where its target has none.
static void TovaViewSetIconEntry(cActionIcon& icon, const iMainViewGame::QueuedIcon& entry) {
    if (entry.picture != nullptr)
        icon.SetAction(entry.actionId, entry.personId, entry.cancelled, entry.picture, entry.title);
    else
        icon.SetAction(entry.actionId, entry.personId, entry.cancelled, kTovaViewIconCell, kTovaViewIconCell,
                       entry.title);
}

void cDDDTovaView::UpdateActionIcons() {
    if (mState.GetMode() != CPState::kLive) {
        for (cActionIcon* icon : mActiveIcons) icon->Hide();
        return;
    }
    for (cActionIcon* icon : mActiveIcons)
        if (!icon->IsSliding()) icon->Hide();
    const std::vector<iMainViewGame::QueuedIcon> queue = mGame.SelectedPersonQueue();
    std::vector<cActionIcon*> matched;
    for (size_t i = 0; i < queue.size(); ++i) {
        const iMainViewGame::QueuedIcon& entry = queue[i];
        cActionIcon* icon = nullptr;
        for (cActionIcon* active : mActiveIcons)
            if (active->GetActionId() == entry.actionId &&
                std::find(matched.begin(), matched.end(), active) == matched.end())
                icon = active;
        if (icon == nullptr) {
            icon = GetActionIcon();
            if (icon == nullptr) continue;
            TovaViewSetIconEntry(*icon, entry);
        } else if (icon->IsCancelled() != entry.cancelled) {
            // A cancelled action keeps its icon where it stands.
            const cRZRect at = icon->GetArea();
            const bool placed = icon->IsPlaced();
            TovaViewSetIconEntry(*icon, entry);
            if (placed) icon->PlaceAt(at.left, at.top);
        }
        if (mbFlightPending && mnFlightIndex == static_cast<int32_t>(i)) {
            icon->PlaceAt(mnFlightX - 16, mnFlightY - 16);
            mbFlightPending = false;
        }
        matched.push_back(icon);
    }
    // Icons of actions that left the queue wait among the spares.
    for (auto it = mActiveIcons.begin(); it != mActiveIcons.end();) {
        if (std::find(matched.begin(), matched.end(), *it) == matched.end()) {
            (*it)->Hide();
            mSpareIcons.push_back(*it);
            it = mActiveIcons.erase(it);
        } else {
            ++it;
        }
    }
    mActiveIcons = matched;
    for (size_t j = 0; j < mActiveIcons.size(); ++j) {
        cActionIcon* icon = mActiveIcons[j];
        const int32_t x = kTovaViewIconLeft + kTovaViewIconStep * static_cast<int32_t>(j), y = kTovaViewIconTop;
        if (!icon->IsPlaced()) icon->PlaceAt(x, y);
        else if (icon->GetArea().left != x || icon->GetArea().top != y) {
            if (!icon->IsSliding()) icon->SlideTo(x, y, cActionIcon::kDefaultSlideMs);
        }
        icon->StepSlide();
        icon->Show();
    }
}

void cDDDTovaView::ShowEventLog(bool shown) {
    if (mpEventLog == nullptr) {
        if (!shown) return;
        mpEventLog = new cEventLog();
        AddChild(mpEventLog);
        SetGameEventLog(mpEventLog);
    }
    if (shown) {
        mpEventLog->Show();
        mpEventLog->BringToFront();
    } else {
        mpEventLog->Hide();
    }
}

void cDDDTovaView::ToggleSecondEventLog(bool open) {
    if (open == (mpSecondEventLog != nullptr)) return;
    if (open) {
        mpSecondEventLog = new cEventLog();
        mpSecondEventLog->SetArea(10, 210, 360, 320);
        AddChild(mpSecondEventLog);
        mpSecondEventLog->Show();
        SetSecondEventLog(mpSecondEventLog);
    } else {
        SetSecondEventLog(nullptr);
        if (cGZWinMgrW95* mgr = GZWinMgr()) mgr->DestroyWin(mpSecondEventLog);
        mpSecondEventLog = nullptr;
    }
}

}  // namespace shell
