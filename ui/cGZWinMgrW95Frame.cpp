// The window manager's mouse-over tracking, tooltip state machine and the
// per-frame draw pass.
#include <algorithm>
#include <cmath>

#include "framework/TP.h"
#include "framework/cRZLock.h"
#include "platform/Clock.h"
#include "ui/GZMessageTypes.h"
#include "ui/cDefaultTTWindow.h"
#include "ui/cGZWin.h"
#include "ui/cGZWinMgrW95.h"
#include "ui/graphics/cGZBuffer.h"
#include "ui/graphics/cIGZWinGraphics.h"

// Decides each frame whether a tooltip shows, how far it has grown and where, then draws the
// window tree with the tip on top. A change of the window under the pointer goes through
// SwitchMouseOver, which sends leave and enter, swaps the tip window and moves the tip state on.
// Plot then lets UpdateToolTip advance that state by elapsed time before anything is drawn.
// mLastTipArea remembers where the tip last stood, so that whichever step takes it away can
// invalidate that part of the root.
void cGZWinMgrW95::InvalidateRootRect(const cRZRect& rect) {
    if (IsWin(mpRoot)) mpRoot->InvalidateRect(rect);
}

// mpToolTip holds a reference that is given up here, so a window stored in it must come with one
// to spend. The member changes before the release, so it never points at the window being let go.
void cGZWinMgrW95::SetToolTipWindow(cGZWin* tooltip) {
    cGZWin* old = mpToolTip;
    mpToolTip = tooltip;
    if (old) {
        if (IsWin(old)) old->SetAreaFromRect(old->GetArea(), 0.0f);
        old->Release();
    }
}

// The tip is built on first use and the manager keeps one reference. Each successful call adds
// another that the caller must release. After a failed Init nothing is stored, so the next call
// tries again.
cGZWin* cGZWinMgrW95::GetToolTipWin() {
    if (!mpSharedToolTip) {
        auto* tooltip = new cDefaultTTWindow;
        tooltip->AddRef();
        if (!tooltip->Init(cRZString("Your Message Here"))) {
            DestroyWin(tooltip);
            tooltip->Release();
            return nullptr;
        }
        mpSharedToolTip = tooltip;
    }
    mpSharedToolTip->AddRef();
    return mpSharedToolTip;
}

// A null message means no pointer event: the tip and its state change, but no leave or enter is
// sent.
void cGZWinMgrW95::SwitchMouseOver(cGZWin* window, const cGZMessage* message) {
    if (!IsWin(window)) window = nullptr;
    cGZWin* old = IsWin(mpMouseOver) ? mpMouseOver : nullptr;
    const int32_t x = message ? static_cast<int32_t>(message->a) : 0;
    const int32_t y = message ? static_cast<int32_t>(message->b) : 0;
    bool oldHadTip = false;
    if (old) {
        oldHadTip = old->TestFlag(kGZWinHasToolTip);
        // Root coordinates become window coordinates: a pointer at x 130 over a window whose left
        // edge is 100 gives 30.
        if (message)
            old->DoMessage({kGZMsgMouseLeave, x - old->GetScreenArea().left, y - old->GetScreenArea().top,
                            reinterpret_cast<intptr_t>(window)});
    }
    if (window && message && IsWin(window))
        window->DoMessage({kGZMsgMouseEnter, x - window->GetScreenArea().left, y - window->GetScreenArea().top,
                           reinterpret_cast<intptr_t>(old)});
    // The leave and enter handlers run arbitrary window code that may destroy the new window, so
    // it is looked up again before its flags are read.
    if (!IsWin(window)) window = nullptr;
    mbHadTip = window && window->TestFlag(kGZWinVisible) && window->TestFlag(kGZWinHasToolTip);
    const uint32_t now = platform::TimeMs();
    switch (mTTState) {
    case kTTDown:
        mTTState = kTTWaitingDown;
        break;
    case kTTMotoringUp:
        mTTState = kTTUp;
        break;
    case kTTUp:
        if (mbHadTip) {
            // With a tip already up, the next window's tip starts growing at once instead of
            // waiting out its delay.
            mTTState = kTTMotoringUp;
            mTTStartMotoringUpTime = now;
        } else if (!window || now - mTTStartWaitingTime > static_cast<uint32_t>(window->GetToolTipDelay())) {
            mTTState = kTTWaitingDown;
            InvalidateRootRect(mLastTipArea);
        }
        break;
    default:
        break;
    }
    if (oldHadTip && mbDrewTip) InvalidateRootRect(mLastTipArea);
    mpMouseOver = window;
    mTTStartWaitingTime = now;
    SetToolTipWindow(nullptr);
    if (mbHadTip) {
        cGZWin* tooltip = window->CreateToolTip();
        mpToolTip = tooltip;
        if (tooltip) {
            tooltip->SetAlwaysRedraw(true);
            window->GetToolTipPos(tooltip, false, mnTipX, mnTipY);
        }
    }
}

