/*
 * Drives an AudioMixer from a manual clock and collects the mixed samples in one buffer. Advance
 * splits the time into steps, runs the attached clocks for each, then calls Render for the frames
 * that have come due; WriteWav saves what is still held. The mixer is held by reference and must
 * outlive the sink.
 */
#include "platform/OfflineAudioSink.h"

#include <algorithm>

namespace platform {

// A step of 0 becomes 1, since Advance would otherwise never use up its time.
OfflineAudioSink::OfflineAudioSink(AudioMixer& mixer, uint32_t stepMs)
    : mMixer(mixer), mStepMs(stepMs == 0 ? 1 : stepMs) {}

void OfflineAudioSink::AttachClock(std::function<void(uint32_t)> advance) { mClocks.push_back(std::move(advance)); }

// With a limit of 100 stereo frames, more than 400 samples are cut back to 200 before new ones are
// added.
void OfflineAudioSink::Render(size_t frames) {
    const size_t channels = mMixer.GetOutputFormat().channels;
    // The window is trimmed once it has doubled, so trimming stays rare.
    if (mCaptureLimit > 0 && mCaptured.size() > 2 * mCaptureLimit * channels)
        mCaptured.erase(mCaptured.begin(), mCaptured.end() - static_cast<std::ptrdiff_t>(mCaptureLimit * channels));
    const size_t start = mCaptured.size();
    mCaptured.resize(start + frames * channels);
    mMixer.Render(mCaptured.data() + start, frames);
}

void OfflineAudioSink::Advance(uint32_t ms) {
    while (ms > 0) {
        const uint32_t step = std::min(ms, mStepMs);
        for (auto& clock : mClocks) clock(step);
        ms -= step;
        mElapsedMs += step;
        // Frames follow the clock exactly, without drift from rounding.
        const uint64_t due = mElapsedMs * mMixer.GetOutputFormat().samplesPerSec / 1000;
        // At 11025 Hz, 10 ms steps mix 110, 110, 110 and 111 frames: the total, 441 after 40 ms,
        // is rounded, not each step.
        Render(static_cast<size_t>(due - mFramesRendered));
        mFramesRendered = due;
    }
}

bool OfflineAudioSink::WriteWav(const std::filesystem::path& path, std::string& error) const {
    const PcmFormat& format = mMixer.GetOutputFormat();
    std::vector<uint8_t> bytes(mCaptured.size() * 2);
    for (size_t i = 0; i < mCaptured.size(); ++i) {
        const uint16_t v = static_cast<uint16_t>(mCaptured[i]);
        bytes[2 * i] = static_cast<uint8_t>(v);
        bytes[2 * i + 1] = static_cast<uint8_t>(v >> 8);
    }
    return WriteWavFile(path, format, bytes.data(), bytes.size(), error);
}

}  // namespace platform
