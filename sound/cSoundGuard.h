// Sound must never take the game down. Every call that reaches the sound
// engine from the game or from the engine's timer runs through here. With
// the guard switch off the call just runs (counted while in progress). With
// it on, nothing runs once a background callback has crashed, and an
// exception is caught and recorded as a callback crash under the call's
// label.
#pragma once

#include <atomic>
#include <cstdint>
#include <exception>

#include "framework/cGZFrameWork.h"

class cSoundGuard {
public:
    enum Result { kRan, kSkipped, kCrashed };

    // The switch "enable_sound_trycatch" of the command line.
    static void SetEnabled(bool on) { gEnabled = on; }
    static bool IsEnabled() { return gEnabled; }
    static int32_t CallsInProgress() { return gInProgress; }

    template <class F>
    static Result Run(const char* label, F&& call) {
        if (!gEnabled) {
            ++gInProgress;
            struct Lower {
                ~Lower() { --gInProgress; }
            } lower;
            call();
            return kRan;
        }
        if (GetCallbackCrash()) return kSkipped;
        try {
            call();
            return kRan;
        } catch (...) {
            ReportCallbackCrash(label);
            return kCrashed;
        }
    }

private:
    static inline std::atomic<bool> gEnabled{false};
    static inline std::atomic<int32_t> gInProgress{0};
};
