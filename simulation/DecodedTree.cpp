#include "simulation/DecodedTree.h"

#include <algorithm>

#include "simulation/DirectExpression.h"
#include "simulation/PrimitiveOpcode.h"
#include "simulation/cXObject.h"

namespace tova {

namespace {

// The fast read of one expression side, when its owner has one and its index
// passes the checks that do not depend on the frame.
OperandAccess DecodedTreeAccess(int32_t owner, int32_t index) {
  switch (owner) {
    case kOwnerLiteral:
      return OperandAccess::kLiteral;
    case kOwnerTemp:
      return index >= 0 && index < kTempCount ? OperandAccess::kTemp : OperandAccess::kGeneral;
    case kOwnerParam:
      return index >= 0 ? OperandAccess::kParam : OperandAccess::kGeneral;
    case kOwnerLocal:
      return index >= 0 ? OperandAccess::kLocal : OperandAccess::kGeneral;
    default:
      return OperandAccess::kGeneral;
  }
}

}  // namespace

DecodedTree::DecodedTree(uint8_t* bytes, uint32_t size) : bytes_(bytes), size_(size) {
  const TreeView view(std::span<uint8_t>(bytes, size));
  const int count = view ? view.NodeCount() : 0;
  count_ = count > 0 ? count : 0;
  steppable_ = std::min(count_, kMaxTreeNodes);
  nodes_.resize(static_cast<size_t>(count_));
  literals_.resize(2 * static_cast<size_t>(steppable_));
  for (int n = 0; n < count_; ++n) DecodeNode(n);
}

DecodedNode DecodedTree::DecodeAlone(const uint8_t* raw) {
  DecodedNode d;
  std::memcpy(&d.low, raw, 8);
  std::memcpy(&d.high, raw + 8, 4);
  d.low &= ~uint64_t{kBreakpointMark};
  if (d.Opcode() == kPrimExpression) d.expressionOp = static_cast<uint8_t>(d.Operand(2) >> 8);
  return d;
}

void DecodedTree::DecodeNode(int n) {
  DecodedNode& d = nodes_[static_cast<size_t>(n)];
  d = DecodeAlone(RawNode(n).Bytes());
  // A node past the highest target is never stepped.
  if (d.Opcode() != kPrimExpression || n >= steppable_) return;
  d.left = DecodedTreeAccess(d.OperandByteSigned(6), d.Operand(0));
  d.right = DecodedTreeAccess(d.OperandByteSigned(7), d.Operand(1));
  // A literal side reads its value from the tree's literals.
  const auto slot = static_cast<size_t>(2 * n);
  literals_[slot] = d.Operand(0);
  literals_[slot + 1] = d.Operand(1);
  d.leftIndex = d.left == OperandAccess::kLiteral ? static_cast<int16_t>(slot) : d.Operand(0);
  d.rightIndex = d.right == OperandAccess::kLiteral ? static_cast<int16_t>(slot + 1) : d.Operand(1);
  d.direct = DirectExpression::For(d.expressionOp, d.left, d.right);
}

}  // namespace tova
