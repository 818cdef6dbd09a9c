// The buy catalogue window's host over the game: the catalogue's entries
// as window items, and choosing, refusing and browsing through the
// control-panel state and the move tool.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../simulation/StarterContent.h"
#include "framework/cRZKeyboard.h"
#include "gamedata/ObjectDefinition.h"
#include "gamedata/ObjectFolder.h"
#include "shell/CPState.h"
#include "shell/Catalog.h"
#include "shell/CatalogWinHost.h"
#include "shell/Product.h"
#include "shell/cTovaCPGame.h"
#include "simulation/XViewer.h"
#include "simulation/cSimulator.h"
#include "support/RecordingViewer.h"
#include "support/ScratchDir.h"
#include "support/StarterGuids.h"
#include "support/ToolFakes.h"
#include "world/cRotatableWorld.h"
#include "world/tools/BuildToolContext.h"
#include "world/tools/cMoveTool.h"
#include "world/tools/cToolSet.h"

namespace {

using shell::CatalogWinHost;
using shell::CatalogWinItem;
using shell::CPState;

// Wires the real catalogue, control-panel state and tool set to fake money, shell and clock.
// Members are destroyed from the last to the first, so the host goes before the state, the state
// before the tools, and all of them before the game and the folder they refer to.
class CatalogWinHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(tova_test::CompileStarterContent(root));
        folder.Init(root + "/");
        game = std::make_unique<shell::cTovaCPGame>(&folder, root + "/", false);
        // The build tools find the object catalogue through this global context. It points into
        // the fixture, which is why TearDown sets it back to null.
        GetBuildToolContext().catalogue = &folder;
        // The services are filled in before the tool set is built, since its constructor takes
        // them.
        services = {&world, &shellFake, &money, &keyboard, &toolClock, &viewer};
        viewer.Register();
        tools = std::make_unique<cToolSet>(services);
        state = std::make_unique<CPState>(CPState::Links{&sim, tools.get(), nullptr, nullptr, game.get()},
                                          [] { return 0u; });
        ASSERT_NE(state->GetCatalog(), nullptr);
        // The null last argument means that there is no picture maker, so items have no icon, as
        // the first test checks.
        host = std::make_unique<CatalogWinHost>(*state, *state->GetCatalog(), nullptr);
        state->SetMode(CPState::kBuy, false);
    }
    void TearDown() override {
        // The current tool belongs to the fixture's tool set, so it is cleared before that set is
        // destroyed.
        SetCurrentTool(nullptr);
        GetBuildToolContext().catalogue = nullptr;
    }

    CatalogWinItem* ItemNamed(const std::string& name) {
        // Returns the first item with that name, or null. The cast relies on the host handing out
        // its items as CatalogWinItem.
        for (int32_t i = 0; i < host->GetItemCount(); ++i)
            if (host->GetItem(i)->GetName() == name) return static_cast<CatalogWinItem*>(host->GetItem(i));
        return nullptr;
    }

    tova_test::ScratchDir dir;
    std::string root = (dir / "data").string();
    tova::ObjectFolder folder;
    std::unique_ptr<shell::cTovaCPGame> game;
    tova::cSimulator sim;
    cRotatableWorld world{24};
    tova_test::RecordingSoundPlayer sounds;
    tova_test::ManualClock toolClock;
    tova_test::FakeMoney money;
    tova_test::FakeShell shellFake;
    cRZKeyboard keyboard;
    tova_test::RecordingViewer viewer;
    ToolServices services;
    std::unique_ptr<cToolSet> tools;
    std::unique_ptr<CPState> state;
    std::unique_ptr<CatalogWinHost> host;
};

TEST_F(CatalogWinHostTest, ObjectEntriesCarryTheirMasksAndOthersMatchNothing) {
    CatalogWinItem* chair = ItemNamed("Dining Chair");
    ASSERT_NE(chair, nullptr);
    EXPECT_TRUE(chair->IsObject());
    EXPECT_EQ(chair->GetPrice(), 80);
    EXPECT_EQ(chair->GetCategoryMask(0), 0x0002);
    EXPECT_EQ(chair->GetCategoryMask(1), 0x0001);
    int objects = 0;
    for (int32_t i = 0; i < host->GetItemCount(); ++i) {
        windows::iCatalogItem* item = host->GetItem(i);
        // Both masks are joined with or, so a single bit set in either one of them would show up.
        // Floors, wallpapers and the like must have none, or they would turn up when browsing for
        // objects.
        if (item->IsObject()) ++objects;
        else EXPECT_EQ(item->GetCategoryMask(0) | item->GetCategoryMask(1), 0) << item->GetName();
    }
    EXPECT_EQ(objects, 68) << "every object entry of the catalogue";
    // The index one past the last item gives null instead of reading beyond the list.
    EXPECT_EQ(host->GetItem(host->GetItemCount()), nullptr);
    EXPECT_EQ(chair->GetIcon(), nullptr) << "no picture maker: no picture";
}

