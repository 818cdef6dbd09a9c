// The lot view's values a game script prints: the cutaway mask's size,
// where an object was last drawn and the tile the view is centred on.
#pragma once

#include <optional>
#include <string>

namespace tova {
class ObjectModule;
class cXObject;
}  // namespace tova

namespace shell {

// The object a print's word names: "selected" the selected person, else an
// object id (0 to 32767); null when it names none.
tova::cXObject* ScriptPrintObject(tova::ObjectModule& module, const std::string& word);

// "cutaway": the number of tiles set in the cutaway mask; "objectrect ID":
// "LEFT TOP RIGHT BOTTOM" of the screen rectangle object ID (or the
// selected person, "objectrect selected") was last drawn in ("none" when it
// was not drawn or does not exist); "viewcentre": "X Y"
// of the world tile under the view's centre ("none" off the lot). Nothing for other
// names, or without a lot view.
std::optional<std::string> DescribeViewPrint(const std::string& name);

}  // namespace shell
