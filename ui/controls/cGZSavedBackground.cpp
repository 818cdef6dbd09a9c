/*
 * Holds at most one copy of a window's background and releases it through Drop when switched off,
 * destroyed or no longer the window's size.
 */
#include "ui/controls/cGZSavedBackground.h"

#include "ui/cGZWin.h"
#include "ui/graphics/cGZBuffer.h"

namespace {

bool Fits(const cGZBuffer& copy, const cGZWin& window) {
    return copy.Width() == window.Width() && copy.Height() == window.Height();
}

}  // namespace

cGZSavedBackground::~cGZSavedBackground() { Drop(); }

void cGZSavedBackground::SetOn(bool on) {
    mbOn = on;
    if (!on) Drop();
}

void cGZSavedBackground::Drop() {
    if (mpCopy) mpCopy->Release();
    mpCopy = nullptr;
}

bool cGZSavedBackground::PutBack(cGZWin& window) {
    if (!mbOn) return false;
    cGZBuffer* buffer = window.GetDrawBuffer();
    if (!buffer) return false;
    if (mpCopy && !Fits(*mpCopy, window)) {
        Drop();
        // Returning here instead of copying at once lets the parent redraw first; the next PutBack
        // then takes the new copy.
        if (cGZWin* parent = window.GetParent()) parent->Invalidate();
        return false;
    }
    if (!mpCopy) {
        mpCopy = window.CopyBackground();
        if (mpCopy && !Fits(*mpCopy, window)) Drop();
    }
    if (!mpCopy) return false;
    const cRZRect& area = window.GetBufferArea();
    buffer->Blit(*mpCopy, mpCopy->GetBounds(), area, &area);
    return true;
}
