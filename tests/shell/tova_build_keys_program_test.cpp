// Build and buy mode on starter lot 1 as a player meets it: Shift and Ctrl
// held around a gesture reach the tool, the tools ask what stands on the
// lot, and every change is paid for or refunded. Each row plays one gesture
// on an untouched copy of the lot and reads the funds, the wall pieces, the
// objects (in live mode, with the tools' cursors gone) and the lot's hash.
// Every table plays headless and again in a real window, where a held key's
// events and the mouse's are drained from one queue together.
//
// Lot 1 (the Smiths): walls round the house from point (3, 3) to (13, 11)
// with a wall at x = 8 between the living room and the bedroom; the front
// door on tile (5, 10), the sash window on (3, 7), the beds' heads on
// (9, 3) and (11, 4) with their feet a tile further in +y; a pool of 12
// tiles in the garden. A tiledrag between tile centres lays walls along
// the grid lines past the centres: tiles (7, 3) to (9, 3) give the points
// (8, 4) to (10, 4).
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "houseview/PatternCatalog.h"

#include "support/TovaWindowScriptTest.h"

namespace {

class TovaBuildKeys : public tova_test::TovaWindowScriptTest, public ::testing::WithParamInterface<bool> {
protected:
    // The script headless, or in a real window for the window's run.
    tova_test::ProgramRun Run(const std::string& script, const std::vector<std::string>& switches = {}) const {
        return GetParam() ? PlayInWindow(script, switches) : PlayScript(script, switches);
    }

    struct Outcome {
        std::string funds, walls, objects, hash, tooltip, budget, ground;
        std::string all;
    };

    // Lot 1, build mode with the tool and item given, then the gesture;
    // the prints once the gesture's money is booked.
    Outcome Play(const std::string& tool, const std::string& item, const std::string& gesture,
                 const std::string& lead = "") {
        UseOwnDataRoot();
        const std::string script = "ticks 20\n" + lead + "key f3\nticks 3\npress " + tool + "\nticks 3\npress " + item +
                                   "\nticks 3\n" + gesture +
                                   "ticks 100\nprint tooltip\nprint funds\nprint budget\nprint walls\nprint ground\nkey f1\nticks 3\n"
                                   "print objects\nprint hash\n";
        const tova_test::ProgramRun run = Run(script, {"-house:1"});
        EXPECT_EQ(run.code, 0) << run.err;
        Outcome out;
        out.all = WithoutStartupSteps(run.out);
        out.tooltip = Value(run.out, "tooltip");
        out.funds = Value(run.out, "funds");
        out.budget = Value(run.out, "budget");
        out.ground = Value(run.out, "ground");
        out.walls = Value(run.out, "walls");
        out.objects = Value(run.out, "objects");
        out.hash = Value(run.out, "hash");
        return out;
    }

    // The dollars of a funds line.
    static int Dollars(const std::string& line) {
        std::string digits;
        for (size_t i = line.find('$') + 1; i != 0 && i < line.size(); ++i)
            if (line[i] >= '0' && line[i] <= '9') digits += line[i];
            else if (line[i] != ',') break;
        return digits.empty() ? -1 : std::stoi(digits);
    }

    // The budget as printed when today's only money is the amount in the
    // column given (jobs, sales, food, bills paid, services, furniture,
    // building, other), as the dialog's rows show them: money in positive.
    static std::string TodayOnly(int column, int amount) {
        std::string today;
        for (int i = 0; i < 8; ++i) today += std::to_string(i == column ? amount : 0) + " ";
        return today + "/ 0 0 0 0 0 0 0 0";
    }
    static constexpr int kSales = 1, kBuilding = 6;

