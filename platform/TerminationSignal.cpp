/*
 * Handles requests to end the program on two paths. The signal handler stores the signal number
 * for the main loop to take and, once a watchdog runs, posts a semaphore for the first signal. The
 * watchdog thread then sleeps for the given bound: a program that ends in time takes the thread
 * with it, otherwise the thread writes a report and exits the process.
 */
#include "platform/TerminationSignal.h"

#include <semaphore.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <string>
#include <thread>

namespace platform {

namespace {

volatile std::sig_atomic_t gTerminationSignal = 0;
// Posted by the handler (sem_post is safe there) once a watchdog waits on it.
sem_t gRequested;
std::atomic<bool> gWatching{false};
std::atomic<int> gFirstSignal{0};
std::atomic<const char*> gEndingStep{nullptr};

void NoteTerminationSignal(int signal) {
    gTerminationSignal = signal;
    int none = 0;
    // The exchange succeeds for the first signal alone, so repeated requests neither post again
    // nor change the name in the report.
    if (gWatching.load() && gFirstSignal.compare_exchange_strong(none, signal)) sem_post(&gRequested);
}

void Watch(uint32_t boundMs) {
    // A signal handled on this thread can interrupt the wait with EINTR, so the wait is tried
    // again.
    while (sem_wait(&gRequested) != 0 && errno == EINTR) {
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(boundMs));
    // Still here: the program did not end in time.
    const char* step = gEndingStep.load();
    const std::string text = std::string("tova: ") + (gFirstSignal.load() == SIGINT ? "SIGINT" : "SIGTERM") +
                             " came " + std::to_string(boundMs) + " ms ago and the program has not ended: " +
                             (step ? std::string("the main thread is stuck ") + step
                                   : std::string("the main thread never took the request (stuck in a frame)")) +
                             "; ending it\n";
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, text.data(), text.size());
    // _exit runs no exit handlers or static destructors, which could block on whatever holds up
    // the main thread.
    _exit(kStuckExitCode);
}

}  // namespace

void CatchTerminationSignals() {
    struct sigaction action {};
    action.sa_handler = NoteTerminationSignal;
    sigemptyset(&action.sa_mask);
    // Interrupted waits return, so a loop blocked on input wakes to the request.
    action.sa_flags = 0;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

const char* TakeTerminationSignal() {
    const std::sig_atomic_t signal = gTerminationSignal;
    if (signal == 0) return nullptr;
    gTerminationSignal = 0;
    return signal == SIGINT ? "SIGINT" : "SIGTERM";
}

void WatchTerminationRequests(uint32_t boundMs) {
    static std::atomic<bool> started{false};
    if (started.exchange(true)) return;
    sem_init(&gRequested, 0, 0);
    std::thread(Watch, boundMs).detach();
    // Set last, so the handler cannot post to a semaphore that is not yet initialised.
    gWatching = true;
}

void NoteEndingStep(const char* step) { gEndingStep = step; }

}  // namespace platform
