/*
 * Turns the text of a tone description into a sound file. ParseTone fills and checks a
 * ToneDescription, SynthesizeTone renders it to interleaved 16-bit samples, and WriteTone calls
 * that renderer and picks an encoder by the file name's ending. The renderer sums sines, sweeps,
 * voices, chirps and noise as doubles and clamps only when it makes the samples. It relies on
 * limits that ParseTone enforces, such as a positive rate and length and no fade on a loop, so a
 * description must pass ParseTone first. Random sounds are driven by seeds in the description, so
 * they repeat from run to run.
 */
#include "tools/contentc/ToneSources.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>

#include "platform/AtomicFile.h"
#include "tools/contentc/KeywordLines.h"
#include "platform/WavFile.h"
#include "platform/Mp3Encoder.h"
#include "sound/XAEncoder.h"

namespace {

// Only `text` is lowered, so `tail` must be given in lower case: "BEEP.WAV" matches ".wav", but no
// name matches ".WAV".
bool EndsWithNoCase(const std::string& text, const std::string& tail) {
    if (text.size() < tail.size()) return false;
    for (size_t i = 0; i < tail.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[text.size() - tail.size() + i])) != tail[i]) return false;
    return true;
}

// One voice's NOTE/BEATS words; false on a word that is not one.
bool ParseVoice(std::istringstream& words, ToneDescription::Voice& voice) {
    // The tempo must be above 0 because VoiceValue divides by it to get the length of a beat.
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
            // `used` must reach the end of the word, so "C4/1x" is refused; stod throws when there
            // is no number, and the catch turns that into the same refusal. Beats above 0, with at
            // least one note per voice, keep the total in VoiceValue above zero, which its fmod
            // needs.
            note.beats = std::stod(word.substr(slash + 1), &used);
            if (used != word.size() - slash - 1 || note.beats <= 0 || note.beats > 64) return false;
        } catch (...) {
            return false;
        }
        const std::string pitches = word.substr(0, slash);
        // A rest leaves note.hz empty but still takes up its beats. "C5:E5/2" gives one note with
        // two frequencies and a single length.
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
    // The position in beats within the repeating tune. For "120 0.3 C4/1 E4/1 G4/2" a beat is 0.5
    // s and the total 4 beats; at t = 3.25 s that is beat 6.5, which wraps to 2.5. The loop then
    // takes off C4 and E4, leaving 0.5 beat into G4.
    double at = std::fmod(t / beat, total);
    for (const auto& note : voice.notes) {
        if (at >= note.beats) {
            at -= note.beats;
            continue;
        }
        const double since = at * beat, length = note.beats * beat;
        // A 10 ms rise, a decay that is slower for longer notes, and a fall to zero over the last
        // 20 ms. Without the two ramps the wave could jump at a note's edges and click. A 1 s note
        // at 0.25 s has exp(-0.25 / 0.4), about 0.54.
        const double envelope = std::min(1.0, since / 0.01) * std::exp(-since / (0.35 * length + 0.05)) *
                                std::min(1.0, (length - since) / 0.02);
        double value = 0;
        for (double hz : note.hz)
            value += std::sin(2 * M_PI * hz * since) + 0.3 * std::sin(4 * M_PI * hz * since) +
                     0.12 * std::sin(6 * M_PI * hz * since);
        // Dividing by the number of pitches keeps a chord from growing louder with each note
        // added; the floor of 1 keeps a rest from dividing by zero.
        return voice.amplitude * envelope * value / std::max<size_t>(1, note.hz.size());
    }
    // Reached only if rounding in the subtractions leaves `at` at or past the end of the last
    // note.
    return 0;
}

