// Walls and floors are not drawn like objects: their depth comes from the
// tile grid, not from one ground point, and a wall is a shape frame (its
// bytes are depth classes) combined with a wallpaper's colour frame. These
// are the sprite cache's draws for them and the light look-ups that decide
// whether a lamp lights them.
//
// Every draw takes the view's SpriteDrawInfo already placed at the tile (its
// base row is the tile's ground row, so ZLookupBase(info, info.baseRow) is
// the tile's ground depth with its level), writes into the sprite target
// (SpriteTarget.h) and returns the rectangle it covered.
#pragma once

#include <cstdint>

#include "houseview/LightMapSet.h"
#include "simulation/ObjectDrawing.h"
#include "world/cFixedWorld.h"

namespace tova {

class SpriteCache;
struct SpriteDrawInfo;

// What the lamps of one tile give a floor draw: up to two light images,
// each the tile's diamond box inside the zoom's floor light image.
struct TileLightPatterns {
  int32_t count = 0;
  FloorTileImage images[2];
};
// The lights of a tile entry that the zoom's floor image reaches (the
// second alone when only it is within reach).
TileLightPatterns FindTileLightPatterns(const TileLight& cell, int32_t zoom, LightMapSet& lights);

// What the lamps in front of a wall give it: up to two wall light strips.
// The tile entry is the one in front of the wall; the side is the wall's
// side bit. Sides 1 and 4 (the edges toward x - 1 and x + 1) run along y,
// rising to the right on screen: a lamp's -dy is its offset along the wall
// (the strips count rightwards on screen), |dx| its distance, and the light
// map's side-0 strips have their slant. Sides 2 and 8 run along x, falling
// to the right: dx along, |dy| away, side-1 strips. Diagonals (16, 32) have
// none.
struct WallLightPatterns {
  int32_t count = 0;
  WallStripImage strips[2];
};
WallLightPatterns FindWallNeighbours(const TileLight& cell, int32_t side, int32_t zoom, LightMapSet& lights);

// Depth added to the tile depth by the floor-lying draws.
constexpr int32_t kFloorSpriteDepth = 65;

struct FloorSpriteArgs {
  int32_t id = 0, frame = 0;
  int32_t x = 0, y = 0;  // the tile's top-left screen point; the frame's header offsets move it
  int32_t extraDepth = 0;
  bool depthTest = true;
  bool depthOnly = false;
  // The tile's lamps (lit only with gLampEffects on and a shade below 1).
  TileLight lights = kNoTileLight;
  LightMapSet* lightMap = nullptr;  // null: the game's light map
};
// An 'SPR2' frame lying on the floor.
DrawnRect DrawFloorSprite(SpriteCache& cache, const FloorSpriteArgs& args, SpriteDrawInfo& info);

// The tile grid overlay over frame `frame` of sprite `id` (its shape only),
// placed where that frame's floor draw would lie.
DrawnRect DrawTileGridSprite(SpriteCache& cache, int32_t id, int32_t frame, int32_t x, int32_t y,
                             SpriteDrawInfo& info);

struct WallDrawArgs {
  SpriteCache* shapeCache = nullptr;  // 'SPR#' frames whose bytes are depth classes
  int32_t shapeId = 0;
  SpriteCache* colourCache = nullptr;  // 'SPR#' wallpaper frames; null: the shape cache
  int32_t colourId = 0;
  int32_t frame = 0;
  int32_t x = 0, y = 0;
  int32_t extraDepth = 0;
  // An upright wall: every pixel takes the depth of the ground at its
  // column's foot, less its height above that foot, so the ground under it
  // and behind it never covers it, however high the ground is raised, and a
  // person behind it shows only above it.
  bool upright = false;
  int32_t groundLift = 0;  // rows the ground under an upright wall is raised by
  // Lamp lighting: the entry of the tile in front and the wall's side bit
  // (1, 2, 4 or 8; a diagonal's 16 or 32 is never lit). Walls along y
  // (1, 4) take the depth ramp the other way round.
  TileLight lights = kNoTileLight;
  int32_t side = 16;
  LightMapSet* lightMap = nullptr;  // null: the game's light map
};
// A wall: shape of one sprite, colour of another, lit by up to two lamps
// through the wall light strips, or drawn unlit with the shaded palette.
DrawnRect DrawWall(const WallDrawArgs& args, SpriteDrawInfo& info);
// Shape and colour from one 'SPR#' sprite; every shape pixel takes its
// row's depth (tile depth + row depth difference), written where the stored
// depth >= it.
DrawnRect DrawWallOnDepthRamp(SpriteCache& cache, int32_t id, int32_t frame, int32_t x, int32_t y,
                              SpriteDrawInfo& info, int32_t extraDepth);
// Colour from one sprite, shape from another; depth from the shape bytes'
// depth classes over the zoom's tile profile.
DrawnRect DrawWallWithRamp(SpriteCache& shapeCache, int32_t shapeId, SpriteCache& colourCache, int32_t colourId,
                           int32_t frame, int32_t x, int32_t y, SpriteDrawInfo& info, int32_t extraDepth);

// The depth class of a wall shape byte (0..7; -1 for 255, no pixel).
int32_t WallDepthClass(uint8_t shapeByte);
// The depth of a class at sprite column i over a zoom's tile profile and
// profile depth; the profile index is held inside the profile.
int32_t WallClassDepth(int32_t depthClass, int32_t column, int32_t zoom, const int16_t* profile,
                       int32_t profileSize, int32_t profileDepth);

}  // namespace tova
