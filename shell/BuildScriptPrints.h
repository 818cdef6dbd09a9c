// The script's prints of what build mode made on the lot: `walls` (the wall
// pieces standing, a side wall or a diagonal each, fences included, on both
// storeys) and `pool` (the pool tiles the lot keeps; while the pool tool is
// out its drag is still a preview and counts when the tool is put away),
// `ground` (the ground's shape and its bare tiles) and `builditems` (the
// build panel's items on the page shown).
#pragma once

#include <string>

class cTovaApp;

namespace shell {

// The value of one of these names, "" for any other name.
std::string BuildScriptPrint(cTovaApp& app, const std::string& name);

}  // namespace shell
