// One lot on the neighbourhood screen: a button showing the lot's house
// picture, placed by the lot's 'THMB' values, dimmed into its resting look
// when the lot takes no part in the screen's current mode.
#pragma once

#include <cstdint>

#include "neighborhood/FamilyRecords.h"
#include "ui/controls/cGZWinBtn.h"

class cWinNeighborhood;

class cWinLotBtn : public cGZWinBtn {
public:
    // Offsets past this are clamped: a foreign file cannot make a huge image.
    static constexpr int32_t kLargestOffset = 2048;

    explicit cWinLotBtn(cWinNeighborhood* owner) : mpNeighborhood(owner) {}

    // Reads the lot's summary with its pictures; false (image kept) when the
    // lot cannot be read.
    bool SetLot(int32_t lot);
    bool Refresh();
    // Top-left from the 'THMB' values, or centred on (x, y) without them.
    void PlaceAt(int32_t x, int32_t y);
    void SetBulldozeLook(int32_t look);
    int32_t GetBulldozeLook() const { return mnBulldozeLook; }

    const LotInfo& Lot() const { return mLot; }
    bool HasOverlay() const { return mbHasOverlay; }
    cWinNeighborhood* Owner() const { return mpNeighborhood; }

    // The column size of a house picture W x H with a second picture w x h
    // laid at (dx, dy) over it.
    static void OverlaySize(int32_t W, int32_t H, int32_t w, int32_t h, int32_t dx, int32_t dy, int32_t& outW,
                            int32_t& outH);
    static int32_t ClampOffset(int32_t value);

private:
    LotInfo mLot;
    int32_t mnSavedX = 0;
    int32_t mnSavedY = 0;
    bool mbHasOverlay = false;
    int32_t mnBulldozeLook = 0;
    cWinNeighborhood* mpNeighborhood;
};
