// The move tool over the real object module and the starter objects.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "framework/cRZKeyboard.h"
#include "gamedata/ObjectDefinition.h"
#include "gamedata/ObjectFolder.h"
#include "simulation/ObjectModule.h"
#include "simulation/StarterContent.h"
#include "simulation/cXCursorObject.h"
#include "support/PriceTable.h"
#include "support/ScratchDir.h"
#include "support/ToolFakes.h"
#include "world/LotWorld.h"
#include "world/cFixedWorld.h"
#include "world/tools/BuildToolContext.h"
#include "world/tools/ToolInput.h"
#include "world/tools/cMoveTool.h"
#include "world/tools/cToolSet.h"
#include "world/undo/ModuleUndoObjects.h"
#include "world/undo/UndoManager.h"
#include "support/StarterGuids.h"

namespace {

using namespace tova;

using tova_test::kChair;
using tova_test::kTable;

class MoveTool : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(tova_test::CompileStarterContent((dir / "data").string()));
        folder.Init((dir / "data").string() + "/");
        world.FlattenTerrain();
        module.SetLot(&lot, nullptr);
        ObjectDefinitionRecord r;
        r.SetGuid(0x7E570009);
        r.SetWord(ObjectDefinitionRecord::kObjectType, 9);
        cursorDefinition = std::make_unique<ObjectDefinition>(nullptr, nullptr, r, "Tile Cursor", 0, 128);
        // The chair is a category-1 item, the table a category-4 one.
        for (auto [guid, category] : {std::pair{kChair, 1}, std::pair{kTable, 4}}) {
            ObjectDefinitionRecord& record = folder.FindByGUID(guid)->GetRecord();
            record.SetWord(ObjectDefinitionRecord::kCatalogMask1, 0);
            record.SetWord(ObjectDefinitionRecord::kCategory, static_cast<int16_t>(category));
        }
        GetBuildToolContext() = BuildToolContext{};
        GetBuildToolContext().module = &module;
        GetBuildToolContext().catalogue = &folder;
        GetBuildToolContext().undoObjects = &objects;
        GetBuildToolContext().cursorDefinition = cursorDefinition.get();
        cMoveTool::ClearItemLists();
        services = {&world, &shell, &money, &keyboard, &clock, nullptr};
        set = std::make_unique<cToolSet>(services);
    }
    void TearDown() override {
        SetCurrentTool(nullptr);
        set.reset();
        module.Clear();
        cMoveTool::ClearItemLists();
        GetBuildToolContext() = BuildToolContext{};
    }
    cMoveTool& Move() { return *static_cast<cMoveTool*>(set->GetTool(cToolSet::kMove)); }
    UndoManager& Undo() { return set->GetUndoManager(); }
    static FinePoint At(int x, int y) { return TileLocation::At(x, y, 1).GetCenterPoint(); }
    // A click at a tile: move there, press and release at the same point.
    void Click(int x, int y, int16_t picked = 0) {
        Move().MouseMove(At(x, y), picked, plain);
        Move().MouseDown(At(x, y), picked, plain);
        Move().MouseUp(At(x, y), picked, plain);
    }
    void Buy(uint32_t guid, int category) {
        const auto& list = cMoveTool::ItemList(category);
        const auto it = std::find(list.begin(), list.end(), guid);
        ASSERT_NE(it, list.end());
        Move().SetParameter(static_cast<int16_t>(cMoveTool::ItemId(category, static_cast<int32_t>(it - list.begin()))));
        SetCurrentTool(&Move());
    }
    int16_t ObjectAt(int x, int y) { return lot.GetObjectIdAt(TileLocation::At(x, y, 1)); }
    void Hold(bool ctrl) {
        if (ctrl)
            keyboard.KeyDown(cRZKeyboard::kVKControl);
        else
            keyboard.KeyUp(cRZKeyboard::kVKControl);
    }
    int Played(const std::string& name) {
        return static_cast<int>(std::count(sound.played.begin(), sound.played.end(), name + " -4"));
    }

    tova_test::ScratchDir dir;
    ObjectFolder folder;
    tova_test::PriceTable prices;
    cFixedWorld world{16, WorldServices{.prices = &prices}};
    cLotWorld lot{world};
    ObjectModule module{&folder};
    ModuleUndoObjects objects{module};
    std::unique_ptr<ObjectDefinition> cursorDefinition;
    tova_test::RecordingSoundPlayer sound;
    tova_test::ManualClock clock;
    tova_test::FakeShell shell;
    tova_test::FakeMoney money;
    cRZKeyboard keyboard;
    ToolServices services;
    std::unique_ptr<cToolSet> set;
    ToolMouseEvent plain;
};

