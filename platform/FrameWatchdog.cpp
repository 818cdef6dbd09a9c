#include "platform/FrameWatchdog.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace platform {

namespace {

std::atomic<uint64_t> gFrames{0};
constexpr uint64_t kStartBoundFactor = 6;

void Watch(uint32_t boundMs) {
    uint64_t seen = gFrames.load();
    auto since = std::chrono::steady_clock::now();
    for (;;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        const uint64_t now = gFrames.load();
        if (now != seen) {
            seen = now;
            since = std::chrono::steady_clock::now();
            continue;
        }
        // The start (everything before the first frame) gets a longer bound:
        // on a busy machine it alone can take many seconds without being stuck.
        const uint64_t bound = seen == 0 ? uint64_t{boundMs} * kStartBoundFactor : boundMs;
        if (std::chrono::steady_clock::now() - since < std::chrono::milliseconds(bound)) continue;
        const std::string text = "tova: " + (seen == 0 ? std::string("the start") : "frame " + std::to_string(seen)) +
                                 " has taken more than " + std::to_string(bound) +
                                 " ms: the main thread is stuck; ending it\n";
        [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, text.data(), text.size());
        _exit(kFrameStuckExitCode);
    }
}

}  // namespace

void WatchFrames(uint32_t boundMs) {
    static std::atomic<bool> started{false};
    if (boundMs == 0 || started.exchange(true)) return;
    std::thread(Watch, boundMs).detach();
}

void NoteFrame() { gFrames.fetch_add(1, std::memory_order_relaxed); }

}  // namespace platform
