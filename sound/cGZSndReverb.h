// The environmental-reverb controller. The software mixer is the reverb
// device: it has a room the sounds send to (platform::AudioReverb), so a
// probe finds both settings settable, an environment row sets the room's
// level, decay and damping, and a buffer mix sets how much of a sound goes
// to it. Without a mixer the settings are kept and the setters answer false.
#pragma once

#include <cstdint>

#include "framework/cGZSndReverbProperties.h"

class cIGZSnd3D;

namespace platform {
class AudioMixer;
}

class cGZSndReverb {
public:
    static constexpr int kEnvironmentCount = 27;
    struct Row {
        uint32_t environment;
        float volume;
        float decayTime;
        float damping;
    };
    // Row 0 is all zero (no reverb); rows 1..26 are environments 0..25.
    static const Row& EnvironmentRow(int32_t n);

    explicit cGZSndReverb(platform::AudioMixer* mixer = nullptr) : mpMixer(mixer) {}

    bool Probe(cIGZSnd3D* buffer);
    // Row n mod 27.
    bool SetEnvironment(int32_t n);
    // Kept for the buffer; the sound applies it to its own voices.
    bool SetBufferMix(cIGZSnd3D* buffer, float mix);

    const Row& CurrentRow() const { return EnvironmentRow(mRow); }
    int32_t CurrentRowIndex() const { return mRow; }
    float LastBufferMix() const { return mBufferMix; }
    const cGZSndReverbProperties& Properties() const { return mProperties; }

private:
    cGZSndReverbProperties mProperties;
    platform::AudioMixer* mpMixer;
    int32_t mRow = 0;
    float mBufferMix = 0;
};
