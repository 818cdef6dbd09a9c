#include "tools/contentc/NeighborhoodSources.h"

#include <limits>
#include <sstream>

#include "gamedata/Family.h"
#include "gamedata/GlobalContext.h"
#include "gamedata/Neighbor.h"
#include "gamedata/Neighborhood.h"
#include "platform/FileSystem.h"
#include "tools/contentc/KeywordLines.h"
#include "world/GameStartupServices.h"

namespace {

constexpr size_t kHoodLongestName = 63;
constexpr int32_t kHoodMostMembers = 8;

bool HoodNumber(std::istringstream& in, int64_t low, int64_t high, int32_t& out) {
    std::string word;
    if (!(in >> word)) return false;
    size_t used = 0;
    long long value = 0;
    try {
        value = std::stoll(word, &used, 10);
    } catch (...) {
        return false;
    }
    if (used != word.size() || value < low || value > high) return false;
    out = static_cast<int32_t>(value);
    return true;
}

}  // namespace

bool ParseNeighborhoodSource(const std::string& name, const std::string& text, NeighborhoodSource& out,
                             std::string& error) {
    out = {};
    out.file = name;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        std::istringstream in(line);
        std::string word;
        if (!(in >> word) || word[0] == '#') continue;
        if (word != "family") return SourceLineFail(error, name, number, "unknown keyword \"" + word + "\"");
        NeighborhoodSource::Family family;
        family.line = number;
        if (!ReadSourceWord(in, family.name) || family.name.empty())
            return SourceLineFail(error, name, number, "family needs a name");
        if (family.name.size() > kHoodLongestName)
            return SourceLineFail(error, name, number, "a family name has at most 63 characters");
        for (const char c : family.name)
            if (static_cast<unsigned char>(c) < 32) return SourceLineFail(error, name, number, "a control character in the name");
        bool lot = false, funds = false, members = false;
        while (in >> word) {
            if (word[0] == '#') break;
            int32_t value = 0;
            if (word == "lot" && !lot) {
                if (!HoodNumber(in, 0, tova::Neighborhood::kLotCount, value))
                    return SourceLineFail(error, name, number, "lot is 0 to 11");
                family.lot = value;
                lot = true;
            } else if (word == "funds" && !funds) {
                if (!HoodNumber(in, 0, std::numeric_limits<int32_t>::max(), value))
                    return SourceLineFail(error, name, number, "funds are 0 or more");
                family.funds = value;
                funds = true;
            } else if (word == "members" && !members) {
                if (!HoodNumber(in, 0, kHoodMostMembers, value))
                    return SourceLineFail(error, name, number, "members are 0 to 8");
                family.members = value;
                members = true;
            } else {
                return SourceLineFail(error, name, number, "unknown or repeated \"" + word + "\"");
            }
        }
        out.families.push_back(std::move(family));
    }
    if (out.families.empty()) return SourceLineFail(error, name, number, "no family");
    return true;
}

bool WriteNeighborhoodSource(const NeighborhoodSource& source, const std::string& root, std::string& error) {
    std::string base = root;
    if (!base.empty() && base.back() != '/' && base.back() != '\\') base += '/';
    if (!platform::FileExists(base + "GameData/Global/Global.iff")) {
        error = source.file + ": the data root has no game data to make the neighbourhood with";
        return false;
    }
    // The game data loaded as the game starts: the catalogue with the
    // template person, the neighbourhood and the house its lots load into.
    cGameStartupServices startup;
    tova::GlobalContext context;
    context.dataRoot = base;
    context.startup = &startup;
    tova::GlobalContext* const previous = tova::gGlobalContext;
    tova::gGlobalContext = &context;
    struct Restore {
        tova::GlobalContext* previous;
        ~Restore() { tova::gGlobalContext = previous; }
    } restore{previous};
    if (!context.LoadGameData(0, 0, 0, "", "", "") || !context.neighborhood) {
        error = source.file + ": the game data of the root did not load";
        return false;
    }
    tova::Neighborhood& hood = *context.neighborhood;
    if (const int status = hood.Init()) {
        error = source.file + ": the neighbourhood did not load (" + std::to_string(status) + ")";
        return false;
    }
    for (const NeighborhoodSource::Family& made : source.families) {
        const auto fail = [&](const std::string& why, int status) {
            error = source.file + ":" + std::to_string(made.line) + ": " + why + " (" + std::to_string(status) + ")";
            return false;
        };
        tova::Family* family = hood.NewFamily();
        if (!family) return fail("no family number is free", -1);
        family->SetName(made.name.c_str());
        if (made.funds) family->funds = *made.funds;
        const int32_t number = family->number;
        for (int32_t m = 0; m < made.members; ++m) {
            tova::Neighbor* person = nullptr;
            if (const int status = hood.CreateUserCharacter(&person); status != 0 || !person)
                return fail("a member could not be made", status);
            // Making a character may move the families: found again by number.
            family = hood.FindFamily(number);
            if (!family) return fail("the family went away", -1);
            if (const int status = hood.AddToFamily(*person, *family)) return fail("a member could not join", status);
        }
        if (made.lot > 0)
            if (const int status = hood.MoveFamilyToLot(*family, made.lot))
                return fail("the family could not move into lot " + std::to_string(made.lot), status);
    }
    if (const int status = hood.Save(context.saveVersion)) {
        error = source.file + ": the neighbourhood could not be saved (" + std::to_string(status) + ")";
        return false;
    }
    return true;
}
