// Developer instruments for the game's memory: a trace of the working set
// at named moments ("memdiff.log" with page-by-page comparisons, and a
// "memreport_<time>.txt" of working-set sizes), the committed-memory sums
// of the memory view, and a raw dump of the writable memory into text files.
// Switched on by the start switch "memdiffNT" or used by console commands.
#pragma once

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <functional>
#include <optional>
#include <string>

#include "platform/ProcessMemory.h"

namespace shell {

// A block from the system's pages: a 16-byte header (magic, block size,
// compared flag, entry count), then one 64-bit entry per resident page (its
// address, the attribute bits in the low 12). It serves one comparison.
struct WorkingSetSnapshot {
    static constexpr uint32_t kMagic = 0x50594F52;
    uint32_t magic;
    uint32_t size;
    uint32_t compared;
    uint32_t count;
    uint64_t* Entries() { return reinterpret_cast<uint64_t*>(reinterpret_cast<uint8_t*>(this) + 16); }
};

class MemoryReports {
public:
    static constexpr uint32_t kLargestSnapshot = 64u << 20;

    explicit MemoryReports(platform::iProcessMemorySource& source = platform::LiveProcessMemory());
    ~MemoryReports();
    MemoryReports(const MemoryReports&) = delete;
    MemoryReports& operator=(const MemoryReports&) = delete;

    // Without memdiff nothing happens. Otherwise opens "memdiff.log" and
    // "memreport_<time>.txt" in `folder`, writes the report's header and
    // takes the first snapshot.
    void Start(bool memdiff, bool verbose, const std::string& folder = ".");
    void Trace(const std::string& message);
    void End();
    bool IsTracing() const { return mbMemdiff; }

    // Null without the process's page map, or when the block would pass
    // kLargestSnapshot.
    WorkingSetSnapshot* TakeSnapshot();
    void FreeSnapshot(WorkingSetSnapshot* snapshot);
    // The comparison's text (counters, sums, both lists).
    std::string Compare(WorkingSetSnapshot* older, WorkingSetSnapshot* newer, bool verbose);

    bool SumCommitted(uint64_t& nonExecutable, uint64_t& executable);
    // Writes each writable region after the first executable one into
    // `folder`/Blk<address>.txt; false when the folder cannot be made or the
    // map read.
    bool Dump(const std::string& folder);
    std::optional<platform::MemoryCounters> Counters();

    // Tests: the local time used for the texts and file names.
    void SetClockForTest(std::function<std::tm()> clock) { mClock = std::move(clock); }

private:
    std::string ListSnapshot(WorkingSetSnapshot* snapshot, bool verbose,
                             const std::vector<platform::MemoryRegion>& regions);
    std::tm Now() const;

    platform::iProcessMemorySource& mSource;
    bool mbMemdiff = false;
    bool mbVerbose = false;
    std::FILE* mpLog = nullptr;
    std::FILE* mpReport = nullptr;
    WorkingSetSnapshot* mpLast = nullptr;
    std::function<std::tm()> mClock;
};

// The instruments of the running game, over one MemoryReports.
MemoryReports& GameMemoryReports();
void StartMemoryReports(bool memdiff, bool verbose);
void MemoryTrace(const std::string& message);
void EndMemoryReports();
bool SumCommittedMemory(uint64_t& nonExecutable, uint64_t& executable);
bool DumpMemory(const std::string& folder);

// "-1,234,567": commas between groups of three digits.
std::string FormatWithCommas(int64_t value);
// printf-style text of any length; WriteFormatted writes it and flushes.
std::string FormatText(const char* format, ...) __attribute__((format(printf, 1, 2)));
void WriteFormatted(std::FILE* file, const char* format, ...) __attribute__((format(printf, 2, 3)));

}  // namespace shell
