/*
 * Answers the person table's questions about the loaded lot by finding a person by GUID among the
 * house module's objects. Nearly every person call goes through LivePerson, which fetches the
 * parts afresh and walks the object list, so no person pointer is kept between calls. With no lot
 * or no such person the calls return null, zero, false or an empty list, or do nothing. Catalogue
 * icons are the exception: they need no lot and are cached by GUID with counted references.
 */
#include "neighborhood/LotPersonLot.h"

#include "gamedata/ObjectDefinition.h"
#include "gamedata/ObjectFolder.h"
#include "neighborhood/CataloguePictures.h"
#include "simulation/ObjectModule.h"
#include "simulation/cSimulator.h"
#include "simulation/people/cXPerson.h"
#include "ui/graphics/cGZBuffer.h"
#include "ui/graphics/cIGZWinGraphics.h"
#include "world/LotHouseParts.h"

namespace {

// Zero stands for no definition. GUIDs are cast to signed here and back to unsigned for catalogue
// searches, so large ones turn negative but still compare equal.
int32_t LotPersonGuidOf(const tova::cXObject& o) {
    return o.GetDefinition() ? static_cast<int32_t>(o.GetDefinition()->GetGUID()) : 0;
}

// Swaps the ground for the key colour by exact 16-bit value, so a pixel where shadow or edge
// blended into a different value keeps its colour.
void KeyBareGround(cGZBuffer& icon, uint16_t ground) {
    if (!icon.Lock(cGZBuffer::kLockPixelAccess)) return;
    uint16_t* bits = icon.GetBits();
    const auto key = static_cast<uint16_t>(icon.MakeColor(255, 0, 255));
    const size_t pitch = static_cast<size_t>(icon.GetPitch()) / 2;
    for (int32_t y = 0; bits != nullptr && y < icon.Height(); ++y)
        for (int32_t x = 0; x < icon.Width(); ++x) {
            uint16_t& pixel = bits[static_cast<size_t>(y) * pitch + static_cast<size_t>(x)];
            if (pixel == ground) pixel = key;
        }
    icon.Unlock(cGZBuffer::kLockPixelAccess);
}

}  // namespace

cLotPersonLot::~cLotPersonLot() {
    // Gives up the cache's own references; callers hold and release theirs separately.
    for (auto& [guid, icon] : mIcons)
        if (icon) icon->Release();
}

cGZBuffer* cLotPersonLot::CatalogueIcon(int32_t guid) {
    if (auto kept = mIcons.find(guid); kept != mIcons.end()) {
        // The caller receives a reference of its own and must release it. A kept null is returned
        // as it is, so a failed icon isn't drawn again.
        if (kept->second) kept->second->AddRef();
        return kept->second;
    }
    tova::ObjectDefinition* definition = guid != 0 ? mCatalogue.FindByGUID(static_cast<uint32_t>(guid)) : nullptr;
    // A part of a larger object (a sofa's seat, a bed's head) is pictured
    // as the whole, as its catalogue entry shows it.
    if (definition && definition->IsGroupPart() && definition->GetMasterDefinition())
        definition = definition->GetMasterDefinition();
    tova::iSampleArt* art = mArt ? mArt() : nullptr;
    // Without art nothing is kept: it may come later.
    if (!definition || !art) return nullptr;
    cGZBuffer* icon = GZCreateScreenBuffer(kIconSize, kIconSize);
    if (icon) {
        // Drawn on the light ground of the action icons' frame, so the
        // object's shadow and soft edges fall on the colour they are shown
        // over; the ground left bare then takes the key colour, and the
        // frame shows through it.
        const uint16_t ground = static_cast<uint16_t>(icon->MakeColor(231, 235, 247));
        icon->Clear(ground);
        if (!tova::RenderObjectIcon(*definition, *art, icon)) {
            icon->Release();
            icon = nullptr;
        } else {
            KeyBareGround(*icon, ground);
        }
    }
    // Stored under the GUID asked for, not the master's, so a part and its whole each keep an
    // icon. The first reference stays with the map and the next line adds the caller's.
    mIcons[guid] = icon;
    if (icon) icon->AddRef();
    return icon;
}

// Returns the first match in the module's list. Objects marked for deletion are passed over, so a
// person on the way out already counts as gone.
tova::cXObject* cLotPersonLot::LivePerson(int32_t guid) {
    cLotHouseParts* parts = mParts ? mParts() : nullptr;
    if (!parts || guid == 0) return nullptr;
    for (tova::cXObject* o = parts->GetModule().FirstObject(); o; o = o->GetNext())
        if (o->IsPerson() && LotPersonGuidOf(*o) == guid && !(o->GetStateFlags() & tova::kStateBeingDeleted)) return o;
    return nullptr;
}

