/*
 * Keeps the register of living windows, routes input to them, runs modal loops and delivers timers
 * and queued messages. Window pointers are mostly held without a reference, so IsWin and
 * IsLiveSerial tell whether one may still be used, often again after a handler has run. Posted
 * messages go through the platform's queue, which the modal loops drain, running a framework frame
 * when it is empty; QueueMessage fills a separate queue that DeliverQueued empties. Delivery may
 * be entered again from a handler, so its position lives in members, and mpDelivering names the
 * window being served.
 */
#include "ui/cGZWinMgrW95.h"

#include <algorithm>
#include <utility>
#include <cstdio>
#include <cstdlib>

#include "framework/cCheatCommandLine.h"
#include "framework/cGZCheatCodeManager.h"
#include "framework/cGZFrameWork.h"
#include "framework/cGZFrameWorkW95.h"
#include "framework/cRZLock.h"
#include "platform/Clock.h"
#include "platform/HostWindow.h"
#include "platform/MessageQueue.h"
#include "ui/GZHostWindow.h"
#include "ui/GZMessageTypes.h"
#include "ui/cDefaultTTWindow.h"
#include "ui/cGZWin.h"
#include "ui/cIGZUIApp.h"
#include "ui/cRZCursor.h"
#include "ui/cRZCursorManager.h"
#include "ui/graphics/cIGZWinGraphics.h"

namespace {

cGZWinMgrW95* gpWinMgr = nullptr;

// The value GZPrivateMessageOfType gives for type 16, so PostWinMessage(16, window, answer) ends
// that window's modal loop.
constexpr uint32_t kMsgEndModal = 0x700;
constexpr uint32_t kMsgDdeAck = 0x3E4;

bool TipsCheatCallback(cCheatCommandLine&, void* context) {
    auto* mgr = static_cast<cGZWinMgrW95*>(context);
    const cRZString text = mgr->GetTipsText();
    if (cIGZUIApp* app = GZGetUIApp()) app->ShowTextWindow(text.c_str(), "ToolTip Internal State");
    return true;
}

}  // namespace

uint32_t GZPrivateMessageOfType(uint32_t type) {
    switch (type) {
    case 1: return 0x600;
    case 2: return 0x601;
    case 3: return 0x500;
    case 5: return 0x100;
    case 6: return 0x101;
    case 7: return 0x201;
    case 8: return 0x204;
    case 11: return 0x202;
    case 12: return 0x205;
    case 13: return 0x200;
    case 15: return 0xA0;
    case 16: return 0x700;
    case 17: return 0x800;
    case 18: return 0x801;
    case 19: return 0x802;
    case 23: return 0x900;
    default: return 0;
    }
}

cGZWinMgrW95* GZWinMgr() { return gpWinMgr; }
cIGZKeyboard* GZKeyboard() { return gpWinMgr ? &gpWinMgr->GetKeyboard() : nullptr; }

// Managers stack: the newest answers GZWinMgr, and its destructor hands the place back to the one
// before.
cGZWinMgrW95::cGZWinMgrW95() : mpPrevious(gpWinMgr) { gpWinMgr = this; }

cGZWinMgrW95::~cGZWinMgrW95() {
    Shutdown();
    if (gpWinMgr == this) gpWinMgr = mpPrevious;
}

void cGZWinMgrW95::RegisterAsProvider() {
    cGZFrameWorkProviders providers = RZGetFrameWorkProviders();
    providers.windowManager = this;
    RZSetFrameWorkProviders(providers);
}

bool cGZWinMgrW95::Startup(cIGZFrameWork* framework) {
    mpFramework = framework;
    mpQueue = platform::MessageQueue::Current();
    if (!mpCursorManager) mpCursorManager = std::make_unique<cRZCursorManager>();
    mbStarted = true;
    return true;
}

bool cGZWinMgrW95::Shutdown() {
    if (mpCursorManager) {
        mpCursorManager->Shutdown();
        mpCursorManager.reset();
    }
    mpOverrideCursor = nullptr;
    mpCurrentCursor = nullptr;
    SetToolTipWindow(nullptr);
    if (IsWin(mpSharedToolTip)) DestroyWin(mpSharedToolTip);
    SetAttachedWin(nullptr);
    return true;
}

