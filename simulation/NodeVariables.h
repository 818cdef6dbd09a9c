#pragma once
// Where each primitive finds what it reads by a node's operands: the
// variables it reads through the general read (an owner and its index),
// the tuning constant an index names, and the string and sound records its
// operands number. One decoding, shared by the primitives that run a node
// and by the walk that lists the records a tree's operands name, so the
// start-up check looks where a running tree will look.

#include <array>
#include <cstdint>

#include "gamedata/BehaviorTree.h"
#include "simulation/DecodedTree.h"
#include "simulation/PrimitiveOperands.h"
#include "simulation/cXObject.h"

namespace tova {

struct NodeVariable {
  int32_t owner = kOwnerLiteral;
  int32_t index = 0;
};

// The tuning constant a constant operand's index names: the table's id
// (0 when the index names none) and the element in it.
struct ConstantOperand {
  int32_t table = 0;
  int32_t element = 0;
};
inline ConstantOperand ConstantOf(int32_t index) {
  const auto u = static_cast<uint16_t>(index);
  ConstantOperand c;
  c.element = u & 127;
  if (u < 0x2000) {
    c.table = 4096 + ((u >> 7) & 63);
  } else if (u < 0x4000) {
    c.table = 8192 + ((u >> 7) & 63);
  } else if (u < 0x6000) {
    c.table = 256 + ((u >> 7) & 63);
  }
  return c;
}

// Expression: the left side is written, the right one read.
inline NodeVariable ExpressionLeft(const DecodedNode& d) { return {d.OperandByteSigned(6), d.Operand(0)}; }
inline NodeVariable ExpressionRight(const DecodedNode& d) { return {d.OperandByteSigned(7), d.Operand(1)}; }

// Random number: the limit, and where the number goes.
inline NodeVariable RandomLimit(const TreeNode& n) { return {n.Operand(3), n.Operand(2)}; }
inline NodeVariable RandomTarget(const TreeNode& n) { return {n.Operand(1), n.Operand(0)}; }

// Breakpoint: breaks when the variable is not zero.
inline NodeVariable BreakpointTest(const TreeNode& n) { return {n.Operand(1), n.Operand(0)}; }

// Alter budget: the amount, from a literal, a parameter, a local or any owner.
inline NodeVariable BudgetAmount(const TreeNode& n) {
  const int32_t source = NodeOperandByte(n, 0);
  int32_t owner = NodeOperandByte(n, 1);
  if (source == 0) owner = kOwnerLiteral;
  if (source == 1) owner = kOwnerParam;
  if (source == 2) owner = kOwnerLocal;
  return {owner, n.Operand(1)};
}

// Highlight UI: the button or window.
inline NodeVariable HighlightTarget(const TreeNode& n) { return {NodeOperandByte(n, 1), n.Operand(1)}; }

// Show stack object: the seconds, a local or a literal.
inline NodeVariable ShowSeconds(const TreeNode& n) {
  return {(NodeOperandByte(n, 4) & 0x20) ? kOwnerLocal : kOwnerLiteral, n.Operand(0)};
}

// Get distance / direction to: the object measured from, when the node
// names one (else the object itself); the direction's target.
inline bool DistanceNamesFrom(const TreeNode& n) { return (NodeOperandByte(n, 2) & 1) != 0; }
inline NodeVariable DistanceFrom(const TreeNode& n) { return {NodeOperandByte(n, 3), n.Operand(2)}; }
inline bool DirectionNamesFrom(const TreeNode& n) { return (NodeOperandByte(n, 4) & 1) != 0; }
inline NodeVariable DirectionFrom(const TreeNode& n) { return {NodeOperandByte(n, 5), n.Operand(3)}; }
inline NodeVariable DirectionTarget(const TreeNode& n) { return {n.Operand(1), n.Operand(0)}; }

// Set to next: the iterator, the stack object's id unless the node names one.
inline NodeVariable NextIterator(const TreeNode& n) {
  if ((NodeOperandByte(n, 4) & 0x80) == 0) return {kOwnerStackObjectId, 0};
  return {NodeOperandByte(n, 5), NodeOperandByte(n, 7)};
}

// Test object type: the object's id.
inline NodeVariable TestedObject(const TreeNode& n) { return {n.Operand(3), n.Operand(2)}; }

// Stack relationship: the value written or read.
inline NodeVariable RelationshipValue(const TreeNode& n) { return {NodeOperandByte(n, 4), n.Operand(3)}; }

// Set motive change: the change per hour and where it stops.
inline NodeVariable MotivePerHour(const TreeNode& n) { return {NodeOperandByte(n, 0), n.Operand(2)}; }
inline NodeVariable MotiveStop(const TreeNode& n) { return {NodeOperandByte(n, 1), n.Operand(3)}; }

// The string tables the primitives read by number, from the file of the
// object that runs the tree (or its shared tree file, for a named call).
constexpr int16_t kSuitStrings = 304;
constexpr int16_t kCaptionStrings = 305;

// Show string: table and number.
inline int16_t ShownStringTable(const TreeNode& n) { return n.Operand(0); }
inline int32_t ShownStringNumber(const TreeNode& n) { return n.Operand(1); }
// Add menu interaction: the entry's name.
inline int16_t MenuStringTable(const TreeNode& n) { return n.Operand(0); }
inline int32_t MenuStringNumber(const TreeNode& n) { return NodeOperandByte(n, 4); }
// Show stack object: a caption of table 305, when the number is not 0.
inline int32_t ShowCaptionNumber(const TreeNode& n) { return NodeOperandByte(n, 5); }
// Call named tree: the tree's name, from the shared tree file or the own one.
inline int16_t NamedTreeTable(const TreeNode& n) { return n.Operand(0); }
inline int32_t NamedTreeNumber(const TreeNode& n) { return NodeOperandByte(n, 4); }
inline bool NamedTreeFromSemiGlobal(const TreeNode& n) { return (NodeOperandByte(n, 2) & 1) != 0; }
// Dialog: the numbers in the tree file's table 301 of its title, its
// three buttons and its message, in that order (0: none).
inline std::array<uint8_t, 5> DialogTextNumbers(const uint8_t* operandBytes) {
  return {operandBytes[6], operandBytes[3], operandBytes[4], operandBytes[0], operandBytes[2]};
}
// Play sound: the sound's record.
inline int16_t PlayedSound(const TreeNode& n) { return n.Operand(0); }
// Change suit: the suit's number (from 0) and where its name is: 0 the
// global file, 1 none (a stored outfit), 2 the person's own file.
inline int32_t SuitIndex(const TreeNode& n) { return NodeOperandByte(n, 0); }
inline int32_t SuitLocation(const TreeNode& n) { return NodeOperandByte(n, 1); }

}  // namespace tova
