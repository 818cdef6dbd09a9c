// The one rule for money sums: a household's funds, a day's budget figures
// and a lot's value are 32-bit amounts, and any of them may come from a
// saved house or neighbourhood near an end of that range. A sum (or a
// change turned round) is taken in 64 bits and stops at the ends of the
// 32-bit range instead of wrapping round.
#pragma once

#include <algorithm>
#include <cstdint>

namespace tova {

constexpr int32_t SaturatedFunds(int64_t funds, int64_t change) {
  return static_cast<int32_t>(std::clamp<int64_t>(funds + change, INT32_MIN, INT32_MAX));
}

}  // namespace tova