void cGZWinMgrW95::RegisterTipsCheat(cGZCheatCodeManager& manager) {
    manager.RegisterCheat("tips", &TipsCheatCallback, this, "Usage: tips");
}

cRZString cGZWinMgrW95::GetTipsText() const {
    static const char* const kNames[] = {"kTTDown\n", "kTTWaitingDown\n", "kTTMotoringUp\n", "kTTUp\n"};
    std::string text = mTTState >= 0 && mTTState <= 3 ? kNames[mTTState] : "Unknown!\n";
    char line[64];
    std::snprintf(line, sizeof line, "now = %d\n", static_cast<int32_t>(platform::TimeMs()));
    text += line;
    std::snprintf(line, sizeof line, "mTTStartWaitingTime = %d\n", static_cast<int32_t>(mTTStartWaitingTime));
    text += line;
    std::snprintf(line, sizeof line, "mTTStartMotoringUpTime = %d\n", static_cast<int32_t>(mTTStartMotoringUpTime));
    text += line;
    std::snprintf(line, sizeof line, "mHadTip = %d\n", mbHadTip ? 1 : 0);
    text += line;
    std::snprintf(line, sizeof line, "mDrewTip = %d\n", mbDrewTip ? 1 : 0);
    text += line;
    return cRZString(text.c_str());
}

// --- the registry -------------------------------------------------------------

bool cGZWinMgrW95::RegisterWin(cGZWin* window) {
    if (!window) return false;
    cRZLock lock(mSection);
    // Before Startup there is a single place, mpEarly, and a later early window takes it over.
    // Startup does not move it to the registry, so IsWin looks in both.
    if (!mbStarted) {
        mpEarly = window;
        return true;
    }
    return mRegistry.insert(window).second;
}

bool cGZWinMgrW95::UnregisterWin(cGZWin* window) {
    cRZLock lock(mSection);
    if (mRegistry.erase(window) > 0) return true;
    if (window && window == mpEarly) {
        mpEarly = nullptr;
        return true;
    }
    return false;
}

// Compares the address and does not read through it, so a pointer to a dead window may be asked
// about.
bool cGZWinMgrW95::IsWin(const cGZWin* window) {
    if (!window) return false;
    cRZLock lock(mSection);
    return window == mpEarly || mRegistry.count(window) > 0;
}

// IsWin goes first because GetSerial reads the window. The serial tells a new window from a dead
// one that had the same address.
bool cGZWinMgrW95::IsLiveSerial(const cGZWin* window, uint64_t serial) {
    return IsWin(window) && window->GetSerial() == serial;
}

cGZWin* cGZWinMgrW95::FindWinAt(int32_t x, int32_t y) { return mpRoot ? mpRoot->FindWinAt(x, y) : nullptr; }

// Must run while the window is still registered, since SetFocus tells a window of its lost focus
// only if IsWin holds. Timers and queued messages are left as they are; the serial check passes
// over them at delivery.
void cGZWinMgrW95::ForgetWindow(cGZWin* window) {
    if (mpCapture == window) mpCapture = nullptr;
    if (mpFocus == window) SetFocus(nullptr);
    if (mpMouseOver == window) mpMouseOver = nullptr;
    if (mpToolTip == window) SetToolTipWindow(nullptr);
    if (mpSharedToolTip == window) {
        mpSharedToolTip = nullptr;
        window->Release();
    }
    if (mpRedrawAfterModal == window) mpRedrawAfterModal = nullptr;
    if (mpAttached == window) SetAttachedWin(nullptr);
    if (mpModal == window) mpModal = nullptr;
    if (mpRoot == window) mpRoot = nullptr;
    if (mpConsole == window) mpConsole = nullptr;
}

bool cGZWinMgrW95::DestroyWin(cGZWin* window) {
    if (!IsWin(window)) return false;
    ForgetWindow(window);
    // A child's end is its parent's work; the steps below are for a window without a parent.
    if (cGZWin* parent = window->GetParent()) {
        if (!IsWin(parent)) return false;
        return parent->DeleteChild(window);
    }
    window->Shutdown();
    window->DeleteAllChildren();
    // Holders of counted references are told nothing: they are released
    // above; the window is dead for IsWin from here on, and its memory goes
    // with the last reference.
    UnregisterWin(window);
    // The reference taken and given back lets Release find the count at zero when nobody holds the
    // window. One still held lives on until its holder lets go.
    window->AddRef();
    window->Release();
    return true;
}

