#pragma once
// What the starter lots' sources say, for tests that check what the game
// makes of them: a lot's land price ("price N" in content/UserData/Houses).
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/BuildFolders.h"

namespace tova_test {

// The land price of starter lot `lot`, -1 when its source names none.
inline long StarterLandPrice(int lot) {
    char name[32];
    std::snprintf(name, sizeof name, "House%02d.lot", lot);
    std::ifstream source(std::filesystem::path(TOVA_SOURCE_DIR) / "content" / "UserData" / "Houses" / name);
    for (std::string line; std::getline(source, line);)
        if (line.rfind("price ", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

// Money as the game shows it in English: "$" and thousands separated by commas.
inline std::string Dollars(long amount) {
    std::string digits = std::to_string(amount < 0 ? -amount : amount);
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(static_cast<size_t>(at), ",");
    return (amount < 0 ? "-$" : "$") + digits;
}

}  // namespace tova_test