TEST_F(CatalogWinHostTest, ChoosingAnEntryHandsItsDefinitionToTheMoveTool) {
    CatalogWinItem* sofa = ItemNamed("Sofa");
    ASSERT_NE(sofa, nullptr);
    // The 4 is the position that the window reports, and the state keeps it as given. It is
    // separate from the tool's argument below, which is looked up from the definition.
    host->SetSelection(4, sofa);
    ASSERT_NE(state->GetBuyProduct(), nullptr);
    EXPECT_EQ(state->GetBuyProduct()->guid, 0x4C3A1074u);
    EXPECT_EQ(state->GetBuyProductIndex(), 4);
    EXPECT_TRUE(state->GetChangeFlags() & shell::kCPToolRefresh);
    auto* move = static_cast<cMoveTool*>(tools->GetTool(cToolSet::kMove));
    EXPECT_EQ(state->GetToolObject(), move);
    // The tool's argument is the definition's place in the object catalogue.
    const int32_t index = state->GetToolArgument();
    ASSERT_GE(index, 0);
    EXPECT_EQ(folder.GetDefinition(index)->GetGUID(), 0x4C3A1074u);
    EXPECT_EQ(move->GetMode(), cMoveTool::kBuyCatalogue);

    // Choosing nothing resets the product, the position and the tool's argument together, so no
    // earlier choice can still be placed.
    host->SetSelection(-1, nullptr);
    EXPECT_EQ(state->GetBuyProduct(), nullptr);
    EXPECT_EQ(state->GetBuyProductIndex(), -1);
    EXPECT_EQ(state->GetToolArgument(), -1) << "the move tool, buying nothing";
}

TEST_F(CatalogWinHostTest, TheRefusalSoundsAtMostOnceIn400ms) {
    host->PlayRefusal();
    host->PlayRefusal();
    // The first call sounds and the second, at the same time, is silent. After exactly 400 ms it
    // is still silent; at 401 ms it sounds again. The silent call at 400 does not restart the
    // wait, or the call one millisecond later would be silent too.
    toolClock.now += 400;
    host->PlayRefusal();
    EXPECT_EQ(sounds.played, (std::vector<std::string>{"UI_error -4"}));
    toolClock.now += 1;
    host->PlayRefusal();
    EXPECT_EQ(sounds.played, (std::vector<std::string>{"UI_error -4", "UI_error -4"}));
}

TEST_F(CatalogWinHostTest, BrowsingGoesThroughTheStateOfTheCurrentScheme) {
    EXPECT_EQ(host->GetScheme(), 1) << "buy mode browses the second masks";
    host->SetCategory(3);
    EXPECT_EQ(state->GetBuyCategoryB(), 3);
    EXPECT_EQ(host->GetCategory(), 3);
    host->SetPage(2);
    EXPECT_EQ(state->GetBuyScroll(), 2);
    // A negative page is taken as page 0, so scrolling back past the start is harmless.
    host->SetPage(-3);
    EXPECT_EQ(host->GetPage(), 0);
    // Changing the browse mode switches which of the two stored categories the host reads: the B
    // value in mode 1, the A value in mode 0.
    state->SetBuyBrowseMode(0);
    EXPECT_EQ(host->GetCategory(), state->GetBuyCategoryA());
    sim.SetFunds(1234);
    EXPECT_EQ(host->GetFunds(), 1234);
}

TEST_F(CatalogWinHostTest, AProductWithoutADefinitionOrToolIsNotBought) {
    // A refusal is reported as -1: no tool, an unknown definition, or a tool that cannot place
    // objects. The last call uses the same chair with the move tool and succeeds, so the chair
    // itself is not the cause of the refusals.
    EXPECT_EQ(game->PlaceProduct(nullptr, tova_test::kChair), -1);
    EXPECT_EQ(game->PlaceProduct(tools->GetTool(cToolSet::kMove), 0x12345678), -1);
    EXPECT_EQ(game->PlaceProduct(tools->GetTool(cToolSet::kFloor), tova_test::kChair), -1) << "not the move tool";
    EXPECT_GE(game->PlaceProduct(tools->GetTool(cToolSet::kMove), tova_test::kChair), 0);
}

}  // namespace
