// One lot on the neighbourhood screen: a button showing the lot's house
// picture, placed by the lot's 'THMB' values, dimmed into its resting look
// when the lot takes no part in the screen's current mode. A lot without a
// picture is still a plot the player can click. Resting the pointer on a
// lot shows the shared lot popup, which fades in with the button's look.
#pragma once

#include <cstdint>

#include "gamedata/FloatRamp.h"
#include "neighborhood/FamilyRecords.h"
#include "ui/controls/cGZWinBtn.h"

class cWinNeighborhood;

class cWinLotBtn : public cGZWinBtn {
public:
    // Offsets past this are clamped: a foreign file cannot make a huge image.
    static constexpr int32_t kLargestOffset = 2048;
    // The clickable plot of a lot without a house picture.
    static constexpr int32_t kPlotWidth = 64;
    static constexpr int32_t kPlotHeight = 48;
    static constexpr int32_t kLookMs = 300;
    // The attached window sits this much lower than above the lot, and shows
    // this cursor kind.
    static constexpr int32_t kAttachedDrop = 50;
    static constexpr int32_t kAttachedCursor = 4;
    // A lot's square on the neighbourhood picture. A larger house picture
    // (a lot saved in play draws its whole ground) is shrunk to fit it,
    // about the same point of the lot.
    static constexpr int32_t kSquareWidth = 96;
    static constexpr int32_t kSquareHeight = 72;

    explicit cWinLotBtn(cWinNeighborhood* owner) : mpNeighborhood(owner) { mLook.InitConstant(1.0f); }

    // The share (at most 1) a picture of that size is drawn at to fit the
    // square.
    static float FitShare(int32_t width, int32_t height);

    // The first lot button makes the shared popup; each holds a reference.
    bool Init() override;
    bool Shutdown() override;
    // The shared popup as this lot's tool tip; one shown over a lot on the
    // screen leaves it for that.
    cGZWin* CreateToolTip() override;
    // Showing: the window manager's attached window above the lot, 50 pixels
    // lower than the base places it, with the lot popup's cursor; when that
    // window is the shared popup, it tells about this lot, on the screen.
    void ShowAttachedWin(bool show) override;
    void GetToolTipPos(cGZWin* tooltip, bool atCursor, int32_t& x, int32_t& y) override;
    // Entering or leaving restarts the look's 300 ms ramp.
    void SetPointerInside(bool inside) override;
    // A two-column image waits for its first draw to take in the screen
    // under it.
    bool SetImageStrip(cGZBuffer* strip, int32_t columns, int32_t rows) override;
    // Merges the background once, cross-fades the two looks while the ramp
    // runs and keeps an inactive lot on its resting look.
    bool DrawFrame() override;

    // On: a brightened copy outlined in yellow becomes the image (the
    // normal image is kept); off: the normal image again.
    void SetHighlight(bool on);
    bool IsHighlighted() const { return mpNormalImage != nullptr; }
    bool IsBackgroundMerged() const { return mbBackgroundMerged; }

    // Reads the lot's summary with its pictures; false (image kept) when the
    // lot cannot be read.
    bool SetLot(int32_t lot);
    bool Refresh();
    // Composes the shared popup again when it shows this lot (its texts
    // follow the lot and the screen's mode).
    void RefreshPopup();
    // Top-left from the 'THMB' values, or centred on (x, y) without them.
    void PlaceAt(int32_t x, int32_t y);
    void SetBulldozeLook(int32_t look);
    int32_t GetBulldozeLook() const { return mnBulldozeLook; }

    const LotInfo& Lot() const { return mLot; }
    bool HasOverlay() const { return mbHasOverlay; }
    cWinNeighborhood* Owner() const { return mpNeighborhood; }
    const FloatRamp& Look() const { return mLook; }

    // The column size of a house picture W x H with a second picture w x h
    // laid at (dx, dy) over it.
    static void OverlaySize(int32_t W, int32_t H, int32_t w, int32_t h, int32_t dx, int32_t dy, int32_t& outW,
                            int32_t& outH);
    static int32_t ClampOffset(int32_t value);
    // Fills each look's transparent pixels that the other look covers with
    // the screen's pixels under the cell (`cell`: the cell on the screen,
    // already clipped; `source`: its top-left in column 0).
    static bool MergeBackground(cGZBuffer& screen, cGZBuffer& strip, const cRZRect& cell, int32_t sourceX,
                                int32_t sourceY, int32_t columnWidth);
    // Column `top` over the other at weight 0..255 into the cell.
    static bool BlendColumns(cGZBuffer& screen, cGZBuffer& strip, const cRZRect& cell, int32_t sourceX,
                             int32_t sourceY, int32_t columnWidth, int32_t top, int32_t weight);
    // The highlighted copy of an image: brightened, outlined in yellow where
    // the picture meets its colour key; null when no copy can be made.
    static cGZBuffer* MakeHighlight(cGZBuffer& image);

private:
    // Shrinks a house picture larger than the square, and the values that
    // place it, to fit the square.
    void FitToSquare();
    LotInfo mLot;
    int32_t mnSavedX = 0;
    int32_t mnSavedY = 0;
    bool mbHasOverlay = false;
    int32_t mnBulldozeLook = 0;
    FloatRamp mLook;
    bool mbHoldsPopup = false;
    bool mbBackgroundMerged = true;
    cWinNeighborhood* mpNeighborhood;
    // The normal image while highlighted (a counted reference).
    cGZBuffer* mpNormalImage = nullptr;
    int32_t mnNormalColumns = 1;
};
