// The light map: its measures, the falloff mapping, the strips and floor
// images, and the cache file that keeps them between runs.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>

#include "houseview/LightMapSet.h"
#include "support/GoldenImage.h"
#include "support/ScratchDir.h"

namespace {

using namespace tova;

// GoogleTest makes a new fixture for each test, so a test starts with an empty GameData folder and
// the first set it builds finds no cache file.
class LightMap : public ::testing::Test {
 protected:
  std::string Cache() const { return (dir / "GameData" / "lightmap.dat").string(); }
  void SetUp() override { std::filesystem::create_directories(dir / "GameData"); }
  // The set keeps a reference to the settings, so they must outlive it. The cache path has to be
  // given before MakeTables, which looks for the file there.
  std::unique_ptr<LightMapSet> Make(const LightingSettings& with) {
    auto set = std::make_unique<LightMapSet>(with);
    set->SetCachePath(Cache());
    return set;
  }
  // file_size throws when there is no file, so call this only after a set has written its cache.
  int64_t CacheSize() const { return static_cast<int64_t>(std::filesystem::file_size(Cache())); }
  // A set of the range with its tables made (null when they could not be).
  std::unique_ptr<LightMapSet> MakeBuilt(float range) {
    LightingSettings ranged = settings;
    ranged.lightRange = range;
    ranges.push_back(ranged);  // the set keeps a reference to its settings
    auto set = Make(ranges.back());
    return set->MakeTables() ? std::move(set) : nullptr;
  }

