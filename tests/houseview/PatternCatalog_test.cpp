#include "houseview/PatternCatalog.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "houseview/PatternCatalogs.h"
#include "houseview/SpriteCache.h"
#include "resfile/IFFResFile2.h"
#include "support/TempFolder.h"
#include "tests/houseview/PatternFixture.h"
#include "world/cFixedWorld.h"

namespace {

using tova::FloorCatalog;
using tova::PatternCatalog;
using tova::WallpaperCatalog;
using tova_test::TempFolder;

class PatternCatalogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tova_test::WritePatternRoot(root.path());
    tova_test::WriteFloorFile(root.path(), "b.FLR", {"C_00_00_F0", "C_00_F0_00", "M_F0_00_00"});
    tova_test::WriteFloorFile(root.path(), "A.flr", {"C_F0_00_00", "C_00_00_00", "S_80_80_80"},
                              {"Tiles", "25", "Red and black"});
  }
  TempFolder root;
};

TEST_F(PatternCatalogTest, BuiltInEntriesTakePricesFromBuild) {
  FloorCatalog floors;
  ASSERT_TRUE(floors.Load(root.path()));
  for (int n : {1, 2, 29}) {
    EXPECT_TRUE(floors.IsLoaded(n));
    EXPECT_EQ(floors.GetPrice(n), n * 10) << n;  // string 3n - 2
    EXPECT_EQ(floors.GetSprite(n, 1), n);
    EXPECT_EQ(floors.GetSprite(n, 3), n + 512);
  }
  EXPECT_EQ(floors.GetPrice(0), 0);
  EXPECT_EQ(floors.GetPrice(255), 0);
  EXPECT_EQ(floors.GetPrice(30), 0);
  // "C_80_40_20": kind 3 and red 0x80, green 0x40, blue 0x20.
  EXPECT_EQ(floors.GetEntry(1).descriptor, (0x804020u << 8) | 3u);
  EXPECT_EQ(floors.GetKind(2), 1);
  EXPECT_EQ(floors.GetKind(3), 2);
  EXPECT_EQ(floors.GetKind(4), 0);  // no sprite, no name
}

TEST_F(PatternCatalogTest, CustomFilesTakeIndicesInNameOrder) {
  FloorCatalog floors;
  floors.Load(root.path());
  ASSERT_EQ(floors.CountFiles(), 3);
  // The scan gives names in lower case; the usage records compare them so.
  EXPECT_EQ(floors.GetFileName(1), "a.flr");
  EXPECT_EQ(floors.GetFileName(2), "b.flr");
  for (int i = 65; i <= 70; ++i) EXPECT_TRUE(floors.IsLoaded(i)) << i;
  EXPECT_FALSE(floors.IsLoaded(71));
  EXPECT_EQ(floors.CountPatterns(), 29 + 6);
  EXPECT_EQ(floors.GetNthPattern(0), 1);
  EXPECT_EQ(floors.GetNthPattern(29), 65);
  EXPECT_EQ(floors.GetNthPattern(35), 0);
  const tova::PatternEntry& red = floors.GetEntry(65);
  EXPECT_EQ(red.fileIndex, 1);
  EXPECT_EQ(red.name, "Tiles");
  EXPECT_EQ(red.description, "Red and black");
  EXPECT_EQ(red.price, 25);
  EXPECT_EQ(floors.GetResourceNumber(67), 3);
  EXPECT_EQ(floors.GetSprite(67, 2), 3 + 256);
  // No string table: the default price of "build" table 134.
  EXPECT_EQ(floors.GetPrice(68), 7);
  EXPECT_EQ(floors.GetEntry(68).fileIndex, 2);
  EXPECT_EQ(floors.GetSpriteCacheOf(68), floors.GetSpriteCache(2));
  ASSERT_NE(floors.GetSpriteCache(2), nullptr);
  EXPECT_NE(floors.GetSpriteCache(2)->Find(2 + 512), nullptr);
}

TEST_F(PatternCatalogTest, AFullTableRefusesThe255thCustomFloor) {
  // 190 custom entries: 63 files of three fill 189, the 64th gives one more
  // and its other two are refused.
  for (int f = 0; f < 64; ++f) {
    char name[16];
    std::snprintf(name, sizeof name, "x%02d.FLR", f);
    tova_test::WriteFloorFile(root.path(), name, {"C_10_10_10", "C_20_20_20", "C_30_30_30"});
  }
  FloorCatalog floors;
  floors.Load(root.path());
  int custom = 0;
  for (int i = 65; i <= 254; ++i) custom += floors.IsLoaded(i) ? 1 : 0;
  EXPECT_EQ(custom, 190);
  EXPECT_FALSE(floors.IsLoaded(255));
  EXPECT_EQ(floors.GetPrice(255), 0);
}

