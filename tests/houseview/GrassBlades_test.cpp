#include "houseview/GrassBlades.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tova {
namespace {

// Blades whose displacements push the shade past both ends of the table and
// whose fractions reach 0 and the largest one the sets make.
std::vector<GrassBlade> GrassTestBlades(size_t n) {
  std::vector<GrassBlade> out;
  uint32_t v = 12345;
  for (size_t i = 0; i < n; ++i) {
    v = v * 1103515245u + 12345u;
    GrassBlade b;
    b.k = static_cast<int32_t>(3 * i);
    b.xOffset = static_cast<int32_t>(v >> 7 & 3);
    b.length = 1 + static_cast<int32_t>(v >> 9 & 3);
    b.fraction = i % 9 == 0 ? 0.0f : i % 9 == 1 ? 4000.0f / 4001.0f : static_cast<float>((v >> 16) % 4001) / 4001.0f;
    b.displacement = static_cast<int32_t>(v >> 20 & 255) - 128;
    out.push_back(b);
  }
  return out;
}

TEST(GrassBlades, WideRowsAndColoursAsScalar) {
  GrassBladeColumn column;
  column.Assign(GrassTestBlades(203));
  constexpr int32_t kShades = 40, kColours = 5;
  std::vector<uint16_t> colours(kShades * kColours + 1);
  for (size_t i = 0; i < colours.size(); ++i) colours[i] = static_cast<uint16_t>(i * 2654435761u >> 7);
  for (int32_t count : {1, 2, 17, 64}) {
    // Shades run past the table's 40 at the bottom of the tall column.
    std::vector<int32_t> packed(static_cast<size_t>(count));
    for (int32_t r = 0; r < count; ++r) packed[static_cast<size_t>(r)] = (r % kColours) * kShades << 8 | r;
    GrassColumnRows rows;
    rows.rows = packed.data();
    rows.colours = colours.data();
    rows.count = count;
    rows.shades = kShades;
    for (size_t first : {size_t{0}, size_t{3}})
      for (size_t end : {first, first + 7, first + 8, first + 17, size_t{203}}) {
        // The wide step may write seven entries past the blades.
        std::vector<int32_t> expectPlaces(210, -1), gotPlaces(210, -1);
        std::vector<uint16_t> expectColours(210, 7), gotColours(210, 7);
        GrassBladeRowsScalar(column, first, end, rows, expectPlaces.data(), expectColours.data());
        GrassBladeRowsWide(column, first, end, rows, gotPlaces.data(), gotColours.data());
        const auto n = static_cast<std::ptrdiff_t>(end - first);
        ASSERT_TRUE(std::equal(expectPlaces.begin(), expectPlaces.begin() + n, gotPlaces.begin()))
            << "count " << count << " blades " << first << ".." << end;
        ASSERT_TRUE(std::equal(expectColours.begin(), expectColours.begin() + n, gotColours.begin()))
            << "count " << count << " blades " << first << ".." << end;
        for (size_t i = 0; i < end - first; ++i) {
          ASSERT_GE(gotPlaces[i] >> 2, 0);
          ASSERT_LT(gotPlaces[i] >> 2, count);
          ASSERT_EQ(gotPlaces[i] & 3, column.xOffset[first + i]);
        }
      }
  }
}

// The scalar step written out for one blade: the row from the fraction, the
// shade held to the table's ends.
TEST(GrassBlades, RowAndShadeOfOneBlade) {
  GrassBlade low, high;
  low.k = 0;
  low.fraction = 0.5f;
  low.displacement = -100;
  high.k = 1;
  high.fraction = 4000.0f / 4001.0f;
  high.displacement = 100;
  GrassBladeColumn column;
  column.Assign({low, high});
  std::vector<int32_t> packed;
  for (int32_t r = 0; r < 10; ++r) packed.push_back(4 << 8 | r);  // colour row at 4, shade r
  std::vector<uint16_t> colours(4 + 12 + 1);
  for (size_t i = 0; i < colours.size(); ++i) colours[i] = static_cast<uint16_t>(100 + i);
  GrassColumnRows rows{packed.data(), colours.data(), 10, 12};
  int32_t r[2] = {};
  uint16_t c[2] = {};
  GrassBladeRowsScalar(column, 0, 2, rows, r, c);
  EXPECT_EQ(r[0], 4 * 5);
  EXPECT_EQ(c[0], 104);  // shade 5 - 100 held at 0
  EXPECT_EQ(r[1], 4 * 9);
  EXPECT_EQ(c[1], 104 + 11);  // shade 9 + 100 held at 11
  size_t first = 0, end = 0;
  column.Window(1, 5, first, end);
  EXPECT_EQ(first, 1u);
  EXPECT_EQ(end, 2u);
  EXPECT_EQ(column.lowLength, (std::vector<int32_t>{1, 1}));
}

}  // namespace
}  // namespace tova
