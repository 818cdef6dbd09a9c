// The main view's drawing: the frame step, the frame rate, the paused
// banner, the scroll anchor and the queued actions' icons.
#include "shell/cDDDTovaView.h"

#include <algorithm>
#include <cstdio>

#include "gamedata/FrameClock.h"
#include "shell/CPState.h"
#include "shell/ScrollingStrategy.h"
#include "shell/cActionIcon.h"
#include "shell/cScrollAnchor.h"
#include "simulation/SoundPlayer.h"
#include "ui/cGZWinMgrW95.h"
#include "ui/cRZCursorManager.h"
#include "ui/graphics/cGZBuffer.h"
#include "ui/graphics/cIGZFont.h"
#include "windows/cTutorialIcon.h"

namespace shell {

namespace {

// Advances the game by one step and prepares what lies over the lot for drawing. Step runs the
// tool, simulation and camera and asks for a redraw; RunDrawWork then updates the banner, frame
// times and action icons. That work belongs once to each frame: DrawChanges may do it early and
// set mbDrawWorkDone, and Draw does it otherwise. RunFrame stamps the frames, and Step turns the
// stamps into the rate shown.
constexpr int32_t kTovaViewBannerTop = 20;
constexpr intptr_t kTovaViewBannerTimer = 1;
// The hourglass of the program's cursor table.
constexpr int32_t kTovaViewBusyCursor = 3;
// Icon j stands at 32 + 50 * j, so the first three are at 32, 82 and 132; a cell 45 wide leaves a
// gap of 5.
constexpr int32_t kTovaViewIconLeft = 32, kTovaViewIconStep = 50, kTovaViewIconTop = 32, kTovaViewIconCell = 45;

// The paused banner: the text in the banner font, on nothing.
class TovaViewBanner : public cGZWin {
public:
    // Font and text are held by reference, so a later change to either shows at the next draw.
    // Both must outlive the banner.
    TovaViewBanner(cIGZFont*& font, const std::string& text) : mpFont(font), mText(text) {}
    bool Draw(bool) override {
        cGZBuffer* buffer = GetDrawBuffer();
        if (buffer == nullptr || mpFont == nullptr) return true;
        // The colour is set on the font object itself, so it is put back for whoever draws with
        // that font next.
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

}  // namespace

void cDDDTovaView::Step() {
    HideToolTipOfLeftTool();
    mGame.StepTool();
    // A Step that arrives from inside the simulation frame, or while a dialog is up, skips the
    // simulation but still does the rest.
    if (!mbSimulating && !mbDialogUp) {
        mbSimulating = true;
        mGame.RunSimulationFrame();
        mbSimulating = false;
    }
    // Once per frame: a tutorial waiting on an event hears of it here.
    mGame.PollTutorial();
    mGame.StepStalkerCamera();
    mGame.RequestRedraw();
    mFpsTimer.Accumulate(static_cast<int32_t>(FrameClock::Global().GetTime()));
    // The rate is taken even while the text is hidden; SetFpsText drops it then, but the stamps
    // are still cleared.
    if (mFpsTimer.TakeStep() != 0) {
        char text[64];
        std::snprintf(text, sizeof text, "FPS: %3.1lf", TakeFrameRate());
        SetFpsText(text);
    }
}

void cDDDTovaView::PushFrameTime(uint32_t ms) {
    if (mFrameTimes.size() >= kFrameTimes) mFrameTimes.pop_front();
    mFrameTimes.push_back(ms);
}

// Intervals over elapsed time: 11 stamps spanning 500 ms give 10 * 1000 / 500 = 20. Fewer than two
// stamps, or equal first and last ones, give 0 and avoid a division by zero. Clearing makes each
// reading cover just the frames since the one before.
double cDDDTovaView::TakeFrameRate() {
    double rate = 0;
    if (mFrameTimes.size() >= 2 && mFrameTimes.back() != mFrameTimes.front())
        rate = static_cast<double>(mFrameTimes.size() - 1) * 1000.0 /
               static_cast<double>(mFrameTimes.back() - mFrameTimes.front());
    mFrameTimes.clear();
    return rate;
}

void cDDDTovaView::RunFrame() {
    PushFrameTime(mGame.MultimediaTime());
    if (mpScroller) mpScroller->PreDrawStep();
    UpdateActionIcons();
    if (mpTutorialIcon != nullptr) mpTutorialIcon->Step();
    if (mpScroller) mpScroller->PostDrawStep();
}

bool cDDDTovaView::Draw(bool) {
    // When DrawChanges did the work but then fell back to a whole frame, doing it again would
    // stamp the frame and step the icons twice.
    if (!mbDrawWorkDone) RunDrawWork();
    mbDrawWorkDone = false;
    mRedrawn.whole = true;
    // What the next frame tells its changes from.
    mLastFront = TakeFrontWindows();
    return true;
}

void cDDDTovaView::RunDrawWork() {
    mbPainted = true;
    if (mpScroller) mpScroller->Enable();
    DrawBanner();
    // Keeps a draw started from within RunFrame from running it a second time.
    if (!mbDrawing) {
        mbDrawing = true;
        RunFrame();
        mbDrawing = false;
    }
    if (mbCapturing) CaptureScreen();
    // The busy cursor lasts until the next draw, which brings back the cursor saved by
    // SetBusyCursor.
    if (mbBusyCursor) {
        mbBusyCursor = false;
        if (cGZWinMgrW95* mgr = GZWinMgr()) {
            mgr->SetOverrideCursor(nullptr, true);
            mgr->ApplyCursor(mpCursorBeforeBusy, this);
        }
        mpCursorBeforeBusy = nullptr;
    }
}

void cDDDTovaView::SetBusyCursor() {
    cGZWinMgrW95* mgr = GZWinMgr();
    cRZCursorManager* cursors = mgr != nullptr ? mgr->GetCursorManager() : nullptr;
    cRZCursor* busy = cursors != nullptr ? cursors->GetCursor(kTovaViewBusyCursor) : nullptr;
    if (busy == nullptr) return;
    // Saved on the first call only; a repeated call would otherwise save the busy cursor as the
    // one to return to.
    if (!mbBusyCursor) mpCursorBeforeBusy = mgr->GetCurrentCursor();
    mbBusyCursor = true;
    mgr->SetOverrideCursor(busy, true);
    mgr->ApplyCursor(busy, this);
}

void cDDDTovaView::SetPausedBanner(bool shown, bool withTimer) {
    cGZWinMgrW95* mgr = GZWinMgr();
    // An earlier timer is stopped first, or it would hide a banner shown after it was set.
    if (mbBannerTimer && mgr != nullptr) mgr->KillTimer(this);
    mbBannerTimer = shown && withTimer && mgr != nullptr;
    if (mbBannerTimer) mgr->SetTimer(this, static_cast<uint32_t>(mnBannerMs), kTovaViewBannerTimer);
    mbBannerShown = shown;
    if (!shown) mBannerArea = {};
    // On the first showing there may be no window yet; DrawBanner makes it once mbBannerShown is
    // set.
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
    // Hiding also kills the timer, so it does not fire again.
    SetPausedBanner(false, false);
    return true;
}

// Measured anew at each draw, so the banner stays centred when the view or text changes. In a view
// 800 wide, a text 200 wide spans 300 to 500.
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
        // Words written on the lot: a press there is the lot's.
        mpBanner->SetFlag(kGZWinEnabled, false);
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
        // A mark drawn on the lot: a press there is the lot's.
        mpAnchor->SetFlag(kGZWinEnabled, false);
    }
    // If the anchor refuses the place, it is left as it was, shown or hidden.
    if (!mpAnchor->PlaceAt(x, y)) return;
    mpAnchor->Show();
    mpAnchor->BringToFront();
}

bool cDDDTovaView::IsAnchorShown() const { return mpAnchor != nullptr && mpAnchor->TestFlag(kGZWinVisible); }

// Spares are already children of the view and initialised, so they are simply taken back. The
// result is null when a new icon cannot be added, and callers must check.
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

// Remembers one starting point until UpdateActionIcons meets that queue index; a second call
// before then replaces the first.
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

// Matches the queue to the icons by action id, retires the unmatched ones and moves the rest
// towards their slots. Outside live mode the icons are hidden but stay active, so they can be
// matched again on return.
void cDDDTovaView::UpdateActionIcons() {
    if (mState.GetMode() != CPState::kLive) {
        for (cActionIcon* icon : mActiveIcons) icon->Hide();
        return;
    }
    // An icon that stays is left shown: hiding and showing it again every
    // frame would have the whole view drawn anew each time. Those whose
    // action left are hidden below.
    const std::vector<iMainViewGame::QueuedIcon> queue = mGame.SelectedPersonQueue();
    std::vector<cActionIcon*> matched;
    for (size_t i = 0; i < queue.size(); ++i) {
        const iMainViewGame::QueuedIcon& entry = queue[i];
        cActionIcon* icon = nullptr;
        // An icon already taken is passed over, so two entries with the same action id get an icon
        // each.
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
            // The place is noted before the entry is set anew and restored after it, so the icon
            // does not jump to its slot.
            const bool placed = icon->IsPlaced();
            TovaViewSetIconEntry(*icon, entry);
            if (placed) icon->PlaceAt(at.left, at.top);
        }
        if (mbFlightPending && mnFlightIndex == static_cast<int32_t>(i)) {
            // A flight from (200, 150) starts the icon at (184, 134); being placed but not in its
            // slot, it slides there below.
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
    // Same icons, now in queue order, which the slot numbers below rely on.
    mActiveIcons = matched;
    for (size_t j = 0; j < mActiveIcons.size(); ++j) {
        cActionIcon* icon = mActiveIcons[j];
        const int32_t x = kTovaViewIconLeft + kTovaViewIconStep * static_cast<int32_t>(j), y = kTovaViewIconTop;
        // An unplaced icon goes straight to its slot. When the first action leaves, the icon at 82
        // slides to 32; a slide under way is not begun again each frame.
        if (!icon->IsPlaced()) icon->PlaceAt(x, y);
        else if (icon->GetArea().left != x || icon->GetArea().top != y) {
            if (!icon->IsSliding()) icon->SlideTo(x, y, cActionIcon::kDefaultSlideMs);
        }
        icon->StepSlide();
        icon->Show();
    }
}

}  // namespace shell
