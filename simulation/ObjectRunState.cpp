#include "simulation/ObjectRunState.h"

#include <memory>
#include <vector>

#include "gamedata/ObjectDefinition.h"
#include "resfile/IFFResFile2.h"
#include "resfile/ReconObject.h"
#include "resfile/ResStatus.h"
#include "resfile/TypeCode.h"
#include "simulation/ObjectDialog.h"
#include "simulation/ObjectModule.h"
#include "simulation/cXObject.h"
#include "simulation/RoutingSlotRunState.h"
#include "simulation/RunStateSize.h"
#include "simulation/people/QueuedAction.h"
#include "simulation/people/cXPerson.h"

namespace tova {

namespace {

constexpr ResType kRunStateType = TypeCode("XRun");
constexpr int32_t kMaxRunStateDialogs = 1024;
constexpr int32_t kMaxRunStateMarkers = 1024;
constexpr int32_t kMaxMarkerSlots = 64;
// The fixed fields of a routing slot as TransferRoutingSlotRunState writes them.
constexpr int32_t kRoutingSlotBytes = 4 * 23;

}  // namespace

int ObjectRunState::Save(ObjectModule& module, iResFile& file) {
  ObjectRunState state(module);
  SimpleReconObject<ObjectRunState> record(&state, kRunStateType);
  return ReconObject::SaveToResFile(record, kVersion, file, 1);
}

int ObjectRunState::Load(ObjectModule& module, iResFile& file) {
  if (file.CountResources(kRunStateType) <= 0) {
    // Only a file that is whole is an older one without run state: a 2.5
    // file that lost its map was cut, and its run state may be what went.
    const auto* iff = dynamic_cast<const IFFResFile2*>(&file);
    return iff != nullptr && iff->LostItsMap() ? kResBadData : 0;
  }
  ObjectRunState state(module);
  SimpleReconObject<ObjectRunState> record(&state, kRunStateType);
  int32_t version = 0;
  // The record is there: whatever stops it being read is damage.
  const int status = ReconObject::LoadFromResFile(record, file, 1, &version);
  return status == kResNotFound ? kResBadData : status;
}

void ObjectRunState::Reconstitute(ReconStream& s, int32_t version) {
  // A later layout is not guessed at.
  if (version < kFirstVersion || version > kVersion) {
    s.Fail();
    return;
  }
  // The next action's serial goes on from where it was, not from the
  // highest serial still queued.
  uint32_t serial = QueuedAction::SerialCounter();
  s.SerializeLongs(&serial, 1);
  if (!TransferObjects(s, version) || !TransferDialogs(s)) s.Fail();
  // The first layout kept no marker slots: its markers keep their own.
  if (!s.Failed() && version >= kMarkerSlotsVersion && !TransferMarkerSlots(s)) s.Fail();
  if (s.IsReading() && !s.Failed()) QueuedAction::SetSerialCounter(serial);
}

bool ObjectRunState::TransferObjects(ReconStream& s, int32_t version) {
  std::vector<cXObject*> kept;
  for (cXObject* o = module_.FirstObject(); o != nullptr; o = o->GetNext()) {
    if (o->HasRunState()) kept.push_back(o);
  }
  int32_t count = static_cast<int32_t>(kept.size());
  s.SerializeLongs(&count, 1);
  if (s.IsReading() && (count < 0 || !s.CheckCount(count, 6))) return false;
  for (int32_t i = 0; i < count && !s.Failed(); ++i) {
    int16_t id = s.IsReading() ? 0 : kept[static_cast<size_t>(i)]->GetId();
    s.SerializeShorts(&id, 1);
    cXObject* o = s.IsReading() ? module_.GetObjectById(id) : kept[static_cast<size_t>(i)];
    // Run state of an object the record did not make, or of one that keeps
    // none, cannot be read past: its length is its own.
    if (o == nullptr || !o->HasRunState()) return false;
    if (!o->TransferRunState(s, version)) return false;
  }
  return !s.Failed();
}

bool ObjectRunState::TransferMarkerSlots(ReconStream& s) {
  std::vector<cXObject*> markers;
  for (cXObject* o = module_.FirstObject(); o != nullptr; o = o->GetNext()) {
    if (o->GetDefinition() != nullptr && o->GetDefinition()->GetGUID() == kStepAsideGuid) markers.push_back(o);
  }
  int32_t count = static_cast<int32_t>(markers.size());
  s.SerializeLongs(&count, 1);
  if (s.IsReading() && (count < 0 || count > kMaxRunStateMarkers || !s.CheckCount(count, 6))) return false;
  for (int32_t i = 0; i < count && !s.Failed(); ++i) {
    int16_t id = s.IsReading() ? 0 : markers[static_cast<size_t>(i)]->GetId();
    s.SerializeShorts(&id, 1);
    cXObject* o = s.IsReading() ? module_.GetObjectById(id) : markers[static_cast<size_t>(i)];
    if (o == nullptr) return false;
    std::vector<RoutingSlot>& slots = o->RoutingSlots();
    if (!TransferRunStateSize(s, slots, kMaxMarkerSlots, kRoutingSlotBytes)) return false;
    for (RoutingSlot& slot : slots) TransferRoutingSlotRunState(s, slot);
  }
  return !s.Failed();
}

bool ObjectRunState::TransferDialogs(ReconStream& s) {
  std::vector<ObjectDialog*> open;
  for (const auto& r : module_.PendingDialogs()) {
    auto* dialog = dynamic_cast<ObjectDialog*>(r.get());
    if (dialog != nullptr && dialog->GetAsker() != nullptr && r->GetState() != ObjectDialogRecord::kStateFinished)
      open.push_back(dialog);
  }
  int32_t count = static_cast<int32_t>(open.size());
  s.SerializeLongs(&count, 1);
  if (!s.IsReading()) {
    for (ObjectDialog* dialog : open) {
      int16_t asker = dialog->GetAsker()->GetId();
      s.SerializeShorts(&asker, 1);
      dialog->TransferRunState(s);
    }
    return !s.Failed();
  }
  if (count < 0 || count > kMaxRunStateDialogs || !s.CheckCount(count, 20)) return false;
  for (int32_t i = 0; i < count; ++i) {
    int16_t id = 0;
    s.SerializeShorts(&id, 1);
    cXObject* asker = module_.GetObjectById(id);
    if (asker == nullptr) return false;
    std::unique_ptr<ObjectDialog> dialog = ObjectDialog::Blank(*asker);
    if (!dialog->TransferRunState(s)) return false;
    module_.QueueDialog(std::move(dialog));
  }
  return !s.Failed();
}

}  // namespace tova
