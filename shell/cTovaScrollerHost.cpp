/*
 * Turns the edge scroller's requests into calls on the lot view, the window manager and the
 * control panel's state. The house viewer and the window manager are fetched anew on each call and
 * checked for null, so a lot may come and go between calls. What it remembers itself is the cursor
 * override it set, which lets it undo its own override and leave others alone.
 */
#include "shell/cTovaScrollerHost.h"

#include "houseview/HouseViewer.h"
#include "houseview/ViewForwarders.h"
#include "platform/HostWindow.h"
#include "shell/CPState.h"
#include "shell/cDDDTovaView.h"
#include "shell/iLotView.h"
#include "simulation/people/cXPerson.h"
#include "simulation/people/CharacterData.h"
#include "ui/GZHostWindow.h"
#include "ui/GZMessageTypes.h"
#include "ui/cGZWinMgrW95.h"
#include "ui/cRZCursorManager.h"
#include "world/cFixedWorld.h"

namespace shell {

// Null also when the lot view's tool viewer is not a HouseViewer, so callers need only the one
// test.
tova::HouseViewer* cTovaScrollerHost::Viewer() const {
    iLotView* lot = GetLotView();
    return lot != nullptr ? dynamic_cast<tova::HouseViewer*>(lot->GetToolViewer()) : nullptr;
}

void cTovaScrollerHost::SetScrollMode(bool on) {
    // A smooth scroll still running would set the scroll back to its ramp
    // every frame: the scroller takes over from where it has got to.
    if (on) tova::ViewEndSmoothScroll();
}

void cTovaScrollerHost::ScrollBy(int32_t dx, int32_t dy) {
    // The player's own scroll wins over the follow of the selected person.
    if (dx != 0 || dy != 0) tova::PersonAnimator::HoldFollow(true);
    if (tova::HouseViewer* viewer = Viewer()) viewer->ScrollBy(dx, dy);
}

int32_t cTovaScrollerHost::ScrollUnit() const {
    return tova::ViewGetTileWidth();
}

// Goes in two steps: the screen point to a tile of the turned view on the level shown, then that
// tile to the world's own axes. A point that hits no tile gives nullopt.
std::optional<iScrollerHost::Tile> cTovaScrollerHost::TileAt(int32_t x, int32_t y) const {
    const tova::HouseViewer* viewer = Viewer();
    const cFixedWorld* world = viewer != nullptr ? viewer->GetWorld() : nullptr;
    TileLocation view;
    if (world == nullptr || !viewer->ScreenToTile(x, y, viewer->GetLevel(), view)) return std::nullopt;
    const TileLocation at = world->ViewToWorld(view);
    return Tile{at.x, at.y};
}

int32_t cTovaScrollerHost::LotSize() const {
    const tova::HouseViewer* viewer = Viewer();
    const cFixedWorld* world = viewer != nullptr ? viewer->GetWorld() : nullptr;
    return world != nullptr ? world->GetSize() : 0;
}

// The world is fetched only to make sure a lot is there. The follow is held first, as in ScrollBy,
// so that it does not compete with the new centre.
void cTovaScrollerHost::CenterOnTile(const Tile& tile) {
    const tova::HouseViewer* viewer = Viewer();
    const cFixedWorld* world = viewer != nullptr ? viewer->GetWorld() : nullptr;
    if (world == nullptr) return;
    const int32_t level = tova::ViewGetLevel();
    tova::PersonAnimator::HoldFollow(true);
    tova::ViewCenterOn(TileLocation::At(tile.x, tile.y, level).GetCenterPoint(), level, false);
}

void cTovaScrollerHost::ShowAnchor(bool shown, int32_t x, int32_t y) { mView.ShowAnchor(shown, x, y); }

bool cTovaScrollerHost::OverPanel(int32_t x, int32_t y) const { return mView.HitTestPanels(x, y); }

// A kind whose cursor cannot be found is treated as 0. After kind 5 was set, kind 0 clears the
// override and mnCursor; with mnCursor already 0, an unknown kind changes nothing.
void cTovaScrollerHost::SetCursor(int32_t kind) {
    cGZWinMgrW95* mgr = GZWinMgr();
    if (mgr == nullptr || kind == mnCursor) return;
    cRZCursorManager* cursors = mgr->GetCursorManager();
    cRZCursor* cursor = kind != 0 && cursors != nullptr ? cursors->GetCursor(kind) : nullptr;
    // Only an override of our own is taken back.
    if (cursor == nullptr && mnCursor == 0) return;
    mnCursor = cursor != nullptr ? kind : 0;
    mgr->SetOverrideCursor(cursor, true);
    mgr->ApplyCursor(mgr->GetCurrentCursor(), &mView);
}

// The button and the pointer as the input handled so far left them.
bool cTovaScrollerHost::LeftButtonHeld() const {
    const cGZWinMgrW95* mgr = GZWinMgr();
    return mgr != nullptr && mgr->IsEventButtonDown(kGZModLButton);
}

// The host's own test comes first, then the position must lie within the main view, right and
// bottom edges excluded: a view 800 wide accepts x from 0 to 799.
bool cTovaScrollerHost::CursorInDevice() const {
    const platform::HostWindow* host = GZGetHostWindow();
    const cGZWinMgrW95* mgr = GZWinMgr();
    if (host == nullptr || mgr == nullptr || !host->IsPointerInside()) return false;
    int32_t x = 0, y = 0;
    mgr->GetCursorPos(x, y);
    return x >= 0 && y >= 0 && x < mView.Width() && y < mView.Height();
}

void cTovaScrollerHost::DropPersonSelection() {
    if (mDropPersonSelection) mDropPersonSelection();
}

void cTovaScrollerHost::ForgetObjectUnderCursor() { tova::SetPersonUnderCursor(nullptr); }

// An id of 0 or less means nothing was found, and the panel state is then not asked. After
// ForgetObjectUnderCursor there is no person to prefer, so the tile pick decides.
bool cTovaScrollerHost::SelectPersonAt(int32_t x, int32_t y) {
    if (mState.GetMode() != CPState::kLive) return false;
    // The person drawn over the pointer, else whatever stands on the tile.
    int32_t id = 0;
    if (const tova::cXPerson* person = tova::GetPersonUnderCursor()) id = person->GetId();
    else id = tova::ViewPickTile(x, y, 0);
    return id > 0 && mState.SelectPersonObject(id);
}

void cTovaScrollerHost::CaptureMouse(bool on) {
    cGZWinMgrW95* mgr = GZWinMgr();
    if (mgr == nullptr) return;
    if (on) mgr->SetCapture(&mView);
    else if (mgr->GetCapture() == &mView) mgr->ReleaseCapture(&mView);
}

}  // namespace shell
