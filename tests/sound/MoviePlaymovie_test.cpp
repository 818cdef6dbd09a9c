// playmovie on the starter movie compiled from its description: the frames
// it writes are the writer's input pictures, the sound the sine's length;
// block-codec movies show exactly what their encoder reconstructed; a movie
// of kinds without a decoder fails with the player's text.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>

#include "platform/PngFile.h"
#include "platform/Surface.h"
#include "platform/WavFile.h"
#include "MovieFixtures.h"
#include "sound/movie/MovieBlockEncoder.h"
#include "sound/movie/MovieWriter.h"
#include "support/CompileContent.h"
#include "support/CopyDataRoot.h"
#include "support/RunProgram.h"
#include "support/ScratchDir.h"
#include "tools/contentc/MovieSources.h"

namespace {

// Runs the playmovie program as a separate process on movies that are compiled, encoded in memory,
// or taken from the starter data, then checks its exit code, its summary line, and the PNG and WAV
// files it leaves in a scratch folder. Expected pictures come from the encoding side: palette
// frames for the starter movie, block reconstructions for the block kinds. Both sides are compared
// after a trip through Rgb565, so only differences beyond that rounding count. Fatal assertions
// guard each stage, because later steps read what earlier ones wrote.
const std::string kTinyMovieSource = std::string(TOVA_SOURCE_DIR) + "/content/Movies/tiny.movie";

TEST(MoviePlaymovie, StarterMovieGivesTheEncodersFramesAndTheSinesLength) {
    tova_test::ScratchDir dir;
    const std::string root = (dir / "data").string();
    ASSERT_EQ(tova_test::CompileContent({"--out", root, kTinyMovieSource}).code, 0);
    const std::string frames = (dir / "f").string(), wav = (dir / "a.wav").string();
    const auto run = tova_test::RunProgram("playmovie", {root + "/Movies/tiny.mov", "--frames", frames, "--wav", wav});
    ASSERT_EQ(run.code, 0) << run.err;
    // The audio figure agrees with the WAV check below: 141120 bytes at 22050 Hz with two 16-bit
    // channels is 141120 / 88200 = 1.6 seconds.
    EXPECT_EQ(run.out, "frames 24 skipped 0 tracks 1 audio 141120\n");

    std::ifstream in(kTinyMovieSource);
    std::stringstream text;
    text << in.rdbuf();
    MovieDescription description;
    std::string error;
    // Parses the same text that was compiled above, so the expected frames and samples follow any
    // edit to the movie source; the literal counts and sizes in this test do not and must be
    // changed by hand.
    ASSERT_TRUE(ParseMovieSource("tiny.movie", text.str(), description, error)) << error;
    const MovieSource source = MakeMovieSource(description);
    ASSERT_EQ(source.frames.size(), 24u);
    for (size_t i = 0; i < source.frames.size(); ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "frame-%04zu.png", i);
        const auto image = platform::ReadPngFile((std::filesystem::path(frames) / name).string(), &error);
        ASSERT_TRUE(image) << name << ": " << error;
        // The pixel loop runs over a fixed 64 by 48 area, so a wrong size has to stop the test
        // before At is called outside the picture.
        ASSERT_EQ(image->width, 64);
        ASSERT_EQ(image->height, 48);
        // Mismatches are counted and reported once per frame; an expectation per pixel could print
        // 3072 failures for a single bad picture.
        size_t differing = 0;
        for (int32_t y = 0; y < 48; ++y)
            for (int32_t x = 0; x < 64; ++x) {
                // A source frame holds one palette index per pixel, row by row, so pixel (x, y) is
                // entry y * 64 + x.
                const auto& c = source.palette[source.frames[i][size_t(y) * 64 + x]];
                uint8_t r, g, b;
                // Packing to 5, 6 and 5 bits drops the low bits of each channel. The expected
                // colour takes the same loss as the player's picture, which lets the comparison be
                // exact instead of needing a tolerance.
                platform::UnpackRgb(platform::PixelLayout::Rgb565,
                                    platform::PackRgb(platform::PixelLayout::Rgb565, c[0], c[1], c[2]), r, g, b);
                const uint8_t* p = image->At(x, y);
                if (p[0] != r || p[1] != g || p[2] != b) ++differing;
            }
        EXPECT_EQ(differing, 0u) << name;
    }
    platform::WavData decoded;
    ASSERT_TRUE(platform::ReadWavFile(wav, decoded, error)) << error;
    EXPECT_EQ(decoded.format.samplesPerSec, 22050u);
    // Sizes are in bytes on the left and samples on the right: four bytes per source sample, the
    // room a left and right pair of 16-bit values takes.
    EXPECT_EQ(decoded.samples.size(), source.tracks[0].samples.size() * 4);
}

