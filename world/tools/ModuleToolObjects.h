// What the floor, pool and terrain tools ask of the lot's live objects,
// answered from the object module: each object standing on a tile (and
// everything it holds) by its placement flags, the groups they belong to,
// and the people's rooms. Cursors and the tools' own markers stand on tiles
// too but are never in the way.
#pragma once

#include <vector>

#include "simulation/ObjectModule.h"
#include "world/tools/BuildToolContext.h"

// Every object in the world cell and, depth first, what each one holds.
void CollectObjectsAt(const tova::ObjectModule& module, TileLocation worldTile, std::vector<tova::cXObject*>& out);

class ModuleToolObjects : public iToolObjects {
public:
    explicit ModuleToolObjects(tova::ObjectModule& module) : mModule(module) {}

    bool AllowsFloorUnder(TileLocation tile) const override;
    bool AllowsFloorRemoval(TileLocation tile) const override;
    bool AllowsStandingWithoutFloor(TileLocation tile) const override;
    bool AllowsBuildingUnder(TileLocation tile) const override;
    bool BlocksTerrain(TileLocation tile) const override;
    bool BlocksPoolRemoval(TileLocation tile) const override;
    bool HasObject(TileLocation tile) const override;
    void GroupsAt(TileLocation tile, std::vector<ToolObjectGroup>& out) const override;
    bool PersonInRoom(uint16_t room) const override;

private:
    // The objects at the tile that count (no cursors).
    std::vector<tova::cXObject*> At(TileLocation tile) const;
    // True when every counting object's placement word has all of the bits.
    bool AllHave(TileLocation tile, int16_t bits) const;

    tova::ObjectModule& mModule;
};