    // The last value printed for the name.
    static std::string Value(const std::string& out, const std::string& name) {
        const std::vector<std::string> lines = LinesStartingWith(out, "state " + name + " ");
        return lines.empty() ? std::string() : lines.back().substr(7 + name.size());
    }
};

// The untouched lot: $20,000, 46 wall pieces, 39 objects.
constexpr const char* kFunds = "$20,000";
constexpr const char* kWalls = "46";
constexpr const char* kObjects = "39";

TEST_P(TovaBuildKeys, ShiftAndCtrlReachTheWallToolAndTheLotsObjectsAnswerIt) {
    struct Row {
        const char* name;
        const char* gesture;
        const char* funds;
        const char* walls;
        const char* objects;
        const char* tooltip;  // a prefix of the tip shown, or null for none asked
    };
    const Row rows[] = {
        // A 5 x 5 room: 20 pieces of $10.
        {"Shift drags a room", "hold shift\ntiledrag 3 15 8 20\nrelease shift\n", "$19,800", "66", kObjects, nullptr},
        // Two pieces of the inner wall back at 80 % of $10 each.
        {"Ctrl drag erases", "hold ctrl\ntiledrag 7 7 7 9\nrelease ctrl\n", "$20,016", "44", kObjects, nullptr},
        // Between the first bed's head and foot: refused with the wall tool's own text.
        {"a wall through the bed", "tiledrag 7 3 9 3\n", kFunds, kWalls, kObjects, "\"Something is in the way.\""},
        // Over the front door: the wall stays and the door (two parts) is
        // sold at 80 % of $200.
        {"a wall over the door", "tiledrag 3 10 6 10\n", "$20,160", kWalls, "37", nullptr},
        // Three pieces of the west wall with the sash window: 3 x $8 and
        // 80 % of $110 for the window.
        {"erasing the window's wall", "hold ctrl\ntiledrag 2 5 2 8\nrelease ctrl\n", "$20,112", "43", "37", nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Outcome out = Play("tool70", "build0", row.gesture);
        EXPECT_EQ(out.funds, row.funds) << out.all;
        EXPECT_EQ(out.walls, row.walls) << out.all;
        EXPECT_EQ(out.objects, row.objects) << out.all;
        // Walls, and the door or window a wall replaces, are building money.
        EXPECT_EQ(out.budget, TodayOnly(kBuilding, Dollars(row.funds) - 20000)) << out.all;
        if (row.tooltip != nullptr) EXPECT_EQ(out.tooltip.rfind(row.tooltip, 0), 0u) << out.all;
    }
}

TEST_P(TovaBuildKeys, TheWallpaperToolPapersAWholeRoomWithShiftAndStripsItWithCtrl) {
    // The bedroom's 24 faces with the $10 paper of item 7; stripping gives
    // back 80 % of what the faces' papers cost.
    const Outcome papered = Play("tool73", "build7", "hold shift\ntileclick 10 8\nrelease shift\n");
    EXPECT_EQ(papered.funds, "$19,760") << papered.all;
    EXPECT_EQ(papered.objects, kObjects) << "no wall cursor is left on the lot\n" << papered.all;
    const Outcome stripped = Play("tool73", "build7",
                                  "hold shift\ntileclick 10 8\nrelease shift\nticks 30\n"
                                  "hold shift\nhold ctrl\ntileclick 10 8\nrelease ctrl\nrelease shift\n");
    EXPECT_EQ(stripped.funds, "$19,952") << stripped.all;
    EXPECT_NE(stripped.hash, papered.hash) << stripped.all;
}

TEST_P(TovaBuildKeys, EveryWallpaperItemCostsItsCataloguePriceAndUndoGivesItBack) {
    // A new room of 5 x 5 tiles has 20 bare inner faces; each of the
    // panel's items in turn papers them all and is undone (four pages of
    // ten). The price each face costs is the one the data root's
    // wallpaper catalogue gives the item's pattern, read here on its own.
    constexpr int kPages = 4, kPerPage = 10, kFaces = 20;
    std::string items;
    for (int page = 0; page < kPages; ++page) {
        items += "print builditems\n";
        for (int item = 0; item < kPerPage; ++item)
            items += "press build" + std::to_string(item) +
                     "\nticks 3\ntilemove 6 18\nticks 3\nhold shift\ntileclick 5 17\nrelease shift\nchange funds\n"
                     "print funds\npress undo\nchange funds\nprint funds\n";
        items += "char x\nticks 3\n";
    }
    // The funds button shows a change once its flash's first phase is
    // over: each print waits for the shown funds to change.
    const Outcome out = Play("tool70", "build0",
                             "hold shift\ntiledrag 3 15 8 20\nrelease shift\nchange funds\npress tool73\nticks 3\n"
                             "print funds\n" + items);
    tova::WallpaperCatalog catalogue;
    ASSERT_TRUE(catalogue.Load(DataRootInUse().string()));
    ASSERT_EQ(catalogue.CountPatterns(), kPages * kPerPage) << "every page full";

    // Each page's items as the panel lists them: its price and pattern.
    struct Item {
        int price = -1, pattern = -1;
    };
    std::vector<Item> listed;
    for (const std::string& line : LinesStartingWith(out.all, "state builditems ")) {
        std::stringstream page(line.substr(17));
        for (std::string entry; std::getline(page, entry, ',');) {
            Item item;
            const size_t quote = entry.rfind('"');
            ASSERT_EQ(std::sscanf(entry.c_str() + quote + 1, " %d wallpaper %d", &item.price, &item.pattern), 2) << line;
            listed.push_back(item);
        }
    }
    ASSERT_EQ(listed.size(), static_cast<size_t>(kPages * kPerPage)) << out.all;

    const std::vector<std::string> funds = LinesStartingWith(out.all, "state funds ");
    ASSERT_EQ(funds.size(), 2 + 2 * listed.size()) << out.all;
    EXPECT_EQ(funds[0], "state funds $19,800") << out.all;
    std::set<int> patterns;
    for (size_t i = 0; i < listed.size(); ++i) {
        SCOPED_TRACE("item " + std::to_string(i) + ", pattern " + std::to_string(listed[i].pattern));
        const int price = catalogue.GetPrice(listed[i].pattern);
        EXPECT_GT(price, 0) << "no paper is free";
        EXPECT_EQ(listed[i].price, price) << "the panel holds the catalogue's price";
        EXPECT_EQ(Dollars(funds[1 + 2 * i]), 19800 - kFaces * price) << out.all;
        EXPECT_EQ(funds[2 + 2 * i], "state funds $19,800") << "undo gives back what was paid\n" << out.all;
        patterns.insert(listed[i].pattern);
    }
    EXPECT_EQ(patterns.size(), listed.size()) << "each item is a paper of its own";
}

TEST_P(TovaBuildKeys, TheFloorToolLaysAndTakesUpTilesAndRoomsByShiftAndCtrl) {
    struct Row {
        const char* name;
        std::string gesture;
        const char* funds;
    };
    // The first floor costs $8 a tile; taking one up gives back $6.
    const std::string room = "press tool70\nticks 3\npress build0\nticks 3\nhold shift\ntiledrag 3 15 8 20\n"
                             "release shift\nticks 30\npress tool69\nticks 3\npress build0\nticks 3\n";
    const std::string layRoom = room + "hold shift\ntileclick 5 17\nrelease shift\nticks 30\n";
    const Row rows[] = {
        {"a drag lays nine tiles", "tiledrag 20 14 22 16\n", "$19,928"},
        {"Ctrl takes six up", "tiledrag 20 14 22 16\nticks 30\nhold ctrl\ntiledrag 20 14 21 16\nrelease ctrl\n",
         "$19,964"},
        // A room of 5 x 5 tiles ($200 of walls) floored with one click.
        {"Shift floors a whole room", layRoom, "$19,600"},
        {"Ctrl takes one tile of it up", layRoom + "hold ctrl\ntileclick 5 17\nrelease ctrl\n", "$19,606"},
        {"Shift and Ctrl take the whole room up",
         layRoom + "hold shift\nhold ctrl\ntileclick 5 17\nrelease ctrl\nrelease shift\n", "$19,750"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Outcome out = Play("tool69", "build0", row.gesture);
        EXPECT_EQ(out.funds, row.funds) << out.all;
    }
}

TEST_P(TovaBuildKeys, CtrlErasesPoolTilesForEightyPerCentOfTheirPrice) {
    // Four of the lot's twelve pool tiles, $20 each.
    const Outcome out =
        Play("tool68", "build0", "hold ctrl\ntiledrag 15 4 16 5\nrelease ctrl\nticks 30\npress tool70\nticks 3\nprint pool\n");
    EXPECT_EQ(out.funds, "$20,064") << out.all;
    EXPECT_EQ(Value(out.all, "pool"), "8") << out.all;
}

TEST_P(TovaBuildKeys, TheTerrainToolLowersWithShiftAndRoughensWithCtrl) {
    // The clock stands still, so that only the ground changes the hash. A
    // step of terrain costs $1; roughening moves many corners at once.
    const std::string pause = "press speed0\nticks 2\n";
    const Outcome untouched = Play("tool66", "build0", "", pause);
    const Outcome twice = Play("tool66", "build0", "tileclick 17 16\nticks 5\ntileclick 17 16\n", pause);
    EXPECT_EQ(twice.funds, "$19,998") << twice.all;
    const Outcome back = Play("tool66", "build0", "tileclick 17 16\nticks 5\nhold shift\ntileclick 17 16\nrelease shift\n", pause);
    EXPECT_EQ(back.funds, "$19,998") << back.all;
    EXPECT_NE(back.hash, twice.hash) << "the second step went down, not up\n" << back.all;
    // Down again, the ground has its old shape; the four tiles round the
    // corner lost their grass with the change.
    const auto heights = [](const std::string& ground) { return ground.substr(0, ground.find(' ')); };
    const auto bare = [](const std::string& ground) { return std::stoi(ground.substr(ground.find(' ') + 1)); };
    ASSERT_EQ(untouched.ground.size(), 16u + 1 + std::to_string(bare(untouched.ground)).size()) << untouched.all;
    EXPECT_EQ(heights(back.ground), heights(untouched.ground)) << back.all;
    EXPECT_NE(heights(twice.ground), heights(untouched.ground)) << twice.all;
    EXPECT_EQ(bare(back.ground), bare(untouched.ground) + 4) << back.all;
    // Undone, the lot is as it was, grass and money too.
    const Outcome undone = Play("tool66", "build0", "tileclick 17 16\nticks 5\npress undo\nticks 3\n", pause);
    EXPECT_EQ(undone.ground, untouched.ground) << undone.all;
    EXPECT_EQ(undone.hash, untouched.hash) << undone.all;
    EXPECT_EQ(undone.funds, kFunds) << undone.all;
    const Outcome rough = Play("tool66", "build0", "hold ctrl\ntileclick 17 16\nrelease ctrl\n", pause);
    EXPECT_LT(Dollars("state funds " + rough.funds), 19999) << rough.all;
    EXPECT_NE(rough.hash, twice.hash) << rough.all;
}

TEST_P(TovaBuildKeys, ThePoolToolSaysWhyATileTakesNoPoolAndWhatAFreeOneCosts) {
    // The ground raised at the corner of tile (17, 16) first; then the
    // pool tool over the first bed, that tile and bare lawn.
    const Outcome out = Play("tool66", "build0",
                             "tileclick 17 16\nticks 5\npress tool68\nticks 3\npress build0\nticks 3\n"
                             "tilemove 9 3\nticks 100\nprint tooltip\ntilemove 17 16\nticks 100\nprint tooltip\n"
                             "tilemove 20 19\nticks 100\nprint tooltip\n",
                             "press speed0\nticks 2\n");
    std::vector<std::string> tips;
    for (const std::string& line : LinesStartingWith(out.all, "state tooltip ")) tips.push_back(line.substr(14));
    ASSERT_GE(tips.size(), 3u) << out.all;
    EXPECT_EQ(tips[0].rfind("\"Something is in the way.\" ", 0), 0u) << out.all;
    EXPECT_EQ(tips[1].rfind("\"The ground here is not level.\" ", 0), 0u) << out.all;
    EXPECT_EQ(tips[2].rfind("\"20\" ", 0), 0u) << "a tile of pool costs $20\n" << out.all;
    EXPECT_EQ(out.funds, "$19,999") << "the hover charges nothing\n" << out.all;
}

TEST_P(TovaBuildKeys, APoolOfTwelveTilesCostsTheirPriceAndUndoGivesItAllBack) {
    const Outcome dug = Play("tool68", "build0", "tiledrag 16 14 19 16\nticks 30\npress tool70\nticks 3\nprint pool\n");
    EXPECT_EQ(dug.funds, "$19,760") << dug.all;
    EXPECT_EQ(dug.budget, TodayOnly(kBuilding, -240)) << dug.all;
    EXPECT_EQ(Value(dug.all, "pool"), "24") << "twelve tiles beside the lot's own twelve\n" << dug.all;
    const Outcome undone = Play("tool68", "build0",
                                "tiledrag 16 14 19 16\nticks 30\npress tool70\nticks 3\npress undo\nticks 3\n"
                                "print pool\n");
    EXPECT_EQ(undone.funds, kFunds) << undone.all;
    EXPECT_EQ(undone.budget, TodayOnly(kBuilding, 0)) << undone.all;
    EXPECT_EQ(Value(undone.all, "pool"), "12") << undone.all;
}

TEST_P(TovaBuildKeys, TheGroundUnderABoughtChairStaysWhereTheGardenRises) {
    // The chair (the catalogue's first seat, $80) on tile (18, 14); then
    // three raise clicks on it cost nothing and change nothing, and one on
    // the bare garden costs a step of terrain. The clock stands still, so
    // that only the ground could change the lot's hash.
    const std::string pause = "press speed0\nticks 2\n";
    const std::string buy = "key f2\nticks 3\npress item0\nticks 3\ntilemove 18 14\nticks 2\ntileclick 18 14\n"
                            "ticks 30\nkey f1\nticks 3\nprint hash\nkey f3\nticks 3\npress tool66\nticks 3\n"
                            "press build0\nticks 3\n";
    const Outcome onChair = Play("tool70", "build0",
                                 buy + "tileclick 18 14\nticks 5\ntileclick 18 14\nticks 5\ntileclick 18 14\n", pause);
    EXPECT_EQ(onChair.funds, "$19,920") << onChair.all;
    const std::vector<std::string> hashes = LinesStartingWith(onChair.all, "state hash ");
    ASSERT_EQ(hashes.size(), 2u) << onChair.all;
    EXPECT_EQ(hashes[0], hashes[1]) << "the ground under the chair did not move\n" << onChair.all;
    const Outcome inGarden = Play("tool70", "build0", buy + "tileclick 19 19\n", pause);
    EXPECT_EQ(inGarden.funds, "$19,919") << inGarden.all;
    const std::vector<std::string> raised = LinesStartingWith(inGarden.all, "state hash ");
    ASSERT_EQ(raised.size(), 2u) << inGarden.all;
    EXPECT_NE(raised[0], raised[1]) << inGarden.all;
}

TEST_P(TovaBuildKeys, WithADoorOrAWindowHeldCtrlSellsTheOneUnderThePointer) {
    struct Row {
        const char* name;
        const char* tool;
        const char* funds;
    };
    // The catalogue's cheapest door (the archway) or window (the sash) on
    // the pointer; Ctrl and a click on the front door (two parts, $200) or
    // the sash window in the west wall ($110) sell it for 80 %.
    const Row rows[] = {
        {"the front door", "tool71\nticks 3\npress build0\nticks 3\ntilemove 5 10\nticks 3\nhold ctrl\ntileclick 5 10\n",
         "$20,160"},
        {"the sash window", "tool72\nticks 3\npress build0\nticks 3\ntilemove 2 7\nticks 3\nhold ctrl\ntileclick 2 7\n",
         "$20,088"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Outcome out = Play("tool70", "build0", std::string("press ") + row.tool + "release ctrl\n");
        EXPECT_EQ(out.funds, row.funds) << out.all;
        EXPECT_EQ(out.objects, "37") << out.all;
        // What the hand sells comes in under sales.
        EXPECT_EQ(out.budget, TodayOnly(kSales, Dollars(row.funds) - 20000)) << out.all;
    }
}

TEST_P(TovaBuildKeys, ShiftKeepsBuyingTheChosenObject) {
    // Two chairs at $80 each from one choice of the catalogue.
    UseOwnDataRoot();
    const tova_test::ProgramRun run = Run(
        "ticks 5\nkey f2\nticks 3\npress item0\nticks 3\ntilemove 18 14\nticks 2\nhold shift\ntileclick 18 14\n"
        "ticks 3\ntilemove 18 16\nticks 2\ntileclick 18 16\nticks 3\nrelease shift\nticks 30\nprint funds\n"
        "key f1\nticks 3\nprint objects\n",
        {"-house:1"});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(Value(run.out, "funds"), "$19,840") << run.out;
    EXPECT_EQ(Value(run.out, "objects"), "41") << run.out;
}

TEST_P(TovaBuildKeys, AnItemChosenAgainRidesTheCursorEachTime) {
    // A 5 x 5 room ($200), then windows ($110) and archways ($120) into its
    // walls, each chosen anew once the one before is placed: by its tool and
    // item, or by the same item alone, never by way of another tool.
    UseOwnDataRoot();
    const auto place = [](const char* choice, int x, int y) {
        const std::string tile = std::to_string(x) + " " + std::to_string(y);
        return std::string(choice) + "tilemove " + tile + "\nticks 3\ntileclick " + tile + "\nticks 100\nprint funds\n";
    };
    const char* windows = "press tool72\nticks 3\npress build0\nticks 3\n";
    const char* archways = "press tool71\nticks 3\npress build0\nticks 3\n";
    const char* again = "press build0\nticks 3\n";
    const tova_test::ProgramRun run =
        Run("ticks 20\nkey f3\nticks 3\npress tool70\nticks 3\nhold shift\ntiledrag 3 15 8 20\nrelease shift\nticks 10\n" +
                place(windows, 8, 17) + place(windows, 8, 18) + place(again, 8, 19) + place(archways, 5, 15) +
                place(again, 5, 20) + "key f1\nticks 3\nprint objects\n",
            {"-house:1"});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(LinesStartingWith(run.out, "state funds "),
              (std::vector<std::string>{"state funds $19,690", "state funds $19,580", "state funds $19,470",
                                        "state funds $19,350", "state funds $19,230"}))
        << run.out;
    // Three windows and two archways, each of two parts.
    EXPECT_EQ(Value(run.out, "objects"), "49") << run.out;
}

TEST_P(TovaBuildKeys, InLiveModeAChoiceWithShiftQueuesAndKeepsTheMenuUntilEsc) {
    // The sofa's menu on lot 1, the game paused: a choice with Shift held
    // joins the queue and the menu stays for the next order; Esc ends it,
    // and the next key (1, normal speed) reaches the game. Without Shift
    // the choice ends the menu.
    UseOwnDataRoot();
    const std::string open = "ticks 5\nchar p\nticks 2\ntilemove 5 9\nticks 2\ntileclick 5 9\nticks 2\nprint pie\n";
    const tova_test::ProgramRun held =
        Run(open + "hold shift\npress pie0\nticks 1\nprint pie\nprint queue\nrelease shift\nticks 1\nkey esc\n"
                   "ticks 1\nprint pie\nprint paused\nchar 1\nticks 2\nprint paused\n",
            {"-house:1"});
    ASSERT_EQ(held.code, 0) << held.err;
    EXPECT_EQ(LinesStartingWith(held.out, "state pie "),
              (std::vector<std::string>{"state pie \"Sit\"", "state pie \"Sit\"", "state pie none"}))
        << held.out;
    EXPECT_EQ(Value(held.out, "queue"), "\"Sit\"") << held.out;
    EXPECT_EQ(LinesStartingWith(held.out, "state paused "),
              (std::vector<std::string>{"state paused 1", "state paused 0"}))
        << held.out;
    const tova_test::ProgramRun plain = Run(open + "press pie0\nticks 1\nprint pie\nprint queue\n", {"-house:1"});
    ASSERT_EQ(plain.code, 0) << plain.err;
    EXPECT_EQ(Value(plain.out, "pie"), "none") << plain.out;
    EXPECT_EQ(Value(plain.out, "queue"), "\"Sit\"") << plain.out;
}

INSTANTIATE_TEST_SUITE_P(Play, TovaBuildKeys, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Window" : "Headless"; });

// Eviction asks nothing of the keys.
class TovaEviction : public tova_test::TovaScriptTest {};

TEST_F(TovaEviction, EvictingAFamilyWithItsHouseClearsWhatItBuilt) {
    // On the neighbourhood screen (its message boxes are answered yes
    // only headless): bulldoze, lot 1, yes to the eviction and
    // yes to pulling the house down; a second bulldoze of the lot finds
    // nothing left to pull down.
    UseOwnDataRoot();
    const tova_test::ProgramRun run =
        PlayScript("ticks 5\npress toolbulldoze\nticks 3\npress lot1\nticks 10\nprint families\npress lot1\nticks 10\n");
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_NE(run.out.find("family 2 \"Smith\" lot 0"), std::string::npos) << run.out;
    const std::vector<std::string> boxes = LinesStartingWith(run.out, "box ");
    ASSERT_EQ(boxes.size(), 3u) << run.out;
    EXPECT_EQ(boxes[1].rfind("box \"Demolish the house on this lot?\"", 0), 0u) << run.out;
    EXPECT_EQ(boxes[2].rfind("box \"There is nothing to bulldoze on this lot.\"", 0), 0u) << run.out;
}

}  // namespace