TEST(MoveToolLists, ItemIdsAddressTheListsByCategoryRange) {
    std::vector<cMoveTool::CatalogueEntry> entries;
    for (uint32_t i = 0; i < 100; ++i) entries.push_back({0x100 + i, 0x100 + i, 216, 10, 1});
    entries.push_back({0x900, 0x900, 216, 10, 2});
    entries.push_back({0x902, 0x902, 138, 10, 2});   // too short to hold its category
    entries.push_back({0x903, 0x903, 216, 10, 0});   // no category
    cMoveTool::FillItemLists(entries);
    int32_t category = 0, position = 0;
    ASSERT_TRUE(cMoveTool::LookUpItem(-901, category, position));
    EXPECT_EQ(category, 1);
    EXPECT_EQ(position, 99);
    ASSERT_TRUE(cMoveTool::LookUpItem(-900, category, position));
    EXPECT_EQ(category, 2);
    EXPECT_EQ(position, 0);
    EXPECT_FALSE(cMoveTool::LookUpItem(-899, category, position)) << "past the list's end";
    EXPECT_FALSE(cMoveTool::LookUpItem(-1001, category, position));
    EXPECT_FALSE(cMoveTool::LookUpItem(-300, category, position));
    EXPECT_EQ(cMoveTool::ItemList(2).size(), 1u);
    EXPECT_EQ(cMoveTool::ItemId(2, 0), -900);
    cMoveTool::ClearItemLists();
}

TEST_F(MoveTool, AChairIsBoughtPlacedMovedAndSoldAndEachStepUndone) {
    Buy(kChair, 1);
    EXPECT_EQ(Move().GetMode(), 3);
    ASSERT_TRUE(Move().Carrying());
    Click(5, 5);
    ASSERT_FALSE(Move().Carrying()) << Move().Message();
    const int16_t chair = ObjectAt(5, 5);
    ASSERT_NE(chair, 0);
    EXPECT_EQ(money.money, 20000 - 80);
    EXPECT_EQ(Played("UI_buy_moneyback"), 1);

    // Picked up and put down elsewhere.
    Move().MouseDown(At(5, 5), chair, plain);
    ASSERT_TRUE(Move().Carrying());
    Move().MouseUp(At(5, 5), chair, plain);
    Click(9, 8);
    EXPECT_FALSE(Move().Carrying());
    EXPECT_EQ(ObjectAt(9, 8), chair);
    EXPECT_EQ(ObjectAt(5, 5), 0);
    EXPECT_EQ(Undo().UndoCount(), 2);

    // Sold with Ctrl held: 80 % of its value.
    module.GetObjectById(chair)->SetData(41, 125);
    Hold(true);
    Move().MouseMove(At(9, 8), chair, plain);
    EXPECT_TRUE(Move().DeleteArmed());
    Move().MouseDown(At(9, 8), chair, plain);
    EXPECT_FALSE(Move().Carrying()) << "a press with Ctrl held picks nothing up";
    Move().MouseUp(At(9, 8), chair, plain);
    Hold(false);
    EXPECT_EQ(ObjectAt(9, 8), 0);
    EXPECT_EQ(money.money, 20000 - 80 + 100);
    EXPECT_EQ(Played("UI_moneyback"), 1);
    EXPECT_EQ(Undo().UndoCount(), 3);
    // A build mode item is paid as building, and what a sale gives back
    // comes in as sales.
    EXPECT_EQ(money.expenses, (std::vector<std::string>{"7:80", "2:-100"}));

    ASSERT_EQ(Undo().Undo(), 0);
    EXPECT_EQ(ObjectAt(9, 8), chair) << "the sale is undone";
    EXPECT_EQ(money.money, 20000 - 80);
    EXPECT_EQ(money.expenses.back(), "2:100") << "the sale's money leaves sales again";
    ASSERT_EQ(Undo().Undo(), 0);
    EXPECT_EQ(ObjectAt(5, 5), chair) << "the move is undone";
    ASSERT_EQ(Undo().Undo(), 0);
    EXPECT_EQ(ObjectAt(5, 5), 0) << "the purchase is undone";
    EXPECT_EQ(money.money, 20000);
    EXPECT_EQ(money.expenses.back(), "7:-80") << "refunded from building, where it was paid";
}

