// Pixel kinds, the colour converters, the blend table and the shade and
// per-channel pixel tables.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "houseview/BlendTables.h"
#include "houseview/PixelFormats.h"

namespace {

using namespace tova;

// The blend table is filled once before the first test of this suite and shared by the rest. A
// test that reads the table or blends through it belongs under TEST_F with this fixture; the
// converter tests need no table and use plain TEST.
class PixelTables : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { BuildBlendTable(); }
};

TEST(PixelFormats, ConvertersKeepTheTopBitsOfEachChannel) {
  struct Case {
    int32_t kind;
    uint32_t rgb;
    uint16_t pixel;
    uint32_t back;
  };
  // Bits cut off on the way in come back as zero, so white returns as F8 or FC per channel. In the
  // last row 0x12, 0x34 and 0x56 shifted right by 3 are 2, 6 and 10; packed as 2 << 10, 6 << 5 and
  // 10 they make 0x08CA, and shifted back they give 0x103050.
  const Case cases[] = {
      {kPixelLayout655, 0x00FFFFFF, 0xFFFF, 0x00FCF8F8}, {kPixelLayout655, 0x00FF0000, 0xFC00, 0x00FC0000},
      {kPixelLayout655, 0x0000FF00, 0x03E0, 0x0000F800}, {kPixelLayout556, 0x0000FF00, 0x07C0, 0x0000F800},
      {kPixelLayout556, 0x000000FF, 0x003F, 0x000000FC}, {kPixelLayout565, 0x0000FF00, 0x07E0, 0x0000FC00},
      {kPixelLayout565, 0x00FFFFFF, 0xFFFF, 0x00F8FCF8}, {kPixelLayout555, 0x00FFFFFF, 0x7FFF, 0x00F8F8F8},
      {kPixelLayout555, 0x00123456, 0x08CA, 0x00103050},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ConvertRGBToDisplay(c.rgb, c.kind), c.pixel) << "kind " << c.kind << " rgb " << std::hex << c.rgb;
    EXPECT_EQ(ConvertDisplayToRGB(c.pixel, c.kind), c.back) << "kind " << c.kind << " pixel " << std::hex << c.pixel;
  }
  EXPECT_EQ(Convert556To888(0x07C0), 0x0000F800u);
  EXPECT_EQ(Convert655To888(0xFFFF), 0x00FCF8F8u);
}

TEST(PixelFormats, KindZeroConvertsAs555) {
  for (uint32_t rgb : {0x00FFFFFFu, 0x00804020u, 0x000000FFu}) {
    EXPECT_EQ(ConvertRGBToDisplay(rgb, kPixelLayoutNone), ConvertRGBTo555(rgb));
    EXPECT_EQ(ConvertDisplayToRGB(ConvertRGBTo555(rgb), kPixelLayoutNone),
              ConvertDisplayToRGB(ConvertRGBTo555(rgb), kPixelLayout555));
  }
}

TEST_F(PixelTables, BlendCases) {
  // The expected white lacks bit 0x0020, the lowest of the six green bits: a 565 blend carries
  // only five bits of green. A 555 pixel has no such bit and comes back whole.
  EXPECT_EQ(BlendPixel565(0x0000, 0xFFFF, 31), 0xFFDF);
  EXPECT_EQ(BlendPixel565(0xFFFF, 0x0000, 31), 0x0000);
  EXPECT_EQ(BlendPixel555(0x0000, 0x7FFF, 31), 0x7FFF);
  // Only the low byte of the level counts; above 31 it is the second pixel.
  EXPECT_EQ(BlendPixel565(0x0000, 0xFFFF, 0x100 + 31), 0xFFDF);
  // The low byte of 0x100 is 0, so this is level 0 and gives the first pixel.
  EXPECT_EQ(BlendPixel565(0x0000, 0xFFFF, 0x100), 0x0000);
  EXPECT_EQ(BlendPixel555(0x0000, 0x7FFF, 200), 0x7FFF);
}

TEST_F(PixelTables, LevelZeroGivesTheFirstPixel) {
  for (uint32_t first = 0; first < 0x10000; first += 97) {
    // The multiplication wraps at 16 bits and scatters the second pixel, so that a trace of it
    // leaking in at level 0 would show.
    const uint16_t second = static_cast<uint16_t>(first * 7919u);
    EXPECT_EQ(BlendPixel565(static_cast<uint16_t>(first), second, 0), first & ~0x0020u) << std::hex << first;
    EXPECT_EQ(BlendPixel555(static_cast<uint16_t>(first & 0x7FFF), second & 0x7FFF, 0), first & 0x7FFF)
        << std::hex << first;
  }
}

// The sum over an entry's 8 x 8 x 8 sub-samples of sample(c, d, v), the
// 8-bit values its first, second and level stand for. Whole numbers below
// 2^24: exact in either precision.
template <typename Sample>
double SubSampleSum(int j, int k, int l, Sample sample) {
  double sum = 0;
  // Each index stands for the eight 8-bit values that share its top five bits: 31 covers 248 to
  // 255. The largest possible sum is 512 * 255 = 130560.
  for (int m = 0; m < 8; ++m)
    for (int a = 0; a < 8; ++a)
      for (int b = 0; b < 8; ++b) sum += sample(8 * j + m, 8 * k + a, 8 * l + b);
  return sum;
}

// The same mean of sub-samples in double precision, written apart from the
// table's code.
int ReferenceBlend(int j, int k, int l) {
  const double sum = SubSampleSum(j, k, l, [](double c, double d, double v) {
    return std::floor(c + (d - c) * v / 255.0 + 0.5);
  });
  // The mean is rounded to 8 bits first and then cut to five. For j 0, k 31, l 0 it is about 6.9,
  // which rounds to 7 and shifts to 0, so the lowest level still gives the first value although
  // its samples reach level 7.
  return static_cast<int>(std::floor(sum / 512.0 + 0.5)) >> 3;
}

