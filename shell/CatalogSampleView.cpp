#include "shell/CatalogSampleView.h"

#include <algorithm>

#include "houseview/PatternCatalogs.h"
#include "houseview/SpriteCache.h"
#include "houseview/SpriteDrawInfo.h"
#include "houseview/SpriteTarget.h"
#include "houseview/WallFloorDraws.h"
#include "world/cFixedWorld.h"
#include "world/walls/WallManager.h"

namespace shell {

namespace {

// The sample wall's world: big enough for one wall in its middle.
constexpr int32_t kCatalogSampleWorldSize = 16;
// The wall runs along the view's y axis, facing the viewer.
constexpr int32_t kCatalogSampleWallDirection = 1;

// The sample wall's world stands on the broadcast list like every world,
// but the lot's commands (terrain, rooms, ground) are not for it.
class CatalogSampleWorld final : public cFixedWorld {
public:
    CatalogSampleWorld() : cFixedWorld(kCatalogSampleWorldSize) {}
    int16_t DoCommand(int32_t, intptr_t) override { return 0; }
};

// Gives the sprite target back when a draw ends.
class CatalogSampleTargetScope {
public:
    CatalogSampleTargetScope() : mPrevious(tova::GetSpriteTarget()) {}
    ~CatalogSampleTargetScope() { tova::SetSpriteTarget(mPrevious); }
    CatalogSampleTargetScope(const CatalogSampleTargetScope&) = delete;
    CatalogSampleTargetScope& operator=(const CatalogSampleTargetScope&) = delete;

private:
    tova::SpriteTarget mPrevious;
};

}  // namespace

CatalogSampleView::CatalogSampleView(tova::PatternCatalogs& patterns, tova::SpriteCache* walls)
    : mPatterns(patterns), mpWalls(walls), mpWorld(std::make_unique<CatalogSampleWorld>()) {
    // A walls file with only the plain wall of each zoom stands in for the
    // straight pieces, as in the game's view.
    mPlainWalls = walls != nullptr && walls->Find(512 + 2) == nullptr;
}

CatalogSampleView::~CatalogSampleView() = default;

bool CatalogSampleView::Target(const DrawingContext& context, int32_t zoom) {
    const PixelTarget& picture = context.picture;
    if (picture.pixels == nullptr || picture.depth == nullptr || picture.width <= 0 || picture.height <= 0)
        return false;
    mZoom = std::clamp(zoom, 1, 3);
    if (!mLookup.IsBuilt(mZoom) || mLookupWidth[mZoom] != picture.width || mLookupHeight[mZoom] != picture.height) {
        mLookup.Build(mZoom, picture.width, picture.height);
        mLookupWidth[mZoom] = picture.width;
        mLookupHeight[mZoom] = picture.height;
    }
    tova::SpriteTarget target;
    target.colour = picture.pixels;
    target.colourPitch = picture.pitch * 2;
    target.depth = picture.depth;
    target.depthPitch = picture.pitch * 2;
    target.clip = ShortRect{0, 0, static_cast<int16_t>(std::min(picture.height, 32767)),
                                  static_cast<int16_t>(std::min(picture.width, 32767))};
    tova::SetSpriteTarget(target);
    mClip = ScreenRect{0, 0, picture.width, picture.height};
    return true;
}

DrawnRect CatalogSampleView::DrawFloorTile(int32_t pattern, int32_t zoom, int32_t x, int32_t y, int32_t shade,
                                                 DrawingContext& context) {
    tova::FloorCatalog& floors = mPatterns.Floors();
    const int32_t z = std::clamp(zoom, 1, 3);
    const int32_t sprite = floors.GetSprite(pattern, z);
    tova::SpriteCache* cache = floors.GetSpriteCacheOf(pattern);
    if (sprite < 0 || cache == nullptr) return {};
    CatalogSampleTargetScope scope;
    if (!Target(context, z)) return {};
    tova::SpriteDrawInfo info;
    info.zTables = &mLookup;
    info.zoom = z;
    info.level = 1;
    info.screenX = x;
    info.screenY = y;
    mLookup.PlaceSprite(info, 0);
    info.SetShade(static_cast<float>(std::clamp(shade, 0, 127)) / 127.0f);
    tova::FloorSpriteArgs args;
    args.id = sprite;
    args.x = x;
    args.y = y;
    return tova::DrawFloorSprite(*cache, args, info);
}

DrawnRect CatalogSampleView::DrawSampleWall(int32_t style, int32_t pattern, int32_t zoom, int32_t x, int32_t y,
                                                  DrawingContext& context) {
    if (mpWalls == nullptr) return {};
    CatalogSampleTargetScope scope;
    if (!Target(context, zoom)) return {};
    WallManager& walls = mpWorld->GetWallManager();
    walls.SetView(this);
    // What the pieces really covered: the manager's rectangle is the
    // storey's box, which a wall's cap may overreach.
    mDrawn = DrawnRect{};
    walls.DrawSampleWall(x, y, mZoom, kCatalogSampleWallDirection, style, pattern);
    walls.SetView(nullptr);
    return mDrawn;
}

ScreenPoint CatalogSampleView::TileToScreen(TileLocation tile) const {
    // The walls measure from the tile's front (lowest) corner.
    const int32_t stepX = 8 << mZoom, stepY = 4 << mZoom;
    return {(tile.x - tile.y) * stepX,
            (tile.x + tile.y) * stepY - StandingHeight(mZoom) * (tile.level - 1) + (8 << mZoom)};
}

int32_t CatalogSampleView::StandingHeight(int32_t zoom) const { return tova::ZBufferLookup::GetStoreyHeight(zoom); }

int32_t CatalogSampleView::LoweredHeight(int32_t zoom) const { return 3 << std::clamp(zoom, 1, 3); }

bool CatalogSampleView::LookUpWallSprite(int32_t pattern, int32_t zoom, int32_t& sprite) const {
    return mPatterns.LookUpWallSprite(pattern, zoom, sprite);
}

void CatalogSampleView::DrawSprite(int32_t group, int32_t frame, int32_t pattern, int32_t x, int32_t y, int32_t depth,
                                   float shade, int32_t extraOffset) {
    if (mpWalls == nullptr) return;
    tova::WallDrawArgs wall;
    wall.shapeCache = mpWalls;
    wall.shapeId = group;
    wall.colourCache = mpWalls;
    wall.colourId = pattern != 0 ? pattern : group;
    wall.frame = frame;
    wall.x = x + extraOffset;
    wall.y = y;
    wall.extraDepth = depth;
    const int32_t tileHeight = 8 << mZoom, stepX = 8 << mZoom, stepY = 4 << mZoom;
    int32_t standRow = y + StandingHeight(mZoom) + tileHeight;
    if (mPlainWalls) {
        standRow = y - stepY;
        wall.upright = true;
        // Only the straight pieces have a plain stand-in. A plain wall has
        // no thickness: its far face (the shifted piece) would stand across
        // the near one, where on a lot the near face's depth hides it.
        const int32_t piece = group - 512 * (mZoom - 1);
        if (frame > 1 || piece < 2 || piece > 12 || (piece & 1) != 0 || extraOffset != 0) return;
        wall.shapeId = mZoom;
        wall.frame = 1 - frame;
        wall.x = frame == 1 ? x : x - stepX;
        wall.y = y - tileHeight - StandingHeight(mZoom);
    }
    // A custom wallpaper is drawn from its own file.
    int32_t id = 0;
    tova::SpriteCache* source = mPatterns.WallSpriteSource(wall.colourId, mpWalls, id);
    if (source != nullptr && source->Find(id) != nullptr) {
        wall.colourCache = source;
        wall.colourId = id;
    }
    if (wall.colourCache == mpWalls && mpWalls->Find(wall.colourId) == nullptr) wall.colourId = 100 + mZoom;
    tova::SpriteDrawInfo info;
    info.zTables = &mLookup;
    info.zoom = mZoom;
    info.level = 1;
    info.screenY = standRow;
    mLookup.PlaceSprite(info, 0);
    info.SetShade(shade);
    mDrawn.Union(tova::DrawWall(wall, info));
}

void CatalogSampleView::DrawLoweredCorner(int32_t pieceGroup, int32_t, int32_t frame, int32_t x, int32_t y) {
    DrawSprite(pieceGroup, frame, 0, x, y, 0, 1.0f, 0);
}

}  // namespace shell