// Lists the running action first, if it has a target, then the queue in order: a targeted action
// and two queued ones give three views. The views point at the actions instead of copying them, so
// they should be used before the queue changes.
std::vector<PersonActionView> cLotPersonLot::ActionsOf(int32_t guid) {
    std::vector<PersonActionView> out;
    tova::cXObject* o = LivePerson(guid);
    if (!o) return out;
    auto& person = static_cast<tova::cXPerson&>(*o);
    // LivePerson found someone, so mParts is set and has just given a lot.
    tova::ObjectModule& module = mParts()->GetModule();
    auto add = [&](const tova::QueuedAction& action, bool running) {
        tova::cXObject* target = action.HasTarget() ? module.GetObjectById(action.target) : nullptr;
        PersonActionView view;
        view.action = &action;
        view.running = running;
        // A target that no longer exists leaves 0 here, and the action is still listed.
        view.targetGuid = target ? LotPersonGuidOf(*target) : 0;
        view.targetIsPerson = target && target->IsPerson();
        out.push_back(view);
    };
    if (person.CurrentAction().HasTarget()) add(person.CurrentAction(), true);
    for (int32_t n = 0; n < person.QueuedCount(); ++n)
        if (tova::QueuedAction* queued = person.GetQueuedAction(n)) add(*queued, false);
    return out;
}

int16_t* cLotPersonLot::LiveData(int32_t guid) {
    tova::cXObject* o = LivePerson(guid);
    return o ? o->GetPersonData(0) : nullptr;
}

const float* cLotPersonLot::LiveMotives(int32_t guid) {
    tova::cXObject* o = LivePerson(guid);
    return o ? o->GetMotive(0) : nullptr;
}

bool cLotPersonLot::RebuildModel(int32_t guid) {
    tova::cXObject* o = LivePerson(guid);
    if (!o) return false;
    auto* person = static_cast<tova::cXPerson*>(o);
    // A person without a body is left alone and reported as false; the model is replaced, never
    // first made, here.
    if (person->Animator().GetBody() == nullptr) return false;
    person->Animator().ResetBody();
    person->Animator().BuildBody();
    return true;
}

int32_t cLotPersonLot::SelectedGuid() {
    cLotHouseParts* parts = mParts ? mParts() : nullptr;
    tova::cXObject* selected = parts ? parts->GetModule().GetSelectedPerson() : nullptr;
    return selected ? LotPersonGuidOf(*selected) : 0;
}

void cLotPersonLot::Select(int32_t guid) {
    cLotHouseParts* parts = mParts ? mParts() : nullptr;
    // A GUID with no live person passes null on as the selection.
    if (parts) parts->GetModule().SetSelectedPerson(LivePerson(guid));
}

bool cLotPersonLot::Materialise(int32_t guid) {
    cLotHouseParts* parts = mParts ? mParts() : nullptr;
    if (!parts) return false;
    // Someone already on the lot counts as success and isn't moved.
    if (LivePerson(guid)) return true;
    tova::ObjectDefinition* definition = mCatalogue.FindByGUID(static_cast<uint32_t>(guid));
    tova::ObjectModule& module = parts->GetModule();
    // Id 0 means nothing was created, whether for want of a definition or because the module
    // failed.
    const int16_t id = definition ? module.CreateObject(definition) : 0;
    tova::cXObject* o = id != 0 ? module.GetObjectById(id) : nullptr;
    if (!o) return false;
    tova::FreeLocationRequest request;  // from the middle, level 1, a spiral
    tova::FinePoint at;
    // The search for a place is asked of the object itself, so it has to exist first; each failure
    // here must delete it again. The IsPerson test also guards the cast below.
    if (!o->IsPerson() || !o->FindFreeLocation(request, at) || !o->CanPlace(at, 1, nullptr, 0)) {
        module.DeleteObject(id);
        return false;
    }
    o->Place(at, 1, nullptr, 0);
    auto* person = static_cast<tova::cXPerson*>(o);
    if (person->Animator().GetBody() == nullptr) person->Animator().BuildBody();
    return true;
}

void cLotPersonLot::Remove(int32_t guid) {
    cLotHouseParts* parts = mParts ? mParts() : nullptr;
    // A running person is only queued for deletion, which LivePerson skips.
    while (tova::cXObject* o = parts ? LivePerson(guid) : nullptr) {
        parts->GetModule().DeleteObject(o->GetId());
        // The loop removes every person of this GUID. If the same one is still found after its
        // deletion, it stops, as it would otherwise never end.
        if (LivePerson(guid) == o) break;
    }
}

bool cLotPersonLot::RunTree(int32_t guid, const std::string& name) {
    tova::cXObject* o = LivePerson(guid);
    tova::Behavior* behavior = o ? o->GetBehavior() : nullptr;
    // Returns false when the behaviour has no tree of that name, so true means the tree was found
    // and asked to run.
    if (!behavior || behavior->LocateTree(name) == 0) return false;
    const int16_t none[4] = {0, 0, 0, 0};
    o->RunTreeByName(behavior, 0, name, none);
    return true;
}

void cLotPersonLot::SetStateBit(int32_t guid, int32_t bit) {
    // Shifting by a number outside 0..31 is undefined, so such bits are ignored. Bits are only
    // ever set here, not cleared: bit 3 adds 8 to the flags.
    if (bit < 0 || bit > 31) return;
    if (tova::cXObject* o = LivePerson(guid)) o->SetStateFlags(o->GetStateFlags() | (1u << bit));
}

void cLotPersonLot::SetSpeed(int32_t speed) {
    if (cLotHouseParts* parts = mParts ? mParts() : nullptr) parts->GetSimulator().SetSpeed(speed);
}
