#include "shell/ScriptPrintsToolTip.h"

#include "shell/cDDDTovaView.h"
#include "ui/controls/cGZWinText.h"
#include "ui/cGZWinMgrW95.h"

namespace shell {

std::optional<std::string> DescribeToolTipPrint(const cDDDTovaView* view, const std::string& name) {
    if (name == "viewcursor") return view != nullptr ? std::to_string(view->GetCursorKind()) : std::string("none");
    // The frame-rate label's text as it shows, or none while it is hidden.
    if (name == "framerate") {
        const cGZWin* label = view != nullptr ? view->GetFpsWindow() : nullptr;
        if (label == nullptr || !label->IsVisibleUpward()) return std::string("none");
        return "\"" + std::string(label->GetText()) + "\"";
    }
    if (name != "tooltip") return std::nullopt;
    const cGZWinMgrW95* mgr = GZWinMgr();
    const cGZWin* tip = mgr != nullptr ? mgr->GetCurrentToolTip() : nullptr;
    // Only a tip drawn for the view counts: the panels' own tips are theirs.
    if (view == nullptr || tip == nullptr || mgr->GetMouseOver() != view || !view->TestFlag(kGZWinHasToolTip) ||
        !tip->TestFlag(kGZWinVisible))
        return std::string("none");
    const cRZRect area = tip->GetScreenArea();
    return "\"" + std::string(view->GetToolTipText()) + "\" " + std::to_string(area.left) + " " +
           std::to_string(area.top);
}

}  // namespace shell
