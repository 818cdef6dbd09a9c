/*
 * Lists the records that a behaviour tree's nodes name through their operands, without running the
 * tree. ListTreeOperandRecords hands each node in turn to Walk, which picks a decoder by opcode
 * and passes variables to Variable and table ids straight to Record. Variable lets through only
 * constant operands; Record appends to the result, so the list is in node order. Opcodes without a
 * case add nothing.
 */
#include "simulation/TreeOperandRecords.h"

#include <vector>

#include "gamedata/Behavior.h"
#include "gamedata/BehaviorTree.h"
#include "resfile/TypeCode.h"
#include "simulation/DecodedTree.h"
#include "simulation/NodeVariables.h"
#include "simulation/ObjectDialog.h"
#include "simulation/PrimitiveOpcode.h"
#include "simulation/people/PersonMotion.h"

namespace tova {

namespace {

constexpr ResType kStrings = TypeCode("STR#");
constexpr ResType kSound = TypeCode("FWAV");

class Walk {
 public:
  // Keeps a reference to the list, which must outlive the walk.
  explicit Walk(std::vector<OperandRecord>& out) : out_(out) {}

  void Node(int n, const TreeNode& node) {
    node_ = n;
    switch (node.Opcode()) {
      case kPrimExpression: {
        // Either side of an expression may be a constant, so both are tried; Variable drops those
        // that are not.
        const DecodedNode d = DecodedTree::DecodeAlone(node.Bytes());
        Variable(ExpressionLeft(d));
        Variable(ExpressionRight(d));
        return;
      }
      case kPrimRandomNumber:
        Variable(RandomLimit(node));
        Variable(RandomTarget(node));
        return;
      case kPrimBreakpoint: Variable(BreakpointTest(node)); return;
      case kPrimAlterBudget: Variable(BudgetAmount(node)); return;
      case kPrimHighlightUI: Variable(HighlightTarget(node)); return;
      case kPrimGetDistanceTo:
        // The from operand counts only when the node says it names one; otherwise its bytes could
        // pass for a constant and ask for a record the tree does not use.
        if (DistanceNamesFrom(node)) Variable(DistanceFrom(node));
        return;
      case kPrimGetDirectionTo:
        if (DirectionNamesFrom(node)) Variable(DirectionFrom(node));
        Variable(DirectionTarget(node));
        return;
      case kPrimSetToNext: Variable(NextIterator(node)); return;
      case kPrimTestObjectType: Variable(TestedObject(node)); return;
      case kPrimStackRelationship: Variable(RelationshipValue(node)); return;
      case kPrimSetMotiveChange:
        Variable(MotivePerHour(node));
        Variable(MotiveStop(node));
        return;
      case kPrimShowString:
        Record(kStrings, ShownStringTable(node), OperandRecord::kRunnerFile, ShownStringNumber(node));
        return;
      case kPrimAddMenuInteraction:
        Record(kStrings, MenuStringTable(node), OperandRecord::kRunnerFile, MenuStringNumber(node));
        return;
      case kPrimShowStackObject:
        Variable(ShowSeconds(node));
        // Caption number 0 means no caption, so no string is asked for.
        if (ShowCaptionNumber(node) != 0)
          Record(kStrings, kCaptionStrings, OperandRecord::kRunnerFile, ShowCaptionNumber(node));
        return;
      case kPrimCallNamedTree:
        Record(kStrings, NamedTreeTable(node),
               NamedTreeFromSemiGlobal(node) ? OperandRecord::kRunnerSemiGlobal : OperandRecord::kRunnerFile,
               NamedTreeNumber(node));
        return;
      case kPrimDialog:
        // Unlike the other string cases, a dialog's texts come from the file that holds the tree.
        // A number of 0 is an unused text and is skipped.
        for (const uint8_t number : DialogTextNumbers(node.Bytes() + 4))
          if (number != 0) Record(kStrings, ObjectDialog::kStringTable, OperandRecord::kTreeFile, number);
        return;
      // A sound is named by its id alone, so -1 stands in place of an element number.
      case kPrimPlaySound: Record(kSound, PlayedSound(node), OperandRecord::kRunnerFileOrSemiGlobal, -1); return;
      case kPrimChangeSuit:
        // Location 2 is the file of the person changing, whichever file
        // holds the tree: not known from the tree.
        if (SuitLocation(node) == 0) Record(kStrings, kSuitStrings, OperandRecord::kGlobalFile, SuitIndex(node) + 1);
        return;
      default: return;
    }
  }

 private:
  // A constant operand names an element of a tuning table, looked up where
  // a tree of the table's id would be.
  void Variable(const NodeVariable& v) {
    if (v.owner != kOwnerConstant) return;
    const ConstantOperand c = ConstantOf(v.index);
    // A table whose id is neither global nor semi-global keeps this scope.
    OperandRecord::Scope scope = OperandRecord::kRunnerFile;
    switch (Behavior::GetTreeIdScope(c.table)) {
      case kScopeGlobal: scope = OperandRecord::kGlobalFile; break;
      case kScopeSemiGlobal: scope = OperandRecord::kRunnerSemiGlobal; break;
      default: break;
    }
    Record(kTypeBCON, c.table, scope, c.element);
  }

  void Record(ResType type, int32_t id, OperandRecord::Scope scope, int32_t element) {
    // The node number comes from node_, which Node sets before it decodes anything.
    out_.push_back(OperandRecord{type, id, scope, node_, element});
  }

  std::vector<OperandRecord>& out_;
  int node_ = 0;
};

}  // namespace

std::vector<OperandRecord> ListTreeOperandRecords(std::span<const uint8_t> tree) {
  std::vector<OperandRecord> out;
  // Checked before a view is built, since the walk relies on the node count and layout being
  // sound.
  if (!IsRunnableTree(tree)) return out;
  // The view wants writable bytes; the walk only reads them.
  std::vector<uint8_t> bytes(tree.begin(), tree.end());
  // The view refers to the copied bytes, so the copy has to stay alive until the walk is over.
  const TreeView view{std::span<uint8_t>(bytes)};
  Walk walk(out);
  for (int n = 0; n < view.NodeCount(); ++n) walk.Node(n, view.Node(n));
  return out;
}

}  // namespace tova
