/*
 * Tests the string tables of the build file and returns a text on the first one that fails, or an
 * empty string when they pass. One check serves the three groups: a table must load and hold at
 * least one string with text, and price tables must also hold only whole numbers.
 */
#include "gamedata/BuildTables.h"

#include <cctype>

#include "resfile/StringSet.h"

namespace tova {

namespace {

// The tools' texts (terrain, walls, pool, roof), the pattern prices, the
// prices of a custom floor and wallpaper, and the floor, wallpaper and roof
// texture names.
constexpr int kToolTables[] = {128, 129, 132, 133};
constexpr int kPriceTables[] = {130, 134, 135};
constexpr int kNameTables[] = {136, 137, 138};

// "12" passes, while "-5", "1.50" and " 12" do not. An empty text would pass too, but the caller
// skips those before asking.
bool IsWholeNumber(const char* text) {
  for (const char* c = text; *c; ++c)
    if (!std::isdigit(static_cast<unsigned char>(*c))) return false;
  return true;
}

}  // namespace

std::string BuildTablesProblem(iResFile& file) {
  const auto check = [&file](int id, bool prices) -> std::string {
    StringSet set;
    if (set.LoadFromFile(&file, static_cast<ResId>(id), false) != 0)
      return "its table " + std::to_string(id) + " is missing or cannot be read";
    bool text = false;
    for (int n = 1; n <= set.GetCount(); ++n) {
      const char* s = set.GetString(n);
      // Empty entries are neither an error nor counted as text, even in a price table.
      if (!s || !*s) continue;
      text = true;
      if (prices && !IsWholeNumber(s)) return "its price table " + std::to_string(id) + " holds a price that is no number";
    }
    // Here an empty string means the table passed; a table made up only of empty entries does not.
    return text ? std::string() : "its table " + std::to_string(id) + " holds no text";
  };
  // The groups are tried in a fixed order and the first problem ends the check, so later tables
  // may have faults that are not named.
  for (int id : kToolTables)
    if (std::string problem = check(id, false); !problem.empty()) return problem;
  for (int id : kPriceTables)
    if (std::string problem = check(id, true); !problem.empty()) return problem;
  for (int id : kNameTables)
    if (std::string problem = check(id, false); !problem.empty()) return problem;
  return "";
}

}  // namespace tova
