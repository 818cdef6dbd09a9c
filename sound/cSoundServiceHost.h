// A sound service together with what it plays through. Offline: an offline
// sink pulls the mixer and drives manual clocks (the sounds' callback timer
// thread and the stream timers), so time moves only when the owner advances
// the sink, faster than real time (tests, tools, benchmarks, fuzz targets).
// Live: the service opens the sound device and runs on the real clocks.
// The service is made, not initialised.
#pragma once

#include <cstdint>
#include <memory>

#include "framework/cRZCallbackThread.h"
#include "platform/AudioMixer.h"
#include "platform/OfflineAudioSink.h"
#include "platform/PeriodicTimer.h"
#include "sound/cGZSndSys.h"

class cSoundServiceHost {
public:
    static constexpr uint32_t kDefaultStepMs = 10;

    explicit cSoundServiceHost(bool offline = true, uint32_t stepMs = kDefaultStepMs,
                               const platform::PcmFormat& format = platform::PcmFormat::Make(2, 22050, 16));
    ~cSoundServiceHost();
    cSoundServiceHost(const cSoundServiceHost&) = delete;
    cSoundServiceHost& operator=(const cSoundServiceHost&) = delete;

    bool IsOffline() const { return mbOffline; }
    // Offline: mixes ms of sound, running the timers that fall due.
    void Advance(uint32_t ms) { sink.Advance(ms); }
    // The callback thread to hand timers of the owner's own (null when live:
    // the program's timer thread).
    cRZCallbackThread* TimerThread() { return mbOffline ? &callbacks : nullptr; }

    cRZCallbackThread callbacks{cRZCallbackThread::Manual{}};
    platform::PeriodicTimer timers{platform::PeriodicTimer::Mode::Manual};
    platform::AudioMixer mixer;
    platform::OfflineAudioSink sink;
    // Released before the rest.
    std::unique_ptr<cGZSndSys> service;

private:
    bool mbOffline;
};