// A small generator of its own, so a seed gives the same sound everywhere.
class Random {
public:
    // A state of zero would stay zero through every shift and xor in Next, so seed 0 is turned
    // into 1 and sounds the same as seed 1.
    explicit Random(uint32_t seed) : mState(seed ? seed : 1) {}
    // 0..1.
    double Next() {
        mState ^= mState << 13;
        mState ^= mState >> 17;
        mState ^= mState << 5;
        // The low 24 bits over 2^24: the result can be exactly 0 but never reaches 1. AddChirps
        // guards its logarithm against that 0.
        return (mState & 0xFFFFFF) / double(0x1000000);
    }
    double Between(double low, double high) { return low + (high - low) * Next(); }

private:
    uint32_t mState;
};

// One call of a `chirps` line added into `out` (mono, -1..1) from `start`.
void AddCall(const ToneDescription::Chirps& line, double fromHz, double toHz, double seconds, double amplitude,
             size_t start, uint32_t rate, std::vector<double>& out) {
    // A call too short for one frame gives length 0 and skips the loop, so the division by
    // `length` is never by zero. A call that runs past the end of `out` is cut off there.
    const size_t length = static_cast<size_t>(seconds * rate);
    double phase = 0;
    for (size_t i = 0; i < length && start + i < out.size(); ++i) {
        const double u = double(i) / double(length);  // 0..1 through the call
        // The pitch glides by equal ratios, not equal steps in Hz: from 2600 to 4200 it is about
        // 3305 halfway. Because it moves, each kind below adds to `phase` frame by frame;
        // multiplying the current pitch by the time would give the wrong pitch.
        const double hz = fromHz * std::pow(toHz / fromHz, u);
        double value = 0, envelope = 0;
        switch (line.kind) {
            case ToneDescription::Call::kWhistle: {
                // A bird's note: gliding, with a quick warble, rising and
                // falling smoothly.
                phase += 2 * M_PI * hz * (1 + 0.04 * std::sin(2 * M_PI * 28 * u * seconds)) / rate;
                envelope = std::pow(std::sin(M_PI * u), 2);
                // The overtone is left out once it would reach half the sample rate, where it
                // would fold back as a false lower tone. At 22050 samples a second that is from
                // 5512.5 Hz up.
                value = std::sin(phase) + (hz * 2 < rate / 2.0 ? 0.12 * std::sin(2 * phase) : 0.0);
                break;
            }
            case ToneDescription::Call::kTrill: {
                // A cricket's chirp: four pulses with gaps between them.
                phase += 2 * M_PI * hz / rate;
                // Runs from 0 to 2 four times in a call; below 1 is a pulse, the rest silence. In
                // a 90 ms call each pulse and each gap lasts 11.25 ms.
                const double pulse = std::fmod(u * 8, 2.0);
                envelope = pulse < 1 ? std::pow(std::sin(M_PI * pulse), 2) : 0.0;
                value = std::sin(phase) + (hz * 3 < rate / 2.0 ? 0.2 * std::sin(3 * phase) : 0.0);
                break;
            }
            case ToneDescription::Call::kCroak: {
                // A frog's croak: a buzz of many overtones, throbbing.
                phase += 2 * M_PI * hz / rate;
                for (int k = 1; k <= 8 && k * hz < rate / 2.0; ++k) value += std::sin(k * phase) / k;
                value *= 0.5;
                // The throb runs at 32 Hz and swings the level between 0.1 and 1, under a single
                // swell over the whole call.
                envelope = std::sin(M_PI * u) * (0.55 + 0.45 * std::sin(2 * M_PI * 32 * u * seconds));
                break;
            }
        }
        out[start + i] += amplitude * envelope * value;
    }
}

