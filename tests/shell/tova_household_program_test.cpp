// Each starter family's lot in the game: a save from the options panel
// changes nothing that decides the lot's later ticks (the same hash 3000
// frames on as without it), and the game's funds on entering the lot are
// those simrun --family starts from.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "support/RunProgram.h"
#include "support/TovaScriptTest.h"

namespace {

using tova_test::ProgramRun;

std::string StateLine(const std::string& out, const std::string& name, size_t from = 0) {
    const size_t at = out.find("state " + name + " ", from);
    if (at == std::string::npos) return {};
    return out.substr(at, out.find('\n', at) - at);
}

class TovaHousehold : public tova_test::TovaScriptTest {
protected:
    void SetUp() override {
        TovaScriptTest::SetUp();
        ProgramRun listed;
        lived = tova_test::FamiliesOnLots(DataRootInUse().string(), listed);
        ASSERT_EQ(listed.code, 0) << listed.err;
        ASSERT_GE(lived.size(), 2u) << listed.out;
    }
    std::vector<std::pair<std::string, std::string>> lived;  // family, lot
};

TEST_F(TovaHousehold, ASaveChangesNothingTheLotGoesOnFrom) {
    for (const auto& [family, lot] : lived) {
        std::string hashes[2];
        for (const bool save : {false, true}) {
            // The options panel and back either way, so both plays pass the
            // same frames in the same modes; the lot then goes on undrawn.
            const std::string script = std::string("ticks 200\npress mode3\nticks 5\n") +
                                       (save ? "press optsave\n" : "") +
                                       "ticks 5\npress mode2\nticks 5\nrun 3000\nprint hash\n";
            const ProgramRun run = PlayScript(script, {"-house:" + lot});
            ASSERT_EQ(run.code, 0) << run.err;
            hashes[save] = StateLine(run.out, "hash");
            ASSERT_FALSE(hashes[save].empty()) << run.out;
        }
        EXPECT_EQ(hashes[1], hashes[0]) << "lot " << lot << ": the save changed how the lot went on";
    }
}

TEST_F(TovaHousehold, TheGameAndSimrunStartFromTheSameFunds) {
    for (const auto& [family, lot] : lived) {
        const ProgramRun game = PlayScript("print funds\n", {"-house:" + lot});
        ASSERT_EQ(game.code, 0) << game.err;
        std::string shown = StateLine(game.out, "funds");
        ASSERT_EQ(shown.rfind("state funds $", 0), 0u) << game.out;
        std::string digits;
        for (const char c : shown.substr(13)) {
            if (c != ',') digits += c;
        }
        const ProgramRun sim = tova_test::RunProgram(
            "simrun", {"--data", DataRootInUse().string(), "--family", family, "--ticks", "0", "--quiet"});
        ASSERT_EQ(sim.code, 0) << sim.err;
        EXPECT_NE(sim.out.find(" funds " + digits + "\n"), std::string::npos)
            << "lot " << lot << " shows " << shown << "; simrun: " << sim.out;
    }
}

}  // namespace
