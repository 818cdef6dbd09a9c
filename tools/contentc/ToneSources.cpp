#include "tools/contentc/ToneSources.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/AtomicFile.h"
#include "tools/contentc/KeywordLines.h"
#include "platform/WavFile.h"
#include "platform/Mp3Encoder.h"
#include "sound/XAEncoder.h"

namespace {

bool EndsWithNoCase(const std::string& text, const std::string& tail) {
    if (text.size() < tail.size()) return false;
    for (size_t i = 0; i < tail.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[text.size() - tail.size() + i])) != tail[i]) return false;
    return true;
}

// One voice's NOTE/BEATS words; false on a word that is not one.
bool ParseVoice(std::istringstream& words, ToneDescription::Voice& voice) {
    if (!(words >> voice.bpm >> voice.amplitude) || voice.bpm <= 0 || voice.bpm > 4000 || voice.amplitude < 0 ||
        voice.amplitude > 1)
        return false;
    std::string word;
    while (words >> word) {
        const size_t slash = word.find('/');
        if (slash == std::string::npos) return false;
        ToneDescription::Note note{};
        try {
            size_t used = 0;
            note.beats = std::stod(word.substr(slash + 1), &used);
            if (used != word.size() - slash - 1 || note.beats <= 0 || note.beats > 64) return false;
        } catch (...) {
            return false;
        }
        const std::string pitches = word.substr(0, slash);
        if (pitches != "-") {
            std::istringstream names(pitches);
            std::string name;
            while (std::getline(names, name, ':')) {
                const double hz = NoteFrequency(name);
                if (hz <= 0) return false;
                note.hz.push_back(hz);
            }
        }
        voice.notes.push_back(note);
    }
    return !voice.notes.empty();
}

// The voice's value at time t seconds: the note sounding then, struck at its
// start and dying away, with two overtones.
double VoiceValue(const ToneDescription::Voice& voice, double t) {
    double total = 0;
    for (const auto& note : voice.notes) total += note.beats;
    const double beat = 60.0 / voice.bpm;
    double at = std::fmod(t / beat, total);
    for (const auto& note : voice.notes) {
        if (at >= note.beats) {
            at -= note.beats;
            continue;
        }
        const double since = at * beat, length = note.beats * beat;
        const double envelope = std::min(1.0, since / 0.01) * std::exp(-since / (0.35 * length + 0.05)) *
                                std::min(1.0, (length - since) / 0.02);
        double value = 0;
        for (double hz : note.hz)
            value += std::sin(2 * M_PI * hz * since) + 0.3 * std::sin(4 * M_PI * hz * since) +
                     0.12 * std::sin(6 * M_PI * hz * since);
        return voice.amplitude * envelope * value / std::max<size_t>(1, note.hz.size());
    }
    return 0;
}

}  // namespace