  tova_test::ScratchDir dir;
  LightingSettings settings;
  // A deque, because push_back leaves the elements already in it where they are. In a vector, a
  // second MakeBuilt could move the settings the first set still refers to.
  std::deque<LightingSettings> ranges;
};

// Short, default and long lamp ranges.
constexpr float kPixelCheckRanges[] = {6.0f, 12.0f, 20.0f};

// The sizes the tables take with R = 12, summed apart from the set's code.
int64_t ExpectedTotalFor12() {
  // Tiles covered at each wall distance, nearest first. A falloff table is 64 columns per tile by
  // 232 rows, so the four take 64 * 17 * 232 = 252,416 bytes.
  const int tiles[] = {5, 5, 4, 3};
  int64_t total = 0;
  for (int n : tiles) total += 64 * n * 232;
  // n tiles give strips for offsets -(n - 1) to n - 1, so 5, 5, 4 and 3 make 9 + 9 + 7 + 5 = 30.
  // Strips are 74 x 16, 148 x 32 and 296 x 64 by zoom, which comes to 1,491,840 bytes over both
  // sides.
  for (int side = 0; side < 2; ++side)
    for (int z = 1; z <= 3; ++z)
      for (int n : tiles) total += (2 * (n - 1) + 1) * ((58 << (z - 1)) + (8 << z)) * (16 << (z - 1));
  // Floor images are half as high as wide, 526,848 bytes for the three. With the tables and strips
  // the total is 2,271,104.
  for (int w : {224, 448, 896}) total += w * (w / 2);
  return total;
}

TEST(LightMapGeometryOf12, MeasuresOfTheDefaultRange) {
  EXPECT_EQ(LightMapGeometry::DistanceCount(12.0), 4);
  const int expected[] = {5, 5, 4, 3};
  for (int d = 0; d < 4; ++d) EXPECT_EQ(LightMapGeometry::WallTiles(12.0, d), expected[d]) << d;
  EXPECT_EQ(LightMapGeometry::FloorTiles(12.0), 3);
  EXPECT_EQ(LightMapGeometry::StripRows(1), 74);
  EXPECT_EQ(LightMapGeometry::StripRows(3), 296);
  EXPECT_EQ(LightMapGeometry::StripWidth(2), 32);
}

TEST(LightMapFalloff, InverseSquareFromNearToFar) {
  EXPECT_EQ(FalloffByte(3.2, 3.2, 12.0), 255);
  EXPECT_EQ(FalloffByte(12.0, 3.2, 12.0), 0);
  EXPECT_EQ(FalloffByte(1.0, 3.2, 12.0), 255) << "nearer than near";
  EXPECT_EQ(FalloffByte(20.0, 3.2, 12.0), 0) << "beyond far";
  int last = 255;
  // The last sample is 11.95; the far end itself is checked above. Equal neighbours pass, since
  // close samples may round to the same byte.
  for (double e = 3.2; e <= 12.0; e += 0.25) {
    const int v = FalloffByte(e, 3.2, 12.0);
    EXPECT_LE(v, last) << e;
    last = v;
  }
  // NaN compares false with everything, so comparing it with near and far settles nothing, and
  // converting it to an integer is undefined. The mapping has to give it an answer of its own.
  EXPECT_EQ(FalloffByte(std::nan(""), 3.2, 12.0), 0);
}

TEST_F(LightMap, BuildsTheTablesAndWritesTheCache) {
  auto set = Make(settings);
  ASSERT_TRUE(set->MakeTables());
  EXPECT_FALSE(set->ReadFromCache());
  EXPECT_TRUE(set->CacheError().empty()) << set->CacheError();
  EXPECT_EQ(set->DistanceCount(), 4);
  EXPECT_EQ(set->TotalBytes(), ExpectedTotalFor12());
  EXPECT_EQ(CacheSize(), set->TotalBytes());
  EXPECT_FALSE(std::filesystem::exists(Cache() + ".~tmp"));

  const int sizes[3][2] = {{224, 112}, {448, 224}, {896, 448}};
  for (int z = 1; z <= 3; ++z) {
    const FloorLightImage* floor = set->GetFloorImage(z);
    ASSERT_NE(floor, nullptr);
    EXPECT_EQ(floor->width, sizes[z - 1][0]);
    EXPECT_EQ(floor->height, sizes[z - 1][1]);
    EXPECT_EQ(set->GetFloorRadius(z), 3);
    // Right under the lamp the floor is fully lit; the corners get nothing.
    EXPECT_EQ(floor->bytes[static_cast<size_t>(floor->height / 2 * floor->width + floor->width / 2)], 255);
    EXPECT_EQ(floor->bytes[0], 0);
  }
  EXPECT_EQ(set->GetFloorRadius(4), 0);
}

TEST_F(LightMap, StripsAreCutFromTheFalloffTables) {
  auto set = Make(settings);
  ASSERT_TRUE(set->MakeTables());
  const WallFalloffTable* table = set->GetFalloffTable(0);
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(table->width, 320);
  auto at = [&](int row, int column) { return table->bytes[static_cast<size_t>(row * table->width + column)]; };

  // Zoom 3 takes every column; side 0 starts 31 rows up and climbs half a
  // row per column, side 1 descends.
  const WallStripImage o0 = set->GetWallStrip(0, 0, 3, 0);
  ASSERT_NE(o0.bytes, nullptr);
  EXPECT_EQ(o0.width, 64);
  EXPECT_EQ(o0.rows, 296);
  EXPECT_EQ(o0.scale, 8);
  // The rows reach both ends of the table: at k 0, j 31 reads source row 0 and j 262 reads row
  // 231, the last. At j 262 and k 33 the row would be 231 + 16 = 247, past the 232 rows, so the
  // strip is black.
  for (int j : {31, 100, 200, 262})
    for (int k : {0, 1, 33, 63}) {
      const int e = j - 31 + k / 2;
      EXPECT_EQ(o0.bytes[j * 64 + k], e < 232 ? at(e, k) : 0) << j << " " << k;
    }
  EXPECT_EQ(o0.bytes[0], 0) << "above the table";
  // An offset to the left reads the same table backwards: strip column 5 comes from 128 + 63 - 5 =
  // 186, and the climb of 5 / 2 = 2 gives source row 71.
  const WallStripImage left = set->GetWallStrip(-2, 0, 3, 0);
  ASSERT_NE(left.bytes, nullptr);
  EXPECT_EQ(left.bytes[100 * 64 + 5], at(100 - 31 + 2, 64 * 2 + 63 - 5)) << "mirrored";
  const WallStripImage side1 = set->GetWallStrip(1, 0, 3, 1);
  ASSERT_NE(side1.bytes, nullptr);
  EXPECT_EQ(side1.bytes[100 * 64 + 9], at(100 - 5, 64 + 9));
  // Zoom 1 takes every fourth column and row.
  const WallStripImage small = set->GetWallStrip(0, 0, 1, 0);
  ASSERT_NE(small.bytes, nullptr);
  EXPECT_EQ(small.width, 16);
  EXPECT_EQ(small.rows, 74);
  EXPECT_EQ(small.bytes[40 * 16 + 3], at((40 - 7) * 4 + 6, 12));
}

// Every pixel of every strip, for short, default and long ranges, against
// the cut written pixel by pixel: source row e = (j - c0) * step + lift of
// the (mirrored) column, black where that lies outside the table.
TEST_F(LightMap, EveryStripPixelIsItsFalloffTablePixel) {
  for (const float range : kPixelCheckRanges) {
    auto set = MakeBuilt(range);
    ASSERT_NE(set, nullptr) << range;
    for (int d = 0; d < set->DistanceCount(); ++d) {
      const WallFalloffTable* table = set->GetFalloffTable(d);
      ASSERT_NE(table, nullptr);
      for (int z = 1; z <= 3; ++z)
        for (int side = 0; side < 2; ++side) {
          const WallLightStrip* strip = set->GetStrip(d, z, side);
          ASSERT_NE(strip, nullptr);
          const int q = 3 - z, step = 1 << q, c0 = side == 0 ? (4 << z) - 1 : 0;
          int mismatches = 0;
          for (int o = -strip->reach; o <= strip->reach; ++o)
            for (int j = 0; j < strip->rows; ++j)
              for (int k = 0; k < strip->width; ++k) {
                const int across = k << q;
                // For o below 0 the tile is read from its far edge: at zoom 3 with o = -1, k 0
                // reads column 127 and k 63 reads column 64.
                const int column = o >= 0 ? across + 64 * o : 64 * -o + 63 - across;
                // Side 0 rounds the half row down and side 1 rounds it up before negating, so
                // across 1 gives 0 on one side and -1 on the other.
                const int lift = side == 0 ? across / 2 : -((across + 1) / 2);
                const int e = (j - c0) * step + lift;
                const bool inside = e >= 0 && e < table->height && column >= 0 && column < table->width;
                const uint8_t want = inside ? table->bytes[static_cast<size_t>(e * table->width + column)] : 0;
                const size_t at = static_cast<size_t>(((o + strip->reach) * strip->rows + j) * strip->width + k);
                mismatches += strip->images[at] != want;
              }
          EXPECT_EQ(mismatches, 0) << "range " << range << " d " << d << " zoom " << z << " side " << side;
        }
    }
  }
}

// Every pixel of every floor image: the falloff of its distance from the
// lamp, rows counting double to undo the squash.
TEST_F(LightMap, EveryFloorPixelIsTheFalloffOfItsDistance) {
  for (const float range : kPixelCheckRanges) {
    auto set = MakeBuilt(range);
    ASSERT_NE(set, nullptr) << range;
    const double reach = LightMapGeometry::FloorReach(range), h = LightMapGeometry::kLampHeight;
    for (int z = 1; z <= 3; ++z) {
      const FloorLightImage* image = set->GetFloorImage(z);
      ASSERT_NE(image, nullptr);
      // A 3-unit tile edge spans (8 << z) * sqrt(2) pixels once the squash is undone: 22.6 at zoom
      // 1, or about 0.133 units a pixel.
      const double unitsPerPixel = 3.0 / ((8 << z) * std::sqrt(2.0)), half = image->width / 2.0;
      int mismatches = 0;
      for (int i = 0; i < image->height; ++i)
        for (int j = 0; j < image->width; ++j) {
          const double dy = half - 2.0 * i, dx = j - half;
          const double m = std::sqrt(dy * dy + dx * dx) * unitsPerPixel;
          // The distance runs from the lamp itself, with floor distance and lamp height as the
          // sides of a right angle. Below the lamp it equals h, the near limit, hence 255. The
          // match is exact, so a rounding change in the set's arithmetic counts too.
          mismatches += image->bytes[static_cast<size_t>(i * image->width + j)] != FalloffByte(std::sqrt(m * m + h * h), h, reach);
        }
      EXPECT_EQ(mismatches, 0) << "range " << range << " zoom " << z;
    }
  }
}

TEST_F(LightMap, KnowsWhichStripsExist) {
  auto set = Make(settings);
  ASSERT_TRUE(set->MakeTables());
  // Arguments are tile offset, distance, zoom and side. Distance 0 covers five tiles, so offsets
  // run from -4 to 4; distance 3 covers three, so they run from -2 to 2.
  EXPECT_TRUE(set->HasWallStrip(4, 0, 1, 0));
  EXPECT_TRUE(set->HasWallStrip(-4, 1, 3, 1));
  EXPECT_FALSE(set->HasWallStrip(5, 0, 1, 0));
  EXPECT_TRUE(set->HasWallStrip(2, 3, 2, 0));
  EXPECT_FALSE(set->HasWallStrip(3, 3, 2, 0));
  EXPECT_FALSE(set->HasWallStrip(0, 4, 1, 0));
  EXPECT_FALSE(set->HasWallStrip(0, -1, 1, 0));
  EXPECT_FALSE(set->HasWallStrip(0, 0, 0, 0));
  EXPECT_FALSE(set->HasWallStrip(0, 0, 1, 2));
  EXPECT_EQ(set->GetWallStrip(3, 3, 2, 0).bytes, nullptr);
}

TEST_F(LightMap, FloorTilesAreBoxesOfTheFloorImage) {
  auto set = Make(settings);
  ASSERT_TRUE(set->MakeTables());
  const FloorLightImage* image = set->GetFloorImage(1);
  ASSERT_NE(image, nullptr);
  const FloorTileImage own = set->GetFloorTile(0, 0, 1);
  EXPECT_EQ(own.stride, 224);
  // At zoom 1, tile (x, y) has its box at row (6 + x + y) * 8 and column (6 + x - y) * 16, 6 being
  // twice the radius. The pointer goes into the floor image itself and uses its stride, so it is
  // good only while the set keeps that image.
  EXPECT_EQ(own.bytes, image->bytes.data() + 48 * 224 + 96);
  EXPECT_EQ(own.bytes[8 * 224 + 16], 255) << "the middle of the lamp's own tile";
  const FloorTileImage next = set->GetFloorTile(1, -2, 1);
  EXPECT_EQ(next.bytes, image->bytes.data() + (6 + 1 - 2) * 8 * 224 + (6 + 1 + 2) * 16);
  // The last box that fits: it starts at row 12 * 8 = 96 and ends at the image's height of 112,
  // where tile (4, 4) would start.
  EXPECT_NE(set->GetFloorTile(3, 3, 1).bytes, nullptr);
  EXPECT_NE(set->GetFloorTile(-3, -3, 3).bytes, nullptr);
  // The tile lights reach a tile further than the image: those get none.
  EXPECT_EQ(set->GetFloorTile(4, 4, 1).bytes, nullptr);
  EXPECT_EQ(set->GetFloorTile(4, -4, 2).bytes, nullptr);
  EXPECT_EQ(set->GetFloorTile(0, 0, 4).bytes, nullptr);
}

TEST_F(LightMap, ASecondBuildReadsEachTableOnFirstUse) {
  auto first = Make(settings);
  ASSERT_TRUE(first->MakeTables());
  const auto written = std::filesystem::last_write_time(Cache());

  auto second = Make(settings);
  ASSERT_TRUE(second->MakeTables());
  EXPECT_TRUE(second->ReadFromCache());
  EXPECT_EQ(second->TablesRead(), 0);
  EXPECT_EQ(std::filesystem::last_write_time(Cache()), written);

  ASSERT_NE(second->GetFloorImage(2), nullptr);
  EXPECT_EQ(second->TablesRead(), 1);
  for (int d = 0; d < 4; ++d) {
    EXPECT_EQ(second->GetFalloffTable(d)->bytes, first->GetFalloffTable(d)->bytes) << d;
    for (int z = 1; z <= 3; ++z)
      for (int side = 0; side < 2; ++side)
        EXPECT_EQ(second->GetStrip(d, z, side)->images, first->GetStrip(d, z, side)->images) << d << z << side;
  }
  for (int z = 1; z <= 3; ++z) EXPECT_EQ(second->GetFloorImage(z)->bytes, first->GetFloorImage(z)->bytes);
  // Four falloff tables, 4 * 3 * 2 = 24 strip tables and three floor images. Floor image 2 was
  // asked for more than once and counts once, so a table stays in memory after its first read.
  EXPECT_EQ(second->TablesRead(), 4 + 24 + 3);
}

TEST_F(LightMap, FilesOfTheWrongSizeAreRebuilt) {
  const int64_t total = ExpectedTotalFor12();
  // The neighbours total - 1 and total + 1 show that the length has to match exactly; 0 is a file
  // that exists but is empty.
  const int64_t sizes[] = {0, 1, 12345, total - 1, total + 1, total / 2};
  for (int64_t size : sizes) {
    {
      std::ofstream out(Cache(), std::ios::binary | std::ios::trunc);
      // Every byte is 127. A set that took the file as it stood would give 127 in the floor's
      // corner, where a computed image has 0.
      const std::string bytes(static_cast<size_t>(size), '\x7F');
      out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    auto set = Make(settings);
    ASSERT_TRUE(set->MakeTables()) << size;
    EXPECT_FALSE(set->ReadFromCache()) << size;
    EXPECT_EQ(CacheSize(), total) << size;
    // Computed, not the file's bytes.
    EXPECT_EQ(set->GetFloorImage(1)->bytes[0], 0) << size;
  }
}

TEST_F(LightMap, AFileOfAnotherRangeIsRebuilt) {
  LightingSettings wider = settings;
  wider.lightRange = 15.0f;
  auto first = Make(wider);
  ASSERT_TRUE(first->MakeTables());
  const int64_t widerSize = CacheSize();
  EXPECT_EQ(first->DistanceCount(), 5);

  auto second = Make(settings);
  ASSERT_TRUE(second->MakeTables());
  EXPECT_FALSE(second->ReadFromCache());
  EXPECT_NE(widerSize, CacheSize());
  EXPECT_EQ(CacheSize(), ExpectedTotalFor12());
}

TEST_F(LightMap, AReadThatFailsLaterComputesTheTable) {
  auto first = Make(settings);
  ASSERT_TRUE(first->MakeTables());
  auto second = Make(settings);
  ASSERT_TRUE(second->MakeTables());
  ASSERT_TRUE(second->ReadFromCache());
  // The file loses its end while it is open.
  std::filesystem::resize_file(Cache(), static_cast<uintmax_t>(CacheSize() / 2));
  const FloorLightImage* floor = second->GetFloorImage(3);
  ASSERT_NE(floor, nullptr);
  EXPECT_EQ(floor->bytes, first->GetFloorImage(3)->bytes);
  EXPECT_EQ(second->GetStrip(3, 3, 1)->images, first->GetStrip(3, 3, 1)->images);
  // Only the falloff table the strip was cut from, early in the file, was
  // still there to read.
  EXPECT_EQ(second->TablesRead(), 1);
}

TEST_F(LightMap, ACacheThatCannotBeWrittenLeavesTheTablesInMemory) {
  auto set = std::make_unique<LightMapSet>(settings);
  set->SetCachePath((dir / "missing" / "lightmap.dat").string());
  ASSERT_TRUE(set->MakeTables());
  EXPECT_FALSE(set->CacheError().empty());
  EXPECT_NE(set->GetWallStrip(0, 0, 2, 1).bytes, nullptr);
  EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
}

TEST_F(LightMap, SettingsWithoutALightMapFailTheBuild) {
  const float ranges[] = {4.0f, 5.0f, -1.0f, 1000.0f, std::nanf("")};
  for (float range : ranges) {
    LightingSettings odd = settings;
    odd.lightRange = range;
    auto set = Make(odd);
    // Build answers true for failure, MakeTables true for success.
    EXPECT_TRUE(set->Build()) << range;
    EXPECT_FALSE(set->MakeTables()) << range;
    EXPECT_EQ(set->GetFloorTile(0, 0, 1).bytes, nullptr);
    EXPECT_EQ(set->GetWallStrip(0, 0, 1, 0).bytes, nullptr);
  }
  LightingSettings inverted = settings;
  // Near beyond far leaves no span to map, which fails the build even at the default range.
  inverted.falloffNear = 12.0f;
  inverted.falloffFar = 3.2f;
  EXPECT_TRUE(Make(inverted)->Build());
  EXPECT_FALSE(std::filesystem::exists(Cache()));
}

platform::Image GreyImageOf(const std::vector<uint8_t>& bytes, int32_t width, int32_t height) {
  platform::Image image;
  image.width = width;
  image.height = height;
  image.channels = 3;
  // Widening before multiplying keeps the size out of 32-bit overflow. bytes must hold at least
  // width * height entries, as the loop does not check.
  image.pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
  for (size_t i = 0; i < static_cast<size_t>(width) * static_cast<size_t>(height); ++i)
    image.pixels[i * 3] = image.pixels[i * 3 + 1] = image.pixels[i * 3 + 2] = bytes[i];
  return image;
}

TEST_F(LightMap, PicturesOfTheFloorAndTheWall) {
  auto set = Make(settings);
  ASSERT_TRUE(set->MakeTables());
  const FloorLightImage* floor = set->GetFloorImage(1);
  EXPECT_TRUE(tova_test::MatchesGolden(GreyImageOf(floor->bytes, floor->width, floor->height),
                                       "houseview/golden/lightmap_floor_z1.png"));
  const WallFalloffTable* wall = set->GetFalloffTable(1);
  EXPECT_TRUE(tova_test::MatchesGolden(GreyImageOf(wall->bytes, wall->width, wall->height),
                                       "houseview/golden/lightmap_wall_d1.png"));
}

}  // namespace
