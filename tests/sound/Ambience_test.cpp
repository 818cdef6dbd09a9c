// The garden's ambience as the starter data makes it: calls and rushes, not
// tones; loops that join themselves without a click; and, as the game plays
// it, never louder than the quietest interface sound.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/WavFile.h"
#include "sound/AudioMeasure.h"
#include "support/CompileContent.h"
#include "support/CopyDataRoot.h"
#include "support/RunProgram.h"
#include "support/ScratchDir.h"

namespace {

struct Mono {
    std::vector<double> samples;
    uint32_t rate = 0;
};

Mono ReadMono(const std::filesystem::path& path) {
    platform::WavData wav;
    std::string error;
    Mono mono;
    if (!platform::ReadWavFile(path, wav, error) || wav.format.bitsPerSample != 16) {
        ADD_FAILURE() << path << ": " << error;
        return mono;
    }
    mono.rate = wav.format.samplesPerSec;
    mono.samples = audio_measure::MonoOf(reinterpret_cast<const int16_t*>(wav.samples.data()),
                                         wav.samples.size() / 2 / wav.format.channels, wav.format.channels);
    return mono;
}

std::filesystem::path Outdoors(const std::string& name) {
    return tova_test::StarterDataRoot() / "SoundData" / "Outdoors" / name;
}

// Noise-like (spectral flatness) and without a steady tone standing over its
// neighbours: a pure sine pair is neither.
bool SoundsNatural(const Mono& mono, double& flatness, double& tone) {
    flatness = audio_measure::SpectralFlatness(mono.samples, mono.rate, 100, 10000);
    tone = audio_measure::TonePeakOverMedianDb(mono.samples, mono.rate, 100, 10000);
    return flatness > 0.03 && tone < 40;
}

}  // namespace

TEST(Ambience, TheGardenIsCallsAndRushesNotTones) {
    for (const char* name : {"birds.wav", "crickets.wav", "frogs.wav", "wind.wav"}) {
        const Mono mono = ReadMono(Outdoors(name));
        ASSERT_GT(mono.samples.size(), size_t(mono.rate) * 4) << name << " is a few seconds long";
        double flatness = 0, tone = 0;
        EXPECT_TRUE(SoundsNatural(mono, flatness, tone)) << name << ": flatness " << flatness << ", tone " << tone;
        if (std::string(name) == "wind.wav") continue;
        // Calls come and go: tenths of a second between calls are far quieter
        // than the calls, and the calls come at uneven times.
        const std::vector<double> tenths = audio_measure::BlockRmsDb(mono.samples, mono.rate / 10);
        const auto [low, high] = std::minmax_element(tenths.begin(), tenths.end());
        EXPECT_GT(*high - *low, 15) << name << ": calls stand out of the quiet between them";
        std::vector<size_t> onsets;
        for (size_t i = 1; i < tenths.size(); ++i)
            if (tenths[i] > *low + 12 && tenths[i - 1] <= *low + 12) onsets.push_back(i);
        ASSERT_GE(onsets.size(), 4u) << name;
        std::vector<size_t> gaps;
        for (size_t i = 1; i < onsets.size(); ++i) gaps.push_back(onsets[i] - onsets[i - 1]);
        const auto [shortest, longest] = std::minmax_element(gaps.begin(), gaps.end());
        EXPECT_GE(*longest - *shortest, 3u) << name << ": the calls are not evenly spaced";
    }
    // The measures hear a whistle: the old sine pair and a steady night tone.
    tova_test::ScratchDir dir;
    std::ofstream(dir / "whistle.tone") << "file whistle.wav\nseconds 6\ntone 2400 0.3\ntone 3100 0.2\nnoise 0.002 3\n";
    std::ofstream(dir / "night.tone") << "file night.wav\nseconds 6\ntone 4300 0.1\ntone 5500 0.08\nnoise 0.01 3\n";
    const tova_test::ProgramRun run = tova_test::CompileContent(
        {"--out", (dir / "root").string(), (dir / "whistle.tone").string(), (dir / "night.tone").string()});
    ASSERT_EQ(run.code, 0) << run.err;
    for (const char* name : {"whistle.wav", "night.wav"}) {
        double flatness = 0, tone = 0;
        EXPECT_FALSE(SoundsNatural(ReadMono(dir / "root" / "SoundData" / "Tones" / name), flatness, tone))
            << name << ": flatness " << flatness << ", tone " << tone;
    }
}