// --- focus and capture ----------------------------------------------------------

cGZWin* cGZWinMgrW95::SetFocus(cGZWin* window) {
    // A dead window changes nothing. The old focus is told first, while mpFocus still names it,
    // and the new one after the change. IsWin is asked again for the new window because the old
    // one's handler may have destroyed it.
    if (window && !IsWin(window)) return mpFocus;
    cGZWin* old = mpFocus;
    if (IsWin(old)) old->DoMessage({kGZMsgFocusLost, reinterpret_cast<intptr_t>(window), 0, 0});
    mpFocus = window;
    if (IsWin(window)) window->DoMessage({kGZMsgFocusGained, reinterpret_cast<intptr_t>(old), 0, 0});
    return mpFocus;
}

bool cGZWinMgrW95::SetCapture(cGZWin* window) {
    // The first holder keeps the capture: until it is released another request fails, the holder's
    // own included.
    if (mpCapture || !IsWin(window)) return false;
    mpCapture = window;
    return true;
}

bool cGZWinMgrW95::ReleaseCapture(cGZWin* window) {
    if (!window || mpCapture != window) return false;
    mpCapture = nullptr;
    return true;
}

void cGZWinMgrW95::SetEventPointer(int32_t x, int32_t y) {
    mbEventPointer = true;
    mnEventX = x;
    mnEventY = y;
}

void cGZWinMgrW95::GetCursorPos(int32_t& x, int32_t& y) const {
    x = y = 0;
    if (mbEventPointer) {
        x = mnEventX;
        y = mnEventY;
    } else if (platform::HostWindow* host = GZGetHostWindow()) {
        host->CursorPosition(x, y);
    }
    if (mpRoot) {
        // With a root 800 wide, 900 becomes 799 and -5 becomes 0. The max keeps the upper bound
        // from falling below 0 for an empty root, which std::clamp does not allow.
        x = std::clamp(x, 0, std::max(0, mpRoot->Width() - 1));
        y = std::clamp(y, 0, std::max(0, mpRoot->Height() - 1));
    }
}

// --- messages -----------------------------------------------------------------

bool cGZWinMgrW95::SendWinMessage(cGZWin* window, uint32_t type, intptr_t a, intptr_t b, intptr_t c) {
    if (!IsWin(window)) return false;
    return window->DoMessage({type, a, b, c});
}

void cGZWinMgrW95::QueueMessage(cGZWin* window, uint32_t type, intptr_t a, intptr_t b, intptr_t c) {
    // The serial is taken now, so a message outliving its window is dropped by DeliverQueued even
    // if a new window has the address.
    mQueue.push_back({window, IsWin(window) ? window->GetSerial() : 0, {type, a, b, c}});
}

platform::MessageQueue& cGZWinMgrW95::MainQueue() {
    if (!mpQueue) mpQueue = platform::MessageQueue::Current();
    return *mpQueue;
}

bool cGZWinMgrW95::PostWinMessage(uint32_t type, cGZWin* window, intptr_t lParam) {
    MainQueue().Post(GZPrivateMessageOfType(type), reinterpret_cast<intptr_t>(window), lParam);
    return true;
}

size_t cGZWinMgrW95::FlushInput() {
    MainQueue().RemoveInput();
    // Types 4 to 15 go and the rest keep their order. Messages already moved to mDelivery are not
    // touched.
    mQueue.erase(std::remove_if(mQueue.begin(), mQueue.end(),
                                [](const QueuedMessage& q) { return q.message.type >= 4 && q.message.type <= 15; }),
                 mQueue.end());
    return mQueue.size();
}

