// What stands on each lot of the starter neighbourhood, as lotobjects lists
// it from the lot's file: wherever a family lives a mailbox brings its bills,
// and nothing stands in a window's tiles (a bookcase or a plant there is
// drawn inside the window, and with the walls down inside the lowered wall).
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "support/CopyDataRoot.h"
#include "support/RunProgram.h"

namespace {

namespace fs = std::filesystem;

using tova_test::ProgramRun;
using tova_test::RunProgram;

// One object of a lotobjects listing: its name and tile (x, y, level).
struct ListedObject {
    std::string name;
    std::tuple<int, int, int> tile;
};

std::vector<ListedObject> ListObjects(const fs::path& root, const fs::path& lot, ProgramRun& run) {
    run = RunProgram("lotobjects", {"--data", root.string(), "--load", lot.string()});
    std::vector<ListedObject> objects;
    const std::regex line("object [0-9]+ \"([^\"]*)\" \\((-?[0-9]+),(-?[0-9]+)\\) L([0-9]+) ");
    for (auto it = std::sregex_iterator(run.out.begin(), run.out.end(), line); it != std::sregex_iterator(); ++it)
        objects.push_back({(*it)[1], {std::stoi((*it)[2]), std::stoi((*it)[3]), std::stoi((*it)[4])}});
    return objects;
}

bool IsWindowPart(const std::string& name) {
    return name.find("Window - front") != std::string::npos || name.find("Window - back") != std::string::npos;
}

TEST(StarterLotObjects, EveryLivedInLotHasAMailboxAndNothingStandsInAWindow) {
    const fs::path root = tova_test::StarterDataRoot();
    ProgramRun listed;
    std::set<int> lived;
    for (const auto& [family, lot] : tova_test::FamiliesOnLots(root.string(), listed)) lived.insert(std::stoi(lot));
    ASSERT_EQ(listed.code, 0) << listed.err;
    ASSERT_EQ(lived, (std::set<int>{1, 3, 5})) << listed.out;

    int lots = 0;
    for (int lot = 1; lot <= 10; ++lot) {
        char name[16];
        std::snprintf(name, sizeof name, "House%02d.iff", lot);
        const fs::path file = root / "UserData" / "Houses" / name;
        ASSERT_TRUE(fs::exists(file)) << file;
        ProgramRun run;
        const std::vector<ListedObject> objects = ListObjects(root, file, run);
        ASSERT_EQ(run.code, 0) << name << ": " << run.err;
        ASSERT_FALSE(objects.empty()) << name << ": " << run.out;
        ++lots;

        bool mailbox = false;
        std::map<std::tuple<int, int, int>, std::string> windows;
        for (const ListedObject& o : objects) {
            mailbox |= o.name == "Mailbox";
            if (IsWindowPart(o.name)) windows[o.tile] = o.name;
        }
        if (lived.count(lot)) EXPECT_TRUE(mailbox) << "lot " << lot << " is lived in but has no mailbox";
        for (const ListedObject& o : objects) {
            if (IsWindowPart(o.name)) continue;
            const auto window = windows.find(o.tile);
            EXPECT_EQ(window, windows.end())
                << "lot " << lot << ": \"" << o.name << "\" at " << std::get<0>(o.tile) << "," << std::get<1>(o.tile)
                << " level " << std::get<2>(o.tile) << " shares its tile with \""
                << (window == windows.end() ? "" : window->second) << "\"";
        }
    }
    EXPECT_EQ(lots, 10);
}

}  // namespace
