#pragma once
// The build file ("GameData/build.iff") holds, in string tables, the texts of
// the build tools and the prices and names of the floors and wallpapers. The
// start-up check holds the file to every table the game reads from it: one
// missing, unreadable or without text would offer nameless or free patterns.

#include <string>

class iResFile;

namespace tova {

// Why the build file's tables do not read whole, or empty.
std::string BuildTablesProblem(iResFile& file);

}  // namespace tova
