/*
 * Draws lot tiles into a small 16-bit colour and depth buffer and checks the pixels, and sends
 * numbered commands to the terrain and checks its replies, renderer and redraw broadcasts. The
 * fixture points the shared sprite target at its own buffers before a test and detaches it
 * afterwards, so drawing reaches the test only through that global target. Swatch tests set
 * parameters, call Init, then BeginTile to pick the lot tile and DrawTile to paint it at a screen
 * position. Pixels still holding the fill value 0x1234 count as not drawn.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <filesystem>
#include <fstream>
#include <set>
#include <vector>

#include "gamedata/CommandIds.h"
#include "gamedata/Commander.h"
#include "gamedata/LotInterfaces.h"
#include "gamedata/SimRandom.h"
#include "houseview/ColorSwatch.h"
#include "houseview/GouraudSwatch.h"
#include "houseview/MapTileSwatch.h"
#include "houseview/OverlayRenderer.h"
#include "houseview/PixelFormats.h"
#include "houseview/PixelPipeline.h"
#include "houseview/SpriteDrawInfo.h"
#include "houseview/SpriteTarget.h"
#include "houseview/Terrain.h"
#include "support/ScratchDir.h"
#include "world/RendererShading.h"
#include "world/cFixedWorld.h"

namespace {

using tova::cTerrain;

// Counts the broadcasts of command 131.
class TerrainRedrawCounter : public tova::Commander {
 public:
  // Returning 0 leaves the broadcast unclaimed. The counter is not attached to anything by hand:
  // constructing it is enough for broadcasts to reach it.
  int16_t DoCommand(int32_t command, intptr_t) override {
    if (command == tova::cmd::kRedrawAll) ++count;
    return 0;
  }
  int count = 0;
};

class TerrainClock : public tova::iLotSimulator {
 public:
  // Only the time of day has a value here; other globals read as 0, and a test changes the hour by
  // writing the field directly.
  int16_t GetGlobal(int32_t index) const override { return index == tova::kSimGlobalTimeOfDay ? timeOfDay : 0; }
  void SetGlobal(int32_t, int16_t) override {}
  int16_t timeOfDay = 0;
};

class TerrainTest : public ::testing::Test {
 protected:
  static constexpr int32_t kTW = 200, kTH = 160;
  void SetUp() override {
    tova::SetUpPixelPipeline(2);
    // 0x1234 marks an untouched pixel, so a renderer that produced exactly this colour would look
    // as if it had drawn nothing there. Depth starts at 0xFFFF, the farthest 16-bit value.
    colour_.assign(kTW * kTH, 0x1234);
    depth_.assign(kTW * kTH, 0xFFFF);
    // The pitches are in bytes, hence two per 16-bit pixel, and the clip is given as top, left,
    // bottom, right. The target keeps raw pointers into the vectors, so tests may refill them but
    // must not resize them.
    tova::SpriteTarget target{colour_.data(), kTW * 2, depth_.data(), kTW * 2, ShortRect{0, 0, kTH, kTW}};
    tova::SetSpriteTarget(target);
  }
  void TearDown() override {
    // Detached here because the vectors die with the fixture, and the global target would
    // otherwise go on pointing into freed memory.
    tova::SetSpriteTarget(tova::SpriteTarget{});
    // A test may have changed the pipeline kind, which is global; kind 2 is put back for the next
    // one.
    tova::SetUpPixelPipeline(2);
    // Setting the pipeline up installed the renderer's shading: lots viewed by
    // later tests would be lamp-lit (and write a light map in the working
    // folder), unlike a program that never set it up.
    tova::InstallRendererShading({});
  }
  uint16_t Pixel(int32_t x, int32_t y) const { return colour_[static_cast<size_t>(y * kTW + x)]; }

  // Ten tiles a side. Tiles 0 and 9 form the border, which leaves 8 by 8 inner tiles from 1 to 8.
  cFixedWorld world_{10};
  std::vector<uint16_t> colour_, depth_;
};

TEST_F(TerrainTest, CommandTableEffectsAndReturns) {
  TerrainClock clock;
  cTerrain terrain(&world_, &clock);
  TerrainRedrawCounter counter;
  ASSERT_NE(dynamic_cast<tova::cColorSwatch*>(terrain.GetRenderer()), nullptr) << "a grass swatch to begin with";
  ASSERT_NE(terrain.GetOverlay(), nullptr);
  ASSERT_NE(terrain.GetMapTileRenderer(), nullptr);

  // Broadcasts others answer too: a redraw is wanted, nothing handled.
  for (int32_t command : {132, 133, 134, 257, 261}) {
    // Takes the request left by the previous command, so the check below speaks for this command
    // alone.
    terrain.TakeRedrawWanted();
    EXPECT_EQ(terrain.DoCommand(command, 0), 0) << command;
    EXPECT_TRUE(terrain.GetRedrawWanted()) << command;
  }
  EXPECT_EQ(counter.count, 0);

  struct Row {
    int32_t command;
    int16_t result;
    int broadcasts;
  };
  // Both casts are checked after the command: the Gouraud swatch must be in place, and it must not
  // also be a colour swatch.
  EXPECT_EQ(terrain.DoCommand(154, 0), 1);
  EXPECT_NE(dynamic_cast<tova::cGouraudSwatch*>(terrain.GetRenderer()), nullptr);
  EXPECT_EQ(dynamic_cast<tova::cColorSwatch*>(terrain.GetRenderer()), nullptr);
  EXPECT_EQ(counter.count, 1);
  // This pointer serves the checks up to the time of day and is not used after command 156
  // installs another renderer.
  auto* gouraud = dynamic_cast<tova::cGouraudSwatch*>(terrain.GetRenderer());
  const float elevation = gouraud->GetElevation(), azimuth = gouraud->GetAzimuth();
  EXPECT_EQ(terrain.DoCommand(1010, 0), 1);
  EXPECT_NEAR(gouraud->GetElevation(), elevation + 0.1f, 1e-5);
  EXPECT_EQ(terrain.DoCommand(1011, 0), 1);
  EXPECT_NEAR(gouraud->GetAzimuth(), azimuth + 0.1f, 1e-5);
  // Only the value after the fourth press is checked, not the counts in between.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(terrain.DoCommand(1013, 0), 1);
  EXPECT_EQ(gouraud->GetCount(), 256) << "four presses come back to 256";
  EXPECT_EQ(terrain.DoCommand(10005, 0), 1);
  EXPECT_EQ(gouraud->GetNoise(), 1);
  EXPECT_EQ(terrain.DoCommand(10009, 0), 1);
  // The first press takes the noise from 1 back to 0; the second finds nothing to lower, yet the
  // command still counts as handled.
  EXPECT_EQ(terrain.DoCommand(10009, 0), 1);
  EXPECT_EQ(gouraud->GetNoise(), 0) << "never below 0";
  EXPECT_EQ(terrain.DoCommand(10008, 0), 0) << "a swatch command without a swatch";

  // The terrain reads the hour from the clock when command 221 arrives, so it has to be set first.
  // Hour 2 gives 3 * pi / 10, about 0.942 radians.
  clock.timeOfDay = 2;
  EXPECT_EQ(terrain.DoCommand(221, 0), 1);
  EXPECT_NEAR(gouraud->GetElevation(), 3 * 3.14159265f / 10, 1e-5) << "the time of day's preset";

  // Counted from here, so the three display commands must add exactly one broadcast apiece
  // whatever came before.
  const int before = counter.count;
  EXPECT_EQ(terrain.DoCommand(187, 0), 1);
  EXPECT_FALSE(terrain.GetTilesDrawn());
  EXPECT_EQ(terrain.DoCommand(188, 0), 1);
  EXPECT_FALSE(terrain.GetGridVisible());
  EXPECT_EQ(terrain.DoCommand(800, 0), 1);
  EXPECT_TRUE(terrain.GetSteepnessCheck());
  EXPECT_EQ(counter.count, before + 3);

  EXPECT_EQ(terrain.DoCommand(156, 0), 1);
  auto* lines = dynamic_cast<tova::cLineRender16*>(terrain.GetRenderer());
  ASSERT_NE(lines, nullptr);
  EXPECT_EQ(lines->GetPeriod(), 2);
  EXPECT_EQ(terrain.DoCommand(157, 0), 1);
  // The renderer is fetched again instead of reusing the earlier pointer, since a period change
  // may come with a new renderer object.
  EXPECT_EQ(dynamic_cast<tova::cLineRender16*>(terrain.GetRenderer())->GetPeriod(), 4);
  EXPECT_EQ(terrain.DoCommand(155, 0), 1);
  auto* swatch = dynamic_cast<tova::cColorSwatch*>(terrain.GetRenderer());
  ASSERT_NE(swatch, nullptr);
  EXPECT_EQ(terrain.DoCommand(10006, 0), 1);
  // One above the starting value of 32.
  EXPECT_EQ(swatch->Params().fNumColors, 33);
  // Going from 33 down to 2 takes 31 single steps, so forty presses push against the floor as well
  // as reaching it.
  for (int i = 0; i < 40; ++i) terrain.DoCommand(10007, 0);
  EXPECT_EQ(swatch->Params().fNumColors, 2) << "at least 2";
  EXPECT_EQ(terrain.DoCommand(10010, 0), 1);
  EXPECT_FALSE(swatch->Params().fDrawSmallGrass);
  for (int32_t command : {1012, 10011, 999, 0})
    EXPECT_EQ(terrain.DoCommand(command, 0), 0) << command;
}

// With pipeline kind 0 the switch to the Gouraud swatch fails. The terrain must then keep its
// working renderer instead of ending up with none, which comparing the two pointers proves.
TEST_F(TerrainTest, RendererThatFailsLeavesTheOldOneAndGridToggleBroadcastsOnChange) {
  cTerrain terrain(&world_);
  TerrainRedrawCounter counter;
  tova::cTerrainRenderer* old = terrain.GetRenderer();
  tova::SetUpPixelPipeline(0);
  terrain.DoCommand(154, 0);
  EXPECT_EQ(terrain.GetRenderer(), old);
  tova::SetUpPixelPipeline(2);
  terrain.SetGridVisible(true);
  // The command broadcasts even though the switch failed. A new terrain already shows its grid, so
  // asking for a visible grid changes nothing and adds no broadcast; hiding it does.
  EXPECT_EQ(counter.count, 1) << "only the command's own broadcast";
  terrain.SetGridVisible(false);
  EXPECT_EQ(counter.count, 2);
  terrain.SetQuality(1);
  EXPECT_EQ(terrain.GetQuality(), 1);
}

TEST_F(TerrainTest, QualityLevelsChooseTheBladeRange) {
  tova::cColorSwatch swatch(&world_);
  ASSERT_TRUE(swatch.Init());
  EXPECT_EQ(swatch.GetQuality(), 2) << "a new swatch starts at level 2";
  EXPECT_EQ(swatch.GetQualityCount(), 3);
  struct Row {
    int32_t level, kept, pool;
    bool blades;
  };
  // Level 7 lies outside the three levels 0 to 2 and falls back to 0, with that level's pool and
  // no blades. The pool size is read after BladeSets so that it belongs to the level just chosen.
  for (const Row& r : {Row{0, 0, 500, false}, Row{1, 1, 3200, true}, Row{2, 2, 4800, true}, Row{7, 0, 500, false}}) {
    swatch.SetQuality(r.level);
    EXPECT_EQ(swatch.GetQuality(), r.kept);
    EXPECT_EQ(swatch.Params().fEnableBladeGrass, r.blades);
    swatch.BladeSets(3);
    EXPECT_EQ(swatch.BladePoolSize(), r.pool) << r.level;
  }
}

TEST_F(TerrainTest, SeededBladesAreTheSameWhateverTheGeneratorHeld) {
  tova::cColorSwatch first(&world_), second(&world_);
  // The two swatches start from different generator states. Equal blade sets show that the blades
  // come from a seed of their own, and the seed checks show that the caller's sequence is not
  // disturbed.
  tova::SetRandomSeed(12345);
  const auto a = first.BladeSets(3);
  EXPECT_EQ(tova::GetRandomSeed(), 12345u) << "the generator is put back";
  tova::SetRandomSeed(999);
  const auto b = second.BladeSets(3);
  EXPECT_EQ(tova::GetRandomSeed(), 999u);
  ASSERT_EQ(a.size(), 32u);
  EXPECT_EQ(a, b);
  size_t total = 0;
  for (const auto& list : a) {
    total += list.size();
    // Strictly rising k means a column is sorted and holds no duplicates.
    for (size_t i = 1; i < list.size(); ++i) EXPECT_LT(list[i - 1].k, list[i].k);
  }
  // The lists together hold the whole pool of quality level 2, where a new swatch starts.
  EXPECT_EQ(total, 4800u);
  // The middle columns are the tallest and hold the most blades.
  EXPECT_GT(a[15].size(), a[0].size());
}

TEST_F(TerrainTest, ColourTableDumpAndParameterText) {
  tova::cColorSwatch swatch(&world_);
  ASSERT_TRUE(swatch.Init());
  const std::vector<uint8_t> table = swatch.ColorTableDump();
  // 128 shades * 2 halves * 32 colours * 12 bytes = 98304.
  ASSERT_EQ(table.size(), 98304u);
  // Shade by shade, each shade's plain then dithered half, colour by colour:
  // four entries of three bytes, red first.
  const int32_t colours = swatch.Params().fNumColors;
  struct Entry { int32_t shade, half, colour, k; };
  for (const Entry e : {Entry{0, 0, 0, 0}, Entry{0, 1, 0, 3}, Entry{5, 0, colours - 1, 2}, Entry{31, 1, 7, 1}}) {
    SCOPED_TRACE(::testing::Message() << "shade " << e.shade << " half " << e.half << " colour " << e.colour);
    // The table holds colours as the display shows them, so the expected bytes are expanded from
    // the stored 16-bit pixel and not taken from the RGB parameters.
    const uint32_t rgb = tova::ConvertDisplayToRGB(swatch.ColorEntry(e.colour, e.shade)[4 * e.half + e.k],
                                                   tova::PixelPipelineKind());
    // For shade 31, dithered half, colour 7, entry 1: ((31 * 2 + 1) * 32 + 7) * 12 + 1 * 3 =
    // 24279. The matching pixel in the colour entry is 4 * 1 + 1 = 5.
    const size_t at = static_cast<size_t>(((e.shade * 2 + e.half) * colours + e.colour) * 12 + e.k * 3);
    EXPECT_EQ(table[at], uint8_t(rgb >> 16));
    EXPECT_EQ(table[at + 1], uint8_t(rgb >> 8));
    EXPECT_EQ(table[at + 2], uint8_t(rgb));
  }
  tova_test::ScratchDir dir;
  std::string error;
  ASSERT_TRUE(swatch.WriteDumps(dir.Path().string(), &error)) << error;
  EXPECT_EQ(std::filesystem::file_size(dir / "AdvSwatchColorTable"), 98304u);
  std::ifstream in(dir / "AdvSwatchParams.txt");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Searching backwards from position 0 can only match at the very start, so a result of 0 means
  // the text begins with these lines.
  EXPECT_EQ(text.rfind("fDitherOffsets[0] = 0;\nfDitherOffsets[1] = 8;\nfDitherOffsets[2] = 0;\nfDitherOffsets[3] = 6;\n\n"
                       "fJitterEnvelope = 3;\n",
                       0),
            0u);
  EXPECT_NE(text.find("fLightSourceLatitude = 0.314159;\n"), std::string::npos);
  EXPECT_NE(text.find("fLightGreen = RGB_MAKE(80, 116, 59);\n"), std::string::npos);
  EXPECT_NE(text.find("fShadeDispInvertible = true;\n"), std::string::npos);
  EXPECT_NE(text.find("fQ2MinGrassBladesPerTile = 500;\n"), std::string::npos);
  // The text reads back.
  tova::ColorSwatchParams params;
  // Set to a value the text does not contain, so that finding 32 afterwards proves the text was
  // read.
  params.fNumColors = 7;
  EXPECT_EQ(params.ReadText(text), 26);
  EXPECT_EQ(params.fNumColors, 32);
  // Dither: entry 3 has pixels 1 and 6 from shade -5, 3 and 4 from shade -3.
  const uint16_t* entry = swatch.ColorEntry(0, 3);
  const uint16_t* first = swatch.ColorEntry(0, 0);
  // Offsets 8 and 6 give 3 - 8 = -5 and 3 - 6 = -3. The offsets are mirrored across the eight
  // pixels, which pairs 1 with 6 and 3 with 4.
  EXPECT_EQ(entry[1], entry[6]);
  EXPECT_EQ(entry[3], entry[4]);
  EXPECT_EQ(entry[1], first[0]) << "a shade below 0 takes the first colour";
}

// Every pixel of both highlight gradients, for shade counts and dither
// offsets that reach past either end of the gradient: pixel k and 7 - k of
// shade i take the colour at shade i - offset[k] of the gradient.
TEST_F(TerrainTest, GradientPixelsTakeTheShadeTheirDitherOffsetNames) {
  struct Case {
    int32_t shades;
    int32_t offsets[4];
  };
  // With 7 shades, offset 9 puts shade 0 at t = -9/7 and offset -3 puts shade 6 at t = 9/7. With
  // 256 shades, offsets 256 and -256 move shade 0 to t = -1 and t = 1.
  for (const Case& c : {Case{128, {0, 8, 0, 6}}, Case{7, {-3, 2, 9, 0}}, Case{256, {256, -256, 1, -1}}, Case{2, {1, 1, -1, 0}}}) {
    tova::cColorSwatch swatch(&world_);
    tova::ColorSwatchParams& params = swatch.Params();
    // Changed before Init, so that the gradients are built from these values.
    params.fNumShades = c.shades;
    std::copy(std::begin(c.offsets), std::end(c.offsets), params.fDitherOffsets);
    ASSERT_TRUE(swatch.Init());
    const uint32_t ends[2][2] = {{params.fHiliteLightGreen, params.fHiliteDarkGreen},
                                 {params.fHiliteLightRed, params.fHiliteDarkRed}};
    int mismatches = 0;
    for (int row = 0; row < 2; ++row)
      for (int32_t i = 0; i < c.shades; ++i) {
        const uint16_t* entry = swatch.HiliteEntry(row, i);
        for (int k = 0; k < 8; ++k) {
          // Pixels 4 to 7 read the offsets backwards: pixel 5 uses offset 2 and pixel 7 uses
          // offset 0.
          const int32_t offset = c.offsets[k < 4 ? k : 7 - k];
          const float t = static_cast<float>(i - offset) / c.shades;
          const uint16_t want = tova::ConvertRGBToDisplay(tova::SwatchLerp(ends[row][0], ends[row][1], t),
                                                          tova::PixelPipelineKind());
          // Counting gives one failure per case; checking pixels singly could report up to 2 * 256
          // * 8 = 4096.
          mismatches += entry[k] != want;
        }
      }
    EXPECT_EQ(mismatches, 0) << c.shades << " shades";
  }
}

TEST_F(TerrainTest, BladeWindowIsZeroWhenATileWantsTheWholePool) {
  tova::cColorSwatch swatch(&world_);
  swatch.Params().fQ2MaxGrassBladesPerTile = 100;
  swatch.Params().fQ2MinGrassBladesPerTile = 900;
  swatch.SetQuality(2);
  ASSERT_TRUE(swatch.Init());
  // Grass this poor makes the tile ask for the Min figure, 900 blades, while the pool holds only
  // 500. That leaves no spare blades to slide a starting point over, so the window must be 0 and
  // not 500 - 900 = -400.
  world_.Grass().At(4, 4) = -100;
  tova::SpriteDrawInfo info;
  info.zoom = 3;
  // DrawTile is given a screen position but no tile, so what depends on the lot tile has to be
  // settled by BeginTile first.
  swatch.BeginTile(info, 4, 4, tova::TileCorners{});
  EXPECT_EQ(swatch.TileBladeCount(), 900);
  swatch.DrawTile(100, 80, tova::TileCorners{}, 3);
  EXPECT_EQ(swatch.BladePoolSize(), 500);
  EXPECT_EQ(swatch.TileBladeWindow(), 0);
}

TEST_F(TerrainTest, GouraudPresetsAndElevationInRadians) {
  tova::cGouraudSwatch gouraud(&world_);
  ASSERT_TRUE(gouraud.Init());
  EXPECT_EQ(gouraud.GetGridSide(), 11) << "size + 1 cells a side";
  const float pi = 3.14159265f;
  const float expected[4] = {pi / 10, pi / 5, 3 * pi / 10, pi / 5};
  for (int hour = 0; hour < 4; ++hour) {
    // Whole hours 0 to 3 select the presets, 18, 36, 54 and 36 degrees in radians. The 0.75
    // further down matches none of them and is taken as the elevation itself.
    gouraud.SetHour(static_cast<float>(hour));
    EXPECT_NEAR(gouraud.GetElevation(), expected[hour], 1e-6) << hour;
  }
  gouraud.SetHour(0.75f);
  EXPECT_FLOAT_EQ(gouraud.GetElevation(), 0.75f);
  // A bend of 1 takes light B and dark B as the ends.
  for (int i = 0; i < 25; ++i) gouraud.StepBend();
  EXPECT_NEAR(gouraud.GetBend(), 1.0f, 1e-4);
}

TEST_F(TerrainTest, FlatLotDrawsOneColourPatternPerTileRow) {
  tova::cGouraudSwatch gouraud(&world_);
  ASSERT_TRUE(gouraud.Init());
  tova::SpriteDrawInfo info;
  info.zoom = 2;
  const tova::TileCorners flat;
  for (int32_t tile = 0; tile < 2; ++tile) {
    gouraud.BeginTile(info, 3 + tile, 4, flat);
    // The tiles are 100 pixels apart, a multiple of 4, so the four-pixel pattern falls in the same
    // phase on both.
    gouraud.DrawTile(60 + 100 * tile, 80, flat, 2);
  }
  // Every drawn row repeats one 4-pixel run, and both tiles look alike.
  int rowsSeen = 0;
  std::set<uint16_t> colours;
  for (int32_t y = 0; y < kTH; ++y) {
    std::vector<uint16_t> run;
    for (int32_t x = 0; x < kTW; ++x) {
      if (Pixel(x, y) == 0x1234) continue;
      colours.insert(Pixel(x, y));
      // The run starts at the row's first drawn pixel, yet is looked up by x % 4. The two agree
      // because the columns start at multiples of 4: the first tile's left edge is 60 - 32 = 28.
      if (run.size() < 4) run.push_back(Pixel(x, y));
      else EXPECT_EQ(Pixel(x, y), run[static_cast<size_t>(x % 4)]) << x << "," << y;
    }
    if (!run.empty()) ++rowsSeen;
  }
  EXPECT_EQ(rowsSeen, 30) << "the middle columns' 2 + 4 * 7 rows";
  EXPECT_LE(colours.size(), 4u);
  // The same spot inside each tile, 16 pixels from its left edge.
  EXPECT_EQ(Pixel(60 - 32 + 16, 80), Pixel(160 - 32 + 16, 80));
}

TEST_F(TerrainTest, HighlightedTilesTakeTheirHighlightRowAndGrowNoBlades) {
  tova::cColorSwatch swatch(&world_);
  ASSERT_TRUE(swatch.Init());
  // Thick grass everywhere: a plain tile grows blades over its fill.
  world_.Grass().FillCells(100);
  world_.Highlights().At(3, 4) = 1;
  world_.Highlights().At(5, 4) = 2;
  world_.Highlights().At(0, 4) = 1;
  // The colours found in each highlight row, gathered over the eight pixels of each shade's entry.
  // Highlight value 1 uses row 0 and value 2 uses row 1.
  std::set<uint16_t> rows[2];
  for (int32_t row = 0; row < 2; ++row)
    for (int32_t shade = 0; shade < swatch.Params().fNumShades; ++shade)
      rows[row].insert(swatch.HiliteEntry(row, shade), swatch.HiliteEntry(row, shade) + 8);
  struct Case {
    int32_t x, kind;
  };
  const Case cases[] = {{3, 1}, {5, 2}, {4, 0}, {0, 0}};  // x 0: the border shows none
  tova::SpriteDrawInfo info;
  info.zoom = 2;
  const tova::TileCorners flat;
  for (const Case& c : cases) {
    std::fill(colour_.begin(), colour_.end(), 0x1234);
    swatch.BeginTile(info, c.x, 4, flat);
    if (c.kind != 0) {
      // On a highlighted tile the colour index is the highlight row itself, the same at the four
      // corners.
      for (int i = 0; i < 4; ++i) EXPECT_EQ(swatch.TileColorIndices()[i], c.kind - 1) << c.x;
    }
    swatch.DrawTile(100, 80, flat, 2);
    size_t drawn = 0, inRow[2] = {};
    for (uint16_t p : colour_) {
      if (p == 0x1234) continue;
      ++drawn;
      for (int row = 0; row < 2; ++row) inRow[row] += rows[row].count(p);
    }
    // Without this floor, a tile that drew nothing would pass the equalities below with 0 on both
    // sides.
    ASSERT_GT(drawn, 500u) << c.x;
    if (c.kind != 0) {
      EXPECT_EQ(inRow[c.kind - 1], drawn) << "every pixel from the highlight row, no blade over it: " << c.x;
      // 2 - kind names the other row: 1 for kind 1 and 0 for kind 2.
      EXPECT_EQ(inRow[2 - c.kind], 0u) << c.x;
    } else {
      EXPECT_EQ(inRow[1], 0u) << c.x;
      // Ordinary lawn may share some greens with the green highlight row, so a plain tile is only
      // required to stay under half.
      EXPECT_LT(inRow[0], drawn / 2) << c.x;
    }
  }
}

TEST_F(TerrainTest, MapTilesStartEachColumnBlackAndMarkEveryFourthRow) {
  tova::cMapTileSwatch map(&world_);
  ASSERT_TRUE(map.Init());
  tova::SpriteDrawInfo info;
  const tova::TileCorners flat;
  map.BeginTile(info, 2, 2, flat);
  map.DrawTile(100, 80, flat, 1);
  // The first column of the left half: 2 rows from y - 0.
  EXPECT_EQ(Pixel(100 - 16, 80), map.Black());
  EXPECT_EQ(Pixel(100 - 16 + 3, 80), map.Black());
  // The middle column: the top row black, row 2 pink and black.
  const int32_t top = 80 - 2 * 3;
  EXPECT_EQ(Pixel(100 - 4, top), map.Black());
  EXPECT_EQ(Pixel(100 - 4, top + 2), map.Pink());
  EXPECT_EQ(Pixel(100 - 4 + 2, top + 2), map.Black());
  // The pattern has gaps: this pixel is skipped and keeps whatever lay underneath.
  EXPECT_EQ(Pixel(100 - 4 + 1, top + 2), 0x1234);
  // Under the cutaway the black marks turn white.
  world_.Flags(1)->At(2, 2) = 0x20;
  // The cutaway flag belongs to the lot tile, so the tile is begun again before it is redrawn over
  // the earlier marks.
  map.BeginTile(info, 2, 2, flat);
  map.DrawTile(100, 80, flat, 1);
  EXPECT_EQ(Pixel(100 - 4 + 2, top + 2), map.White());
}

TEST_F(TerrainTest, MapTilesCutAtTheTopKeepTheirMarksOnTheSameRows) {
  tova::cMapTileSwatch map(&world_);
  ASSERT_TRUE(map.Init());
  tova::SpriteDrawInfo info;
  tova::TileCorners sloped;
  // Unequal corners give the columns different starting rows, so one cut meets them at different
  // points of their patterns.
  sloped.p[0] = 1;
  sloped.p[1] = 3;
  sloped.p[2] = 2;
  map.BeginTile(info, 2, 2, sloped);
  map.DrawTile(100, 100, sloped, 2);
  const std::vector<uint16_t> whole = colour_;
  int32_t firstRow = kTH;
  // The outer loop stops at the first row with a drawn pixel, which is where the cuts begin.
  for (int32_t y = 0; y < kTH && firstRow == kTH; ++y)
    for (int32_t x = 0; x < kTW; ++x)
      if (Pixel(x, y) != 0x1234) firstRow = y;
  ASSERT_LT(firstRow, 80) << "the tile is drawn";
  // Tops cutting each column at every phase of its four-row pattern.
  for (int32_t cut = firstRow; cut < firstRow + 9; ++cut) {
    std::fill(colour_.begin(), colour_.end(), 0x1234);
    // Same buffers, only the top of the clip moves. The tile is not begun again, as its state
    // carries over between draws.
    tova::SetSpriteTarget(
        tova::SpriteTarget{colour_.data(), kTW * 2, depth_.data(), kTW * 2, ShortRect{static_cast<int16_t>(cut), 0, kTH, kTW}});
    map.DrawTile(100, 100, sloped, 2);
    for (int32_t y = 0; y < kTH; ++y)
      for (int32_t x = 0; x < kTW; ++x)
        ASSERT_EQ(Pixel(x, y), y < cut ? 0x1234 : whole[static_cast<size_t>(y * kTW + x)]) << x << "," << y << " cut " << cut;
  }
}

TEST_F(TerrainTest, BorderTilesBeginButAreNotDrawn) {
  cTerrain terrain(&world_);
  tova::SpriteDrawInfo info;
  const tova::TileCorners flat;
  // Tile x 0 is on the border: the returned rectangle is empty and no pixel changes.
  EXPECT_TRUE(terrain.DrawTile(info, 0, 3, 100, 60, flat, 2).Empty());
  EXPECT_EQ(colour_, std::vector<uint16_t>(kTW * kTH, 0x1234));
  const DrawnRect drawn = terrain.DrawTile(info, 3, 3, 100, 60, flat, 2);
  EXPECT_FALSE(drawn.Empty());
  EXPECT_NE(Pixel(100, 66), 0x1234);
  // Off the clip: the rectangle, nothing drawn.
  std::fill(colour_.begin(), colour_.end(), 0x1234);
  // x 1000 is far right of the 200-pixel buffer, so the clip must stop the drawing before it
  // reaches memory.
  terrain.DrawTile(info, 3, 3, 1000, 60, flat, 2);
  EXPECT_EQ(colour_, std::vector<uint16_t>(kTW * kTH, 0x1234));
}

TEST_F(TerrainTest, LevelLawnTilesAreEvenlyLitAndOnlyTheGouraudRendererRaisesThem) {
  // The world marks every level tile of the lot as able to carry building.
  for (int32_t y = 1; y < 9; ++y)
    for (int32_t x = 1; x < 9; ++x) world_.Flags(1)->At(x, y) |= 0x01;
  tova::cColorSwatch grass(&world_);
  ASSERT_TRUE(grass.Init());
  tova::cGouraudSwatch gouraud(&world_);
  ASSERT_TRUE(gouraud.Init());
  // A cell packs four 8-bit corner values, corner 0 in the lowest byte.
  const auto corner = [](uint32_t cell, int i) { return (cell >> (8 * i)) & 255; };
  const uint32_t lawn = grass.GetCell(4, 4), marked = gouraud.GetCell(4, 4);
  for (int i = 1; i < 4; ++i) EXPECT_EQ(corner(lawn, i), corner(lawn, 0)) << "corner " << i;
  // Corners 1 and 2 are raised by 64 and held at 255: a base of 200 gives 255, not 264. Corners 0
  // and 3 keep the base value.
  EXPECT_EQ(corner(marked, 1), std::min<uint32_t>(corner(marked, 0) + 64, 255));
  EXPECT_EQ(corner(marked, 2), corner(marked, 1));
  EXPECT_EQ(corner(marked, 3), corner(marked, 0));
}

TEST_F(TerrainTest, GroundBeyondTheLotIsTheLotsGrassBehindEverything) {
  world_.Grass().FillCells(60);
  world_.Grass().At(1, 1) = -128;  // a bare patch on the lot moves its mean a little
  cTerrain terrain(&world_);
  auto* swatch = dynamic_cast<tova::cColorSwatch*>(terrain.GetRenderer());
  ASSERT_NE(swatch, nullptr);
  // Nearer than 0xFFFF, so the depth check below can tell a pixel that was really written from one
  // that kept its old depth.
  std::fill(depth_.begin(), depth_.end(), 0x1111);
  // Must come before DrawBeyond, as it works out the mean grass. Here that is (3780 - 128) / 64,
  // which integer division makes 57.
  terrain.BeginBeyond();
  EXPECT_EQ(swatch->BeyondGrass(), (60 * 63 - 128) / 64) << "the mean of the lot's inner tiles";
  const tova::TileCorners flat;
  terrain.DrawBeyond(3, 3, 0, 50, 60, flat, 2);
  // The same ground with another seed, 100 pixels to the right, so that pixel x of the first can
  // be compared with x + 100 of the second.
  terrain.DrawBeyond(3, 3, 4099, 150, 60, flat, 2);
  const uint16_t grid = tova::ConvertRGBToDisplay(0x303030, tova::PixelPipelineKind());
  int drawn = 0, green = 0, differ = 0;
  std::set<uint16_t> colours;
  for (int32_t y = 0; y < kTH; ++y)
    for (int32_t x = 0; x < 100; ++x) {
      const uint16_t a = Pixel(x, y), b = Pixel(x + 100, y);
      if (a == 0x1234) continue;
      ++drawn;
      colours.insert(a);
      EXPECT_EQ(depth_[static_cast<size_t>(y * kTW + x)], 0xFFFF) << "as far as a cleared pixel";
      // A new terrain has its grid switched on, so the missing lines are due to drawing beyond the
      // lot and not to a hidden grid.
      EXPECT_NE(a, grid) << "no grid beyond the lot";
      const uint32_t rgb = tova::ConvertDisplayToRGB(a, tova::PixelPipelineKind());
      // Adds 1 when the green part is larger than both red and blue.
      green += ((rgb >> 8) & 255) > ((rgb >> 16) & 255) && ((rgb >> 8) & 255) > (rgb & 255);
      differ += a != b;
    }
  EXPECT_GT(drawn, 900) << "a whole diamond at zoom 2";
  EXPECT_GT(green, drawn * 9 / 10);
  EXPECT_GT(colours.size(), 6u) << "blades over the dithered fill";
  // The fill is the same in both, so the differing pixels come from the blades.
  EXPECT_GT(differ, 20) << "another seed, other blades";
}

TEST_F(TerrainTest, ALineRendererDrawsNothingBeyondTheLot) {
  cTerrain terrain(&world_);
  // The terrain takes ownership of the renderer. Install must succeed, or the default grass swatch
  // would stay and draw ground here.
  ASSERT_TRUE(terrain.Install(std::make_unique<tova::cLineRender16>(&world_, 2, 3)));
  terrain.BeginBeyond();
  terrain.DrawBeyond(3, 3, 0, 100, 60, tova::TileCorners{}, 2);
  EXPECT_EQ(colour_, std::vector<uint16_t>(kTW * kTH, 0x1234));
}

}  // namespace
