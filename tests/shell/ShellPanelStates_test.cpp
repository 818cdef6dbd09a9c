/*
 * Checks the objects that stand between the control panels and the game's own data: options,
 * camera, build catalogue and household budget. These hold little themselves; a test sets
 * something through the panel's side and then looks in the options record, the control panel
 * state, the tool set or the simulator behind it, or goes the other way round. Commands and
 * figures that come from elsewhere are passed in as functions, and several tests leave them out to
 * see the fallback. The catalogue tests run on compiled starter content, so they need the source
 * folder.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../simulation/StarterContent.h"
#include "gamedata/ObjectDefinition.h"
#include "gamedata/ObjectFolder.h"
#include "houseview/PatternCatalog.h"
#include "neighborhood/BitmapWriter.h"
#include "shell/CPState.h"
#include "shell/Catalog.h"
#include "shell/ShellArchState.h"
#include "shell/ShellBudgetSource.h"
#include "shell/ShellCameraState.h"
#include "shell/ShellOptionsState.h"
#include "shell/cOptionsMgr.h"
#include "shell/iCPGame.h"
#include "simulation/cSimulator.h"
#include "framework/cRZKeyboard.h"
#include "world/cRotatableWorld.h"
#include "world/tools/ToolInput.h"
#include "world/tools/cNewFloorTool.h"
#include "world/tools/cToolSet.h"
#include "support/RecordingViewer.h"
#include "support/ScratchDir.h"
#include "support/ToolFakes.h"
#include "ui/graphics/cGZBuffer.h"
#include "ui/graphics/cIGZWinGraphics.h"

namespace {

using windows::OptionSetting;

TEST(ShellOptionsState, EverySettingRoundTripsThroughTheOptionsRecord) {
    tova::cOptionsMgr options;
    std::vector<std::string> commands;
    // The hooks go by position: neighborhood, save, quit, tutorial, then the question whether
    // quick tips are forbidden. Each command writes its own name, so two hooks wired the wrong way
    // round would show in the list.
    shell::ShellOptionsState state(options, {[&] { commands.push_back("neighborhood"); },
                                             [&] { commands.push_back("save"); }, [&] { commands.push_back("quit"); },
                                             [&] { commands.push_back("tutorial"); }, [] { return true; }});
    struct Case {
        OptionSetting setting;
        int32_t value;
    };
    const Case cases[] = {
        {OptionSetting::kBlended, 0},        {OptionSetting::kShadows, 0},       {OptionSetting::kLighting, 0},
        {OptionSetting::kTransparentUI, 1},  {OptionSetting::kTerrainDetail, 1}, {OptionSetting::kCharacterDetail, 2},
        {OptionSetting::kEffectsVolume, 3},  {OptionSetting::kMusicVolume, 0},   {OptionSetting::kVoiceVolume, 10},
        {OptionSetting::kAutoCentre, 1},     {OptionSetting::kFreeWill, 0},      {OptionSetting::kEdgeScroll, 0},
        {OptionSetting::kSimulateInBackground, 1}, {OptionSetting::kQuickTips, 1}, {OptionSetting::kAutoSnapshots, 1},
        {OptionSetting::kLivePip, 0},        {OptionSetting::kExportHtml, 1},
    };
    for (const Case& c : cases) {
        state.SetSetting(c.setting, c.value);
        EXPECT_EQ(state.GetSetting(c.setting), c.value) << static_cast<int>(c.setting);
    }
    // Read from the record itself, where effects are volume 0 and voice is volume 2. The values
    // set in the loop still stand, so the settings written after them did not disturb them.
    EXPECT_EQ(options.GetVolume(0), 3);
    EXPECT_EQ(options.GetVolume(2), 10);
    EXPECT_FALSE(options.GetPauseInBackground());  // simulating in the background is not pausing
    state.SetSetting(OptionSetting::kSimulateInBackground, 0);
    EXPECT_TRUE(options.GetPauseInBackground());
    state.SetSetting(OptionSetting::kEffectsVolume, 99);  // the record clamps
    EXPECT_EQ(state.GetSetting(OptionSetting::kEffectsVolume), 10);
    EXPECT_TRUE(state.QuickTipsForbidden());
    state.GoToNeighborhood();
    state.SaveLot();
    state.Quit();
    state.RestoreTutorial();
    EXPECT_EQ(commands, (std::vector<std::string>{"neighborhood", "save", "quit", "tutorial"}));
}

// With no hooks given, the commands have to return quietly, and quick tips count as allowed.
TEST(ShellOptionsState, MissingCommandsDoNothing) {
    tova::cOptionsMgr options;
    shell::ShellOptionsState state(options, {});
    EXPECT_FALSE(state.QuickTipsForbidden());
    state.GoToNeighborhood();
    state.Quit();
}

TEST(ShellCameraState, QualitySettingsGiveTheCompressionQualitiesAndSizesTheFrames) {
    shell::CPState cp({}, [] { return 0u; });
    tova::cOptionsMgr options;
    int viewers = 0;
    shell::ShellCameraState camera(cp, options, [&](cGZWin&) { return ++viewers > 0; });
    // The panel's three steps and the compression quality that each one stores in the control
    // panel state.
    const std::pair<int32_t, int32_t> qualities[] = {{0, 20}, {1, 50}, {2, 90}};
    for (const auto& [setting, quality] : qualities) {
        camera.SetImageQuality(setting);
        EXPECT_EQ(camera.GetImageQuality(), setting);
        EXPECT_EQ(cp.GetSnapshotQuality(), quality);
    }
    camera.SetImageQuality(7);  // no such setting: kept
    EXPECT_EQ(cp.GetSnapshotQuality(), 90);
    camera.SetSnapshotSize(0);
    EXPECT_EQ(camera.GetSnapshotSize(), 0);
    EXPECT_EQ(camera.GetSnapshotWidth(), 200);
    EXPECT_EQ(camera.GetSnapshotHeight(), 150);
    // A custom frame is at most 600 x 400.
    cp.SetSnapshotFrame(800, 600);
    // The size is worked out from the frame kept in the control panel state, which this test sets
    // directly. 800 x 600 is cut to a width of 600 and reads as size 2; 500 x 350 is within the
    // limit and reads as size 3.
    EXPECT_EQ(camera.GetSnapshotSize(), 2);
    EXPECT_EQ(camera.GetSnapshotWidth(), 600);
    cp.SetSnapshotFrame(500, 350);
    EXPECT_EQ(camera.GetSnapshotSize(), 3);
}

// The starter catalogue as the game builds it.
class StarterCatalogGame : public shell::iCPGame {
public:
    explicit StarterCatalogGame(shell::Catalog& catalog) : mCatalog(catalog) {}
    // Hands out the fixture's own catalogue by address. The fixture keeps ownership, so the caller
    // must not delete it, and the catalogue has to outlive this game.
    shell::Catalog* MakeCatalog() override { return &mCatalog; }

private:
    shell::Catalog& mCatalog;
};

class ShellArchStateTest : public ::testing::Test {
protected:
    // The catalogue is built last because it is given pointers to the folder, floors and
    // wallpapers, which must be loaded by then. It is also declared after them, so it is destroyed
    // first.
    void SetUp() override {
        const std::string sprites = std::string(TOVA_SOURCE_DIR) + "/content/Sprites/";
        ASSERT_NO_FATAL_FAILURE(
            tova_test::CompileStarterContent(root, {sprites + "floors.sprite", sprites + "walls.sprite"}));
        folder.Init(root + "/");
        floors.Load(root);
        wallpapers.Load(root);
        catalog.Build({&folder, &floors, &wallpapers, nullptr});
    }
    tova_test::ScratchDir dir;
    std::string root = (dir / "data").string();
    tova::ObjectFolder folder;
    tova::FloorCatalog floors;
    tova::WallpaperCatalog wallpapers;
    shell::Catalog catalog;
};

TEST_F(ShellArchStateTest, ToolsListTheirCatalogueEntriesAndAChoiceBecomesTheBuildItem) {
    StarterCatalogGame game(catalog);
    shell::CPState cp({}, [] { return 0u; });
    // Only the game is linked, with no tool set, so this test sees choices recorded in the state
    // without a tool to receive them.
    shell::CPState::Links links;
    links.game = &game;
    cp.SetLinks(links);
    shell::ShellArchState arch(cp, root + "/Textures/Roofs", 800);

    // Doors: the starter door, priced, with the door picture.
    const std::vector<windows::ArchItem> doors = arch.GetToolItems(8);
    // Points into the doors vector, which therefore has to stay alive and unchanged for the rest
    // of the test.
    const windows::ArchItem* door = nullptr;
    for (const windows::ArchItem& item : doors)
        if (item.name == "Plain Door") door = &item;
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(door->price, 200);
    // The first key repeats the price.
    EXPECT_EQ(door->keys[0], 200);
    EXPECT_EQ(door->pictureId, 3921);
    // An item's id is what the catalogue looks products up by, so it can be passed back as it is.
    EXPECT_EQ(catalog.GetProduct(door->id)->GetName(), "Plain Door");

    // Choosing also makes 8 the current build tool. For an object the build item carries the
    // definition's guid; for a floor, further down, it carries the pattern number.
    arch.ChooseItem(8, door->id);
    EXPECT_EQ(arch.GetChosenItem(8), door->id);
    EXPECT_EQ(arch.GetBuildTool(), 8);
    ASSERT_NE(cp.GetBuildItem(), nullptr);
    EXPECT_EQ(cp.GetBuildItem()->product, catalog.GetProduct(door->id)->GetDefinition()->GetGUID());
    // Choices are kept per tool: picking a door leaves tool 9 with none, shown as -1.
    EXPECT_EQ(arch.GetChosenItem(9), -1);
    arch.ChooseItem(8, -5);  // no such entry: the choice stays
    EXPECT_EQ(arch.GetChosenItem(8), door->id);

    // Floors: every loaded floor pattern, each choice the state's floor.
    const std::vector<windows::ArchItem> floorItems = arch.GetToolItems(7);
    ASSERT_FALSE(floorItems.empty());
    arch.ChooseItem(7, floorItems.back().id);
    EXPECT_EQ(cp.GetBuildCategory(), 7);
    EXPECT_EQ(cp.GetBuildItem()->floor, catalog.GetProduct(floorItems.back().id)->GetFloor());
    EXPECT_TRUE(arch.GetToolItems(10).empty());
}

TEST_F(ShellArchStateTest, ToolsAndChoicesSelectTheLandedBuildTools) {
    cRotatableWorld world{24};
    tova_test::RecordingSoundPlayer sound;
    tova_test::ManualClock clock;
    tova_test::FakeMoney money;
    tova_test::FakeShell shellFake;
    cRZKeyboard keyboard;
    tova_test::RecordingViewer viewer;
    ToolServices services{&world, &shellFake, &money, &keyboard, &clock, &viewer};
    viewer.Register();
    cToolSet tools(services);
    StarterCatalogGame game(catalog);
    // This time the tool set is linked as well, so choosing a build tool must also change the
    // state's tool object.
    shell::CPState cp({nullptr, &tools, nullptr, nullptr, &game}, [] { return 0u; });
    shell::ShellArchState arch(cp, root, 800);

    arch.SetBuildTool(7);
    EXPECT_EQ(cp.GetToolObject(), tools.GetTool(cToolSet::kFloor));
    const std::vector<windows::ArchItem> floorItems = arch.GetToolItems(7);
    // Two floors are needed because the second is chosen below; a tool that ignored the choice and
    // kept the first pattern would then be noticed.
    ASSERT_GE(floorItems.size(), 2u);
    const int32_t pattern = catalog.GetProduct(floorItems[1].id)->GetFloor();
    arch.ChooseItem(7, floorItems[1].id);
    auto* floorTool = dynamic_cast<cNewFloorTool*>(cp.GetToolObject());
    // The cast gives null if the state holds a tool of another kind, so this also confirms that
    // the choice left the floor tool in place.
    ASSERT_NE(floorTool, nullptr);
    EXPECT_EQ(floorTool->GetPattern(), pattern);
    // The hand tool is the move tool; the edit history is the tool set's.
    arch.SetBuildTool(11);
    EXPECT_EQ(cp.GetToolObject(), tools.GetTool(cToolSet::kMove));
    EXPECT_EQ(arch.GetUndoManager(), &tools.GetUndoManager());
    // The current tool is kept outside this test, while the tool set is a local. Clearing it here
    // avoids a pointer to a destroyed tool in later tests.
    SetCurrentTool(nullptr);
}

TEST_F(ShellArchStateTest, RoofTexturesAreTheFoldersBitmapsInAnyLetterCase) {
    shell::CPState cp({}, [] { return 0u; });
    const std::string folder = (dir / "roofs").string();
    std::filesystem::create_directories(folder);
    // Two bitmaps (one spelled in capitals) and a file of another kind.
    auto* picture = new cGZBuffer;
    ASSERT_TRUE(picture->Init(4, 4, cGZBuffer::kFormat565, 16, nullptr, 0, cGZBuffer::kKindPlain));
    const std::string bytes = EncodeBitmap24(*picture);
    picture->Release();
    // Each stream is a temporary and closes at the end of its statement, so the files are complete
    // before the folder is searched. Binary mode keeps the bitmap bytes from being changed as line
    // ends.
    for (const char* name : {"/a1_.bmp", "/B2_.BMP"}) std::ofstream(folder + name, std::ios::binary) << bytes;
    std::ofstream(folder + "/notes.txt") << "not a texture";
    shell::ShellArchState arch(cp, folder, 1024);
    std::vector<windows::RoofTextureFile> files = arch.FindRoofTextures();
    std::vector<std::string> names;
    for (windows::RoofTextureFile& f : files) {
        names.push_back(f.name);
        EXPECT_NE(f.picture, nullptr) << f.name;
        // The pictures are handed over with a reference that the caller has to release.
        if (f.picture != nullptr) f.picture->Release();
    }
    // A folder may be listed in any order, so the names are sorted first. Capitals sort before
    // small letters, which puts B2_ ahead of a1_. The names come without their extension.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"B2_", "a1_"}));
    EXPECT_EQ(arch.GetScreenWidth(), 1024);
}

}  // namespace

namespace {

// In these statistics a positive amount is money spent and a negative one is money earned.
TEST(ShellBudgetSource, TodayAndTheThreeDaysBeforeComeFromTheSimulatorsStatistics) {
    tova::cSimulator sim;
    sim.SetFunds(5000);
    sim.AddToStatistic(3, 120);  // bills paid today
    sim.AddToStatistic(1, -300);  // pay from work today
    int updates = 0;
    shell::ShellBudgetSource budget(sim, {[&] { ++updates; }, [] { return int64_t{70000}; }, nullptr});
    const windows::iBudgetSource::Values today = budget.CopyBudgetValues();
    EXPECT_EQ(today[3], 120);
    EXPECT_EQ(today[1], -300);
    EXPECT_EQ(today[0], 0);
    // Nothing stored yet for the days before.
    for (int64_t v : budget.SumBudgetValues()) EXPECT_EQ(v, 0);
    // Adding to a statistic moves the funds too: 5000 - 120 + 300 = 5180.
    EXPECT_EQ(budget.GetFunds(), 5000 - 120 + 300);
    EXPECT_EQ(budget.GetWorth(), 70000);
    EXPECT_EQ(budget.GetDays(), sim.GetDayCount());
    budget.UpdateHouseValue();
    EXPECT_EQ(updates, 1);
}

TEST(ShellBudgetSource, MoneyReadsInDollarsDownToTheSmallest64BitNumber) {
    struct Case {
        int64_t amount;
        const char* text;
    };
    // 2147483648 is one more than a signed 32-bit number can hold. INT64_MIN has no positive
    // counterpart in 64 bits, so its digits cannot be had by simply negating it.
    const Case cases[] = {{0, "$0"},           {999, "$999"},           {1000, "$1,000"},
                          {-1234567, "-$1,234,567"}, {2147483648LL, "$2,147,483,648"},
                          {INT64_MIN, "-$9,223,372,036,854,775,808"}};
    tova::cSimulator sim;
    shell::ShellBudgetSource plain(sim, {});
    for (const Case& c : cases) EXPECT_EQ(plain.FormatMoney(c.amount), c.text) << c.amount;
    // The third hook replaces the formatting completely, so -5 reads "F-5" with no dollar sign.
    // The first two are left empty, and without the worth hook the worth is 0.
    shell::ShellBudgetSource withHook(sim, {nullptr, nullptr, [](int64_t a) { return "F" + std::to_string(a); }});
    EXPECT_EQ(withHook.FormatMoney(-5), "F-5");
    EXPECT_EQ(withHook.GetWorth(), 0);
}

}  // namespace
