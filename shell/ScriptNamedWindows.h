// The windows a script may name (`press`, `hover`, `--list`), and live
// mode's pie menu entries while it shows.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "shell/LiveModeReport.h"

class cGZWin;

namespace shell {

using NamedWindows = std::vector<std::pair<std::string, cGZWin*>>;

// The game view, the view control's "speed<N>" (0 pause, 1 to 3), "mode<N>"
// (by the state's mode number) and turn and zoom buttons, the tutorial's
// icon, buy mode's "cat<N>" and "item<N>", live mode's "face<N>", build
// mode's "tool<PICTURE>" and "build<N>", camera mode's "cam<N>", the options'
// controls, the view control's "funds" and "help" (and "dialogok" closing
// the window they run), and on the neighbourhood screen "lot<N>" and
// "tool<NAME>".
NamedWindows ScriptNamedWindows();

// Live mode's pie menu while it shows: "pie<N>" its entries; and a
// developer pop-up menu while it shows: "menu<N>" its rows.
std::vector<PieMenuEntry> ScriptPieMenuEntries();

}  // namespace shell
