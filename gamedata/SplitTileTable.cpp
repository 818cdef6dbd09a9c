/*
 * Keeps split tiles in two stores: tiles on the grid of storeys 1 and 2 go into a flat array, all
 * others into an ordered map. Lookup, insertion and erasure let GridIndex choose between them.
 * Per-storey index lists let a clear visit just the slots that were filled, not the whole grid.
 */
#include "gamedata/SplitTileTable.h"

#include <cstddef>

namespace tova {

int32_t SplitTileTable::GridIndex(TileLocation t) {
  if (t.level < 1 || t.level > 2 || t.x < 0 || t.y < 0 || t.x >= kLotGridSize || t.y >= kLotGridSize) return -1;
  // Storey, then row, then column: level 2, y 3, x 5 gives (1 * 64 + 3) * 64 + 5 = 4293.
  return ((t.level - 1) * kLotGridSize + t.y) * kLotGridSize + t.x;
}

SplitTile* SplitTileTable::Find(TileLocation tile) {
  return const_cast<SplitTile*>(static_cast<const SplitTileTable&>(*this).Find(tile));
}

const SplitTile* SplitTileTable::Find(TileLocation tile) const {
  const int32_t index = GridIndex(tile);
  if (index < 0) {
    auto it = others_.find(Key(tile));
    return it == others_.end() ? nullptr : &it->second;
  }
  if (grid_.empty()) return nullptr;
  const Slot& slot = grid_[static_cast<size_t>(index)];
  return slot.used ? &slot.split : nullptr;
}

void SplitTileTable::Insert(TileLocation tile, const SplitTile& split) {
  const int32_t index = GridIndex(tile);
  if (index < 0) {
    others_[Key(tile)] = split;
    return;
  }
  if (grid_.empty()) grid_.resize(2 * static_cast<size_t>(kLotGridSize) * kLotGridSize);
  grid_[static_cast<size_t>(index)] = {true, split};
  usedSlots_[tile.level - 1].push_back(index);
}

void SplitTileTable::Erase(TileLocation tile) {
  const int32_t index = GridIndex(tile);
  if (index < 0) {
    others_.erase(Key(tile));
  } else if (!grid_.empty()) {
    // The index stays in usedSlots_; a later Clear merely resets the flag again.
    grid_[static_cast<size_t>(index)].used = false;
  }
}

void SplitTileTable::Clear(int32_t level) {
  for (int32_t l = 1; l <= 2; ++l) {
    if (level != 0 && level != l) continue;
    for (int32_t index : usedSlots_[l - 1]) grid_[static_cast<size_t>(index)].used = false;
    usedSlots_[l - 1].clear();
  }
  // Tiles off the grid can carry level 1 or 2 too, so the map is filtered whichever level is asked
  // for.
  for (auto it = others_.begin(); it != others_.end();) {
    if (level == 0 || std::get<2>(it->first) == level) {
      it = others_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace tova
