/*
 * Builds the shop's catalogue from freshly compiled content and checks which entries it holds,
 * their order by price, the browsing by category, the lookup by definition and the rebuild report.
 * The tests hand Build a CatalogSources, which only points to an object folder, pattern catalogues
 * or a tools file, so these must outlive its use. A source left null adds no entries, which lets
 * one test build a catalogue of tools alone. Sorting and the reading of tool texts are tested on
 * single products without any content, and the last test reaches the catalogue through the
 * control-panel state.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../simulation/StarterContent.h"
#include "gamedata/ObjectDefinition.h"
#include "gamedata/ObjectDefinitionRecord.h"
#include "gamedata/ObjectFolder.h"
#include "houseview/PatternCatalog.h"
#include "platform/File.h"
#include "resfile/SeqResFile.h"
#include "shell/CPState.h"
#include "shell/Catalog.h"
#include "shell/cTovaCPGame.h"
#include "support/ScratchDir.h"
#include "support/StarterGuids.h"

namespace {

using shell::Catalog;
using shell::CatalogSources;
using shell::Product;

// Compiles the starter objects with the floor and wall sprites into a scratch data root and loads
// them as the three sources. The report path and the rebuild flag are left for the tests that need
// them.
class CatalogTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string sprites = std::string(TOVA_SOURCE_DIR) + "/content/Sprites/";
        ASSERT_NO_FATAL_FAILURE(
            tova_test::CompileStarterContent(root, {sprites + "floors.sprite", sprites + "walls.sprite"}));
        // The object folder is given the root with a closing slash, while the pattern catalogues
        // take it without one.
        folder.Init(root + "/");
        floors.Load(root);
        wallpapers.Load(root);
        sources.objects = &folder;
        sources.floors = &floors;
        sources.wallpapers = &wallpapers;
    }

    const Product* ByName(const Catalog& catalog, const std::string& name) {
        for (int32_t i = 0; i < catalog.GetCount(); ++i)
            if (catalog.GetProduct(i)->GetName() == name) return catalog.GetProduct(i);
        return nullptr;
    }

    tova_test::ScratchDir dir;
    std::string root = (dir / "data").string();
    tova::ObjectFolder folder;
    tova::FloorCatalog floors;
    tova::WallpaperCatalog wallpapers;
    CatalogSources sources;
};

TEST_F(CatalogTest, StarterObjectsAreEntriesWithTheirPricesInPriceOrder) {
    Catalog catalog;
    catalog.Build(sources);
    struct Row {
        const char* name;
        int32_t price;
    };
    const std::vector<Row> objects = {
        {"*Patio Stone", 15},       {"Floor Lamp", 50},    {"Potted Fern", 60},    {"Telephone", 60},
        {"Dining Chair", 80},       {"Rubber Plant", 90},  {"Sash Window", 110},   {"Archway", 120},
        {"Sunflowers in a Jug", 140}, {"Garden Bench", 150}, {"Harbour at Dusk", 180}, {"Bookcase", 200},
        {"Plain Door", 200},        {"Dining Table", 200}, {"Picture Window", 240}, {"Toilet", 250},
        {"Fanlight Door", 260},     {"Single Bed", 300},        {"Television", 350},   {"Fridge", 400},        {"Shower", 450},
        {"Sofa", 500},              {"Brick Fireplace", 900}, {"Oak Staircase", 900},
    };
    std::vector<Row> found;
    // Starting at -1 lets the first entry pass the order check even when its price is 0.
    int32_t floorsSeen = 0, wallpapersSeen = 0, previous = -1;
    for (int32_t i = 0; i < catalog.GetCount(); ++i) {
        const Product* p = catalog.GetProduct(i);
        EXPECT_LE(previous, p->GetPrice()) << "entry " << i << " is out of price order";
        previous = p->GetPrice();
        // The row keeps only the character pointer, so this relies on the name being a string that
        // the product itself holds, and on the catalogue staying alive while found is used.
        if (p->GetKind() == Product::kObject) found.push_back({p->GetName().c_str(), p->GetPrice()});
        floorsSeen += p->GetKind() == Product::kFloor;
        wallpapersSeen += p->GetKind() == Product::kWallpaper;
    }
    // The shop's other objects (the catalogue's families) stand among these
    // by their prices; these keep their order.
    ASSERT_EQ(found.size(), 68u) << "group parts, cursors and persons are not for sale";
    // Checks that the listed objects appear in this order, with others allowed in between. The
    // position never moves back, so a name that stands before its predecessor is not found again
    // and the search runs to the end. Names are compared as strings, because comparing the two
    // character pointers would compare addresses.
    size_t at = 0;
    for (const Row& row : objects) {
        while (at < found.size() && found[at].name != std::string(row.name)) ++at;
        // Must be a fatal check: when the name was not found, at equals the size and the next line
        // would read past the end.
        ASSERT_LT(at, found.size()) << row.name << " in its place";
        EXPECT_EQ(found[at].price, row.price) << row.name;
    }
    // Floors and wallpapers are all for sale, so the catalogue must hold exactly as many as the
    // pattern catalogues do.
    EXPECT_EQ(floorsSeen, floors.CountPatterns());
    EXPECT_EQ(wallpapersSeen, wallpapers.CountPatterns());
    EXPECT_GT(floorsSeen, 0);
    // Positions on either side of the valid range, the count itself and -1, give null.
    EXPECT_EQ(catalog.GetProduct(catalog.GetCount()), nullptr);
    EXPECT_EQ(catalog.GetProduct(-1), nullptr);
}

TEST_F(CatalogTest, EqualPricesKeepTheBuildOrderFloorsBeforeWallpapers) {
    Catalog catalog;
    catalog.Build(sources);
    // Every built-in floor and wallpaper shares a price of 10 with others:
    // among equal prices the floors, built first, stay first.
    bool wallpaperSeen = false;
    for (int32_t i = 0; i < catalog.GetCount(); ++i) {
        const Product* p = catalog.GetProduct(i);
        if (p->GetPrice() != 10) continue;
        // Once a wallpaper at this price has passed, a later floor at the same price means that
        // the sort did not keep the build order.
        if (p->GetKind() == Product::kWallpaper) wallpaperSeen = true;
        if (p->GetKind() == Product::kFloor) EXPECT_FALSE(wallpaperSeen) << "entry " << i;
    }
    // Without a wallpaper at this price the loop would have checked nothing, so the test asks for
    // at least one.
    EXPECT_TRUE(wallpaperSeen);
}

TEST_F(CatalogTest, BuildingTwiceAddsNothing) {
    Catalog catalog;
    catalog.Build(sources);
    const int32_t count = catalog.GetCount();
    // A second call with the same sources must leave the entries as they are; otherwise each
    // object would be offered twice.
    catalog.Build(sources);
    EXPECT_EQ(catalog.GetCount(), count);
}

TEST_F(CatalogTest, FindEntryGivesTheDefinitionsOwnEntry) {
    Catalog catalog;
    catalog.Build(sources);
    tova::ObjectDefinition* chair = folder.FindByGUID(tova_test::kChair);
    ASSERT_NE(chair, nullptr);
    const Product* entry = catalog.FindEntry(chair);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->GetName(), "Dining Chair");
    EXPECT_EQ(entry->GetDefinition(), chair);
    // Objects that exist in the folder but are not for sale have no entry, and the lookup gives
    // null for them just as it does for a null definition.
    EXPECT_EQ(catalog.FindEntry(folder.FindByGUID(tova_test::kDoorFront)), nullptr) << "a group part";
    EXPECT_EQ(catalog.FindEntry(folder.FindByGUID(0x4C3A1021)), nullptr) << "the tile cursor";
    EXPECT_EQ(catalog.FindEntry(nullptr), nullptr);
}

TEST_F(CatalogTest, BuyBrowsingTestsTheFirstMaskInModeZeroAndTheSecondInModeOne) {
    Catalog catalog;
    catalog.Build(sources);
    auto names = [](const std::vector<Product*>& products) {
        std::vector<std::string> out;
        for (const Product* p : products) out.push_back(p->GetName());
        return out;
    };
    // The first argument chooses the mask and the second gives the bits to look for. The names are
    // compared in order, so this also checks that browsing keeps the price order of the catalogue.
    EXPECT_EQ(names(catalog.BuyProducts(1, 0x0010)),
              (std::vector<std::string>{"Table Lamp", "Floor Lamp", "Paper Lantern Lamp", "Garden Lamp",
                                        "Brass Floor Lamp"}));
    // In price order: the archway at 120, the plain door at 200 and the fanlight door at 260.
    EXPECT_EQ(names(catalog.BuyProducts(0, 0x0004)), (std::vector<std::string>{"Archway", "Plain Door", "Fanlight Door"}));
    // The lamp's bit is in its second mask; in the first that bit lists the
    // windows (build mode's windows tool).
    EXPECT_EQ(names(catalog.BuyProducts(0, 0x0010)), (std::vector<std::string>{"Sash Window", "Picture Window"}));
    EXPECT_EQ(catalog.BuyProducts(0, 0x0002).size(), 57u);
    // With every bit set in the wanted mask, anything that has a category at all would match. Only
    // objects may come back, since floors and wallpapers are not bought through these masks.
    for (const Product* p : catalog.BuyProducts(0, 0xFFFF)) EXPECT_EQ(p->GetKind(), Product::kObject);
}

TEST(CatalogBits, BuildCategoriesTestTheirCatalogueBit) {
    // The value -1 means that the category tests no bit. Categories 3 and 7 are among these: they
    // list wallpapers and floors by their kind. The bits do not follow the order of the
    // categories, for example 1 gives 9 and 8 gives 3, so the table spells out each pair. A
    // category of -1 also gives -1.
    const std::map<int32_t, int32_t> bits = {{0, -1}, {1, 9}, {2, 8}, {3, -1}, {4, 5}, {5, 7},
                                             {6, 6},  {7, -1}, {8, 3}, {9, 4}, {10, -1}, {-1, -1}};
    for (const auto& [category, bit] : bits) EXPECT_EQ(Product::BuildCategoryBit(category), bit) << category;
}

TEST_F(CatalogTest, AFloorEntryIsInCategorySevenOnlyWhileItsFloorIsAvailable) {
    Catalog catalog;
    catalog.Build(sources);
    const auto inSeven = catalog.BuildProducts(7);
    EXPECT_EQ(static_cast<int32_t>(inSeven.size()), floors.CountPatterns());
    // Looks for the first pattern position that has no floor loaded. The bound is tested before
    // IsLoaded, so the search stops at the end of the table.
    int32_t unloaded = 0;
    while (unloaded < tova::PatternCatalog::kEntries && floors.IsLoaded(unloaded)) ++unloaded;
    ASSERT_LT(unloaded, tova::PatternCatalog::kEntries);
    Product missing;
    // A product can be made for a position without a floor, but it must not be listed, neither
    // under floors nor under another category.
    missing.InitFromFloor(floors, unloaded);
    EXPECT_FALSE(missing.InBuildCategory(7));
    EXPECT_FALSE(missing.InBuildCategory(0));
}

TEST_F(CatalogTest, WallpapersAreTheWallpaperToolsItemsAndNoOtherTools) {
    Catalog catalog;
    catalog.Build(sources);
    const auto inThree = catalog.BuildProducts(3);
    // The sizes must agree before the kinds are checked, so that an empty list cannot pass.
    ASSERT_EQ(static_cast<int32_t>(inThree.size()), wallpapers.CountPatterns());
    for (const Product* p : inThree) EXPECT_EQ(p->GetKind(), Product::kWallpaper);
    for (int32_t category : {0, 1, 2, 7, 11})
        for (const Product* p : catalog.BuildProducts(category))
            EXPECT_NE(p->GetKind(), Product::kWallpaper) << "category " << category << ": " << p->GetName();
}

TEST(CatalogSort, AscendingPriceWithTwoOrMoreAndEqualPricesKeepTheirOrder) {
    // The text holds the name and the price, separated by bars, which is the shortest way to get a
    // product with a chosen price and no content files.
    auto make = [](const std::string& text) {
        auto p = std::make_unique<Product>();
        p->InitFromToolText(Product::kPictureOnly, text, 0);
        return p;
    };
    auto dear = make("Dear|500|"), cheap = make("Cheap|80|"), same1 = make("Same one|80|"), same2 = make("Same two|80|");
    struct Case {
        std::vector<Product*> in;
        std::vector<Product*> out;
    };
    // The lists hold pointers to the four products above, so equal prices can still be told apart.
    // In the last case the prices are 500, 80, 80, 80: the dear one moves to the end, and the
    // three at 80 stay in the order in which they came. The case with the second of the equal pair
    // first shows that ties are not settled by name or by creation order.
    const std::vector<Case> cases = {
        {{}, {}},
        {{dear.get()}, {dear.get()}},
        {{dear.get(), cheap.get()}, {cheap.get(), dear.get()}},
        {{same2.get(), same1.get()}, {same2.get(), same1.get()}},
        {{dear.get(), same1.get(), cheap.get(), same2.get()}, {same1.get(), cheap.get(), same2.get(), dear.get()}},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        // The sort works in place, so it is given a copy and the table of cases stays unchanged.
        std::vector<Product*> list = cases[i].in;
        Catalog::SortByPrice(list);
        EXPECT_EQ(list, cases[i].out) << "case " << i;
    }
}

TEST(CatalogToolText, NamePriceAndDescriptionAreReadWithinTheText) {
    struct Case {
        const char* text;
        const char* name;
        int32_t price;
        const char* description;
    };
    // Missing parts read as an empty text or a price of 0. In the last case the price x is not a
    // number and gives 0, and the description is everything after the second bar, so the bar in
    // a|b stays part of it.
    const Case cases[] = {
        {"Level|10|Flattens the ground", "Level", 10, "Flattens the ground"},
        {"Water|25", "Water", 25, ""},
        {"Roof", "Roof", 0, ""},
        {"", "", 0, ""},
        {"Odd|x|a|b", "Odd", 0, "a|b"},
    };
    for (const Case& c : cases) {
        Product p;
        p.InitFromToolText(Product::kPictureOnly, c.text, 0);
        EXPECT_EQ(p.GetName(), c.name) << c.text;
        EXPECT_EQ(p.GetPrice(), c.price) << c.text;
        EXPECT_EQ(p.GetDescription(), c.description) << c.text;
    }
}

TEST_F(CatalogTest, TheBuildFilesToolsComeWithTheirIdsPicturesAndPrices) {
    const std::string source = (dir / "tools.res").string();
    {
        // The inner block ends the life of the output file before the content compiler reads it.
        platform::File out;
        ASSERT_TRUE(out.Open(source, platform::File::kWrite, platform::File::Disposition::kCreateAlways));
        const std::string text =
            "file GameData/tools.iff\n"
            "strings 128 \"Terrain\"\nlanguage 1\n\"Level|11|\"\n\"Raise|12|\"\n\"Lower|13|\"\nend\n"
            "strings 129 \"Walls\"\nlanguage 1\n\"W1|21|\"\n\"W2|22|\"\n\"W3|23|\"\n\"W4|24|\"\n\"W5|25|\"\nend\n"
            "strings 132 \"Water\"\nlanguage 1\n\"Pond|31|\"\nend\n"
            "strings 133 \"Roof\"\nlanguage 1\n\"Roof|41|\"\nend\n";
        ASSERT_EQ(out.Write(text.data(), text.size()), static_cast<int64_t>(text.size()));
    }
    const std::string toolRoot = (dir / "tools").string();
    const tova_test::ProgramRun built = tova_test::CompileContent({"--out", toolRoot, source});
    ASSERT_EQ(built.code, 0) << built.err;
    StdResFile buildFile;
    // The resource file is opened by its path without the extension.
    ASSERT_EQ(buildFile.Open(toolRoot + "/GameData/tools"), 0);
    CatalogSources toolsOnly;
    toolsOnly.buildFile = &buildFile;
    Catalog catalog;
    catalog.Build(toolsOnly);
    // One entry for each string: 3 for terrain, 5 for walls, 1 for water and 1 for the roof make
    // 10. No objects or patterns are given, so nothing else is added.
    ASSERT_EQ(catalog.GetCount(), 10);
    struct Row {
        const char* name;
        Product::Kind kind;
        int32_t toolId, pictureId, argument, category;
    };
    // Strings with the same price order as here keep the rows in step with the catalogue: 11 to
    // 13, 21 to 25, 31 and 41. The picture ids run on from 3600 to 3604 over the entries that are
    // only pictures, while wall styles have neither tool id nor picture id. Of the wall styles
    // only the third has an argument.
    const Row rows[] = {
        {"Level", Product::kPictureOnly, 3518, 3600, 0, 0}, {"Raise", Product::kPictureOnly, 3516, 3601, 1, 0},
        {"Lower", Product::kPictureOnly, 3517, 3602, 2, 0}, {"W1", Product::kWallStyle, 0, 0, 0, 2},
        {"W2", Product::kWallStyle, 0, 0, 0, 2},             {"W3", Product::kWallStyle, 0, 0, 3, 2},
        {"W4", Product::kWallStyle, 0, 0, 0, 2},             {"W5", Product::kWallStyle, 0, 0, 0, 2},
        {"Pond", Product::kPictureOnly, 3533, 3603, 0, 1}, {"Roof", Product::kPictureOnly, 3800, 3604, 0, 10},
    };
    for (int32_t i = 0; i < 10; ++i) {
        const Product* p = catalog.GetProduct(i);
        EXPECT_EQ(p->GetName(), rows[i].name);
        EXPECT_EQ(p->GetKind(), rows[i].kind) << rows[i].name;
        EXPECT_EQ(p->GetToolId(), rows[i].toolId) << rows[i].name;
        EXPECT_EQ(p->GetPictureId(), rows[i].pictureId) << rows[i].name;
        EXPECT_EQ(p->GetToolArgument(), rows[i].argument) << rows[i].name;
        EXPECT_EQ(p->GetBuildCategory(), rows[i].category) << rows[i].name;
    }
    // The terrain price comes from the first string of set 128, so it is 11 and not the 12 or 13
    // of the other two.
    EXPECT_EQ(catalog.GetTerrainPrice(), 11);
    EXPECT_EQ(catalog.GetSet133Price(), 41);
    // Maps tool positions to the five wall prices. The order is not straight: position 13 has the
    // third price, 23, and position 12 the fourth, 24. Positions without a wall string, here 0, 3
    // and 99, give 0.
    const std::map<int32_t, int32_t> prices = {{1, 21}, {2, 22}, {13, 23}, {12, 24}, {14, 25}, {0, 0}, {3, 0}, {99, 0}};
    for (const auto& [position, price] : prices) EXPECT_EQ(catalog.GetToolPrice(position), price) << position;
}

TEST_F(CatalogTest, RebuildWritesOneReportLinePerEntryInCatalogueOrder) {
    // No art or frames are set in the sources, so nothing can be drawn and both counts are 0 for
    // each entry, objects included.
    sources.rebuild = true;
    sources.reportPath = (dir / "catalogreport.txt").string();
    Catalog catalog;
    catalog.Build(sources);
    platform::File in;
    ASSERT_TRUE(in.Open(sources.reportPath, platform::File::kRead, platform::File::Disposition::kOpenExisting));
    std::string text;
    ASSERT_TRUE(in.ReadToEnd(text));
    std::string expected;
    for (int32_t i = 0; i < catalog.GetCount(); ++i)
        expected += catalog.GetProduct(i)->GetName() + ": loaded = 0, generable = 0\n";
    // Comparing the whole text catches missing, doubled and misplaced lines. The order is that of
    // the finished catalogue, so the report follows the price order.
    EXPECT_EQ(text, expected);
    // Makes sure that the comparison above was not between two empty texts.
    EXPECT_NE(text.find("Dining Chair: loaded = 0, generable = 0\n"), std::string::npos);
}

TEST_F(CatalogTest, WithoutRebuildNoReportIsWritten) {
    // The path alone must not cause a report; the rebuild flag keeps its default.
    sources.reportPath = (dir / "catalogreport.txt").string();
    Catalog catalog;
    catalog.Build(sources);
    EXPECT_FALSE(std::filesystem::exists(sources.reportPath));
}

}  // namespace

namespace {

TEST_F(CatalogTest, TheGamesControlPanelStateGetsTheBuiltCatalogueOnce) {
    shell::cTovaCPGame game(&folder, root + "/", false);
    // Only the game is linked, which is enough for the state to obtain a catalogue.
    shell::CPState state(shell::CPState::Links{nullptr, nullptr, nullptr, nullptr, &game}, [] { return 0u; });
    Catalog* catalog = state.GetCatalog();
    ASSERT_NE(catalog, nullptr);
    // The second request returns the same object, so pointers to its entries stay good between
    // calls.
    EXPECT_EQ(state.GetCatalog(), catalog);
    ASSERT_NE(catalog->FindEntry(folder.FindByGUID(tova_test::kChair)), nullptr);
    // The game is not given the fixture's pattern catalogues, only the same data root, and must
    // arrive at the same number of floors.
    EXPECT_EQ(catalog->BuildProducts(7).size(), static_cast<size_t>(floors.CountPatterns()));
    EXPECT_FALSE(catalog->BuyProducts(0, 0x0002).empty());
}

}  // namespace
