// The memory view's samples in the running game: the committed sums of the
// memory reports and the process counters.
#pragma once

#include "windows/MemViewGraph.h"

namespace shell {

class ShellMemViewSampler : public windows::iMemViewSampler {
public:
    bool Sample(uint64_t& data, uint64_t& code) override;
    bool Counters(windows::MemViewCounters& counters) override;
};

}  // namespace shell
