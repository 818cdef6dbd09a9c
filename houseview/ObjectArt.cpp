/*
 * Finds the sprites that objects and balloons are drawn with, and shades floor shadows into a
 * picture. Sprite caches come from a registry that counts look-ups: mFiles keeps one counted use
 * per file until the destructor returns it, and extra look-ups are given back at once. Install
 * hands this object to a drawer and to the balloon primitive, so it has to outlive the drawing
 * done through that drawer. DefinitionIcon notes which file an icon came from, and FrameCount and
 * BalloonIconSprites rely on that note afterwards.
 */
#include "houseview/ObjectArt.h"

#include <algorithm>

#include "gamedata/DrawGroup.h"
#include "gamedata/ObjectDefinition.h"
#include "houseview/CacheSpriteDraw.h"
#include "houseview/FloorShadowMgr.h"
#include "houseview/LightingSettings.h"
#include "houseview/PalWrap.h"
#include "houseview/PixelPipeline.h"
#include "houseview/SpriteCache.h"

namespace tova {

ObjectArt::ObjectArt(SpriteCache* icons, FloorShadowMgr* const shadows[3]) : mIconCache(icons) {
  if (icons != nullptr) mIcons = std::make_unique<CacheSpriteDraw>(*icons);
  for (int i = 0; i < 3; ++i) mShadows[i] = shadows != nullptr ? shadows[i] : nullptr;
}

ObjectArt::~ObjectArt() {
  if (mInstalledBalloons) BalloonPrimitive::SetArt(nullptr);
  if (sInstalled == this) sInstalled = nullptr;
  // Each entry holds one registry use. The draw object was made over the cache, so it goes before
  // that use is returned.
  for (auto& [cache, draw] : mFiles) {
    draw.reset();
    ReleaseSpriteCacheForFile(cache);
  }
}

SpriteDraw* ObjectArt::IconSprites() const { return mIcons.get(); }

void ObjectArt::Install(ObjectDrawer& drawer) {
  // The look-up captures this object, and the sprites it returns are owned by mFiles.
  drawer.SetDefinitionSprites(
      [this](const void* definition) { return SpritesOf(static_cast<const ObjectDefinition*>(definition)); });
  drawer.SetIconSprites(mIcons.get());
  drawer.SetFloorShadows(this);
  BalloonPrimitive::SetArt(this);
  mInstalledBalloons = true;
  sInstalled = this;
  HookUpPaletteEnvironment();
}

void ObjectArt::HookUpPaletteEnvironment() {
  PaletteEnvironment& env = GetPaletteEnvironment();
  const int32_t kind = PixelPipelineKind();
  const float offset = gLightingSettings.tuning5;
  // The stamp moves on only for a real change, because palettes rebuild their tables when they see
  // a newer stamp than their own.
  if (env.pixelKind == kind && env.brightenOffset == offset) return;
  env.pixelKind = kind;
  env.brightenOffset = offset;
  ++env.paletteStamp;
}

SpriteDraw* ObjectArt::SpritesOf(const ObjectDefinition* definition) {
  if (definition == nullptr || definition->GetOwnFile() == nullptr) return nullptr;
  SpriteCache* cache = GetSpriteCacheForFile(definition->GetOwnFile());
  if (cache == nullptr) return nullptr;
  auto found = mFiles.find(cache);
  if (found != mFiles.end()) {
    // The registry counted this look-up too; the entry keeps one use.
    ReleaseSpriteCacheForFile(cache);
    return found->second.get();
  }
  // A first look-up keeps its registry use for as long as the entry lives; the destructor gives it
  // back.
  return mFiles.emplace(cache, std::make_unique<CacheSpriteDraw>(*cache)).first->second.get();
}

DrawnRect ObjectArt::DrawFloorShadow(const void* definition, int32_t direction, int32_t x, int32_t y,
                                     const DrawingContext& context) {
  const PixelTarget& picture = context.picture;
  if (definition == nullptr || picture.pixels == nullptr) return {};
  const int32_t zoom = std::clamp(context.zoom, 1, 3);
  // The managers are stored from the nearest zoom down: zoom 3 is entry 0 and zoom 1 is entry 2.
  FloorShadowMgr* manager = mShadows[3 - zoom];
  if (manager == nullptr) return {};
  const int32_t mask = const_cast<ObjectDefinition*>(static_cast<const ObjectDefinition*>(definition))->GetNeighbourMask();
  if (mask < 0 || mask > 255) return {};
  // Directions count in eighths of a turn, so 0, 2, 4 and 6 become facings 0 to 3. Facing 0 uses
  // the mask unturned; the others go through the mask table. The view's rotation is halved the
  // same way.
  const int32_t facing = (direction / 2) & 3;
  const uint8_t turned = facing == 0 ? static_cast<uint8_t>(mask) : ShadowMaskTable::Get(facing, static_cast<uint8_t>(mask));
  const MaskImage* image = manager->Get(turned, (context.rotation / 2) & 3);
  if (image == nullptr || image->width <= 0 || image->height <= 0) return {};

  const int32_t left = x - image->width / 2, top = y - image->height / 2;
  DrawnRect drawn;
  // Starting at -top and -left skips the part of the image above or left of the picture. With y =
  // 5 and a height of 20, top is -5 and the first row drawn is 5.
  for (int32_t row = std::max(0, -top); row < image->height && top + row < picture.height; ++row)
    for (int32_t col = std::max(0, -left); col < image->width && left + col < picture.width; ++col) {
      const uint8_t level = image->pixels[static_cast<size_t>(row * image->width + col)];
      const size_t at = static_cast<size_t>((top + row) * picture.pitch + left + col);
      const uint16_t depth = picture.depth != nullptr ? picture.depth[at] : 0xFFFF;
      // The level is raised by 128 and capped at 255, so a byte of 0 shades at 128 and bytes from
      // 127 up all shade at 255.
      const uint16_t shaded = ShadePixel(picture.pixels[at], depth, level + kThumbnailShadowLevel > 255 ? 255 : level + kThumbnailShadowLevel, 0, picture.layout565);
      // A pixel at full level that shading left alone is no part of the shadow, so it must not
      // widen the returned rectangle.
      if (shaded == picture.pixels[at] && level == 255) continue;
      picture.pixels[at] = shaded;
      drawn.Union({left + col, top + row, left + col + 1, top + row + 1});
    }
  return drawn;
}

int32_t ObjectArt::FrameCount(int32_t sprite) {
  // The icon file first; a definition's icon is looked up in its own file.
  if (mIconCache != nullptr && mIconCache->Find(sprite) != nullptr) return std::max(mIconCache->GetFrameCount(sprite), 0);
  const auto own = mIconFiles.find(sprite);
  return own != mIconFiles.end() ? std::max(own->second->GetFrameCount(sprite), 0) : 0;
}

SpriteDraw* ObjectArt::BalloonIconSprites(int32_t sprite) {
  // The same order as in FrameCount, so an icon's frame count and its pixels come from the same
  // file.
  if (mIconCache != nullptr && mIconCache->Find(sprite) != nullptr) return mIcons.get();
  const auto own = mIconFiles.find(sprite);
  if (own == mIconFiles.end()) return nullptr;
  const auto draw = mFiles.find(own->second);
  return draw != mFiles.end() ? draw->second.get() : nullptr;
}

int32_t ObjectArt::DefinitionIcon(ObjectDefinition& definition) {
  const DrawGroup* group = definition.GetDrawGroup(0);
  if (group == nullptr || definition.GetOwnFile() == nullptr) return 0;
  const DrawGroupImage* image = nullptr;
  // The largest zoom that has an image for direction 0 wins; 0 is returned when none of the three
  // has one.
  for (int32_t zoom = 3; zoom >= 1 && image == nullptr; --zoom) image = group->FindImage(0, zoom);
  const DrawGroupSprite* sprite = image != nullptr ? group->GetSprite(*image, 0) : nullptr;
  if (sprite == nullptr || sprite->spriteId == 0) return 0;
  // Called for its effect: it makes the mFiles entry that holds the cache. The look-up below is
  // then returned straight away, and the pointer kept in mIconFiles stays good because of that
  // entry.
  SpritesOf(&definition);
  SpriteCache* cache = GetSpriteCacheForFile(definition.GetOwnFile());
  if (cache == nullptr) return 0;
  ReleaseSpriteCacheForFile(cache);
  if (cache->Find(sprite->spriteId) == nullptr) return 0;
  mIconFiles[sprite->spriteId] = cache;
  return sprite->spriteId;
}

}  // namespace tova
