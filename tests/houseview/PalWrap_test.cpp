/*
 * Checks how PalWrap takes in palette colours, from PALT resource bytes or from a file on disk,
 * and turns them into 16-bit tables, plain, brightened and shaded by a factor. Small in-memory
 * palettes go through SetFromPALT, while the file tests write bytes to a scratch folder and read
 * them back through ReadPaletteFile or LoadFromFile. GetShadeBuilds counts the shades worked out,
 * which lets the tests tell a kept shade from a new one. Lighting settings sit in one global
 * environment shared by the tests, so a test that changes them has to put them back.
 */
#include "houseview/PalWrap.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "resfile/SpriteWriter.h"
#include "support/ScratchDir.h"

namespace {

using tova::PalWrap;

void WritePalWrapFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A bitmap header of the given depth and colour count, then the quads.
std::vector<uint8_t> PalWrapBitmap(int bits, uint32_t used, const std::vector<uint32_t>& quads) {
  // 54 bytes are the 14-byte file header and the 40-byte info header; fields not set below stay
  // zero.
  std::vector<uint8_t> b(54, 0);
  b[0] = 'B';
  b[1] = 'M';
  b[14] = 40;
  b[28] = static_cast<uint8_t>(bits);
  // The colour count is stored low byte first: 100000 (0x0186A0) becomes A0 86 01 00. It is
  // written as given, so a test can state more colours than the quads that follow.
  for (int i = 0; i < 4; ++i) b[46 + i] = static_cast<uint8_t>(used >> (8 * i));
  for (uint32_t q : quads) {
    b.push_back(static_cast<uint8_t>(q));        // blue
    b.push_back(static_cast<uint8_t>(q >> 8));   // green
    b.push_back(static_cast<uint8_t>(q >> 16));  // red
    b.push_back(0);
  }
  return b;
}

// With a factor of 1, red gains 0x30 while green and blue stay, so 303030 becomes 603030. Black
// gains the same 0x30 at 0.9, and white at 1.1 must stop at FF instead of wrapping.
TEST(PalWrap, GreyTintClampsWhiteAndTintsBlack) {
  EXPECT_EQ(tova::GreyTint(0xFFFFFF, 1.1f), 0xFFFFFFu);
  EXPECT_EQ(tova::GreyTint(0x000000, 0.9f), 0x300000u);
  EXPECT_EQ(tova::GreyTint(0x303030, 1.0f), 0x603030u);
}

TEST(PalWrap, AdjustLumaKeepsGreysAndBrightens) {
  EXPECT_EQ(tova::AdjustLuma(0x000000, 1.0f, 0.0f), 0x000000u);
  EXPECT_EQ(tova::AdjustLuma(0xFFFFFF, 1.0f, 0.0f), 0xFFFFFFu);
  const uint32_t brighter = tova::AdjustLuma(0x404040, 1.0f, 0.09f);
  EXPECT_GT(brighter & 0xFF, 0x40u);
  EXPECT_GT((brighter >> 16) & 0xFF, 0x40u);
}

TEST(PalWrap, ShadedTableOfOneIsThePlainTableWithoutRebuilding) {
  PalWrap p;
  // A PALT is a 16-byte header and three bytes per colour, so two colours take 22 bytes.
  p.SetFromPALT(tova::WritePaletteResource({0xFF0000, 0x00FF00}).data(), 22);
  const int builds = p.GetShadeBuilds();
  // This compares addresses, not contents: a factor this close to 1 must hand back the plain table
  // itself.
  EXPECT_EQ(p.GetShadedTable(1.0000005f), p.GetTable(PalWrap::kPlain));
  EXPECT_EQ(p.GetShadeBuilds(), builds);
  // Pure red and pure green in 5-6-5 bits.
  EXPECT_EQ(p.GetTable(PalWrap::kPlain)[0], 0xF800);
  EXPECT_EQ(p.GetTable(PalWrap::kPlain)[1], 0x07E0);
}

// A few shades in turn (objects in lit and dark rooms) are each worked out
// once and copied back after; the copy holds what a fresh build makes, and
// new colours forget every kept shade.
TEST(PalWrap, AlternatingFactorsBuildEachShadeOnce) {
  const std::vector<uint32_t> colours = {0xFFFFFF, 0x804020, 0x10E0A0};
  PalWrap p;
  p.SetFromPALT(tova::WritePaletteResource(colours).data(), 25);
  const int builds = p.GetShadeBuilds();
  const float factors[] = {0.8f, 0.7f, 0.55f};
  for (int i = 0; i < 9; ++i) {
    const float factor = factors[i % 3];
    // Both calls must return the same address for the range to be valid. The entries are copied
    // out because the next factor may overwrite that table.
    const std::vector<uint16_t> got(p.GetShadedTable(factor), p.GetShadedTable(factor) + 3);
    PalWrap fresh;
    fresh.SetFromPALT(tova::WritePaletteResource(colours).data(), 25);
    const std::vector<uint16_t> expect(fresh.GetShadedTable(factor), fresh.GetShadedTable(factor) + 3);
    EXPECT_EQ(got, expect) << "factor " << factor;
  }
  EXPECT_EQ(p.GetShadeBuilds(), builds + 3);
  // More shades than are kept: the oldest is worked out again.
  for (int k = 0; k <= PalWrap::kKeptShades; ++k) p.GetShadedTable(0.5f + 0.05f * static_cast<float>(k));
  // Counted after the loop, so only the next request matters: 0.5 came first of kKeptShades + 1
  // factors and has been pushed out.
  const int afterMany = p.GetShadeBuilds();
  p.GetShadedTable(0.5f);
  EXPECT_EQ(p.GetShadeBuilds(), afterMany + 1);
  // New colours: the same factor gives the new colours' shade.
  p.SetFromPALT(tova::WritePaletteResource({0x000000, 0x000000, 0x000000}).data(), 25);
  p.GetShadedTable(0.7f);
  // Entry 0 was white before, so a shade left from the old colours would not be 0.
  EXPECT_EQ(p.GetShadedTable(0.8f)[0], 0);
}

TEST(PalWrap, AMovedLightingStampRebuildsEveryTable) {
  tova::PaletteEnvironment& env = tova::GetPaletteEnvironment();
  const tova::PaletteEnvironment saved = env;
  PalWrap p;
  p.SetFromPALT(tova::WritePaletteResource({0x808080}).data(), 19);
  p.GetShadedTable(0.5f);
  env.paletteStamp += 1;
  env.brightenOffset = 0.5f;
  // GetTable still gives the old entry although the stamp has moved; the shade request below
  // notices the stamp, even for an unchanged factor.
  const uint16_t before = p.GetTable(PalWrap::kBrightened)[0];
  p.GetShadedTable(0.5f);
  EXPECT_NE(p.GetTable(PalWrap::kBrightened)[0], before);
  EXPECT_EQ(p.GetStamp(), env.paletteStamp);
  env = saved;
}

TEST(PalWrap, SixteenColourPaltFillsSixteenEntries) {
  std::vector<uint32_t> colours;
  // Entry 0 is 00000F and entry 15 is F0F0FF, bright enough to be nonzero in each of the five
  // tables.
  for (uint32_t i = 0; i < 16; ++i) colours.push_back(0x101010 * i + 0x0F);
  const std::vector<uint8_t> bytes = tova::WritePaletteResource(colours);
  PalWrap p;
  p.SetFromPALT(bytes.data(), static_cast<int32_t>(bytes.size()));
  EXPECT_EQ(p.GetCount(), 16);
  for (int t = 0; t < 5; ++t) {
    EXPECT_NE(p.GetTable(t)[15], 0) << "table " << t;
    for (int i = 16; i < 256; ++i) ASSERT_EQ(p.GetTable(t)[i], 0) << "table " << t << " entry " << i;
  }
}

TEST(PalWrap, PaltCountIsBoundedByTheBytesPresent) {
  std::vector<uint8_t> bytes(40, 0x7F);
  bytes[4] = 0xE8;  // 1000 colours stated
  bytes[5] = 0x03;
  bytes[6] = bytes[7] = 0;
  PalWrap p;
  p.SetFromPALT(bytes.data(), static_cast<int32_t>(bytes.size()));
  EXPECT_EQ(p.GetCount(), 8);  // (40 - 16) / 3
  // The count now reads 0x7F7F7FFF, which times three no longer fits in 32 bits.
  bytes[4] = 0xFF;
  bytes[5] = bytes[6] = bytes[7] = 0x7F;
  p.SetFromPALT(bytes.data(), static_cast<int32_t>(bytes.size()));
  EXPECT_EQ(p.GetCount(), 8);
}

TEST(PalWrap, ReadsRawAndEightBitBitmapPaletteFiles) {
  tova_test::ScratchDir dir;
  ASSERT_TRUE(dir.Ok());
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    uint32_t first, second, last;
  };
  std::vector<uint8_t> raw(768);
  for (int i = 0; i < 768; ++i) raw[static_cast<size_t>(i)] = static_cast<uint8_t>(i / 3);
  // A 4-bit bitmap is not a palette bitmap: its bytes are read as raw triples.
  std::vector<uint8_t> fourBit = PalWrapBitmap(4, 16, std::vector<uint32_t>(16, 0x112233));
  // 54 header bytes and 64 of quads, padded to 256 whole triples. Read raw, the first triple is
  // 'B', 'M', 0, hence 424D00, and entry 255 comes from the padding.
  fourBit.resize(768, 0);
  const Case cases[] = {
      {"raw.pal", raw, 0x000000, 0x010101, 0xFFFFFF},
      {"eight.pal", PalWrapBitmap(8, 2, {0xAA0000, 0x00BB00}), 0xAA0000, 0x00BB00, 0xC0FFEE},
      {"four.pal", fourBit, 0x424D00, 0x000000, 0x000000},
      {"short.pal", std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7}, 0x010203, 0x040506, 0xC0FFEE},
  };
  for (const Case& c : cases) {
    WritePalWrapFile(dir / c.name, c.bytes);
    uint32_t colours[256];
    // The filler shows which entries a short file leaves untouched: seven bytes give two triples,
    // the odd byte is dropped and entry 255 keeps C0FFEE.
    std::fill(colours, colours + 256, 0xC0FFEEu);
    ASSERT_TRUE(PalWrap::ReadPaletteFile((dir / c.name).string(), colours)) << c.name;
    EXPECT_EQ(colours[0], c.first) << c.name;
    EXPECT_EQ(colours[1], c.second) << c.name;
    EXPECT_EQ(colours[255], c.last) << c.name;
  }
  uint32_t colours[256] = {};
  EXPECT_FALSE(PalWrap::ReadPaletteFile((dir / "missing.pal").string(), colours));
}