TEST_F(MoveTool, ACatalogueObjectIsFurnitureAndABuildItemChosenByItsEntryStaysABuildItem) {
    auto indexOf = [this](uint32_t guid) {
        for (int32_t i = 0; i < folder.GetDefinitionCount(); ++i)
            if (folder.GetDefinition(i)->GetGUID() == guid) return static_cast<int16_t>(i);
        return static_cast<int16_t>(-1);
    };
    // The lamp has no build category: bought from the catalogue it is
    // furniture.
    ASSERT_GE(indexOf(tova_test::kLamp), 0);
    Move().SetParameter(indexOf(tova_test::kLamp));
    SetCurrentTool(&Move());
    EXPECT_EQ(Move().GetMode(), 2);
    ASSERT_TRUE(Move().Carrying());
    Click(5, 5);
    ASSERT_FALSE(Move().Carrying()) << Move().Message();
    EXPECT_EQ(money.expenses, std::vector<std::string>{"6:50"});
    EXPECT_EQ(Move().GetExpenseCategory(), 6);
    // The chair, a category-1 item here, chosen by its catalogue entry (as
    // the build panel chooses its doors and windows) is carried, sold and
    // paid as the item it is.
    Move().SetParameter(indexOf(kChair));
    EXPECT_EQ(Move().GetMode(), 3);
    EXPECT_EQ(Move().GetExpenseCategory(), 7);
}

TEST_F(MoveTool, TooLittleMoneyDoesNotStartAPurchase) {
    money.money = 79;
    Buy(kChair, 1);
    EXPECT_FALSE(Move().Carrying());
    money.money = 80;
    Move().Activate();
    EXPECT_TRUE(Move().Carrying());
}

TEST_F(MoveTool, ARefusedPlacementKeepsTheObjectOnTheCursorWithItsMessage) {
    world.GetWaterLayer()->AddWaterTile(TileLocation::At(7, 7, 1));
    Buy(kChair, 1);
    Move().MouseMove(At(7, 7), 0, plain);
    Move().MouseDown(At(7, 7), 0, plain);
    EXPECT_FALSE(Move().Message().empty());
    EXPECT_EQ(shell.toolTip, Move().Message()) << "shown at the press";
    Move().MouseUp(At(7, 7), 0, plain);
    EXPECT_TRUE(Move().Carrying());
    EXPECT_GE(Played("UI_error"), 1);
    EXPECT_EQ(money.money, 20000);
    EXPECT_EQ(Undo().UndoCount(), 0);
    // Short of money the placement fails with code 21's message.
    money.money = 50;
    Move().MouseMove(At(9, 9), 0, plain);
    Move().MouseDown(At(9, 9), 0, plain);
    Move().MouseUp(At(9, 9), 0, plain);
    EXPECT_TRUE(Move().Carrying());
    EXPECT_FALSE(shell.toolTip.empty());
    EXPECT_EQ(money.money, 50);
}

