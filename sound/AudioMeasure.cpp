/*
 * Measures sample buffers by two routes. Level measures work in time: samples are filtered or cut
 * into blocks, reduced to RMS or peak, and given in dB by one shared conversion with a floor of
 * -1000. Pitch measures go through the Fourier transform: windowed frames become bin powers, which
 * are compared within a frequency band. The loop correlation uses the same transform to try each
 * starting point at once. No state outlives a call, and input that is too short or silent gives a
 * fixed fallback value.
 */
#include "sound/AudioMeasure.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace audio_measure {

namespace {

// Must be a power of two for Transform. It also sets the spacing of the bins: at 44100 Hz they lie
// about 43 Hz apart.
constexpr size_t kWindow = 1024;

// Takes an amplitude, not a power: 0.5 gives about -6 dB. Zero would give minus infinity, so it
// becomes -1000, which callers can still compare and average.
double Db(double level) { return level > 0 ? 20.0 * std::log10(level) : -1000.0; }

// In-place radix-2 transform of a power-of-two length.
void Transform(std::vector<std::complex<double>>& a) {
    const size_t n = a.size();
    // Reorders the samples by bit-reversed index, with j counting up from the top bit. For n = 8,
    // index 1 swaps with 4 and 3 with 6; the test i < j keeps a pair from being swapped back.
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    // Joins transforms of half the length into longer ones, doubling until the whole array is one.
    // Nothing is scaled, so a forward and inverse pair comes out n times too large and the caller
    // must divide.
    for (size_t len = 2; len <= n; len <<= 1) {
        const std::complex<double> step = std::polar(1.0, -2 * M_PI / double(len));
        for (size_t i = 0; i < n; i += len) {
            std::complex<double> w = 1;
            for (size_t k = 0; k < len / 2; ++k, w *= step) {
                const std::complex<double> u = a[i + k], v = a[i + k + len / 2] * w;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
            }
        }
    }
}

// The power spectrum averaged over half-overlapping Hann windows; empty
// when there is not one whole window.
std::vector<double> AveragePower(const std::vector<double>& mono) {
    std::vector<double> power;
    if (mono.size() < kWindow) return power;
    power.assign(kWindow / 2 + 1, 0.0);
    std::vector<std::complex<double>> frame(kWindow);
    size_t count = 0;
    // Windows start 512 samples apart, so 1536 samples give two of them. Samples after the last
    // whole window are not measured.
    for (size_t start = 0; start + kWindow <= mono.size(); start += kWindow / 2, ++count) {
        for (size_t i = 0; i < kWindow; ++i)
            frame[i] = mono[start + i] * (0.5 - 0.5 * std::cos(2 * M_PI * double(i) / double(kWindow)));
        Transform(frame);
        // The input is real, so the upper half of the spectrum mirrors the lower; bins 0 to 512
        // hold everything.
        for (size_t k = 0; k < power.size(); ++k) power[k] += std::norm(frame[k]);
    }
    for (double& p : power) p /= double(count);
    return power;
}

// Picks the bins whose frequency lies in the band, both edges included. Bin 0 is left out because
// it holds the constant offset. At 44100 Hz a band of 1000 to 1100 Hz keeps bins 24 and 25. An
// empty spectrum gives an empty band.
std::vector<double> BandOf(const std::vector<double>& power, uint32_t rate, double loHz, double hiHz) {
    std::vector<double> band;
    for (size_t k = 1; k < power.size(); ++k) {
        const double hz = double(k) * rate / double(kWindow);
        if (hz >= loHz && hz <= hiHz) band.push_back(power[k]);
    }
    return band;
}

// One second-order low-pass section (bilinear transform).
struct Section {
    // z1 and z2 carry the filter's memory from sample to sample, so each signal needs a new
    // Section.
    double b0, b1, b2, a1, a2, z1 = 0, z2 = 0;
    Section(double hz, uint32_t rate, double q) {
        const double w = 2 * M_PI * hz / rate, alpha = std::sin(w) / (2 * q), c = std::cos(w), a0 = 1 + alpha;
        // Everything is divided by a0 here so that the per-sample step need not do it. The gain at
        // 0 Hz is exactly 1: a constant signal settles at its own value.
        b0 = (1 - c) / 2 / a0;
        b1 = (1 - c) / a0;
        b2 = b0;
        a1 = -2 * c / a0;
        a2 = (1 - alpha) / a0;
    }
    double operator()(double x) {
        const double y = b0 * x + z1;
        // z1 must be renewed before z2, since it takes the z2 of the previous sample.
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }
};

}  // namespace