TEST_F(PatternCatalogTest, ClosestPatternKeepsTheKindAndTakesTheLowerIndexOnTies) {
  FloorCatalog floors;
  floors.Load(root.path());
  // Kind 3 entries: 1 (80 40 20), 65 (F0 00 00), 66 (00 00 00), 68 (00 00 F0), 69 (00 F0 00).
  EXPECT_EQ(floors.FindClosestPattern((0xE00000u << 8) | 3), 65);
  EXPECT_EQ(floors.FindClosestPattern((0x000000u << 8) | 3), 66);
  EXPECT_EQ(floors.FindClosestPattern((0x804020u << 8) | 3), 1);
  // Equally far from 68 (00 00 F0) and 69 (00 F0 00): the lower index.
  EXPECT_EQ(floors.FindClosestPattern((0x00F0F0u << 8) | 3), 68);
  EXPECT_EQ(floors.FindClosestPattern((0xF00000u << 8) | 1), 70);  // the one kind-1 custom beats 2 (10 20 30)
  EXPECT_EQ(floors.FindClosestPattern((0x123456u << 8) | 9), 1);   // no entry of kind 9
}

TEST(PatternDescriptor, FloorAndWallpaperNames) {
  struct Case {
    std::string name;
    uint32_t floor;
  } cases[] = {
      {"", 0}, {"C", 3}, {"Mx", 1}, {"S_12_34_5", 2}, {"C_80_40_20", (0x804020u << 8) | 3},
      {"X_ab_CD_zz", 0x00CD0000u << 0}, {"M_FF_FF_FF_extra", (0xFFFFFFu << 8) | 1},
  };
  for (const Case& c : cases) EXPECT_EQ(FloorCatalog::ParseFloorDescriptor(c.name), c.floor) << c.name;
  EXPECT_EQ(WallpaperCatalog::ParseWallpaperDescriptor("W804020", false), 0x804020u << 8);
  EXPECT_EQ(WallpaperCatalog::ParseWallpaperDescriptor("W80_40_20", true), 0x804020u << 8);
  EXPECT_EQ(WallpaperCatalog::ParseWallpaperDescriptor("W80_40_20", false), 0u);
  EXPECT_EQ(WallpaperCatalog::ParseWallpaperDescriptor("W804020", true), 0u);
}

TEST_F(PatternCatalogTest, WallpapersUseTheirOwnRanges) {
  tova_test::WritePatternFile(root / "GameData/Walls/one.WLL",
                              tova_test::PatternSprites(false, 1536, {"W10_20_30", "W40_50_60", "W70_80_90"}));
  WallpaperCatalog walls;
  walls.Load(root.path());
  EXPECT_EQ(walls.GetPrice(0), 0);  // string -2 does not exist
  EXPECT_EQ(walls.GetPrice(1), 10);
  EXPECT_EQ(walls.GetPrice(29), 290);
  EXPECT_EQ(walls.GetPrice(255), 0);  // loaded, but no price string
  EXPECT_EQ(walls.GetEntry(1).descriptor, 0x102030u << 8);
  EXPECT_EQ(walls.GetEntry(2).descriptor, 0xAABBCCu << 8);
  for (int i = 31; i <= 33; ++i) EXPECT_TRUE(walls.IsLoaded(i));
  EXPECT_EQ(walls.GetPrice(31), 9);
  EXPECT_EQ(walls.GetEntry(32).descriptor, 0x405060u << 8);
  int32_t sprite = 0;
  ASSERT_TRUE(walls.LookUpWallSprite(33, 3, sprite));
  // The custom file's sprite is drawn from that file's cache, not from the
  // built-in file that numbers its own sprites alike.
  int32_t id = 0;
  tova::SpriteCache builtIn(root.path() + "/GameData/walls");
  ASSERT_EQ(walls.WallSpriteSource(sprite, &builtIn, id), walls.GetSpriteCacheOf(33));
  EXPECT_EQ(id, 3 + 1536 + 512);
  ASSERT_NE(walls.GetSpriteCacheOf(33)->Find(id), nullptr);
  EXPECT_FALSE(walls.LookUpWallSprite(34, 1, sprite));
  // Built-in wallpapers and the fixed sprites the walls name by id stay in
  // the built-in file.
  ASSERT_TRUE(walls.LookUpWallSprite(1, 2, sprite));
  EXPECT_EQ(walls.WallSpriteSource(sprite, &builtIn, id), &builtIn);
  EXPECT_EQ(id, 1 + 1536 + 256);
  EXPECT_EQ(walls.WallSpriteSource(256 * 2 + 1535, &builtIn, id), &builtIn);
  EXPECT_EQ(id, 256 * 2 + 1535);
  // A file index no catalogue has gives no cache.
  EXPECT_EQ(walls.WallSpriteSource((7 << WallpaperCatalog::kWallFileShift) | 1537, &builtIn, id), nullptr);
  // Counted over 1..254 only, as both catalogues count.
  EXPECT_FALSE(walls.IsLoaded(0));
  EXPECT_FALSE(walls.IsLoaded(255));
  EXPECT_EQ(walls.CountPatterns(), 30 + 7 + 3);  // 1..30, 248..254 and the file
}

