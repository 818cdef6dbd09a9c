// What the picture-in-picture inset asks of the game: where an object is
// (its parts' positions when it stands on the tile grid, its screen
// rectangle, its height), the house view's scroll offset and visible
// area, rendering around a point into a buffer, centring the main view,
// the people panel's highlight, the family's scrapbook, the live-inset
// option and the control-panel state.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/cRZRect.h"

class cGZBuffer;

namespace windows {

struct PipObject {
    bool onGrid = false;
    // Positions in sixteenths of a tile: every part's for an object on the
    // grid, else the one position.
    std::vector<std::pair<float, float>> parts;
    float x = 0, y = 0;
    // The storey it stands on, and how far its middle stands above its feet
    // in pixels at the nearest zoom's half (zoom 1); the inset raises the
    // picture by as much at the zoom it draws.
    int32_t level = 1;
    int32_t height = 0;
    // Where it stands on screen before the view's scroll offset is added.
    cRZRect screenRect{};
};

class iPipHost {
public:
    // False when the object is gone.
    virtual bool FindObject(int32_t id, PipObject& out) = 0;
    // The lot's size in tiles.
    virtual int32_t GetWorldSize() const = 0;
    virtual void GetScrollOffset(int32_t& x, int32_t& y) const = 0;
    virtual cRZRect GetVisibleArea() const = 0;
    // Renders the house around a point (sixteenths of a tile) on a storey
    // into the buffer, the point raised by the object's height.
    virtual void Render(cGZBuffer& buffer, int32_t x, int32_t y, int32_t viewSetting, int32_t level,
                        int32_t objectHeight) = 0;
    // Scrolls the main view to a point in world units (1024 a tile).
    virtual void CenterOn(int32_t x, int32_t y) = 0;
    virtual void DeselectPerson() = 0;
    // Adds a page with a copy of the picture; its index, or -1.
    virtual int32_t AddSnapshot(cGZBuffer& picture, int32_t quality) = 0;
    virtual void SetPageDescription(int32_t page, const std::string& text) = 0;
    virtual bool GetLivePip() const = 0;
    virtual bool GetPanelHidden() const = 0;
    virtual int32_t GetSnapshotQuality() const = 0;
    virtual bool IsAsianLanguage() const = 0;

protected:
    ~iPipHost() = default;
};

}  // namespace windows
