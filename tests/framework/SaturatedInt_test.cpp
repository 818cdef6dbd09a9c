/*
 * Checks the conversions from floating point to whole numbers in SaturatedInt and SaturatedRound.
 * Values beyond a type's range must stop at its nearest end, and a NaN must give the default,
 * which is 0 unless the caller passes one. A table compares results at run time, and static
 * assertions show that the conversion also works in constant expressions.
 */
#include "framework/SaturatedInt.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

// Both float and double versions are needed because the conversion is called with either type.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr double kNaN64 = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf64 = std::numeric_limits<double>::infinity();

// Every whole-number type the game turns file floats into, at and past both
// ends, at the largest float below an end, and for values that are no number.
TEST(SaturatedInt, StopsAtTheEndsOfEachTypeAndGivesTheDefaultForNotANumber) {
  struct Case {
    const char* what;
    // Each result of the narrower types, uint32_t included, fits in int64_t unchanged, so one
    // table can serve them all.
    int64_t got;
    // The cases sit close to the ends on purpose. Floats just below 2^31 are 128 apart, so
    // 2147483520 is the largest one that fits int32_t and must come through exactly, while the
    // next, 2147483648, must stop at INT32_MAX. A double can hold 2147483647 itself, so the border
    // is tested again there. With the limits 0 to 23 and default 7, 12.9 truncates to 12, infinity
    // gives 23 and NaN gives 7.
    int64_t want;
  } cases[] = {
      {"int32 huge", tova::SaturatedInt<int32_t>(3e9f), INT32_MAX},
      {"int32 -huge", tova::SaturatedInt<int32_t>(-3e9f), INT32_MIN},
      {"int32 2^31", tova::SaturatedInt<int32_t>(2147483648.0f), INT32_MAX},
      {"int32 below 2^31", tova::SaturatedInt<int32_t>(2147483520.0f), 2147483520},
      {"int32 -2^31", tova::SaturatedInt<int32_t>(-2147483648.0f), INT32_MIN},
      {"int32 inf", tova::SaturatedInt<int32_t>(kInf), INT32_MAX},
      {"int32 -inf", tova::SaturatedInt<int32_t>(-kInf), INT32_MIN},
      {"int32 NaN", tova::SaturatedInt<int32_t>(kNaN), 0},
      {"int32 NaN given a default", tova::SaturatedInt<int32_t>(kNaN, 20000), 20000},
      {"int32 truncates", tova::SaturatedInt<int32_t>(-12.9f), -12},
      {"int32 of double max", tova::SaturatedInt<int32_t>(2147483647.0), INT32_MAX},
      {"int32 of double past max", tova::SaturatedInt<int32_t>(2147483647.5), INT32_MAX},
      {"int32 of double below min", tova::SaturatedInt<int32_t>(-2147483648.5), INT32_MIN},
      {"int32 of double NaN", tova::SaturatedInt<int32_t>(kNaN64), 0},
      {"int16 huge", tova::SaturatedInt<int16_t>(1e30f), INT16_MAX},
      {"int16 -huge", tova::SaturatedInt<int16_t>(-1e30f), INT16_MIN},
      {"int16 just past max", tova::SaturatedInt<int16_t>(32767.5f), INT16_MAX},
      {"int16 just past min", tova::SaturatedInt<int16_t>(-32768.5f), INT16_MIN},
      {"int16 NaN", tova::SaturatedInt<int16_t>(kNaN), 0},
      {"uint8 huge", tova::SaturatedInt<uint8_t>(300.0f), 255},
      {"uint8 negative", tova::SaturatedInt<uint8_t>(-0.9f), 0},
      {"uint32 huge", tova::SaturatedInt<uint32_t>(5e9f), UINT32_MAX},
      {"uint32 -huge", tova::SaturatedInt<uint32_t>(-5e9f), 0},
      {"int64 huge", tova::SaturatedInt<int64_t>(1e30f), INT64_MAX},
      {"int64 -inf", tova::SaturatedInt<int64_t>(-kInf64), INT64_MIN},
      {"int64 of double 2^63", tova::SaturatedInt<int64_t>(9223372036854775808.0), INT64_MAX},
      {"round half away", tova::SaturatedRound<int32_t>(-2.5f), -3},
      {"round huge", tova::SaturatedRound<int32_t>(1e20f), INT32_MAX},
      {"round NaN", tova::SaturatedRound<int16_t>(kNaN, int16_t{7}), 7},
      {"limited huge", tova::SaturatedInt<int32_t>(kInf, 0, 23, 7), 23},
      {"limited -huge", tova::SaturatedInt<int32_t>(-3e9f, 0, 23, 7), 0},
      {"limited NaN", tova::SaturatedInt<int32_t>(kNaN, 0, 23, 7), 7},
      {"limited inside", tova::SaturatedInt<int32_t>(12.9f, 0, 23, 7), 12},
  };
  // The label is printed on a mismatch, since the two numbers alone would not tell which row
  // failed.
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
  // Usable where a constant is needed.
  static_assert(tova::SaturatedInt<int32_t>(1e10f) == INT32_MAX);
  // A value below the range gives the lower limit 0, not the default 5, which is kept for NaN.
  static_assert(tova::SaturatedInt<int8_t>(-1e10, int8_t{0}, int8_t{9}, int8_t{5}) == 0);
}

}  // namespace
