// The mixer's room: a reverberation of what the voices send to it, made of
// parallel feedback delays (each darkened in its loop) through two diffusing
// all-pass stages. An environment gives its level, the seconds its tail takes
// to die away by 60 dB and how fast high frequencies die (damping: 1 as fast
// as the rest, above 1 faster, below slower).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

class AudioReverb {
public:
    // Level 0 or a decay of 0 turns the room off and empties it.
    void Set(float level, float decaySeconds, float damping, uint32_t rate);
    bool IsOn() const { return mLevel > 0; }
    // Adds the room's answer to `send` (mono, one value a frame) to `mix`.
    void Process(const float* send, float* mix, size_t frames, uint32_t channels);

private:
    struct Line {
        std::vector<float> buffer;
        size_t at = 0;
        float feedback = 0;
        float low = 0;  // the loop's low-pass state
    };
    static constexpr int kCombs = 4;
    static constexpr int kPasses = 2;
    Line mCombs[kCombs];
    Line mPasses[kPasses][2];  // per output side
    float mLevel = 0;
    float mDarken = 0;  // the loop's low-pass coefficient
};

}  // namespace platform
