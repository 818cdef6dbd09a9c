// A child window with a border by which the player moves it (a drag
// inside) or resizes it (a drag on an edge or corner). It never gets
// smaller than three border widths a side and keeps two border widths
// inside its parent.
#pragma once

#include <cstdint>

#include "ui/cGZWin.h"

class cGZFrameWin : public cGZWin {
public:
    static constexpr int32_t kBorder = 6;

    cGZFrameWin();

    bool OnLButtonDown(int32_t x, int32_t y, uint32_t modifiers) override;
    bool OnMouseMove(int32_t x, int32_t y, uint32_t modifiers) override;
    bool OnLButtonUp(int32_t x, int32_t y, uint32_t modifiers) override;
    bool OnRButtonDown(int32_t x, int32_t y, uint32_t modifiers) override;
    bool OnRButtonUp(int32_t x, int32_t y, uint32_t modifiers) override;

    bool IsDragging() const { return mnDrag != 0; }
    uint32_t GetBackgroundColour() const { return mnBackground; }

protected:
    // The background's colour as a pixel of the drawing buffer.
    uint32_t BackgroundPixel() const;

private:
    void DragTo(int32_t globalX, int32_t globalY);

    int32_t mnDrag = 0;
    int32_t mnLastX = 0, mnLastY = 0;
    bool mbLeft = false, mbTop = false, mbRight = false, mbBottom = false;
    uint32_t mnBackground;
};
