#pragma once
// A tree decoded once for stepping: every node's opcode, targets and operand
// bytes, and for expressions how each side is read and the code that runs
// the node's operator, chosen when the tree is decoded instead of on every
// step. The tree's bytes stay the truth: a step compares a node's decoded
// bytes with them and decodes that node again when they differ (a breakpoint
// set, bytes edited in place, a tree reloaded at the same place).

#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

#include "gamedata/BehaviorTree.h"

namespace tova {

struct DecodedNode;

// How an expression side is read without the general operand switch; every
// other owner, and an index the fast read could not check, goes through it.
// The values index the table of word arrays a direct expression reads from.
enum class OperandAccess : uint8_t { kGeneral, kLiteral, kTemp, kParam, kLocal };
constexpr int kOperandAccessKinds = 5;

// The words a direct primitive reads and writes, by OperandAccess, with how
// many each array holds: set up once for a frame and its tree. A literal's
// array is the tree's literal values.
struct DirectWords {
  const int16_t* reads[kOperandAccessKinds];
  int16_t* writes[kOperandAccessKinds];
  int32_t limits[kOperandAccessKinds];
};

// A primitive the interpreter runs straight from its decoded node instead of
// through the object's primitive dispatch; kPrimTrue or kPrimFalse, or it
// raises the node's error.
using DirectPrimitive = int32_t (*)(const DirectWords& words, const DecodedNode& node);

// A node's words are read whole from its little-endian bytes.
static_assert(std::endian::native == std::endian::little);

struct DecodedNode {
  // The node's twelve bytes without the breakpoint mark: bytes with the mark
  // set never match, so a step sees the breakpoint on its slow path.
  uint64_t low = 0;   // opcode word, the two targets, operands 0 and 1
  uint32_t high = 0;  // operands 2 and 3
  uint8_t expressionOp = 0;
  OperandAccess left = OperandAccess::kGeneral;
  OperandAccess right = OperandAccess::kGeneral;
  // Where each side's word sits in the array its access names.
  int16_t leftIndex = 0;
  int16_t rightIndex = 0;
  DirectPrimitive direct = nullptr;

  uint16_t Opcode() const { return static_cast<uint16_t>(low & kOpcodeMask); }
  uint8_t TrueTarget() const { return static_cast<uint8_t>(low >> 16); }
  uint8_t FalseTarget() const { return static_cast<uint8_t>(low >> 24); }
  int16_t Operand(int i) const {
    const uint64_t operands = (low >> 32) | (uint64_t{high} << 32);
    return static_cast<int16_t>(static_cast<uint16_t>(operands >> (16 * i)));
  }
  int8_t OperandByteSigned(int k) const {
    const uint64_t operands = (low >> 32) | (uint64_t{high} << 32);
    return static_cast<int8_t>(static_cast<uint8_t>(operands >> (8 * k)));
  }
  // Whether the node's bytes still say what was decoded, with no breakpoint.
  bool Matches(const uint8_t* bytes) const {
    uint64_t l = 0;
    uint32_t h = 0;
    std::memcpy(&l, bytes, 8);
    std::memcpy(&h, bytes + 8, 4);
    return ((l ^ low) | (h ^ high)) == 0;
  }
};
static_assert(sizeof(DecodedNode) == 32, "two decoded nodes to a cache line");

// The decoded nodes of one tree, all decoded when it is made.
class DecodedTree {
 public:
  DecodedTree(uint8_t* bytes, uint32_t size);
  uint8_t* Bytes() const { return bytes_; }
  uint32_t Size() const { return size_; }
  int NodeCount() const { return count_; }
  // The nodes a transition may reach and run: below the node count and the
  // highest target a node can name.
  int SteppableCount() const { return steppable_; }
  TreeNode RawNode(int n) const { return TreeNode(bytes_ + kTreeHeaderSize + kTreeNodeSize * static_cast<size_t>(n)); }
  // Node n (callers check it exists), decoded again when its bytes changed.
  const DecodedNode& Node(int n) {
    const DecodedNode& d = nodes_[static_cast<size_t>(n)];
    if (!d.Matches(RawNode(n).Bytes())) DecodeNode(n);
    return d;
  }
  // The nodes as decoded, without a look at their bytes (callers compare).
  const DecodedNode* Nodes() const { return nodes_.data(); }
  // Two literal values per node, its left and right sides' operands.
  const int16_t* Literals() const { return literals_.data(); }
  int32_t LiteralCount() const { return static_cast<int32_t>(literals_.size()); }
  // A node's bytes, opcode, targets and operator alone, every side read the
  // general way (for a node run outside a decoded tree).
  static DecodedNode DecodeAlone(const uint8_t* raw);

 private:
  void DecodeNode(int n);

  uint8_t* bytes_;
  uint32_t size_;
  int count_ = 0;
  int steppable_ = 0;
  std::vector<DecodedNode> nodes_;
  std::vector<int16_t> literals_;
};

}  // namespace tova
