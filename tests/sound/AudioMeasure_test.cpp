// The measures the listening tests judge by, on sounds made here: a gliding
// whistle is a glide and a steady tone or noise is not; a recording of a
// tune matches the tune and not another; a step in a ringing room leaves a
// tail and a dry one none.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "sound/AudioMeasure.h"

namespace {

constexpr uint32_t kRate = 22050;

// A tone whose pitch moves from `fromHz` to `toHz` over `seconds`, then
// `rest` seconds of silence; `count` times over.
std::vector<double> Whistles(double fromHz, double toHz, double seconds, double rest, int count) {
    std::vector<double> out;
    for (int n = 0; n < count; ++n) {
        double phase = 0;
        const size_t length = size_t(seconds * kRate);
        for (size_t i = 0; i < length; ++i) {
            const double hz = fromHz + (toHz - fromHz) * double(i) / double(length);
            phase += 2 * M_PI * hz / kRate;
            out.push_back(0.3 * std::sin(phase));
        }
        out.resize(out.size() + size_t(rest * kRate), 0.0);
    }
    return out;
}

// A buzz of eight overtones gliding from `fromHz` to `toHz`, as a frog's croak.
std::vector<double> Croaks(double fromHz, double toHz, double seconds, double rest, int count) {
    std::vector<double> out;
    for (int n = 0; n < count; ++n) {
        double phase = 0;
        const size_t length = size_t(seconds * kRate);
        for (size_t i = 0; i < length; ++i) {
            phase += 2 * M_PI * (fromHz + (toHz - fromHz) * double(i) / double(length)) / kRate;
            double value = 0;
            for (int k = 1; k <= 8; ++k) value += std::sin(k * phase) / k;
            out.push_back(0.15 * value);
        }
        out.resize(out.size() + size_t(rest * kRate), 0.0);
    }
    return out;
}

std::vector<double> Noise(double level, double seconds, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> value(-level, level);
    std::vector<double> out(size_t(seconds * kRate));
    for (double& v : out) v = value(random);
    return out;
}

std::vector<double> Mixed(std::vector<double> a, const std::vector<double>& b) {
    a.resize(std::max(a.size(), b.size()), 0.0);
    for (size_t i = 0; i < b.size(); ++i) a[i] += b[i];
    return a;
}

// Notes of `hz` each `seconds` long, over and over for `total` seconds.
std::vector<double> Tune(const std::vector<double>& hz, double seconds, double total) {
    std::vector<double> out;
    double phase = 0;
    for (size_t i = 0; out.size() < size_t(total * kRate); ++i) {
        const double f = hz[(i / size_t(seconds * kRate)) % hz.size()];
        phase += 2 * M_PI * f / kRate;
        out.push_back(0.2 * std::sin(phase) + 0.05 * std::sin(2 * phase));
    }
    return out;
}

// Taps of noise 60 ms long starting at `at` (seconds) over a faint bed,
// `seconds` long; with `ring`, each leaves a tail a tenth of its level that
// dies by 60 dB in 1.5 s, as in a tiled room.
std::vector<double> Steps(const std::vector<double>& at, bool ring, double seconds) {
    std::vector<double> out = Noise(0.001, seconds, 11);
    const std::vector<double> tap = Noise(0.3, 0.06, 12), tail = Noise(0.03, 1.5, 13);
    for (double start : at) {
        const size_t first = size_t(start * kRate);
        for (size_t i = 0; i < tap.size() && first + i < out.size(); ++i) out[first + i] += tap[i];
        for (size_t i = 0; ring && i < tail.size() && first + i < out.size(); ++i)
            out[first + i] += tail[i] * std::pow(10.0, -3.0 * double(i) / (1.5 * kRate));
    }
    return out;
}

}  // namespace

TEST(AudioMeasure, GlidingWhistlesCountAndSteadyTonesDoNot) {
    const struct {
        const char* what;
        std::vector<double> sound;
        size_t glides;
    } cases[] = {
        {"five rising whistles", Whistles(2600, 3700, 0.11, 0.4, 5), 5},
        {"three falling whistles under a faint rustle", Mixed(Whistles(4000, 2900, 0.07, 0.5, 3), Noise(0.01, 2, 1)), 3},
        {"a slow low glide", Whistles(1900, 2500, 0.23, 0.3, 2), 2},
        {"a cricket's steady trill", Whistles(3000, 3050, 0.05, 0.05, 20), 0},
        {"a croak's overtones", Croaks(420, 330, 0.19, 0.3, 6), 0},
        {"a steady whistle in the band", Whistles(3000, 3000, 0.3, 0.2, 4), 0},
        {"wind", Noise(0.2, 3, 7), 0},
        {"silence", std::vector<double>(kRate * 2, 0.0), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(audio_measure::CountToneGlides(c.sound, kRate, 1200, 3600, 300), c.glides) << c.what;
}

TEST(AudioMeasure, ARecordingOfATuneMatchesItOverAnotherTune) {
    const std::vector<double> own = Tune({196, 247, 294, 392}, 0.3, 6), other = Tune({262, 330, 440, 523}, 0.25, 6);
    // Three seconds of the tune under a rustle, from its second second on,
    // and across its end into its start again.
    const std::vector<double> heard = Mixed(std::vector<double>(own.begin() + kRate, own.begin() + 4 * kRate),
                                            Noise(0.05, 3, 3));
    std::vector<double> across(own.end() - kRate, own.end());
    across.insert(across.end(), own.begin(), own.begin() + 2 * kRate);
    for (const std::vector<double>* recording : {&heard, static_cast<const std::vector<double>*>(&across)}) {
        EXPECT_GT(audio_measure::PeakLoopCorrelation(*recording, own), 0.9);
        EXPECT_LT(audio_measure::PeakLoopCorrelation(*recording, other), 0.5);
    }
    EXPECT_EQ(audio_measure::PeakLoopCorrelation(Noise(0.1, 7, 4), own), 0.0) << "longer than the loop";
    EXPECT_EQ(audio_measure::PeakLoopCorrelation(std::vector<double>(kRate, 0.0), own), 0.0) << "silence";
}

// Steps heard alone (the one followed by another within 400 ms is not): the
// level 150-400 ms after each against its own loudest 5 ms sits at the bed,
// 50 dB down, for dry steps, and some 30 dB down for steps that ring.
TEST(AudioMeasure, AStepInARingingRoomLeavesATailAndADryStepNone) {
    const std::vector<double> at = {0.2, 0.9, 1.6, 2.3, 2.5};
    const std::vector<double> dry = audio_measure::StepTailsDb(Steps(at, false, 3.2), kRate, 0.15, 0.4);
    const std::vector<double> ringing = audio_measure::StepTailsDb(Steps(at, true, 3.2), kRate, 0.15, 0.4);
    ASSERT_EQ(dry.size(), 4u) << "the step at 2.3 s is not heard alone";
    ASSERT_EQ(ringing.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_LT(dry[i], -40) << i;
        EXPECT_GT(ringing[i], -35) << i;
        EXPECT_GT(ringing[i], dry[i] + 10) << i;
    }
    EXPECT_TRUE(audio_measure::StepTailsDb(Steps(at, true, 3.2), kRate, 0.4, 0.15).empty()) << "an empty window";
    EXPECT_TRUE(audio_measure::StepTailsDb(std::vector<double>(kRate, 0.0), kRate, 0.15, 0.4).empty()) << "silence";
}
