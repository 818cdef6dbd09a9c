#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "SimFixture.h"

using namespace tova;
using namespace tova_test;

namespace {

// Opcode 39 yields, so a tick stops on the node an expression led to.
class YieldingObject : public cXObject {
 public:
  using cXObject::cXObject;
  int32_t RunPrimitive(TreeStackFrame& frame, TreeNode node) override {
    return node.Opcode() == 39 ? kPrimYield : cXObject::RunPrimitive(frame, node);
  }
};

// What an expression left behind: its answer (1 true, 0 false, 1000 + the
// error) and every word it could have written.
struct ExpressionOutcome {
  int32_t answer = 0;
  std::array<int16_t, kTempCount> temps{};
  std::array<int16_t, 4> params{};
  std::array<int16_t, 2> locals{};
  bool operator==(const ExpressionOutcome&) const = default;
};

class DecodedTrees : public SimFixture {
 protected:
  static constexpr int16_t kTemps[kTempCount] = {0, 3, 5, -7, 2, 0, 11, -1};
  static constexpr int16_t kParams[4] = {4, -3, 2, 16};
  static constexpr int16_t kLocals[2] = {6, 1};

  YieldingObject* Start(const std::string& expression) {
    own.Add(kTypeBHAV, 4097,
            AssembleTrees("tree 4097 \"E\"\n params 4\n locals 2\n"
                          "n0: " + expression + " -> n1 n2\n"
                          "n1: 39 -> n1 n1\n"
                          "n2: 39 -> n2 n2\n"
                          "end\n")[0]
                .bytes,
            "E");
    YieldingObject* o = Make<YieldingObject>();
    EXPECT_TRUE(o->ResetAndPush(behavior(), 4097));
    std::copy(std::begin(kTemps), std::end(kTemps), o->Temps());
    std::copy(std::begin(kParams), std::end(kParams), o->CurrentFrame()->Params());
    std::copy(std::begin(kLocals), std::end(kLocals), o->CurrentFrame()->Locals());
    return o;
  }

  static ExpressionOutcome Outcome(YieldingObject& o, int32_t answer) {
    ExpressionOutcome out;
    out.answer = answer;
    std::copy_n(o.Temps(), kTempCount, out.temps.begin());
    std::copy_n(o.CurrentFrame()->Params(), 4, out.params.begin());
    std::copy_n(o.CurrentFrame()->Locals(), 2, out.locals.begin());
    return out;
  }

  // The expression stepped by the interpreter.
  ExpressionOutcome Stepped(const std::string& expression) {
    YieldingObject* o = Start(expression);
    o->Tick();
    const int32_t answer = o->GetErrorCode() != 0 ? 1000 + o->GetErrorCode() : o->CurrentFrame()->node == 1 ? 1 : 0;
    return Outcome(*o, answer);
  }