// The pointer on a spot that refuses the object, after one that took it:
// the object stays shown where it last fitted, the reason shows while the
// pointer is there with no button held, and a click there places the
// object where it is shown and charges for it.
TEST_F(MoveTool, ARefusedSpotShowsWhyAndAClickPlacesTheObjectWhereItIsShown) {
    world.GetWaterLayer()->AddWaterTile(TileLocation::At(7, 7, 1));
    Buy(kChair, 1);
    Move().MouseMove(At(5, 5), 0, plain);
    ASSERT_NE(Move().Carried(), nullptr);
    EXPECT_EQ(ObjectAt(5, 5), Move().Carried()->GetId()) << "shown where it fits";
    EXPECT_TRUE(shell.toolTip.empty());
    Move().MouseMove(At(7, 7), 0, plain);
    EXPECT_EQ(ObjectAt(5, 5), Move().Carried()->GetId()) << "still shown where it last fitted";
    EXPECT_EQ(ObjectAt(7, 7), 0);
    EXPECT_FALSE(Move().Message().empty()) << "why, with no button held";
    EXPECT_EQ(shell.toolTip, Move().Message());
    const int16_t chair = Move().Carried()->GetId();
    Move().MouseDown(At(7, 7), 0, plain);
    EXPECT_EQ(Played("UI_error"), 0) << "the press sounds as the release does";
    Move().MouseUp(At(7, 7), 0, plain);
    EXPECT_FALSE(Move().Carrying()) << "what was shown placed is placed";
    EXPECT_EQ(ObjectAt(5, 5), chair);
    EXPECT_EQ(money.money, 20000 - 80);
    // Back on a spot that takes it, the reason goes. (The pointer moves
    // off the click first: the price paid there stays until it does.)
    Buy(kChair, 1);
    Move().SetScreenPoint(300, 300);
    Move().MouseMove(At(7, 7), 0, plain);
    EXPECT_FALSE(shell.toolTip.empty());
    Move().MouseMove(At(9, 9), 0, plain);
    EXPECT_TRUE(shell.toolTip.empty());
}

TEST_F(MoveTool, SwitchingToolsWhileCarryingAnOwnedObjectPutsItBackWithNoRedo) {
    Buy(kChair, 1);
    Click(5, 5);
    const int16_t chair = ObjectAt(5, 5);
    ASSERT_NE(chair, 0);
    Move().SetParameter(-1);
    Move().MouseDown(At(5, 5), chair, plain);
    Move().MouseUp(At(5, 5), chair, plain);
    Move().MouseMove(At(10, 10), 0, plain);
    EXPECT_EQ(ObjectAt(10, 10), chair);
    Move().Deselect();
    EXPECT_FALSE(Move().Carrying());
    EXPECT_EQ(ObjectAt(5, 5), chair);
    EXPECT_EQ(ObjectAt(10, 10), 0);
    EXPECT_EQ(Undo().RedoCount(), 0);
    EXPECT_EQ(Undo().UndoCount(), 1) << "only the purchase";
    EXPECT_EQ(money.money, 20000 - 80);
}

TEST_F(MoveTool, AnUndoWhileCarryingAnOwnedObjectPutsItBackBeforeTheStep) {
    Buy(kChair, 1);
    Click(5, 5);
    const int16_t chair = ObjectAt(5, 5);
    ASSERT_NE(chair, 0);
    ASSERT_EQ(money.money, 20000 - 80);
    Move().SetParameter(-1);
    Move().MouseDown(At(5, 5), chair, plain);
    Move().MouseUp(At(5, 5), chair, plain);
    Move().MouseMove(At(10, 10), 0, plain);
    ASSERT_TRUE(Move().Carrying());

    // The purchase is undone: the chair it bought cannot stay on the cursor.
    ASSERT_EQ(Undo().Undo(), 0);
    EXPECT_FALSE(Move().Carrying());
    EXPECT_EQ(ObjectAt(5, 5), 0);
    EXPECT_EQ(ObjectAt(10, 10), 0);
    EXPECT_EQ(money.money, 20000);
    Click(9, 9);
    EXPECT_EQ(ObjectAt(9, 9), 0) << "nothing left to place";
    EXPECT_EQ(money.money, 20000);
    EXPECT_EQ(Undo().UndoCount(), 0);

    ASSERT_EQ(Undo().Redo(), 0);
    EXPECT_EQ(ObjectAt(5, 5), chair);
    EXPECT_EQ(money.money, 20000 - 80);
}

TEST_F(MoveTool, AClickWithinTheSquareRootOfThreePixelsIsNotAMove) {
    Buy(kChair, 1);
    struct Case {
        int dx, dy;
        bool moved;
    };
    for (const Case c : {Case{1, 1, false}, Case{0, 1, false}, Case{2, 0, true}, Case{1, 2, true}}) {
        Move().SetScreenPoint(100, 100);
        Move().MouseDown(At(3, 3), 0, plain);
        Move().SetScreenPoint(100 + c.dx, 100 + c.dy);
        Move().MouseUp(At(3, 3), 0, plain);
        EXPECT_EQ(Move().Moved(), c.moved) << c.dx << "," << c.dy;
        if (!Move().Carrying()) Move().Activate();
    }
}

