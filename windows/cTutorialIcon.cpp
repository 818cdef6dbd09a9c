/*
 * Moves and draws a small icon window that flies between a home corner and a target window.
 * FlyToWindow and FlyHomeFrom just set a starting state; Step, called repeatedly, turns it into a
 * timed flight, moves the four edges along their ramps and finishes the flight. The target is held
 * by reference from FlyToWindow until arrival, a new target, Shutdown or destruction. While a
 * flight is pending or running, Draw shows an outline instead of the picture, and clicks do
 * nothing.
 */
#include "windows/cTutorialIcon.h"

#include <algorithm>
#include <cmath>

#include "platform/Clock.h"
#include "ui/cGZWinMgrW95.h"
#include "ui/graphics/cGZBuffer.h"
#include "windows/iTutorialSource.h"

namespace windows {

namespace {

// A screen rectangle in the icon's parent's coordinates.
cRZRect TutorialIconLocal(const cGZWin* parent, const cRZRect& screen) {
    if (parent == nullptr) return screen;
    const cRZRect& origin = parent->GetScreenArea();
    return {screen.left - origin.left, screen.top - origin.top, screen.right - origin.left,
            screen.bottom - origin.top};
}

}  // namespace

cTutorialIcon::cTutorialIcon(iTutorialSource& source) : mSource(source) {}

cTutorialIcon::~cTutorialIcon() {
    if (mpStrip != nullptr) mpStrip->Release();
    if (mpTarget != nullptr) mpTarget->Release();
}

void cTutorialIcon::SetAnchor(int32_t right, int32_t top) {
    mnAnchorRight = right;
    mnAnchorTop = top;
    UpdateHome();
}

void cTutorialIcon::UpdateHome() {
    // The anchor is the right edge, so a wider frame grows to the left: anchor 640 and width 45
    // give 595 to 640.
    mHome = {mnAnchorRight - mnFrameWidth, mnAnchorTop, mnAnchorRight, mnAnchorTop + mnFrameHeight};
}

bool cTutorialIcon::Init() {
    // The area and colour are set up once; a repeated Init goes straight to the base class.
    if (!TestFlag(kGZWinInitialised)) {
        UpdateHome();
        SetArea(mHome.left, mHome.top, mHome.right, mHome.bottom);
        SetFlag(kGZWinReorderable, false);
        SetFillColor(MakeColor(40, 40, 40));
    }
    return cGZWin::Init();
}

bool cTutorialIcon::Shutdown() {
    if (mpStrip != nullptr) mpStrip->Release();
    // Cleared so that the destructor does not release the same reference again.
    mpStrip = nullptr;
    if (mpTarget != nullptr) mpTarget->Release();
    mpTarget = nullptr;
    return cGZWin::Shutdown();
}

void cTutorialIcon::LoadPicture() {
    if (mpStrip != nullptr) mpStrip->Release();
    mpStrip = mSource.LoadTutorialPicture(kPictureId);
    if (mpStrip == nullptr) return;
    const int32_t w = mpStrip->Width(), h = mpStrip->Height();
    // A single 45-pixel frame stands alone; otherwise the strip is a
    // column of six.
    mnColumns = 1;
    // A strip 270 high gives six frames of 45, while one exactly 45 high is a single frame.
    mnRows = h == kDefaultFrame ? 1 : kDefaultRows;
    // At least one pixel, so that a tiny strip cannot give an empty frame.
    mnFrameWidth = std::max(1, w / mnColumns);
    mnFrameHeight = std::max(1, h / mnRows);
    UpdateHome();
    SetArea(mArea.left, mArea.top, mArea.left + mnFrameWidth, mArea.top + mnFrameHeight);
}

void cTutorialIcon::ShowForTutorial() {
    mnState = kIdle;
    // Four times -1 means that no dialog rectangle is remembered; FlyToWindow tests for it.
    mSaved = {-1, -1, -1, -1};
    if (!mSource.HasTutorialObject()) {
        Hide();
        return;
    }
    Show();
    LoadPicture();
    // LoadPicture may have changed the frame size and with it mHome, so the move comes after it.
    MoveTo(mHome);
}

void cTutorialIcon::MoveTo(const cRZRect& rect) {
    SetArea(rect.left, rect.top, rect.right, rect.bottom);
    Invalidate();
}

bool cTutorialIcon::AtHome() const {
    return mArea.left == mHome.left && mArea.top == mHome.top && mArea.right == mHome.right &&
           mArea.bottom == mHome.bottom;
}

void cTutorialIcon::FlyToWindow(cGZWin* target) {
    // The new reference is taken before the old one is dropped, so passing the current target
    // again cannot free it in between.
    if (target != nullptr) target->AddRef();
    if (mpTarget != nullptr) mpTarget->Release();
    mpTarget = target;
    // An icon away from its corner goes home first, and starts for the target from there.
    mnState = AtHome() ? kStartToTarget : kStartHomeFirst;
    // Flying home first starts from where the icon is when it is not
    // coming back from a dialog.
    if (mnState == kStartHomeFirst && mSaved.left == -1 && mSaved.right == -1) mSaved = mArea;
}

void cTutorialIcon::FlyHomeFrom(const cRZRect& rect) {
    // The given rectangle is in screen coordinates, while SetArea works in the parent's.
    mSaved = TutorialIconLocal(GetParent(), rect);
    Show();
    MoveTo(mSaved);
    mnState = kStartHome;
}

void cTutorialIcon::StartFlight(const cRZRect& from, const cRZRect& to) {
    const int32_t now = static_cast<int32_t>(platform::TimeMs());
    const int32_t a[4] = {from.left, from.top, from.right, from.bottom};
    const int32_t b[4] = {to.left, to.top, to.right, to.bottom};
    for (size_t i = 0; i < 4; ++i)
        mRamps[i].Init(static_cast<float>(a[i]), static_cast<float>(b[i]), static_cast<int32_t>(kFlightMs), now);
    // Set together with the ramps: Step ends the flight by this time and not by the ramps' values.
    mnFlightEnd = platform::TimeMs() + kFlightMs;
}

void cTutorialIcon::Step() {
    // The tutorial may end between the application's commands.
    if (mnState == kIdle && TestFlag(kGZWinVisible) && !mSource.HasTutorialObject()) Hide();
    switch (mnState) {
        case kStartToTarget: {
            // The target's place is read when the flight starts; without a target the icon flies
            // to its own home.
            const cRZRect to = mpTarget != nullptr ? TutorialIconLocal(GetParent(), mpTarget->GetScreenArea()) : mHome;
            StartFlight(mArea, to);
            mnState = kToTarget;
            break;
        }
        case kStartHome:
        case kStartHomeFirst:
            StartFlight(mSaved, mHome);
            // Both starts fly the same way home; the new state remembers whether a second flight
            // follows.
            mnState = mnState == kStartHome ? kHome : kHomeThenTarget;
            break;
        default: break;
    }
    // The signed difference keeps the test right when the millisecond clock wraps around.
    const bool ended = static_cast<int32_t>(platform::TimeMs() - mnFlightEnd) >= 0;
    if (mnState == kToTarget && ended) {
        Hide();
        mnState = kIdle;
        if (mpTarget != nullptr) {
            cGZWinMgrW95* mgr = GZWinMgr();
            // The reference keeps the object alive, but the window may have left the manager
            // during the flight; then it is not shown.
            if (mgr == nullptr || mgr->IsWin(mpTarget)) mpTarget->Show();
            mpTarget->Release();
            mpTarget = nullptr;
        }
        return;
    }
    if ((mnState == kHome || mnState == kHomeThenTarget) && ended) {
        // Sets the exact home rectangle, since the last ramp step may have stopped short of it and
        // AtHome compares all four edges.
        MoveTo(mHome);
        mSaved = {-1, -1, -1, -1};
        // After a detour the next Step begins the flight to the target.
        mnState = mnState == kHome ? kIdle : kStartToTarget;
        return;
    }
    if (mnState == kIdle) return;
    const uint32_t now = platform::TimeMs();
    // Rounds down, also for negative coordinates, so edges left of or above the parent's origin
    // move as evenly as the others.
    const auto edge = [&](size_t i) { return static_cast<int32_t>(std::floor(mRamps[i].GetValue(now))); };
    MoveTo({edge(0), edge(1), edge(2), edge(3)});
}

bool cTutorialIcon::OnLButtonDown(int32_t, int32_t, uint32_t) {
    if (mnState == kIdle) mSource.RunTutorialBehaviour("show situation info");
    return true;
}

bool cTutorialIcon::OnRButtonDown(int32_t, int32_t, uint32_t) { return true; }

bool cTutorialIcon::Draw(bool) {
    cGZBuffer* buffer = GetDrawBuffer();
    if (buffer == nullptr) return false;
    const cRZRect& area = mBufferArea;
    if (mpStrip == nullptr || mnState != kIdle) {
        // A three-pixel outline: black, white inside it, black inside that.
        const uint32_t colours[3] = {MakeColor(0, 0, 0), MakeColor(255, 255, 255), MakeColor(0, 0, 0)};
        // Each ring lies one pixel further in. A rectangle too small for all three stops at the
        // first ring that would be empty.
        for (int32_t i = 0; i < 3; ++i) {
            const cRZRect r{area.left + i, area.top + i, area.right - i, area.bottom - i};
            if (r.right - r.left <= 0 || r.bottom - r.top <= 0) break;
            buffer->FillRect(colours[i], {r.left, r.top, r.right, r.top + 1}, &area);
            buffer->FillRect(colours[i], {r.left, r.bottom - 1, r.right, r.bottom}, &area);
            buffer->FillRect(colours[i], {r.left, r.top, r.left + 1, r.bottom}, &area);
            buffer->FillRect(colours[i], {r.right - 1, r.top, r.right, r.bottom}, &area);
        }
        return true;
    }
    // The blit needs the lock; if it fails, nothing has been drawn and there is nothing to unlock.
    if (!buffer->Lock(cGZBuffer::kLockBlit)) return false;
    const cRZRect source{mnColumn * mnFrameWidth, mnRow * mnFrameHeight, (mnColumn + 1) * mnFrameWidth,
                         (mnRow + 1) * mnFrameHeight};
    buffer->Blit(*mpStrip, source, {area.left, area.top, area.left + mnFrameWidth, area.top + mnFrameHeight}, &area);
    buffer->Unlock(cGZBuffer::kLockBlit);
    return true;
}

}  // namespace windows
