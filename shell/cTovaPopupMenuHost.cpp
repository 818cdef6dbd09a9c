#include "shell/cTovaPopupMenuHost.h"

#include "shell/cTovaApp.h"
#include "ui/cGZWinMgrW95.h"
#include "ui/controls/cGZWinPopupMenu.h"
#include "ui/controls/cIGZWinCtrlMgr.h"

int32_t cTovaPopupMenuHost::TrackPopup(const MenuWrap& menu, int32_t x, int32_t y) {
    cGZWinMgrW95* mgr = GZWinMgr();
    cGZWin* root = mgr ? mgr->GetRootWin() : nullptr;
    if (root == nullptr || menu.ItemCount() == 0) return 0;
    auto* box = new cGZWinPopupMenu(menu, GetWinCtrlMgr()->GetFont(cIGZWinCtrlMgr::kFontLabel));
    box->PlaceAt(x, y, {0, 0, root->Width(), root->Height()});
    const int32_t command = mApp.ShowDialog(box, true, 0);
    mgr->DestroyWin(box);
    return command > 0 ? command : 0;
}
