#include "platform/TerminationSignal.h"

#include <csignal>

namespace platform {

namespace {

volatile std::sig_atomic_t gTerminationSignal = 0;

void NoteTerminationSignal(int signal) { gTerminationSignal = signal; }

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

}  // namespace platform
