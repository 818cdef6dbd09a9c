// The sound engine's view of the running game: the house view through the
// person view seam (zoom, level, view rectangle, projection), and the lot
// that the start-up made current (the context's simulator, its object
// module and world, the house's rooms).
#pragma once

#include "sound/iSoundGameState.h"

namespace tova {
class cXObject;
}

class LotSoundGameState : public iSoundGameState {
public:
    int32_t Zoom() const override;
    int32_t ZoomShift() const override;
    int32_t ViewLevel() const override;
    void ViewRect(int32_t& left, int32_t& top, int32_t& width, int32_t& height) const override;
    int32_t SimulationSpeed() const override;
    int32_t Hour() const override;
    bool ObjectPosition(int32_t id, int32_t& x, int32_t& y, int32_t& level) const override;
    void Project(int32_t x, int32_t y, int32_t level, int32_t& sx, int32_t& sy) const override;
    void TileAt(int32_t sx, int32_t sy, int32_t level, int32_t& tx, int32_t& ty) const override;
    void LotBounds(int32_t& minX, int32_t& maxX, int32_t& minY, int32_t& maxY) const override;
    uint8_t TileFlags(int32_t tx, int32_t ty, int32_t level) const override;
    bool PersonData(int32_t id, int32_t index, int32_t& value) const override;
    bool Motive(int32_t id, int32_t index, float& value) const override;
    bool RoomTileCount(int32_t id, int32_t& tiles) const override;

private:
    static tova::cXObject* Object(int32_t id);
};
