/*
 * Offers the child to the parent and disposes of a refused one.
 */
#include "windows/AddChildOrDiscard.h"

#include "ui/cGZWin.h"
#include "ui/cGZWinMgrW95.h"

namespace windows {

bool AddChildOrDiscard(cGZWin& parent, cGZWin* child) {
    if (child == nullptr) return false;
    if (parent.AddChild(child)) return true;
    cGZWinMgrW95* mgr = GZWinMgr();
    // A window the manager lists is destroyed through it, others directly.
    if (mgr != nullptr && mgr->IsWin(child)) mgr->DestroyWin(child);
    else delete child;
    return false;
}

}  // namespace windows
