#include "neighborhood/cWinLotBtn.h"

#include <algorithm>

#include "neighborhood/FamilyOperations.h"
#include "neighborhood/cWinLotPopup.h"
#include "platform/Clock.h"
#include "ui/graphics/cGZBuffer.h"
#include "ui/graphics/cIGZWinGraphics.h"

int32_t cWinLotBtn::ClampOffset(int32_t value) { return std::clamp(value, -kLargestOffset, kLargestOffset); }

void cWinLotBtn::OverlaySize(int32_t W, int32_t H, int32_t w, int32_t h, int32_t dx, int32_t dy, int32_t& outW,
                             int32_t& outH) {
    dx = ClampOffset(dx);
    dy = ClampOffset(dy);
    outW = dx < 0 ? std::max(W - dx, w) : std::max(w + dx, W);
    outH = dy < 0 ? std::max(H - dy, h) : std::max(h + dy, H);
}

bool cWinLotBtn::SetLot(int32_t lot) {
    LotInfo info;
    if (!ReadLotInfo(lot, info, true)) return false;
    mLot.ReleaseImages();
    mLot.thumbnail = info.thumbnail;
    mLot.secondThumbnail = info.secondThumbnail;
    info.thumbnail = info.secondThumbnail = nullptr;
    mLot.hasHouse = info.hasHouse;
    mLot.objectCount = info.objectCount;
    mLot.personCount = info.personCount;
    mLot.value = info.value;
    mLot.residentFamily = info.residentFamily;
    mLot.family = info.family;
    mLot.lot = info.lot != 0 ? info.lot : lot;
    std::copy(std::begin(info.thumbValues), std::end(info.thumbValues), std::begin(mLot.thumbValues));
    std::copy(std::begin(info.position), std::end(info.position), std::begin(mLot.position));

    cGZBuffer* house = mLot.thumbnail;
    cGZBuffer* second = mLot.secondThumbnail;
    mbHasOverlay = false;
    if (house != nullptr && second != nullptr) {
        const int32_t dx = ClampOffset(mLot.thumbValues[3]);
        const int32_t dy = ClampOffset(mLot.thumbValues[4]);
        int32_t cw = 0, ch = 0;
        OverlaySize(house->Width(), house->Height(), second->Width(), second->Height(), dx, dy, cw, ch);
        cGZBuffer* image = GZCreateScreenBuffer(cw * 2, ch);
        const uint32_t key = GZTransparentColor();
        if (image != nullptr && image->Lock(cGZBuffer::kLockBlit)) {
            image->Clear(key);
            const cRZRect hs{0, 0, house->Width(), house->Height()};
            const int32_t hx = std::max(0, -dx), hy = std::max(0, -dy);
            for (int32_t column = 0; column < 2; ++column)
                image->Blit(*house, hs, {column * cw + hx, hy, column * cw + hx + hs.right, hy + hs.bottom});
            const cRZRect ss{0, 0, second->Width(), second->Height()};
            const int32_t sx = std::max(0, dx), sy = std::max(0, dy);
            image->Blit(*second, ss, {sx, sy, sx + ss.right, sy + ss.bottom});
            image->Unlock(cGZBuffer::kLockBlit);
            image->SetColorKey(key);
            mbHasOverlay = true;
            SetImageStrip(image, 2, 1);
        }
        if (image != nullptr) image->Release();
    }
    if (!mbHasOverlay && house != nullptr) SetImageStrip(house, 1, 1);
    // Without a picture the button is its plot's clickable middle.
    if (house == nullptr) {
        SetImageStrip(nullptr, 1, 1);
        SetArea(0, 0, kPlotWidth, kPlotHeight);
    }
    return true;
}

bool cWinLotBtn::Refresh() {
    if (!SetLot(mLot.lot)) return false;
    PlaceAt(mnSavedX, mnSavedY);
    return true;
}

void cWinLotBtn::PlaceAt(int32_t x, int32_t y) {
    const int32_t w = Width(), h = Height();
    if (mLot.thumbValues[0] == LotInfo::kNoThumbValue) {
        SetArea(x - w / 2, y - h / 2, x - w / 2 + w, y - h / 2 + h);
        return;
    }
    mnSavedX = x;
    mnSavedY = y;
    const int32_t left = x - mLot.thumbValues[0];
    const int32_t top = y - mLot.thumbValues[1] - mLot.thumbValues[2] - 4;
    SetArea(left, top, left + w, top + h);
}

void cWinLotBtn::SetBulldozeLook(int32_t look) {
    mnBulldozeLook = look;
    if (look == 0) SetSounds("UI_Nhood_rollover", "UI_Nhood_click", nullptr, nullptr);
}

bool cWinLotBtn::Init() {
    if (TestFlag(kGZWinInitialised)) return cGZWinBtn::Init();
    cGZWinBtn::Init();
    if (!mbHoldsPopup) mbHoldsPopup = cWinLotPopup::Acquire() != nullptr;
    SetFlag(kGZWinHasToolTip, true);
    SetBulldozeLook(0);
    return true;
}

bool cWinLotBtn::Shutdown() {
    if (mbHoldsPopup) {
        if (cWinLotPopup* popup = cWinLotPopup::Shared(); popup && popup->ShownLot() == &mLot)
            popup->ShowLot(nullptr, nullptr, nullptr, false);
        cWinLotPopup::Drop();
        mbHoldsPopup = false;
    }
    return cGZWinBtn::Shutdown();
}

cGZWin* cWinLotBtn::CreateToolTip() {
    cWinLotPopup* popup = cWinLotPopup::Shared();
    if (popup == nullptr) {
        SetToolTipText(cRZString("Internal Error: sPopup is NULL!"));
        return cGZWinBtn::CreateToolTip();
    }
    popup->AddRef();
    popup->ShowLot(&mLot, &mLook, mpNeighborhood, false);
    return popup;
}

void cWinLotBtn::GetToolTipPos(cGZWin* tooltip, bool atCursor, int32_t& x, int32_t& y) {
    if (tooltip == nullptr || tooltip != cWinLotPopup::Shared()) {
        cGZWinBtn::GetToolTipPos(tooltip, atCursor, x, y);
        return;
    }
    cWinLotPopup::PlaceOver(GetScreenArea(), tooltip->Height(), x, y);
}

void cWinLotBtn::SetPointerInside(bool inside) {
    cGZWinBtn::SetPointerInside(inside);
    const uint32_t now = platform::TimeMs();
    const bool running = static_cast<int32_t>(now - static_cast<uint32_t>(mLook.GetEndTick())) < 0;
    const float start = mbHasOverlay && running ? 1.0f - mLook.GetValue(now) : 0.0f;
    mLook.Init(start, 1.0f, kLookMs, static_cast<int32_t>(now));
}
