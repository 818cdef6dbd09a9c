/*
 * Answers the wall tools' questions about live objects and drives the one cursor object they show.
 * Objects are named by lot id and looked up in the module when asked for, so an id whose object
 * has gone gets a neutral answer instead of a stale pointer. The cursor is likewise kept as an id,
 * 0 for none, and CreateCursor must succeed before the other cursor calls have an effect.
 */
#include "world/undo/ModuleWallObjects.h"

#include "gamedata/ObjectDefinition.h"
#include "gamedata/ObjectDefinitionRecord.h"
#include "gamedata/ObjectFolder.h"
#include "simulation/cXCursorObject.h"
#include "world/tools/ModuleToolObjects.h"

using namespace tova;

namespace {

bool InUse(const cXObject& object) {
    return object.GetData(kDataUseCount) > 0 || (object.GetData(kDataFlags) & kFlagInUse) != 0;
}

}  // namespace

std::vector<WallObjectInfo> ModuleWallObjects::ObjectsAt(TileLocation worldTile) const {
    std::vector<cXObject*> objects;
    CollectObjectsAt(mModule, worldTile, objects);
    std::vector<WallObjectInfo> out;
    for (cXObject* object : objects) {
        // The tools' own cursors stand on tiles but are never in the way.
        if (object->IsCursor()) continue;
        WallObjectInfo info;
        info.id = object->GetId();
        info.person = object->IsPerson();
        // Use is asked of the whole group, so one part in use marks the object as in use on
        // whichever tile it is met.
        std::vector<cXObject*> group;
        object->GetGroup(group);
        for (const cXObject* part : group)
            if (part != nullptr && InUse(*part)) info.inUse = true;
        const ObjectDefinition* definition = object->GetDefinition();
        info.type = definition != nullptr ? definition->GetRecord().ObjectType() : 0;
        info.wallFlags = static_cast<uint16_t>(object->GetData(kDataWallPlacement));
        info.facing = object->GetData(kDataDirection) & 7;
        out.push_back(info);
    }
    return out;
}

bool ModuleWallObjects::AllowsWallRemoval(int16_t id) {
    cXObject* object = mModule.GetObjectById(id);
    return object == nullptr || object->CanDelete();
}

int32_t ModuleWallObjects::GetSaleValue(int16_t id) const {
    const cXObject* object = mModule.GetObjectById(id);
    return object != nullptr ? object->GetSaleValue() : 0;
}

void ModuleWallObjects::DeleteSelf(int16_t id) { mModule.DeleteObject(id); }

bool ModuleWallObjects::CreateCursor(const std::string& definitionName, int32_t level) {
    ObjectFolder* catalogue = mModule.GetCatalogue();
    ObjectDefinition* definition = catalogue != nullptr ? catalogue->FindByName(definitionName) : nullptr;
    if (definition == nullptr) return false;
    // The old cursor goes only after the new definition is found, so an unknown name leaves it in
    // place.
    DeleteCursor();
    mCursor = cXCursorObject::AttachToCursor(mModule, 0, definition, level);
    return mCursor != 0;
}

void ModuleWallObjects::DeleteCursor() {
    // The object may already be gone from the module; the id is forgotten either way.
    if (Cursor() != nullptr) mModule.DeleteObject(mCursor);
    mCursor = 0;
}

void ModuleWallObjects::SetCursorMode(int32_t mode) {
    // The cursor shows its mode through the graphic it draws.
    if (cXObject* cursor = Cursor()) cursor->SetData(kDataGraphic, static_cast<int16_t>(mode));
}

void ModuleWallObjects::HideCursor() {
    // The object leaves the world but its id is kept, so MoveCursor can place it again.
    if (cXObject* cursor = Cursor()) cursor->RemoveFromWorld();
}

bool ModuleWallObjects::MoveCursor(FinePoint worldFine, int32_t level, int32_t facing) {
    cXObject* cursor = Cursor();
    if (cursor == nullptr) return false;
    // The turn comes before the test, so a refused spot leaves the cursor turned but not moved.
    static_cast<cXCursorObject*>(cursor)->RotateTo(facing);
    if (!cursor->CanPlace(worldFine, level, nullptr, 0)) return false;
    cursor->Place(worldFine, level, nullptr, 0);
    return true;
}