bool cGZWinMgrW95::RouteMessage(const cGZMessage& message) {
    if (!GZIsAppActive()) return false;
    const uint32_t type = message.type;
    // Keys go to the focus alone; a modal window gets them because RunModalLoop gives it the
    // focus.
    if (type == kGZMsgChar || type == kGZMsgKeyDown || type == kGZMsgKeyUp)
        return IsWin(mpFocus) && mpFocus->DoMessage(message);
    if (type < kGZMsgLButtonDown || type > kGZMsgNonClientMouseMove) return false;
    const bool leftDown = type == kGZMsgLButtonDown || type == kGZMsgLButtonDblClk;
    if (type == kGZMsgLButtonUp && std::exchange(mbSwallowLeftUp, false)) return true;
    if (leftDown && TakesSecondPress(message)) {
        // Its release must be dropped too, or a window would see a release without a press.
        mbSwallowLeftUp = true;
        return true;
    }
    if (leftDown) mbSwallowLeftUp = false;
    // True from a left press to its release while a dialog stands. RunModalLoop reads it to know
    // whether a release is still to come.
    if (IsWin(mpModal) && (leftDown || type == kGZMsgLButtonUp)) mbLeftPressInModal = leftDown;
    if (IsWin(mpModal) && leftDown) {
        ++mnModalPressSerial;
        mnModalPressTime = platform::TimeMs();
        mnModalPressX = static_cast<int32_t>(message.a);
        mnModalPressY = static_cast<int32_t>(message.b);
    }
    if (type == kGZMsgLButtonDown) {
        const bool tipShown = IsWin(mpToolTip) && mpToolTip->TestFlag(kGZWinVisible);
        if (!(tipShown && IsWin(mpMouseOver) && mpMouseOver->TestFlag(kGZWinKeepsToolTip))) HideToolTip();
    }
    // The capture takes the mouse ahead of the modal window and the tree, in its own coordinates:
    // a pointer at 130 over a window whose left is 100 arrives as 30.
    if (IsWin(mpCapture)) {
        cGZWin* capture = mpCapture;
        cGZMessage local = message;
        local.a = message.a - capture->GetScreenArea().left;
        local.b = message.b - capture->GetScreenArea().top;
        if (type == kGZMsgLButtonDown || type == kGZMsgRButtonDown) {
            capture->BringToFront();
            capture->Focus();
        }
        if (type == kGZMsgMouseMove) {
            capture->UpdateCursor();
        } else if (type == kGZMsgNonClientMouseMove && mpCursorManager) {
            ApplyCursor(mpCursorManager->GetCursor(0), capture);
            mpCursorManager->ShowCursor();
        }
        return capture->DoMessage(local);
    }
    if (!IsWin(mpRoot)) return false;
    if (!IsWin(mpModal)) return mpRoot->RouteMouseMessage(message);
    const int32_t x = static_cast<int32_t>(message.a), y = static_cast<int32_t>(message.b);
    // Stay-on-top children of the root still get the mouse beside a dialog, the front one first.
    // Elsewhere it reaches the dialog alone, and a click outside both goes nowhere.
    const std::vector<cGZWin*> children = mpRoot->GetChildren();
    for (cGZWin* child : children) {
        if (child->TestFlag(kGZWinStayOnTop) && child->TestFlag(kGZWinVisible) && child->TestFlag(kGZWinEnabled) &&
            child->ContainsGlobalPoint(x, y))
            return child->RouteMouseMessage(message);
    }
    if (mpModal->TestFlag(kGZWinVisible) && mpModal->TestFlag(kGZWinEnabled) && mpModal->ContainsGlobalPoint(x, y))
        return mpModal->RouteMouseMessage(message);
    return false;
}

bool cGZWinMgrW95::TakesSecondPress(const cGZMessage& message) {
    // Armed for one left press: whatever the answer, the press after it is not examined. A
    // reported double click is taken outright; a plain press must be close to the last one in the
    // dialog both in time and in place.
    if (!std::exchange(mbSecondPressArmed, false)) return false;
    if (message.type == kGZMsgLButtonDblClk) return true;
    const bool soon = static_cast<int32_t>(platform::TimeMs() - mnModalPressTime) <= static_cast<int32_t>(kDoubleClickMs);
    const bool near = std::abs(static_cast<int32_t>(message.a) - mnModalPressX) <= kDoubleClickSlop &&
                      std::abs(static_cast<int32_t>(message.b) - mnModalPressY) <= kDoubleClickSlop;
    return soon && near;
}

// --- modal loops --------------------------------------------------------------

