// What the game is heard playing, through its own script: "print audio"
// gives the peak and RMS of the last half second mixed on the scripted
// clock, "print events" the sound events asked for since the last print.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <utility>
#include <sstream>
#include <string>
#include <vector>

#include "platform/PngFile.h"
#include "platform/WavFile.h"
#include "sound/AudioMeasure.h"
#include "support/RunProgram.h"
#include "support/TovaScriptTest.h"

namespace {

// The neighbourhood's new family joins on the box's first answer, which
// saves: each test plays on its own copy of the starter data.
class TovaSound : public tova_test::TovaScriptTest {};

std::vector<std::string> Values(const std::string& out, const std::string& name) {
    return tova_test::StateValues(out, name);
}

// The peak of an audio value, in dBFS (-1000 for silence).
double Peak(const std::string& audio) {
    double peak = -1000;
    return std::sscanf(audio.c_str(), "%lf", &peak) == 1 ? peak : -1000;
}

// Its RMS, in dBFS (-1000 for silence).
double Rms(const std::string& audio) {
    double peak = 0, rms = -1000;
    return std::sscanf(audio.c_str(), "%lf %lf", &peak, &rms) == 2 ? rms : -1000;
}

// From the neighbourhood onto lot 5 (House05): a button click, build mode
// and back, then an hour of live mode read once a game minute (125 frames,
// played undrawn: the hour is heard, not looked at).
TEST_F(TovaSound, TheLotIsHeardAfterAClickAModeChangeAndEveryMinuteOfAnHour) {
    std::string script = "print loadmusic\nprint audio\nticks 30\nprint audio\npress lot5\nticks 200\nprint lot\n"
                         "press speed1\nticks 2\nprint audio\n"
                         "press mode0\nticks 30\nprint mode\nprint audio\n"
                         "press mode2\nticks 30\nprint mode\nprint audio\n";
    for (int minute = 0; minute < 60; ++minute) script += "run 125\nprint audio\n";
    script += "print clock\nprint events\n";
    const tova_test::ProgramRun run = PlayScript(script);
    ASSERT_EQ(run.code, 0) << run.err;
    const std::vector<std::string> audio = Values(run.out, "audio");
    ASSERT_EQ(audio.size(), 65u) << run.out;
    // The loading music plays into the first frame; half a second into the
    // neighbourhood its music plays.
    EXPECT_EQ(Values(run.out, "loadmusic"), std::vector<std::string>{"1"});
    EXPECT_GT(Peak(audio[0]), -40) << audio[0];
    EXPECT_GT(Peak(audio[1]), -40) << audio[1];
    EXPECT_EQ(Values(run.out, "lot"), std::vector<std::string>{"5"});
    EXPECT_EQ(Values(run.out, "mode"), (std::vector<std::string>{"0", "2"})) << "build mode, then live mode";
    // Back in live mode from build mode the music has stopped; the garden
    // is heard every minute, quietly (between its calls only its faint bed).
    for (size_t i = 2; i < audio.size(); ++i) EXPECT_GT(Peak(audio[i]), -60) << "reading " << i << ": " << audio[i];
    const std::vector<std::string> events = Values(run.out, "events");
    ASSERT_EQ(events.size(), 1u);
    for (const char* heard : {"bkground_nhood1 played", "UI_Nhood_click played", "bkground_live played",
                              "bkground_build played", "UI_click played"})
        EXPECT_NE(events[0].find(heard), std::string::npos) << heard << " in " << events[0];
    EXPECT_EQ(events[0].find("unmapped"), std::string::npos) << events[0];
    // Each print tells only what was asked since the one before.
    const tova_test::ProgramRun twice = PlayScript("ticks 10\nprint events\nprint events\n");
    EXPECT_EQ(Values(twice.out, "events"), (std::vector<std::string>{"bkground_nhood1 played", "none"}))
        << "the neighbourhood's music, and no other mode's after it";
}

// The loading music plays while the game loads and fades out over ten
// seconds once it has; without sound there is none.
TEST_F(TovaSound, TheLoadingMusicFadesOutOverTenSecondsAfterLoading) {
    const std::string script = "print loadmusic\nticks 900\nprint loadmusic\nticks 200\nprint loadmusic\n";
    const tova_test::ProgramRun run = PlayScript(script);
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(Values(run.out, "loadmusic"), (std::vector<std::string>{"1", "1", "0"}));
    const tova_test::ProgramRun silent = PlayScript(script, {"-nosound"});
    ASSERT_EQ(silent.code, 0) << silent.err;
    EXPECT_EQ(Values(silent.out, "loadmusic"), (std::vector<std::string>{"0", "0", "0"}));
    EXPECT_EQ(Values(silent.out, "audio"), std::vector<std::string>{});
}

// Full screen in a real window the intro plays before loading (its line
// tells the movie and its size, and its last frame is the movie's picture);
// "skip_intro" and the headless screen go straight to loading; a movie that
// cannot be read ends at once and loading goes on.
TEST_F(TovaSound, TheIntroPlaysFullScreenBeforeLoadingUnlessSkipped) {
    if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    const std::filesystem::path script = mScratch / "intro.txt";
    std::ofstream(script, std::ios::binary) << "print lot\n";
    const std::filesystem::path png = mScratch / "intro.png", out = mScratch / "out.txt";
    auto runInWindow = [&](const std::string& switches) {
        const std::string command = "cd " + tova_test::ShellQuote(DataRootInUse().string()) +
                                    " && ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 800x600x16' " +
                                    tova_test::ShellQuote(std::string(TOVA_BIN_DIR) + "/tova") + " " + switches +
                                    " --script " + tova_test::ShellQuote(script.string()) + " > " +
                                    tova_test::ShellQuote(out.string()) + " 2>/dev/null";
        const int code = std::system(command.c_str());
        std::ifstream in(out);
        return std::make_pair(code, std::string((std::istreambuf_iterator<char>(in)), {}));
    };
    const auto [code, shown] = runInWindow("--dump-intro " + tova_test::ShellQuote(png.string()));
    ASSERT_EQ(code, 0) << shown;
    const size_t intro = shown.find("intro \"./Music/tova.wve\" 640 480\n");
    ASSERT_NE(intro, std::string::npos) << shown;
    EXPECT_LT(intro, shown.find("step main ")) << "the intro plays before loading";
    EXPECT_NE(shown.find("state lot 0\n"), std::string::npos) << shown;
    std::optional<platform::Image> frame = platform::ReadPngFile(png.string());
    ASSERT_TRUE(frame);
    size_t lit = 0;
    int32_t left = frame->width, top = frame->height, right = -1, bottom = -1;
    for (int32_t y = 0; y < frame->height; ++y)
        for (int32_t x = 0; x < frame->width; ++x) {
            const uint8_t* p = frame->At(x, y);
            if (!(p[0] | p[1] | p[2])) continue;
            ++lit;
            left = std::min(left, x);
            top = std::min(top, y);
            right = std::max(right, x + 1);
            bottom = std::max(bottom, y + 1);
        }
    EXPECT_GT(lit, size_t(frame->width) * frame->height / 2) << "the movie's picture fills the middle of the screen";
    // At its own size, in the middle of the 800 x 600 screen.
    EXPECT_EQ(std::vector<int32_t>({left, top, right, bottom}), std::vector<int32_t>({80, 60, 720, 540}));

    const auto [skipped, skippedShown] = runInWindow("-skip_intro");
    ASSERT_EQ(skipped, 0);
    EXPECT_EQ(skippedShown.find("intro "), std::string::npos) << skippedShown;
    EXPECT_NE(skippedShown.find("state lot 0\n"), std::string::npos) << skippedShown;
    const auto [missing, missingShown] = runInWindow("-movie:" + (mScratch / "none.wve").string());
    ASSERT_EQ(missing, 0);
    EXPECT_NE(missingShown.find("intro \"" + (mScratch / "none.wve").string() + "\" 640 480\n"), std::string::npos)
        << missingShown;
    EXPECT_NE(missingShown.find("state lot 0\n"), std::string::npos) << missingShown;
    const tova_test::ProgramRun headless = PlayScript("print lot\n");
    EXPECT_EQ(headless.out.find("intro "), std::string::npos) << headless.out;
}

// The journey (a family made, moved in, building, buying, a whole day of
// live mode) asks for no sound the bank lacks.
TEST_F(TovaSound, AWholeDayOfTheJourneyAsksForNoUnmappedSound) {
    std::ifstream in(std::string(TOVA_SOURCE_DIR) + "/scripts/journey.txt");
    std::string script((std::istreambuf_iterator<char>(in)), {});
    ASSERT_FALSE(script.empty());
    const tova_test::ProgramRun run = PlayScript(script + "\nprint clock\nprint events\nprint audio\n");
    ASSERT_EQ(run.code, 0) << run.err;
    const std::vector<std::string> clock = Values(run.out, "clock");
    ASSERT_FALSE(clock.empty());
    EXPECT_EQ(clock.back(), "1 00:00") << "a whole day passed";
    const std::vector<std::string> events = Values(run.out, "events");
    ASSERT_EQ(events.size(), 1u) << run.out;
    EXPECT_NE(events[0].find("played"), std::string::npos) << events[0];
    EXPECT_EQ(events[0].find("unmapped"), std::string::npos) << events[0];
    // At midnight, the music stopped by build mode, the night garden is
    // heard, quietly.
    EXPECT_GT(Peak(Values(run.out, "audio").at(0)), -60);
}

// On lot 5 (the Larks) the player sends a person to watch the television:
// once there the set plays its own sound, heard where it stands and kept
// playing while it is watched; before then only the garden and the
// person's footsteps are heard (the music is turned off: live mode's plays
// on this lot). The readings follow the walk, however long it takes, until
// the set is first heard.
TEST_F(TovaSound, AWatchedTelevisionIsHeardWhileItIsWatched) {
    constexpr size_t kReadings = 16;
    std::string script = "console music off\nticks 5\ntilemove 5 3\nticks 2\ntileclick 5 3\nticks 2\nprint pie\n"
                         "press pie0\nticks 2\n";
    // Heard, not seen: the frames between the readings play undrawn.
    for (size_t reading = 0; reading < kReadings; ++reading)
        script += "run 200\nprint action\nprint persontile\nprint audio\nprint events\n";
    const tova_test::ProgramRun run = PlayScript(script, {"-house:5"});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(Values(run.out, "pie"), std::vector<std::string>{"\"Watch\""}) << run.out;
    const std::vector<std::string> events = Values(run.out, "events"), audio = Values(run.out, "audio"),
                                   actions = Values(run.out, "action"), tiles = Values(run.out, "persontile");
    ASSERT_EQ(events.size(), kReadings) << run.out;
    ASSERT_EQ(audio.size(), kReadings) << run.out;
    ASSERT_EQ(actions.size(), kReadings) << run.out;
    size_t heard = 0;
    while (heard < kReadings && events[heard].find("television played") == std::string::npos) ++heard;
    ASSERT_LT(heard, kReadings) << "the set is heard once the person is there\n" << run.out;
    ASSERT_GE(heard, 1u) << "the walk over takes a while\n" << run.out;
    for (size_t i = 0; i < heard; ++i)
        EXPECT_EQ(actions[i], "\"Television\" \"Watch\"") << "on the way " << i << "\n" << run.out;
    // On the way every reading hears the person's footsteps; the quietest
    // of them holds the garden's ambience and the steps, still quiet (the
    // steps lose only 1 dB at this zoom: some -40 dB).
    double way = 0;
    for (size_t i = 0; i < heard; ++i) {
        EXPECT_NE(events[i].find("footstep_"), std::string::npos) << "steps heard on the way " << i << "\n" << run.out;
        way = std::min(way, Rms(audio[i]));
    }
    EXPECT_LT(way, -38) << "only the garden and the steps on the way over\n" << run.out;
    // The readings after it find the person on the sofa facing the set,
    // watching, and the set heard well over the garden.
    ASSERT_LE(heard + 5, kReadings) << "watched for a while\n" << run.out;
    for (size_t i = heard + 1; i < heard + 5; ++i) {
        ASSERT_EQ(actions[i], "\"Television\" \"Watch\"") << run.out;
        EXPECT_TRUE(tiles[i] == "5 6 1" || tiles[i] == "4 6 1") << "on the sofa facing the set" << run.out;
        EXPECT_GT(Rms(audio[i]), way + 10) << "reading " << i << ": " << audio[i] << " against " << way;
    }
}

// Each whole second of a recording from frame `from` on, as its level below
// 1.5 kHz in dBFS; the recording is interleaved 16-bit stereo.
std::vector<double> LowBandSeconds(const std::vector<int16_t>& recording, uint64_t from, uint32_t rate) {
    std::vector<double> seconds;
    const uint64_t frames = recording.size() / 2;
    for (uint64_t at = from; at + rate <= frames; at += rate)
        seconds.push_back(audio_measure::LowBandRmsDb(
            audio_measure::MonoOf(recording.data() + at * 2, rate, 2), rate, 1500.0));
    return seconds;
}

// A script played in a real window on lot 5 (-house:5, no intro) with the
// sound device recorded (SDL's offscreen video and disk audio drivers): the
// run, and the recording as interleaved 16-bit stereo.
struct RecordedRun {
    tova_test::ProgramRun run;
    std::vector<int16_t> samples;
};

RecordedRun PlayInARecordedWindow(const std::filesystem::path& root, const tova_test::ScratchDir& scratch,
                                  const std::string& script, const std::string& switches = "-w -skip_intro -house:5") {
    const std::filesystem::path path = scratch / "script.txt", recording = scratch / "device.raw";
    tova_test::WriteBytes(path, script);
    const std::string command = "cd " + tova_test::ShellQuote(root.string()) +
                                " && ASAN_OPTIONS=detect_leaks=0 SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=" +
                                tova_test::ShellQuote(recording.string()) + " " +
                                tova_test::ShellQuote(std::string(TOVA_BIN_DIR) + "/tova") +
                                " " + switches + " --script " + tova_test::ShellQuote(path.string());
    RecordedRun recorded;
    recorded.run = tova_test::RunCommandLine(command, scratch);
    std::ifstream in(recording, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    recorded.samples.resize(bytes.size() / 2);
    std::memcpy(recorded.samples.data(), bytes.data(), recorded.samples.size() * 2);
    return recorded;
}

// The device's frame count at each "print audioplayed" reading (its rate
// must be 22050 Hz); empty when one cannot be read.
std::vector<uint64_t> PlayedFrames(const std::vector<std::string>& played) {
    std::vector<uint64_t> frames;
    for (const std::string& reading : played) {
        unsigned long long at = 0;
        unsigned rate = 0;
        if (std::sscanf(reading.c_str(), "%llu %u", &at, &rate) != 2 || rate != 22050) return {};
        frames.push_back(at);
    }
    return frames;
}

// In a real window, with the sound device recorded, a lot opened with
// -house:5 plays live mode's music once the loading music has gone: every
// second recorded from then on holds as much below 1.5 kHz as live.wav
// itself, within 10 dB. The game tells how far the device had played at each
// reading, which lines the readings up with the recording.
TEST_F(TovaSound, LiveMusicIsHeardFromTheSoundDeviceInARealWindow) {
    // Readings two seconds of the device's playing apart: enough for a slow
    // load and the loading music's ten-second fade.
    constexpr int kReadings = 15;
    std::string script = "ticks 30\n";
    for (int reading = 0; reading < kReadings; ++reading)
        script += "listen 2\nprint loadmusic\nprint mode\nprint audioplayed\n";
    const RecordedRun recorded = PlayInARecordedWindow(DataRootInUse(), mScratch, script);
    const tova_test::ProgramRun& run = recorded.run;
    ASSERT_EQ(run.code, 0) << run.err;
    const std::vector<std::string> loading = Values(run.out, "loadmusic"), modes = Values(run.out, "mode");
    const std::vector<uint64_t> played = PlayedFrames(Values(run.out, "audioplayed"));
    ASSERT_EQ(played.size(), size_t(kReadings)) << run.out;
    ASSERT_EQ(loading.size(), played.size());
    ASSERT_EQ(modes.size(), played.size());
    // The first reading in live mode ("2") with the loading music gone, with
    // at least one more after it.
    size_t first = 0;
    while (first < played.size() && (loading[first] != "0" || modes[first] != "2")) ++first;
    ASSERT_LT(first + 1, played.size()) << "the loading music ends\n" << run.out;
    constexpr uint32_t rate = 22050;
    const std::vector<double> seconds = LowBandSeconds(recorded.samples, played[first], rate);
    ASSERT_GE(seconds.size(), 1u) << "a second of live mode was recorded after frame " << played[first] << " of "
                                  << recorded.samples.size() / 2;

    platform::WavData live;
    std::string error;
    ASSERT_TRUE(platform::ReadWavFile(DataRootInUse() / "Music" / "Modes" / "Live" / "live.wav", live, error)) << error;
    ASSERT_EQ(live.format.bitsPerSample, 16);
    const double own = audio_measure::LowBandRmsDb(
        audio_measure::MonoOf(reinterpret_cast<const int16_t*>(live.samples.data()),
                              live.samples.size() / 2 / live.format.channels, live.format.channels),
        live.format.samplesPerSec, 1500.0);
    ASSERT_GT(own, -40) << "live.wav has music below 1.5 kHz";
    for (size_t i = 0; i < seconds.size(); ++i)
        EXPECT_NEAR(seconds[i], own, 10.0) << "second " << i << " of live mode against live.wav's own " << own;
}

// Readings of a walk and nothing else: footsteps, and the shuffles that
// start and end a walk.
bool OnlySteps(const std::string& heard) {
    if (heard.find("footstep_") == std::string::npos) return false;
    std::istringstream items(heard);
    std::string item;
    while (std::getline(items, item, ',')) {
        item.erase(0, item.find_first_not_of(' '));
        if (item.rfind("footstep_", 0) != 0 && item.rfind("begin_route", 0) != 0 && item.rfind("end_route", 0) != 0)
            return false;
    }
    return true;
}

// In a real window, with the music off and the sound device recorded, the
// player sends a person across the garden to its far corner: while the
// person walks, the game plays footsteps, and each two seconds of the walk
// recorded from the device (the loading music gone), from the order to the
// reading the walk ends in, holds steps and nothing else, standing out of the
// garden's bed below 1.5 kHz (the loudest twentieth of a second well over
// the middle one).
TEST_F(TovaSound, FootstepsAreHeardFromTheSoundDeviceWhileAPersonWalks) {
    constexpr size_t kReadings = 8;
    // The game paused from the start (the speed button's click reaches it
    // before the listen's frames), so that the person has not wandered off
    // while the loading music plays out.
    std::string script = "console music off\npress speed0\nlisten 20\ntilemove 20 4\nticks 2\n"
                         "tileclick 20 4\nticks 2\nprint pie\npress pie0\npress speed1\nlisten 1\nprint audioplayed\n"
                         "print events\n";
    for (size_t reading = 0; reading < kReadings; ++reading)
        script += "listen 2\nprint loadmusic\nprint audioplayed\nprint events\n";
    const RecordedRun recorded = PlayInARecordedWindow(DataRootInUse(), mScratch, script);
    const tova_test::ProgramRun& run = recorded.run;
    ASSERT_EQ(run.code, 0) << run.err;
    ASSERT_EQ(Values(run.out, "pie"), std::vector<std::string>{"\"Go here\""}) << run.out;
    const std::vector<uint64_t> played = PlayedFrames(Values(run.out, "audioplayed"));
    const std::vector<std::string> loading = Values(run.out, "loadmusic");
    std::vector<std::string> events = Values(run.out, "events");
    ASSERT_EQ(played.size(), kReadings + 1) << run.out;
    ASSERT_EQ(events.size(), kReadings + 1) << run.out;
    ASSERT_EQ(loading.size(), kReadings) << run.out;
    events.erase(events.begin());  // what was heard before the walk
    // After the walk the household goes on with its own doings: a shower
    // begun then plays on into later readings, whose events (what began in
    // them) do not tell it, so only the walk's own readings are judged.
    size_t walking = 0;
    for (size_t i = 0; i < kReadings && events[i].find("end_route") == std::string::npos; ++i) {
        ASSERT_EQ(loading[i], "0") << "the loading music is over before the walk\n" << run.out;
        ASSERT_TRUE(OnlySteps(events[i])) << "reading " << i << " of the walk: " << events[i] << "\n" << run.out;
        ++walking;
        ASSERT_LE(played[i + 1], recorded.samples.size() / 2) << run.out;
        const std::vector<double> mono = audio_measure::MonoOf(recorded.samples.data() + played[i] * 2,
                                                               played[i + 1] - played[i], 2);
        std::vector<double> blocks;
        constexpr size_t kBlock = 1102;
        for (size_t at = 0; at + kBlock <= mono.size(); at += kBlock)
            blocks.push_back(audio_measure::LowBandRmsDb(
                std::vector<double>(mono.begin() + long(at), mono.begin() + long(at + kBlock)), 22050, 1500.0));
        ASSERT_GE(blocks.size(), 10u) << "reading " << i;
        std::vector<double> sorted = blocks;
        std::sort(sorted.begin(), sorted.end());
        const double loudest = sorted.back(), middle = sorted[sorted.size() / 2];
        EXPECT_GT(loudest, middle + 6) << "steps stand out in reading " << i << " (" << events[i] << ")";
        EXPECT_GT(loudest, -55) << "reading " << i;
    }
    EXPECT_GE(walking, 2u) << "the walk takes a few readings\n" << run.out;
}

// The mono mix of a recording between two of the device's frame counts.
std::vector<double> Stretch(const std::vector<int16_t>& recording, uint64_t from, uint64_t to) {
    if (to <= from || to > recording.size() / 2) return {};
    return audio_measure::MonoOf(recording.data() + from * 2, to - from, 2);
}

// A music file of the starter data, as mono.
std::vector<double> MusicOf(const std::filesystem::path& path) {
    platform::WavData wav;
    std::string error;
    if (!platform::ReadWavFile(path, wav, error) || wav.format.bitsPerSample != 16) {
        ADD_FAILURE() << path << ": " << error;
        return {};
    }
    return audio_measure::MonoOf(reinterpret_cast<const int16_t*>(wav.samples.data()),
                                 wav.samples.size() / 2 / wav.format.channels, wav.format.channels);
}

// A recording of a mode's music held to the tune it should be, the
// neighbourhood's nhood.wav or live mode's live.wav, against the other: the
// best correlation at any point of each loop. Compared, not held to a fixed
// match: on a busy machine the device may drop periods, which lowers the
// match with the very tune heard.
void ExpectTheTuneHeard(const std::vector<double>& heard, bool neighbourhood, const std::filesystem::path& root,
                        const std::string& where) {
    ASSERT_GT(heard.size(), 22050u * 3) << where << ": three seconds recorded";
    const std::filesystem::path music = root / "Music" / "Modes";
    const double withNhood = audio_measure::PeakLoopCorrelation(heard, MusicOf(music / "Nhood" / "nhood.wav"));
    const double withLive = audio_measure::PeakLoopCorrelation(heard, MusicOf(music / "Live" / "live.wav"));
    const double own = neighbourhood ? withNhood : withLive, other = neighbourhood ? withLive : withNhood;
    EXPECT_GT(own, other + 0.25) << where << ": against nhood.wav " << withNhood << ", live.wav " << withLive;
    EXPECT_LT(other, 0.5) << where << ": against nhood.wav " << withNhood << ", live.wav " << withLive;
}

// In a real window with the sound device recorded, the neighbourhood is
// heard playing its own music from the start (the loading music gone) and
// again when the player comes back to it from a lot, and the lot between
// plays live mode's: each stretch is its own tune's file, as a recording
// matched against it (the best correlation at any point of the loop), and
// not the other tune. The new family's question on the way is answered yes.
TEST_F(TovaSound, TheNeighbourhoodPlaysItsOwnMusicFromTheStartAndBackFromALot) {
    // Readings every two seconds from the ninth on, until the loading
    // music's ten-second fade is over however long the load took; the same
    // readings back from the lot, so a slow return is waited for by what is
    // heard rather than by a fixed second.
    constexpr size_t kReadings = 5;
    std::string readings;
    for (size_t i = 0; i < kReadings; ++i) readings += "listen 2\nprint loadmusic\nprint audioplayed\n";
    const std::string script = "answer 4\nlisten 9\n" + readings +
                               "listen 3\nprint audioplayed\n"
                               "press lot5\nticks 100\nprint lot\nlisten 2\nprint audioplayed\nlisten 4\nprint audioplayed\n"
                               "press mode3\nticks 3\npress optneighborhood\nticks 60\nprint lot\nlisten 1\n" +
                               readings + "listen 3\nprint audioplayed\n";
    const RecordedRun recorded = PlayInARecordedWindow(DataRootInUse(), mScratch, script, "-w -skip_intro");
    const tova_test::ProgramRun& run = recorded.run;
    ASSERT_EQ(run.code, 0) << run.err;
    const std::vector<std::string> loading = Values(run.out, "loadmusic");
    ASSERT_EQ(loading.size(), 2 * kReadings) << run.out;
    // The first reading of a round with the loading music over.
    const auto quietFrom = [&](size_t first) {
        size_t quiet = first;
        while (quiet < first + kReadings && loading[quiet] != "0") ++quiet;
        return quiet;
    };
    const size_t quiet = quietFrom(0), quietBack = quietFrom(kReadings);
    ASSERT_LT(quiet, kReadings) << "the loading music ends\n" << run.out;
    ASSERT_LT(quietBack, 2 * kReadings) << "the loading music ends back from the lot\n" << run.out;
    EXPECT_EQ(Values(run.out, "lot"), (std::vector<std::string>{"5", "0"})) << run.out;
    const std::vector<uint64_t> played = PlayedFrames(Values(run.out, "audioplayed"));
    ASSERT_EQ(played.size(), 2 * kReadings + 4) << run.out;
    // Indices into the played readings: the first round's, the ending
    // reading, lot 5's two, then the second round's and its ending reading.
    const size_t back = kReadings + 3;
    const struct {
        const char* where;
        size_t from;
        bool neighbourhood;
        size_t to;
    } stretches[] = {{"the neighbourhood from the start", quiet, true, kReadings},
                     {"lot 5", kReadings + 1, false, kReadings + 2},
                     {"the neighbourhood back from the lot", back + (quietBack - kReadings), true, back + kReadings}};
    for (const auto& s : stretches)
        ExpectTheTuneHeard(Stretch(recorded.samples, played[s.from], played[s.to]), s.neighbourhood, DataRootInUse(),
                           s.where);
}

// Full screen, the intro played and not skipped (SDL's offscreen video: a
// real window the intro shows in), the neighbourhood heard once the intro
// and the loading music are over plays its own music, not live mode's.
TEST_F(TovaSound, AfterTheIntroTheNeighbourhoodPlaysItsOwnMusic) {
    constexpr size_t kReadings = 6;
    std::string script = "answer 4\nlisten 9\n";
    for (size_t i = 0; i < kReadings; ++i) script += "listen 2\nprint loadmusic\nprint audioplayed\n";
    script += "listen 3\nprint audioplayed\nprint lot\n";
    const RecordedRun recorded = PlayInARecordedWindow(DataRootInUse(), mScratch, script, "");
    const tova_test::ProgramRun& run = recorded.run;
    ASSERT_EQ(run.code, 0) << run.err;
    ASSERT_NE(run.out.find("intro \"./Music/tova.wve\" 640 480\n"), std::string::npos) << "the intro played\n" << run.out;
    EXPECT_EQ(Values(run.out, "lot"), std::vector<std::string>{"0"}) << run.out;
    const std::vector<std::string> loading = Values(run.out, "loadmusic");
    const std::vector<uint64_t> played = PlayedFrames(Values(run.out, "audioplayed"));
    ASSERT_EQ(loading.size(), kReadings) << run.out;
    ASSERT_EQ(played.size(), kReadings + 1) << run.out;
    size_t quiet = 0;
    while (quiet < kReadings && loading[quiet] != "0") ++quiet;
    ASSERT_LT(quiet, kReadings) << "the loading music ends\n" << run.out;
    ExpectTheTuneHeard(Stretch(recorded.samples, played[quiet], played[kReadings]), true, DataRootInUse(),
                       "the neighbourhood after the intro");
}

// The level of what the device played, leaving out each stretch of pure
// digital silence of 5 ms or more: a machine too busy to mix in time has the
// device play nothing for a while, anywhere in a period, and that says
// nothing of how loud the game's sounds are. How many seconds were heard,
// beside it.
struct HeardLevel {
    double rmsDb = -1000;
    double seconds = 0;
};
HeardLevel LevelOfWhatPlayed(const std::vector<double>& mono, uint32_t rate) {
    const size_t gap = rate / 200;
    double power = 0;
    size_t heard = 0;
    for (size_t at = 0; at < mono.size();) {
        size_t silent = at;
        while (silent < mono.size() && mono[silent] == 0.0) ++silent;
        const bool underrun = silent - at >= gap;
        const size_t end = silent == at ? at + 1 : silent;
        if (!underrun)
            for (size_t i = at; i < end; ++i) {
                power += mono[i] * mono[i];
                ++heard;
            }
        at = end;
    }
    if (heard == 0 || power <= 0) return {};
    return {10.0 * std::log10(power / double(heard)), double(heard) / rate};
}

// On lot 5 with the music off and nobody moving, the garden heard from the
// sound device at 23:00 has no bird's call in it (no whistle gliding between
// 1.2 and 3.6 kHz) and at 10:00 the same run hears birds: the night and the
// day are told apart by the same measure in one recording. The hour is set
// with the view standing still, as time passes in a game nobody scrolls.
TEST_F(TovaSound, TheNightGardenIsHeardWithoutBirdsAndTheDayWithThem) {
    constexpr uint32_t kRate = 22050;
    // The loading music ends on the game's clock: a quick run past it.
    std::string script = "console music off\nconsole autonomy 0\nconsole set_hour 23\nrun 1200\nlisten 1\n"
                         "print loadmusic\nprint audioplayed\n";
    for (int second = 0; second < 8; ++second) script += "listen 1\n";
    script += "print clock\nprint audioplayed\nconsole set_hour 10\nlisten 1\nprint audioplayed\n";
    for (int second = 0; second < 8; ++second) script += "listen 1\n";
    script += "print clock\nprint audioplayed\n";
    const RecordedRun recorded = PlayInARecordedWindow(DataRootInUse(), mScratch, script);
    const tova_test::ProgramRun& run = recorded.run;
    ASSERT_EQ(run.code, 0) << run.err;
    const std::vector<std::string> clock = Values(run.out, "clock");
    const std::vector<uint64_t> played = PlayedFrames(Values(run.out, "audioplayed"));
    ASSERT_EQ(Values(run.out, "loadmusic"), std::vector<std::string>{"0"}) << "the loading music is over\n" << run.out;
    ASSERT_EQ(clock.size(), 2u) << run.out;
    ASSERT_EQ(played.size(), 4u) << run.out;
    EXPECT_EQ(clock[0].substr(0, 4), "0 23") << "still night\n" << run.out;
    EXPECT_EQ(clock[1].substr(0, 4), "0 10") << "morning\n" << run.out;
    const std::vector<double> night = Stretch(recorded.samples, played[0], played[1]);
    const std::vector<double> day = Stretch(recorded.samples, played[2], played[3]);
    ASSERT_GT(night.size(), kRate * 7) << "seven seconds of night recorded";
    ASSERT_GT(day.size(), kRate * 7) << "seven seconds of day recorded";
    const size_t nightBirds = audio_measure::CountToneGlides(night, kRate, 1200, 3600, 300);
    const size_t dayBirds = audio_measure::CountToneGlides(day, kRate, 1200, 3600, 300);
    EXPECT_EQ(nightBirds, 0u) << "no bird at night (" << dayBirds << " by day)";
    EXPECT_GE(dayBirds, 3u) << "birds by day";
    const HeardLevel heard = LevelOfWhatPlayed(night, kRate);
    EXPECT_GT(heard.seconds, 1.0) << "the device played the night garden";
    EXPECT_GT(heard.rmsDb, -60) << "the night garden is heard";
}

// The median of some figures (0 for none).
double Median(std::vector<double> figures) {
    if (figures.empty()) return 0;
    std::nth_element(figures.begin(), figures.begin() + long(figures.size() / 2), figures.end());
    return figures[figures.size() / 2];
}

// A script's lines that send the selected person to tile `tile` ("X Y"):
// the tile clicked and the pie menu's first entry, "Go here", chosen.
std::string GoHere(const std::string& tile) {
    return "tilemove " + tile + "\nticks 2\ntileclick " + tile + "\nticks 2\nprint pie\npress pie0\nticks 2\n";
}

// The sounds a stretch of walking heard: steps and the shuffles that start
// and end a walk, and the speed button's click that started the game again
// (its own sounds, which the measure leaves out).
bool OnlyStepsAfterTheSpeedClick(std::string heard) {
    for (const char* click : {"UI_click played, ", "UI_speed_Pto1 played, "}) {
        const size_t at = heard.find(click);
        if (at != std::string::npos) heard.erase(at, std::strlen(click));
    }
    return OnlySteps(heard);
}

// On lot 5, with the music off and the sound device recorded, a person
// walks on the lawn, then in the small bathroom (ten tiles: x 8-12, y 7-8)
// to its far end and back:
// the steps on the lawn fall silent at once, the steps in the bathroom ring
// after them. Measured on the recording below 1 kHz (under the birds' calls)
// in 5 ms blocks: for each
// step heard alone, the level 150-400 ms after it starts against its own
// loudest 5 ms (the room's tail), the median of each place's steps compared
// within the one run. The walk between them is played undrawn and not
// measured; each measured walk starts with the game paused and the orders
// given, so that the menus' sounds are over, and leaves out the speed
// button's click that starts it.
TEST_F(TovaSound, StepsInTheSmallBathroomRingAndOnTheLawnTheyDoNot) {
    constexpr uint32_t kRate = 22050;
    constexpr double kClick = 0.35;  // the speed button's click, seconds
    std::string script = "console music off\nconsole autonomy 0\npress speed0\nticks 2\n" + GoHere("9 17") +
                         "run 1200\nlisten 1\nprint loadmusic\nprint events\nprint audioplayed\npress speed1\nticks 2\n";
    for (int second = 0; second < 6; ++second) script += "listen 1\n";
    script += "print audioplayed\nprint persontile\nprint events\n" + GoHere("10 7") +
              "run 3000\npress speed0\nticks 2\nprint persontile\n" + GoHere("8 7") + GoHere("11 7") +
              "listen 1\nprint events\nprint audioplayed\npress speed1\nticks 2\n";
    for (int second = 0; second < 8; ++second) script += "listen 1\n";
    script += "print audioplayed\nprint persontile\nprint events\n";
    const RecordedRun recorded = PlayInARecordedWindow(DataRootInUse(), mScratch, script);
    const tova_test::ProgramRun& run = recorded.run;
    ASSERT_EQ(run.code, 0) << run.err;
    ASSERT_EQ(Values(run.out, "pie"), std::vector<std::string>(4, "\"Go here\"")) << run.out;
    EXPECT_EQ(Values(run.out, "loadmusic"), std::vector<std::string>{"0"}) << "the loading music is over\n" << run.out;
    const std::vector<uint64_t> played = PlayedFrames(Values(run.out, "audioplayed"));
    const std::vector<std::string> tiles = Values(run.out, "persontile"), events = Values(run.out, "events");
    ASSERT_EQ(played.size(), 4u) << run.out;
    // Where the person stands: on the lawn below the house, or in the bathroom.
    const auto at = [](const std::string& tile, bool bathroom) {
        int x = 0, y = 0, level = 0;
        if (std::sscanf(tile.c_str(), "%d %d %d", &x, &y, &level) != 3 || level != 1) return false;
        return bathroom ? x >= 8 && x <= 12 && y >= 7 && y <= 8 : y >= 14;
    };
    ASSERT_EQ(tiles.size(), 3u) << run.out;
    EXPECT_TRUE(at(tiles[0], false)) << "walked on the lawn\n" << run.out;
    ASSERT_EQ(tiles[1], "10 7 1") << "in the bathroom\n" << run.out;
    EXPECT_TRUE(at(tiles[2], true)) << "walked in the bathroom\n" << run.out;
    ASSERT_EQ(events.size(), 4u) << run.out;
    const struct {
        const char* where;
        uint64_t from, to;
        const std::string& heard;
    } walks[] = {{"the lawn", played[0], played[1], events[1]}, {"the bathroom", played[2], played[3], events[3]}};
    std::vector<double> tails[2];
    for (size_t w = 0; w < 2; ++w) {
        EXPECT_TRUE(OnlyStepsAfterTheSpeedClick(walks[w].heard)) << walks[w].where << ": " << walks[w].heard;
        const std::vector<double> heard =
            Stretch(recorded.samples, walks[w].from + uint64_t(kClick * kRate), walks[w].to);
        ASSERT_GT(heard.size(), kRate * 3) << walks[w].where << ": three seconds recorded";
        tails[w] = audio_measure::StepTailsDb(audio_measure::LowPassed(heard, kRate, 1000), kRate, 0.15, 0.4);
    }
    ASSERT_GE(tails[0].size(), 2u) << "steps heard alone on the lawn\n" << run.out;
    ASSERT_GE(tails[1].size(), 2u) << "steps heard alone in the bathroom\n" << run.out;
    // Kept in the test's report, for reading how far apart they stand.
    RecordProperty("lawn_tail_db", std::to_string(Median(tails[0])));
    RecordProperty("bathroom_tail_db", std::to_string(Median(tails[1])));
    EXPECT_GT(Median(tails[1]), Median(tails[0]) + 6)
        << "the bathroom's tail " << Median(tails[1]) << " dB against the lawn's " << Median(tails[0]) << " dB";
}

}  // namespace

namespace {

// A garden score damaged in its header is named with what is wrong in one
// box when the lot opens, and the lot plays on.
TEST_F(TovaSound, ADamagedGardenScoreIsToldOnce) {
    const struct {
        int index;  // in the header's numbers: rows 4, columns 5, tempo 6
        const char* value;
        const char* told;
    } cases[] = {
        {5, "2", "it holds 42 cells for a grid of 3 rows and 2 columns"},
        {6, "0", "its tempo of 0 beats a minute never beats"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.told);
        UseOwnDataRoot();
        // The sound folder is the starter root's until the test takes a copy.
        const std::filesystem::path sounds = DataRootInUse() / "SoundData";
        if (std::filesystem::is_symlink(sounds)) {
            const std::filesystem::path from = std::filesystem::read_symlink(sounds);
            std::filesystem::remove(sounds);
            std::filesystem::copy(from, sounds, std::filesystem::copy_options::recursive);
        }
        const std::filesystem::path score = sounds / "Outdoors" / "vux_amb.fsc";
        std::istringstream in(tova_test::ReadBytes(score));
        std::string text;
        int n = 0;
        for (std::string line; std::getline(in, line); ++n) {
            if (n == 2) {
                std::istringstream numbersIn(line);
                std::vector<std::string> numbers{std::istream_iterator<std::string>(numbersIn), {}};
                numbers.at(static_cast<size_t>(c.index)) = c.value;
                line.clear();
                for (const std::string& number : numbers) line += "\t" + number;
            }
            text += line + "\n";
        }
        tova_test::WriteBytes(score, text);
        const tova_test::ProgramRun run = PlayScript("ticks 30\nprint lot\nticks 30\n", {"-house:1"});
        ASSERT_EQ(run.code, 0) << run.err;
        const std::string box = "box \"The sound file \"SoundData/Outdoors/vux_amb.fsc\" is damaged: " +
                                std::string(c.told) + ".\" \"Sound file damaged\"\n";
        const size_t first = run.out.find(box);
        EXPECT_NE(first, std::string::npos) << run.out;
        EXPECT_EQ(run.out.find("Sound file damaged", first + box.size()), std::string::npos) << "once\n" << run.out;
        EXPECT_EQ(Values(run.out, "lot"), std::vector<std::string>{"1"});
    }
}

}  // namespace