// A garden at dusk: a gradient sky, a lawn, and a house that moves along.
std::vector<uint8_t> GardenPicture(int32_t w, int32_t h, int frame) {
    // Three bytes per pixel, rows from the top without padding; the block encoder is handed this
    // buffer directly.
    std::vector<uint8_t> rgb(size_t(w) * h * 3);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            uint8_t* p = &rgb[(size_t(y) * w + x) * 3];
            // The house is 28 pixels wide and moves 3 to the right per frame: columns 8 to 35 in
            // frame 0, 29 to 56 in frame 7. Eight frames therefore stay inside a width of 64.
            const bool house = x >= 8 + 3 * frame && x < 36 + 3 * frame && y >= 14 && y < 40;
            // The house is tested first, so it covers both sky and lawn. The sky's red peaks at
            // 120 + 4 * 23 = 212, which still fits a byte.
            p[0] = house ? 210 : y < 24 ? uint8_t(120 + 4 * y) : 70;
            // Green carries the fine detail: stripes from 90 to 160 repeating every 8 columns on
            // the house, and a lawn texture between 140 and 162.
            p[1] = house ? uint8_t(90 + (x % 8) * 10) : y < 24 ? uint8_t(100 + 2 * y) : uint8_t(140 + (x * y) % 23);
            p[2] = house ? 80 : y < 24 ? 220 : 60;
        }
    return rgb;
}

TEST(MoviePlaymovie, BlockCodecMoviesShowTheEncodersReconstructionFrameByFrame) {
    for (int32_t kind : {3, 4}) {
        tova_test::ScratchDir dir;
        MovieSource source;
        source.width = 64;
        source.height = 48;
        source.videoKind = kind;
        // Must equal the quality passed to MovieBlockEncoder::Encode below, or the expected
        // reconstruction would belong to a different encoding.
        source.quality = 85;
        for (int i = 0; i < 8; ++i) source.rgbFrames.push_back(GardenPicture(64, 48, i));
        // 22050 * 8 / 15 is 11760, the samples that eight frames last at 15 frames a second.
        source.tracks.push_back(movie_test::Track(7, 1, 22050 * 8 / 15));
        const std::vector<uint8_t> bytes = movie_test::Encode(source);
        ASSERT_FALSE(bytes.empty());
        const std::string path = (dir / "blocks.mov").string(), frames = (dir / "f").string();
        // The stream is a temporary that closes at the end of this statement, so the whole file is
        // on disk before playmovie opens it.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        const auto run = tova_test::RunProgram("playmovie", {path, "--frames", frames, "--wav", (dir / "a.wav").string()});
        ASSERT_EQ(run.code, 0) << run.err;
        // The first 28 characters end just after "tracks 1 ", which leaves the audio count out of
        // the comparison.
        EXPECT_EQ(run.out.substr(0, 28), "frames 8 skipped 0 tracks 1 ") << "kind " << kind;
        for (int i = 0; i < 8; ++i) {
            // The codec is lossy, so the reference is what the encoder says a decoder should show,
            // not the garden picture itself. Each call gets one picture and no earlier frame.
            const MovieBlockFrame expected = MovieBlockEncoder::Encode(kind, 85, 64, 48, source.rgbFrames[size_t(i)].data());
            char name[32];
            std::snprintf(name, sizeof name, "frame-%04d.png", i);
            std::string error;
            const auto image = platform::ReadPngFile((std::filesystem::path(frames) / name).string(), &error);
            ASSERT_TRUE(image) << name << ": " << error;
            size_t differing = 0;
            for (int32_t y = 0; y < 48; ++y)
                for (int32_t x = 0; x < 64; ++x) {
                    const uint8_t* c = &expected.reconstruction[(size_t(y) * 64 + x) * 3];
                    uint8_t r, g, b;
                    platform::UnpackRgb(platform::PixelLayout::Rgb565,
                                        platform::PackRgb(platform::PixelLayout::Rgb565, c[0], c[1], c[2]), r, g, b);
                    const uint8_t* p = image->At(x, y);
                    if (p[0] != r || p[1] != g || p[2] != b) ++differing;
                }
            EXPECT_EQ(differing, 0u) << "kind " << kind << " " << name;
        }
    }
}