bool cGZWinMgrW95::WaitForAnswer(cGZWin* standing, intptr_t& answer) {
    // Runs frames for a waiting dialog until the standing one's answer arrives. False means that
    // the standing window died or that the program quits; DoModal tells them apart with IsWin.
    platform::MessageQueue& queue = MainQueue();
    auto* fw95 = dynamic_cast<cGZFrameWorkW95*>(mpFramework);
    for (;;) {
        if (!IsWin(standing)) return false;
        std::optional<platform::QueuedMessage> message = queue.Peek(true);
        if (!message) {
            // Counts frames run from inside a modal loop; DoModal reads it to see that a new
            // dialog comes from such a frame.
            ++mnModalFrames;
            if (mpFramework) mpFramework->Tick();
            else queue.Wait(10);
            --mnModalFrames;
            continue;
        }
        if (message->message == platform::kMsgQuit) {
            // Put back for the loops further out, which have to end as well.
            queue.PostQuit(static_cast<int>(message->wParam));
            return false;
        }
        if (message->message == kMsgEndModal) {
            if (message->wParam != reinterpret_cast<intptr_t>(standing)) continue;
            // Answered: it leaves the screen now, its loop ends once the
            // waiting window's has.
            standing->Hide();
            answer = message->lParam;
            return true;
        }
        if (message->message == kMsgDdeAck && GZGetMessageDiscard()) continue;
        if (fw95) fw95->DispatchMessage(*message);
    }
}

int32_t cGZWinMgrW95::DoModal(cGZWin* parent, cGZWin* window) {
    if (!parent) parent = mpRoot;
    if (!IsWin(window) || !IsWin(parent)) return -1;
    // One box at a time: a modal window the game opens in a frame while
    // another stands (not one the standing window's own messages open)
    // waits until the standing one is answered.
    cGZWin* standing = nullptr;
    // Held back until the new window's loop is over. That loop throws away end messages for other
    // windows, so posting the answer sooner would lose it.
    intptr_t standingAnswer = 0;
    if (mnModalFrames > 0 && IsWin(mpModal) && mpModal != window &&
        !(IsWin(mpDelivering) && (mpDelivering == mpModal || mpDelivering->IsDescendantOf(mpModal)))) {
        standing = mpModal;
        if (!WaitForAnswer(standing, standingAnswer)) {
            if (IsWin(standing)) return 0;  // the program quits
            standing = nullptr;
        }
    }
    // Asked again because frames have run while waiting and either window may be gone.
    const int32_t result = IsWin(window) && IsWin(parent) ? RunModalLoop(parent, window) : -1;
    // The standing window's loop ends with the answer it was given.
    if (standing) MainQueue().Post(kMsgEndModal, reinterpret_cast<intptr_t>(standing), standingAnswer);
    return result;
}

