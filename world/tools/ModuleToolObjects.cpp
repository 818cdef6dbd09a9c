#include "world/tools/ModuleToolObjects.h"

#include <functional>

using namespace tova;

void CollectObjectsAt(const ObjectModule& module, TileLocation worldTile, std::vector<cXObject*>& out) {
    out.clear();
    std::vector<cXObject*> cell;
    module.ObjectsInCell(worldTile, cell);
    std::function<void(cXObject*, int32_t)> visit = [&](cXObject* object, int32_t depth) {
        if (object == nullptr || depth > 16) return;
        for (const cXObject* seen : out)
            if (seen == object) return;
        out.push_back(object);
        for (int32_t n = 0; n < object->SlotCount(); ++n) {
            cXObject* held = object->GetObjectInSlot(n);
            if (held != object) visit(held, depth + 1);
        }
    };
    for (cXObject* object : cell) visit(object, 0);
}

std::vector<cXObject*> ModuleToolObjects::At(TileLocation tile) const {
    std::vector<cXObject*> all;
    CollectObjectsAt(mModule, tile, all);
    std::vector<cXObject*> counted;
    for (cXObject* object : all)
        if (!object->IsCursor()) counted.push_back(object);
    return counted;
}

bool ModuleToolObjects::AllHave(TileLocation tile, int16_t bits) const {
    for (const cXObject* object : At(tile))
        if ((object->GetData(kDataPlacement) & bits) != bits) return false;
    return true;
}

// Placement word: bit 0 may stand on a floored tile, bit 1 on bare ground,
// high byte bit 1 needs no floor above the ground storey.
bool ModuleToolObjects::AllowsFloorUnder(TileLocation tile) const { return AllHave(tile, kPlaceOnFloor); }

bool ModuleToolObjects::AllowsFloorRemoval(TileLocation tile) const { return AllHave(tile, kPlaceOnGround); }

bool ModuleToolObjects::AllowsStandingWithoutFloor(TileLocation tile) const {
    return AllHave(tile, kPlaceNoFloorAbove);
}

// A pool may go under what is allowed in a shallow pool; nothing else,
// people included, ends up standing in water.
bool ModuleToolObjects::AllowsBuildingUnder(TileLocation tile) const {
    for (const cXObject* object : At(tile))
        if (object->IsPerson() || (object->GetData(kDataPlacement) & kPlaceInShallowPool) == 0) return false;
    return true;
}

// What people walk round (a chair, a bed) holds the ground under it; what
// they walk over (a picture on the wall, a rug) does not.
bool ModuleToolObjects::BlocksTerrain(TileLocation tile) const {
    for (const cXObject* object : At(tile))
        if (!object->IsPerson() && object->Blocks()) return true;
    return false;
}

// An object that may stand only in a pool holds the pool it stands in.
bool ModuleToolObjects::BlocksPoolRemoval(TileLocation tile) const {
    for (const cXObject* object : At(tile)) {
        const int16_t placement = object->GetData(kDataPlacement);
        if ((placement & kPlaceInShallowPool) != 0 && (placement & (kPlaceOnGround | kPlaceOnFloor)) == 0) return true;
    }
    return false;
}

bool ModuleToolObjects::HasObject(TileLocation tile) const {
    for (const cXObject* object : At(tile))
        if (!object->IsPerson()) return true;
    return false;
}

void ModuleToolObjects::GroupsAt(TileLocation tile, std::vector<ToolObjectGroup>& out) const {
    out.clear();
    std::vector<const cXObject*> leads;
    for (cXObject* object : At(tile)) {
        if (object->IsPerson()) continue;
        std::vector<cXObject*> parts;
        object->GetGroup(parts);
        const cXObject* lead = parts.empty() ? object : parts.front();
        bool seen = false;
        for (const cXObject* known : leads) seen = seen || known == lead;
        if (seen) continue;
        leads.push_back(lead);
        ToolObjectGroup group;
        group.ignoresTerrain = (object->GetData(kDataPlacement) & kPlaceUnevenGround) != 0;
        for (const cXObject* part : parts)
            if (part != nullptr && part->IsOnLot()) group.partTiles.push_back(part->GetTile());
        out.push_back(group);
    }
}

bool ModuleToolObjects::PersonInRoom(uint16_t room) const {
    for (const cXObject* object = mModule.FirstObject(); object != nullptr; object = object->GetNext())
        if (object->IsPerson() && object->IsOnLot() && static_cast<uint16_t>(object->GetData(kDataRoom)) == room)
            return true;
    return false;
}