// Dividing by 32768 maps -32768 to exactly -1 and 32767 to just under 1. Stereo samples 16384 and
// 0 give 0.25. With no channels the result is silence of the asked length.
std::vector<double> MonoOf(const int16_t* interleaved, size_t frames, uint32_t channels) {
    std::vector<double> mono(frames, 0.0);
    if (channels == 0) return mono;
    for (size_t i = 0; i < frames; ++i) {
        double sum = 0;
        for (uint32_t c = 0; c < channels; ++c) sum += interleaved[i * channels + c];
        mono[i] = sum / channels / 32768.0;
    }
    return mono;
}

std::vector<double> LowPassed(const std::vector<double>& mono, uint32_t rate, double cornerHz) {
    // The corner must lie below half the sample rate: at 8000 Hz a corner of 4000 is refused.
    if (rate == 0 || cornerHz <= 0 || cornerHz * 2 >= rate) return {};
    // Two second-order sections in a row make the fourth order. These Q values are the Butterworth
    // pair; their product, about 0.707, puts the corner at -3 dB.
    Section first(cornerHz, rate, 0.5412), second(cornerHz, rate, 1.3066);
    std::vector<double> out;
    out.reserve(mono.size());
    for (double x : mono) out.push_back(second(first(x)));
    return out;
}

// A refused corner and an empty recording also give -1000, so the result alone does not tell them
// from silence.
double LowBandRmsDb(const std::vector<double>& mono, uint32_t rate, double cornerHz) {
    const std::vector<double> low = LowPassed(mono, rate, cornerHz);
    return low.empty() ? -1000.0 : RmsDb(low);
}

std::vector<double> StepTailsDb(const std::vector<double>& mono, uint32_t rate, double fromSec, double toSec) {
    // Blocks of 5 ms, 220 samples at 44100 Hz. A rate under 200 would make the block empty.
    const size_t block = rate / 200;
    if (block == 0 || fromSec < 0 || toSec <= fromSec) return {};
    const std::vector<double> level = BlockRmsDb(mono, block);
    if (level.size() < 8) return {};
    // Sorted in a copy because nth_element reorders its input, while the search for steps needs
    // the levels in time order.
    std::vector<double> sorted = level;
    std::nth_element(sorted.begin(), sorted.begin() + long(sorted.size() / 2), sorted.end());
    const double bed = sorted[sorted.size() / 2];
    // A step starts where the level leaps 10 dB over the 20 ms before it
    // and stands 15 dB over the bed.
    std::vector<size_t> onsets;
    // The leap is measured from the quietest of the four blocks before. With a bed of -60 and a
    // quietest block of -55, a level of -40 counts as a step. A new step must come more than 20
    // blocks (100 ms) after the last, so one step's own rattle is not counted twice.
    for (size_t i = 4; i < level.size(); ++i) {
        const double before = *std::min_element(level.begin() + long(i - 4), level.begin() + long(i));
        if (level[i] >= bed + 15 && level[i] >= before + 10 && (onsets.empty() || i > onsets.back() + 20))
            onsets.push_back(i);
    }
    const size_t from = size_t(fromSec * 200), to = size_t(toSec * 200);
    std::vector<double> tails;
    for (size_t n = 0; n < onsets.size(); ++n) {
        const size_t at = onsets[n];
        // Skips a step whose tail would run past the recording or into the next step. With `to` at
        // 50 blocks, steps at 100 and 140 drop the first, since 140 lies before 150.
        if (at + to > level.size() || (n + 1 < onsets.size() && onsets[n + 1] < at + to)) continue;
        const double peak = *std::max_element(level.begin() + long(at), level.begin() + long(at + 20));
        double power = 0;
        // Averages power rather than decibels: blocks of -20 and -40 dB average to about -23 dB,
        // not -30.
        for (size_t i = at + from; i < at + to; ++i) power += std::pow(10.0, level[i] / 10);
        tails.push_back(10 * std::log10(std::max(power / double(to - from), 1e-100)) - peak);
    }
    return tails;
}

