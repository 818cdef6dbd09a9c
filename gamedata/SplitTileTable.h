#pragma once
// The tiles a diagonal wall splits between two rooms, by tile: a flat grid
// for the lot's two storeys, which room detection fills and clears on every
// run, and an ordered map for any other place.

#include <cstdint>
#include <map>
#include <tuple>
#include <vector>

#include "gamedata/TilePosition.h"

namespace tova {

struct SplitTile {
  int16_t roomA = 0;
  int32_t sideA = 0;
  int16_t roomB = -1;
  int32_t sideB = 0;
};

class SplitTileTable {
 public:
  SplitTile* Find(TileLocation tile);
  const SplitTile* Find(TileLocation tile) const;
  // Adds the tile's entry; the tile has none.
  void Insert(TileLocation tile, const SplitTile& split);
  void Erase(TileLocation tile);
  // Drops the entries of a storey, or of every place for level 0.
  void Clear(int32_t level);

 private:
  struct Slot {
    bool used = false;
    SplitTile split;
  };
  using TileKey = std::tuple<int8_t, int8_t, int8_t>;
  static TileKey Key(TileLocation t) { return {t.x, t.y, t.level}; }
  // The grid slot of a tile of storey 1 or 2 on the lot; -1 elsewhere.
  static int32_t GridIndex(TileLocation t);

  std::vector<Slot> grid_;
  std::vector<int32_t> usedSlots_[2];  // slots filled per storey since its last clear
  std::map<TileKey, SplitTile> others_;
};

}  // namespace tova
