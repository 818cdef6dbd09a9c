#include "simulation/DirectExpression.h"

#include <array>
#include <cstdlib>
#include <utility>

#include "simulation/ObjectErrorCode.h"
#include "simulation/TreeZaz.h"

namespace tova {

namespace {

// Operators that only compare or test leave their left side alone, so a
// literal may stand there.
constexpr bool DirectExpressionReadsOnly(int32_t op) {
  return op == 0 || op == 1 || op == 2 || op == 8 || op == 14 || op == 15 || op == 16;
}

template <int32_t Op>
int32_t DirectExpressionRun(const DirectWords& words, const DecodedNode& d) {
  // Every index is checked against its array's count: temps' and literals'
  // pass (they were checked when the node was decoded), a parameter or local
  // may be past what the frame holds.
  const auto right = static_cast<size_t>(d.right);
  const auto left = static_cast<size_t>(d.left);
  if (d.rightIndex >= words.limits[right] || d.leftIndex >= words.limits[left]) {
    RaiseObjectError(kErrStackNumberOutOfRange);
  }
  const int32_t r = words.reads[right][d.rightIndex];
  const int32_t l = words.reads[left][d.leftIndex];
  if constexpr (DirectExpressionReadsOnly(Op)) {
    if constexpr (Op == 0) return l > r;
    if constexpr (Op == 1) return l < r;
    if constexpr (Op == 2) return l == r;
    if constexpr (Op == 14) return l >= r;
    if constexpr (Op == 15) return l <= r;
    if constexpr (Op == 16) return l != r;
    if constexpr (Op == 8) {
      if (r < 0 || r > 16) RaiseObjectError(kErrFlagOutOfRange);
      return r != 0 && ((l >> (r - 1)) & 1) != 0;
    }
  } else {
    int16_t* const address = words.writes[left] + d.leftIndex;
    // Arithmetic is done in int; the low 16 bits are stored.
    auto store = [address](int32_t v) { *address = static_cast<int16_t>(static_cast<uint32_t>(v) & 0xFFFF); };
    if constexpr (Op == 3) store(l + r);
    if constexpr (Op == 4) store(l - r);
    if constexpr (Op == 5) store(r);
    if constexpr (Op == 6) store(l * r);
    if constexpr (Op == 7) {
      if (r == 0) RaiseObjectError(kErrDivideByZero);
      store(l / r);
    }
    if constexpr (Op == 9 || Op == 10) {
      if (r < 0 || r > 16) RaiseObjectError(kErrFlagOutOfRange);
      if (r != 0) {
        const int32_t mask = 1 << (r - 1);
        store(Op == 9 ? (l | mask) : (l & ~mask));
      }
    }
    if constexpr (Op == 11) {
      store(l + 1);
      return static_cast<int16_t>(l + 1) < r;
    }
    if constexpr (Op == 17) {
      store(l - 1);
      return static_cast<int16_t>(l - 1) > r;
    }
    if constexpr (Op == 12) {
      if (r == 0) RaiseObjectError(kErrDivideByZero);
      store(std::abs(l) % std::abs(r));
    }
    if constexpr (Op == 13) store(l & r);
  }
  return kPrimTrue;
}

template <int32_t... Ops>
constexpr auto DirectExpressionTable(std::integer_sequence<int32_t, Ops...>) {
  return std::array<DirectPrimitive, sizeof...(Ops)>{&DirectExpressionRun<Ops>...};
}

// Operators 0 to 17; any other is the general code's error.
constexpr auto kDirectExpressions = DirectExpressionTable(std::make_integer_sequence<int32_t, 18>());

}  // namespace

DirectPrimitive DirectExpression::For(int32_t op, OperandAccess left, OperandAccess right) {
  if (left == OperandAccess::kGeneral || right == OperandAccess::kGeneral) return nullptr;
  if (op < 0 || op >= static_cast<int32_t>(kDirectExpressions.size())) return nullptr;
  if (left == OperandAccess::kLiteral && !DirectExpressionReadsOnly(op)) return nullptr;
  return kDirectExpressions[static_cast<size_t>(op)];
}

}  // namespace tova