// Without prices the built-in patterns still draw the lots that hold them,
// but none is offered for nothing.
TEST(PatternCatalogFallback, AnEmptyRootGivesBuiltInEntriesWithoutSpritesAndOffersNone) {
  TempFolder empty;
  FloorCatalog floors;
  EXPECT_TRUE(floors.Load(empty.path()));
  EXPECT_TRUE(floors.IsLoaded(1));
  EXPECT_EQ(floors.GetPrice(1), 0);
  EXPECT_EQ(floors.CountPatterns(), 0);
  ASSERT_NE(floors.GetSpriteCache(0), nullptr);
  EXPECT_EQ(floors.GetSpriteCache(0)->Find(1), nullptr);
  EXPECT_EQ(floors.GetFloorShadowMgr(1), nullptr);
}

// Usage records -------------------------------------------------------------

class PatternUsageTest : public PatternCatalogTest {
 protected:
  std::string SaveLot(tova::PatternCatalogs& catalogs, cFixedWorld& world) {
    const std::string path = root / "lot.iff";
    IFFResFile2 f;
    EXPECT_EQ(f.Create(path), 0);
    EXPECT_EQ(f.Open(path), 0);
    EXPECT_EQ(catalogs.SavePatterns(f, world), 0);
    EXPECT_EQ(f.Close(), 0);
    return path;
  }
  int32_t LoadLot(tova::PatternCatalogs& catalogs, cFixedWorld& world, const std::string& path) {
    IFFResFile2 f;
    EXPECT_EQ(f.Open(path), 0);
    const int32_t status = catalogs.LoadPatterns(f, world);
    f.Close();
    return status;
  }
};

TEST_F(PatternUsageTest, RoundTripKeepsEachPatternAndRemapsARemovedFileByColour) {
  tova::PatternCatalogs saved;
  saved.Load(root.path());
  cFixedWorld world(16);
  world.Floors(1)->At(3, 4) = 65;   // A.flr 1, red
  world.Floors(1)->At(5, 5) = 69;   // b.FLR 2, green
  world.Floors(2)->At(6, 6) = 70;   // b.FLR 3, kind 1 red
  world.Floors(1)->At(7, 7) = 2;    // built in
  world.Floors(1)->At(8, 8) = 120;  // not loaded: nothing saved for it
  const std::string lot = SaveLot(saved, world);

  // Same files: the same indices.
  {
    tova::PatternCatalogs same;
    same.Load(root.path());
    cFixedWorld copy(16);
    copy.Floors(1)->At(3, 4) = 65;
    copy.Floors(1)->At(5, 5) = 69;
    copy.Floors(2)->At(6, 6) = 70;
    ASSERT_EQ(LoadLot(same, copy, lot), 0);
    EXPECT_EQ(copy.Floors(1)->At(3, 4), 65);
    EXPECT_EQ(copy.Floors(1)->At(5, 5), 69);
    EXPECT_EQ(copy.Floors(2)->At(6, 6), 70);
  }
  // A.flr removed: b.FLR moves to 65..67 and keeps its patterns by file and
  // resource; A's red (F0 00 00) goes to the nearest kind-3 colour left.
  std::filesystem::remove(root / "GameData/Floors/A.flr");
  tova::PatternCatalogs fewer;
  fewer.Load(root.path());
  ASSERT_EQ(fewer.Floors().GetFileName(1), "b.flr");
  ASSERT_EQ(LoadLot(fewer, world, lot), 0);
  EXPECT_EQ(world.Floors(1)->At(3, 4), 1);   // 80 40 20 is nearest to F0 00 00
  EXPECT_EQ(world.Floors(1)->At(5, 5), 66);  // b.FLR 2
  EXPECT_EQ(world.Floors(2)->At(6, 6), 67);  // b.FLR 3
  EXPECT_EQ(world.Floors(1)->At(7, 7), 2);
  EXPECT_EQ(world.Floors(1)->At(8, 8), 1);   // no record: pattern 1
}

