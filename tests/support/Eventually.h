// Waits until a condition holds, for tests that must see another thread reach
// a point before going on. The bound is there only so that a hang fails the
// test instead of the whole run: a busy machine (a sanitizer build with every
// core taken) may take seconds to schedule the other thread, so the bound is a
// minute, and a test never asserts on how long the wait took.
#pragma once

#include <chrono>
#include <thread>

namespace support {

inline constexpr std::chrono::seconds kHangBound{60};

template <typename Pred>
bool Eventually(Pred pred, std::chrono::milliseconds bound = kHangBound) {
    const auto end = std::chrono::steady_clock::now() + bound;
    // Polls at once, then yields, then sleeps in short steps: the condition
    // usually holds within microseconds, and a long wait stays cheap.
    for (int round = 0;; ++round) {
        if (pred()) return true;
        if (std::chrono::steady_clock::now() >= end) return pred();
        if (round < 100) {
            std::this_thread::yield();
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
}

}  // namespace support
