// The baker's palette: few colours are kept as they are, many are cut to the
// palette's size with every colour near its entry, and the order colours come
// in changes nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "tools/artbake/MedianCut.h"

namespace {

int MedianCutTestError(uint32_t a, uint32_t b) {
  int worst = 0;
  for (int shift = 0; shift <= 16; shift += 8)
    worst = std::max(worst, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
  return worst;
}

TEST(MedianCut, FewColoursAreKeptExactly) {
  artbake::MedianCut cut;
  const std::vector<uint32_t> colours = {0x000000, 0xFFFFFF, 0x804020, 0x804021, 0x2060A0};
  for (uint32_t c : colours)
    for (int i = 0; i < 3; ++i) cut.Add(c);
  cut.Build(255);
  ASSERT_EQ(cut.Colours().size(), colours.size());
  for (uint32_t c : colours) EXPECT_EQ(cut.Colours()[cut.IndexOf(c)], c) << std::hex << c;
}

TEST(MedianCut, ManyColoursAreCutToThePaletteSizeInAnyOrder) {
  // A 16 x 16 x 16 cube of colours, the dark ones more frequent.
  std::vector<uint32_t> colours;
  for (uint32_t r = 0; r < 16; ++r)
    for (uint32_t g = 0; g < 16; ++g)
      for (uint32_t b = 0; b < 16; ++b) colours.push_back((r * 17) << 16 | (g * 17) << 8 | b * 17);
  artbake::MedianCut forward, backward;
  for (uint32_t c : colours) {
    const int weight = (c & 0x800000) ? 1 : 4;
    for (int i = 0; i < weight; ++i) forward.Add(c);
  }
  for (auto it = colours.rbegin(); it != colours.rend(); ++it) {
    const int weight = (*it & 0x800000) ? 1 : 4;
    for (int i = 0; i < weight; ++i) backward.Add(*it);
  }
  forward.Build(255);
  backward.Build(255);
  ASSERT_EQ(forward.Colours().size(), 255u);
  EXPECT_EQ(forward.Colours(), backward.Colours());
  int worst = 0;
  long total = 0;
  for (uint32_t c : colours) {
    EXPECT_EQ(forward.IndexOf(c), backward.IndexOf(c));
    const int error = MedianCutTestError(c, forward.Colours()[forward.IndexOf(c)]);
    worst = std::max(worst, error);
    total += error;
  }
  EXPECT_LE(worst, 40);
  EXPECT_LE(total / static_cast<long>(colours.size()), 20);
}

TEST(MedianCut, NoColoursGiveAnEmptyPalette) {
  artbake::MedianCut cut;
  cut.Build(255);
  EXPECT_TRUE(cut.Colours().empty());
  EXPECT_EQ(cut.IndexOf(0x123456), 0);
}

}  // namespace