TEST_F(PixelTables, BlendTableAgreesWithADoublePrecisionMean) {
  ASSERT_TRUE(IsBlendTableBuilt());
  for (int j : {0, 1, 15, 16, 30, 31})
    for (int k : {0, 1, 15, 16, 30, 31})
      for (int l : {0, 1, 15, 16, 30, 31})
        EXPECT_EQ(BlendTable[j * 1024 + k * 32 + l], ReferenceBlend(j, k, l)) << j << " " << k << " " << l;
}

// The table's single-precision steps, one sample at a time, as the table was
// first made: the table must hold exactly these, whatever way it adds them.
int SingleStepBlend(int j, int k, int l) {
  const double sum = SubSampleSum(j, k, l, [](int c, int d, int v) {
    // The order of these float operations is part of the expected result: regrouping them can
    // change the last bit, and with it the whole number the cast below cuts off.
    const float sample = static_cast<float>(c) + static_cast<float>(d - c) * static_cast<float>(v) * 0.003921569f + 0.5f;
    return static_cast<double>(static_cast<uint8_t>(static_cast<int>(sample)));
  });
  // 0.001953125 is exactly 1/512, so the scaling adds no rounding error of its own.
  return static_cast<uint8_t>(static_cast<int>(static_cast<float>(sum) * 0.001953125f + 0.5f) >> 3);
}

TEST_F(PixelTables, EveryBlendEntryIsTheSingleStepSum) {
  ASSERT_TRUE(IsBlendTableBuilt());
  int wrong = 0;
  // Ten of the 32 levels are compared, each with all 1024 colour pairs; every entry costs 512
  // samples.
  for (int l : {0, 1, 2, 7, 15, 16, 24, 29, 30, 31})
    for (int j = 0; j < 32; ++j)
      for (int k = 0; k < 32; ++k) {
        const int expected = SingleStepBlend(j, k, l);
        // The comparison stands first, so wrong counts each mismatch, while only the first five
        // are printed.
        if (BlendTable[j * 1024 + k * 32 + l] != expected && ++wrong <= 5)
          ADD_FAILURE() << j << " " << k << " " << l << ": " << int{BlendTable[j * 1024 + k * 32 + l]}
                        << " against " << expected;
      }
  EXPECT_EQ(wrong, 0);
}

TEST_F(PixelTables, ShadeRowsFor555) {
  FillShadeTables(kPixelLayout555);
  EXPECT_EQ(gGreenShift, 3);
  for (int c = 0; c < 32; ++c) {
    EXPECT_EQ(ShadeTableRed[0][c], 0);
    // Row 1 is c / 31 rounded to nearest: 15 / 31 is 0.48 and gives 0, 16 / 31 is 0.52 and gives
    // 1.
    EXPECT_EQ(ShadeTableRed[1][c], c >= 16 ? 1 : 0) << c;
    EXPECT_EQ(ShadeTableRed[31][c], c);
    EXPECT_EQ(ShadeTableGreen[1][c], ShadeTableRed[1][c]);
    EXPECT_EQ(ShadeTableGreen[31][c], c);
    EXPECT_EQ(ShadeTableBlue[0][c], 1);
    EXPECT_EQ(ShadeTableBlue[1][c], 1);
    // Blue is scaled to 0..30 and raised by 1, so it runs from 1 to 31 and is never 0, even in row
    // 0.
    EXPECT_EQ(ShadeTableBlue[31][c], static_cast<int>(30.0 * c / 31 + 0.5) + 1) << c;
  }
  EXPECT_EQ(RedPixel[31], 0x7C00);
  EXPECT_EQ(GreenPixel[31], 0x03E0);
  EXPECT_EQ(BluePixel[31], 0x1F);
  EXPECT_EQ(RedPixel[1] | GreenPixel[1] | BluePixel[1], 0x0421);
}

TEST_F(PixelTables, ShadeRowsFor565) {
  FillShadeTables(kPixelLayout565);
  EXPECT_EQ(gGreenShift, 2);
  for (int c = 0; c < 64; ++c) {
    EXPECT_EQ(ShadeTableGreen[0][c], 0);
    // Row 1 is 2 * c / 63 rounded: 16 gives 0.51 and so 1, 48 gives 1.52 and so 2. The brightest
    // row ends at 2 * 31 = 62, not at 63.
    EXPECT_EQ(ShadeTableGreen[1][c], c >= 48 ? 2 : c >= 16 ? 1 : 0) << c;
    EXPECT_EQ(ShadeTableGreen[31][c], static_cast<int>(62.0 * c / 63 + 0.5)) << c;
  }
  EXPECT_EQ(ShadeTableGreen[31][63], 62);
  EXPECT_EQ(ShadeTableRed[31][31], 31);
  EXPECT_EQ(ShadeTableBlue[31][0], 1);
  EXPECT_EQ(RedPixel[31], 0xF800);
  EXPECT_EQ(GreenPixel[63], 0x07E0);
  EXPECT_EQ(BluePixel[31], 0x1F);
}

TEST_F(PixelTables, KindZeroFillsItsChannelTablesAs565) {
  FillShadeTables(kPixelLayoutNone);
  // Kind 0 mixes two layouts: the green shift is that of 555, while red sits at its 565 place.
  EXPECT_EQ(gGreenShift, 3);
  EXPECT_EQ(RedPixel[31], 0xF800);
  EXPECT_EQ(GreenPixel[31], 31 << 5);
  // The tables are global, so they are left filled for 565 for whatever test runs next.
  FillShadeTables(kPixelLayout565);
}

}  // namespace
