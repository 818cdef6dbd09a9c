#pragma once
// What a player's object files may hold that would only fail later, in
// play: a file cut short, behaviour trees whose data does not hold the
// nodes they count. The
// catalogue checks each file as it loads it, so the damage is reported when
// the game starts rather than found as a use that silently never runs.

#include <string>

#include "resfile/iResFile.h"

namespace tova {

// "<path>: <what is wrong>" (the path as on disk) and a line end when the file at the path does
// not read whole (cut short, a record list naming no record); empty when
// it does.
std::string DamagedFile(const std::string& path);
// What is wrong with the file at the path alone; empty when it reads whole.
std::string FileDamage(const std::string& path);

// One line per damaged tree of the file ("<path>: tree <id> (<name>) is
// damaged"); empty when every tree reads whole.
std::string DamagedTrees(iResFile& file);

}  // namespace tova
