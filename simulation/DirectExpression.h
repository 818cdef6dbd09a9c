#pragma once
// The expression primitive run straight from a decoded node: one function
// per operator, chosen when the node is decoded, for nodes whose two sides
// are literals, temps, parameters or locals. Each reads its sides through a
// table of the object's word arrays and gives the answer, stores and errors
// the general expression code gives for the same node.

#include <cstdint>

#include "simulation/DecodedTree.h"

namespace tova {

class DirectExpression {
 public:
  // The function for the operator and sides; null when the node needs the
  // general code (an owner read another way, an unknown operator, or a
  // store into a literal, which that code reports).
  static DirectPrimitive For(int32_t op, OperandAccess left, OperandAccess right);
};

}  // namespace tova