  // The same expression handed to the primitive directly, outside a step.
  ExpressionOutcome Direct(const std::string& expression) {
    YieldingObject* o = Start(expression);
    int32_t answer = 0;
    try {
      answer = o->RunPrimitive(*o->CurrentFrame(), behavior()->GetTree(4097).Node(0));
    } catch (const ObjectError& e) {
      answer = 1000 + e.code;
    }
    return Outcome(*o, answer);
  }
};

TEST_F(DecodedTrees, ExpressionsSteppedDecodedActAsTheGeneralRead) {
  struct Side {
    int owner;
    int index;
  };
  // The owners read without the general switch, with indexes in and out of
  // their ranges, and two owners that always take it.
  const Side sides[] = {
      {kOwnerTemp, 2},  {kOwnerTemp, 7},  {kOwnerTemp, 8},   {kOwnerTemp, -1},  {kOwnerLiteral, 5},
      {kOwnerLiteral, 0}, {kOwnerParam, 1}, {kOwnerParam, 3}, {kOwnerParam, 4}, {kOwnerParam, -2},
      {kOwnerLocal, 0}, {kOwnerLocal, 1}, {kOwnerLocal, 2},  {kOwnerLocal, -1}, {kOwnerMyAttribute, 1},
      {kOwnerGlobal, 0},
  };
  int differing = 0;
  for (const Side& left : sides) {
    for (const Side& right : sides) {
      for (int op = 0; op <= 18; ++op) {
        const std::string e = Expr(left.owner, left.index, op, right.owner, right.index);
        const ExpressionOutcome stepped = Stepped(e);
        const ExpressionOutcome direct = Direct(e);
        if (stepped == direct) continue;
        ++differing;
        ADD_FAILURE() << e << ": stepped " << stepped.answer << ", direct " << direct.answer;
      }
    }
  }
  EXPECT_EQ(differing, 0);
}

TEST_F(DecodedTrees, SomeSteppedExpressionsByHand) {
  // The table above compares two paths; these pin what both must give.
  struct Case {
    std::string expression;
    int32_t answer;
  };
  const Case cases[] = {
      {Expr(kOwnerLocal, 0, 3, kOwnerParam, 1), 1},          // local 0 := 6 + -3
      {Expr(kOwnerParam, 3, 7, kOwnerTemp, 1), 1},           // param 3 := 16 / 3
      {Expr(kOwnerLocal, 2, 5, kOwnerLiteral, 1), 1000 + kErrStackNumberOutOfRange},
      {Expr(kOwnerTemp, 8, 5, kOwnerLiteral, 1), 1000 + kErrTempOutOfRange},
      {Expr(kOwnerLiteral, 1, 3, kOwnerLiteral, 1), 1000 + kErrReadOnlyWrite},
      {Expr(kOwnerTemp, 3, 0, kOwnerLocal, 1), 0},           // -7 > 1
  };
  for (const Case& c : cases) EXPECT_EQ(Stepped(c.expression).answer, c.answer) << c.expression;
  EXPECT_EQ(Stepped(Expr(kOwnerLocal, 0, 3, kOwnerParam, 1)).locals[0], 3);
  EXPECT_EQ(Stepped(Expr(kOwnerParam, 3, 7, kOwnerTemp, 1)).params[3], 5);
}

TEST_F(DecodedTrees, ANodeChangedAfterItRanIsRunAsItNowStands) {
  Trees("tree 4096 \"Main\"\n params 4\n"
        "n0: " + Expr(kOwnerTemp, 0, 3, kOwnerLiteral, 1) + " -> n1 n1\n"
        "n1: 39 -> n0 n0\n"
        "end\n");
  YieldingObject* o = Run<YieldingObject>();
  o->Tick();
  EXPECT_EQ(o->Temps()[0], 1);
  // The tree's bytes edited in place: the right operand becomes 5.
  TreeNode n0 = behavior()->GetTree(4096).Node(0);
  StoreU16(n0.Bytes() + 6, 5);
  o->CurrentFrame()->node = 0;
  o->Tick();
  EXPECT_EQ(o->Temps()[0], 6);
  // A breakpoint set after the node was decoded still stops it once.
  n0.SetBreakpoint(true);
  o->CurrentFrame()->node = 0;
  o->Tick();
  EXPECT_FALSE(n0.HasBreakpoint());
  EXPECT_EQ(o->Temps()[0], 11) << "the node runs after its breakpoint";
}

TEST_F(DecodedTrees, ATreeReplacedAndDroppedRunsItsNewNodes) {
  Trees("tree 4096 \"Main\"\n params 4\n"
        "n0: " + Expr(kOwnerTemp, 0, 3, kOwnerLiteral, 1) + " -> n1 n1\n"
        "n1: 39 -> n0 n0\n"
        "end\n");
  YieldingObject* o = Run<YieldingObject>();
  o->Tick();
  Trees("tree 4096 \"Main\"\n params 4\n"
        "n0: 39 -> n0 n0\n"
        "n1: " + Expr(kOwnerTemp, 0, 6, kOwnerLiteral, 10) + " -> n2 n2\n"
        "n2: 39 -> n1 n1\n"
        "end\n");
  o->DropTrees();
  o->Tick();
  EXPECT_EQ(o->Temps()[0], 10) << "node 1 of the new tree ran";
  EXPECT_EQ(o->CurrentFrame()->node, 2);
}

}  // namespace
