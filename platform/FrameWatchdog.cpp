#include "platform/FrameWatchdog.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace platform {

namespace {

std::atomic<uint64_t> gFrames{0};
// The start (everything before the first frame) gets a longer bound: on a
// busy machine it alone can take many seconds without being stuck.
constexpr uint64_t kStartBoundFactor = 6;

void Watch(uint32_t boundMs) {
    FrameStallCount count(boundMs);
    auto last = std::chrono::steady_clock::now();
    for (;;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(kLookEveryMs));
        const auto now = std::chrono::steady_clock::now();
        const auto gap = std::chrono::duration_cast<std::chrono::milliseconds>(now - last).count();
        last = now;
        if (!count.Look(gFrames.load(), gap < 0 ? 0 : uint64_t(gap))) continue;
        const uint64_t seen = count.Frames();
        const std::string text = "tova: " + (seen == 0 ? std::string("the start") : "frame " + std::to_string(seen)) +
                                 " has taken more than " + std::to_string(count.BoundMs()) +
                                 " ms: the main thread is stuck; ending it\n";
        [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, text.data(), text.size());
        _exit(kFrameStuckExitCode);
    }
}

}  // namespace

bool FrameStallCount::Look(uint64_t frames, uint64_t gapMs) {
    if (frames != mFrames) {
        mFrames = frames;
        mCountedMs = 0;
        return false;
    }
    mCountedMs += std::min(gapMs, kLongestLookMs);
    return mCountedMs >= BoundMs();
}

uint64_t FrameStallCount::BoundMs() const {
    return mFrames == 0 ? uint64_t{mBoundMs} * kStartBoundFactor : mBoundMs;
}

void WatchFrames(uint32_t boundMs) {
    static std::atomic<bool> started{false};
    if (boundMs == 0 || started.exchange(true)) return;
    std::thread(Watch, boundMs).detach();
}

void NoteFrame() { gFrames.fetch_add(1, std::memory_order_relaxed); }

}  // namespace platform
