#pragma once
// What the game does with a neighbourhood file it could not take as it was,
// before the neighbourhood screen shows: the player is told what was wrong,
// the damaged file is kept aside under a name of its own (never written
// over), and a new neighbourhood is begun only when the player says so.

#include <functional>
#include <string>

#include "gamedata/FileKind.h"

namespace tova {

class Neighborhood;

// Shows a box: kind 0 an OK message, 2 a Yes/No question; answers 4 for Yes.
using DamageBox = std::function<int(const std::string& text, const std::string& caption, int kind)>;

// After the start-up load returned `status`: false when the player would
// rather quit than begin a new neighbourhood (nothing was changed then); a
// new one begins from the starter neighbourhood's file `starter`.
// A file whose families were mended is copied aside first and saved mended.
// A character file whose age was held off its scale is told in a box of its
// own, the file left as written; so is a damaged character file, whose copy
// is kept in the neighbourhood's folder (out of the characters folder, where
// it would be read as a person of its own).
bool SettleNeighborhoodFile(Neighborhood& hood, int status, const DamageBox& box, const std::string& starter);

// Copies the damaged file beside itself (or into `folder`) under
// DamagedCopyName, byte for byte, unless a copy of it with the same bytes
// is there already; the copy's file name, or "" when it could not be made.
std::string KeepDamagedCopy(const std::string& path, const std::string& folder = "");

}  // namespace tova
