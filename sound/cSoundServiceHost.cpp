/*
 * Wires a sound service to a mixer it owns; offline, each step of the sink advances the callback
 * timers first and the stream timers second.
 */
#include "sound/cSoundServiceHost.h"

cSoundServiceHost::cSoundServiceHost(bool offline, uint32_t stepMs, const platform::PcmFormat& format)
    : mixer(format), sink(mixer, stepMs), mbOffline(offline) {
    cGZSndOutput output;
    output.mixer = &mixer;
    if (offline) {
        output.openDevice = false;
        output.callbackThread = &callbacks;
        output.streamTimers = &timers;
        // The service and this callback hold addresses inside the host, so it must stay in place
        // while they live.
        sink.AttachClock([this](uint32_t ms) {
            callbacks.Advance(ms);
            timers.Advance(ms);
        });
    }
    service = std::make_unique<cGZSndSys>(output);
}

cSoundServiceHost::~cSoundServiceHost() { service.reset(); }