// Every call of a `chirps` line over `frames`: random gaps around the mean,
// each call's pitch, length and loudness straying a little.
void AddChirps(const ToneDescription::Chirps& line, uint32_t rate, std::vector<double>& out) {
    // The order of the draws is part of the sound: adding, removing or swapping one changes the
    // later calls of every seed.
    Random random(line.seed);
    // The mean wait from one call's end to the next one's start. The floor of 1e-6 below keeps the
    // logarithm finite, so a wait is at most about 13.8 means: 2.5 calls a second gives a mean of
    // 0.4 s and a longest wait of about 5.5 s.
    const double mean = 1.0 / line.perSecond;
    double at = random.Between(0, mean);
    const double end = double(out.size()) / rate;
    while (at < end) {
        // Birds stray by up to a fifth, frogs a third, crickets a tone.
        const double reach = line.kind == ToneDescription::Call::kWhistle ? 1.5
                             : line.kind == ToneDescription::Call::kCroak ? 1.25
                                                                          : 1.12;
        // A power between -1 and 1 strays up and down by the same ratio: a reach of 1.5 gives 0.67
        // to 1.5 times the pitch. This factor moves both ends of the glide together; `from` and
        // `to` then each get a smaller one of their own.
        const double stray = std::pow(reach, random.Between(-1, 1));
        const double from = line.fromHz * stray * std::pow(1.08, random.Between(-1, 1));
        const double to = line.toHz * stray * std::pow(1.08, random.Between(-1, 1));
        const double seconds = line.ms / 1000.0 * std::pow(4.0 / 3.0, random.Between(-1, 1));
        const double loud = line.amplitude * random.Between(0.55, 1.0);
        // A call with either end at or above half the sample rate is left silent, but it still
        // uses its draws and its time, so the calls after it stay where they were.
        if (to < rate / 2.0 && from < rate / 2.0)
            AddCall(line, from, to, seconds, loud, static_cast<size_t>(at * rate), rate, out);
        // Exponential gaps (as independent callers), never overlapping.
        at += seconds + std::max(0.02, -std::log(std::max(1e-6, random.Next())) * mean);
    }
}

// An unknown word clears `ok`, and the kCroak returned with it means nothing. A failure already in
// `ok` is never set back to true.
ToneDescription::Call CallOf(const std::string& word, bool& ok) {
    if (word == "whistle") return ToneDescription::Call::kWhistle;
    if (word == "trill") return ToneDescription::Call::kTrill;
    ok = ok && word == "croak";
    return ToneDescription::Call::kCroak;
}

}  // namespace

