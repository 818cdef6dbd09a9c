// Grass blades of the ground swatch: one blade as the seeded sets hold it,
// the blades of one tile column laid out field by field, and the step that
// finds each blade's row and colour in a column of given height. The wide
// form works eight blades a step where the processor has AVX2 and gives the
// same rows and colours as the scalar one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tova {

// One blade of a blade set.
struct GrassBlade {
  int32_t column = 0;
  int32_t k = 0;
  int32_t length = 0;
  int32_t xOffset = 0;
  float fraction = 0;
  int32_t displacement = 0;
  bool operator==(const GrassBlade&) const = default;
};

// The blades of one column, in order of k, one array per field. The
// fraction, displacement and offset arrays have seven zero entries past the
// last blade, so that a wide step may read a whole group of eight.
struct GrassBladeColumn {
  std::vector<int32_t> k;
  std::vector<float> fraction;
  std::vector<int32_t> displacement;
  std::vector<int32_t> xOffset;
  std::vector<int32_t> length;
  std::vector<int32_t> lowLength;  // on low-density tiles: length - 1, at least 1
  bool allOne = false;     // every length is 1
  bool allLowOne = false;  // every low-density length is 1

  void Assign(const std::vector<GrassBlade>& blades);
  // Blades [first, end) have k in [from, to).
  void Window(int32_t from, int32_t to, size_t& first, size_t& end) const;
};

// A column of `count` rows: each row as the offset of its colour's row in
// `colours` times 256 plus its shade (0..255, may lie past the table's
// shades). `colours` holds `shades` entries a colour and one readable entry
// past its last.
struct GrassColumnRows {
  const int32_t* rows = nullptr;
  const uint16_t* colours = nullptr;
  int32_t count = 1;
  int32_t shades = 1;
};

// For blades [first, end): places[i] = the blade's place in a buffer of
// four pixels a row, 4 x row + xOffset, its row count x fraction cut to the
// column; colours[i] = its colour, the row's shade moved by the blade's
// displacement and held to the table. The wide form may write up to seven
// entries past end - first in both outputs.
void GrassBladeRowsScalar(const GrassBladeColumn& blades, size_t first, size_t end, const GrassColumnRows& column,
                          int32_t* places, uint16_t* colours);
void GrassBladeRowsWide(const GrassBladeColumn& blades, size_t first, size_t end, const GrassColumnRows& column,
                        int32_t* places, uint16_t* colours);

}  // namespace tova