int32_t cGZWinMgrW95::RunModalLoop(cGZWin* parent, cGZWin* window) {
    // The state outside is kept in locals, so nested dialogs form a stack: each loop puts back
    // what it found, as far as those windows still live.
    cGZWin* const oldFocus = mpFocus;
    cGZWin* const oldModal = mpModal;
    const bool attachedShown = IsWin(mpAttached) && mpAttached->TestFlag(kGZWinVisible);
    if (attachedShown) mpAttached->Hide();
    if (IsWin(mpMouseOver)) mpMouseOver->OnMouseLeave(0, 0, window);
    ResetMouseOver(window);
    cRZCursor* const oldOverride = mpOverrideCursor;
    const bool oldForced = mbOverrideForced;
    SetOverrideCursor(nullptr, true);

    if (!parent->AddChild(window)) {
        mpOverrideCursor = oldOverride;
        mbOverrideForced = oldForced;
        if (attachedShown && IsWin(mpAttached)) mpAttached->Show();
        return -1;
    }

    window->BringToFront();
    cGZWin* cancelled = nullptr;
    // The capture would take the mouse ahead of the dialog, so it is cancelled. It comes back
    // after the loop if its window is flagged for that and no other has taken it.
    if (IsWin(mpCapture) && mpCapture != window) {
        cancelled = mpCapture;
        cancelled->OnCaptureCancelled();
        mpCapture = nullptr;
    }
    mpModal = window;
    mpFocus = window;
    const bool outerPress = std::exchange(mbLeftPressInModal, false);
    const uint32_t pressesBefore = mnModalPressSerial;
    window->BeginModal();

    int32_t result = 0;
    platform::MessageQueue& queue = MainQueue();
    auto* fw95 = dynamic_cast<cGZFrameWorkW95*>(mpFramework);
    for (;;) {
        std::optional<platform::QueuedMessage> message = queue.Peek(true);
        if (!message) {
            ++mnModalFrames;
            if (mpFramework) mpFramework->Tick();
            else queue.Wait(10);
            --mnModalFrames;
            // A dialog destroyed while its loop runs can never end it.
            if (!IsWin(window)) {
                result = -1;
                break;
            }
            continue;
        }
        if (message->message == platform::kMsgQuit) {
            queue.PostQuit(static_cast<int>(message->wParam));
            result = 0;
            break;
        }
        if (message->message == kMsgEndModal) {
            if (message->wParam == reinterpret_cast<intptr_t>(window)) {
                result = static_cast<int32_t>(message->lParam);
                break;
            }
            continue;
        }
        if (message->message == kMsgDdeAck && GZGetMessageDiscard()) continue;
        if (fw95) fw95->DispatchMessage(*message);
    }

    // A loop ended by a press leaves its release to come: it is the box's.
    mbSwallowLeftUp = std::exchange(mbLeftPressInModal, outerPress);
    // What was typed or clicked on while the window closed was meant for it:
    // nothing of it reaches what it stood over, nor does the second press of
    // a double click on its button.
    FlushInput();
    // Any left press in this dialog arms the check in TakesSecondPress for the next press.
    mbSecondPressArmed = mnModalPressSerial != pressesBefore;
    // A window that died in its loop gets no EndModal and is not taken from the parent.
    const bool live = IsWin(window);
    if (live) window->EndModal();
    mpOverrideCursor = oldOverride;
    mbOverrideForced = oldForced;
    if (live && IsWin(parent)) parent->RemoveChild(window);
    mpModal = IsWin(oldModal) ? oldModal : nullptr;
    SetFocus(IsWin(oldFocus) ? oldFocus : mpModal);
    if (cancelled && IsWin(cancelled) && cancelled->TestFlag(kGZWinRecaptureAfterModal) && !mpCapture)
        mpCapture = cancelled;
    if (IsWin(mpRedrawAfterModal)) mpRedrawAfterModal->InvalidateAll();
    if (attachedShown && IsWin(mpAttached)) mpAttached->Show();
    return result;
}

// --- cursors ------------------------------------------------------------------

void cGZWinMgrW95::SetOverrideCursor(cRZCursor* cursor, bool forced) {
    // A standing forced cursor gives way only to another forced call; a null cursor clears the
    // forced mark as well.
    if (mbOverrideForced && mpOverrideCursor && !forced) return;
    mpOverrideCursor = cursor;
    mbOverrideForced = cursor ? forced : false;
}

void cGZWinMgrW95::ApplyCursor(cRZCursor* cursor, cGZWin* window) {
    if (mpOverrideCursor && (mbOverrideForced || (window && window->TestFlag(kGZWinShowsOverrideCursor)))) {
        mpOverrideCursor->Apply();
    } else if (cursor) {
        cursor->Apply();
        mpCurrentCursor = cursor;
    }
    mbCursorRefresh = true;
}

void cGZWinMgrW95::SetClipboardText(const cRZString& text, bool owned) {
    mClipboardText = text;
    mbClipboardOwned = owned;
}

void cGZWinMgrW95::SetAttachedWin(cGZWin* window) {
    if (window == mpAttached) return;
    if (window) window->AddRef();
    cGZWin* old = mpAttached;
    // Changed before the old window is released: if that ends it, the manager no longer points
    // there.
    mpAttached = window;
    if (old) old->Release();
}

// --- timers -------------------------------------------------------------------

void cGZWinMgrW95::SetTimer(cGZWin* window, uint32_t period, intptr_t value) {
    if (!IsWin(window)) return;
    const uint32_t due = platform::TimeMs() + period;
    for (Timer& timer : mTimers) {
        if (timer.window == window && timer.serial == window->GetSerial()) {
            timer.period = period;
            timer.due = due;
            timer.value = value;
            return;
        }
    }
    mTimers.push_back({window, window->GetSerial(), period, due, value});
}

