/*
 * Carries out the tree nodes that ask about other objects: how far and which way one lies, which
 * suits a function best, which comes next in a series, and whether one has a given type. The
 * primitives read their operands from the node and find the objects through variables of me, the
 * frame's stack object or the module's list. Answers go to a temp, a variable or the stack object,
 * or are just the returned kPrimTrue or kPrimFalse. Bad operands go to RaiseObjectError, and the
 * code after such a call relies on it not returning. A series keeps no state here: the iterator's
 * last id is its only position.
 */
#include "simulation/ObjectQueryPrimitives.h"

#include <cmath>
#include <numbers>

#include "gamedata/Careers.h"
#include "gamedata/ObjectDefinition.h"
#include "simulation/ObjectModule.h"
#include "simulation/PrimitiveOperands.h"
#include "simulation/NodeVariables.h"
#include "simulation/cXObject.h"

namespace tova {

namespace {

// My data word that carries a candidate's rating through its check tree.
constexpr int32_t kDataCandidateRating = 66;
constexpr int32_t kDataSearchGroup = 59;
// Either bit in an object's flags word rules it out in FindBestObjectForFunction.
constexpr int16_t kFlagsNotACandidate = 0x20 | 0x200;

cXObject* Object(cXObject& me, int16_t id) { return me.GetModule() ? me.GetModule()->GetObjectById(id) : nullptr; }

cXObject* RequireObject(cXObject& me, int16_t id, int16_t code) {
  cXObject* o = Object(me, id);
  if (o == nullptr) RaiseObjectError(code);
  return o;
}

// A function kind's rating word (-1: the fixed rating 50) and its function
// table entry; false for kinds without one.
bool FunctionKind(int32_t kind, int32_t& ratingWord, int32_t& entry) {
  struct Row {
    int32_t kind, word, entry;
  };
  // Kinds 4, 5 and 9 have no row, so a search for them fails at once. Kind 0 rates by data word 31
  // and uses function entry 18; kind 8 has no rating word and takes the fixed rating.
  static constexpr Row kRows[] = {{0, 31, 18}, {1, 32, 19}, {2, 33, 20},  {3, 36, 21},  {6, 37, 24},  {7, 38, 25},
                                  {8, -1, 26}, {10, 61, 14}, {11, 39, 28}, {12, 64, 16}, {13, 65, 17}, {14, 15, 29}};
  for (const Row& r : kRows) {
    if (r.kind == kind) {
      ratingWord = r.word;
      entry = r.entry;
      return true;
    }
  }
  return false;
}

// The next object in list order after current (the first for none) that
// passes the test; 0 when none follows.
template <class Test>
int16_t NextInList(cXObject& me, int16_t current, Test test) {
  ObjectModule* module = me.GetModule();
  if (module == nullptr) return 0;
  cXObject* o = module->FirstObject();
  // Only the list position of current matters; it need not pass the test itself any more. If
  // objects 4 and 9 pass, in that order, 0 leads to 4, 4 to 9, and 9 to 0.
  if (current != 0) {
    cXObject* at = module->GetObjectById(current);
    // An iterator naming an object that is gone has nothing after it.
    if (at == nullptr) return 0;
    o = at->GetNext();
  }
  for (; o != nullptr; o = o->GetNext()) {
    if (test(*o)) return o->GetId();
  }
  return 0;
}

// The entry after current in ids (the first for 0); 0 when none follows.
int16_t NextInIds(const std::vector<int16_t>& ids, int16_t current, bool (*keep)(int16_t, const void*) = nullptr,
                  const void* context = nullptr) {
  size_t i = 0;
  // The position is found again by value on each call, so the ids must be unique: in 3, 5, 3, 7
  // the second 3 would lead back to 5 and 7 would never be reached. An id no longer in the list
  // ends the series.
  if (current != 0) {
    while (i < ids.size() && ids[i] != current) ++i;
    if (i == ids.size()) return 0;
    ++i;
  }
  for (; i < ids.size(); ++i) {
    if (keep == nullptr || keep(ids[i], context)) return ids[i];
  }
  return 0;
}

}  // namespace

// Gives one of eight directions, 0 to 7. Two equal points have no direction and give 0, which is
// also the answer for a point straight towards -x.
int32_t OctantDirection(FinePoint from, FinePoint to) {
  const double dx = to.x - from.x;
  const double dy = to.y - from.y;
  if (dx == 0 && dy == 0) return 0;
  // Grid direction 4 is +x and the directions turn from +x towards -y.
  const long sector = std::lround(std::atan2(dy, dx) / (std::numbers::pi / 4));
  // sector runs from -4 to 4, so the result needs wrapping. Straight towards -y the angle is a
  // quarter turn back, sector is -2 and the direction is 6; straight towards -x sector is 4 and
  // the direction 0.
  return static_cast<int32_t>(((4 - sector) % 8 + 8) % 8);
}

// Measures from me unless the node names another object, and always to the frame's stack object.
// The temp index is checked before anything is looked up, as it is used to index the temps
// directly.
int32_t ObjectQueryPrimitives::GetDistanceTo(cXObject& me, TreeStackFrame& frame, TreeNode node) {
  const int32_t temp = node.Operand(0);
  if (temp < 0 || temp >= kTempCount) RaiseObjectError(kErrTempOutOfRange);
  int16_t fromId = me.GetData(kDataOwnId);
  if (DistanceNamesFrom(node)) {
    const NodeVariable named = DistanceFrom(node);
    fromId = me.EvaluateVariable(named.owner, named.index, nullptr, nullptr);
  }
  cXObject* from = RequireObject(me, fromId, kErrNoSuchObject);
  cXObject* to = RequireObject(me, frame.stackObject, kErrNoSuchObject);
  // The fraction is cut off, not rounded: a distance of 2.8 is stored as 2.
  me.Temps()[temp] = static_cast<int16_t>(std::trunc(from->DistanceTo(*to)));
  return kPrimTrue;
}

int32_t ObjectQueryPrimitives::GetDirectionTo(cXObject& me, TreeStackFrame& frame, TreeNode node) {
  int16_t fromId = me.GetData(kDataOwnId);
  if (DirectionNamesFrom(node)) {
    const NodeVariable named = DirectionFrom(node);
    fromId = me.EvaluateVariable(named.owner, named.index, nullptr, nullptr);
  }
  cXObject* from = RequireObject(me, fromId, kErrNoSuchObject);
  cXObject* to = RequireObject(me, frame.stackObject, kErrNoStackObject);
  int16_t* address = nullptr;
  float* motive = nullptr;
  const NodeVariable target = DirectionTarget(node);
  // A variable can be backed by a 16-bit word or by a float motive, so both addresses are asked
  // for and whichever comes back is written. If neither does, the variable cannot be written and
  // an error is raised.
  me.EvaluateVariable(target.owner, target.index, &address, &motive);
  const int32_t direction = OctantDirection(from->GetPosition(), to->GetPosition()) % 8;
  if (address != nullptr) {
    *address = static_cast<int16_t>(direction);
  } else if (motive != nullptr) {
    *motive = static_cast<float>(direction);
  } else {
    RaiseObjectError(kErrReadOnlyWrite);
  }
  return kPrimTrue;
}

// Scores every object that has the wanted function and puts the best one's id into the stack
// object. If none qualifies the stack object is left as it was and the result is kPrimFalse.
int32_t ObjectQueryPrimitives::FindBestObjectForFunction(cXObject& me, TreeStackFrame&, TreeNode node) {
  int32_t ratingWord = 0;
  int32_t entry = 0;
  if (!FunctionKind(node.Operand(0), ratingWord, entry)) return kPrimFalse;
  ObjectModule* module = me.GetModule();
  if (module == nullptr) return kPrimFalse;
  // The frame may move while check trees run on me: only its index is kept.
  const int32_t frameIndex = me.FrameCount() - 1;
  int16_t best = 0;
  float bestScore = 0;
  std::vector<int16_t> candidates;
  // Check trees run during the search and may add or remove objects, so the ids are copied first
  // and each is looked up again when its turn comes.
  for (cXObject* o = module->FirstObject(); o != nullptr; o = o->GetNext()) candidates.push_back(o->GetId());
  for (int16_t id : candidates) {
    cXObject* o = module->GetObjectById(id);
    ObjectDefinition* definition = o ? o->GetDefinition() : nullptr;
    if (definition == nullptr) continue;
    if ((o->GetData(kDataFlags) & kFlagsNotACandidate) != 0 || o->GetData(kDataIdleCountdown) > 0) continue;
    const auto& entries = definition->GetFunctionTable().Entries();
    // The table may be shorter than the entry asked for, and a tree id of 0 means the object does
    // not offer this function.
    if (entry >= static_cast<int32_t>(entries.size()) || entries[static_cast<size_t>(entry)].treeId == 0) continue;
    const int16_t rating = ratingWord < 0 ? int16_t{50} : o->GetData(ratingWord);
    if (rating == 0) continue;
    // The rating passes through me's data so that the check tree can change it. The score below
    // reads it back from there, and a tree that sets it to 0 rejects the candidate just as a false
    // result does.
    me.SetData(kDataCandidateRating, rating);
    const int16_t checkTree = entries[static_cast<size_t>(entry)].companionId;
    if (checkTree != 0) {
      const bool accepted = me.RunTree(o->GetBehavior(), id, checkTree, nullptr);
      if (!accepted || me.GetData(kDataCandidateRating) == 0) continue;
      // The check tree may have removed the candidate, so the old pointer must not be used after
      // it.
      o = module->GetObjectById(id);
      if (o == nullptr) continue;
    }
    // Each unit of distance costs 3 points: rating 50 at distance 10 scores 20. Rating 20 at the
    // same distance would give -10 and is raised to 1, so a distant candidate can still win when
    // nothing better exists. On a tie the one earlier in the list stays.
    const float score = std::max(1.0f, me.GetData(kDataCandidateRating) - 3.0f * me.DistanceTo(*o));
    if (best == 0 || score > bestScore) {
      best = id;
      bestScore = score;
    }
  }
  if (best == 0) return kPrimFalse;
  me.FrameAt(frameIndex)->stackObject = best;
  return kPrimTrue;
}

// Moves an iterator variable one step along the series that the low seven bits of operand byte 4
// select. The variable is both the position read and the place written, so it must have an
// address. At the end it receives 0, from which the list and id series start over on the next
// call.
int32_t ObjectQueryPrimitives::SetToNext(cXObject& me, TreeStackFrame& frame, TreeNode node) {
  const uint8_t byte4 = NodeOperandByte(node, 4);
  const int32_t kind = byte4 & 0x7F;
  const NodeVariable named = NextIterator(node);
  int16_t* iterator = nullptr;
  me.EvaluateVariable(named.owner, named.index, &iterator, nullptr);
  if (iterator == nullptr) RaiseObjectError(kErrReadOnlyWrite);
  if (kind >= 12) RaiseObjectError(kErrBadIteratorKind);
  const int16_t next = NextId(me, frame, node, kind, *iterator);
  // The stack object id may be the iterator: write it through the frame
  // the primitive runs in.
  *iterator = next;
  return next != 0 ? kPrimTrue : kPrimFalse;
}

// Finds the id that follows current for each kind, or 0. Most kinds walk a list to its end, but
// kind 3 jumps to the group's lead and kind 8 goes round in a circle, so a loop over kind 8 cannot
// wait for 0.
int16_t ObjectQueryPrimitives::NextId(cXObject& me, TreeStackFrame& frame, TreeNode node, int32_t kind,
                                      int16_t current) {
  switch (kind) {
    case 0: return NextInList(me, current, [](cXObject&) { return true; });
    case 1: return NextInList(me, current, [](cXObject& o) { return o.IsPerson(); });
    case 2: return NextInList(me, current, [](cXObject& o) { return !o.IsPerson(); });
    case 3: {
      cXObject* o = Object(me, current);
      if (o == nullptr || !o->IsGroupPart()) return 0;
      std::vector<cXObject*> group;
      o->GetGroup(group);
      return group.empty() ? int16_t{0} : group.front()->GetId();
    }
    case 4: {
      const uint32_t guid = NodeOperandGuid(node, 0);
      return NextInList(me, current, [guid](cXObject& o) { return o.GetDefinition() && o.GetDefinition()->GetGUID() == guid; });
    }
    case 5:
      return neighbours_ ? NextInIds(neighbours_->NeighbourIds(), current) : int16_t{0};
    case 6: {
      // The group to look for is the frame's first parameter, so a frame without parameters is an
      // error here.
      if (frame.paramCount == 0) RaiseObjectError(kErrStackNumberOutOfRange);
      const int16_t wanted = frame.Params()[0];
      return NextInList(me, current, [wanted](cXObject& o) { return o.GetData(kDataSearchGroup) == wanted; });
    }
    case 7: {
      if (neighbours_ == nullptr) return 0;
      // NextInIds takes a plain function pointer, which cannot carry captures; the list and the
      // wanted GUID therefore travel through the context pointer.
      struct Context {
        iNeighbourList* list;
        uint32_t guid;
      } context{neighbours_, NodeOperandGuid(node, 0)};
      return NextInIds(neighbours_->NeighbourIds(), current,
                       [](int16_t id, const void* c) {
                         const auto* ctx = static_cast<const Context*>(c);
                         return ctx->list->NeighbourGuid(id) == ctx->guid;
                       },
                       &context);
    }
    case 8: {
      cXObject* o = Object(me, current);
      if (o == nullptr || !o->IsOnLot() || me.GetModule() == nullptr) return 0;
      std::vector<cXObject*> here;
      me.GetModule()->ObjectsInCell(o->GetTile(), here);
      if (here.empty()) return 0;
      for (size_t i = 0; i < here.size(); ++i) {
        // Wraps round: with 5, 8 and 2 in the cell, 2 leads back to 5, and an object alone in its
        // cell leads to itself.
        if (here[i] == o) return here[(i + 1) % here.size()]->GetId();
      }
      return here.front()->GetId();
    }
    case 9: return NextAroundCentre(me, frame, node, current);
    case 10: {
      std::vector<int16_t> ids;
      for (const cCareer& c : CareerList::Instance().Careers()) ids.push_back(static_cast<int16_t>(c.id));
      return NextInIds(ids, current);
    }
    case 11:
      return neighbours_ ? NextInIds(neighbours_->IdList(), current) : int16_t{0};
    default: return 0;
  }
}

// Visits the four tiles beside the centre in the order y + 1, x + 1, y - 1, x - 1, and answers the
// first object found in the centre's room. The centre is named by a local of the frame, whose
// index is checked first.
int16_t ObjectQueryPrimitives::NextAroundCentre(cXObject& me, TreeStackFrame& frame, TreeNode node, int16_t current) {
  const int32_t local = NodeOperandByte(node, 6);
  if (local >= frame.localCount) RaiseObjectError(kErrStackNumberOutOfRange);
  cXObject* centre = RequireObject(me, frame.Locals()[local], kErrNoParameter);
  ObjectModule* module = me.GetModule();
  iLotWorld* world = module ? module->GetWorld() : nullptr;
  if (world == nullptr || !centre->IsOnLot()) return 0;
  static constexpr int8_t kOffsets[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};  // (y, x)
  const TileLocation middle = centre->GetTile();
  int32_t start = 0;
  if (cXObject* at = Object(me, current)) {
    const TileLocation tile = at->GetTile();
    const int32_t dy = tile.y - middle.y;
    const int32_t dx = tile.x - middle.x;
    // The place in the round is worked out from where current stands now. An object at y + 1 was
    // offset 0, so the search goes on at 1; one at x + 1 goes on at 2. An object at x - 1 was the
    // last, and one on the centre tile itself also ends the round.
    if (dy > 0) {
      start = 1;
    } else if (dy < 0) {
      start = 3;
    } else if (dx > 0) {
      start = 2;
    } else {
      return 0;
    }
  }
  const int16_t room = centre->GetData(kDataRoom);
  for (int32_t i = start; i < 4; ++i) {
    const TileLocation tile = middle + TileLocation{kOffsets[i][0], kOffsets[i][1], 0};
    if (tile.IsOnBorder(world->GetSize())) continue;
    cXObject* there = module->GetObjectById(world->GetObjectIdAt(tile));
    // Empty neighbours and those in another room are skipped, so an object just behind a room
    // boundary is not reported.
    if (there != nullptr && there->GetData(kDataRoom) == room) return there->GetId();
  }
  return 0;
}

int32_t ObjectQueryPrimitives::TestObjectType(cXObject& me, TreeStackFrame&, TreeNode node) {
  const NodeVariable tested = TestedObject(node);
  const int16_t id = me.EvaluateVariable(tested.owner, tested.index, nullptr, nullptr);
  cXObject* o = RequireObject(me, id, kErrNoSuchObject);
  const uint32_t guid = NodeOperandGuid(node, 0);
  ObjectDefinition* definition = o->GetDefinition();
  if (definition == nullptr) return kPrimFalse;
  if (definition->GetGUID() == guid) return kPrimTrue;
  // An object also matches by its master definition's GUID, so a part can be recognised by the
  // type of the whole.
  ObjectDefinition* master = definition->GetMasterDefinition();
  return master != nullptr && master->GetGUID() == guid ? kPrimTrue : kPrimFalse;
}

}  // namespace tova
