// The game's start-up over the starter content compiled into a scratch data
// root: the load makes a house of real parts, registers the person class,
// and the neighbourhood loads its lots into that house.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "gamedata/FloatConstants.h"
#include "gamedata/GlobalContext.h"
#include "gamedata/House.h"
#include "gamedata/LotInterfaces.h"
#include "gamedata/Neighborhood.h"
#include "gamedata/NeighborhoodConstants.h"
#include "gamedata/ObjectFolder.h"
#include "gamedata/UIStrings.h"
#include "neighborhood/FamilyOperations.h"
#include "neighborhood/MoneyText.h"
#include "neighborhood/cWinLotPopup.h"
#include "neighborhood/cWinNeighborhood.h"
#include "shell/ShellBudgetSource.h"
#include "simulation/cSimulator.h"
#include "windows/cWinBudgetDlg.h"
#include "simulation/ObjectModule.h"
#include "simulation/people/cXPortal.h"
#include "support/CompileContent.h"
#include "support/RunProgram.h"
#include "support/ScratchDir.h"
#include "world/GameStartupServices.h"
#include "world/LotHouseParts.h"

namespace fs = std::filesystem;

namespace {

class GameStartup : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.Ok());
        tova::NeighborhoodConstants::Instance().Reset();
        const fs::path content = fs::path(TOVA_SOURCE_DIR) / "content";
        std::vector<std::string> sources;
        for (const auto& e : fs::recursive_directory_iterator(content / "GameData"))
            if (e.path().extension() == ".res") sources.push_back(e.path().string());
        for (const auto& e : fs::directory_iterator(content / "UserData/Houses"))
            if (e.path().extension() == ".lot") sources.push_back(e.path().string());
        const auto built = tova_test::CompileContentShared(dir.Path().string(), sources);
        ASSERT_EQ(built.code, 0) << built.err;
        fs::copy_file(content / "GameData/lotpos.txt", dir / "GameData/lotpos.txt");
        context.dataRoot = dir.Path().string() + "/";
        context.startup = &startup;
    }
    void TearDown() override { tova::ObjectModule::SetPersonMaker(nullptr); }

    tova_test::ScratchDir dir;
    cGameStartupServices startup;
    tova::GlobalContext context;
};

TEST_F(GameStartup, LoadsTheGameDataAndTheNeighbourhoodView) {
    tova::ObjectModule::SetPersonMaker(nullptr);
    ASSERT_TRUE(context.LoadGameData(0, 640, 480, "", "", ""));
    ASSERT_NE(startup.GetParts(), nullptr);
    EXPECT_EQ(context.simulator, &startup.GetParts()->GetSimulator());
    ASSERT_NE(context.objectFolder->GetTemplatePersonDefinition(), nullptr);
    EXPECT_NE(tova::ObjectModule::MakePerson(context.objectFolder->GetTemplatePersonDefinition(),
                                             &startup.GetParts()->GetModule()),
              nullptr)
        << "the person class is registered";

    tova::Neighborhood& hood = *context.neighborhood;
    ASSERT_EQ(hood.ReturnToNeighborhood(), 0);
    EXPECT_EQ(hood.GetCurrentHouseNumber(), 0);
    EXPECT_TRUE(fs::exists(dir / "UserData/Neighborhood.iff"));
    ASSERT_NE(hood.FindFamily(0), nullptr);
    EXPECT_EQ(context.house->GetCurrentFamily(), hood.FindFamily(0));
    EXPECT_NE(hood.FindNeighborByGUID(tova::Neighborhood::kTemplateCharacterGuid), nullptr);
}

TEST_F(GameStartup, TheTuningTablesStopReadingTheGlobalFileWhenTheCatalogueGoes) {
    {
        tova::GlobalContext local;
        local.dataRoot = context.dataRoot;
        local.startup = &startup;
        ASSERT_TRUE(local.LoadGameData(0, 640, 480, "", "", ""));
        EXPECT_NE(tova::GlobalConstantsClient::GlobalFile(), nullptr);
    }
    EXPECT_EQ(tova::GlobalConstantsClient::GlobalFile(), nullptr);
}

