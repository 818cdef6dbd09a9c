// The catalogue's pictures for the windows: each entry drawn off-screen
// into a 45 x 45 picture buffer on the catalogue's ground, an object from
// its sprites, a floor as one tile of its pattern, a wall style or a
// wallpaper as a sample wall. The art the pictures need (floor shadows,
// icon sprites, the object drawer, the floor and wallpaper catalogues and
// the walls) is read once from a data root.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "neighborhood/CataloguePictures.h"

class cGZBuffer;
class ObjectDrawer;

namespace tova {
class FloorShadowMgr;
class ObjectArt;
class ObjectDefinition;
class PatternCatalogs;
class SpriteCache;
}  // namespace tova

namespace shell {

class CatalogSampleView;
class Product;

class ProductPictures : public tova::iSampleArt {
public:
    // `root` is the data root ("" for the working folder).
    explicit ProductPictures(const std::string& root);
    ~ProductPictures() override;
    ProductPictures(const ProductPictures&) = delete;
    ProductPictures& operator=(const ProductPictures&) = delete;

    // A new 45 x 45 buffer (the caller's reference); null when no buffer
    // can be made. A definition that draws nothing gives the bare ground.
    cGZBuffer* MakePicture(tova::ObjectDefinition& definition);
    // The entry's picture by its kind: an object's as above, a floor's tile
    // or a wall's sample centred on the ground; the bare ground for an entry
    // that draws nothing.
    cGZBuffer* MakeProductPicture(const Product& product);
    // The ground alone, for entries that are not objects.
    cGZBuffer* MakeGround();
    static uint16_t Ground();

    // ---- tova::iSampleArt ----
    DrawnRect DrawFloorTile(int32_t pattern, int32_t zoom, int32_t x, int32_t y, int32_t shade,
                                  DrawingContext& context) override;
    DrawnRect DrawSampleWall(int32_t style, int32_t pattern, int32_t zoom, int32_t x, int32_t y,
                                   DrawingContext& context) override;
    // What draws the objects (for drawing them elsewhere).
    ObjectDrawer& Drawer() override { return *mDrawer; }

private:
    std::unique_ptr<tova::SpriteCache> mFloors, mIcons;
    std::unique_ptr<tova::FloorShadowMgr> mShadows[3];
    std::unique_ptr<tova::ObjectArt> mArt;
    std::unique_ptr<ObjectDrawer> mDrawer;
    std::unique_ptr<tova::PatternCatalogs> mPatterns;
    std::unique_ptr<tova::SpriteCache> mWalls;
    std::unique_ptr<CatalogSampleView> mSamples;
};

}  // namespace shell
