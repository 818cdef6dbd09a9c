/*
 * Runs the playsnd program with different arguments and checks what a caller can observe: its exit
 * code, its exact printed text, and the wave or log files it leaves behind. Inputs come from the
 * build's data folder or are written by the test into its own ScratchDir, which also receives the
 * output files named through it. Exit codes follow one pattern here: 0 for a completed run, 1 for
 * input that could not be used or a failed coverage check, 2 for arguments that do not form a
 * valid request. Output waves are read back with platform::ReadWavFile and judged by format,
 * length and sample values.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "platform/WavFile.h"
#include "support/RunProgram.h"
#include "support/ScratchDir.h"

namespace {

// TOVA_BIN_DIR expands to a function call, not a string literal, so it must become a std::string
// before the path can be appended. The trailing slash lets callers add a bare file name.
std::string Tones() { return std::string(TOVA_BIN_DIR) + "/../data/SoundData/Tones/"; }

}  // namespace

TEST(playsnd, OfflineBeepWritesAStereoMixHoldingTheInputOnBothChannels) {
    tova_test::ScratchDir dir;
    const std::string out = (dir / "out.wav").string();
    const tova_test::ProgramRun run = tova_test::RunProgram("playsnd", {Tones() + "beep22m.wav", "--offline", out});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, "22050 Hz, 16-bit, mono\nstatic\n250 ms\n");

    platform::WavData input, mix;
    std::string error;
    ASSERT_TRUE(platform::ReadWavFile(Tones() + "beep22m.wav", input, error)) << error;
    ASSERT_TRUE(platform::ReadWavFile(out, mix, error)) << error;
    EXPECT_EQ(mix.format.channels, 2);
    EXPECT_EQ(mix.format.samplesPerSec, 22050u);
    // The input is 16-bit mono, so a frame is 2 bytes; a stereo mix frame is 4.
    const size_t frames = input.samples.size() / 2;
    // The mix may run longer than the input but not shorter. This must be an ASSERT, since the
    // loop below indexes the mix by the input's frame count.
    ASSERT_GE(mix.samples.size() / 4, frames);
    for (size_t i = 0; i < frames; ++i) {
        const uint8_t* in = &input.samples[2 * i];
        const uint8_t* lr = &mix.samples[4 * i];
        // Left and right must both equal the mono sample byte for byte, so any gain or resampling
        // fails. For frame 3, input bytes 6 and 7 must appear at mix bytes 12-13 and again at
        // 14-15. The first differing frame ends the test and is printed.
        ASSERT_TRUE(lr[0] == in[0] && lr[1] == in[1] && lr[2] == in[0] && lr[3] == in[1]) << i;
    }
}

TEST(playsnd, StreamsTheLongToneAndDecodesXa) {
    tova_test::ScratchDir dir;
    const std::string out = (dir / "out.wav").string();
    tova_test::ProgramRun run = tova_test::RunProgram("playsnd", {Tones() + "tone22s.wav", "--offline", out});
    ASSERT_EQ(run.code, 0) << run.err;
    // The second printed line tells how the sound is held: this five-second tone is streamed,
    // while the shorter sounds below are static.
    EXPECT_EQ(run.out, "22050 Hz, 16-bit, stereo\nstreamed\n5000 ms\n");
    run = tova_test::RunProgram("playsnd", {Tones() + "noises.xa", "--offline", out});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, "22050 Hz, 16-bit, stereo\nstatic\n2000 ms\n");
    run = tova_test::RunProgram("playsnd", {Tones() + "click8.wav", "--offline", out});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, "11025 Hz, 8-bit, mono\nstatic\n49 ms\n");
}

TEST(playsnd, ReaderErrorPrintsItsCodeAndExitsOne) {
    tova_test::ScratchDir dir;
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the program opens it. The content has the RIFF and WAVE marks, then stops after
    // four more bytes, too few for a chunk's id and size.
    std::ofstream(dir / "bad.wav") << "RIFF....WAVEjunk";
    tova_test::ProgramRun run = tova_test::RunProgram("playsnd", {(dir / "bad.wav").string(), "--offline", "x.wav"});
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.out, "reader error 4\n");
    run = tova_test::RunProgram("playsnd", {(dir / "none.wav").string()});
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.out, "reader error 1\n");
}

TEST(playsnd, AWaveOfAnOddChannelCountIsNamedByItsCountBeforeItIsRefused) {
    tova_test::ScratchDir dir;
    // The braced uint16_t values give the list one element type, which matches the loop variable
    // without narrowing.
    for (uint16_t channels : {uint16_t{0}, uint16_t{7}}) {
        // 1400 bytes make exactly 100 frames of seven 16-bit channels (14 bytes each).
        const std::vector<uint8_t> samples(1400, 0);
        platform::PcmFormat format = platform::PcmFormat::Make(channels, 22050, 16);
        const std::string file = (dir / ("odd" + std::to_string(channels) + ".wav")).string();
        std::string error;
        ASSERT_TRUE(platform::WriteWavFile(file, format, samples.data(), samples.size(), error)) << error;
        const tova_test::ProgramRun run =
            tova_test::RunProgram("playsnd", {file, "--offline", (dir / "out.wav").string()});
        EXPECT_EQ(run.code, 1);
        // Searching backwards from position 0 can only match at the start, so this tests a prefix
        // and leaves the text of the refusal after it open.
        EXPECT_EQ(run.out.rfind("22050 Hz, 16-bit, " + std::to_string(channels) + " channels\n", 0), 0u) << run.out;
        EXPECT_EQ(run.out.find("stereo"), std::string::npos);
    }
}

TEST(playsnd, MediaPlaysTheTuneToItsEndAndWritesThreeSecondsOfStereo) {
    tova_test::ScratchDir dir;
    const std::string out = (dir / "out.wav").string();
    tova_test::ProgramRun run = tova_test::RunProgram("playsnd", {"--media", Tones() + "tune.mp3", "--offline", out});
    ASSERT_EQ(run.code, 0) << run.err;
    // The numbers are sample rate, channel count and length in milliseconds; the mono beep below
    // gives 22050, 1 and 250.
    EXPECT_EQ(run.out, "media 22050 2 3000\ncomplete\n");
    platform::WavData mix;
    std::string error;
    ASSERT_TRUE(platform::ReadWavFile(out, mix, error)) << error;
    EXPECT_EQ(mix.format.channels, 2);
    const size_t frames = mix.samples.size() / 4;
    EXPECT_GE(frames, 22050u * 3);
    // The end may trail by less than a fifth of a second: from 66150 up to 70559 frames pass.
    EXPECT_LT(frames, 22050u * 3 + 22050 / 5);
    // Sound all through the three seconds.
    const auto* s = reinterpret_cast<const int16_t*>(mix.samples.data());
    // Each second is measured alone, so a gap cannot hide behind a loud part elsewhere. Samples
    // are interleaved, two per frame: second 1 covers indices 44100 to 88199.
    for (size_t second = 0; second < 3; ++second) {
        int peak = 0;
        for (size_t i = second * 22050 * 2; i < (second + 1) * 22050 * 2; ++i) peak = std::max(peak, std::abs(int(s[i])));
        EXPECT_GT(peak, 5000) << second;
    }

    // The wave path and failures.
    run = tova_test::RunProgram("playsnd", {"--media", Tones() + "beep22m.wav", "--offline", out});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, "media 22050 1 250\ncomplete\n");
    // A run of one letter holds no MPEG frame sync, so there is nothing to decode despite the
    // file's extension.
    std::ofstream(dir / "junk.mp3") << std::string(3000, 'z');
    run = tova_test::RunProgram("playsnd", {"--media", (dir / "junk.mp3").string(), "--offline", out});
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.out, "cannot open " + (dir / "junk.mp3").string() + " as media\n");
}

TEST(playsnd, BankTrackPrintsItsNotesAtTheTimesItsWaitsGive) {
    tova_test::ScratchDir dir;
    const std::string out = (dir / "bank.wav").string();
    const std::string bank = std::string(TOVA_BIN_DIR) + "/../data/SoundData";
    const std::vector<std::string> arguments = {"--bank", bank, "--track", "101", "--seconds", "3", "--seed", "1",
                                                "--offline", out};
    const tova_test::ProgramRun run = tova_test::RunProgram("playsnd", arguments);
    ASSERT_EQ(run.code, 0) << run.err;
    // Track 101 plays patch 2 every ten ticks, a whole tone up every other note.
    std::string expected;
    // Fifteen notes fit in three seconds: they fall at 20, 220 and so on up to 2820, and the next
    // would be at 3020. Ten ticks are thus 200 ms, and the pitch step of 200 is the whole tone.
    for (int i = 0; i < 15; ++i)
        expected += "note " + std::to_string(20 + 200 * i) + " patch 2 pitch " + (i % 2 ? "3800" : "3600") +
                    " volume 1024\n";
    EXPECT_EQ(run.out, expected);
    // The same arguments and seed must print the same notes again. This run also writes to the
    // same output path, so the mix read below is the one it leaves.
    EXPECT_EQ(tova_test::RunProgram("playsnd", arguments).out, run.out);

    platform::WavData mix;
    std::string error;
    ASSERT_TRUE(platform::ReadWavFile(out, mix, error)) << error;
    size_t loud = 0;
    // Joins each little-endian byte pair into a signed sample. Without the int16_t cast a faint -1
    // (bytes FF FF) would read as 65535 and count as loud.
    for (size_t i = 0; i + 1 < mix.samples.size(); i += 2)
        if (std::abs(int16_t(mix.samples[i] | mix.samples[i + 1] << 8)) > 1000) ++loud;
    EXPECT_GT(loud, 22050u / 2);
}

TEST(playsnd, BankErrorsArePrinted) {
    tova_test::ScratchDir dir;
    std::filesystem::create_directories(dir / "SoundData");
    // Binary mode keeps this a single byte on platforms that expand line ends in text mode.
    std::ofstream(dir / "SoundData/b.hit", std::ios::binary) << std::string("\x0a", 1);
    std::ofstream(dir / "SoundData/b.hot") << "[Track]\n7=1,T,1024,0,0,0,0,0,0\n[TrackData]\n0=0\n";
    const tova_test::ProgramRun run = tova_test::RunProgram(
        "playsnd", {"--bank", (dir / "SoundData").string(), "--track", "7", "--seconds", "0.1", "--offline",
                    (dir / "o.wav").string()});
    // An error met while the track runs is printed, yet the program still exits with 0, unlike a
    // file it cannot open.
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, "error Illegal Instruction\n");
}

TEST(playsnd, ScoreRunsAreFixedByTheirSeedOffline) {
    tova_test::ScratchDir dir;
    const std::string score = std::string(TOVA_BIN_DIR) + "/../data/SoundData/Outdoors/vux_amb.fsc";
    std::string logs[2];
    for (int i = 0; i < 2; ++i) {
        // Each run gets its own log, so the second cannot overwrite the first before they are
        // compared. The wave is not compared and can share one name.
        const std::string log = (dir / ("a" + std::to_string(i) + ".txt")).string();
        const tova_test::ProgramRun run =
            tova_test::RunProgram("playsnd", {"--score", score, "--seconds", "60", "--seed", "1", "--log", log,
                                              "--offline", (dir / "a.wav").string()});
        ASSERT_EQ(run.code, 0) << run.err << run.out;
        std::ifstream in(log);
        logs[i].assign(std::istreambuf_iterator<char>(in), {});
    }
    EXPECT_EQ(logs[0], logs[1]);
    // Two empty logs would also be equal, so at least one start must be present.
    EXPECT_NE(logs[0].find(" start "), std::string::npos);
    // Every line a change, then the counts.
    std::istringstream lines(logs[0]);
    std::string line, last;
    // Each line is checked only once the next one has been read, so when the loop ends `last`
    // holds the final line unchecked. That is the counts line, which has its own form.
    while (std::getline(lines, line)) {
        if (!last.empty()) EXPECT_TRUE(last.find(" start ") != std::string::npos || last.find(" stop ") != std::string::npos ||
                                       last.find(" finish ") != std::string::npos) << last;
        last = line;
    }
    EXPECT_TRUE(last.starts_with("cells ")) << last;
    const tova_test::ProgramRun missing = tova_test::RunProgram(
        "playsnd", {"--score", (dir / "none.fsc").string(), "--seconds", "1", "--seed", "1", "--log",
                    (dir / "b.txt").string(), "--offline", (dir / "b.wav").string()});
    EXPECT_EQ(missing.code, 1);
    // A score run given only its length is refused as a bad command line with 2, whereas the
    // missing score file above gives 1.
    EXPECT_EQ(tova_test::RunProgram("playsnd", {"--score", score, "--seconds", "1"}).code, 2);
}

TEST(playsnd, EventsOfTheStarterDataPlayThroughTheSoundPlayer) {
    tova_test::ScratchDir dir;
    const std::string data = std::string(TOVA_BIN_DIR) + "/../data";
    const std::string out = (dir / "door.wav").string();
    tova_test::ProgramRun run =
        tova_test::RunProgram("playsnd", {"--data", data, "--event", "door_open", "--offline", out, "--trace"});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, "Box-X Mapped Event (0) :                             door_open\nplayed\n");
    platform::WavData mix;
    std::string error;
    ASSERT_TRUE(platform::ReadWavFile(out, mix, error)) << error;
    // No length was passed, so this fixes the default one: 22050 * 3 * 4 = 264600 bytes.
    EXPECT_EQ(mix.samples.size(), 22050u * 3 * 4) << "three seconds of stereo";
    int peak = 0;
    for (size_t i = 0; i + 1 < mix.samples.size(); i += 2)
        peak = std::max(peak, std::abs(int(int16_t(mix.samples[i] | (mix.samples[i + 1] << 8)))));
    EXPECT_GT(peak, 1000) << "the door is heard";

    run = tova_test::RunProgram("playsnd", {"--data", data, "--event", "no_such_event", "--seconds", "0.2", "--offline",
                                            (dir / "none.wav").string()});
    ASSERT_EQ(run.code, 0) << run.err;
    // An unknown event is an answer, not a failure: the exit code stays 0 and only the text
    // differs.
    EXPECT_EQ(run.out, "not played\n");
    run = tova_test::RunProgram("playsnd", {"--data", data, "--event", "FootStep_Grass", "--arg", "3", "--seconds", "0",
                                            "--offline", (dir / "step.wav").string()});
    EXPECT_EQ(run.out, "played\n");
    // On the sound device, or silently where the machine has none: the
    // answer is the same.
    run = tova_test::RunProgram("playsnd", {"--data", data, "--event", "no_such_event", "--seconds", "0"});
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, "not played\n");
    run = tova_test::RunProgram("playsnd", {"--data", data, "--event", "ui_camera_photo", "--seconds", "0"});
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, "played\n");
    run = tova_test::RunProgram("playsnd", {"--event", "door_open"});
    EXPECT_EQ(run.code, 2) << "an event needs a data root";
}

// Every sound event the game's code, the objects' trees, the people's skills
// and the starter bank name is mapped by the starter bank and heard.
TEST(playsnd, EveryEventTheGameNamesIsMappedAndHeard) {
    const std::string data = std::string(TOVA_BIN_DIR) + "/../data";
    std::vector<std::string> arguments = {"--data", data, "--coverage"};
    // Every folder is passed with its own --sources option. A new source folder that names events
    // has to be added here to be covered.
    for (const char* folder : {"shell", "windows", "ui", "world", "simulation", "neighborhood", "houseview",
                               "character", "sound", "gamedata", "framework"}) {
        arguments.push_back("--sources");
        arguments.push_back((std::filesystem::path(TOVA_SOURCE_DIR) / folder).string());
    }
    const tova_test::ProgramRun run = tova_test::RunProgram("playsnd", arguments);
    EXPECT_EQ(run.code, 0) << run.out << run.err;
    // The leading space matters: without it "10 not heard" would match too.
    EXPECT_NE(run.out.find(" 0 not heard\n"), std::string::npos) << run.out;
    // The four places names come from are all read: the door's sounds are
    // its tree's, a wave's its skill's.
    for (const char* line : {"UI_click                         bank,code ", "greeter_chime                    bank,tree ",
                             "door_open                        bank,tree ", "door_close                       bank,tree ",
                             "wave                             bank,skill ", "eat                              bank,skill ",
                             "phone                            bank,skill "})
        EXPECT_NE(run.out.find(line), std::string::npos) << line << "\n" << run.out;
    // A name the bank lacks is told, and fails the run.
    tova_test::ScratchDir dir;
    const std::filesystem::path source = dir / "src" / "Extra.cpp";
    // Opening an ofstream does not create folders, so the parent must exist first.
    std::filesystem::create_directories(source.parent_path());
    // This source is only scanned for quoted event names, never compiled, so Play needs no
    // declaration.
    std::ofstream(source) << "void F() { Play(\"UI_not_in_the_bank\"); }\n";
    const tova_test::ProgramRun missing =
        tova_test::RunProgram("playsnd", {"--data", data, "--coverage", "--sources", (dir / "src").string()});
    EXPECT_EQ(missing.code, 1);
    // The second column lists where a name was found. Here it holds only "code", without the
    // "bank" that the mapped names above carry.
    EXPECT_NE(missing.out.find("UI_not_in_the_bank               code            unmapped  -inf  SILENT"),
              std::string::npos)
        << missing.out;
    EXPECT_EQ(tova_test::RunProgram("playsnd", {"--coverage"}).code, 2) << "the coverage needs a data root";
}