TEST_F(GameStartup, AFamilyMovesIntoALotAndItsMoneyIsTheSimulatorsUntilSaved) {
    ASSERT_TRUE(context.LoadGameData(0, 640, 480, "", "", ""));
    tova::Neighborhood& hood = *context.neighborhood;
    ASSERT_EQ(hood.Init(), 0);
    tova::Neighbor* member = nullptr;
    ASSERT_EQ(hood.CreateUserCharacter(&member), 0);
    tova::Family* family = hood.NewFamily();
    ASSERT_EQ(hood.AddToFamily(*member, *family), 0);
    const int32_t number = family->number;
    ASSERT_EQ(hood.Save(context.saveVersion), 0);

    ASSERT_EQ(hood.LoadLot(4, number), 0);
    tova::Family* moved = hood.FindFamily(number);
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->lot, 4);
    EXPECT_EQ(context.simulator->GetFunds(), moved->funds);
    EXPECT_EQ(moved->funds, 20000 - moved->houseValue);
    EXPECT_EQ(hood.LoadLot(12, -1), -1);

    startup.GetParts()->GetSimulator().SetFunds(12345);
    ASSERT_EQ(hood.SaveCurrentLot(), 0);
    ASSERT_EQ(hood.ReturnToNeighborhood(), 0);
    EXPECT_EQ(hood.FindFamily(number)->funds, 12345);
    EXPECT_EQ(hood.FindFamily(number)->lot, 4);
}

TEST_F(GameStartup, EveryStarterLotLoads) {
    ASSERT_TRUE(context.LoadGameData(0, 640, 480, "", "", ""));
    tova::Neighborhood& hood = *context.neighborhood;
    EXPECT_EQ(hood.LotPositions().size(), 12u);
    for (int32_t lot = 0; lot <= tova::Neighborhood::kLotCount; ++lot) {
        SCOPED_TRACE(lot);
        EXPECT_EQ(hood.LoadLot(lot, -1), 0);
        EXPECT_EQ(hood.GetCurrentHouseNumber(), lot);
        EXPECT_EQ(hood.NearbyLots().size(), lot == 0 ? 0u : 10u);
    }
}

// A person finds its way from room to room through the doors: so, once a
// lot is in, every door end knows the room it stands in, and the two ends of
// a door lie in two different rooms.
TEST_F(GameStartup, EveryDoorOfALoadedLotJoinsTheRoomsOnItsSides) {
    ASSERT_TRUE(context.LoadGameData(0, 640, 480, "", "", ""));
    tova::Neighborhood& hood = *context.neighborhood;
    tova::ObjectModule& module = startup.GetParts()->GetModule();
    constexpr int16_t kOutdoorsRoomWord = -5;
    int32_t doors = 0, indoors = 0;
    for (int32_t lot = 1; lot <= tova::Neighborhood::kLotCount; ++lot) {
        SCOPED_TRACE(lot);
        ASSERT_EQ(hood.LoadLot(lot, -1), 0);
        const tova::iLotWorld* world = module.GetWorld();
        ASSERT_NE(world, nullptr);
        for (tova::cXPortal* end : tova::cXPortal::PortalEnds(module)) {
            const tova::TileLocation tile = end->GetTile();
            SCOPED_TRACE(std::to_string(tile.x) + "," + std::to_string(tile.y) + "," + std::to_string(tile.level));
            // The yard's tiles carry no room number: an object there is outdoors.
            const int16_t room = world->GetRoomId(tile);
            EXPECT_EQ(end->GetData(tova::kDataRoom), room != 0 ? room : kOutdoorsRoomWord);
            tova::cXPortal* partner = end->Partner();
            ASSERT_NE(partner, nullptr);
            EXPECT_NE(partner->GetData(tova::kDataRoom), end->GetData(tova::kDataRoom))
                << "the other end lies beyond the wall";
            indoors += end->GetData(tova::kDataRoom) != kOutdoorsRoomWord;
            ++doors;
        }
    }
    EXPECT_GT(doors, 0) << "the starter lots have doors";
    EXPECT_GT(indoors, 0) << "door ends stand indoors";
}