double NoteFrequency(const std::string& name) {
    static const int kSteps[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') return 0;
    // Steps count from C because the octave number changes at C, not at A.
    int step = kSteps[name[0] - 'A'];
    size_t at = 1;
    if (name[at] == 's') ++step, ++at;
    else if (name[at] == 'b') --step, ++at;
    // Exactly one octave digit must end the name, so "A", "Cs" and "A10" all give 0.
    if (at + 1 != name.size() || name[at] < '0' || name[at] > '8') return 0;
    const int octave = name[at] - '0';
    // Semitones from A4, which is step 9 of octave 4. "Bb3" has step 10, so (3 - 4) * 12 + 10 - 9
    // = -11, about 233.1 Hz.
    const int fromA4 = (octave - 4) * 12 + step - 9;
    return 440.0 * std::pow(2.0, fromA4 / 12.0);
}

// Values go straight into `out` as they are read, so after a false return it may be partly filled.
// A repeated single-value keyword replaces the earlier one, while `tone`, `sweep`, `chirps` and
// `notes` lines add up.
bool ParseTone(const std::string& name, const std::string& text, ToneDescription& out, std::string& error) {
    int number = 0;
    auto fail = [&](const std::string& why) {
        error = name + ":" + std::to_string(number) + ": " + why;
        return false;
    };
    const bool read = ForEachKeywordLine(name, text, number, error, [&](const std::string& key, std::istringstream& words) {
        bool ok = true;
        if (key == "file") {
            // The name may hold no '/'; subfolders come from the `folder` keyword. The ending
            // matters because WriteTone picks the encoder by it.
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
            // `ok` is already settled, so a missing third value is no error: the right channel
            // just takes the left one's frequency.
            if (!(words >> sine.rightHz)) sine.rightHz = sine.hz;
            out.sines.push_back(sine);
        } else if (key == "noise") {
            ok = static_cast<bool>(words >> out.noise >> out.seed) && out.noise >= 0 && out.noise <= 1;
        } else if (key == "folder") {
            // A leading '/' would make the path join in WriteTone drop the root. A successful read
            // is never empty, so looking at the first character is valid.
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
        } else if (key == "chirps") {
            ToneDescription::Chirps line{};
            std::string kind;
            ok = static_cast<bool>(words >> kind >> line.perSecond >> line.fromHz >> line.toHz >> line.ms >>
                                   line.amplitude >> line.seed) &&
                 line.perSecond > 0 && line.perSecond <= 100 && line.fromHz > 0 && line.toHz > 0 && line.ms > 0 &&
                 line.ms <= 5000 && line.amplitude >= 0 && line.amplitude <= 1;
            line.kind = CallOf(kind, ok);
            out.chirps.push_back(line);
        } else if (key == "gusts") {
            ok = static_cast<bool>(words >> out.gusts >> out.gustDepth) && out.gusts > 0 && out.gusts <= 1000 &&
                 out.gustDepth >= 0 && out.gustDepth <= 1;
        } else if (key == "loop") {
            ok = static_cast<bool>(words >> out.loopMs) && out.loopMs > 0;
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
    // These checks wait until all lines are read, since keywords may come in any order. A 0.5 s
    // sound refuses `loop 250`, as 250 is not below half of its 500 ms.
    if (out.file.empty()) return fail("no 'file' line");
    if (out.loopMs > 0 && out.fadeMs > 0) return fail("a loop has no fade: it is cross-faded into its start");
    if (out.loopMs >= out.seconds * 1000 / 2) return fail("the loop's cross-fade is longer than half the sound");
    return true;
}

std::vector<int16_t> SynthesizeTone(const ToneDescription& tone) {
    // Frames are counted per channel: 0.25 s at 22050 is 5512.5, rounded to 5513.
    const uint32_t frames = static_cast<uint32_t>(std::lround(tone.seconds * tone.rate));
    // A loop is made longer by its cross-fade, whose tail then goes under
    // its start.
    const uint32_t overlap = static_cast<uint32_t>(std::lround(tone.loopMs * tone.rate / 1000.0));
    const uint32_t made = frames + overlap;
    std::vector<double> mix(size_t(made) * tone.channels, 0.0);
    uint32_t state = tone.seed ? tone.seed : 1;
    const double fadeFrames = tone.fadeMs * tone.rate / 1000.0;
    std::vector<double> calls(made, 0.0);
    for (const auto& line : tone.chirps) AddChirps(line, tone.rate, calls);
    // Each sweep's phase, carried from frame to frame as its pitch glides.
    std::vector<double> sweepPhase(tone.sweeps.size(), 0.0);
    // The share of the gap to each new noise value that the filter closes per frame; exactly 1
    // means no filter. A corner of 800 Hz at 22050 gives about 0.20, and a make-up gain of about
    // 3.1.
    const double smoothing =
        tone.lowpassHz > 0 ? std::min(1.0, 1.0 - std::exp(-2 * M_PI * tone.lowpassHz / tone.rate)) : 1.0;
    const double makeUp = std::sqrt(2.0 / smoothing);
    double lowpassed[2] = {0.0, 0.0};
    for (uint32_t i = 0; i < made; ++i) {
        double envelope = 1.0;
        // The first and last frames come out at exactly 0. In a loop's extra tail the last term
        // would turn negative, which is why ParseTone refuses `fade` together with `loop`.
        if (fadeFrames > 0) envelope = std::min({1.0, i / fadeFrames, (frames - 1 - double(i)) / fadeFrames});
        const double t = double(i) / tone.rate;
        if (tone.decayMs > 0) envelope *= std::exp(-t * 1000.0 / tone.decayMs);
        // Gusts: two slow swells of whole cycles over the length, so the
        // wind's rise and fall is the same at both ends of a loop.
        double gust = 1.0;
        if (tone.gusts > 0) {
            // The count is rounded to whole cycles, at least 1. The two swells and the 0.5 sum to
            // between 0 and 1, so a depth of 0.6 keeps the noise between 0.4 and 1 of its level.
            const double x = 2 * M_PI * t / tone.seconds, n = std::max(1.0, std::round(tone.gusts));
            gust = 1.0 - tone.gustDepth * (0.5 + 0.3 * std::sin(n * x) + 0.2 * std::sin((n + 1) * x + 1.3));
        }
        double shared = calls[i];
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
                // One generator serves both channels in turn, so left and right get different
                // noise. Bits 16 to 30 are scaled to -1..1.
                state = state * 1103515245u + 12345u;
                const double white = (state >> 16 & 0x7FFF) / 16383.5 - 1.0;
                // A low-passed noise is a soft rush instead of a hiss; the
                // filter's gain is made up so its level stays comparable.
                if (smoothing < 1.0) {
                    lowpassed[c] += smoothing * (white - lowpassed[c]);
                    value += gust * tone.noise * std::clamp(lowpassed[c] * makeUp, -1.0, 1.0);
                } else {
                    value += gust * tone.noise * white;
                }
            }
            mix[size_t(i) * tone.channels + c] = value * envelope;
        }
    }
    // The loop's seam: its start rises out of what follows its end (equal
    // power, for sounds that do not line up), so the last frame leads on
    // into the first as it would have into the next.
    for (uint32_t i = 0; i < overlap; ++i) {
        // The squares of sine and cosine add up to 1, which keeps the power steady. With an
        // overlap of 4 frames the first angle is 11.25 degrees: 0.98 of the tail and 0.20 of the
        // head.
        const double a = M_PI / 2 * (double(i) + 0.5) / overlap;
        for (uint16_t c = 0; c < tone.channels; ++c) {
            double& head = mix[size_t(i) * tone.channels + c];
            head = head * std::sin(a) + mix[size_t(frames + i) * tone.channels + c] * std::cos(a);
        }
    }
    // Only the first `frames` frames are kept; the tail has already been blended into the start.
    // Sums beyond -1..1 are clipped here, since the cast to 16 bits could not hold them.
    std::vector<int16_t> samples(size_t(frames) * tone.channels);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<int16_t>(std::lround(std::clamp(mix[i], -1.0, 1.0) * 32767.0));
    return samples;
}

bool WriteTone(const ToneDescription& tone, const std::string& root, std::string& error) {
    const std::filesystem::path folder = std::filesystem::path(root) / tone.folder;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const std::vector<int16_t> samples = SynthesizeTone(tone);
    // EncodeXA is given frames per channel, while the MP3 encoder gets a length in bytes, two per
    // sample.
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
                // 8-bit WAV samples are unsigned with silence at 128: the top byte, -128..127,
                // moves to 0..255.
                bytes.push_back(static_cast<uint8_t>((s >> 8) + 128));
            } else {
                // 16-bit WAV samples are stored low byte first, whatever the machine's own byte
                // order.
                bytes.push_back(static_cast<uint8_t>(s));
                bytes.push_back(static_cast<uint8_t>(static_cast<uint16_t>(s) >> 8));
            }
        }
        image = platform::EncodeWav(platform::PcmFormat::Make(tone.channels, tone.rate, tone.bits), bytes.data(),
                                    bytes.size());
    }
    platform::AtomicFile file(folder / tone.file);
    // The steps run in this order and stop at the first that fails, so Commit is reached only
    // after the whole image was written.
    if (!file.Begin() || !file.Write(image.data(), image.size()) || !file.Commit()) {
        error = file.Error();
        return false;
    }
    return true;
}
