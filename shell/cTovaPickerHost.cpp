/*
 * Gives the picker its pointer, mouse button and view state, and hands its interactions and
 * broadcasts to the game's hooks, where an unset hook does nothing. The pointer queries build on
 * GetMouseClient, so they fail together when the window manager or host window is missing.
 */
#include "shell/cTovaPickerHost.h"

#include "houseview/ViewBalloonForwarders.h"
#include "platform/HostWindow.h"
#include "ui/GZHostWindow.h"
#include "ui/GZMessageTypes.h"
#include "ui/cGZWinMgrW95.h"

namespace shell {

void cTovaPickerHost::QueueInteraction(uint32_t serial, int32_t, int32_t x, int32_t y) {
    if (mHooks.queued) mHooks.queued(serial, x, y);
}

void cTovaPickerHost::RefuseInteraction(tova::cXObject& actor) {
    constexpr int32_t kThought = 0, kStandardGroup = 1, kExclamation = 1, kHighPriority = 2;
    tova::ViewShowBalloon(&actor, kThought, kStandardGroup, kExclamation, kRefusalTicks, false, true, false, false,
                          kHighPriority);
}

bool cTovaPickerHost::GetMouseClient(int32_t& x, int32_t& y) const {
    // Where the input handled so far left the pointer, not the device now.
    const cGZWinMgrW95* mgr = GZWinMgr();
    // On failure x and y are left untouched, so callers must check the result before using them.
    if (mgr == nullptr || GZGetHostWindow() == nullptr) return false;
    mgr->GetCursorPos(x, y);
    return true;
}

// The root window covers the main window's client area.
bool cTovaPickerHost::GetMouseRoot(int32_t& x, int32_t& y) const { return GetMouseClient(x, y); }

bool cTovaPickerHost::GetMouseScreen(int32_t& x, int32_t& y) const {
    const platform::HostWindow* host = GZGetHostWindow();
    if (host == nullptr || !GetMouseClient(x, y)) return false;
    // Client to screen: a client area at 200,120 and a pointer at 30,40 give 230,160.
    const platform::Rect client = host->ClientRect();
    x += client.left;
    y += client.top;
    return true;
}

void cTovaPickerHost::MoveMouseBy(int32_t dx, int32_t dy) {
    platform::HostWindow* host = GZGetHostWindow();
    int32_t x = 0, y = 0;
    if (host == nullptr || !GetMouseClient(x, y)) return;
    // The target is in client coordinates: from 100,50 a move by -10,5 warps to 90,55.
    host->WarpCursor(x + dx, y + dy);
}

bool cTovaPickerHost::LeftButtonDown() const {
    const cGZWinMgrW95* mgr = GZWinMgr();
    // Without a window manager the button reads as up.
    return mgr != nullptr && mgr->IsEventButtonDown(kGZModLButton);
}

bool cTovaPickerHost::MainViewVisible() const { return mHooks.mainViewVisible && mHooks.mainViewVisible(); }

void cTovaPickerHost::Broadcast(int32_t command, intptr_t argument) {
    if (mHooks.broadcast) mHooks.broadcast(command, argument);
}

}  // namespace shell
