/*
 * Loads one colour-keyed picture for the window's lifetime, sizes the window to it around a given
 * point and copies it into the draw buffer on each Draw.
 */
#include "shell/cScrollAnchor.h"

#include "ui/graphics/ResourceImages.h"
#include "ui/graphics/cGZBuffer.h"

namespace shell {

cScrollAnchor::cScrollAnchor() {
    if (LoadImageByResID(kPictureId, mpPicture, 0) && mpPicture != nullptr)
        mpPicture->SetColorKey(mpPicture->MakeColor(255, 0, 255));
}

cScrollAnchor::~cScrollAnchor() {
    if (mpPicture != nullptr) mpPicture->Release();
}

bool cScrollAnchor::PlaceAt(int32_t x, int32_t y) {
    if (mpPicture == nullptr) return false;
    const int32_t w = mpPicture->Width(), h = mpPicture->Height();
    // The far edges add the full size to the near ones, so an odd size loses no pixel: width 15 at
    // x 100 spans 93 to 108.
    SetArea(x - w / 2, y - h / 2, x - w / 2 + w, y - h / 2 + h);
    return true;
}

bool cScrollAnchor::Draw(bool) {
    cGZBuffer* buffer = GetDrawBuffer();
    if (buffer == nullptr || mpPicture == nullptr || !buffer->Lock(cGZBuffer::kLockBlit)) return true;
    const cRZRect source{0, 0, mpPicture->Width(), mpPicture->Height()};
    const cRZRect& area = mBufferArea;
    buffer->Blit(*mpPicture, source, {area.left, area.top, area.left + source.right, area.top + source.bottom}, &area);
    buffer->Unlock(cGZBuffer::kLockBlit);
    return true;
}

}  // namespace shell
