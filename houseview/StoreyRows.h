// The static layer of the house view is drawn one screen row of tiles at a
// time. The storey row drawer draws one storey's floors (split tiles half by
// half, each lit by its own room and the lamps of that room), the level
// grid, the terrain's map tile, pool pieces, the soft shadows under objects
// and the objects standing on the tiles; the ground row drawer draws the
// terrain and the ground storey's floors. Both read the world and draw
// through the narrow set of draws below, which the view implements with its
// lit sprite, terrain and object draws.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "houseview/SpriteDrawInfo.h"
#include "houseview/SpriteMask.h"
#include "world/cFixedWorld.h"

namespace tova {

class CutawayMask;
class FloorCatalog;
class RoomManager;
class SpriteCache;

// One row: the first view tile, the number of tiles, the step between them,
// the screen point of the first tile and the screen step per tile.
struct RowRequest {
  TileLocation first;
  int32_t count = 0;
  int8_t dx = 1, dy = 0;
  int32_t screenX = 0, screenY = 0;
  int32_t screenStepX = 0, screenStepY = 0;
  int32_t level = 1;
};

// The view's state the rows read.
struct RowSettings {
  int32_t zoom = 1;
  int32_t rotation = 0;
  int32_t viewLevel = 1;
  bool floors = true;
  bool terrain = true;
  bool objects = true;
  bool objectShadows = true;
  bool levelGrid = false;
  bool gridHidden = false;       // the control panel hides the level grid
  bool cutaway = false;
  bool cutawayOverride = false;  // the global switch that draws everything
  bool roofShown = false;
  bool cutForbidden = false;     // the control panel forbids cutting objects
  bool wallsDown = false;
  bool wallsCut = false;
  bool fullBright = false;
};

// The half of a tile split by a diagonal wall (world orientation: the
// diagonal's flag and the half as the floor tools number it), or none.
struct FloorHalf {
  int32_t diagonal = 0;  // 0: the whole tile
  int32_t half = 0;
};

// An object of a tile's chain as the row reads it.
struct RowObject {
  int32_t id = 0;
  bool hidden = false;          // either of its two hiding flags
  bool drawnElsewhere = false;
  int32_t kind = 0;
  int32_t shadowMask = -1;      // the floor-shadow number; -1: none
  int32_t shadowDarkness = 0;   // the shade of the shadow's darkest point
  int32_t direction = 0;        // 0..7
  bool wallMounted = false;
  int32_t wallSide = 0;         // its wall side mask, for the cut test
  TileLocation viewTile;
};

// The draws a row makes.
class iRowDraws {
 public:
  virtual ~iRowDraws() = default;
  // A floor sprite (or a half of it) lit by the tile's lamp entry.
  virtual void DrawFloor(SpriteCache& cache, int32_t sprite, int32_t frame, const SpriteDrawInfo& info,
                         const TileLight& lights, const FloorHalf& half) = 0;
  // The terrain of a tile: the storey's map tile or the ground's tile.
  virtual void DrawTerrain(TileLocation viewTile, const SpriteDrawInfo& info, bool mapTile) = 0;
  // A floor shadow image at a screen point (ApplyFloorShadow).
  virtual void DrawFloorShadow(const MaskImage& image, int32_t x, int32_t y, int32_t level) = 0;
  // The level grid's cell on a tile: the tile grid overlay over the shape of
  // a floor sprite's frame 0 (the floor file holds no grid picture of its
  // own: the grid's sprite number is the first floor pattern's).
  virtual void DrawLevelGrid(SpriteCache& cache, int32_t sprite, const SpriteDrawInfo& info) = 0;
};

// The objects of the lot as the rows read and draw them.
class iRowObjects {
 public:
  virtual ~iRowObjects() = default;
  // The chain of the object id on a view tile (1..N names object id - 1).
  virtual void GetChain(int32_t objectId, std::vector<RowObject>& out) = 0;
  // Draws the object through its own draw (cXObject::Draw) with the info,
  // its cut flag raised for the draw when cut.
  virtual void DrawObject(const RowObject& object, SpriteDrawInfo& info, bool cut) = 0;
};

// What the rows draw with.
struct RowContext {
  cFixedWorld* world = nullptr;
  RoomManager* rooms = nullptr;  // null: every tile at full light
  FloorCatalog* floorCatalog = nullptr;
  const CutawayMask* cutaway = nullptr;
  iRowDraws* draws = nullptr;
  iRowObjects* objects = nullptr;
  const cPoolLayer* pool = nullptr;  // null: the world's
  RowSettings settings;
};

class StoreyRowDrawer {
 public:
  explicit StoreyRowDrawer(RowContext& context) : mContext(context) {}
  void DrawRow(const RowRequest& row);
  // The floor of a tile (whole or half by half), shared with the ground rows.
  void DrawTileFloor(TileLocation viewTile, uint8_t pattern, SpriteDrawInfo& info);
  // The pool pieces of a tile of the ground storey.
  void DrawPoolTile(TileLocation viewTile, SpriteDrawInfo& info, const TileLight& lights);
  // Whether an object standing on a tile is drawn cut.
  bool IsObjectCut(const RowObject& object) const;
  // The draw's shade from the room light at the tile's centre.
  void SetRoomShade(TileLocation viewTile, SpriteDrawInfo& info) const;

  // Pool sprite ids of the floor file.
  static int32_t PoolEdgeSprite(int32_t zoom) { return zoom * 256 - 244; }
  static int32_t PoolCellSprite(int32_t zoom, int32_t p) { return p + zoom * 16 + 1008; }
  static int32_t PoolOverlapSprite(int32_t zoom, int32_t bit) { return zoom * 4 + 1068 + bit; }
  // The floor sprite whose tile shape the level grid outlines.
  static int32_t LevelGridSprite(int32_t zoom) { return zoom * 256 - 255; }

 private:
  bool SkippedByCutaway(TileLocation viewTile) const;
  void DrawShadow(const std::vector<RowObject>& chain, int32_t x, int32_t y, const SpriteDrawInfo& info);
  float HalfLight(TileLocation worldTile, int32_t diagonal, int32_t half, int16_t& room) const;
  void FilterLights(TileLight& lights, TileLocation viewTile, int16_t room) const;
  friend class GroundRowDrawer;

  RowContext& mContext;
};

class GroundRowDrawer {
 public:
  explicit GroundRowDrawer(RowContext& context) : mContext(context), mStorey(context) {}
  void DrawRow(const RowRequest& row);

 private:
  bool ClosedUnderFloor(TileLocation viewTile) const;
  RowContext& mContext;
  StoreyRowDrawer mStorey;
};

// Every pool tile of the lot (the context's pool layer: the pool tool's
// preview, or the world's) with its room's shade and no lamps; `place` puts
// the draw info at the tile's screen point first.
void DrawPools(RowContext& context, const std::function<void(TileLocation, SpriteDrawInfo&)>& place);

// The per-diagonal-row altitude bounds: row x + y of the view takes the
// largest and smallest corner height of its tiles (128 entries, first set
// to 0 and 64).
void ScanRowAltitudes(cFixedWorld& world, uint8_t top[128], uint8_t bottom[128]);

// The level (1, 2 or 3) a point of the 3D scene belongs to: its height above
// the ground of its tile against the storey height h (world units).
int32_t LevelOfPoint(cFixedWorld& world, float x, float y, float height, float storeyHeight);

}  // namespace tova
