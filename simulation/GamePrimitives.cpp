/*
 * Carries out tree nodes that deal with the player, the budget and the interface: each method
 * decodes its node's operands, acts, and answers with a result code or raises an object error.
 * Texts come through FrameString and may have name tokens expanded before use. Simulator, people
 * and interface are reached through GameServices, where a pointer may be null and its step is then
 * left out. Results for the tree go into the acting object's Temps. ShowStackObject alone spreads
 * over several calls and keeps its progress in the frame's primitiveState.
 */
#include "simulation/GamePrimitives.h"

#include <algorithm>
#include <array>

#include "gamedata/CommandIds.h"
#include "gamedata/Commander.h"
#include "simulation/GameServices.h"
#include "simulation/NameTokens.h"
#include "simulation/NodeVariables.h"
#include "simulation/ObjectModule.h"
#include "simulation/PrimitiveOperands.h"
#include "simulation/TutorialEvents.h"
#include "simulation/cSimulator.h"
#include "simulation/cXObject.h"
#include "simulation/people/InteractionList.h"

namespace tova {

namespace {

// The motives the lowest-motive search sorts, in this order on ties.
constexpr std::array<int16_t, 8> kSearchedMotives{5, 6, 7, 8, 9, 13, 14, 15};

}  // namespace

// A frame without a behavior, a behavior without a file and a missing string all give the same
// empty text, so callers cannot tell them apart.
std::string GamePrimitives::FrameString(TreeStackFrame& frame, int16_t list, int32_t n) {
  ResourceSource* file = frame.behavior != nullptr ? frame.behavior->OwnFile() : nullptr;
  if (file == nullptr) return {};
  return file->GetString(list, n).value_or(std::string());
}

// The module holds one tutorial object at a time. Code 0 claims the place and succeeds again for
// the present holder; code 1 gives it up and fails for anyone but the holder.
int32_t GamePrimitives::Tutorial(cXObject& me, TreeStackFrame&, TreeNode node) {
  ObjectModule* module = me.GetModule();
  switch (NodeOperandByte(node, 0)) {
    case 0:
      if (module == nullptr) return kPrimFalse;
      if (module->GetTutorialObject() != nullptr && module->GetTutorialObject() != &me) return kPrimFalse;
      module->SetTutorialObject(&me);
      return kPrimTrue;
    case 1:
      if (module == nullptr || module->GetTutorialObject() != &me) return kPrimFalse;
      module->SetTutorialObject(nullptr);
      return kPrimTrue;
    default:
      RaiseObjectError(kErrBadTutorialCode);
  }
}

int32_t GamePrimitives::ShowString(cXObject& me, TreeStackFrame& frame, TreeNode node) {
  const std::string text = FrameString(frame, ShownStringTable(node), ShownStringNumber(node));
  // A missing text shows nothing but still answers true, so the tree goes on.
  if (!text.empty()) {
    const std::string name = me.GetDefinition() != nullptr ? me.GetDefinition()->GetName() : std::string();
    // Receivers copy the text: it lives only as long as the broadcast.
    const std::string shown = name + " : " + text;
    Broadcast(cmd::kShowString, reinterpret_cast<intptr_t>(shown.c_str()));
  }
  return kPrimTrue;
}

// A positive amount is an expense and a negative one is income. With funds of 30, an amount of 50
// answers false; with flag bit 1 set it becomes -50, passes and is recorded as -50.
int32_t GamePrimitives::AlterBudget(cXObject& me, TreeStackFrame&, TreeNode node) {
  const NodeVariable budget = BudgetAmount(node);
  int32_t amount = me.EvaluateVariable(budget.owner, budget.index, nullptr, nullptr);
  const int32_t type = NodeOperandByte(node, 6);
  const int32_t flags = NodeOperandByte(node, 7);
  if (type > 7) RaiseObjectError(kErrBadExpenseType);
  if (flags & 2) amount = -amount;
  cSimulator* sim = GameServices::Get().simulator;
  // Without a simulator the funds count as 0, so any positive amount is refused.
  const int32_t funds = sim != nullptr ? sim->GetFunds() : 0;
  // An amount of 0 is tested too, so it fails when the funds are below zero.
  if (amount >= 0 && funds < amount) return kPrimFalse;
  // Flag bit 0 only asks whether the amount can be met; nothing is recorded.
  if (flags & 1) return kPrimTrue;
  if (sim != nullptr) sim->AddToStatistic(type, amount);
  return kPrimTrue;
}

// Operand 2 picks the person: 1 takes the stack object, 2 is an error, and other values take the
// acting object.
int32_t GamePrimitives::FindLowestMotives(cXObject& me, TreeStackFrame& frame, TreeNode node) {
  const int16_t whose = node.Operand(2);
  if (whose == 2) RaiseObjectError(kErrNotFromStackObject);
  cXObject* person = &me;
  if (whose == 1) {
    person = me.GetModule() != nullptr ? me.GetModule()->GetObjectById(frame.stackObject) : nullptr;
  }
  if (person == nullptr || !person->IsPerson()) RaiseObjectError(kErrNotFromStackObject);
  const int16_t type = node.Operand(3);
  if (type < 0 || type > 2) RaiseObjectError(kErrBadSearchType);
  std::array<std::pair<float, int16_t>, kSearchedMotives.size()> sorted{};
  for (size_t i = 0; i < kSearchedMotives.size(); ++i) {
    const float* value = person->GetMotive(kSearchedMotives[i]);
    // A motive the person does not have sorts as 0, ahead of positive values and behind negative
    // ones.
    sorted[i] = {value != nullptr ? *value : 0.0f, kSearchedMotives[i]};
  }
  // Exact values and a stable sort: equal motives keep their order, so the
  // same motives give the same answer every run.
  std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  // The numbers of the five lowest motives, not their values, go to Temps 0 to 4 of the acting
  // object, even when the stack object was searched. If motive 6 is at -20, motive 5 at 10 and the
  // rest at 30, they become 6, 5, 7, 8, 9.
  for (int32_t i = 0; i < 5; ++i) me.Temps()[i] = sorted[static_cast<size_t>(i)].second;
  return kPrimTrue;
}

int32_t GamePrimitives::AddMenuInteraction(cXObject& me, TreeStackFrame& frame, TreeNode node) {
  NameTokenValues values;
  const std::string name =
      ExpandNameTokens(FrameString(frame, MenuStringTable(node), MenuStringNumber(node)), me, frame, &values);
  // ExpandNameTokens fills values while it builds the name, so the parameters can only be read
  // after it.
  const int16_t params[4] = {values.neighbour, values.family, 0, 0};
  // While a list is being built the entry joins it. Otherwise only a person's top-level tree
  // leaves a pending entry; in other cases the entry is dropped and the answer is still true.
  if (InteractionList::IsBuildingInteractionList()) {
    InteractionList::AddInteractionToCurrentList(name, params);
  } else if (TreeZaz::TopLevel() && me.IsPerson()) {
    if (iPeopleCalls* people = GameServices::Get().people) people->AddPendingMenuEntry(me, name, params);
  }
  return kPrimTrue;
}

int32_t GamePrimitives::HighlightUI(cXObject& me, TreeStackFrame&, TreeNode node) {
  const NodeVariable highlighted = HighlightTarget(node);
  const int16_t v = me.EvaluateVariable(highlighted.owner, highlighted.index, nullptr, nullptr);
  const bool on = (NodeOperandByte(node, 4) & 1) != 0;
  switch (NodeOperandByte(node, 0)) {
    case 0:
      // Kind 0 tries the value both as a button id and as a neighbour, while kind 1 takes it only
      // as a neighbour. Unknown kinds do nothing and still answer true.
      HighlightButtonById(v, on);
      HighlightNeighborButton(v, on);
      break;
    case 1:
      HighlightNeighborButton(v, on);
      break;
    case 2:
      HighlightRelationshipWindow(v, on);
      break;
    default:
      break;
  }
  return kPrimTrue;
}

// Runs in three calls: state 0 requests a simulation stop and yields, state 1 sends the request
// and yields, and state 2 answers true.
int32_t GamePrimitives::ShowStackObject(cXObject& me, TreeStackFrame& frame, TreeNode node) {
  if (frame.primitiveState == 0) {
    // The frame ends so that the interface can catch up first.
    if (int16_t* globals = me.GetModule() != nullptr ? me.GetModule()->GetGlobals() : nullptr) {
      globals[kSimStopRequest] = 1;
    }
    frame.primitiveState = 1;
    return kPrimYield;
  }
  if (frame.primitiveState >= 2) return kPrimTrue;
  // The state moves on before the work, so the request goes out no more than once.
  frame.primitiveState = 2;
  cXObject* object = me.GetModule() != nullptr ? me.GetModule()->GetObjectById(frame.stackObject) : nullptr;
  if (object == nullptr) RaiseObjectError(kErrObjectNotFound);
  const int32_t flags = NodeOperandByte(node, 4);
  const NodeVariable shown = ShowSeconds(node);
  const int32_t seconds = me.EvaluateVariable(shown.owner, shown.index, nullptr, nullptr);
  // Flag 0x40 holds back only the broadcast; the view request below is still made.
  if ((flags & 0x40) == 0) Broadcast(cmd::kShowStackObject, object->GetId());
  iGameInterface::ShowObjectRequest request;
  request.object = object->GetId();
  const int32_t caption = ShowCaptionNumber(node);
  if (caption != 0) request.caption = ExpandNameTokens(FrameString(frame, kCaptionStrings, caption), me, frame);
  request.option0 = (flags & 1) != 0;
  request.option1 = (flags & 2) != 0;
  request.option4 = (flags & 0x10) != 0;
  request.timeoutMs = seconds * 1000;
  request.setting3 = NodeOperandByte(node, 3);
  request.setting2 = NodeOperandByte(node, 2);
  // The bit is inverted: a clear bit 2 gives true, which is also the request's default.
  request.notBit2 = (flags & 4) == 0;
  if (iGameInterface* ui = GameServices::Get().ui) ui->ShowObject(request);
  return kPrimYield;
}

}  // namespace tova
