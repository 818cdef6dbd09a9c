/*
 * Runs tree nodes that queue an interaction, ask the player something, play or stop sounds, or
 * make a character. Each method decodes the node's operand bytes, takes ids or values from the
 * frame, and acts through the object module, the game services or the sound player. The code after
 * a failed check relies on RaiseObjectError not returning. Dialog can yield and be run again until
 * its answer arrives. The text of an answered entry dialog goes to the module's global answer,
 * which MakeNewCharacter later reads as a name.
 */
#include "simulation/QueuePrimitives.h"

#include <array>
#include <memory>
#include <string>

#include "gamedata/SimRandom.h"
#include "gamedata/TreeTableData.h"
#include "simulation/GamePrimitives.h"
#include "simulation/GameServices.h"
#include "simulation/NodeVariables.h"
#include "simulation/ObjectDialog.h"
#include "simulation/ObjectModule.h"
#include "simulation/PrimitiveOperands.h"
#include "simulation/SoundPlayer.h"
#include "simulation/cXObject.h"
#include "simulation/people/PeopleHost.h"
#include "simulation/people/QueuedAction.h"
#include "simulation/people/cXPerson.h"

namespace tova {

namespace {

constexpr int16_t kSkinColourList = 8192;
constexpr const char* kNoChildName = "No childname";
constexpr int32_t kChildNameEntry = 5;

// An object outside a module finds nobody, which callers handle just like an unknown id.
cXObject* ObjectOf(cXObject& me, int16_t id) {
  return me.GetModule() != nullptr ? me.GetModule()->GetObjectById(id) : nullptr;
}

void Output(const std::string& text) {
  if (auto& out = GameServices::Get().debugOutput) out(text);
}

void Log(const std::string& text) {
  if (auto& log = GameServices::Get().debugLog) log(text);
}

std::string ObjectName(cXObject* o) {
  return o != nullptr && o->GetDefinition() != nullptr ? o->GetDefinition()->GetName() : std::string();
}

}  // namespace

// The event number advances even when no output hook is set. Without a behavior the file and tree
// parts stay empty, so node 5 prints as " Tree: ::5".
void QueuePrimitives::TraceNode(TreeStackFrame& frame) {
  Output("Event #" + std::to_string(++traceEvents_));
  std::string file;
  std::string tree;
  if (frame.behavior != nullptr) {
    if (ResourceSource* source = frame.behavior->GetFileForTree(frame.TreeId())) {
      file = std::string(FileNamePart(source->GetPath()));
    }
    tree = frame.behavior->GetTreeName(frame.TreeId());
  }
  Output(" Tree: " + file + ":" + tree + ":" + std::to_string(frame.node));
}

// The stack object is the person who receives the action; the target, whose tree table must hold
// the entry, comes from a local or parameter. Operand byte 0 is the entry's number, byte 1 the
// index holding the target's id, byte 2 the priority choice, byte 3 the flags and byte 4 the local
// with the icon.
int32_t QueuePrimitives::PushInteraction(cXObject& me, TreeStackFrame& frame, TreeNode node) {
  const int32_t flags = NodeOperandByte(node, 3);
  const int32_t holder = NodeOperandByte(node, 1);
  int16_t targetId = 0;
  // Flag 2 reads the target from the locals, otherwise from the parameters. With a count of 3,
  // indexes 0 to 2 pass and 3 raises the error.
  if (flags & 2) {
    if (holder >= frame.localCount) RaiseObjectError(kErrLocalNumber);
    targetId = frame.Locals()[holder];
  } else {
    if (holder >= frame.paramCount) RaiseObjectError(kErrParameterNumber);
    targetId = frame.Params()[holder];
  }
  cXObject* target = ObjectOf(me, targetId);
  if (target == nullptr) RaiseObjectError(kErrObjectNotFound);
  TreeTableData* table = PeopleHost().GetTreeTable(*target);
  if (table == nullptr) RaiseObjectError(kErrNoTreeTable);
  const int32_t key = NodeOperandByte(node, 0);
  if (table->FindByNumber(key) == nullptr) RaiseObjectError(kErrNoTreeTableEntry);
  cXObject* actor = ObjectOf(me, frame.stackObject);
  if (actor == nullptr) RaiseObjectError(kErrNoStackObject);
  if (!actor->IsPerson()) RaiseObjectError(kErrNotAPerson);
  int32_t priority = 0;
  switch (NodeOperandByte(node, 2)) {
    case 0: {
      // The priority is taken from the object running the node, not from the person receiving the
      // action; an object that is no person uses 1.
      const int16_t* word = me.IsPerson() ? me.GetPersonData(kPersonActionPriority) : nullptr;
      priority = word != nullptr ? *word : 1;
      break;
    }
    case 1: priority = 100; break;
    case 2: priority = 2; break;
    case 3: priority = 50; break;
    default: RaiseObjectError(kErrBadPriority);
  }
  int16_t icon = 0;
  if (flags & 1) {
    const int32_t local = NodeOperandByte(node, 4);
    if (local >= frame.localCount) RaiseObjectError(kErrLocalNumber);
    icon = frame.Locals()[local];
  }
  auto* person = dynamic_cast<cXPerson*>(actor);
  // An actor that reports being a person but is no cXPerson answers false here instead of raising
  // an error.
  if (person == nullptr) return kPrimFalse;
  QueuedAction action = QueuedAction::ForEntry(*person, target, key, priority);
  if (flags & 1) action.icon = icon;
  // Both bits are cleared first so that the node's flags 4 and 8 alone decide them, whatever
  // ForEntry left there.
  action.flags &= ~(kActionAtHead | kActionRunningName);
  if (flags & 4) action.flags |= kActionAtHead;
  if (flags & 8) action.flags |= kActionRunningName;
  return person->PushAction(action) ? kPrimTrue : kPrimFalse;
}

// The first run queues a request and yields; later runs find it again by its asker and turn the
// player's answer into true or false. Only trees numbered 4096 to 8191 may ask.
int32_t QueuePrimitives::Dialog(cXObject& me, TreeStackFrame& frame, TreeNode node) {
  const uint16_t tree = frame.TreeId();
  if (tree < 4096 || tree > 8191) RaiseObjectError(kErrDialogFromGlobalTree);
  ObjectModule* module = me.GetModule();
  if (module == nullptr) return kPrimFalse;
  std::array<uint8_t, 8> bytes{};
  for (int k = 0; k < 8; ++k) bytes[static_cast<size_t>(k)] = NodeOperandByte(node, k);
  ObjectDialog* request = nullptr;
  // The search ends at this asker's first unfinished ObjectDialog; a record of another type casts
  // to null and is passed over.
  for (const auto& r : module->PendingDialogs()) {
    if (r->GetAsker() != &me || r->GetState() == ObjectDialogRecord::kStateFinished) continue;
    request = dynamic_cast<ObjectDialog*>(r.get());
    // A shown request whose tree went on at once waits for nobody: the
    // asker's next question takes its place.
    if (request != nullptr && request->ContinuesAtOnce() && request->GetState() == 1) {
      request->Close();
      request = nullptr;
      continue;
    }
    if (request != nullptr) break;
  }
  // Bit 1 of byte 7 lets the tree go on at once, so a new request is queued even if an earlier one
  // is still open.
  if ((bytes[7] & 1) != 0) {
    module->QueueDialog(ObjectDialog::FromRequest(me, frame, bytes));
    return kPrimTrue;
  }
  if (request == nullptr) {
    module->QueueDialog(ObjectDialog::FromRequest(me, frame, bytes));
    return kPrimYield;
  }
  // A request shown but not answered keeps the tree waiting.
  const int32_t state = request->GetState();
  if (state == ObjectDialogRecord::kStateNew || state == 1) return kPrimYield;
  // The state was copied before this call, so the switch below still sees the answer whatever
  // marking does to the request.
  request->MarkRead();
  switch (state) {
    case ObjectDialog::kFirst:
      if (request->GetKind() == ObjectDialog::kTextEntry) {
        ObjectModule::GlobalAnswer() = request->GetText(ObjectDialog::kEntry);
      }
      return kPrimTrue;
    case ObjectDialog::kSecond:
    case ObjectDialog::kThird:
      // The second and third buttons both answer false; in a three-way dialog the chosen temp
      // tells them apart, 0 for the second and 1 for the third.
      if (request->GetKind() == ObjectDialog::kThreeWay) {
        me.Temps()[request->ThreeWayTemp()] = state == ObjectDialog::kSecond ? 0 : 1;
      }
      return kPrimFalse;
    default:
      return kPrimTrue;
  }
}

// The answer is true on every path: a sound without a name or one that fails to play shows only in
// the trace and the debug log, never in the tree's course.
int32_t QueuePrimitives::PlaySound(cXObject& me, TreeStackFrame& frame, TreeNode node) {
  GameServices& services = GameServices::Get();
  const int16_t number = PlayedSound(node);
  const uint8_t flags = NodeOperandByte(node, 4);
  // 0xFF also has bit 2 set, so it is ruled out first; without that test it would pick the stack
  // object instead of me.
  cXObject* source = flags != 0xFF && (flags & 2) != 0 ? ObjectOf(me, frame.stackObject) : &me;
  if (services.soundTrace) TraceNode(frame);
  const std::string name = frame.behavior != nullptr ? frame.behavior->SoundName(number) : std::string();
  const std::string failure = "Sound failed: kPlaySound, id = " + std::to_string(number);
  if (name.empty()) {
    if (services.soundTrace) Output("***name not found***");
    if (services.soundDebugging) Log(failure);
    return kPrimTrue;
  }
  iSoundPlayer* player = GetSoundPlayer();
  const bool played = player != nullptr && player->TryPlay(name, source != nullptr ? source->GetId() : 0);
  if (!played && services.soundDebugging) Log(failure + ", name=" + name);
  if (services.soundTrace) {
    Output(" Sound: id " + std::to_string(number));
    Output("name " + name);
    Output(" Source: " + (source != nullptr ? ObjectName(source) : std::string("none")));
    if (!played) Output(" Sound System failed to Play");
  }
  return kPrimTrue;
}

// Operand 0 picks me when zero and the stack object otherwise. A stack object that cannot be found
// stops nothing and still answers true.
int32_t QueuePrimitives::StopSounds(cXObject& me, TreeStackFrame& frame, TreeNode node) {
  cXObject* object = node.Operand(0) == 0 ? &me : ObjectOf(me, frame.stackObject);
  if (GameServices::Get().soundTrace) Output(" Killing Source: " + (object ? ObjectName(object) : std::string(" none ")));
  if (object != nullptr) {
    if (iSoundPlayer* player = GetSoundPlayer()) player->StopSources(object->GetId());
  }
  return kPrimTrue;
}

// Operand bytes 0 to 2 are indexes of the locals holding skin, age and sex. The skin colour is
// looked up before the editor is attached, so that error path has only the character to delete.
int32_t QueuePrimitives::MakeNewCharacter(cXObject& me, TreeStackFrame& frame, TreeNode node) {
  int16_t values[3] = {};
  for (int k = 0; k < 3; ++k) {
    const int32_t local = NodeOperandByte(node, k);
    if (local >= frame.localCount) RaiseObjectError(kErrParameterNumber);
    values[k] = frame.Locals()[local];
  }
  const int16_t skin = values[0], age = values[1], sex = values[2];
  iCharacterMaker* maker = GameServices::Get().characters;
  std::unique_ptr<iNewCharacter> made = maker != nullptr ? maker->CreateUserCharacter() : nullptr;
  if (!made) return kPrimFalse;
  // The list entry is one above the skin value: skin 0 reads entry 1.
  const std::string tone = made->DefinitionString(kSkinColourList, skin + 1).value_or(std::string());
  if (tone.empty()) {
    // Nothing half-made stays behind the error.
    made->Delete();
    RaiseObjectError(kErrNoSkinColour);
  }
  made->AttachEditor();
  // The flag is true up to age 17 and false from 18.
  made->SetAgeClass(age < 18);
  made->SetSkinTone(tone);
  made->SetSex(sex != 0);
  const int32_t bodies = made->BodyChoices();
  const int32_t heads = made->HeadChoices();
  // Both counts must be above zero because they are the divisors of the random picks below.
  if (bodies <= 0 || heads <= 0) {
    made->DetachEditor(false);
    made->Delete();
    return kPrimFalse;
  }
  // The remainder gives 0 to heads - 1. Head is drawn before body; swapping them would change the
  // result of a given random sequence.
  made->ChooseHead(static_cast<int32_t>(NextRandom() % static_cast<uint32_t>(heads)));
  made->ChooseBody(static_cast<int32_t>(NextRandom() % static_cast<uint32_t>(bodies)));
  made->DetachEditor(true);
  std::string name = ObjectModule::GlobalAnswer();
  // The name falls back from the player's last entered text to the dialog string, then to the
  // fixed text, so it is not left empty.
  if (name.empty()) name = ObjectDialog::ButtonString(kChildNameEntry);
  if (name.empty()) name = kNoChildName;
  made->SetCatalogueName(name);
  made->SetRecordId(frame.stackObject);
  return kPrimTrue;
}

}  // namespace tova
