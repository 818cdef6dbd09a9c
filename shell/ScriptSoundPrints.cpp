/*
 * Answers a script's sound prints from two sources: samples captured by the offline host's sink
 * and a tally of the sound events asked for. Attach sets the capture limit and installs the
 * observer that fills the tally; Print then measures the capture or empties the tally into text.
 * Detach removes the observer and forgets the host, after which the level prints read as silence.
 */
#include "shell/ScriptSoundPrints.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <vector>

#include "sound/AudioMeasure.h"
#include "sound/cGZSndSys.h"
#include "sound/cSoundPlayer.h"
#include "sound/cSoundServiceHost.h"

namespace tova {

namespace {

// The mapped flag is the one seen at the first asking; later askings of the same name only raise
// the count.
struct AskedEvent {
    std::string name;
    bool mapped;
    int count;
};

std::mutex gEventsLock;
std::vector<AskedEvent> gEvents;
cSoundServiceHost* gHost = nullptr;

// Takes a level in 16-bit sample units, so 16384 is half of full scale and prints "-6.0". Zero is
// answered first because its logarithm is not finite.
std::string Decibels(double level) {
    if (level <= 0) return "-inf";
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", 20.0 * std::log10(level / 32768.0));
    return text;
}

std::string DescribeEvents() {
    std::lock_guard<std::mutex> lock(gEventsLock);
    std::string text;
    for (const AskedEvent& event : gEvents) {
        if (!text.empty()) text += ", ";
        text += event.name + (event.mapped ? " played" : " unmapped");
        if (event.count > 1) text += " x" + std::to_string(event.count);
    }
    // Emptying the list under the same lock makes each print cover just the events since the one
    // before.
    gEvents.clear();
    return text.empty() ? "none" : text;
}

}  // namespace

void ScriptSoundPrints::Attach(cSoundServiceHost* host) {
    gHost = host;
    if (host) {
        const platform::PcmFormat& format = host->mixer.GetOutputFormat();
        host->sink.SetCaptureLimit(size_t(format.samplesPerSec) * kWindowMs / 1000);
    }
    // Installed even for a null host, so events are still tallied when there is no sound to
    // measure.
    cSoundPlayer::SetEventObserver([](const std::string& name, bool mapped) {
        std::lock_guard<std::mutex> lock(gEventsLock);
        for (AskedEvent& event : gEvents)
            if (event.name == name) {
                ++event.count;
                return;
            }
        gEvents.push_back({name, mapped, 1});
    });
}

void ScriptSoundPrints::Detach() {
    cSoundPlayer::SetEventObserver(nullptr);
    gHost = nullptr;
    std::lock_guard<std::mutex> lock(gEventsLock);
    gEvents.clear();
}

// Samples of all channels are pooled: 16384 and -16384 give "-6.0 -6.0", and a count of 0 gives
// "-inf -inf".
std::string ScriptSoundPrints::Levels(const int16_t* samples, size_t count) {
    double peak = 0, sum = 0;
    for (size_t i = 0; i < count; ++i) {
        const double v = samples[i];
        peak = std::max(peak, std::fabs(v));
        sum += v * v;
    }
    return Decibels(peak) + " " + Decibels(count ? std::sqrt(sum / double(count)) : 0.0);
}

bool ScriptSoundPrints::PlayedFrames(uint64_t& frames, uint32_t& rate) {
    // The mixer the game plays through: the offline one, or the device's.
    cGZSndSys* system = cGZSndSys::Current();
    platform::AudioMixer* mixer = gHost ? &gHost->mixer : system ? &system->Mixer() : nullptr;
    if (!mixer) return false;
    frames = mixer->RenderedFrames();
    rate = mixer->GetOutputFormat().samplesPerSec;
    return true;
}

std::string ScriptSoundPrints::Print(const std::string& name) {
    if (name == "events") return DescribeEvents();
    if (name == "audioplayed") {
        uint64_t frames = 0;
        uint32_t rate = 0;
        // The result can be ignored because a failed call leaves both zeros untouched, which
        // prints "0 0".
        PlayedFrames(frames, rate);
        return std::to_string(frames) + " " + std::to_string(rate);
    }
    if (name != "audio" && name != "audiolow") return {};
    if (!gHost) return name == "audio" ? "-inf -inf" : "-inf";
    const platform::PcmFormat& format = gHost->mixer.GetOutputFormat();
    const std::vector<int16_t>& captured = gHost->sink.Captured();
    // Counted in samples, not frames: 44100 Hz stereo gives 22050 frames, so 44100 samples.
    // Multiplying by the channels last keeps the window a whole number of frames.
    const size_t window = size_t(format.samplesPerSec) * kWindowMs / 1000 * format.channels;
    // Early in a run less than a window may be captured; what there is gets measured, taken from
    // the end of the buffer.
    const size_t count = std::min(window, captured.size());
    if (name == "audio") return Levels(captured.data() + captured.size() - count, count);
    const double low = audio_measure::LowBandRmsDb(
        audio_measure::MonoOf(captured.data() + captured.size() - count, count / format.channels, format.channels),
        format.samplesPerSec, kLowBandHz);
    if (low <= -1000) return "-inf";
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", low);
    return text;
}

}  // namespace tova
