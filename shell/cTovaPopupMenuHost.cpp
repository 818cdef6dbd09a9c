#include "shell/cTovaPopupMenuHost.h"

#include "platform/HostWindow.h"
#include "shell/cTovaApp.h"
#include "ui/GZHostWindow.h"
#include "ui/cGZWinMgrW95.h"
#include "ui/controls/cGZWinPopupMenu.h"
#include "ui/controls/cIGZWinCtrlMgr.h"

namespace {
cGZWinPopupMenu* gShowing = nullptr;
}  // namespace

cGZWinPopupMenu* cTovaPopupMenuHost::Showing() { return gShowing; }

int32_t cTovaPopupMenuHost::TrackPopup(const MenuWrap& menu, int32_t x, int32_t y) {
    cGZWinMgrW95* mgr = GZWinMgr();
    cGZWin* root = mgr ? mgr->GetRootWin() : nullptr;
    if (root == nullptr || menu.ItemCount() == 0) return 0;
    // The point is on the desktop; the box sits in the main window's client
    // area, which a windowed game has somewhere else on the desktop.
    if (const platform::HostWindow* host = GZGetHostWindow()) {
        const platform::Rect client = host->ClientRect();
        x -= client.left;
        y -= client.top;
    }
    auto* box = new cGZWinPopupMenu(menu, GetWinCtrlMgr()->GetFont(cIGZWinCtrlMgr::kFontLabel));
    box->PlaceAt(x, y, {0, 0, root->Width(), root->Height()});
    cGZWinPopupMenu* const outer = gShowing;
    gShowing = box;
    const int32_t command = mApp.ShowDialog(box, true, 0);
    gShowing = outer;
    mgr->DestroyWin(box);
    return command > 0 ? command : 0;
}
