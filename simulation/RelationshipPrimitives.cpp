/*
 * Moves single relationship values between keyed lists and a tree's variables. Parties decides who
 * owns the relationship and whom it is about, Reach checks or grows the list, and the primitive
 * then copies one value either way. Two people use the neighbour records, keyed by neighbour id;
 * other pairs found as objects use the owner's own arrays, keyed by object id. The relationship is
 * one-way: swapping owner and other leads to a different list and key.
 */
#include "simulation/RelationshipPrimitives.h"

#include <functional>

#include "resfile/KeyedArrayList.h"
#include "simulation/ObjectModule.h"
#include "simulation/PrimitiveOperands.h"
#include "simulation/NodeVariables.h"
#include "simulation/cXObject.h"

namespace tova {

namespace {

cXObject* RequireObject(cXObject& me, int16_t id) {
  cXObject* o = me.GetModule() ? me.GetModule()->GetObjectById(id) : nullptr;
  if (o == nullptr) RaiseObjectError(kErrNoStackObject);
  return o;
}

int16_t Parameter0(TreeStackFrame& frame) {
  if (frame.paramCount == 0) RaiseObjectError(kErrStackNumberOutOfRange);
  return frame.Params()[0];
}

}  // namespace

RelationshipPrimitives::Holder RelationshipPrimitives::FindRecords(int16_t ownerNeighbour, int16_t otherNeighbour) {
  KeyedArrayList* list = records_ ? records_->RelationshipsOf(ownerNeighbour) : nullptr;
  // The other neighbour's list is fetched only to prove that it exists. When records_ is null the
  // list is null too, and the || stops before records_ is used again.
  if (list == nullptr || (records_->RelationshipsOf(otherNeighbour) == nullptr)) RaiseObjectError(kErrNoStackObject);
  return {list, otherNeighbour};
}

RelationshipPrimitives::Holder RelationshipPrimitives::Find(cXObject& me, cXObject* owner, cXObject* other) {
  if (owner->IsPerson() && other->IsPerson()) {
    // A relationship between two neighbours: the module refreshes the
    // neighbourhood's view of the lot's people.
    if (me.GetModule() != nullptr) me.GetModule()->OnRelationshipChanged();
    return FindRecords(owner->GetNeighbourId(), other->GetNeighbourId());
  }
  return {&owner->KeyedArrays(), other->GetId()};
}

// The return value tells whether the variable can be used; result is the primitive's answer when
// it cannot. With size 2 and variable 4, the strict flag gives false, otherwise the list is asked
// to grow to 5. If it stays too short, the primitive answers true without copying anything.
bool RelationshipPrimitives::Reach(const Holder& h, int32_t variable, bool failIfTooSmall, bool& result) {
  if (variable < h.list->GetSize(h.key)) return true;
  if (failIfTooSmall) {
    result = false;
    return false;
  }
  h.list->SetSize(h.key, variable + 1);
  result = true;
  return variable < h.list->GetSize(h.key);
}

// In Relationship the third party owns at whose 2 and the stack object at 3; StackRelationship
// passes false for thirdOwnsAtTwo, which reverses the two.
RelationshipPrimitives::Holder RelationshipPrimitives::Parties(cXObject& me, TreeStackFrame& frame, int32_t whose,
                                                               bool byNeighbour, bool thirdOwnsAtTwo,
                                                               const std::function<int16_t()>& third) {
  if (whose > 3) RaiseObjectError(kErrNoStackObject);
  // Whose 0 and 1 pair me with the stack object; 2 and 3 the stack object
  // with a third party, in the order the primitive gives.
  const bool thirdFirst = (whose == 2) == thirdOwnsAtTwo;
  // Here the stack object and third-party numbers are used directly as neighbour ids, without
  // looking up an object.
  if (byNeighbour) {
    const int16_t stackId = frame.stackObject;
    if (whose <= 1 && !me.IsPerson()) RaiseObjectError(kErrNotAPerson);
    Holder h;
    if (whose == 0) {
      h = FindRecords(me.GetNeighbourId(), stackId);
    } else if (whose == 1) {
      h = FindRecords(stackId, me.GetNeighbourId());
    } else {
      // The third party is read only for whose 2 and 3, so other nodes do not fail over a missing
      // parameter or local.
      const int16_t other = third();
      h = thirdFirst ? FindRecords(other, stackId) : FindRecords(stackId, other);
    }
    if (me.GetModule() != nullptr) me.GetModule()->OnRelationshipChanged();
    return h;
  }
  cXObject* stack = RequireObject(me, frame.stackObject);
  if (whose == 0) return Find(me, &me, stack);
  if (whose == 1) return Find(me, stack, &me);
  cXObject* other = RequireObject(me, third());
  return thirdFirst ? Find(me, other, stack) : Find(me, stack, other);
}

int32_t RelationshipPrimitives::Relationship(cXObject& me, TreeStackFrame& frame, TreeNode node) {
  const bool write = NodeOperandByte(node, 0) != 0;
  const int32_t variable = NodeOperandByte(node, 1);
  const int32_t parameter = NodeOperandByte(node, 2);
  const uint8_t flags = NodeOperandByte(node, 4);
  const Holder h = Parties(me, frame, NodeOperandByte(node, 3), (flags & 2) != 0, true,
                           [&frame] { return Parameter0(frame); });
  bool result = true;
  if (!Reach(h, variable, (flags & 1) != 0, result)) return result ? kPrimTrue : kPrimFalse;
  // The parameter must be one the frame has.
  if (parameter >= frame.paramCount) RaiseObjectError(kErrStackNumberOutOfRange);
  // A reference, so a read from the list lands in the frame's own parameter.
  int16_t& p = frame.Params()[parameter];
  if (write) {
    h.list->SetValue(h.key, variable, p);
  } else {
    p = static_cast<int16_t>(h.list->GetValue(h.key, variable));
  }
  return kPrimTrue;
}

// Byte 0 is the variable, byte 1 whose, byte 2 the flags and byte 3 the local holding the third
// party's id. Flag 4 copies the named variable into the list; without it the list value goes to
// the variable.
int32_t RelationshipPrimitives::StackRelationship(cXObject& me, TreeStackFrame& frame, TreeNode node) {
  const int32_t variable = NodeOperandByte(node, 0);
  const uint8_t flags = NodeOperandByte(node, 2);
  const Holder h = Parties(me, frame, NodeOperandByte(node, 1), (flags & 2) != 0, false, [&] {
    const int32_t local = NodeOperandByte(node, 3);
    if (local >= frame.localCount) RaiseObjectError(kErrLocalOutOfRange);
    return frame.Locals()[local];
  });
  bool result = true;
  if (!Reach(h, variable, (flags & 1) != 0, result)) return result ? kPrimTrue : kPrimFalse;
  int16_t* address = nullptr;
  const NodeVariable named = RelationshipValue(node);
  const int16_t value = me.EvaluateVariable(named.owner, named.index, &address, nullptr);
  if ((flags & 4) != 0) {
    h.list->SetValue(h.key, variable, value);
  } else {
    // A variable without an address can supply a value but not receive one, so only this direction
    // needs the check.
    if (address == nullptr) RaiseObjectError(kErrReadOnlyWrite);
    *address = static_cast<int16_t>(h.list->GetValue(h.key, variable));
  }
  return kPrimTrue;
}

}  // namespace tova
