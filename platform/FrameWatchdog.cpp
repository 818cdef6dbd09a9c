/*
 * Ends the process when the thread that called WatchFrames stops beginning frames. NoteFrame
 * raises the shared counter gFrames; a detached thread wakes at intervals, reads it, and gives
 * FrameStallCount the time passed less the growth of the main thread's processor wait. Once Look
 * reports a stall, Watch writes one message and exits.
 */
#include "platform/FrameWatchdog.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>

namespace platform {

namespace {

std::atomic<uint64_t> gFrames{0};
// The start (everything before the first frame) gets a longer bound: on a
// busy machine it alone can take many seconds without being stuck.
constexpr uint64_t kStartBoundFactor = 6;

// What the watched thread has waited for a processor so far, in ns; nothing
// where the kernel keeps no such statistics.
std::optional<uint64_t> ReadyWaitNs(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    if (!std::getline(in, line)) return std::nullopt;
    return ParseReadyWaitNs(line);
}

void Watch(uint32_t boundMs, long mainThread) {
    const std::string stats = "/proc/self/task/" + std::to_string(mainThread) + "/schedstat";
    FrameStallCount count(boundMs);
    auto last = std::chrono::steady_clock::now();
    std::optional<uint64_t> waited = ReadyWaitNs(stats);
    for (;;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(kLookEveryMs));
        const auto now = std::chrono::steady_clock::now();
        int64_t gap = std::chrono::duration_cast<std::chrono::milliseconds>(now - last).count();
        last = now;
        const std::optional<uint64_t> nowWaited = ReadyWaitNs(stats);
        // A 100 ms look in which the wait grew by 130000000 ns gives a gap of -30. The min keeps
        // the unsigned difference at zero if the figure ever went down.
        if (nowWaited && waited) gap -= int64_t((*nowWaited - std::min(*nowWaited, *waited)) / 1000000);
        // A failed reading is stored as well, so the look after it takes nothing off instead of
        // the wait of several looks.
        waited = nowWaited;
        if (!count.Look(gFrames.load(), gap)) continue;
        const uint64_t seen = count.Frames();
        const std::string text = "tova: " + (seen == 0 ? std::string("the start") : "frame " + std::to_string(seen)) +
                                 " has taken more than " + std::to_string(count.BoundMs()) +
                                 " ms: the main thread is stuck; ending it\n";
        [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, text.data(), text.size());
        // _exit runs no exit handlers or static destructors, which could themselves block on the
        // stuck thread.
        _exit(kFrameStuckExitCode);
    }
}

}  // namespace

std::optional<uint64_t> ParseReadyWaitNs(std::string_view schedstat) {
    const char* at = schedstat.data();
    const char* end = at + schedstat.size();
    uint64_t fields[2] = {};
    // from_chars does not skip blanks, hence the inner loop. "500 1200 7" yields 1200; the third
    // number is not looked at.
    for (uint64_t& field : fields) {
        while (at != end && *at == ' ') ++at;
        const auto [next, error] = std::from_chars(at, end, field);
        if (error != std::errc() || next == at) return std::nullopt;
        at = next;
    }
    return fields[1];
}

bool FrameStallCount::Look(uint64_t frames, int64_t gapMs) {
    if (frames != mFrames) {
        mFrames = frames;
        mCountedMs = 0;
        return false;
    }
    const int64_t bound = int64_t(BoundMs());
    // With a bound of 1000 and a count of 900, a gap of 5000 adds only 250 and reaches the bound,
    // while a gap of -30 lowers the count to 870.
    mCountedMs = std::max(mCountedMs + std::min(gapMs, int64_t(kLongestLookMs)), -bound);
    return mCountedMs >= bound;
}

uint64_t FrameStallCount::BoundMs() const {
    return mFrames == 0 ? uint64_t{mBoundMs} * kStartBoundFactor : mBoundMs;
}

void WatchFrames(uint32_t boundMs) {
    static std::atomic<bool> started{false};
    // Zero is tested first, so a call with 0 does not use up the one start.
    if (boundMs == 0 || started.exchange(true)) return;
    // The caller is the main thread whose frames are watched.
    std::thread(Watch, boundMs, long(syscall(SYS_gettid))).detach();
}

// Relaxed order is enough: the watch needs only the number, and no other data is handed over with
// it.
void NoteFrame() { gFrames.fetch_add(1, std::memory_order_relaxed); }

}  // namespace platform
