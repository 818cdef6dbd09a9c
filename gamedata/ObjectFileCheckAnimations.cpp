#include "gamedata/ObjectFileCheckAnimations.h"

#include <memory>
#include <utility>

#include "framework/PrintableText.h"
#include "gamedata/AnimTable.h"
#include "gamedata/Behavior.h"
#include "gamedata/ObjectFileCheck.h"
#include "resfile/ResRecordNames.h"
#include "resfile/ResUtil.h"

namespace tova {

namespace {

// The primitives as the interpreter numbers them: the expression and the
// animate primitive, read here, and the variable owner that is the
// running frame's stack object.
constexpr uint16_t kExpressionPrimitive = 2;
constexpr uint16_t kAnimatePrimitive = 44;
constexpr int8_t kStackObjectIdOwner = 10;
// The animate primitive's operands: its number, where the table is (0:
// the stack object's), and the flag that takes the number from a
// parameter instead.
constexpr int kAnimateSourceByte = 2;
constexpr int kAnimateFlagsByte = 4;
constexpr uint8_t kAnimateNumberInParameter = 4;
// A tree of this type starts at the node its caller names.
constexpr uint8_t kTreeStartsAnywhere = 4;

// The primitives that never write the running frame's stack object: they
// read it, or run trees in frames of their own. (Any other may: a search
// that leaves what it found there, a creation, a variable written, the
// expression when its left side is the stack object.)
bool KeepsStackObject(uint16_t opcode) {
  switch (opcode) {
    case 0:   // sleep
    case 4:   // grab
    case 5:   // drop
    case 6:   // change suit
    case 7:   // refresh
    case 15:  // breakpoint
    case 17:  // idle for input
    case 20:  // run a functional tree
    case 21:  // show string
    case 22:  // look towards
    case 23:  // play sound
    case 25:  // alter budget
    case 27:  // go to relative position
    case 28:  // call a named tree
    case 29:  // set motive change
    case 34:  // highlight interface
    case 35:  // show the stack object
    case 41:  // set balloon
    case 45:  // go to routing slot
    case 46:  // snap
    case 47:  // reach
    case 48:  // stop sounds
    case 49:  // wake the stack object
    case 50:  // add menu interaction
      return true;
    default:
      return false;
  }
}

// The table a stack object's animation is read from, by who plays it.
struct AgeTable {
  AnimationUses::Ages age;
  ResId id;
  const char* whose;
};
constexpr AgeTable kAgeTables[] = {
    {AnimationUses::kGrownUps, 129, "a grown-up's"},
    {AnimationUses::kChildren, 130, "a child's"},
};

}  // namespace

AnimationUses::Node AnimationUses::Read(const TreeNode& node) {
  Node n;
  n.next[0] = node.TrueTarget();
  n.next[1] = node.FalseTarget();
  const uint16_t opcode = node.Opcode();
  const uint8_t* operands = node.Bytes() + 4;
  if (opcode >= kFirstTreeId) {
    n.does = Does::kCalls;
    n.number = opcode;
  } else if (opcode == kExpressionPrimitive) {
    n.does = static_cast<int8_t>(operands[6]) == kStackObjectIdOwner ? Does::kChanges : Does::kKeeps;
  } else if (opcode == kAnimatePrimitive) {
    n.does = Does::kKeeps;
    // Number 0 stops the animation and reads no table.
    if (operands[kAnimateSourceByte] == 0 && (operands[kAnimateFlagsByte] & kAnimateNumberInParameter) == 0 &&
        node.Operand(0) > 0) {
      n.does = Does::kAnimates;
      n.number = node.Operand(0);
    }
  } else {
    n.does = KeepsStackObject(opcode) ? Does::kKeeps : Does::kChanges;
  }
  return n;
}

bool AnimationUses::HoldsTables(iResFile& file) {
  for (ResId id = 129; id <= 132; ++id)
    if (HoldsRecord(file, kTypeSTR, id)) return true;
  return false;
}

void AnimationUses::AddTree(ResId id, const std::string& label, const TreeView& tree) {
  Tree t;
  t.label = label;
  t.startsAnywhere = tree.TreeType() == kTreeStartsAnywhere;
  bool needs = false;
  for (int n = 0; n < tree.NodeCount(); ++n) {
    t.nodes.push_back(Read(tree.Node(n)));
    needs = needs || t.nodes.back().does == Does::kAnimates || t.nodes.back().does == Does::kCalls;
  }
  if (needs) trees_[id] = std::move(t);
}

unsigned AnimationUses::OfferedTo(int32_t entryFlags) {
  constexpr int32_t kNotForChildren = 0x10, kNotForGrownUps = 0x40, kPushedOnly = 0x80;
  if ((entryFlags & kPushedOnly) != 0) return 0;
  return ((entryFlags & kNotForGrownUps) == 0 ? kGrownUps : 0u) | ((entryFlags & kNotForChildren) == 0 ? kChildren : 0u);
}

namespace {

// The nodes of a tree reached from its start with the stack object as the
// tree began: every way stops after a node that may change it.
template <typename Tree, typename Changes>
std::vector<bool> ReachedUnchanged(const Tree& tree, Changes changes) {
  std::vector<bool> reached(tree.nodes.size(), false);
  if (tree.nodes.empty()) return reached;
  std::vector<size_t> work = {0};
  reached[0] = true;
  while (!work.empty()) {
    const size_t n = work.back();
    work.pop_back();
    if (changes(tree.nodes[n])) continue;
    for (const uint8_t next : tree.nodes[n].next) {
      if (next < tree.nodes.size() && !reached[next]) {
        reached[next] = true;
        work.push_back(next);
      }
    }
  }
  return reached;
}

}  // namespace

void AnimationUses::TellMissing(iResFile& file, const Runs& runs, CheckLines& lines) const {
  if (runs.empty() || trees_.empty() || !HoldsTables(file)) return;

  // Each tree run with the object on the stack, for whom; a call from a
  // node reached unchanged runs its tree so too (a frame of its own starts
  // with its caller's stack object).
  const auto changes = [](const Node& n) { return n.does == Does::kChanges; };
  std::map<int32_t, std::vector<bool>> unchanged;
  Runs reached;
  std::vector<int32_t> work;
  const auto reach = [&](int32_t id, unsigned ages) {
    const auto t = trees_.find(id);
    if (ages == 0 || t == trees_.end() || t->second.startsAnywhere) return;
    unsigned& known = reached[id];
    if ((known | ages) == known) return;
    known |= ages;
    work.push_back(id);
  };
  for (const auto& [id, ages] : runs)
    if (Behavior::GetTreeIdScope(id) == kScopeOwn) reach(id, ages);
  while (!work.empty()) {
    const int32_t id = work.back();
    work.pop_back();
    const Tree& tree = trees_.at(id);
    auto [at, first] = unchanged.try_emplace(id);
    if (first) at->second = ReachedUnchanged(tree, changes);
    for (size_t n = 0; n < tree.nodes.size(); ++n)
      if (at->second[n] && tree.nodes[n].does == Does::kCalls && Behavior::GetTreeIdScope(tree.nodes[n].number) == kScopeOwn)
        reach(tree.nodes[n].number, reached[id]);
  }

  // Each table as the game reads it; null when the file does not hold it
  // whole.
  std::map<ResId, std::unique_ptr<AnimTable>> tables;
  const auto table = [&](ResId id) -> AnimTable* {
    auto [at, first] = tables.try_emplace(id);
    if (first) {
      at->second = std::make_unique<AnimTable>();
      if (at->second->LoadFromFile(&file, id, false) != 0) at->second.reset();
    }
    return at->second.get();
  };
  for (const auto& [id, ages] : reached) {
    const Tree& tree = trees_.at(id);
    const std::vector<bool>& from = unchanged.at(id);
    const std::string who = "'BHAV' " + std::to_string(id) + " (" + PrintableText(tree.label) + ")";
    for (size_t n = 0; n < tree.nodes.size(); ++n) {
      if (!from[n] || tree.nodes[n].does != Does::kAnimates) continue;
      const int32_t number = tree.nodes[n].number;
      for (const AgeTable& age : kAgeTables) {
        if ((ages & age.age) == 0) continue;
        const std::string plays = who + " at node " + std::to_string(n) + " plays " + age.whose + " animation " +
                                  std::to_string(number);
        const AnimTable* names = table(age.id);
        const char* name = names != nullptr ? names->GetString(number + 1) : nullptr;
        if (names == nullptr)
          lines.Tell("animations missing", plays + " from 'STR#' " + std::to_string(age.id) + ", which the file does not hold");
        else if (name == nullptr || *name == '\0')
          lines.Tell("animations missing", plays + ", which 'STR#' " + std::to_string(age.id) + " does not name");
      }
    }
  }
}

}  // namespace tova
