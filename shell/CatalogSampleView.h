// The house view's art for the catalogue's pictures, away from any lot: one
// floor tile of a pattern and a sample wall drawn into the picture a
// drawing context names, with depth tables of that picture's own size. The
// walls come through a small world's wall manager, which asks this view to
// place and draw its pieces as the game's view would.
#pragma once

#include <cstdint>
#include <memory>

#include "houseview/ZBufferLookup.h"
#include "neighborhood/CataloguePictures.h"
#include "world/HouseView.h"

class cFixedWorld;

namespace tova {
class PatternCatalogs;
class SpriteCache;
}  // namespace tova

namespace shell {

class CatalogSampleView : public iHouseView {
public:
    // `walls` is the walls sprite file (null: walls draw nothing).
    CatalogSampleView(tova::PatternCatalogs& patterns, tova::SpriteCache* walls);
    ~CatalogSampleView() override;
    CatalogSampleView(const CatalogSampleView&) = delete;
    CatalogSampleView& operator=(const CatalogSampleView&) = delete;

    DrawnRect DrawFloorTile(int32_t pattern, int32_t zoom, int32_t x, int32_t y, int32_t shade,
                                  DrawingContext& context);
    DrawnRect DrawSampleWall(int32_t style, int32_t pattern, int32_t zoom, int32_t x, int32_t y,
                                   DrawingContext& context);

    // ---- iHouseView ----
    int32_t GetZoom() const override { return mZoom; }
    int32_t GetRotation() const override { return 0; }
    int32_t GetViewLevel() const override { return 1; }
    ScreenPoint TileToScreen(TileLocation viewTile) const override;
    int32_t StandingHeight(int32_t zoom) const override;
    int32_t LoweredHeight(int32_t zoom) const override;
    void DrawSprite(int32_t group, int32_t frame, int32_t pattern, int32_t x, int32_t y, int32_t depth, float shade,
                    int32_t extraOffset) override;
    void DrawLoweredCorner(int32_t pieceGroup, int32_t maskGroup, int32_t frame, int32_t x, int32_t y) override;
    ScreenRect GetClip() const override { return mClip; }
    void SetClip(const ScreenRect& clip) override { mClip = clip; }
    bool BuildableOnly() const override { return false; }
    bool IsTileBuildable(TileLocation) const override { return true; }
    void RedrawTile(TileLocation) override {}
    void RedrawAll() override {}
    bool LookUpWallSprite(int32_t pattern, int32_t zoom, int32_t& sprite) const override;
    int32_t ObjectWallSprite(TileLocation, int32_t, const tova::ObjectDefinition** sprites) const override {
        *sprites = nullptr;
        return -1;
    }

private:
    // Points the renderer's sprite target at the context's picture and
    // builds the depth tables for its size; false when it has no pixels.
    bool Target(const DrawingContext& context, int32_t zoom);

    tova::PatternCatalogs& mPatterns;
    tova::SpriteCache* mpWalls;
    std::unique_ptr<cFixedWorld> mpWorld;
    tova::ZBufferLookup mLookup;
    int32_t mLookupWidth[4] = {}, mLookupHeight[4] = {};
    int32_t mZoom = 3;
    bool mPlainWalls = false;
    ScreenRect mClip{};
    DrawnRect mDrawn;  // what the sample wall's pieces covered
};

}  // namespace shell
