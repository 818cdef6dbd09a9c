/*
 * Turns a mono send into a decaying tail and adds it to the mix. Set sizes and clears the delay
 * lines for one output rate, so it must run again when that rate changes. Process feeds four
 * parallel combs, sums their outputs and sends the sum through two all-pass stages with separate
 * lines for each side.
 */
#include "platform/AudioReverb.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// Delays in milliseconds, mutually prime in samples at the usual rates so
// their echoes do not pile up on one another.
constexpr float kCombMs[] = {29.7f, 37.1f, 41.1f, 43.7f};
constexpr float kPassMs[][2] = {{5.0f, 5.3f}, {1.7f, 1.9f}};
constexpr float kPassGain = 0.5f;

void Resize(std::vector<float>& buffer, float ms, uint32_t rate) {
    // At least one sample, so that index 0 exists; 29.7 ms at 22050 Hz gives 654.
    buffer.assign(std::max<size_t>(1, static_cast<size_t>(ms * 0.001f * static_cast<float>(rate))), 0.0f);
}

}  // namespace

void AudioReverb::Set(float level, float decaySeconds, float damping, uint32_t rate) {
    mLevel = level > 0 && decaySeconds > 0 && rate > 0 ? std::min(level, 1.0f) : 0.0f;
    // Damping 1 darkens the loop a little; 2 much more; 0.1 barely.
    mDarken = std::clamp(0.25f * std::max(damping, 0.0f), 0.0f, 0.7f);
    for (int c = 0; c < kCombs; ++c) {
        Resize(mCombs[c].buffer, kCombMs[c], rate);
        mCombs[c].at = 0;
        mCombs[c].low = 0;
        // Each pass round the loop loses its share of 60 dB over the decay.
        const float seconds = static_cast<float>(mCombs[c].buffer.size()) / static_cast<float>(std::max(rate, 1u));
        // A 0.03 s line with a 1.5 s decay keeps 10^-0.06, about 0.87, a pass. Testing the level
        // first avoids dividing by a zero decay.
        mCombs[c].feedback = mLevel > 0 ? std::pow(10.0f, -3.0f * seconds / decaySeconds) : 0.0f;
    }
    for (int p = 0; p < kPasses; ++p)
        for (int side = 0; side < 2; ++side) {
            Resize(mPasses[p][side].buffer, kPassMs[p][side], rate);
            mPasses[p][side].at = 0;
        }
}

void AudioReverb::Process(const float* send, float* mix, size_t frames, uint32_t channels) {
    if (mLevel <= 0) return;
    const float level = mLevel / kCombs;
    for (size_t i = 0; i < frames; ++i) {
        float sum = 0;
        for (Line& comb : mCombs) {
            float& slot = comb.buffer[comb.at];
            const float out = slot;
            comb.low = out + (comb.low - out) * mDarken;
            // The old value was read first, so this input returns one full buffer length later.
            slot = send[i] + comb.low * comb.feedback;
            comb.at = comb.at + 1 == comb.buffer.size() ? 0 : comb.at + 1;
            sum += out;
        }
        for (uint32_t side = 0; side < channels && side < 2; ++side) {
            float s = sum * level;
            for (auto& pass : mPasses) {
                Line& line = pass[side];
                float& slot = line.buffer[line.at];
                const float delayed = slot;
                slot = s + delayed * kPassGain;
                // Uses the slot just written. An impulse of 1 leaves at once as -0.5 and returns
                // after the delay as 0.75.
                s = delayed - slot * kPassGain;
                line.at = line.at + 1 == line.buffer.size() ? 0 : line.at + 1;
            }
            mix[i * channels + side] += s;
        }
    }
}

}  // namespace platform
