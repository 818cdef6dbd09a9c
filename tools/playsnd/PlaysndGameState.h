// The fixed game state playsnd plays events in.
#pragma once

#include "sound/iSoundGameState.h"

// A lot seen from above at zoom 3 on level 1, every object in the middle of
// a 640x480 view at noon.
class PlaysndGameState : public iSoundGameState {
public:
    int32_t Zoom() const override { return 3; }
    int32_t ZoomShift() const override { return 0; }
    int32_t ViewLevel() const override { return 1; }
    void ViewRect(int32_t& left, int32_t& top, int32_t& width, int32_t& height) const override {
        left = top = 0;
        width = kWidth;
        height = kHeight;
    }
    int32_t SimulationSpeed() const override { return 500; }
    int32_t Hour() const override { return 12; }
    // Succeeds for any object id, so an event can be played for an object that was never made. The
    // level agrees with ViewLevel.
    bool ObjectPosition(int32_t, int32_t& x, int32_t& y, int32_t& level) const override {
        x = y = 32 * 16;
        level = 1;
        return true;
    }
    // The inputs are ignored: the answer is 320, 240, the middle of the rectangle ViewRect gives.
    void Project(int32_t, int32_t, int32_t, int32_t& sx, int32_t& sy) const override {
        sx = kWidth / 2;
        sy = kHeight / 2;
    }
    // Tile 0, 0 lies inside the range LotBounds reports.
    void TileAt(int32_t, int32_t, int32_t, int32_t& tx, int32_t& ty) const override { tx = ty = 0; }
    void LotBounds(int32_t& minX, int32_t& maxX, int32_t& minY, int32_t& maxY) const override {
        minX = minY = 0;
        maxX = maxY = 63;
    }
    uint8_t TileFlags(int32_t, int32_t, int32_t) const override { return 0; }
    // False means no data, here and in the two methods below; the output argument is left
    // untouched, so a caller must test the result first.
    bool PersonData(int32_t, int32_t, int32_t&) const override { return false; }
    bool Motive(int32_t, int32_t, float&) const override { return false; }
    bool RoomTileCount(int32_t, int32_t&) const override { return false; }

private:
    // Shared by ViewRect and Project, so objects stay centred if the size changes.
    static constexpr int32_t kWidth = 640, kHeight = 480;
};
