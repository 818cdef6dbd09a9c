/*
 * Draws one frame of a cached sprite into a caller's picture by pointing the global sprite target
 * at that picture for the length of the draw. FrameInfo reads size and origin from the frame's
 * header, DrawFrame turns them into a position, works out the depth from the object's place on the
 * ground and lets the cache draw. The depth lookup is kept per zoom between calls and made again
 * when the picture's height changes.
 */
#include "houseview/CacheSpriteDraw.h"

#include <algorithm>

#include "houseview/SpriteCache.h"
#include "houseview/SpriteDrawInfo.h"
#include "houseview/SpriteTarget.h"

namespace tova {

namespace {

// Header words are little-endian; the cast keeps the sign, which origins and rectangle sides can
// need.
int16_t CacheDrawWord(const uint8_t* p) { return static_cast<int16_t>(p[0] | p[1] << 8); }

}  // namespace

int32_t CacheSpriteDraw::FrameCount(int32_t spriteId) const { return mCache.GetFrameCount(spriteId); }

bool CacheSpriteDraw::FrameInfo(int32_t spriteId, int32_t frame, int32_t& width, int32_t& height, int32_t& originX,
                                int32_t& originY) const {
  SpriteCacheEntry* entry = mCache.Find(spriteId);
  if (entry == nullptr) return false;
  int32_t size = 0;
  const uint8_t* data = entry->GetFrame(0, frame, &size);
  // The two formats differ in their headers: 'SPR2' stores width, height and origin, the other a
  // rectangle as top, left, bottom, right. The size checks keep the reads inside the frame's data.
  if (entry->IsSprite2()) {
    if (data == nullptr || size < 16) return false;
    width = static_cast<uint16_t>(CacheDrawWord(data));
    height = static_cast<uint16_t>(CacheDrawWord(data + 2));
    originY = CacheDrawWord(data + 12);
    originX = CacheDrawWord(data + 14);
    return true;
  }
  if (data == nullptr || size < 10) return false;
  const int32_t top = CacheDrawWord(data), left = CacheDrawWord(data + 2);
  width = CacheDrawWord(data + 6) - left;
  height = CacheDrawWord(data + 4) - top;
  // The rectangle is relative to the origin, so a left of -20 and a right of 12 mean a width of 32
  // with the origin 20 pixels in.
  originX = -left;
  originY = -top;
  return true;
}

DrawnRect CacheSpriteDraw::DrawFrame(int32_t spriteId, int32_t frame, int32_t x, int32_t y, const DrawingContext& context) {
  const PixelTarget& picture = context.picture;
  if (picture.pixels == nullptr || picture.width <= 0 || picture.height <= 0) return DrawnRect{};
  const int32_t zoom = std::clamp(context.zoom, 1, 3);
  if (!mLookup.IsBuilt(zoom) || mLookupHeight[zoom] != picture.height) {
    mLookup.Build(zoom, picture.width, picture.height);
    mLookupHeight[zoom] = picture.height;
  }
  int32_t width = 0, height = 0, originX = 0, originY = 0;
  if (!FrameInfo(spriteId, frame, width, height, originX, originY)) return DrawnRect{};
  // Not checked for null: FrameInfo has just found this sprite.
  SpriteCacheEntry* entry = mCache.Find(spriteId);
  // 'SPR#' rectangles already hold the origin; 'SPR2' frames are placed by it.
  const int32_t left = entry->IsSprite2() ? x - originX : x, top = entry->IsSprite2() ? y - originY : y;

  // The target is shared by all sprite drawing, so it is put back after the draw; a return added
  // in between would have to restore it too.
  const SpriteTarget previous = GetSpriteTarget();
  SpriteTarget target;
  target.colour = picture.pixels;
  target.colourPitch = picture.pitch * 2;
  target.depth = picture.depth;
  target.depthPitch = picture.pitch * 2;
  // The clip's sides are 16-bit, hence the cap at 32767.
  const int32_t maxY = std::min(picture.height, 32767), maxX = std::min(picture.width, 32767);
  const int32_t clipTop = std::clamp(std::max(context.cutRow, context.clipTop), 0, maxY);
  const int32_t clipLeft = std::clamp(context.clipLeft, 0, maxX);
  // Clamping from clipTop upwards keeps the clip from turning inside out: a cut row of 700 in a
  // picture 600 high gives an empty clip at 600.
  const int32_t clipBottom = std::clamp(context.clipBottom, clipTop, maxY);
  const int32_t clipRight = std::clamp(context.clipRight, clipLeft, maxX);
  target.clip = ShortRect{static_cast<int16_t>(clipTop), static_cast<int16_t>(clipLeft), static_cast<int16_t>(clipBottom),
                          static_cast<int16_t>(clipRight)};
  SetSpriteTarget(target);
  SpriteDrawInfo info;
  info.zoom = zoom;
  info.zTables = &mLookup;
  info.viewValue = context.rotation;
  info.screenX = x;
  // Every sprite of an object stands where the object stands: its depth is
  // that of the object's place on the ground, whatever the sprite's offset.
  info.screenY = context.originY + context.groundLift;
  info.level = std::max(context.level, 1);
  info.SetShade(context.shade);
  mLookup.PlaceAtGround(info, 0);
  info.depthOffset += context.depthBias;
  // Only after PlaceAtGround has used the ground row may screenY take the frame's own row.
  info.screenY = y;
  info.baseRow = y;
  DrawnRect rect = mCache.DrawSprite(spriteId, frame, left, top, 0, info, picture.depth != nullptr);
  SetSpriteTarget(previous);
  // A lowered object reaches no higher than its cut.
  if (context.cutRow != INT32_MIN) rect.top = std::min(std::max(rect.top, context.cutRow), rect.bottom);
  return rect;
}

}  // namespace tova
