// The script's prints of live mode's real state: `motives`, `housefacts`,
// `worth`, `album` and `sellpopup`, and the windows of live mode a script
// may name.
#pragma once

#include <string>
#include <utility>
#include <vector>

class cGZWin;
class cTovaApp;

namespace shell {

// The value of one of these names, "" for any other name.
std::string LiveScriptPrint(cTovaApp& app, const std::string& name);

// The people panel's tabs "tabmotives", "tabpersonality", "tabjob",
// "tabhouse", "tabrelationships" and the sell popup "sellpopup".
void AddLiveNamedWindows(cTovaApp& app, std::vector<std::pair<std::string, cGZWin*>>& out);

}  // namespace shell
