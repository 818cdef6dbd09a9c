#include "framework/cRZCallbackTimer.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <random>
#include <stdexcept>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "framework/cGZFrameWork.h"
#include "framework/cRZCallbackThread.h"
#include "support/Eventually.h"

using namespace std::chrono;
using support::Eventually;

namespace {

struct TimerCounter {
    std::atomic<int> calls{0};
    std::function<void()> action;
    static void Call(void* self) {
        auto* c = static_cast<TimerCounter*>(self);
        ++c->calls;
        if (c->action) c->action();
    }
};

// A timer on a manual timer thread that calls a counter: its clock moves
// only by Advance, which runs the due callbacks on the test's own thread, so
// the counts are exact whatever the machine's load. The counter is declared
// before the timer, so it outlives a call the timer's destructor still waits
// for.
class TimerTest : public ::testing::Test {
protected:
    TimerTest() { timer.SetCallback(&TimerCounter::Call, &counter); }

    cRZCallbackThread thread{cRZCallbackThread::Manual{}};
    TimerCounter counter;
    cRZCallbackTimer timer{&thread};
};

// The same on the program's kind of timer thread, with a worker of its own:
// for what only a real second thread can show (a call under way while
// another thread stops or destroys the timer). Its tests wait for events and
// assert order and outcome, never how long anything took.
class WorkerTimerTest : public ::testing::Test {
protected:
    WorkerTimerTest() { timer.SetCallback(&TimerCounter::Call, &counter); }

    cRZCallbackThread thread;
    TimerCounter counter;
    cRZCallbackTimer timer{&thread};
};

}  // namespace

TEST_F(TimerTest, OneShotFiresOnceAndCanStartAgain) {
    timer.SetCallback(nullptr, nullptr);
    EXPECT_FALSE(timer.StartOnce(10));  // no callback
    timer.SetCallback(&TimerCounter::Call, &counter);
    timer.SetInterval(30);
    ASSERT_TRUE(timer.StartOnce());
    EXPECT_TRUE(timer.IsArmed());
    thread.Advance(29);
    EXPECT_EQ(counter.calls.load(), 0);
    EXPECT_TRUE(timer.IsArmed());
    thread.Advance(1);
    EXPECT_EQ(counter.calls.load(), 1);
    thread.Advance(500);
    EXPECT_EQ(counter.calls.load(), 1);
    EXPECT_FALSE(timer.IsArmed());
    EXPECT_EQ(timer.GetKey(), 0u);
    EXPECT_TRUE(timer.Stop());  // nothing to stop
    ASSERT_TRUE(timer.StartOnce(5));
    thread.Advance(4);
    EXPECT_EQ(counter.calls.load(), 1);
    thread.Advance(1);
    EXPECT_EQ(counter.calls.load(), 2);
    uint32_t interval = 0;
    timer.GetInterval(interval);
    EXPECT_EQ(interval, 30u);  // StartOnce(5) was for that run only
}

TEST_F(TimerTest, RepeatingFiresAtItsPeriodUntilStopped) {
    ASSERT_TRUE(timer.StartRepeating(20));
    EXPECT_FALSE(timer.StartRepeating(20));  // already armed
    EXPECT_FALSE(timer.StartOnce());
    // Due times advance by the period from the start, not from each call:
    // uneven steps of the clock give one call per whole period elapsed.
    const struct {
        uint32_t step;
        int calls;
    } steps[] = {{19, 0}, {1, 1}, {25, 2}, {14, 2}, {1, 3}, {100, 8}, {0, 8}};
    uint32_t now = 0;
    for (const auto& s : steps) {
        thread.Advance(s.step);
        now += s.step;
        EXPECT_EQ(counter.calls.load(), s.calls) << "at " << now << " ms";
    }
    timer.Stop();
    thread.Advance(1000);
    EXPECT_EQ(counter.calls.load(), 8);  // nothing after Stop returned
    uint32_t interval = 0, aux = 0;
    timer.GetInterval(interval);
    timer.GetAuxValue(aux);
    EXPECT_EQ(interval, 20u);
    EXPECT_EQ(aux, 100u);
}

TEST_F(TimerTest, SetIntervalRestartsFromNow) {
    ASSERT_TRUE(timer.StartRepeating(1000));
    thread.Advance(20);
    timer.SetInterval(60);
    EXPECT_TRUE(timer.IsArmed());
    thread.Advance(59);
    EXPECT_EQ(counter.calls.load(), 0);
    thread.Advance(1);
    EXPECT_EQ(counter.calls.load(), 1);
    thread.Advance(60);
    EXPECT_EQ(counter.calls.load(), 2);
    timer.Stop();
}