// A loop's last sample leads into its first no more sharply than any two
// neighbours within it; a sound cut at random is a click.
TEST(Ambience, EveryLoopJoinsItselfWithoutAClick) {
    for (const char* name : {"birds.wav", "crickets.wav", "frogs.wav", "wind.wav", "leaves.wav"}) {
        const Mono mono = ReadMono(Outdoors(name));
        ASSERT_GT(mono.samples.size(), 2u);
        double largest = 0;
        for (size_t i = 1; i < mono.samples.size(); ++i)
            largest = std::max(largest, std::fabs(mono.samples[i] - mono.samples[i - 1]));
        const double seam = std::fabs(mono.samples.front() - mono.samples.back());
        EXPECT_LE(seam, largest) << name;
    }
    tova_test::ScratchDir dir;
    std::ofstream(dir / "cut.tone") << "file cut.wav\nseconds 1.03\nnoise 0.3 9\nlowpass 300\n";
    std::ofstream(dir / "joined.tone") << "file joined.wav\nseconds 1.03\nnoise 0.3 9\nlowpass 300\nloop 100\n";
    const tova_test::ProgramRun run = tova_test::CompileContent(
        {"--out", (dir / "root").string(), (dir / "cut.tone").string(), (dir / "joined.tone").string()});
    ASSERT_EQ(run.code, 0) << run.err;
    const Mono cut = ReadMono(dir / "root" / "SoundData" / "Tones" / "cut.wav");
    const Mono joined = ReadMono(dir / "root" / "SoundData" / "Tones" / "joined.wav");
    ASSERT_EQ(cut.samples.size(), joined.samples.size());
    // The cross-fade leaves the sound as it was past its seam.
    for (size_t i = joined.samples.size() / 2; i < joined.samples.size(); ++i)
        ASSERT_EQ(joined.samples[i], cut.samples[i]) << i;
    EXPECT_LT(std::fabs(joined.samples.front() - joined.samples.back()),
              std::fabs(cut.samples.front() - cut.samples.back()));
}

TEST(Ambience, ALoopWithAFadeOrTooLongACrossFadeIsRefused) {
    tova_test::ScratchDir dir;
    std::ofstream(dir / "a.tone") << "file a.wav\nseconds 1\nnoise 0.1 1\nloop 50\nfade 10\n";
    std::ofstream(dir / "b.tone") << "file b.wav\nseconds 1\nnoise 0.1 1\nloop 600\n";
    std::ofstream(dir / "c.tone") << "file c.wav\nseconds 1\nchirps hoot 1 400 300 100 0.2 1\n";
    for (const char* name : {"a.tone", "b.tone", "c.tone"}) {
        const tova_test::ProgramRun run =
            tova_test::CompileContent({"--out", (dir / "root").string(), (dir / name).string()});
        EXPECT_NE(run.code, 0) << name;
        EXPECT_NE(run.err.find(name), std::string::npos) << run.err;
    }
}