TEST_F(MoveTool, APaidPriceGoesOnceThePointerMovesAFewPixelsFromTheClick) {
    // The next item of a row of windows goes in beside the last: the price
    // by the last click must not stay while the pointer moves on.
    Buy(kChair, 1);
    Move().SetScreenPoint(100, 100);
    Click(5, 5);
    ASSERT_FALSE(Move().Carrying()) << Move().Message();
    EXPECT_EQ(shell.toolTip, "80");
    struct Case {
        int dx, dy;
        bool shown;
    };
    // Shown while the squared distance from the click is under 17.
    for (const Case c : {Case{2, 2, true}, Case{-3, 2, true}, Case{4, 1, false}}) {
        Move().SetScreenPoint(100 + c.dx, 100 + c.dy);
        Move().MouseMove(At(5, 5), 0, plain);
        EXPECT_EQ(shell.toolTip, c.shown ? "80" : "") << c.dx << "," << c.dy;
    }
}

TEST_F(MoveTool, APaidPriceStaysWhileTheNextItemOfARowRidesThePointerNearItsClick) {
    // Shift held at the click keeps buying: the next chair rides the
    // pointer at once. While the pointer stays within a few pixels of the
    // click, a spot there that refuses the next one does not hide the
    // price just paid; off the click, the refusal is the pointer's own.
    world.GetWaterLayer()->AddWaterTile(TileLocation::At(7, 7, 1));
    Buy(kChair, 1);
    Move().SetScreenPoint(100, 100);
    keyboard.KeyDown(cRZKeyboard::kVKShift);
    Click(5, 5);
    keyboard.KeyUp(cRZKeyboard::kVKShift);
    ASSERT_NE(ObjectAt(5, 5), 0);
    ASSERT_TRUE(Move().Carrying()) << "the next one rides the pointer";
    EXPECT_EQ(shell.toolTip, "80");
    Move().SetScreenPoint(102, 101);
    Move().MouseMove(At(7, 7), 0, plain);
    EXPECT_EQ(shell.toolTip, "80") << "a refused spot by the click";
    Move().SetScreenPoint(110, 100);
    Move().MouseMove(At(7, 7), 0, plain);
    EXPECT_NE(shell.toolTip, "80");
    EXPECT_FALSE(shell.toolTip.empty()) << "why the spot is refused";
}

TEST_F(MoveTool, ACategoryFourItemIsSoldForNothingWithTheDeleteSound) {
    Buy(kTable, 4);
    EXPECT_EQ(Move().GetMode(), 6);
    Click(6, 6);
    const int16_t table = ObjectAt(6, 6);
    ASSERT_NE(table, 0);
    const int32_t after = money.money;
    module.GetObjectById(table)->SetData(41, 125);
    Move().MouseDown(At(6, 6), table, plain);
    Move().MouseUp(At(6, 6), table, plain);
    ASSERT_TRUE(Move().Carrying());
    Move().RemoveCarried();
    EXPECT_FALSE(Move().Carrying());
    EXPECT_EQ(ObjectAt(6, 6), 0);
    EXPECT_EQ(money.money, after);
    EXPECT_EQ(Played("UI_archtool_delete"), 1);
    ASSERT_EQ(Undo().Undo(), 0);
    EXPECT_EQ(ObjectAt(6, 6), table);
}

TEST_F(MoveTool, KeysTurnTheCarriedObjectAndEscapeDropsAPurchase) {
    Buy(kChair, 1);
    cXObject* chair = Move().Carried();
    ASSERT_NE(chair, nullptr);
    chair->SetData(kDataRotationStep, 2);
    const int16_t facing = chair->GetData(kDataDirection);
    EXPECT_TRUE(Move().Char('.', 0, 1));
    EXPECT_NE(chair->GetData(kDataDirection), facing);
    EXPECT_TRUE(Move().Char(',', 0, 1));
    EXPECT_EQ(chair->GetData(kDataDirection), facing);
    EXPECT_FALSE(Move().Char('x', 0, 1));
    const int32_t objectsBefore = module.ObjectCount();
    EXPECT_TRUE(Move().KeyDown(27, 0));
    EXPECT_FALSE(Move().Carrying());
    EXPECT_LT(module.ObjectCount(), objectsBefore) << "the unbought chair is gone";
    EXPECT_EQ(money.money, 20000);
}

}  // namespace

