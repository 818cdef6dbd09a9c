/*
 * Paints a catalogue item's button in one locked pass: the ground, the centred icon if there is
 * one, then a frame that shows the button's state.
 */
#include "windows/cWinProductButton.h"

#include "ui/graphics/cGZBuffer.h"
#include "windows/iCatalogHost.h"

namespace windows {

cWinProductButton::cWinProductButton(iCatalogItem* item) : mpItem(item) {
    mnToggleKind = 1;
    mnNotifyMode = 0;
    mnFlashMask = kFlashOnEnter;
    mnFlashDuration = kPopupDelayMs;
    SetArea(0, 0, kSide, kSide);
}

bool cWinProductButton::DrawFrame() {
    cGZBuffer* buffer = GetDrawBuffer();
    // A failed lock returns before the Unlock below, which belongs to a successful lock.
    if (buffer == nullptr || !buffer->Lock(cGZBuffer::kLockBlit)) return false;
    const cRZRect& a = mBufferArea;
    buffer->FillRect(buffer->MakeColor(226, 232, 214), a, &a);
    if (cGZBuffer* icon = mpItem != nullptr ? mpItem->GetIcon() : nullptr) {
        const int32_t w = icon->Width(), h = icon->Height();
        const int32_t x = a.left + (Width() - w) / 2, y = a.top + (Height() - h) / 2;
        buffer->Blit(*icon, {0, 0, w, h}, {x, y, x + w, y + h}, &a);
    }
    // The chosen state is tested before the pointer, so a chosen button keeps its thick frame
    // while the mouse is over it.
    if (IsToggled()) buffer->FrameRect(a, buffer->MakeColor(255, 214, 0), 3);
    else if (IsPointerInside()) buffer->FrameRect(a, buffer->MakeColor(255, 255, 255), 1);
    else buffer->FrameRect(a, buffer->MakeColor(30, 70, 30), 1);
    buffer->Unlock(cGZBuffer::kLockBlit);
    return true;
}

}  // namespace windows