// On the manual clock both fire at their due time exactly; on a real worker
// both fire, in whatever time the machine takes.
TEST(cRZCallbackTimer, TwoOneShotsDueTogetherBothFire) {
    for (bool manual : {true, false}) {
        auto thread = manual ? std::make_unique<cRZCallbackThread>(cRZCallbackThread::Manual{})
                             : std::make_unique<cRZCallbackThread>();
        TimerCounter ca, cb;
        cRZCallbackTimer a(thread.get()), b(thread.get());
        a.SetCallback(&TimerCounter::Call, &ca);
        b.SetCallback(&TimerCounter::Call, &cb);
        a.StartOnce(15);
        b.StartOnce(15);
        if (manual) {
            thread->Advance(14);
            EXPECT_EQ(ca.calls + cb.calls, 0);
            thread->Advance(1);
        }
        EXPECT_TRUE(Eventually([&] { return ca.calls == 1 && cb.calls == 1; })) << "manual=" << manual;
        EXPECT_FALSE(a.IsArmed());
        EXPECT_FALSE(b.IsArmed());
    }
}

TEST(cRZCallbackTimer, ACallbackMayStopItselfAndAnother) {
    cRZCallbackThread thread{cRZCallbackThread::Manual{}};
    TimerCounter c1, c2;
    cRZCallbackTimer first(&thread), second(&thread);
    c1.action = [&] {
        first.Stop();
        second.Stop();
    };
    first.SetCallback(&TimerCounter::Call, &c1);
    second.SetCallback(&TimerCounter::Call, &c2);
    second.StartRepeating(400);
    first.StartRepeating(10);
    thread.Advance(1000);
    EXPECT_EQ(c1.calls.load(), 1);
    EXPECT_EQ(c2.calls.load(), 0);
    EXPECT_FALSE(first.IsArmed());
    EXPECT_FALSE(second.IsArmed());
}

// Stop on another thread while a pass runs the callback: Stop returns only
// after the call has ended, and nothing is called afterwards. The callback
// goes on only once the stopping thread is about to call Stop, so the two
// really overlap (how long they overlap does not matter).
TEST_F(TimerTest, StopFromAnotherThreadWaitsForACallUnderWay) {
    std::atomic<bool> inside{false}, stopping{false}, finished{false}, finishedWhenStopped{false};
    counter.action = [&] {
        inside = true;
        Eventually([&] { return stopping.load(); });
        std::this_thread::yield();
        finished = true;
    };
    timer.StartRepeating(5);
    std::thread advancer([&] { thread.Advance(5); });
    ASSERT_TRUE(Eventually([&] { return inside.load(); }));
    std::thread stopper([&] {
        stopping = true;
        timer.Stop();
        finishedWhenStopped = finished.load();
    });
    stopper.join();
    advancer.join();
    EXPECT_TRUE(finishedWhenStopped.load());
    int calls = counter.calls;
    EXPECT_EQ(calls, 1);
    thread.Advance(100);
    EXPECT_EQ(counter.calls.load(), calls);
}

// A one-shot armed with a short interval may fall due before StartOnce has
// returned; the timer thread must still recognise it as armed and call it.
TEST_F(WorkerTimerTest, EveryOneShotArmedBackToBackFires) {
    ASSERT_TRUE(timer.SetInterval(0));
    for (int i = 1; i <= 300; ++i) {
        ASSERT_TRUE(timer.StartOnce());
        ASSERT_TRUE(Eventually([&] { return counter.calls == i; })) << "arming " << i << " never fired";
        EXPECT_FALSE(timer.IsArmed());
    }
}

// A timer owned outright (a member of its owner, not released) that is
// destroyed while its one-shot call runs: the destructor must wait for that
// call, since the timer thread still holds the timer until the call ends.
TEST(cRZCallbackTimer, DestroyingATimerWaitsForItsCallUnderWay) {
    cRZCallbackThread thread;
    auto timer = std::make_unique<cRZCallbackTimer>(&thread);
    TimerCounter counter;
    std::atomic<bool> inside{false}, letGo{false}, finished{false};
    counter.action = [&] {
        inside = true;
        Eventually([&] { return letGo.load(); });
        finished = true;
    };
    timer->SetCallback(&TimerCounter::Call, &counter);
    ASSERT_TRUE(timer->StartOnce(1));
    ASSERT_TRUE(Eventually([&] { return inside.load(); }));
    std::thread releaser([&] {
        std::this_thread::sleep_for(milliseconds(20));
        letGo = true;
    });
    timer.reset();
    EXPECT_TRUE(finished.load());
    releaser.join();
}

