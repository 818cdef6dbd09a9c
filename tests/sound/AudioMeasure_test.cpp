// The measures the listening tests judge by, on sounds made here: a gliding
// whistle is a glide and a steady tone or noise is not; a recording of a
// tune matches the tune and not another.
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
