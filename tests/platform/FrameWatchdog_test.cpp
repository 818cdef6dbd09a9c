#include <gtest/gtest.h>

#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/FrameWatchdog.h"

namespace {

// A frame that takes longer than the bound ends the program with a line
// that names the frame, instead of leaving it hanging.
TEST(FrameWatchdogDeathTest, AStuckFrameEndsTheProgram) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            platform::WatchFrames(50);
            platform::NoteFrame();
            for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
        },
        ::testing::ExitedWithCode(platform::kFrameStuckExitCode),
        "tova: frame 1 has taken more than 50 ms: the main thread is stuck; ending it");
}

// The start, before any frame, is allowed six times the bound: on a busy
// machine it alone takes many seconds without being stuck.
TEST(FrameWatchdogDeathTest, TheStartHasALongerBound) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            platform::WatchFrames(50);
            for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
        },
        ::testing::ExitedWithCode(platform::kFrameStuckExitCode),
        "tova: the start has taken more than 300 ms: the main thread is stuck; ending it");
}

// The count over a run of looks: each look's frames begun so far and its
// gap in milliseconds; whether the last look finds the frame stuck. A look
// that sees a new frame begun starts the count at nothing.
TEST(FrameStallCount, CountsOnlyWhatItSawPassInShortLooks) {
    struct Look {
        uint64_t frames;
        int64_t gapMs;
    };
    const struct {
        const char* what;
        std::vector<Look> looks;
        bool stuck;
    } cases[] = {
        {"looks every 100 ms up to the bound", {{1, 100}, {1, 100}, {1, 100}, {1, 100}, {1, 100}, {1, 100}}, true},
        {"one look short of the bound", {{1, 100}, {1, 100}, {1, 100}, {1, 100}, {1, 100}}, false},
        {"a new frame starts the count again", {{1, 100}, {1, 100}, {1, 100}, {1, 100}, {2, 100}, {2, 100}}, false},
        {"held still 15 s between two looks", {{1, 100}, {1, 100}, {1, 15000}, {1, 100}}, false},
        {"starved: every look late, each counted as the longest", {{1, 900}, {1, 900}}, false},
        {"starved looks still add up to the bound", {{1, 900}, {1, 900}, {1, 900}}, true},
        // A busy machine: the watch read the wait late, taking the next
        // look's waiting off this one; the next look counts it back.
        {"a look's shortfall carried into the next", {{1, 100}, {1, -200}, {1, 250}, {1, 250}}, false},
        {"a shortfall carried at most one bound", {{1, -2000}, {1, 250}, {1, 250}, {1, 250}, {1, 250}}, true},
        {"the start's bound is six times as long", {{0, 250}, {0, 250}, {0, 250}, {0, 250}, {0, 250}}, false},
        {"the start stuck past it", {{0, 250}, {0, 250}, {0, 250}, {0, 250}, {0, 250}, {0, 250}, {0, 250},
                                     {0, 250}, {0, 250}, {0, 250}, {0, 250}, {0, 250}}, true},
    };
    for (const auto& c : cases) {
        platform::FrameStallCount count(500);
        bool stuck = false;
        for (const Look& look : c.looks) stuck = count.Look(look.frames, look.gapMs);
        EXPECT_EQ(stuck, c.stuck) << c.what;
    }
}

// The process stopped by a signal for three times the bound, then let go:
// the watch does not count the time it was held and the program goes on.
// A helper process stops it, waits the hold out and lets it go; the
// program then runs on well inside the bound and ends by itself.
TEST(FrameWatchdogDeathTest, AProcessHeldStillIsNotEndedForIt) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            platform::WatchFrames(1500);
            platform::NoteFrame();
            const pid_t held = getpid();
            if (fork() == 0) {
                // Waits for the program to be stopped, holds it and lets it go.
                for (;;) {
                    std::ifstream stat("/proc/" + std::to_string(held) + "/stat");
                    std::string line;
                    std::getline(stat, line);
                    const size_t close = line.rfind(')');
                    if (close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'T') break;
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(4500));
                kill(held, SIGCONT);
                _exit(0);
            }
            raise(SIGSTOP);
            // Long enough for the watch to wake and look several times.
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
            std::fputs("went on after the hold\n", stderr);
            _exit(0);
        },
        ::testing::ExitedWithCode(0), "went on after the hold");
}

// The kernel's scheduler line: running, waiting ready and slices; the wait
// is the second number. A line without it gives nothing.
TEST(FrameWatchdog, ReadsTheWaitForAProcessorFromTheSchedulerLine) {
    const struct {
        const char* line;
        std::optional<uint64_t> wait;
    } cases[] = {
        {"73474267 2428511926 46", 2428511926u},
        {"0 1414654 1\n", 1414654u},
        {"  5   7 1", 7u},
        {"12", std::nullopt},
        {"", std::nullopt},
        {"a 2 3", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(platform::ParseReadyWaitNs(c.line), c.wait) << '"' << c.line << '"';
}

// The main thread given a processor only one turn in twelve: its frame
// needs 100 ms of the processor, over a second of the clock, against a
// bound of 400 ms. The time it stood ready without a processor is not
// counted, so the frame ends in time and the program goes on.
TEST(FrameWatchdogDeathTest, AFrameStarvedOfTheProcessorIsNotEndedForIt) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            if (std::ifstream("/proc/self/schedstat").fail()) {
                std::fputs("went on after the starved frame\n", stderr);  // no statistics to read
                _exit(0);
            }
            cpu_set_t one;
            CPU_ZERO(&one);
            CPU_SET(sched_getcpu(), &one);
            sched_setaffinity(0, sizeof one, &one);
            platform::WatchFrames(400);
            platform::NoteFrame();
            std::atomic<bool> spin{true};
            std::vector<std::thread> rivals;
            for (int i = 0; i < 11; ++i) {
                rivals.emplace_back([&spin] {
                    while (spin.load(std::memory_order_relaxed)) {
                    }
                });
            }
            for (std::thread& rival : rivals) pthread_setaffinity_np(rival.native_handle(), sizeof one, &one);
            auto used = [] {
                timespec t{};
                clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
                return t.tv_sec * 1000 + t.tv_nsec / 1000000;
            };
            const long from = used();
            while (used() - from < 100) {
            }
            // The frame is over; the rivals end with the program (waiting
            // for them would be time the main thread is not ready to run).
            platform::NoteFrame();
            std::fputs("went on after the starved frame\n", stderr);
            _exit(0);
        },
        ::testing::ExitedWithCode(0), "went on after the starved frame");
}

}  // namespace
