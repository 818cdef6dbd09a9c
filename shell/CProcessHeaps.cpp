/*
 * Picks the heap ranges out of a process's memory map and answers whether an address falls in one.
 * Both constructors fill two parallel arrays through Collect, and Contains scans their first
 * mnCount entries. The ranges are copied once, so a heap that grows or appears afterwards is not
 * seen.
 */
#include "shell/CProcessHeaps.h"

namespace shell {
namespace {

// The allocator's arenas besides the main heap are reserved as aligned 64 MiB
// blocks: the part in use is read-write, the rest without access.
constexpr uint64_t kArenaSpan = 64ull << 20;

bool IsArena(const std::vector<platform::MemoryRegion>& regions, size_t i) {
    const platform::MemoryRegion& r = regions[i];
    if (!r.name.empty() || !r.readable || !r.writable || r.executable || r.shared) return false;
    if (r.start % kArenaSpan != 0 || r.Size() > kArenaSpan) return false;
    if (r.Size() == kArenaSpan) return true;
    if (i + 1 >= regions.size()) return false;
    // An arena in partial use shows as two neighbouring regions that must add up to the full span:
    // 0x7f0000000000 to 0x7f0000021000 read-write, then no access up to 0x7f0004000000, 64 MiB
    // from the start.
    const platform::MemoryRegion& rest = regions[i + 1];
    return rest.start == r.end && rest.name.empty() && !rest.readable && !rest.writable && !rest.executable &&
           rest.end - r.start == kArenaSpan;
}

}  // namespace

CProcessHeaps::CProcessHeaps() {
    if (auto regions = platform::ReadMemoryRegions(platform::LiveProcessMemory(), false)) Collect(*regions);
}

CProcessHeaps::CProcessHeaps(const std::vector<platform::MemoryRegion>& regions) { Collect(regions); }

void CProcessHeaps::Collect(const std::vector<platform::MemoryRegion>& regions) {
    for (size_t i = 0; i < regions.size() && mnCount < kMaxHeaps; ++i) {
        if (regions[i].name != "[heap]" && !IsArena(regions, i)) continue;
        mStart[static_cast<size_t>(mnCount)] = regions[i].start;
        mEnd[static_cast<size_t>(mnCount)] = regions[i].end;
        ++mnCount;
    }
}

bool CProcessHeaps::Contains(uint64_t address) const {
    for (int32_t i = 0; i < mnCount; ++i)
        if (mStart[static_cast<size_t>(i)] <= address && address <= mEnd[static_cast<size_t>(i)]) return true;
    return false;
}

}  // namespace shell