// A callback that destroys another timer of the same pass (owned outright,
// not released): the pass must not touch the freed timer afterwards. The
// sanitizers see any use of it.
TEST(cRZCallbackTimer, ACallbackMayDestroyAnotherTimerDueInTheSamePass) {
    cRZCallbackThread thread{cRZCallbackThread::Manual{}};
    TimerCounter first, second;
    auto a = std::make_unique<cRZCallbackTimer>(&thread);
    auto b = std::make_unique<cRZCallbackTimer>(&thread);
    first.action = [&] { b.reset(); };
    a->SetCallback(&TimerCounter::Call, &first);
    b->SetCallback(&TimerCounter::Call, &second);
    ASSERT_TRUE(a->StartOnce(10));
    ASSERT_TRUE(b->StartOnce(10));
    thread.Advance(10);
    EXPECT_EQ(first.calls.load(), 1);
    EXPECT_EQ(second.calls.load(), 0);
    EXPECT_EQ(b, nullptr);
    EXPECT_EQ(thread.GetEntryCount(), 0u);
}

// Timers owned outright, destroyed at once after arming, again and again,
// while the worker picks them up: whether a call was under way, picked up
// but not begun, or not yet due, the worker never touches a destroyed timer
// (the sanitizers see any use of one) and no call begins after destruction.
TEST(cRZCallbackTimer, DestroyingTimersAsTheyFallDueNeverLeavesThemInUse) {
    cRZCallbackThread thread;
    std::atomic<int> callsAfterDestruction{0};
    for (int i = 0; i < 2000; ++i) {
        std::atomic<bool> destroyed{false};
        TimerCounter counter;
        counter.action = [&] {
            if (destroyed) ++callsAfterDestruction;
        };
        {
            cRZCallbackTimer timer(&thread);
            timer.SetCallback(&TimerCounter::Call, &counter);
            ASSERT_TRUE(timer.StartOnce(i % 2));
            if (i % 3 == 0) std::this_thread::yield();
        }
        destroyed = true;
    }
    EXPECT_EQ(callsAfterDestruction.load(), 0);
}

TEST_F(TimerTest, AThrowingCallbackIsReportedAndStopped) {
    ClearCallbackCrash();
    counter.action = [] { throw std::runtime_error("boom"); };
    timer.StartRepeating(5);
    thread.Advance(5);
    EXPECT_NE(GetCallbackCrash(), nullptr);
    EXPECT_FALSE(timer.IsArmed());
    thread.Advance(100);
    EXPECT_EQ(counter.calls.load(), 1);
    ClearCallbackCrash();
}

TEST_F(TimerTest, AfterStopAllNothingFiresAgain) {
    timer.StartRepeating(10);
    thread.Advance(10);
    ASSERT_EQ(counter.calls.load(), 1);
    thread.StopAll();
    timer.Stop();
    EXPECT_TRUE(timer.StartRepeating(5));
    thread.Advance(100);
    EXPECT_EQ(counter.calls.load(), 1);
    EXPECT_EQ(thread.GetEntryCount(), 1u);
}

TEST(cRZCallbackTimer, AReleasedTimerIsNotCalledAndIsDeleted) {
    cRZCallbackThread thread{cRZCallbackThread::Manual{}};
    auto* timer = new cRZCallbackTimer(&thread);
    EXPECT_EQ(timer->GetRefCount(), 1u);
    TimerCounter counter;
    timer->SetCallback(&TimerCounter::Call, &counter);
    timer->StartOnce(20);
    EXPECT_EQ(timer->Release(), 0u);  // deleted; its destructor disarmed it
    thread.Advance(100);
    EXPECT_EQ(counter.calls.load(), 0);
    EXPECT_EQ(thread.GetEntryCount(), 0u);
}