// The starter intro, made at build time from the lots the game draws and
// the neighbourhood's music: more than ten seconds of moving pictures with
// many colours, the music heard all through.
TEST(MoviePlaymovie, TheIntroIsMoreThanTenSecondsOfTheGamesPicturesWithMusic) {
    tova_test::ScratchDir dir;
    const std::string frames = (dir / "f").string(), wav = (dir / "a.wav").string();
    const auto run = tova_test::RunProgram(
        "playmovie", {(tova_test::StarterDataRoot() / "Music" / "Tova.wve").string(), "--frames", frames, "--every", "30", "--wav", wav});
    ASSERT_EQ(run.code, 0) << run.err;
    unsigned shown = 0, skipped = 0;
    ASSERT_EQ(std::sscanf(run.out.c_str(), "frames %u skipped %u tracks 1", &shown, &skipped), 2) << run.out;
    EXPECT_GE(shown, 150u) << "ten seconds at 15 frames a second";
    EXPECT_EQ(skipped, 0u);
    std::string error;
    // Returns the distinct colours of a written frame and appends its bytes to pixels when given.
    // An unreadable frame gives an empty set, which the checks in the loop below turn into a
    // failure.
    auto colours = [&](unsigned index, std::vector<uint8_t>* pixels) {
        char name[32];
        std::snprintf(name, sizeof name, "frame-%04u.png", index);
        const auto image = platform::ReadPngFile((std::filesystem::path(frames) / name).string(), &error);
        std::set<uint32_t> seen;
        if (!image) return seen;
        EXPECT_EQ(image->width, 640);
        EXPECT_EQ(image->height, 480);
        for (int32_t y = 0; y < image->height; ++y)
            for (int32_t x = 0; x < image->width; ++x) {
                const uint8_t* p = image->At(x, y);
                seen.insert(uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2]);
                if (pixels) pixels->insert(pixels->end(), p, p + 3);
            }
        return seen;
    };
    std::vector<uint8_t> previous;
    // The step has to match the "--every" value passed to playmovie, since files are looked up by
    // their frame number: 0, 30, 60 and so on.
    for (unsigned i = 0; i < shown; i += 30) {
        std::vector<uint8_t> pixels;
        const size_t seen = colours(i, &pixels).size();
        if (i > 0) EXPECT_GT(seen, 500u) << "frame " << i << " is a picture, not a test card";  // 0 is black
        // Previous starts empty, so a missing frame 0 fails here too: both buffers would be empty
        // and equal.
        EXPECT_NE(pixels, previous) << "frame " << i << " moves on";
        previous = std::move(pixels);
    }
    platform::WavData decoded;
    ASSERT_TRUE(platform::ReadWavFile(wav, decoded, error)) << error;
    const int16_t* s = reinterpret_cast<const int16_t*>(decoded.samples.data());
    // Counts interleaved 16-bit values, two per sample frame, not bytes; at 22050 Hz that would be
    // 44100.
    const size_t perSecond = decoded.format.samplesPerSec * 2;
    // Bytes become values, then whole seconds; a partial second at the end is dropped.
    const size_t seconds = decoded.samples.size() / 2 / perSecond;
    EXPECT_GE(seconds, 10u);
    // Each second but the last (the fade) holds the music.
    for (size_t second = 0; second + 1 < seconds; ++second) {
        double sum = 0;
        for (size_t i = second * perSecond; i < (second + 1) * perSecond; ++i) sum += double(s[i]) * s[i];
        // Mean square relative to full scale, in decibels. The tiny addend keeps the logarithm
        // finite, so pure silence reads -120. The -30 limit corresponds to an RMS of about 1036
        // out of 32768.
        const double dbfs = 10 * std::log10(sum / double(perSecond) / (32768.0 * 32768.0) + 1e-12);
        EXPECT_GT(dbfs, -30.0) << "second " << second;
    }
}

// Three chunks with 64 filler bytes each are followed by an empty end chunk. The player still
// prints its summary with all three counted as skipped, yet exits with 1 because nothing could be
// shown. A path that does not exist also exits with 1, but with a different text, so the two
// failures can be told apart.
TEST(MoviePlaymovie, UnsupportedKindsAndMissingFilesExitWithTheErrorText) {
    tova_test::ScratchDir dir;
    std::vector<uint8_t> bytes;
    for (const char* tag : {"MADk", "MADm", "MADe"}) MovieWriter::AppendChunk(bytes, tag, std::vector<uint8_t>(64, 1));
    MovieWriter::AppendChunk(bytes, "SCEl", {});
    const std::string path = (dir / "kinds.mov").string();
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    auto run = tova_test::RunProgram("playmovie", {path, "--frames", (dir / "f").string(), "--wav", (dir / "a.wav").string()});
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.out, "frames 0 skipped 3 tracks 0 audio 0\n");
    EXPECT_NE(run.err.find("unsupported video kind"), std::string::npos) << run.err;
    run = tova_test::RunProgram("playmovie", {(dir / "none.mov").string(), "--wav", (dir / "a.wav").string()});
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.err.find("cannot be opened"), std::string::npos) << run.err;
}

}  // namespace
