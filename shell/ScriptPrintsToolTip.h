// The main view's tool tip and cursor as a game script prints them.
#pragma once

#include <optional>
#include <string>

namespace shell {

class cDDDTovaView;

// "tooltip": `"TEXT" LEFT TOP` of the tip the window manager draws for the
// view now (its text and where it stands on screen), `none` while no tip of
// the view shows; "viewcursor": the cursor kind the build tools last set on
// the view. Nothing for other names; "none" without a view.
std::optional<std::string> DescribeToolTipPrint(const cDDDTovaView* view, const std::string& name);

}  // namespace shell