// Two threads arm and stop 100 one-shot timers, a fixed number of times each,
// while the worker fires them. Every timer left armed must fire, none before
// it was due (on the timer thread's own clock), and none after Stop returned.
// How late a call comes is the machine's business, not the timer's.
TEST(cRZCallbackTimer, StressTwoThreadsArmAndStopTimers) {
    cRZCallbackThread thread;
    constexpr int kTimers = 100;
    constexpr int kStepsPerThread = 4000;
    struct Slot {
        cRZCallbackTimer* timer = nullptr;
        std::atomic<uint32_t> dueMs{0};
        // A one-shot disarms itself before its call, so the worker may arm it
        // again before that call runs: the call then belongs to the arming
        // before, whose due time is kept here.
        std::atomic<uint32_t> previousDueMs{0};
        std::atomic<bool> stopped{true};
        std::atomic<int> early{0};
        std::atomic<int> firedWhileStopped{0};
        std::atomic<int> fired{0};
    };
    std::vector<Slot> slots(kTimers);
    struct Context {
        Slot* slot;
        cRZCallbackThread* thread;
    };
    std::vector<Context> contexts(kTimers);
    auto fire = [](void* p) {
        auto* c = static_cast<Context*>(p);
        Slot* slot = c->slot;
        ++slot->fired;
        if (slot->stopped) ++slot->firedWhileStopped;
        const uint32_t due = slot->dueMs, previous = slot->previousDueMs;
        const uint32_t earliest = static_cast<int32_t>(previous - due) < 0 ? previous : due;
        if (static_cast<int32_t>(c->thread->GetNowMs() - earliest) < 0) ++slot->early;
    };
    for (int i = 0; i < kTimers; ++i) {
        contexts[i] = {&slots[i], &thread};
        slots[i].timer = new cRZCallbackTimer(&thread);
        slots[i].timer->SetCallback(fire, &contexts[i]);
    }
    std::atomic<int> armings{0};
    auto worker = [&](int first, unsigned seed) {
        std::mt19937 rng(seed);
        for (int step = 0; step < kStepsPerThread; ++step) {
            Slot& s = slots[first + rng() % (kTimers / 2)];
            if (s.timer->IsArmed()) {
                s.timer->Stop();
                s.stopped = true;
            } else {
                uint32_t ms = 1 + rng() % 30;
                s.stopped = false;
                // Read before arming: the entry's own due time is no earlier.
                const uint32_t due = thread.GetNowMs() + ms;
                s.previousDueMs = s.dueMs == 0 ? due : s.dueMs.load();
                s.dueMs = due;
                s.timer->StartOnce(ms);
                ++armings;
            }
            // Let the worker run passes between the arms and stops.
            std::this_thread::sleep_for(microseconds(200));
        }
    };
    std::thread t1(worker, 0, 1u), t2(worker, kTimers / 2, 2u);
    t1.join();
    t2.join();
    // Every armed one-shot fires and disarms itself; a loaded machine may take
    // a while to get there, so wait for it rather than a fixed time.
    auto armedCount = [&] {
        int n = 0;
        for (Slot& s : slots) n += s.timer->IsArmed() ? 1 : 0;
        return n;
    };
    EXPECT_TRUE(support::Eventually([&] { return armedCount() == 0; }));
    int early = 0, afterStop = 0, fired = 0;
    for (Slot& s : slots) {
        early += s.early;
        afterStop += s.firedWhileStopped;
        fired += s.fired;
    }
    EXPECT_EQ(afterStop, 0);
    EXPECT_EQ(early, 0);
    EXPECT_GT(fired, 0);
    EXPECT_LE(fired, armings.load());
    for (Slot& s : slots) s.timer->Release();
    EXPECT_EQ(thread.GetEntryCount(), 0u);
}

// Timers released while armed and due: the timer thread must not take a
// reference to one whose count already reached 0, or it deletes it a second
// time. The derived destructor is slow, so the thread sees the timer due
// while it is being destroyed.
TEST(cRZCallbackTimer, ReleasingADueTimerDeletesItOnce) {
    cRZCallbackThread thread;
    static std::atomic<int> destroyed{0};
    struct SlowTimer : cRZCallbackTimer {
        using cRZCallbackTimer::cRZCallbackTimer;
        ~SlowTimer() override {
            std::this_thread::sleep_for(milliseconds(3));
            ++destroyed;
        }
    };
    destroyed = 0;
    TimerCounter counter;
    constexpr int kTimers = 40;
    for (int i = 0; i < kTimers; ++i) {
        auto* timer = new SlowTimer(&thread);
        timer->SetCallback(&TimerCounter::Call, &counter);
        ASSERT_TRUE(timer->StartRepeating(1));
        std::this_thread::sleep_for(milliseconds(2));
        timer->Release();
    }
    // The last reference may be the worker's, dropped after its pass.
    EXPECT_TRUE(Eventually([&] { return destroyed.load() == kTimers; }));
    EXPECT_EQ(destroyed.load(), kTimers);
    EXPECT_EQ(thread.GetEntryCount(), 0u);
}

