/*
 * Fills the memory view's samples from the running process, each call taking a new reading.
 */
#include "shell/ShellMemViewSampler.h"

#include "platform/ProcessMemory.h"
#include "shell/MemoryReports.h"

namespace shell {

bool ShellMemViewSampler::Sample(uint64_t& data, uint64_t& code) { return SumCommittedMemory(data, code); }

bool ShellMemViewSampler::Counters(windows::MemViewCounters& counters) {
    const std::optional<platform::MemoryCounters> read = platform::ReadMemoryCounters(platform::LiveProcessMemory());
    // On a failed read the caller's counters keep their old values.
    if (!read) return false;
    counters = {read->pageFaults, read->peakWorkingSet, read->workingSet};
    return true;
}

}  // namespace shell
