// The terrain tools' markers as objects of the lot: each a bare cursor of
// the marker's definition, showing its variant through the graphic it
// draws, stood on a tile's corner or taken out of the world.
#pragma once

#include <map>

#include "simulation/ObjectModule.h"
#include "world/tools/BuildToolContext.h"

class ModuleToolMarkers : public iToolMarkers {
public:
    explicit ModuleToolMarkers(tova::ObjectModule& module) : mModule(module) {}
    ~ModuleToolMarkers() override;
    ModuleToolMarkers(const ModuleToolMarkers&) = delete;
    ModuleToolMarkers& operator=(const ModuleToolMarkers&) = delete;

    int32_t CreateMarker(uint32_t guid, int32_t variant) override;
    void SetVariant(int32_t marker, int32_t variant) override;
    void ShowMarker(int32_t marker, TileLocation worldTile) override;
    void HideMarker(int32_t marker) override;
    void DeleteMarker(int32_t marker) override;
    // The markers made and not yet deleted.
    size_t Count() const { return mMarkers.size(); }

private:
    tova::cXObject* Find(int32_t marker) const;

    tova::ObjectModule& mModule;
    // Marker id -> object id.
    std::map<int32_t, int16_t> mMarkers;
    int32_t mNext = 1;
};
