#pragma once
// The animations an object file's own interactions play with its objects.
// A person doing one runs its tree with the object as the tree's stack
// object, and the animate primitive finds a stack object's animation by
// number in that object's file: 'STR#' 129 for a grown-up, 130 for a child.
// A table taken out, or its entry blanked, leaves her playing nothing where
// the file means a pose (she never lies down on the bed), so the start-up
// check tells the file instead.
//
// Only what is sure is judged: an animation of the stack object, by a
// number the node holds, in a tree of the file's own that one of its
// interactions runs (or that such a tree calls), reached from the tree's
// start through no node that may change the stack object. A primitive not
// known to keep it ends the walk along that way. A file that keeps no
// animation table at all was made without them, and is not judged.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "gamedata/BehaviorTree.h"
#include "resfile/iResFile.h"

namespace tova {

class CheckLines;

class AnimationUses {
 public:
  // Who runs an interaction, as its entry's flags offer it.
  enum Ages : unsigned { kGrownUps = 1, kChildren = 2 };
  // The file's trees an interaction runs with its object on the stack, and
  // for whom.
  using Runs = std::map<int32_t, unsigned>;

  // Whether the file keeps any animation table: only then are its trees
  // judged, and worth taking.
  static bool HoldsTables(iResFile& file);
  // Takes what one of the file's own runnable trees does, node by node (a
  // tree that neither animates nor calls is left out: it needs nothing).
  void AddTree(ResId id, const std::string& label, const TreeView& tree);

  // The ages an interaction entry with these flags is offered to (none
  // for an entry only trees push).
  static unsigned OfferedTo(int32_t entryFlags);

  // Tells each animation the runs play that `file`'s tables do not name,
  // once per node and table: "'BHAV' 4099 (Bed: sleep) at node 7 plays a
  // grown-up's animation 1 from 'STR#' 129, which the file does not hold".
  void TellMissing(iResFile& file, const Runs& runs, CheckLines& lines) const;

 private:
  enum class Does : uint8_t { kKeeps, kChanges, kCalls, kAnimates };
  struct Node {
    Does does = Does::kChanges;
    int32_t number = 0;  // the tree called, or the animation's number
    uint8_t next[2] = {kTargetUndefined, kTargetUndefined};
  };
  struct Tree {
    std::string label;
    bool startsAnywhere = false;  // its start node is the caller's to say
    std::vector<Node> nodes;
  };
  static Node Read(const TreeNode& node);

  std::map<int32_t, Tree> trees_;
};

}  // namespace tova
