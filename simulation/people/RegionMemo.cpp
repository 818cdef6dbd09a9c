#include "simulation/people/RegionMemo.h"

#include <algorithm>

namespace tova {

namespace {

bool SameSeed(const CostRect& a, const CostRect& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

}  // namespace

void RegionMemo::Clear() {
  // The slots stay allocated: a cleared memo is refilled by the next plan.
  if (!entries_.empty()) std::fill(slots_.begin(), slots_.end(), -1);
  entries_.clear();
  near_.clear();
  solids_.clear();
}

size_t RegionMemo::Slot(const CostRect& seed) {
  uint64_t h = static_cast<uint32_t>(seed.left) * 0x9E3779B97F4A7C15ull;
  h ^= static_cast<uint32_t>(seed.top) * 0xC2B2AE3D27D4EB4Full;
  h ^= (static_cast<uint64_t>(static_cast<uint32_t>(seed.right)) << 32 | static_cast<uint32_t>(seed.bottom)) *
       0x165667B19E3779F9ull;
  return static_cast<size_t>(h ^ (h >> 29)) & (kSlots - 1);
}

const RegionMemo::Entry* RegionMemo::Find(const CostRect& seed) const {
  if (entries_.empty()) return nullptr;
  for (size_t s = Slot(seed);; s = (s + 1) & (kSlots - 1)) {
    const int32_t at = slots_[s];
    if (at < 0) return nullptr;
    const Entry& e = entries_[static_cast<size_t>(at)];
    if (SameSeed(e.seed, seed)) return &e;
  }
}

void RegionMemo::Keep(const CostRect& seed, const CostRect& box, const CostRect& region,
                      std::span<const CostRect> near, std::span<const RingSolid> solids) {
  if (entries_.size() >= kMaxEntries || near_.size() + near.size() > kMaxPooled ||
      solids_.size() + solids.size() > kMaxPooled)
    Clear();
  if (slots_.empty()) slots_.assign(kSlots, -1);
  Entry e{seed, box, region, static_cast<uint32_t>(near_.size()), static_cast<uint32_t>(near.size()),
          static_cast<uint32_t>(solids_.size()), static_cast<uint32_t>(solids.size())};
  near_.insert(near_.end(), near.begin(), near.end());
  solids_.insert(solids_.end(), solids.begin(), solids.end());
  size_t s = Slot(seed);
  for (; slots_[s] >= 0; s = (s + 1) & (kSlots - 1)) {
    Entry& old = entries_[static_cast<size_t>(slots_[s])];
    if (SameSeed(old.seed, seed)) {
      // The seed met other regions near it: the newer growth replaces the
      // older (its lists stay behind in the pools until the memo is cleared).
      old = e;
      return;
    }
  }
  slots_[s] = static_cast<int32_t>(entries_.size());
  entries_.push_back(e);
}

}  // namespace tova
