#include "shell/cTovaPopupMenuHost.h"

#include "shell/cTovaApp.h"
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
    auto* box = new cGZWinPopupMenu(menu, GetWinCtrlMgr()->GetFont(cIGZWinCtrlMgr::kFontLabel));
    box->PlaceAt(x, y, {0, 0, root->Width(), root->Height()});
    cGZWinPopupMenu* const outer = gShowing;
    gShowing = box;
    const int32_t command = mApp.ShowDialog(box, true, 0);
    gShowing = outer;
    mgr->DestroyWin(box);
    return command > 0 ? command : 0;
}
