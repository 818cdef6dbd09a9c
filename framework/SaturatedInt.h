// The one rule for turning a floating-point value into a whole number when
// the value may come from a file (tuning tables, saved lots, object and
// character data): a value past either end of the integer type stops at that
// end, and a value that is not a number gives `ifNaN`. A plain cast of such a
// value is undefined, and an out-of-range lround gives an unspecified number.
#pragma once

#include <cmath>
#include <concepts>
#include <limits>

namespace tova {

// Truncated towards zero, as a cast would be.
template <std::integral Int, std::floating_point Float>
constexpr Int SaturatedInt(Float value, Int ifNaN = 0) {
  constexpr Int lowest = std::numeric_limits<Int>::min();
  constexpr Int highest = std::numeric_limits<Int>::max();
  if (value != value) return ifNaN;
  // The highest value may round up to the next power of two in Float: a
  // value at or past it is out of range either way.
  if (value >= static_cast<Float>(highest)) return highest;
  if (value <= static_cast<Float>(lowest)) return lowest;
  return static_cast<Int>(value);
}

// Rounded half away from zero, as lround would be.
template <std::integral Int, std::floating_point Float>
Int SaturatedRound(Float value, Int ifNaN = 0) {
  return SaturatedInt<Int>(std::round(value), ifNaN);
}

// Within [low, high] after truncation; `ifNaN` for a value that is not a
// number. For values whose own limit is narrower than their type's.
template <std::integral Int, std::floating_point Float>
constexpr Int SaturatedInt(Float value, Int low, Int high, Int ifNaN) {
  if (value != value) return ifNaN;
  const Int whole = SaturatedInt<Int>(value);
  return whole < low ? low : whole > high ? high : whole;
}

}  // namespace tova
