/*
 * Describes the window manager's modal window as one line of text: its class name, its rectangle
 * and the buttons in it that can be clicked. The buttons come from a recursive walk of the window
 * tree that narrows a clip rectangle at each level, and the class name is parsed out of the
 * compiler's type name.
 */
#include "shell/ScriptPrintsModal.h"

#include <algorithm>
#include <cctype>
#include <typeinfo>
#include <vector>

#include "ui/cGZWinMgrW95.h"
#include "ui/controls/cGZWinBtn.h"

namespace shell {
namespace {

std::string RectWords(const cRZRect& a) {
    return std::to_string(a.left) + " " + std::to_string(a.top) + " " + std::to_string(a.right) + " " +
           std::to_string(a.bottom);
}

// The buttons a player can reach: shown, enabled, their middle within
// every window that holds them (a list's rows scrolled out of its view
// are not).
void CollectButtons(const cGZWin& window, const cRZRect& clip, std::vector<const cGZWin*>& out) {
    // A hidden child is skipped with everything under it, while a disabled button is only left out
    // itself and its children are still visited.
    for (const cGZWin* child : window.GetChildren()) {
        if (!child->TestFlag(kGZWinVisible)) continue;
        const cRZRect& a = child->GetScreenArea();
        const cRZRect inside{std::max(clip.left, a.left), std::max(clip.top, a.top), std::min(clip.right, a.right),
                             std::min(clip.bottom, a.bottom)};
        const int32_t x = (a.left + a.right) / 2, y = (a.top + a.bottom) / 2;
        // The middle is tested against the ancestors' clip, right and bottom excluded: with a clip
        // from 0 to 100, a button from 90 to 120 has its middle at 105 and is left out.
        const bool reached = x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom;
        if (dynamic_cast<const cGZWinBtn*>(child) != nullptr && child->TestFlag(kGZWinEnabled) && reached)
            out.push_back(child);
        if (inside.left < inside.right && inside.top < inside.bottom) CollectButtons(*child, inside, out);
    }
}

}  // namespace

// The type's name as the compiler records it: a plain "13cWinBudgetDlg", or
// a nested "N7windows13cWinBudgetDlgE" whose last part is the class.
std::string WindowKindName(const cGZWin& window) {
    const std::string recorded = typeid(window).name();
    std::string last;
    // Each part is a decimal length followed by that many characters, and the last one read wins:
    // "N7windows13cWinBudgetDlgE" starts at 1, reads "windows", then "cWinBudgetDlg", and stops at
    // the "E".
    for (size_t at = recorded.rfind('N', 0) == 0 ? 1 : 0; at < recorded.size();) {
        if (!std::isdigit(static_cast<unsigned char>(recorded[at]))) break;
        size_t length = 0;
        while (at < recorded.size() && std::isdigit(static_cast<unsigned char>(recorded[at])))
            length = length * 10 + static_cast<size_t>(recorded[at++] - '0');
        // A length of zero or one running past the end stops the parse, so the part read before it
        // stands, or the whole recorded name if there was none.
        if (length == 0 || at + length > recorded.size()) break;
        last = recorded.substr(at, length);
        at += length;
    }
    return last.empty() ? recorded : last;
}

std::optional<std::string> DescribeModalPrint(const std::string& name) {
    if (name != "modal") return std::nullopt;
    cGZWinMgrW95* mgr = GZWinMgr();
    cGZWin* modal = mgr != nullptr ? mgr->GetModal() : nullptr;
    // The pointer is checked with the manager before anything is read through it.
    if (modal == nullptr || !mgr->IsWin(modal)) return std::string("none");
    std::vector<const cGZWin*> buttons;
    CollectButtons(*modal, modal->GetScreenArea(), buttons);
    std::string text = WindowKindName(*modal) + " " + RectWords(modal->GetScreenArea()) + " buttons " +
                       std::to_string(buttons.size());
    for (const cGZWin* button : buttons) text += " " + RectWords(button->GetScreenArea());
    return text;
}

}  // namespace shell
