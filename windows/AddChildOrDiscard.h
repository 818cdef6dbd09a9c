// Adding a child runs its Init; a child whose Init fails is not added and
// still belongs to the caller. This adds it, or destroys it and says so.
#pragma once

class cGZWin;

namespace windows {

// True when `child` is now `parent`'s; false when it was destroyed.
bool AddChildOrDiscard(cGZWin& parent, cGZWin* child);

}  // namespace windows
