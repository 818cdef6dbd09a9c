// What the sound engine reads of the game: the view (zoom, level, size and
// where it lies on the lot), the simulation's speed and hour, objects'
// positions, people's data and motives, rooms and the tile flags. The game
// implements it over the lot and the house view (LotSoundGameState); tests
// give a fake.
#pragma once

#include <cstdint>

class iSoundGameState {
public:
    virtual ~iSoundGameState() = default;

    // 1..3, and the shift the view's tile measures take at that zoom.
    virtual int32_t Zoom() const = 0;
    virtual int32_t ZoomShift() const = 0;
    virtual int32_t ViewLevel() const = 0;
    // The view's rectangle on the screen.
    virtual void ViewRect(int32_t& left, int32_t& top, int32_t& width, int32_t& height) const = 0;
    // 0..1000.
    virtual int32_t SimulationSpeed() const = 0;
    // The game clock's hour, 0..23.
    virtual int32_t Hour() const = 0;

    // Sixteenths of a tile and the level; false when the lot has no such
    // object.
    virtual bool ObjectPosition(int32_t id, int32_t& x, int32_t& y, int32_t& level) const = 0;
    // A position on the lot onto the screen (the world's rotation applied).
    virtual void Project(int32_t x, int32_t y, int32_t level, int32_t& sx, int32_t& sy) const = 0;
    // Tiles as the view shows them (the lot turned with the view): the
    // tile under a screen point on a level, the lot's first and last tile
    // on each axis, a tile's flags.
    virtual void TileAt(int32_t sx, int32_t sy, int32_t level, int32_t& tx, int32_t& ty) const = 0;
    virtual void LotBounds(int32_t& minX, int32_t& maxX, int32_t& minY, int32_t& maxY) const = 0;
    virtual uint8_t TileFlags(int32_t tx, int32_t ty, int32_t level) const = 0;

    // False when the object is no person.
    virtual bool PersonData(int32_t id, int32_t index, int32_t& value) const = 0;
    virtual bool Motive(int32_t id, int32_t index, float& value) const = 0;
    // Tiles of the room the object stands in; false when there is no object
    // or no room.
    virtual bool RoomTileCount(int32_t id, int32_t& tiles) const = 0;
};