void cGZWinMgrW95::KillTimer(cGZWin* window) {
    const bool live = IsWin(window);
    for (size_t i = 0; i < mTimers.size(); ++i) {
        if (mTimers[i].window != window || (live && mTimers[i].serial != window->GetSerial())) continue;
        mTimers.erase(mTimers.begin() + static_cast<ptrdiff_t>(i));
        // Keeps a running pass on the same timers. At index 2 with an end of 5, removing entry 1
        // gives index 1 and end 4.
        if (mnPassIndex >= 0) {
            const int32_t position = static_cast<int32_t>(i);
            if (position < mnPassIndex) --mnPassIndex;
            if (position < mnPassEnd) --mnPassEnd;
        }
        return;
    }
}

bool cGZWinMgrW95::HasTimer(cGZWin* window) const {
    return std::any_of(mTimers.begin(), mTimers.end(), [&](const Timer& t) {
        return t.window == window && t.serial == window->GetSerial();
    });
}

void cGZWinMgrW95::DeliverTimers() {
    if (mbCursorRefresh) {
        // Where the pointer and buttons stand is read when the move is
        // handled: input queued before it may still move or release them.
        MainQueue().Post(platform::kMsgMouseMove, platform::kMkCursorRefresh, 0);
        mbCursorRefresh = false;
    }
    // A call made from a handler goes on with the pass in progress. If it finishes the pass, the
    // index is -1 and the outer loop stops.
    if (mnPassIndex < 0 && !mTimers.empty()) {
        // Due times compare by their signed difference: the clock wraps.
        std::stable_sort(mTimers.begin(), mTimers.end(),
                         [](const Timer& a, const Timer& b) { return static_cast<int32_t>(a.due - b.due) < 0; });
        mnPassIndex = 0;
        mnPassEnd = static_cast<int32_t>(mTimers.size());
    }
    if (mnPassIndex < 0) return;
    const uint32_t now = platform::TimeMs();
    mbDeliveringTimers = true;
    // Timers set by a handler are appended past mnPassEnd and wait for the next pass.
    while (mnPassIndex >= 0 && mnPassIndex < mnPassEnd && mnPassIndex < static_cast<int32_t>(mTimers.size())) {
        Timer& timer = mTimers[static_cast<size_t>(mnPassIndex)];
        if (static_cast<int32_t>(timer.due - now) > 0) {
            mnPassIndex = mnPassEnd = -1;
            break;
        }
        // Counted from the old due time, not from now, so lateness does not add up. Due at 1000
        // with period 100 and served at 1250, it is next due at 1100 and fires again in the next
        // pass.
        timer.due += timer.period;
        // A copy, because the handler may set or kill timers and so move or free the entry.
        const Timer fired = timer;
        if (IsLiveSerial(fired.window, fired.serial)) {
            // Saved and put back, since deliveries nest; DoModal reads it to see whose handler
            // opens a dialog.
            cGZWin* const was = std::exchange(mpDelivering, fired.window);
            fired.window->DoMessage({kGZMsgTimer, fired.value, 0, 0});
            mpDelivering = was;
        }
        if (mnPassIndex >= 0) ++mnPassIndex;
    }
    if (mnPassIndex >= mnPassEnd || mnPassIndex >= static_cast<int32_t>(mTimers.size())) mnPassIndex = mnPassEnd = -1;
    mbDeliveringTimers = false;
}

void cGZWinMgrW95::DeliverQueued() {
    // Messages queued by handlers gather in mQueue and wait for a later call. A call made while a
    // batch is out goes on with that batch.
    if (mDelivery.empty()) {
        mDelivery.swap(mQueue);
        mnDeliveryIndex = 0;
    }
    while (mnDeliveryIndex < mDelivery.size()) {
        // Copied and stepped past before the handler runs: a nested call may clear mDelivery, and
        // must not deliver this one again.
        const QueuedMessage queued = mDelivery[mnDeliveryIndex++];
        if (IsLiveSerial(queued.window, queued.serial)) {
            cGZWin* const was = std::exchange(mpDelivering, queued.window);
            queued.window->DoMessage(queued.message);
            mpDelivering = was;
        }
    }
    mDelivery.clear();
    mnDeliveryIndex = 0;
}
