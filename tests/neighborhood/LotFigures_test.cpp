// A house file's lot figures read without loading the lot: the simulator's
// record as the game saves it, against the four figures the neighbourhood
// screen and the family screens use.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "gamedata/Neighborhood.h"
#include "gamedata/NeighborhoodConstants.h"
#include "resfile/IFFResFile2.h"
#include "simulation/cSimulator.h"
#include "support/ScratchDir.h"

namespace {

struct FiguresCase {
    const char* what;
    int16_t tutorial;
    int16_t house;
    int32_t a, b, c;
    tova::LotFigures want;
};

TEST(LotFigures, TheSimulatorRecordGivesTheFourFigures) {
    tova::NeighborhoodConstants::Instance().Reset();
    tova_test::ScratchDir dir;
    // Value = figure B x 0.7 + figure A + figure C.
    const std::vector<FiguresCase> cases = {
        {"vacant lot with a house", 0, 1, 5000, 10000, 2000, {1, 0, 1, 14000}},
        {"empty lot", 0, 0, 0, 0, 3000, {1, 0, 0, 3000}},
        {"tutorial lot", 1, 1, 100, 1000, 0, {0, 1, 1, 800}},
        // Figures a damaged or hostile file may hold: the sum stays a value.
        {"figures at the top", 0, 1, INT32_MAX, INT32_MAX, INT32_MAX, {1, 0, 1, INT32_MAX}},
        {"figures at the bottom", 0, 1, INT32_MIN, INT32_MIN, INT32_MIN, {1, 0, 1, INT32_MIN}},
    };
    for (const FiguresCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = (dir / "House01.iff").string();
        {
            tova::cSimulator sim;
            sim.SetGlobal(tova::kSimTutorial, c.tutorial);
            sim.SetGlobal(tova::kSimLotFlag, c.house);
            sim.SetFigure(tova::cSimulator::kFigureA, c.a);
            sim.SetFigure(tova::cSimulator::kFigureB, c.b);
            sim.SetFigure(tova::cSimulator::kFigureC, c.c);
            IFFResFile2 file;
            ASSERT_EQ(file.OpenWithFlags(path, iResFile::kOpenCreateMissing), 0);
            ASSERT_EQ(sim.SaveState(file, 1, tova::kSimulatorVersion), 0);
            file.Close();
        }
        IFFResFile2 file;
        ASSERT_EQ(file.Open(path), 0);
        tova::LotFigures got;
        EXPECT_TRUE(tova::Neighborhood::ReadLotFigures(file, got));
        file.Close();
        EXPECT_EQ(got.open, c.want.open);
        EXPECT_EQ(got.closed, c.want.closed);
        EXPECT_EQ(got.house, c.want.house);
        EXPECT_EQ(got.value, c.want.value);
        std::filesystem::remove(path);
    }
}

TEST(LotFigures, AFileWithoutOrWithADamagedRecordGivesNone) {
    tova_test::ScratchDir dir;
    const std::string path = (dir / "House02.iff").string();
    {
        IFFResFile2 file;
        ASSERT_EQ(file.OpenWithFlags(path, iResFile::kOpenCreateMissing), 0);
        file.Close();
    }
    IFFResFile2 file;
    ASSERT_EQ(file.Open(path), 0);
    tova::LotFigures got{1, 1, 1, 1};
    EXPECT_FALSE(tova::Neighborhood::ReadLotFigures(file, got));
    EXPECT_EQ(got.open + got.closed + got.house + got.value, 0);
    file.Close();
}

// The starter neighbourhood keeps lot 10 from families (its popup shows as
// the neighbourhood opens); every other lot takes one.
TEST(LotFigures, OnlyTheStarterLotTenIsKeptFromFamilies) {
    tova::NeighborhoodConstants::Instance().Reset();
    const std::filesystem::path houses = std::filesystem::path(TOVA_BIN_DIR) / ".." / "data" / "UserData" / "Houses";
    for (int lot = 1; lot <= 10; ++lot) {
        SCOPED_TRACE(lot);
        char name[32];
        std::snprintf(name, sizeof name, "House%02d.iff", lot);
        IFFResFile2 file;
        ASSERT_EQ(file.Open((houses / name).string()), 0);
        tova::LotFigures got;
        EXPECT_TRUE(tova::Neighborhood::ReadLotFigures(file, got));
        file.Close();
        EXPECT_EQ(got.closed, lot == 10 ? 1 : 0);
        EXPECT_EQ(got.open, lot == 10 ? 0 : 1);
    }
}

}  // namespace
