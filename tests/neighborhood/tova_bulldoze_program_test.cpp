// The bulldozer clicked on every lot the neighbourhood screen shows, by a
// script: a lot whose house file says no family may take it is refused in a
// box that asks nothing and names no family or worth, and its house file
// stays as it was; the same once the game has saved those lots again. The
// lot saves write the family's file into UserData/Export/ and nothing of
// the data root outside UserData/ changes.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "gamedata/Neighborhood.h"
#include "neighborhood/cWinNeighborhood.h"
#include "resfile/IFFResFile2.h"
#include "support/TovaScriptTest.h"

namespace {

namespace fs = std::filesystem;

const char* const kRefusal = "box \"This lot is not for sale and cannot be bulldozed.\" \"Not for sale\"";

class TovaBulldoze : public tova_test::TovaScriptTest {
protected:
    fs::path HouseFile(int lot) const {
        char name[32];
        std::snprintf(name, sizeof name, "House%02d.iff", lot);
        return DataRootInUse() / "UserData" / "Houses" / name;
    }

    // Each lot the screen shows with its house file's "not for sale" figure,
    // read as the game reads it.
    std::map<int, bool> ShownLots() const {
        std::map<int, bool> lots;
        for (int lot = 1; lot <= cWinNeighborhood::kLotCount; ++lot) {
            if (!fs::exists(HouseFile(lot))) continue;
            IFFResFile2 file;
            EXPECT_EQ(file.Open(HouseFile(lot).string()), 0) << lot;
            tova::LotFigures figures;
            EXPECT_TRUE(tova::Neighborhood::ReadLotFigures(file, figures)) << lot;
            file.Close();
            lots[lot] = figures.closed != 0;
        }
        return lots;
    }

    // Every file of the data root outside UserData/ with its size and time.
    std::map<std::string, std::pair<uintmax_t, fs::file_time_type>> OutsideUserData() const {
        std::map<std::string, std::pair<uintmax_t, fs::file_time_type>> files;
        for (auto it = fs::recursive_directory_iterator(DataRootInUse()); it != fs::recursive_directory_iterator();
             ++it) {
            const std::string name = fs::relative(it->path(), DataRootInUse()).string();
            if (name == "UserData" && it->is_directory()) {
                it.disable_recursion_pending();
                continue;
            }
            files[name] = {it->is_regular_file() ? it->file_size() : 0, it->last_write_time()};
        }
        return files;
    }

    // The bulldozer taken, each lot clicked (every question answered No),
    // the bulldozer put away; `print lot` before each click parts the output.
    static std::string Sweep(const std::map<int, bool>& lots) {
        std::string script = "press toolbulldoze\nticks 3\n";
        for (const auto& [lot, marked] : lots)
            script += "print lot\nanswer 0\npress lot" + std::to_string(lot) + "\nticks 3\n";
        return script + "print lot\nkey esc\nticks 3\n";
    }

    // The output after each `print lot` of a sweep, from the `first`th on.
    static std::vector<std::string> Parts(const std::string& out, size_t first, size_t count) {
        std::vector<std::string> parts;
        size_t at = 0;
        for (size_t n = 0; n < first + count + 1; ++n) {
            const size_t mark = out.find("state lot 0\n", at);
            if (mark == std::string::npos) break;
            if (n > first) parts.push_back(out.substr(at, mark - at));
            at = mark + 12;
        }
        return parts;
    }
};

TEST_F(TovaBulldoze, EveryLotNotForSaleRefusesTheBulldozerBeforeAndAfterItIsSaved) {
    const std::map<int, bool> lots = ShownLots();
    std::vector<int> marked;
    for (const auto& [lot, closed] : lots)
        if (closed) marked.push_back(lot);
    ASSERT_FALSE(marked.empty()) << "the starter neighbourhood has a lot not for sale";
    const auto outside = OutsideUserData();

    // Lot 1 played and saved (its family's file written), then each lot not
    // for sale loaded and saved by the game, then the sweep again.
    std::string script = "ticks 30\n" + Sweep(lots) +
                         "press lot1\nticks 100\npress mode3\npress optsave\nticks 30\npress optneighborhood\nticks 60\n";
    for (const int lot : marked)
        script += "console load " + std::to_string(lot) +
                  "\nticks 60\npress mode3\npress optsave\nticks 30\npress optneighborhood\nticks 60\n";
    script += Sweep(lots);
    // `console load` is the developers' word, which the test programs' games have.
    const tova_test::ProgramRun run = PlayScript(script);
    ASSERT_EQ(run.code, 0) << run.err;

    const size_t perSweep = lots.size() + 1;
    for (const size_t first : {size_t{0}, perSweep}) {
        const std::vector<std::string> parts = Parts(run.out, first, lots.size());
        ASSERT_EQ(parts.size(), lots.size()) << run.out;
        size_t i = 0;
        for (const auto& [lot, closed] : lots) {
            SCOPED_TRACE("lot " + std::to_string(lot) + (first == 0 ? " as shipped" : " after its save"));
            const std::string& said = parts[i++];
            if (closed) {
                EXPECT_EQ(said, std::string(kRefusal) + "\n") << "the refusal alone, no question";
            } else {
                EXPECT_EQ(said.find(kRefusal), std::string::npos) << said;
            }
        }
    }
    for (const int lot : marked) {
        SCOPED_TRACE(lot);
        EXPECT_TRUE(ShownLots().at(lot)) << "still not for sale after the game saved it";
    }

    EXPECT_TRUE(fs::exists(DataRootInUse() / "UserData" / "Export" / "Smith_2.FAM"));
    EXPECT_FALSE(fs::exists(DataRootInUse() / "Export")) << "a family file written beside GameData/";
    std::string changed;
    const auto after = OutsideUserData();
    for (const auto& [name, seen] : after)
        if (outside.count(name) == 0 || outside.at(name) != seen) changed += " " + name;
    for (const auto& [name, seen] : outside)
        if (after.count(name) == 0) changed += " " + name;
    EXPECT_EQ(changed, "") << "saves touched these outside UserData/";
}

}  // namespace