TEST(PalWrap, BitmapColourCountIsBoundedTo256AndTheFile) {
  tova_test::ScratchDir dir;
  std::vector<uint8_t> bytes = PalWrapBitmap(8, 100000, std::vector<uint32_t>(300, 0x123456));
  WritePalWrapFile(dir / "big.pal", bytes);
  bytes = PalWrapBitmap(8, 200, std::vector<uint32_t>(3, 0x654321));
  WritePalWrapFile(dir / "cut.pal", bytes);
  // One slot more than a palette holds, so a write past entry 255 would change the 7 in it.
  uint32_t colours[257];
  std::fill(colours, colours + 257, 7u);
  ASSERT_TRUE(PalWrap::ReadPaletteFile((dir / "big.pal").string(), colours));
  EXPECT_EQ(colours[255], 0x123456u);
  EXPECT_EQ(colours[256], 7u);
  std::fill(colours, colours + 257, 7u);
  ASSERT_TRUE(PalWrap::ReadPaletteFile((dir / "cut.pal").string(), colours));
  EXPECT_EQ(colours[2], 0x654321u);
  // 200 colours are stated but three quads are there, so entry 3 keeps its filler.
  EXPECT_EQ(colours[3], 7u);
}

TEST(PalWrap, DefaultPaletteFromAFileShadesInColour) {
  tova_test::ScratchDir dir;
  std::vector<uint8_t> raw(768, 0);
  raw[3] = 0xFF;  // entry 1 is pure red
  WritePalWrapFile(dir / "GlobalCLUT.pal", raw);
  PalWrap p;
  ASSERT_TRUE(p.LoadFromFile((dir / "GlobalCLUT.pal").string(), true));
  p.BuildTables();
  EXPECT_EQ(p.GetColour(1), 0xFF0000u);
  const uint16_t* shaded = p.GetShadedTable(0.5f);
  EXPECT_NE(shaded[1], 0) << "a shaded draw with the default palette must not be black";
  // The mask covers the green and blue bits of a 5-6-5 value.
  EXPECT_EQ(shaded[1] & 0x07FF, 0) << "and it stays red";
  // Keeping the system colours: 10..245 no-collapse, the ends flagless.
  EXPECT_EQ(p.GetColourBytes()[4 * 9 + 3], 0);
  // Each colour takes four bytes, with its flags in the fourth.
  EXPECT_EQ(p.GetColourBytes()[4 * 10 + 3], PalWrap::kFlagNoCollapse);
  EXPECT_EQ(p.GetColourBytes()[4 * 246 + 3], 0);
  p.LoadFromFile((dir / "GlobalCLUT.pal").string(), false);
  EXPECT_EQ(p.GetColourBytes()[3], PalWrap::kFlagReserved | PalWrap::kFlagNoCollapse);
}

}  // namespace