// The last row of a family's history as its report writes it: the figures
// the player exports, by column name.
std::string ReportedHistoryFigure(const tova::Family& family, const std::string& path, const std::string& column) {
    if (!const_cast<tova::Family&>(family).GetHistory().WriteReport(path)) return "no report";
    std::ifstream in(path);
    std::string header, line, last;
    std::getline(in, header);
    while (std::getline(in, line)) last = line;
    std::istringstream names(header), values(last);
    std::string name, value;
    while (std::getline(names, name, '\t') && std::getline(values, value, '\t'))
        if (name == column) return value;
    return "no column";
}

// Money figures saved near the ends of their 32-bit range, in a house or the
// neighbourhood, stop at those ends wherever the player meets a sum or a
// turned-round figure of them: the family's funds after paying for a house,
// the history report's income, the family's worth on the lot and in the
// family list, the house's value, the budget's rows and what a lot's popup
// says the family keeps after buying it. Ordinary figures come out as they
// always did.
TEST_F(GameStartup, SavedMoneyFiguresNearTheEndsStopThereWhereThePlayerSeesThem) {
    ASSERT_TRUE(context.LoadGameData(0, 640, 480, "", "", ""));
    tova::Neighborhood& hood = *context.neighborhood;
    ASSERT_EQ(hood.Init(), 0);
    tova::cSimulator& sim = startup.GetParts()->GetSimulator();
    // Each move fills another lot.
    int32_t lot = 0;
    const std::string report = (dir / "FamilyHistory.txt").string();
    // A family of one, saved with the given funds, not yet housed.
    auto savedFamily = [&](int32_t funds) -> int32_t {
        tova::Neighbor* member = nullptr;
        if (hood.CreateUserCharacter(&member) != 0) return -1;
        tova::Family* family = hood.NewFamily();
        if (family == nullptr || hood.AddToFamily(*member, *family) != 0) return -1;
        family->funds = funds;
        return hood.Save(context.saveVersion) == 0 ? family->number : -1;
    };
    // The family moved into the lot with the given funds, and the day's
    // statistics (type, amount) booked, saved with the house and read back.
    auto movedInWithDay = [&](int32_t funds, std::vector<std::pair<int32_t, int32_t>> day) -> tova::Family* {
        const int32_t number = savedFamily(funds);
        ++lot;
        if (number < 0 || hood.LoadLot(lot, number) != 0) return nullptr;
        for (const auto& [type, amount] : day) sim.AddToStatistic(type, amount);
        if (hood.SaveCurrentLot() != 0 || hood.ReturnToNeighborhood() != 0 || hood.LoadLot(lot, -1) != 0)
            return nullptr;
        return hood.FindFamily(number);
    };
    auto income = [&](int32_t jobs, int32_t sales) -> std::string {
        tova::Family* family = movedInWithDay(20000, {{1, jobs}, {2, sales}});
        if (family == nullptr) return "no family";
        hood.ComputeLotStatistics();
        return ReportedHistoryFigure(*family, report, "$Income");
    };
    // What a budget row shows of today's statistic `type` after the day.
    auto budgetRow = [&](int32_t type, int32_t amount) -> std::string {
        if (movedInWithDay(20000, {{type, amount}}) == nullptr) return "no family";
        const shell::ShellBudgetSource budget(sim, {});
        return std::to_string(windows::cWinBudgetDlg::Shown(budget.CopyBudgetValues()[static_cast<size_t>(type)]));
    };
    auto payForTheHouse = [&](int32_t funds) -> std::string {
        const int32_t number = savedFamily(funds);
        if (number < 0 || hood.LoadLot(++lot, number) != 0) return "not moved in";
        const tova::Family* family = hood.FindFamily(number);
        // The control panel shows the simulator's funds; the family keeps them.
        if (family == nullptr || family->funds != sim.GetFunds()) return "funds apart";
        return std::to_string(sim.GetFunds());
    };
    // Funds at the top (an income at the bottom booked), and the house.
    auto worthOnTheLot = [&]() -> std::string {
        tova::Family* family = movedInWithDay(20000, {{0, INT32_MIN + 1}});
        return family != nullptr ? std::to_string(hood.GetFamilyWorth(*family)) : "no family";
    };
    auto worthInTheList = [&](int32_t funds, int32_t houseValue) -> std::string {
        const int32_t number = savedFamily(funds);
        tova::Family* family = number >= 0 ? hood.FindFamily(number) : nullptr;
        if (family == nullptr) return "no family";
        family->houseValue = houseValue;
        FamilyInfo info;
        return FillFamilyInfo(*family, info, false) ? std::to_string(info.worth) : "no info";
    };
    auto houseValue = [&](int32_t objects, int32_t land) -> std::string {
        if (hood.LoadLot(1, -1) != 0) return "no lot";
        sim.SetFigure(tova::cSimulator::kFigureA, objects);
        sim.SetFigure(tova::cSimulator::kFigureB, 0);
        sim.SetFigure(tova::cSimulator::kFigureC, land);
        return std::to_string(hood.GetHouseValue());
    };
    // What a lot's popup says a family keeps after buying it, in the move-in
    // mode with the family chosen on the neighbourhood screen.
    FamilyContext families;
    families.neighborhood = &hood;
    SetFamilyContext(&families);
    const std::string texts = tova::GetUIDirectory();
    tova::SetUIDirectory((dir / "GameData").string());
    struct Uninstall {
        const std::string& texts;
        ~Uninstall() {
            SetFamilyContext(nullptr);
            tova::SetUIDirectory(texts);
        }
    } uninstall{texts};
    cWinLotPopup popup;
    popup.Init();
    ASSERT_NE(popup.Text(4).find('%'), std::string::npos) << "the popup's texts are read";
    auto keeps = [&](int32_t funds, int32_t value) -> std::string {
        const int32_t number = savedFamily(funds);
        if (number < 0) return "no family";
        cWinNeighborhood screen({}, 0);
        screen.OnCommand(cWinNeighborhood::kCodeMoveIn, number);
        LotInfo vacant;
        vacant.lot = 7;
        vacant.hasHouse = 1;
        vacant.personCount = 1;
        vacant.value = value;
        vacant.residentFamily = -1;
        const std::string text = popup.Describe(vacant, &screen).text;
        return text.substr(text.find('\n') + 1);
    };
    auto kept = [&](int32_t value, int32_t left) {
        return cWinNeighborhood::FormatText(popup.Text(4), {MoneyText(value), MoneyText(left)});
    };
    const int32_t top = INT32_MAX, bottom = INT32_MIN;
    const struct {
        const char* path;
        std::function<std::string()> shown;
        std::string want;
    } cases[] = {
        {"paying for the house from funds near the bottom", [&] { return payForTheHouse(bottom + 5); },
         std::to_string(bottom)},
        {"the report's income from jobs booked at the bottom", [&] { return income(bottom, -7); }, std::to_string(top)},
        {"the report's income from money out near the top", [&] { return income(top, 9); }, std::to_string(bottom)},
        {"the report's ordinary income", [&] { return income(-250, -40); }, "290"},
        {"the budget's pay row booked at the bottom", [&] { return budgetRow(1, bottom); }, std::to_string(top)},
        {"the budget's ordinary pay row", [&] { return budgetRow(1, -250); }, "250"},
        {"the worth on the lot of funds at the top", [&] { return worthOnTheLot(); }, std::to_string(top)},
        {"the worth in the family list near the top", [&] { return worthInTheList(top - 3, 10); }, std::to_string(top)},
        {"the worth in the family list near the bottom", [&] { return worthInTheList(bottom + 3, -10); },
         std::to_string(bottom)},
        {"the ordinary worth in the family list", [&] { return worthInTheList(15000, 5000); }, "20000"},
        {"the house's value near the top", [&] { return houseValue(top - 2, 100); }, std::to_string(top)},
        {"the house's value near the bottom", [&] { return houseValue(bottom + 2, -100); }, std::to_string(bottom)},
        {"what the family keeps of a worth near the top for a lot valued near the bottom",
         [&] { return keeps(top - 3, bottom + 5); }, kept(bottom + 5, top)},
        {"what the family keeps ordinarily", [&] { return keeps(20000, 5000); }, kept(5000, 15000)},
    };
    for (const auto& c : cases) EXPECT_EQ(c.shown(), c.want) << c.path;
}

}  // namespace