double NoteFrequency(const std::string& name) {
    static const int kSteps[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') return 0;
    int step = kSteps[name[0] - 'A'];
    size_t at = 1;
    if (name[at] == 's') ++step, ++at;
    else if (name[at] == 'b') --step, ++at;
    if (at + 1 != name.size() || name[at] < '0' || name[at] > '8') return 0;
    const int octave = name[at] - '0';
    const int fromA4 = (octave - 4) * 12 + step - 9;
    return 440.0 * std::pow(2.0, fromA4 / 12.0);
}

bool ParseTone(const std::string& name, const std::string& text, ToneDescription& out, std::string& error) {
    int number = 0;
    auto fail = [&](const std::string& why) {
        error = name + ":" + std::to_string(number) + ": " + why;
        return false;
    };
    const bool read = ForEachKeywordLine(name, text, number, error, [&](const std::string& key, std::istringstream& words) {
        bool ok = true;
        if (key == "file") {
            ok = static_cast<bool>(words >> out.file) && out.file.find('/') == std::string::npos &&
                 (EndsWithNoCase(out.file, ".wav") || EndsWithNoCase(out.file, ".xa") ||
                  EndsWithNoCase(out.file, ".mp3"));
        } else if (key == "rate") {
            ok = static_cast<bool>(words >> out.rate) && out.rate >= 100 && out.rate <= 100000;
        } else if (key == "bits") {
            ok = static_cast<bool>(words >> out.bits) && (out.bits == 8 || out.bits == 16);
        } else if (key == "channels") {
            ok = static_cast<bool>(words >> out.channels) && (out.channels == 1 || out.channels == 2);
        } else if (key == "seconds") {
            ok = static_cast<bool>(words >> out.seconds) && out.seconds > 0 && out.seconds <= 600;
        } else if (key == "tone") {
            ToneDescription::Sine sine{};
            ok = static_cast<bool>(words >> sine.hz >> sine.amplitude) && sine.hz > 0 && sine.amplitude >= 0 &&
                 sine.amplitude <= 1;
            if (!(words >> sine.rightHz)) sine.rightHz = sine.hz;
            out.sines.push_back(sine);
        } else if (key == "noise") {
            ok = static_cast<bool>(words >> out.noise >> out.seed) && out.noise >= 0 && out.noise <= 1;
        } else if (key == "folder") {
            ok = static_cast<bool>(words >> out.folder) && out.folder.find("..") == std::string::npos &&
                 out.folder[0] != '/';
        } else if (key == "fade") {
            ok = static_cast<bool>(words >> out.fadeMs) && out.fadeMs >= 0;
        } else if (key == "sweep") {
            ToneDescription::Sweep sweep{};
            ok = static_cast<bool>(words >> sweep.fromHz >> sweep.toHz >> sweep.amplitude) && sweep.fromHz > 0 &&
                 sweep.toHz > 0 && sweep.amplitude >= 0 && sweep.amplitude <= 1;
            out.sweeps.push_back(sweep);
        } else if (key == "lowpass") {
            ok = static_cast<bool>(words >> out.lowpassHz) && out.lowpassHz > 0;
        } else if (key == "decay") {
            ok = static_cast<bool>(words >> out.decayMs) && out.decayMs > 0;
        } else if (key == "notes") {
            ToneDescription::Voice voice{};
            ok = ParseVoice(words, voice);
            out.voices.push_back(voice);
        } else {
            return KeywordResult::kUnknown;
        }
        return ok ? KeywordResult::kTaken : KeywordResult::kBadValue;
    });
    if (!read) return false;
    if (out.file.empty()) return fail("no 'file' line");
    return true;
}

std::vector<int16_t> SynthesizeTone(const ToneDescription& tone) {
    const uint32_t frames = static_cast<uint32_t>(std::lround(tone.seconds * tone.rate));
    std::vector<int16_t> samples(size_t(frames) * tone.channels);
    uint32_t state = tone.seed ? tone.seed : 1;
    const double fadeFrames = tone.fadeMs * tone.rate / 1000.0;
    // Each sweep's phase, carried from frame to frame as its pitch glides.
    std::vector<double> sweepPhase(tone.sweeps.size(), 0.0);
    const double smoothing =
        tone.lowpassHz > 0 ? std::min(1.0, 1.0 - std::exp(-2 * M_PI * tone.lowpassHz / tone.rate)) : 1.0;
    const double makeUp = std::sqrt(2.0 / smoothing);
    double lowpassed[2] = {0.0, 0.0};
    for (uint32_t i = 0; i < frames; ++i) {
        double envelope = 1.0;
        if (fadeFrames > 0) envelope = std::min({1.0, i / fadeFrames, (frames - 1 - i) / fadeFrames});
        const double t = double(i) / tone.rate;
        if (tone.decayMs > 0) envelope *= std::exp(-t * 1000.0 / tone.decayMs);
        double shared = 0.0;
        for (size_t k = 0; k < tone.sweeps.size(); ++k) {
            const auto& sweep = tone.sweeps[k];
            const double hz = sweep.fromHz * std::pow(sweep.toHz / sweep.fromHz, double(i) / std::max(1u, frames));
            sweepPhase[k] += 2 * M_PI * hz / tone.rate;
            shared += sweep.amplitude * std::sin(sweepPhase[k]);
        }
        for (const auto& voice : tone.voices) shared += VoiceValue(voice, t);
        for (uint16_t c = 0; c < tone.channels; ++c) {
            double value = shared;
            for (const auto& sine : tone.sines)
                value += sine.amplitude * std::sin(2 * M_PI * (c == 1 ? sine.rightHz : sine.hz) * i / tone.rate);
            if (tone.noise > 0) {
                state = state * 1103515245u + 12345u;
                const double white = (state >> 16 & 0x7FFF) / 16383.5 - 1.0;
                // A low-passed noise is a soft rush instead of a hiss; the
                // filter's gain is made up so its level stays comparable.
                if (smoothing < 1.0) {
                    lowpassed[c] += smoothing * (white - lowpassed[c]);
                    value += tone.noise * std::clamp(lowpassed[c] * makeUp, -1.0, 1.0);
                } else {
                    value += tone.noise * white;
                }
            }
            value = std::clamp(value * envelope, -1.0, 1.0);
            samples[size_t(i) * tone.channels + c] = static_cast<int16_t>(std::lround(value * 32767.0));
        }
    }
    return samples;
}

bool WriteTone(const ToneDescription& tone, const std::string& root, std::string& error) {
    const std::filesystem::path folder = std::filesystem::path(root) / tone.folder;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const std::vector<int16_t> samples = SynthesizeTone(tone);
    const uint32_t frames = static_cast<uint32_t>(samples.size() / tone.channels);
    std::vector<uint8_t> image;
    if (EndsWithNoCase(tone.file, ".xa")) {
        image = EncodeXA(samples.data(), frames, tone.channels, tone.rate);
    } else if (EndsWithNoCase(tone.file, ".mp3")) {
        if (!platform::Mp3Encoder::Encode(platform::PcmFormat::Make(tone.channels, tone.rate, 16),
                                          reinterpret_cast<const uint8_t*>(samples.data()), samples.size() * 2, 64,
                                          image, error))
            return false;
    } else {
        std::vector<uint8_t> bytes;
        for (int16_t s : samples) {
            if (tone.bits == 8) {
                bytes.push_back(static_cast<uint8_t>((s >> 8) + 128));
            } else {
                bytes.push_back(static_cast<uint8_t>(s));
                bytes.push_back(static_cast<uint8_t>(static_cast<uint16_t>(s) >> 8));
            }
        }
        image = platform::EncodeWav(platform::PcmFormat::Make(tone.channels, tone.rate, tone.bits), bytes.data(),
                                    bytes.size());
    }
    platform::AtomicFile file(folder / tone.file);
    if (!file.Begin() || !file.Write(image.data(), image.size()) || !file.Commit()) {
        error = file.Error();
        return false;
    }
    return true;
}
