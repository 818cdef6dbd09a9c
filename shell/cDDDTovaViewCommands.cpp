// The main view's commands: the album and quick-tips commands, snapshots
// and screen captures, the event logs, the frame-rate text and the
// objects' show-object requests.
#include "shell/cDDDTovaView.h"

#include <cstdio>

#include "gamedata/UIStrings.h"
#include "resfile/StringSet.h"
#include "shell/CPState.h"
#include "shell/cEventLog.h"
#include "simulation/SoundPlayer.h"
#include "ui/cGZWinMgrW95.h"
#include "ui/controls/cGZWinText.h"
#include "ui/controls/cIGZWinCtrlMgr.h"
#include "windows/cWinPictureInPicture.h"

namespace shell {

namespace {
// Carries out what the game and the player ask of the main view. The frame-rate text and the first
// event log are made when first shown and afterwards only hidden, while the second log is
// destroyed on closing. Object requests are turned into one plain record, which then either moves
// the view or drives the inset window. Snapshots and captures are written through the game
// interface and give back the file name, or an empty string on failure.
constexpr int32_t kTovaViewFpsMargin = 3;
// Below the panel's top edge: the panel's upper slab is see-through there.
constexpr int32_t kTovaViewFpsBelowPanel = 47;
}  // namespace

// Hiding puts the text back to "Unknown", so the next showing starts with that until a new rate is
// measured. The flag is set first because SetFpsText ignores calls while the text is hidden.
void cDDDTovaView::ShowFpsText(bool shown) {
    mbFpsShown = shown;
    if (!shown) {
        mFpsText = "Unknown";
        if (mpFpsWindow != nullptr) mpFpsWindow->Hide();
        return;
    }
    // Without a window manager nothing draws, nor frees the tree's windows.
    if (mpFpsWindow == nullptr && GZWinMgr() != nullptr) {
        auto* window = new cGZWinText();
        window->SetId(static_cast<uint32_t>(-1));
        // A refused window has no parent to free it, so it is deleted here and the next showing
        // tries again.
        if (!AddChild(window)) {
            delete window;
            return;
        }
        window->Init();
        cIGZWinCtrlMgr* controls = GetWinCtrlMgr();
        if (cIGZFont* font = controls ? controls->GetFont(cIGZWinCtrlMgr::kFontLabel) : nullptr) window->SetFont(font);
        window->SetTextFlag(cGZWinText::kFlagWrap, false);
        window->SetTextColor(MakeColor(255, 255, 255));
        mpFpsWindow = window;
    }
    if (mpFpsWindow == nullptr) return;
    mpFpsWindow->Show();
    mpFpsWindow->BringToFront();
    SetFpsText(mFpsText);
}

// Pins the text by its lower right corner, so it grows to the left. With a view 600 high and no
// panel the bottom is 597; with the panel's top at 450 it is 447 for Asian languages and 497
// otherwise.
void cDDDTovaView::SetFpsText(const std::string& text) {
    if (!mbFpsShown || mpFpsWindow == nullptr) return;
    mFpsText = text;
    mpFpsWindow->SetText(cRZString(text.c_str()));
    // The size must follow the new text before Width() and Height() are used for the area below.
    mpFpsWindow->SizeToText();
    int32_t bottom = Height() - kTovaViewFpsMargin;
    cGZWin* panel = mGame.ControlPanel();
    if (!mState.GetPanelHidden() && panel != nullptr) {
        int32_t panelX = 0, panelTop = 0, viewX = 0, viewY = 0;
        panel->LocalToGlobal(panelX, panelTop);
        LocalToGlobal(viewX, viewY);
        // Both origins are global here; their difference is the panel's top in the view's own
        // coordinates.
        panelTop -= viewY;
        bottom = mState.IsAsianLanguage() ? panelTop - kTovaViewFpsMargin : panelTop + kTovaViewFpsBelowPanel;
    }
    const int32_t right = Width() - kTovaViewFpsMargin;
    mpFpsWindow->SetArea(right - mpFpsWindow->Width(), bottom - mpFpsWindow->Height(), right, bottom);
}

// A framing request counts as handled even when the object cannot be framed; the player then hears
// the error sound. False means there is no inset window or it declined the object.
bool cDDDTovaView::ShowObjectHighlight(const ObjectHighlight& request) {
    if (request.frame) {
        if (!mGame.FrameObject(request.object)) Error();
        return true;
    }
    if (mpPip == nullptr) return false;
    // An object of zero or less asks for the inset to go away.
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

void cDDDTovaView::Error() { tova::PlayUISound("UI_error"); }

void cDDDTovaView::ShowPanel() {
    if (mState.GetPanelHidden()) mState.SetPanelHidden(false, false);
}

bool cDDDTovaView::OnCommand(intptr_t code, intptr_t source) {
    if (code == kCmdScrapbook) {
        // One album window at a time.
        if (mbScrapbookOpen) return true;
        // Set for the length of the call, so a second album command arriving meanwhile is
        // swallowed and opens nothing.
        mbScrapbookOpen = true;
        mGame.OpenScrapbook(*this);
        mbScrapbookOpen = false;
        return true;
    }
    if (code == kCmdQuickTipsOff) {
        StringSet texts;
        std::string text, caption;
        // If the set or one of its strings cannot be loaded, the question is still asked, with
        // that text left empty.
        if (tova::LoadUIStringSet(154, "UIText", texts, false)) {
            if (const char* t = texts.GetString(10)) text = t;
            if (const char* t = texts.GetString(9)) caption = t;
        }
        if (mGame.ShowBox(text, caption, 3) == kAnswerYes) mGame.QuickTipsOff();
        return true;
    }
    return cGZWin::OnCommand(code, source);
}

// For 7 March 2004, 09:05:02, counter 0 gives 20040307_090502.jpg and counter 2 gives
// 20040307_090502_2.jpg.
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
    // The time was read once, so the tries share one stamp and differ in the counter alone, which
    // goes no higher than 999.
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
    // The clock value at the end tells captures within one minute apart; RunDrawWork makes one at
    // every pass while capturing is on.
    std::snprintf(name, sizeof name, "ScreenCap_%d%02d%02d_%02d%02d_%u.jpg", t.year, t.month, t.day, t.hour, t.minute,
                  mGame.MultimediaTime());
    if (!mGame.WriteJpeg(name, true, 100)) {
        mGame.LogText(std::string("cannot write the screen capture ") + name);
        return "";
    }
    return name;
}

void cDDDTovaView::ShowEventLog(bool shown) {
    if (mpEventLog == nullptr) {
        // Hiding a log that was never shown must not create one.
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
    // The pointer itself is the open state, so asking for the state already in force does nothing.
    if (open == (mpSecondEventLog != nullptr)) return;
    if (open) {
        mpSecondEventLog = new cEventLog();
        mpSecondEventLog->SetArea(10, 210, 360, 320);
        AddChild(mpSecondEventLog);
        mpSecondEventLog->Show();
        SetSecondEventLog(mpSecondEventLog);
    } else {
        // Unregistered before it is destroyed, so the registration never points at a dead window.
        SetSecondEventLog(nullptr);
        if (cGZWinMgrW95* mgr = GZWinMgr()) mgr->DestroyWin(mpSecondEventLog);
        mpSecondEventLog = nullptr;
    }
}

}  // namespace shell