// Played as the game plays them (the bank's tracks at their volumes, the
// outdoor score at its own), the garden's loudest moment stays under the
// quietest interface sound: the garden is a bed, never a call for attention.
TEST(Ambience, TheLoudestAmbienceIsQuieterThanTheQuietestInterfaceSound) {
    const std::filesystem::path root = tova_test::StarterDataRoot();
    tova_test::ScratchDir dir;
    auto peakOf = [&](const std::vector<std::string>& arguments, const std::string& what) {
        const std::filesystem::path out = dir / "mix.wav";
        std::vector<std::string> all = arguments;
        all.insert(all.end(), {"--offline", out.string()});
        const tova_test::ProgramRun run = tova_test::RunProgram("playsnd", all);
        EXPECT_EQ(run.code, 0) << what << ": " << run.err;
        return audio_measure::PeakDb(ReadMono(out).samples);
    };
    const std::string bank = (root / "SoundData").string();
    // The interface sounds: the bank's tracks 300 to 331.
    double quietest = 0;
    int32_t quietestTrack = 0;
    for (int32_t track = 300; track <= 331; ++track) {
        const double peak = peakOf({"--bank", bank, "--track", std::to_string(track), "--seconds", "2"},
                                   "track " + std::to_string(track));
        ASSERT_GT(peak, -60) << "interface track " << track << " is heard";
        if (peak < quietest) {
            quietest = peak;
            quietestTrack = track;
        }
    }
    // The ambience: the air and night tracks, and the outdoor score from a
    // few seeds and places in its grid.
    double loudest = -1000;
    std::string loudestWhat;
    for (const char* track : {"2957", "2985", "1551"}) {
        const double peak = peakOf({"--bank", bank, "--track", track, "--seconds", "8"}, track);
        if (peak > loudest) {
            loudest = peak;
            loudestWhat = std::string("track ") + track;
        }
    }
    const std::string score = (root / "SoundData" / "Outdoors" / "vux_amb.fsc").string();
    for (const char* seed : {"1", "2", "3"})
        for (const char* place : {"0", "500", "1000"}) {
            const double peak = peakOf({"--score", score, "--seconds", "30", "--seed", seed, "--log",
                                        (dir / "score.log").string(), "--row", place, "--col", place},
                                       std::string("score seed ") + seed);
            if (peak > loudest) {
                loudest = peak;
                loudestWhat = std::string("the score, seed ") + seed + " at " + place;
            }
        }
    EXPECT_GT(loudest, -60) << "the garden is heard";
    EXPECT_LT(loudest, quietest) << loudestWhat << " peaks at " << loudest << " dBFS, over interface track "
                                 << quietestTrack << " at " << quietest;
}


// The garden by the hour. The sound layer moves the outdoor score's column
// to the hour table's value for the game's hour (x 1000 / 14); a minute of
// the score mixed offline at each hour's column holds birds' gliding
// whistles by day and none in the evening or at night, when the garden is
// still heard (crickets, frogs, wind).
TEST(Ambience, BirdsSingByDayAndNeverAtNight) {
    constexpr int32_t kHourValues[24] = {12, 12, 12, 12, 12, 1, 2, 3, 4, 4, 5, 6,
                                         6,  7,  8,  9,  10, 11, 11, 11, 12, 12, 12, 12};
    const struct {
        int32_t hour;
        bool birds;
    } cases[] = {{0, false}, {3, false}, {5, true}, {9, true}, {13, true}, {16, true}, {18, false}, {22, false}};
    tova_test::ScratchDir dir;
    const std::string score = Outdoors("vux_amb.fsc").string();
    for (const auto& c : cases)
        for (const char* seed : {"1", "2"}) {
            const std::string what = "hour " + std::to_string(c.hour) + ", seed " + seed;
            const std::filesystem::path out = dir / "hour.wav";
            const tova_test::ProgramRun run = tova_test::RunProgram(
                "playsnd", {"--score", score, "--seconds", "60", "--seed", seed, "--log", (dir / "log.txt").string(),
                            "--row", "0", "--col", std::to_string(kHourValues[c.hour] * 1000 / 14), "--offline",
                            out.string()});
            ASSERT_EQ(run.code, 0) << what << ": " << run.err;
            const Mono mono = ReadMono(out);
            const size_t glides = audio_measure::CountToneGlides(mono.samples, mono.rate, 1200, 3600, 300);
            if (c.birds)
                EXPECT_GE(glides, 10u) << what << ": birds call all day";
            else
                EXPECT_EQ(glides, 0u) << what << ": no bird after dark";
            EXPECT_GT(audio_measure::RmsDb(mono.samples), -60) << what << ": the garden is heard";
        }
}