// A callback blocked at exit: the program's timer thread waits for it a
// bounded time and then lets the process end, leaving the thread object (and
// the timer the pass holds) in place. Had the exit waited for the callback,
// the callback's own return would end the process with code 3.
TEST(cRZCallbackTimerDeathTest, ExitDoesNotWaitForABlockedCallback) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            static std::atomic<bool> entered{false};
            auto* timer = new cRZCallbackTimer();  // on the program's timer thread
            timer->SetCallback(
                [](void*) {
                    entered = true;
                    std::this_thread::sleep_for(seconds(60));
                    std::_Exit(3);
                },
                nullptr);
            timer->StartOnce(1);
            while (!entered) std::this_thread::sleep_for(milliseconds(1));
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(cRZCallbackThread, ShutdownWaitsABoundedTimeForABlockedCallback) {
    cRZCallbackThread thread;
    std::atomic<bool> entered{false};
    std::atomic<bool> release{false};
    struct Context {
        std::atomic<bool>* entered;
        std::atomic<bool>* release;
    } context{&entered, &release};
    cRZCallbackTimer timer(&thread);
    timer.SetCallback(
        [](void* c) {
            auto* ctx = static_cast<Context*>(c);
            *ctx->entered = true;
            while (!*ctx->release) std::this_thread::sleep_for(milliseconds(1));
        },
        &context);
    ASSERT_TRUE(timer.StartOnce(1));
    while (!entered) std::this_thread::sleep_for(milliseconds(1));
    EXPECT_FALSE(thread.Shutdown(10));  // the callback is still blocked
    release = true;
    EXPECT_TRUE(thread.Shutdown(UINT32_MAX));
}

// The freeze a mode change met in a real window: a command holds the sound
// engine's lock and stops the score's timer, while the timer thread's pass
// is in the sound update, which waits for that same lock for as long as its
// own timer is armed. Stopping one timer waits only for that timer's call,
// so the stop returns with the lock still held. (Were it to wait for the
// whole pass, the stopper would never return: the watchdog then lets the
// update give up and the test fails instead of hanging.)
TEST(cRZCallbackTimer, StoppingATimerUnderALockDoesNotWaitForAnotherCallWaitingForThatLock) {
    cRZCallbackThread thread;
    cRZCriticalSection engineLock;
    std::atomic<bool> updating{false}, abandon{false}, stopped{false};
    struct Update {
        cRZCriticalSection* lock;
        std::atomic<bool>* updating;
        std::atomic<bool>* abandon;
        cRZCallbackTimer* own = nullptr;
    } update{&engineLock, &updating, &abandon};
    cRZCallbackTimer updateTimer(&thread), scoreTimer(&thread);
    update.own = &updateTimer;
    updateTimer.SetCallback(
        [](void* self) {
            auto* u = static_cast<Update*>(self);
            *u->updating = true;
            while (!u->lock->TryEnter()) {
                if (!u->own->IsArmed() || *u->abandon) return;
                std::this_thread::sleep_for(milliseconds(1));
            }
            u->lock->Leave();
        },
        &update);
    TimerCounter score;
    scoreTimer.SetCallback(&TimerCounter::Call, &score);
    ASSERT_TRUE(scoreTimer.StartRepeating(1000));
    std::thread command([&] {
        engineLock.Enter();
        EXPECT_TRUE(updateTimer.StartRepeating(1));
        // The update is under way and waiting for the lock this thread holds.
        if (Eventually([&] { return updating.load(); })) scoreTimer.Stop();
        stopped = true;
        engineLock.Leave();
    });
    const bool returned = Eventually([&] { return stopped.load(); });
    abandon = true;  // only the watchdog's way out: frees a stopper that waits for the pass
    command.join();
    EXPECT_TRUE(updating.load());
    EXPECT_TRUE(returned) << "the stop waited for the update, which waited for the stopper's lock";
    EXPECT_FALSE(scoreTimer.IsArmed());
    updateTimer.Stop();
}