void cGZWinMgrW95::TrackMouse(cGZWin* window, const cGZMessage& message) {
    if (window == mpMouseOver) return;
    SwitchMouseOver(window, &message);
}

// Unlike TrackMouse, this does not stop when the window is unchanged, so it also rebuilds the tip
// and restarts the wait for the same window.
void cGZWinMgrW95::ResetMouseOver(cGZWin* window) { SwitchMouseOver(window, nullptr); }

// Replaces the tip of the window under the mouse while leaving the state and its start times
// alone, so a tip that is up stays up with its new content.
void cGZWinMgrW95::RefreshToolTip() {
    if (!IsWin(mpMouseOver)) return;
    // The old tip may be larger than the new one: what it covered is drawn
    // again, and a window whose tip went leaves none behind.
    if (mbDrewTip) InvalidateRootRect(mLastTipArea);
    SetToolTipWindow(nullptr);
    mbHadTip = mpMouseOver->TestFlag(kGZWinVisible) && mpMouseOver->TestFlag(kGZWinHasToolTip);
    if (!mbHadTip) return;
    cGZWin* tooltip = mpMouseOver->CreateToolTip();
    mpToolTip = tooltip;
    if (tooltip == nullptr) return;
    tooltip->SetAlwaysRedraw(true);
    // A tip on screen stays where the pointer called it; its size may have
    // changed with its text.
    const bool shown = mTTState == kTTMotoringUp || mTTState == kTTUp;
    mpMouseOver->GetToolTipPos(tooltip, shown, mnTipX, mnTipY);
}

// UpdateToolTip has no step out of kTTDown, so the tip stays away while the pointer rests;
// SwitchMouseOver turns the state back to waiting.
void cGZWinMgrW95::HideToolTip() {
    mTTState = kTTDown;
    if (mbDrewTip) InvalidateRootRect(mLastTipArea);
    SetToolTipWindow(nullptr);
}

bool cGZWinMgrW95::UpdateToolTip() {
    cGZWin* tooltip = mpToolTip;
    if (!IsWin(tooltip)) return false;
    const uint32_t now = platform::TimeMs();
    cGZWin* over = IsWin(mpMouseOver) ? mpMouseOver : nullptr;
    if (over && over->TestFlag(kGZWinHasToolTip)) {
        if (mTTState == kTTWaitingDown && now - mTTStartWaitingTime >= static_cast<uint32_t>(over->GetToolTipDelay())) {
            mTTState = kTTMotoringUp;
            mTTStartMotoringUpTime = now;
            // The position is asked for again because the pointer may have moved within the window
            // during the delay.
            over->GetToolTipPos(tooltip, true, mnTipX, mnTipY);
        } else if (mTTState == kTTUp && !tooltip->TestFlag(kGZWinToolTipNoLimit) &&
                   now - mTTStartWaitingTime > kToolTipLimitMs) {
            // The wait time was restarted when the tip reached full size or the pointer changed
            // windows, so the limit counts from then: 5000 ms still shows, 5001 does not.
            mTTState = kTTDown;
            InvalidateRootRect(mLastTipArea);
        }
    } else if (mTTState == kTTUp) {
        const uint32_t delay = over ? static_cast<uint32_t>(over->GetToolTipDelay()) : 0;
        if (now - mTTStartWaitingTime >= delay) {
            mTTState = kTTWaitingDown;
            mTTStartWaitingTime = now;
            InvalidateRootRect(mLastTipArea);
        }
    }

    const int32_t fullW = tooltip->Width(), fullH = tooltip->Height();
    cRZRect rect{mnTipX, mnTipY, mnTipX + fullW, mnTipY + fullH};
    bool draw = false;
    float fraction = 1.0f;
    if (mTTState == kTTMotoringUp) {
        const uint32_t elapsed = now - mTTStartMotoringUpTime;
        const int32_t grow = over ? over->GetToolTipGrowTime() : 150;
        if (grow != 0 && elapsed < static_cast<uint32_t>(grow)) {
            fraction = static_cast<float>(elapsed) / static_cast<float>(grow);
            // The bottom edge stays put and the top rises. With height 40, grow time 200 and 50 ms
            // elapsed, the fraction is 0.25 and h is 10. At 0 ms h is 0, so the tip stays hidden
            // for that frame.
            const int32_t h = static_cast<int32_t>(fullH * fraction + 0.5f);
            rect.top = rect.bottom - h;
            draw = h > 0;
        } else {
            mTTState = kTTUp;
            mTTStartWaitingTime = now;
            draw = true;
        }
    } else if (mTTState == kTTUp) {
        draw = true;
    }
    if (!draw) {
        tooltip->Hide();
        return false;
    }
    tooltip->Show();
    mTipFullArea = {mnTipX, mnTipY, mnTipX + fullW, mnTipY + fullH};
    int32_t dx = 0, dy = 0;
    if (mTipFullArea.left < 0) dx = -mTipFullArea.left;
    if (mTipFullArea.top < 0) dy = -mTipFullArea.top;
    if (IsWin(mpRoot)) {
        // A tip from 750 to 850 in a root 800 wide gets dx -51 and ends at 699 to 799. For a tip
        // too wide for the root, this overrides the left-edge shift.
        if (mTipFullArea.right > mpRoot->Width()) dx = mpRoot->Width() - 1 - mTipFullArea.right;
        if (mTipFullArea.bottom > mpRoot->Height()) dy = mpRoot->Height() - 1 - mTipFullArea.bottom;
    }
    mTipFullArea = {mTipFullArea.left + dx, mTipFullArea.top + dy, mTipFullArea.right + dx, mTipFullArea.bottom + dy};
    // The shift comes from the full area, so a growing tip does not jump sideways or up as it gets
    // taller.
    rect = {rect.left + dx, rect.top + dy, rect.right + dx, rect.bottom + dy};
    tooltip->SetAreaFromRect(rect, mTTState == kTTMotoringUp ? fraction : 1.0f);
    const cRZRect screen = tooltip->GetScreenArea();
    if (screen.left != mLastTipArea.left || screen.top != mLastTipArea.top || screen.right != mLastTipArea.right ||
        screen.bottom != mLastTipArea.bottom) {
        mLastTipArea = screen;
        InvalidateRootRect(mLastTipArea);
    }
    return true;
}