// A full-scale sine gives about -3 dB, as its RMS is 0.707 of its peak.
double RmsDb(const std::vector<double>& mono) {
    double sum = 0;
    for (double x : mono) sum += x * x;
    return mono.empty() ? -1000.0 : Db(std::sqrt(sum / double(mono.size())));
}

double PeakDb(const std::vector<double>& mono) {
    double peak = 0;
    for (double x : mono) peak = std::max(peak, std::fabs(x));
    return Db(peak);
}

double SpectralFlatness(const std::vector<double>& mono, uint32_t rate, double loHz, double hiHz) {
    const std::vector<double> band = BandOf(AveragePower(mono), rate, loHz, hiHz);
    if (band.empty()) return 0.0;
    double logSum = 0, sum = 0;
    for (double p : band) {
        // The geometric mean is taken through logarithms, as a product of many bins could overflow
        // or vanish. The floor keeps one zero bin from making the sum minus infinity. Bins of 1
        // and 4 give 2 over 2.5, a flatness of 0.8.
        logSum += std::log(std::max(p, 1e-30));
        sum += p;
    }
    if (sum <= 0) return 0.0;
    return std::exp(logSum / double(band.size())) / (sum / double(band.size()));
}

double TonePeakOverMedianDb(const std::vector<double>& mono, uint32_t rate, double loHz, double hiHz) {
    std::vector<double> band = BandOf(AveragePower(mono), rate, loHz, hiHz);
    if (band.empty()) return 0.0;
    const double peak = *std::max_element(band.begin(), band.end());
    // Only the middle element needs to be in place; for an even count it is the upper of the two
    // middle ones. The floors below make a silent band give 0 dB.
    std::nth_element(band.begin(), band.begin() + band.size() / 2, band.end());
    const double median = std::max(band[band.size() / 2], 1e-30);
    return 10.0 * std::log10(std::max(peak, 1e-30) / median);
}

double PeakLoopCorrelation(const std::vector<double>& recording, const std::vector<double>& reference) {
    const size_t length = recording.size(), loop = reference.size();
    if (length == 0 || length > loop) return 0.0;
    // The transform wraps around at n. With n at least loop + length, no window at a lag below
    // `loop` reaches the wrap.
    size_t n = 1;
    while (n < loop + length) n <<= 1;
    // The reference followed by its own start, so that every stretch of the
    // loop is a window of it.
    std::vector<std::complex<double>> x(n), y(n);
    for (size_t i = 0; i < length; ++i) x[i] = recording[i];
    for (size_t i = 0; i < loop + length; ++i) y[i] = reference[i % loop];
    Transform(x);
    Transform(y);
    // Multiplying by the conjugate spectrum correlates instead of convolving: after the inverse,
    // entry `lag` holds the sum of recording[i] times reference from lag + i on.
    for (size_t i = 0; i < n; ++i) y[i] = std::conj(x[i]) * y[i];
    // The inverse through the forward transform of the conjugate.
    for (auto& v : y) v = std::conj(v);
    Transform(y);
    double own = 0;
    for (double v : recording) own += v * v;
    // Running sums of squares, so that the energy of a window is one subtraction instead of a loop
    // at every lag.
    std::vector<double> energy(loop + length + 1, 0.0);
    for (size_t i = 0; i < loop + length; ++i) energy[i + 1] = energy[i] + reference[i % loop] * reference[i % loop];
    double best = 0;
    for (size_t lag = 0; lag < loop; ++lag) {
        const double window = energy[lag + length] - energy[lag];
        if (own <= 0 || window <= 0) continue;
        // Division by n undoes the unscaled transforms. Division by both energies removes
        // loudness, so a copy at half volume still scores 1. Starting from 0 means that a purely
        // negative match reports 0.
        best = std::max(best, std::conj(y[lag]).real() / double(n) / std::sqrt(own * window));
    }
    return best;
}

