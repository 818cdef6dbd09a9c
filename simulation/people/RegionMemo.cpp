#include "simulation/people/RegionMemo.h"

#include <algorithm>

namespace tova {

namespace {

bool SameSeed(const CostRect& a, const CostRect& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

}  // namespace

void RegionMemo::Clear() {
  // Only the slots in use are emptied, and they stay allocated: a plan over
  // other obstacles clears what the last one kept, and fills it again.
  for (const Entry& e : entries_) slots_[e.slot] = -1;
  entries_.clear();
  near_.clear();
  solids_.clear();
}

size_t RegionMemo::Slot(const CostRect& seed) const {
  uint64_t h = static_cast<uint32_t>(seed.left) * 0x9E3779B97F4A7C15ull;
  h ^= static_cast<uint32_t>(seed.top) * 0xC2B2AE3D27D4EB4Full;
  h ^= (static_cast<uint64_t>(static_cast<uint32_t>(seed.right)) << 32 | static_cast<uint32_t>(seed.bottom)) *
       0x165667B19E3779F9ull;
  return static_cast<size_t>(h ^ (h >> 29)) & (slots_.size() - 1);
}

size_t RegionMemo::Probe(const CostRect& seed) const {
  size_t s = Slot(seed);
  while (slots_[s] >= 0 && !SameSeed(entries_[static_cast<size_t>(slots_[s])].seed, seed))
    s = (s + 1) & (slots_.size() - 1);
  return s;
}

const RegionMemo::Entry* RegionMemo::Find(const CostRect& seed) const {
  if (entries_.empty()) return nullptr;
  const int32_t at = slots_[Probe(seed)];
  return at < 0 ? nullptr : &entries_[static_cast<size_t>(at)];
}

void RegionMemo::Rehash(size_t slots) {
  slots_.assign(slots, -1);
  for (size_t i = 0; i < entries_.size(); ++i) {
    const size_t s = Probe(entries_[i].seed);
    entries_[i].slot = static_cast<uint32_t>(s);
    slots_[s] = static_cast<int32_t>(i);
  }
}

void RegionMemo::Keep(const CostRect& seed, const CostRect& box, const CostRect& region,
                      std::span<const CostRect> near, std::span<const RingSolid> solids) {
  if (entries_.size() >= kMaxEntries || near_.size() + near.size() > kMaxPooled ||
      solids_.size() + solids.size() > kMaxPooled)
    Clear();
  if (slots_.size() < std::max(kFirstSlots, 2 * (entries_.size() + 1))) Rehash(std::max(kFirstSlots, 2 * slots_.size()));
  Entry e{seed,
          box,
          region,
          static_cast<uint32_t>(near_.size()),
          static_cast<uint32_t>(near.size()),
          static_cast<uint32_t>(solids_.size()),
          static_cast<uint32_t>(solids.size()),
          0};
  near_.insert(near_.end(), near.begin(), near.end());
  solids_.insert(solids_.end(), solids.begin(), solids.end());
  const size_t s = Probe(seed);
  e.slot = static_cast<uint32_t>(s);
  if (slots_[s] >= 0) {
    // The seed met other regions near it: the newer growth replaces the
    // older (its lists stay behind in the pools until the memo is cleared).
    entries_[static_cast<size_t>(slots_[s])] = e;
    return;
  }
  slots_[s] = static_cast<int32_t>(entries_.size());
  entries_.push_back(e);
}

}  // namespace tova