void cGZWinMgrW95::DrawToolTip() {
    cGZWin* tooltip = mpToolTip;
    cGZBuffer* target = IsWin(mpRoot) ? mpRoot->GetDrawBuffer() : nullptr;
    if (!IsWin(tooltip) || !target) return;
    // A tip without its own buffer borrows the root's for this one update and gives it back;
    // otherwise it draws into its own and is composited.
    if (!tooltip->GetOwnBuffer()) {
        tooltip->SetDrawBuffer(target);
        tooltip->UpdateBufferAreas();
        tooltip->Update(true);
        tooltip->SetDrawBuffer(nullptr);
    } else {
        tooltip->Update(true);
        tooltip->Composite(*target, tooltip->GetScreenArea());
    }
    tooltip->Invalidate();
    mbDrewTip = true;
    mbTipDrawnThisFrame = true;
    // UpdateToolTip reads the tip's current size as its full size, so a partly grown tip gets its
    // full area back. Left at 10 of 40, the next frame would grow from 10.
    if (mTTState == kTTMotoringUp && !dynamic_cast<cDefaultTTWindow*>(tooltip))
        tooltip->SetArea(mTipFullArea.left, mTipFullArea.top, mTipFullArea.right, mTipFullArea.bottom);
}

void cGZWinMgrW95::LiveWinPass() {
    std::vector<cGZWin*> windows;
    {
        // The lock is held through the whole walk, so no window can leave the registry on another
        // thread while its pointer is in use.
        cRZLock lock(mSection);
        windows.reserve(mRegistry.size());
        for (const cGZWin* w : mRegistry) windows.push_back(const_cast<cGZWin*>(w));
        for (cGZWin* w : windows) {
            if (!w->TestFlag(kGZWinAlwaysRedraw)) continue;
            if (w->GetParent() && w->GetParent()->TestFlag(kGZWinAlwaysRedraw)) continue;
            if (!w->IsVisibleUpward()) continue;
            // Windows whose topmost ancestor is not the root, such as a detached tree, are
            // skipped.
            const cGZWin* top = w;
            while (top->GetParent()) top = top->GetParent();
            if (top != mpRoot) continue;
            w->AddDirtyRect(w->GetScreenArea(), true);
        }
    }
}

void cGZWinMgrW95::Plot() {
    TP::Get().AddSample("FW::Plot");
    const bool draw = UpdateToolTip();
    cIGZWinGraphics* graphics = GZGetWinGraphics();
    // mpToolTip may be null or stale unless UpdateToolTip returned true, so draw must be tested
    // first.
    if (draw && graphics && graphics->HasPresenter()) graphics->AddScreenDirtyRect(mpToolTip->GetScreenArea());
    if (IsWin(mpConsole) && mpConsole->TestFlag(kGZWinVisible)) mpConsole->BringToFront();
    if (!mbAlwaysRedrawOff) LiveWinPass();
    if (IsWin(mpRoot)) mpRoot->Update(true);
    if (draw)
        DrawToolTip();
    else
        mbTipDrawnThisFrame = false;
}