size_t CountToneGlides(const std::vector<double>& mono, uint32_t rate, double loHz, double hiHz, double minGlideHz) {
    // At 22050 Hz a hop is about 11.6 ms and a bin about 43 Hz, so the 300 Hz limit lets the pitch
    // move six bins per frame.
    constexpr size_t kFrame = 512, kHop = 256, kShortestRun = 4;
    constexpr double kMaxStepHz = 300, kToneOverMedian = 31.6;  // 15 dB
    constexpr double kQuietest = 1e-9;  // about -90 dBFS in a bin: below it nothing is a tone
    constexpr double kLowestHz = 100;
    const double binHz = double(rate) / double(kFrame);
    size_t glides = 0, run = 0;
    double first = 0, last = 0;
    // Compares only the ends of the run: a whistle that rises and returns to its first pitch does
    // not count. Calling it with no run open changes nothing.
    auto endRun = [&] {
        if (run >= kShortestRun && std::fabs(last - first) >= minGlideHz) ++glides;
        run = 0;
    };
    std::vector<std::complex<double>> frame(kFrame);
    std::vector<double> band;
    for (size_t start = 0; start + kFrame <= mono.size(); start += kHop) {
        for (size_t i = 0; i < kFrame; ++i)
            frame[i] = mono[start + i] * (0.5 - 0.5 * std::cos(2 * M_PI * double(i) / double(kFrame)));
        Transform(frame);
        band.clear();
        double peak = 0, peakHz = 0, below = 0;
        for (size_t k = 1; k <= kFrame / 2; ++k) {
            const double hz = double(k) * binHz;
            if (hz > hiHz) break;
            const double p = std::norm(frame[k]);
            if (hz < loHz) {
                if (hz >= kLowestHz) below = std::max(below, p);
                continue;
            }
            band.push_back(p);
            if (p > peak) {
                peak = p;
                peakHz = hz;
            }
        }
        // Which bins fall in the band depends on the rate and the limits, not on the samples, so
        // an empty band is empty for each frame.
        if (band.empty()) return 0;
        std::nth_element(band.begin(), band.begin() + long(band.size() / 2), band.end());
        // An overtone of a lower call (a frog's croak) is weaker than its
        // own fundamental: only the strongest pitch of the frame counts.
        const bool tone = peak > kQuietest && peak > below && peak > kToneOverMedian * band[band.size() / 2];
        // Extends the run while the pitch stays close to the previous frame's. Frames at 3000,
        // 3200, 3400 and 3600 Hz make one run that glides 600 Hz.
        if (tone && run > 0 && std::fabs(peakHz - last) <= kMaxStepHz) {
            ++run;
            last = peakHz;
            continue;
        }
        endRun();
        // A tone too far from the last pitch closes the old run and opens its own.
        if (tone) {
            run = 1;
            first = last = peakHz;
        }
    }
    // The recording may end in the middle of a whistle.
    endRun();
    return glides;
}

// A block of zero frames would never advance the loop, so it gives an empty list. 1000 samples in
// blocks of 300 give three levels.
std::vector<double> BlockRmsDb(const std::vector<double>& mono, size_t blockFrames) {
    std::vector<double> levels;
    if (blockFrames == 0) return levels;
    for (size_t start = 0; start + blockFrames <= mono.size(); start += blockFrames)
        levels.push_back(RmsDb(std::vector<double>(mono.begin() + long(start), mono.begin() + long(start + blockFrames))));
    return levels;
}

}  // namespace audio_measure