namespace {

TEST_F(MoveTool, ACategoryThreeItemTakesUpTheFloorUnderItAndItsUndoPutsItBack) {
    // The table becomes a category-3 item that stands on bare ground only.
    ObjectDefinitionRecord& record = folder.FindByGUID(kTable)->GetRecord();
    record.SetWord(ObjectDefinitionRecord::kCategory, 3);
    cMoveTool::FillItemListsFromCatalogue();
    prices.floors[2] = 30;
    world.Floors(1)->At(6, 6) = 2;
    Buy(kTable, 3);
    EXPECT_EQ(Move().GetMode(), 5);
    ASSERT_TRUE(Move().Carrying());
    Move().Carried()->SetData(kDataPlacement, kPlaceOnGround);
    Click(6, 6);
    ASSERT_FALSE(Move().Carrying()) << Move().Message();
    EXPECT_EQ(world.Floors(1)->At(6, 6), 0) << "the floor gave way";
    EXPECT_EQ(money.money, 20000 - 200 + 24);
    ASSERT_EQ(Undo().Undo(), 0);
    EXPECT_EQ(world.Floors(1)->At(6, 6), 2);
    EXPECT_EQ(ObjectAt(6, 6), 0);
    EXPECT_EQ(money.money, 20000);
}

}  // namespace

namespace {

TEST_F(MoveTool, ACarriedCategoryOneItemHighlightsItsTile) {
    Buy(kChair, 1);
    Move().MouseMove(At(7, 9), 0, plain);
    uint64_t rows[64] = {};
    Move().MarkTiles(TileLocation::At(0, 0, 1), rows);
    EXPECT_EQ(rows[9], uint64_t{1} << 7);
    for (int y = 0; y < 64; ++y) {
        if (y != 9) {
            EXPECT_EQ(rows[y], 0u) << y;
        }
    }
    // Owned objects carried without a category mark nothing.
    Move().SetParameter(-1);
    uint64_t none[64] = {};
    Move().MarkTiles(TileLocation::At(0, 0, 1), none);
    EXPECT_EQ(none[9], 0u);
}

// A shell whose view keeps carry offsets at a zoom.
class MoveToolOffsetShell : public tova_test::FakeShell {
public:
    bool GetCarryOffsets(int32_t (&offsets)[4], int32_t& zoomOut) const override {
        offsets[0] = 40;
        offsets[1] = -24;
        offsets[2] = -16;
        offsets[3] = -36;
        zoomOut = zoom;
        return true;
    }
    int32_t zoom = 3;
};

TEST_F(MoveTool, AWallItemsGrabOffsetComesFromTheViewsOffsetsScaledByZoom) {
    MoveToolOffsetShell offsetShell;
    services.shell = &offsetShell;
    set = std::make_unique<cToolSet>(services);
    Buy(kChair, 1);
    ASSERT_EQ(Move().GetMode(), 3);
    const int32_t facing = Move().Carried() != nullptr ? Move().Carried()->GetData(tova::kDataDirection) : 0;
    const int32_t turn = (facing / 2 - world.GetRotation()) & 3;
    // Even quarter turns use the first pair, odd ones the second; the back half flips x.
    const int32_t x = (turn & 1) != 0 ? -16 : 40, y = (turn & 1) != 0 ? -36 : -24;
    const int32_t sign = turn >= 2 ? -1 : 1;
    const std::pair<int32_t, int32_t> zooms[] = {{3, 1}, {2, 2}, {1, 4}};
    for (const auto& [zoom, divisor] : zooms) {
        offsetShell.zoom = zoom;
        Move().ViewChanged();
        EXPECT_EQ(Move().GetGrabX(), sign * x / divisor) << zoom;
        EXPECT_EQ(Move().GetGrabY(), y / divisor) << zoom;
    }
    Move().SetParameter(-1);
    Move().ViewChanged();
    EXPECT_EQ(Move().GetGrabX(), 0) << "other modes drop the offset";
    EXPECT_EQ(Move().GetGrabY(), 0);
    // The tools go before the shell they were given.
    SetCurrentTool(nullptr);
    set.reset();
}

}  // namespace
