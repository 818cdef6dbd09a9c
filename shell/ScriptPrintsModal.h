// The modal window a game script prints: which window stands modally (its
// kind, the name of its class), where it stands, and the buttons it holds,
// so that a script can find every window the game runs modally and press
// each of its buttons.
#pragma once

#include <optional>
#include <string>

class cGZWin;

namespace shell {

// The class name of a window ("cWinBudgetDlg"), without its namespaces.
std::string WindowKindName(const cGZWin& window);

// "modal": "none", or "KIND L T R B buttons N" and then each of the N
// buttons' "L T R B": the enabled, shown buttons within the window the
// window manager runs modally (the innermost), in the window's own order.
// Nothing for other names.
std::optional<std::string> DescribeModalPrint(const std::string& name);

}  // namespace shell
