#pragma once
// The English interface texts the content ships, compiled into the program
// from the content sources: what a lookup falls back on when a table of the
// data root's interface files does not read whole.

#include <string>

class StringSet;

namespace tova {

// Fills the current language of set with the English entries of table id of
// the named interface file ("UIText", "UIText.iff" and "uitext" name the same
// file); false when the content ships no such table.
bool LoadShippedUIText(int id, const std::string& fileName, StringSet& set);

}  // namespace tova
