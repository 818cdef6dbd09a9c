// The address ranges of the process's heaps (the program break's heap and
// the allocator's other arenas), so that a memory report can name the pages
// that belong to them.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/ProcessMemory.h"

namespace shell {

class CProcessHeaps {
public:
    static constexpr int32_t kMaxHeaps = 256;

    // The heaps of the running process (none when its map cannot be read).
    CProcessHeaps();
    // The heaps among these regions (address order); past kMaxHeaps the rest
    // are left out.
    explicit CProcessHeaps(const std::vector<platform::MemoryRegion>& regions);
    virtual ~CProcessHeaps() = default;

    // Whether the address lies in a heap's range, both ends included.
    bool Contains(uint64_t address) const;
    int32_t GetCount() const { return mnCount; }

private:
    void Collect(const std::vector<platform::MemoryRegion>& regions);

    int32_t mnCount = 0;
    std::array<uint64_t, kMaxHeaps> mStart{};
    std::array<uint64_t, kMaxHeaps> mEnd{};
};

}  // namespace shell
