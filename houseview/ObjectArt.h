// What the object drawer and the balloons need of the renderer: each
// definition's sprites (its own file's sprite cache, through the registry),
// the icon sprites, the floor shadow laid under a thumbnail, and the frame
// counts and definition icons of balloons. One ObjectArt serves a run;
// Install hands it to a drawer and to the balloon primitive.
#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "simulation/BalloonPrimitive.h"
#include "simulation/ObjectDrawing.h"

class iResFile;

namespace tova {

class CacheSpriteDraw;
class FloorShadowMgr;
class ObjectDefinition;
class SpriteCache;

class ObjectArt : public FloorShadowDraw, public iBalloonArt {
 public:
  // Level added to a thumbnail's shadow bytes: 0 would lay it black.
  static constexpr int32_t kThumbnailShadowLevel = 128;

  // `icons`: the global icon sprites (may be null); `shadows`: the floor
  // shadow managers of zooms 3, 2 and 1 (entries may be null).
  ObjectArt(SpriteCache* icons, FloorShadowMgr* const shadows[3]);
  ~ObjectArt() override;
  ObjectArt(const ObjectArt&) = delete;
  ObjectArt& operator=(const ObjectArt&) = delete;

  // The drawer's definition sprites, icon sprites and floor shadows, the
  // balloon primitive's art, and the palettes' view of the pixel pipeline
  // and the lighting settings.
  void Install(ObjectDrawer& drawer);
  // Points the palette tables at the pipeline's pixel kind and the
  // lighting's brightening offset; palettes rebuild when either changed.
  static void HookUpPaletteEnvironment();

  // Null for a definition without a file.
  SpriteDraw* SpritesOf(const ObjectDefinition* definition);
  SpriteDraw* IconSprites() const;

  // FloorShadowDraw: the definition's neighbour mask, turned by its facing
  // and the view, from the zoom's manager, centred on (x, y).
  DrawnRect DrawFloorShadow(const void* definition, int32_t direction, int32_t x, int32_t y,
                            const DrawingContext& context) override;

  // iBalloonArt, over the icon sprites and, for ids the icon file lacks, the
  // files of the definition icons handed out.
  int32_t FrameCount(int32_t sprite) override;
  // The sprite of the definition's first draw group's first image, when
  // its own file has it.
  int32_t DefinitionIcon(ObjectDefinition& definition) override;
  // The sprites that draw a balloon's icon: the icon file's, or the file
  // of the definition icon handed out; null when neither has it.
  SpriteDraw* BalloonIconSprites(int32_t sprite);
  // The art the balloon primitive was last given (null before any).
  static ObjectArt* Installed() { return sInstalled; }

 private:
  std::unique_ptr<CacheSpriteDraw> mIcons;
  SpriteCache* mIconCache;
  FloorShadowMgr* mShadows[3];
  std::map<SpriteCache*, std::unique_ptr<CacheSpriteDraw>> mFiles;
  // The file each definition icon handed out was found in.
  std::map<int32_t, SpriteCache*> mIconFiles;
  bool mInstalledBalloons = false;
  static inline ObjectArt* sInstalled = nullptr;
};

}  // namespace tova
