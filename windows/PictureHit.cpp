/*
 * Tests a single pixel of a picture against its colour key, after ruling out points beyond its
 * edges.
 */
#include "windows/PictureHit.h"

#include "ui/graphics/cGZBuffer.h"

namespace windows {

bool PictureSolidAt(cGZBuffer& picture, int32_t x, int32_t y) {
    if (x < 0 || y < 0 || x >= picture.Width() || y >= picture.Height()) return false;
    if (!picture.HasColorKey()) return true;
    uint32_t key = 0, flags = 0;
    picture.GetBlitParams(key, flags);
    constexpr uint32_t kPictureHitLock = 4;
    if (!picture.Lock(kPictureHitLock)) return false;
    const uint16_t* bits = picture.GetPixelFormat().bits == 16 ? picture.GetBits() : nullptr;
    // The pitch is halved to step rows in 16-bit pixels; a picture of another depth has null bits
    // here and counts as not solid.
    const bool solid = bits != nullptr && bits[y * (picture.GetPitch() / 2) + x] != key;
    picture.Unlock(kPictureHitLock);
    return solid;
}

}  // namespace windows