TEST_F(PatternUsageTest, SplitTilesAreRemappedThroughTheWallRecord) {
  tova::PatternCatalogs saved;
  saved.Load(root.path());
  cFixedWorld world(16);
  world.Floors(1)->At(4, 4) = 255;
  WallCell& cell = world.Walls(1)->At(4, 4);
  cell.mask = kWallDiag16;
  cell.paper1 = 66;  // half 0: A.flr 2
  cell.style1 = 68;  // half 1: b.FLR 1
  const std::string lot = SaveLot(saved, world);

  std::filesystem::rename(root / "GameData/Floors/A.flr", root / "GameData/Floors/z.flr");
  tova::PatternCatalogs renamed;  // b.FLR now first: 65..67, z.flr 68..70
  renamed.Load(root.path());
  ASSERT_EQ(LoadLot(renamed, world, lot), 0);
  EXPECT_EQ(world.Floors(1)->At(4, 4), 255);
  EXPECT_EQ(world.Walls(1)->At(4, 4).paper1, 69);
  EXPECT_EQ(world.Walls(1)->At(4, 4).style1, 65);
}

TEST_F(PatternUsageTest, MissingRecordLeavesTheWorldAlone) {
  tova::PatternCatalogs catalogs;
  catalogs.Load(root.path());
  const std::string path = root / "empty.iff";
  tova_test::WritePatternFile(path, {});
  cFixedWorld world(16);
  world.Floors(1)->At(2, 2) = 100;
  IFFResFile2 f;
  ASSERT_EQ(f.Open(path), 0);
  EXPECT_EQ(catalogs.Floors().LoadUsage(f, world), PatternCatalog::kUsageMissing);
  EXPECT_EQ(catalogs.LoadPatterns(f, world), 0);
  f.Close();
  EXPECT_EQ(world.Floors(1)->At(2, 2), 100);
}

TEST_F(PatternUsageTest, DamagedRecordsFailAndChangeNothing) {
  tova::PatternCatalogs catalogs;
  catalogs.Load(root.path());
  auto record = [](std::vector<uint8_t> body) {
    // The record header: swap byte, three zeros, version 0, type 'FLRm'.
    std::vector<uint8_t> bytes = {0, 0, 0, 0, 0, 0, 0, 0, 'm', 'R', 'L', 'F'};
    bytes.insert(bytes.end(), body.begin(), body.end());
    return bytes;
  };
  const std::vector<std::vector<uint8_t>> bodies = {
      {0xFF, 0xFF, 0xFF, 0x7F},                              // two billion records
      {1, 0, 0, 0, 'a', 'b', 'c'},                           // a name without its end
      {1, 0, 0, 0, 'a', 0, 0xFF, 0xFF, 0, 0},                // sixty thousand entries in 0 bytes
      {1, 1, 0, 0, 0, 1, 0, 0, 0, 65, 1, 0, 0, 0, 0},        // 257 records
  };
  for (size_t i = 0; i < bodies.size(); ++i) {
    const std::string path = root / ("bad" + std::to_string(i) + ".iff");
    tova_test::WritePatternFile(path, {{TypeCode("FLRm"), 0, "", record(bodies[i])}});
    cFixedWorld world(16);
    world.Floors(1)->At(2, 2) = 66;
    IFFResFile2 f;
    ASSERT_EQ(f.Open(path), 0);
    EXPECT_NE(catalogs.LoadPatterns(f, world), 0) << i;
    f.Close();
    EXPECT_EQ(world.Floors(1)->At(2, 2), 66) << i;
    EXPECT_TRUE(catalogs.Floors().IsLoaded(66));
  }
}

TEST_F(PatternUsageTest, WallpaperFacesRoundTrip) {
  tova_test::WritePatternFile(root / "GameData/Walls/one.WLL",
                              tova_test::PatternSprites(false, 1536, {"W10_20_30", "W40_50_60", "W70_80_90"}));
  tova::PatternCatalogs saved;
  saved.Load(root.path());
  cFixedWorld world(16);
  WallCell& cell = world.Walls(1)->At(3, 3);
  cell.mask = kWallSide1 | kWallSide2;
  cell.paper1 = 32;
  cell.paper2 = 5;
  const std::string lot = SaveLot(saved, world);
  std::filesystem::remove(root / "GameData/Walls/one.WLL");
  tova::PatternCatalogs without;
  without.Load(root.path());
  ASSERT_EQ(LoadLot(without, world, lot), 0);
  // 40 50 60 is nearest to 10 20 30 (built-in 1) among the kind-0 colours left.
  EXPECT_EQ(world.Walls(1)->At(3, 3).paper1, 1);
  EXPECT_EQ(world.Walls(1)->At(3, 3).paper2, 5);
}

}  // namespace
