#include "simulation/DecodedTree.h"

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
  nodes_.resize(static_cast<size_t>(count_));
}

void DecodedTree::Decode(DecodedNode& d, const uint8_t* raw) {
  uint32_t head = 0;
  std::memcpy(&head, raw, 4);
  d.head = head & ~uint32_t{kBreakpointMark};
  std::memcpy(&d.operands, raw + 4, 8);
  d.expressionOp = 0;
  d.left = d.right = OperandAccess::kGeneral;
  if (d.Opcode() == kPrimExpression) {
    d.expressionOp = static_cast<uint8_t>(d.operands >> 40);
    d.left = DecodedTreeAccess(d.OperandByteSigned(6), d.Operand(0));
    d.right = DecodedTreeAccess(d.OperandByteSigned(7), d.Operand(1));
  }
}

}  // namespace tova
