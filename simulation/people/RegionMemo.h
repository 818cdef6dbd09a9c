#pragma once
// The regions the route planner grew before over the same obstacles and
// options, by seed. What a region grows to from a seed depends beyond them
// only on the regions lying in the box its seed gathers from (the reach cut
// at the nearest obstacles in its row and column): a seed met again with the
// same regions there grows the same region, so a plan asked again in an
// unchanged room takes each region from here instead of growing it.
// Whoever fills it clears it when the obstacles or options change.

#include <cstdint>
#include <span>
#include <vector>

#include "simulation/people/RouteRequest.h"

namespace tova {

class RegionMemo {
 public:
  // A solid on a line round a region: the line (0 top, 1 right, 2 bottom,
  // 3 left), the stretch of it the solid covers, and the solid's id.
  struct RingSolid {
    int32_t side = 0, low = 0, high = 0, id = 0;
  };
  struct Entry {
    CostRect seed;
    CostRect box;     // where the regions that decide the growth lie
    CostRect region;  // what grew, with its cost; empty when nothing did
    uint32_t firstNear = 0, nearCount = 0, firstSolid = 0, solidCount = 0;
    uint32_t slot = 0;  // the slot naming it
  };
  // More seeds than the largest plan grows regions: a memo this full is
  // started again rather than grown.
  static constexpr size_t kMaxEntries = 8192;
  // Likewise for the regions and solids kept with the entries.
  static constexpr size_t kMaxPooled = 16 * kMaxEntries;

  void Clear();
  // The entry of `seed`, or null.
  const Entry* Find(const CostRect& seed) const;
  // Keeps what grew from `seed` (replacing what was kept for it): `near` the
  // regions that lay in `box`, `solids` the solids on its lines.
  void Keep(const CostRect& seed, const CostRect& box, const CostRect& region, std::span<const CostRect> near,
            std::span<const RingSolid> solids);
  std::span<const CostRect> Near(const Entry& e) const { return {near_.data() + e.firstNear, e.nearCount}; }
  std::span<const RingSolid> Solids(const Entry& e) const { return {solids_.data() + e.firstSolid, e.solidCount}; }
  size_t Size() const { return entries_.size(); }

 private:
  // The slots: a power of two, at least twice the entries, grown with them
  // from this many, so that a probe mostly ends at its first slot.
  static constexpr size_t kFirstSlots = 512;
  size_t Slot(const CostRect& seed) const;
  // The slot to keep `seed` in: its own, or the empty one ending its probe.
  size_t Probe(const CostRect& seed) const;
  void Rehash(size_t slots);
  // Open addressing: each slot holds an entry's index, or -1.
  std::vector<int32_t> slots_;
  std::vector<Entry> entries_;
  std::vector<CostRect> near_;
  std::vector<RingSolid> solids_;
};

}  // namespace tova
