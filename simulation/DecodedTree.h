#pragma once
// A tree decoded once for stepping: per node the opcode and targets, the
// operand bytes, and for expressions how each side is read, chosen when the
// node is decoded instead of on every step. The tree's bytes stay the truth:
// a step compares its decoded node with them and decodes that node again when
// they differ (a breakpoint set or cleared, a tree reloaded at the same place).

#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

#include "gamedata/BehaviorTree.h"

namespace tova {

// How an expression side is read without the general operand switch; every
// other owner, and an index the fast read could not check, goes through it.
enum class OperandAccess : uint8_t { kGeneral, kLiteral, kTemp, kParam, kLocal };

// A node's words are read whole from its little-endian bytes.
static_assert(std::endian::native == std::endian::little);

struct DecodedNode {
  // The node's first four bytes without the breakpoint mark; the mark set
  // here means not decoded yet (no node's bytes can match it).
  uint32_t head = kBreakpointMark;
  uint64_t operands = 0;  // its eight operand bytes
  uint8_t expressionOp = 0;
  OperandAccess left = OperandAccess::kGeneral;
  OperandAccess right = OperandAccess::kGeneral;

  uint16_t Opcode() const { return static_cast<uint16_t>(head & kOpcodeMask); }
  uint8_t TrueTarget() const { return static_cast<uint8_t>(head >> 16); }
  uint8_t FalseTarget() const { return static_cast<uint8_t>(head >> 24); }
  int16_t Operand(int i) const { return static_cast<int16_t>(static_cast<uint16_t>(operands >> (16 * i))); }
  int8_t OperandByteSigned(int k) const { return static_cast<int8_t>(static_cast<uint8_t>(operands >> (8 * k))); }
  // Whether the node's bytes still say what was decoded.
  bool Matches(const uint8_t* bytes) const {
    uint32_t h = 0;
    uint64_t o = 0;
    std::memcpy(&h, bytes, 4);
    std::memcpy(&o, bytes + 4, 8);
    return head == (h & ~uint32_t{kBreakpointMark}) && operands == o;
  }
};

// The decoded nodes of one tree, filled as the nodes are first stepped.
class DecodedTree {
 public:
  DecodedTree(uint8_t* bytes, uint32_t size);
  uint8_t* Bytes() const { return bytes_; }
  uint32_t Size() const { return size_; }
  int NodeCount() const { return count_; }
  TreeNode RawNode(int n) const { return TreeNode(bytes_ + kTreeHeaderSize + kTreeNodeSize * static_cast<size_t>(n)); }
  // Node n (callers check it exists), decoded again when its bytes changed.
  const DecodedNode& Node(int n) {
    DecodedNode& d = nodes_[static_cast<size_t>(n)];
    const uint8_t* raw = bytes_ + kTreeHeaderSize + kTreeNodeSize * static_cast<size_t>(n);
    if (!d.Matches(raw)) Decode(d, raw);
    return d;
  }
  static void Decode(DecodedNode& d, const uint8_t* raw);

 private:
  uint8_t* bytes_;
  uint32_t size_;
  int count_ = 0;
  std::vector<DecodedNode> nodes_;
};

}  // namespace tova
