// What the running process holds in memory, read from the system's process
// files: its mapped regions with their protection, owner and resident size,
// the pages resident now (the working set), and the counters (page faults,
// working-set sizes). Every query goes through a source of the files' texts,
// so tests can replace the live process with canned texts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct MemoryRegion {
    uint64_t start = 0, end = 0;  // [start, end)
    bool readable = false, writable = false, executable = false;
    bool shared = false;        // mapped shared, not copy-on-write
    uint64_t offset = 0;        // into the mapped file
    std::string name;           // file path, "[heap]", "[stack]", ... or empty
    uint64_t residentBytes = 0; // from the detailed map, 0 when not read
    uint64_t sharedBytes = 0;   // resident pages other processes also map
    uint64_t Size() const { return end - start; }
    bool IsFile() const { return !name.empty() && name[0] == '/'; }
};

struct MemoryCounters {
    uint64_t pageFaults = 0;        // minor and major since start
    uint64_t peakWorkingSet = 0;    // bytes
    uint64_t workingSet = 0;        // bytes
    uint64_t virtualSize = 0;       // bytes
    uint64_t peakVirtualSize = 0;   // bytes
};

// Attribute bits of a resident page, in the low 12 bits of its entry.
enum : uint32_t {
    kPageReadOnly = 1,
    kPageExecutable = 2,
    kPageReadWrite = 4,
    kPageCopyOnWrite = 5,
    kPageShared = 0x100,
};

// The texts (and the page map) of one process; the system's own for the
// running process, or canned ones.
class iProcessMemorySource {
public:
    virtual ~iProcessMemorySource() = default;
    // "maps", "smaps", "status": the text of that process file.
    virtual bool ReadText(const std::string& name, std::string& text) = 0;
    // Presence of `count` pages from the page holding `address`: one bit per
    // page into `present`. False when the page map cannot be read.
    virtual bool ReadPresence(uint64_t address, uint64_t count, std::vector<bool>& present) = 0;
    // Page faults since start (minor and major).
    virtual bool ReadPageFaults(uint64_t& faults) = 0;
    // Copies bytes of the process's memory without touching it through a
    // pointer (unreadable memory fails instead of faulting).
    virtual bool ReadMemory(uint64_t address, void* out, size_t bytes) = 0;
};

iProcessMemorySource& LiveProcessMemory();

// Parses a "maps" text; the "smaps" text, when given, adds resident and
// shared sizes. A malformed line fails with its number.
std::optional<std::vector<MemoryRegion>> ParseMemoryMaps(const std::string& maps, const std::string* smaps,
                                                         std::string* error = nullptr);
std::optional<std::vector<MemoryRegion>> ReadMemoryRegions(iProcessMemorySource& source, bool detailed,
                                                           std::string* error = nullptr);
std::optional<MemoryCounters> ReadMemoryCounters(iProcessMemorySource& source, std::string* error = nullptr);

// The resident pages: one entry per page, the page's address with its
// attribute bits in the low 12. Regions larger than `largestRegion` bytes
// (the reservations of memory checkers) are left out.
std::optional<std::vector<uint64_t>> ReadResidentPages(iProcessMemorySource& source, uint64_t largestRegion,
                                                       std::string* error = nullptr);

}  // namespace platform
