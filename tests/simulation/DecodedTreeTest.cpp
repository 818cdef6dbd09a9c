/*
 * Assembles small behaviour trees from text, runs them along two paths and checks that both leave
 * the same state. One fixture runs a single expression by Tick and by a bare RunPrimitive call;
 * the other ticks whole trees with and without a profiler, since a profiled object sends its
 * primitives through the dispatch. Opcode 39 is made to yield, so a tick ends on a known node with
 * its frame still readable. Some tests pin values worked out by hand, and others edit or replace a
 * tree that has already run to see that its new nodes are used.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "SimFixture.h"
#include "simulation/PrimProfiler.h"

using namespace tova;
using namespace tova_test;

namespace {

// Opcode 39 yields, so a tick stops on the node an expression led to.
class YieldingObject : public cXObject {
 public:
  using cXObject::cXObject;
  int breakpoints = 0;
  int32_t RunPrimitive(TreeStackFrame& frame, TreeNode node) override {
    return node.Opcode() == 39 ? kPrimYield : cXObject::RunPrimitive(frame, node);
  }
  int32_t OnBreakpoint(TreeStackFrame& frame, TreeNode* node) override {
    ++breakpoints;
    return cXObject::OnBreakpoint(frame, node);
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

  // Node 0 holds the expression; true leads to node 1 and false to node 2, and both yield and lead
  // back to themselves. The node a tick stops on therefore tells the answer. The values go in
  // after ResetAndPush, because params and locals belong to the frame it pushes.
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
    // An error is looked at first, as the node says nothing about the answer after one. Adding
    // 1000 keeps error codes apart from the plain answers 0 and 1.
    const int32_t answer = o->GetErrorCode() != 0 ? 1000 + o->GetErrorCode() : o->CurrentFrame()->node == 1 ? 1 : 0;
    return Outcome(*o, answer);
  }

  // The same expression handed to the primitive directly, outside a step.
  ExpressionOutcome Direct(const std::string& expression) {
    YieldingObject* o = Start(expression);
    int32_t answer = 0;
    // Outside a tick an error arrives as a thrown ObjectError, while a tick leaves it in the
    // object's error code. Both become 1000 plus the code, so Stepped and Direct can be compared.
    try {
      answer = o->RunPrimitive(*o->CurrentFrame(), behavior()->GetTree(4097).Node(0));
    } catch (const ObjectError& e) {
      answer = 1000 + e.code;
    }
    return Outcome(*o, answer);
  }
};

// Tries 16 sides on the left, 16 on the right and operators 0 to 18, which makes 4864 expressions,
// each run once on either path from the same starting values. The two outcomes must agree in the
// answer and in the temps, params and locals left behind, errors included.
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
  // The index limits follow from the tree and the arrays above: 2 locals and 8 temps, so local 2
  // and temp 8 are the first past the end. A literal can be read but not be the target of a write.
  const Case cases[] = {
      {Expr(kOwnerLocal, 0, 3, kOwnerParam, 1), 1},          // local 0 := 6 + -3
      {Expr(kOwnerParam, 3, 7, kOwnerTemp, 1), 1},           // param 3 := 16 / 3
      {Expr(kOwnerLocal, 2, 5, kOwnerLiteral, 1), 1000 + kErrStackNumberOutOfRange},
      {Expr(kOwnerTemp, 8, 5, kOwnerLiteral, 1), 1000 + kErrTempOutOfRange},
      {Expr(kOwnerLiteral, 1, 3, kOwnerLiteral, 1), 1000 + kErrReadOnlyWrite},
      {Expr(kOwnerTemp, 3, 0, kOwnerLocal, 1), 0},           // -7 > 1
  };
  for (const Case& c : cases) EXPECT_EQ(Stepped(c.expression).answer, c.answer) << c.expression;
  // The answers alone would not show a wrong sum, so the written words are checked too: 6 + -3 is
  // 3, and 16 / 3 is 5 with the fraction dropped.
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
  // The right operand's value lies in two bytes at offset 6 of the node. Writing there leaves the
  // tree in place, so a decoded copy that was not refreshed would still add 1 and give 2, not 1 +
  // 5 = 6.
  StoreU16(n0.Bytes() + 6, 5);
  o->CurrentFrame()->node = 0;
  o->Tick();
  EXPECT_EQ(o->Temps()[0], 6);
  // A breakpoint set after the node was decoded still stops it once.
  n0.SetBreakpoint(true);
  o->CurrentFrame()->node = 0;
  // One tick handles the breakpoint, clears it and still runs the node: 6 + 5 is 11.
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
  // The frame stands on node 1, a yield in the old tree and a multiplication by 10 in the new one.
  // After the drop the object takes up the replacement at that same node: 1 * 10 is 10, and the
  // tick then yields on node 2.
  o->DropTrees();
  o->Tick();
  EXPECT_EQ(o->Temps()[0], 10) << "node 1 of the new tree ran";
  EXPECT_EQ(o->CurrentFrame()->node, 2);
}

// What ticks of a tree left: every temp, where the top frame stands, the
// interpreter's counters and results.
struct TickOutcome {
  std::array<int16_t, kTempCount> temps{};
  int16_t error = 0;
  int32_t node = 0;
  int32_t frames = 0;
  int32_t iterations = 0;
  bool lastResult = false;
  int32_t lastTarget = 0;
  int breakpoints = 0;
  int32_t expressionsTimed = 0;
  // expressionsTimed is left out because the runs are meant to differ in it: 0 without a profiler,
  // more than 0 with one. A field added to the struct has to be added here by hand.
  bool operator==(const TickOutcome& o) const {
    return temps == o.temps && error == o.error && node == o.node && frames == o.frames &&
           iterations == o.iterations && lastResult == o.lastResult && lastTarget == o.lastTarget &&
           breakpoints == o.breakpoints;
  }
};

class DirectRuns : public SimFixture {
 protected:
  // The limit is static and outlives the test, so the 101 set in Ticked is put back for the tests
  // that follow.
  void TearDown() override { TreeZaz::SetIterationLimit(TreeZaz::kDefaultIterationLimit); }

  // Ticks tree 4096 of the text with a budget of 101 nodes; profiled, every primitive goes through the
  // object's dispatch to be timed, which runs no node directly.
  TickOutcome Ticked(const std::string& trees, int ticks, int breakpointNode, bool profiled) {
    Trees(trees);
    if (breakpointNode >= 0) behavior()->GetTree(4096).Node(breakpointNode).SetBreakpoint(true);
    YieldingObject* o = Run<YieldingObject>();
    // Adding an object raised the budget; each run has the same.
    TreeZaz::SetIterationLimit(101);
    PrimProfiler profiler(1, {}, [] { return uint64_t{0}; });
    if (profiled) o->SetProfiler(&profiler);
    for (int i = 0; i < ticks && o->GetErrorCode() == 0; ++i) o->Tick();
    TickOutcome out;
    std::copy_n(o->Temps(), kTempCount, out.temps.begin());
    out.error = o->GetErrorCode();
    out.node = o->CurrentFrame() != nullptr ? o->CurrentFrame()->node : -1;
    out.frames = o->FrameCount();
    out.iterations = o->IterationCount();
    out.lastResult = o->LastResult();
    out.lastTarget = o->LastTarget();
    out.breakpoints = o->breakpoints;
    if (const PrimProfiler::TickRecord* r = profiler.RecordOf(0)) {
      for (const PrimProfiler::Entry& e : r->entries) {
        if (e.opcode == kPrimExpression) out.expressionsTimed = e.calls;
      }
    }
    // profiler is a local, so the object has to let go of it before the return.
    o->SetProfiler(nullptr);
    return out;
  }
};

// Head shared by the cases, which add their nodes and the closing end. It declares one local, so
// local 1 is already out of range in the case that reads it.
const std::string kMainHead = "tree 4096 \"Main\"\n params 4\n locals 1\n";

TEST_F(DirectRuns, DirectAndDispatchedNodesEndAlike) {
  struct Case {
    const char* what;
    std::string trees;
    int ticks;
    int breakpointNode;
    int16_t error;
  };
  // The division case takes temp 0 from 3 down by 1 a round, so three divisions of 60 succeed and
  // the fourth finds 0. A target of 7 in a tree of two nodes gives kErrNoSuchNode, while 251 gives
  // kErrUndefinedTransition as a missing target does. In the case with a call, tree 4097 exits by
  // true or by false, which sends the caller on to node 1 or node 2.
  const Case cases[] = {
      {"a loop of expressions up to the node budget",
       kMainHead + "n0: " + Expr(kOwnerTemp, 0, 3, kOwnerLiteral, 1) + " -> n1 n1\n"
                   "n1: " + Expr(kOwnerTemp, 1, 3, kOwnerTemp, 0) + " -> n0 n0\nend\n",
       1, -1, kErrTooManyIterations},
      {"a division by zero on a later round",
       kMainHead + "n0: " + Expr(kOwnerTemp, 0, 5, kOwnerLiteral, 3) + " -> n1 n1\n"
                   "n1: " + Expr(kOwnerTemp, 2, 5, kOwnerLiteral, 60) + " -> n2 n2\n"
                   "n2: " + Expr(kOwnerTemp, 2, 7, kOwnerTemp, 0) + " -> n3 n3\n"
                   "n3: " + Expr(kOwnerTemp, 3, 3, kOwnerTemp, 2) + " -> n4 n4\n"
                   "n4: " + Expr(kOwnerTemp, 0, 4, kOwnerLiteral, 1) + " -> n1 n1\nend\n",
       1, -1, kErrDivideByZero},
      {"a false answer with no false target",
       kMainHead + "n0: " + Expr(kOwnerTemp, 0, 3, kOwnerLiteral, 4) + " -> n1 n1\n"
                   "n1: " + Expr(kOwnerTemp, 0, 0, kOwnerLiteral, 9) + " -> n0 undefined\nend\n",
       1, -1, kErrUndefinedTransition},
      {"a target past the last node",
       kMainHead + "n0: " + Expr(kOwnerTemp, 0, 3, kOwnerLiteral, 1) + " -> n1 n1\n"
                   "n1: " + Expr(kOwnerTemp, 1, 5, kOwnerLiteral, 2) + " -> 7 7\nend\n",
       1, -1, kErrNoSuchNode},
      {"a target no tree may have",
       kMainHead + "n0: " + Expr(kOwnerTemp, 0, 3, kOwnerLiteral, 1) + " -> 251 251\nend\n", 1, -1,
       kErrUndefinedTransition},
      {"a local the frame does not have, reached in a run",
       kMainHead + "n0: " + Expr(kOwnerLocal, 0, 5, kOwnerLiteral, 4) + " -> n1 n1\n"
                   "n1: " + Expr(kOwnerTemp, 0, 3, kOwnerLocal, 1) + " -> n0 n0\nend\n",
       1, -1, kErrStackNumberOutOfRange},
      {"returns to the caller's targets, a yield between rounds",
       kMainHead + "n0: 4097 -> n1 n2\n"
                   "n1: " + Expr(kOwnerTemp, 4, 3, kOwnerLiteral, 1) + " -> n3 n3\n"
                   "n2: " + Expr(kOwnerTemp, 5, 3, kOwnerLiteral, 1) + " -> n3 n3\n"
                   "n3: 39 -> n0 n0\nend\n"
                   "tree 4097 \"Odd\"\n"
                   "n0: " + Expr(kOwnerTemp, 0, 3, kOwnerLiteral, 1) + " -> n1 n1\n"
                   "n1: " + Expr(kOwnerTemp, 1, 5, kOwnerTemp, 0) + " -> n2 n2\n"
                   "n2: " + Expr(kOwnerTemp, 1, 12, kOwnerLiteral, 2) + " -> n3 n3\n"
                   "n3: " + Expr(kOwnerTemp, 1, 2, kOwnerLiteral, 1) + " -> true false\nend\n",
       5, -1, 0},
      {"a breakpoint on a node a run reaches",
       kMainHead + "n0: " + Expr(kOwnerTemp, 0, 3, kOwnerLiteral, 1) + " -> n1 n1\n"
                   "n1: " + Expr(kOwnerTemp, 1, 3, kOwnerTemp, 0) + " -> n2 n2\n"
                   "n2: 39 -> n0 n0\nend\n",
       3, 1, 0},
      {"a side read the general way between direct nodes",
       kMainHead + "n0: " + Expr(kOwnerTemp, 0, 3, kOwnerLiteral, 2) + " -> n1 n1\n"
                   "n1: " + Expr(kOwnerMyAttribute, 1, 3, kOwnerTemp, 0) + " -> n2 n2\n"
                   "n2: " + Expr(kOwnerTemp, 1, 5, kOwnerMyAttribute, 1) + " -> n3 n3\n"
                   "n3: " + Expr(kOwnerTemp, 2, 11, kOwnerLiteral, 3) + " -> n0 n4\n"
                   "n4: 39 -> n4 n4\nend\n",
       2, -1, 0},
  };
  for (const Case& c : cases) {
    const TickOutcome direct = Ticked(c.trees, c.ticks, c.breakpointNode, false);
    const TickOutcome dispatched = Ticked(c.trees, c.ticks, c.breakpointNode, true);
    EXPECT_EQ(direct.error, c.error) << c.what;
    EXPECT_TRUE(direct == dispatched) << c.what << ": node " << direct.node << " / " << dispatched.node
                                      << ", iterations " << direct.iterations << " / " << dispatched.iterations
                                      << ", temp 0 " << direct.temps[0] << " / " << dispatched.temps[0];
    EXPECT_EQ(direct.expressionsTimed, 0) << c.what;
    EXPECT_GT(dispatched.expressionsTimed, 0) << c.what << ": a profiled object times every expression";
  }
}

TEST_F(DirectRuns, ALoopOfExpressionsCountsEveryNode) {
  // 100 nodes run; the 101st is refused before it runs.
  const TickOutcome out =
      Ticked(kMainHead + "n0: " + Expr(kOwnerTemp, 0, 3, kOwnerLiteral, 1) + " -> n1 n1\n"
                         "n1: " + Expr(kOwnerTemp, 1, 3, kOwnerTemp, 0) + " -> n0 n0\nend\n",
             1, -1, false);
  EXPECT_EQ(out.error, kErrTooManyIterations);
  // The nodes take turns, so 100 steps are 50 of each. Node 0 adds 1 to temp 0 and node 1 adds
  // temp 0 to temp 1: 1 + 2 + ... + 50 is 1275.
  EXPECT_EQ(out.temps[0], 50);
  EXPECT_EQ(out.temps[1], 50 * 51 / 2);
  // After node 1 has run for the 50th time the frame stands on node 0, the node that was refused.
  // The refusal is counted as well, hence 101 iterations.
  EXPECT_EQ(out.node, 0);
  EXPECT_EQ(out.iterations, 101);
}

TEST_F(DirectRuns, ABreakpointOrAnEditOnANodeARunReachesIsSeen) {
  Trees(kMainHead + "n0: " + Expr(kOwnerTemp, 0, 3, kOwnerLiteral, 1) + " -> n1 n1\n"
                    "n1: " + Expr(kOwnerTemp, 1, 3, kOwnerLiteral, 1) + " -> n2 n2\n"
                    "n2: 39 -> n0 n0\nend\n");
  YieldingObject* o = Run<YieldingObject>();
  o->Tick();
  TreeNode n1 = behavior()->GetTree(4096).Node(1);
  // The tick starts on node 0 and meets the breakpoint on its second node, so a check made just at
  // the start of a run would miss it.
  n1.SetBreakpoint(true);
  o->CurrentFrame()->node = 0;
  o->Tick();
  EXPECT_EQ(o->breakpoints, 1);
  EXPECT_FALSE(n1.HasBreakpoint());
  EXPECT_EQ(o->Temps()[1], 2) << "the node runs after its breakpoint";
  // Node 1 now adds 5: the run from node 0 reads the edited bytes.
  StoreU16(n1.Bytes() + 6, 5);
  o->CurrentFrame()->node = 0;
  o->Tick();
  // Third pass: temp 0 goes from 2 to 3, and temp 1 from 2 to 2 + 5 = 7.
  EXPECT_EQ(o->Temps()[0], 3);
  EXPECT_EQ(o->Temps()[1], 7);
  EXPECT_EQ(o->CurrentFrame()->node, 2);
}

}  // namespace
