// The grass swatch's tiles kept as pictures. Working out a tile's grass
// (its dithered fill and a thousand blades) costs many times more than
// copying it, and the result changes only when what it is made from
// changes: each world tile keeps its picture with the figures it was made
// from (the key), and a tile whose figures differ is made again. Redraws of
// an unchanged lot then only copy rows.
#pragma once

#include <cstdint>
#include <vector>

#include "houseview/TerrainRenderer.h"

namespace tova {

struct SpriteTarget;

// Everything of a tile that its picture depends on, besides the swatch's
// tables and blade sets (the layer is emptied when those are rebuilt).
struct GrassTileKey {
  uint8_t corners[4] = {};   // heights in view order
  uint8_t shades[4] = {};    // Gouraud brightness of the corners
  uint16_t colours[4] = {};  // grass colour rows of the corners
  uint16_t seed = 0;        // picks the tile's window of blades
  int32_t blades = 0;
  uint8_t hilite = 0;
  uint8_t lowDensity = 0;
  uint8_t zoom = 0;
  uint8_t parity = 0;  // of the screen row the tile starts on: the dither's phase
  bool operator==(const GrassTileKey&) const = default;
};

// A blade pixel above the top of its column (only long blades reach there).
struct GrassOverhang {
  uint8_t column = 0;  // the column's place in the walk
  uint8_t offset = 0;  // pixel within the column, 0..3
  int16_t dy = 0;      // rows from the column's top, below 0
  uint16_t colour = 0;
};

struct GrassTilePicture {
  GrassTileKey key;
  bool made = false;
  // Every column's rows, four pixels a row, the columns in walk order.
  std::vector<uint16_t> pixels;
  // In the order they were drawn, grouped by column in walk order.
  std::vector<GrassOverhang> overhang;
};

class GrassLayer {
 public:
  // The picture kept for world tile (x, y) of a lot `side` tiles a side;
  // one shared loose picture for tiles outside it.
  GrassTilePicture& At(int32_t x, int32_t y, int32_t side);
  // Forgets every picture, keeping their memory for the next ones.
  void Clear();
  // Forgets every picture and gives back their memory.
  void Release();

  // Where each column's rows begin in a picture (in rows), for columns in
  // walk order, and the total after the last.
  static int32_t ColumnStarts(const TileCorners& corners, int32_t zoom, int32_t* starts);
  // Copies a picture to the target with its left corner at (centre x -
  // 8 << zoom, y), inside the clip, every pixel at the given depth: the
  // same pixels, clip and order as drawing the tile there afresh.
  static void Draw(const GrassTilePicture& picture, int32_t centreX, int32_t y, const TileCorners& corners,
                   int32_t zoom, const ShortRect& clip, uint16_t depth, const SpriteTarget& target);

  static constexpr int32_t kMaxColumns = 32;

 private:
  int32_t mSide = 0;
  std::vector<GrassTilePicture> mTiles;
  GrassTilePicture mLoose;
};

}  // namespace tova
