/*
 * Keeps a table from marker ids to cursor objects in the object module and moves those objects in
 * and out of the world. CreateMarker makes the object hidden, ShowMarker and HideMarker place and
 * remove it, and DeleteMarker ends both object and entry. The module may lose an object on its
 * own, so each use looks it up again by id.
 */
#include "world/tools/ModuleToolMarkers.h"

#include "gamedata/ObjectFolder.h"
#include "simulation/cXCursorObject.h"

using namespace tova;

ModuleToolMarkers::~ModuleToolMarkers() {
    while (!mMarkers.empty()) DeleteMarker(mMarkers.begin()->first);
}

// Null both for an unknown marker and for one whose object no longer exists; callers then do
// nothing.
cXObject* ModuleToolMarkers::Find(int32_t marker) const {
    const auto found = mMarkers.find(marker);
    return found != mMarkers.end() ? mModule.GetObjectById(found->second) : nullptr;
}

int32_t ModuleToolMarkers::CreateMarker(uint32_t guid, int32_t variant) {
    ObjectFolder* catalogue = mModule.GetCatalogue();
    ObjectDefinition* definition = catalogue != nullptr ? catalogue->FindByGUID(guid) : nullptr;
    if (definition == nullptr) return 0;
    const int16_t id = cXCursorObject::AttachToCursor(mModule, 0, definition, 1);
    if (id == 0) return 0;
    // A new cursor stands where it was made; a marker shows only when asked.
    if (cXObject* object = mModule.GetObjectById(id)) object->RemoveFromWorld();
    // Ids start at 1, which leaves 0 free to report failure.
    const int32_t marker = mNext++;
    mMarkers[marker] = id;
    // SetVariant finds the object through mMarkers, so the entry must already be there.
    SetVariant(marker, variant);
    return marker;
}

void ModuleToolMarkers::SetVariant(int32_t marker, int32_t variant) {
    if (cXObject* object = Find(marker)) object->SetData(kDataGraphic, static_cast<int16_t>(variant));
}

void ModuleToolMarkers::ShowMarker(int32_t marker, TileLocation worldTile) {
    cXObject* object = Find(marker);
    if (object == nullptr) return;
    const FinePoint at = FinePoint::FromTile(worldTile.x, worldTile.y);
    // Levels of 0 or below are placed on level 1.
    const int32_t level = worldTile.level > 0 ? worldTile.level : 1;
    if (object->CanPlace(at, level, nullptr, 0)) object->Place(at, level, nullptr, 0);
    else object->RemoveFromWorld();
}

void ModuleToolMarkers::HideMarker(int32_t marker) {
    if (cXObject* object = Find(marker)) object->RemoveFromWorld();
}

void ModuleToolMarkers::DeleteMarker(int32_t marker) {
    const auto found = mMarkers.find(marker);
    if (found == mMarkers.end()) return;
    if (mModule.GetObjectById(found->second) != nullptr) mModule.DeleteObject(found->second);
    mMarkers.erase(found);
}
