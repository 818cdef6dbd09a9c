// The movie player over movies from our writer: tracks, pacing clocks,
// states, looping, the sound device on the offline mixer and hostile streams.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "MovieFixtures.h"
#include "support/Eventually.h"
#include "platform/AudioMixer.h"
#include "platform/OfflineAudioSink.h"
#include "platform/Surface.h"
#include "sound/movie/Movie.h"
#include "sound/movie/MovieAudioEncoder.h"
#include "sound/movie/MovieBlockEncoder.h"
#include "sound/movie/MovieClock.h"
#include "sound/movie/MovieStream.h"

namespace {

using namespace movie_test;

// A chunk is a four-character tag, a little-endian 32-bit size that counts the 8 bytes of this
// head as well, and then the payload.
void AppendChunk(std::vector<uint8_t>& out, const char* tag, const std::vector<uint8_t>& payload) {
    MovieWriter::AppendChunk(out, tag, payload);
}

// Plays to the end on the caller's thread with the clock run by the decoder.
struct HeadlessRun {
    MovieRequest request;
    std::unique_ptr<platform::Surface> surface = platform::Surface::Create(64, 48, platform::PixelLayout::Rgb565);
    std::vector<int16_t> audio;
    // Stays null when the movie could not be opened; the movie is then never started.
    MovieRequest* opened = nullptr;
    int32_t started = 0;

    // Without the own-thread flag MovieStart() returns only when the movie has ended, so the
    // counters, error and audio can be read as soon as the object exists. The tap captures this
    // object, and the movie works on its request, so a run must not be copied or moved.
    explicit HeadlessRun(std::vector<uint8_t> bytes, uint32_t flags = kMoviePlaySound, int32_t track = 1) {
        request.flags = flags;
        request.track = track;
        request.surface = surface.get();
        request.manualClock = true;
        // The tap counts stereo frames, so each call brings two values per frame.
        request.audioTap = [this](const int16_t* s, size_t frames) { audio.insert(audio.end(), s, s + 2 * frames); };
        opened = MovieOpenBytes(std::move(bytes), &request);
        if (opened) started = MovieStart(&request);
    }
    // Closing comes before the members are destroyed, while the surface and audio vector still
    // exist. Some tests close the request themselves, so a second MovieClose() has to be harmless.
    ~HeadlessRun() { MovieClose(&request); }
};

TEST(MovieStream, ThreeAudioHeadersGiveThreeTracksAndAnUnknownTrackPlaysTheFirst) {
    const auto bytes = Encode(Source(4, {Track(0, 1, 4000), Track(7, 1, 4000), Track(10, 2, 4000)}));
    // Track 5 does not exist, so the first is taken; track 2 is taken as asked. Without the select
    // flag the requested 3 is ignored and track 1 plays.
    for (auto [requested, flags, expected] : {std::tuple{5, uint32_t(kMovieSelectTrack), 1}, std::tuple{2, uint32_t(kMovieSelectTrack), 2},
                                              std::tuple{3, 0u, 1}}) {
        MovieRequest r;
        r.flags = uint32_t(flags);
        r.track = requested;
        ASSERT_TRUE(MovieOpenBytes(bytes, &r));
        EXPECT_EQ(r.trackCount, 3);
        EXPECT_EQ(r.track, expected);
        EXPECT_TRUE(r.hasAudio);
        EXPECT_EQ(r.frameWidth, 64);
        EXPECT_EQ(r.frameHeight, 48);
        MovieClose(&r);
        // The request belongs to the caller and stays readable after closing, with its state as
        // the trace of what happened.
        EXPECT_EQ(r.state.load(), kMovieStateFreed);
    }
}

TEST(MovieStream, SelectedTrackIsTheOneDecoded) {
    auto second = Track(0, 1, 3000);
    // Halving and shifting makes this track differ from the first from its opening sample, 7
    // instead of 0, so decoding the wrong track cannot pass. Halving also leaves room for the 7
    // within 16 bits.
    for (auto& s : second.samples) s = int16_t(s / 2 + 7);
    HeadlessRun run(Encode(Source(3, {Track(0, 1, 3000), second})), kMoviePlaySound | kMovieSelectTrack, 2);
    ASSERT_TRUE(run.opened);
    ASSERT_EQ(run.audio.size(), 6000u);
    for (size_t i = 0; i < 3000; ++i) ASSERT_EQ(run.audio[2 * i], second.samples[i]) << i;
}

TEST(MovieClock, DevicelessClockMovesTheStreamsRateEveryTenMs) {
    MovieDevicelessClock clock(22050);
    // A tick is 10 ms of 16-bit stereo: 22050 * 4 / 100 = 882 bytes.
    EXPECT_EQ(clock.BytesPerTick(), 882u);
    for (int i = 0; i < 10; ++i) clock.Tick();
    EXPECT_EQ(clock.Position(), 8820u);
    for (int i = 0; i < 40; ++i) clock.Tick();
    // The position wraps at 32768 like the play position in a ring buffer: 50 ticks make 44100
    // bytes, which reads as 11332.
    EXPECT_EQ(clock.Position(), 882u * 50 % 32768);
    EXPECT_EQ(MovieDevicelessClock(44100).BytesPerTick(), 1764u);
    EXPECT_EQ(MovieDevicelessClock(11025).BytesPerTick(), 441u);
}

TEST(MoviePlayer, HeadlessPlayShowsEveryFrameAndFeedsThePcmExactly) {
    // At 15 frames a second, 22050 / 15 = 1470 samples belong to each frame, so 24 frames need
    // 35280 samples and sound and pictures end together. The other tests use the same 1470.
    const auto source = Source(24, {Track(0, 1, 22050 * 24 / 15)});
    HeadlessRun run(Encode(source));
    ASSERT_TRUE(run.opened);
    // A return of 1 means the movie played to its end inside the call; with a thread of its own
    // MovieStart() returns 0.
    EXPECT_EQ(run.started, 1);
    EXPECT_EQ(run.request.framesShown.load(), 24u);
    EXPECT_EQ(run.request.framesSkipped.load(), 0u);
    EXPECT_EQ(run.request.error.load(), kMovieErrorNone);
    EXPECT_EQ(run.request.state.load(), kMovieStateFinished);
    const auto& pcm = source.tracks[0].samples;
    ASSERT_EQ(run.audio.size(), pcm.size() * 2);
    // This compares the right side of the stereo output; the track selection test compares the
    // left.
    for (size_t i = 0; i < pcm.size(); ++i) ASSERT_EQ(run.audio[2 * i + 1], pcm[i]) << i;
    // The surface holds the last frame through the palette.
    uint8_t* bits = nullptr;
    int32_t pitch = 0;
    ASSERT_TRUE(run.surface->Lock(&bits, &pitch));
    const auto last = source.frames.back();
    // Pixel (30, 10) lies in the striped background, index (3 + 1) % 4 = 0, so the surface must
    // hold palette entry 0 packed as 565. The pitch is in bytes, so the row is found before the
    // cast to 16-bit pixels.
    const auto& c = source.palette[last[10 * 64 + 30]];
    EXPECT_EQ(reinterpret_cast<uint16_t*>(bits + 10 * pitch)[30],
              platform::PackRgb(platform::PixelLayout::Rgb565, c[0], c[1], c[2]));
    run.surface->Unlock();
    MovieClose(&run.request);
    // Stopping a closed request reports -1.
    EXPECT_EQ(MovieStop(&run.request), -1);
}

// With the memory-buffers flag each frame goes into the request's buffer as
// RGB, palette and block frames alike, and the surface is left alone.
TEST(MoviePlayer, MemoryBuffersTakeEachFrameAndNoSurfaceIsTouched) {
    MovieSource blocks;
    blocks.width = 64;
    blocks.height = 48;
    blocks.videoKind = 3;
    std::vector<std::vector<uint8_t>> expected;
    for (int i = 0; i < 3; ++i) {
        std::vector<uint8_t> rgb(64 * 48 * 3);
        for (size_t p = 0; p < rgb.size(); ++p) rgb[p] = uint8_t((p / 3 % 64) * 4 + i * 20 + (p % 3) * 30);
        // The block codec is lossy, so the expected picture is the encoder's reconstruction and
        // not the input. It is made with the quality the movie itself carries, and before the
        // input is moved away on the next line.
        expected.push_back(MovieBlockEncoder::Encode(3, blocks.quality, 64, 48, rgb.data()).reconstruction);
        blocks.rgbFrames.push_back(std::move(rgb));
    }
    const MovieSource palette = Source(3);
    // Palette frames are lossless, so their expected RGB is each index looked up in the source
    // palette.
    for (size_t f = 0; f < palette.frames.size(); ++f) {
        std::vector<uint8_t> rgb;
        for (uint8_t index : palette.frames[f]) rgb.insert(rgb.end(), palette.palette[index].begin(), palette.palette[index].end());
        expected.push_back(std::move(rgb));
    }
    std::vector<std::vector<uint8_t>> seen;
    for (const MovieSource* source : {static_cast<const MovieSource*>(&blocks), &palette}) {
        MovieRequest request;
        auto surface = platform::Surface::Create(64, 48, platform::PixelLayout::Rgb565);
        // The marker value fills the whole surface, so a frame drawn there by mistake would show
        // at the pixel checked below.
        surface->Fill(nullptr, 0x1234);
        request.flags = kMovieMemoryBuffers | kMovieFrameCallback;
        request.surface = surface.get();
        request.manualClock = true;
        // Each frame is copied out during the callback, since the request has one buffer for all
        // frames. Returning 0 lets the movie go on.
        request.frameCallback = [&](MovieRequest& r) {
            seen.push_back(r.memoryFrame);
            return 0;
        };
        ASSERT_TRUE(MovieOpenBytes(Encode(*source), &request));
        ASSERT_EQ(MovieStart(&request), 1);
        EXPECT_EQ(request.framesShown.load(), 3u);
        EXPECT_EQ(surface->Pixel16(10, 10), 0x1234) << "the surface is left alone";
        MovieClose(&request);
    }
    // Three block frames and then three palette frames, in playing order.
    EXPECT_EQ(seen, expected);
}

TEST(MoviePlayer, StatesRunInOrderThroughOpenStartStopAndClose) {
    MovieRequest r;
    // Looping keeps the movie from ending by itself, so the playing checks below do not race with
    // its thread.
    r.flags = kMovieOwnThread | kMovieLoop;
    EXPECT_FALSE(MovieIsPlaying(&r));
    EXPECT_EQ(MovieStop(&r), -1);
    ASSERT_TRUE(MovieOpenBytes(Encode(Source(6, {Track(0, 1, 8000)})), &r));
    EXPECT_EQ(r.state.load(), kMovieStateOpened);
    EXPECT_EQ(MovieStart(&r), 0);
    const int32_t running = r.state.load();
    EXPECT_TRUE(running == kMovieStatePlaying) << running;
    EXPECT_TRUE(MovieIsPlaying(&r));
    // The state is written directly to stand for a pause. A paused movie still counts as playing
    // and can still be stopped.
    r.state.store(kMovieStatePaused);
    EXPECT_TRUE(MovieIsPlaying(&r));
    EXPECT_EQ(MovieStop(&r), 0);
    EXPECT_EQ(r.state.load(), kMovieStateFinished);
    EXPECT_FALSE(MovieIsPlaying(&r));
    EXPECT_EQ(MovieStop(&r), -1);
    MovieClose(&r);
    EXPECT_EQ(r.state.load(), kMovieStateFreed);
    EXPECT_EQ(r.context, nullptr);
}

// MovieOpenAndStart() leaves the cleanup to the movie's own thread, so the test never calls
// MovieClose(). The request is still written from that thread and must outlive the movie, which is
// why the test waits for it to end before reading the results.
TEST(MoviePlayer, SelfFreeingMovieEndsInStateSevenAndStopAfterwardsFails) {
    MovieRequest r;
    r.flags = kMovieOwnThread;
    r.manualClock = true;
    const auto bytes = Encode(Source(5));
    const std::string path = ::testing::TempDir() + "movie-self-freeing.mov";
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_TRUE(f);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    ASSERT_TRUE(MovieOpenAndStart(path.c_str(), &r));
    EXPECT_TRUE(support::Eventually([&] { return !MovieIsPlaying(&r); }));
    EXPECT_EQ(r.state.load(), kMovieStateFreed);
    EXPECT_EQ(r.framesShown.load(), 5u);
    EXPECT_EQ(MovieStop(&r), -1);
    std::remove(path.c_str());
    // A failed open returns false but still leaves its error in the request, from which the text
    // is looked up.
    MovieRequest missing;
    EXPECT_FALSE(MovieOpenAndStart((path + ".none").c_str(), &missing));
    EXPECT_STREQ(MovieErrorText(missing.error.load()), "the movie file cannot be opened");
}

TEST(MoviePlayer, LoopRestartsAtTheFirstAudioChunk) {
    const auto source = Source(6, {Track(0, 1, 6 * 1470)});
    MovieRequest r;
    std::vector<int16_t> audio;
    r.flags = kMoviePlaySound | kMovieLoop | kMovieFrameCallback;
    r.manualClock = true;
    // A nonzero return ends the movie. Start runs on this thread and the movie loops, so without
    // it the call would not return. The count already includes the frame being shown, so the movie
    // stops at exactly 20: three passes of 6 frames and 2 more.
    r.frameCallback = [](MovieRequest& req) { return req.framesShown.load() >= 20 ? 1 : 0; };
    r.audioTap = [&](const int16_t* s, size_t frames) { audio.insert(audio.end(), s, s + 2 * frames); };
    ASSERT_TRUE(MovieOpenBytes(Encode(source), &r));
    EXPECT_EQ(MovieStart(&r), 1);
    EXPECT_EQ(r.framesShown.load(), 20u);
    // One pass is 6 * 1470 = 8820 mono samples, or 17640 values in the stereo tap, so the second
    // pass begins at index 17640.
    const auto& pcm = source.tracks[0].samples;
    ASSERT_GT(audio.size(), pcm.size() * 2 + 100);
    // After one pass the sound starts over from its first chunk.
    for (size_t i = 0; i < 100; ++i) ASSERT_EQ(audio[pcm.size() * 2 + 2 * i], pcm[i]) << i;
    MovieClose(&r);
}

TEST(MoviePlayer, SoundPlaysAsALoopingVoiceOnTheMixer) {
    platform::AudioMixer mixer;
    platform::OfflineAudioSink sink(mixer, 10);
    // The track holds 17640 samples, 0.8 seconds of sound, or about 80 steps of the sink.
    const auto source = Source(12, {Track(7, 1, 12 * 1470)});
    MovieRequest r;
    r.flags = kMoviePlaySound | kMovieOwnThread;
    r.mixer = &mixer;
    ASSERT_TRUE(MovieOpenBytes(Encode(source), &r));
    ASSERT_EQ(MovieStart(&r), 0);
    size_t voices = 0;
    // The sound clock runs about five times faster than real time, however
    // slowly the movie's thread is scheduled: late frames are skipped.
    EXPECT_TRUE(support::Eventually([&] {
        // The voice exists only during play, so the largest count is kept along the way; by the
        // end the mixer must have none left.
        voices = std::max(voices, mixer.VoiceCount());
        if (!MovieIsPlaying(&r)) return true;
        sink.Advance(10);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return false;
    }));
    // How many frames are late depends on scheduling, so only the sum of shown and skipped frames
    // is fixed.
    EXPECT_EQ(r.framesShown.load() + r.framesSkipped.load(), 12u);
    EXPECT_EQ(voices, 1u);
    EXPECT_EQ(mixer.VoiceCount(), 0u);
    // A sine with a peak of 10000 has a mean square of about 5.0e7, so the limit of 1.0e6 leaves
    // ample room for silence around the sound.
    double energy = 0;
    for (int16_t s : sink.Captured()) energy += double(s) * s;
    EXPECT_GT(energy / double(sink.Captured().size()), 1.0e6);  // the sine, not silence
    MovieClose(&r);
}

TEST(MoviePlayer, ReversedTagsAndCompression7And10Play) {
    for (int compression : {7, 10}) {
        auto bytes = Encode(Source(4, {Track(compression, 2, 4 * 1470)}));
        // Reverse every tag.
        for (size_t at = 0; at + 8 <= bytes.size();) {
            std::reverse(bytes.begin() + at, bytes.begin() + at + 4);
            // The size bytes keep their order and include the 8-byte head, so adding the size
            // leads straight to the next tag.
            at += bytes[at + 4] | bytes[at + 5] << 8 | bytes[at + 6] << 16 | size_t(bytes[at + 7]) << 24;
        }
        HeadlessRun run(bytes);
        ASSERT_TRUE(run.opened);
        EXPECT_EQ(run.request.framesShown.load(), 4u);
        // 4 * 1470 is a whole number of the predictive code's groups of 28.
        EXPECT_EQ(run.audio.size(), 4u * 1470 * 2) << compression;
    }
}

TEST(MoviePlayer, HostileStreamsEndWithAnErrorOrSkippedFrames) {
    const auto good = Encode(Source(3, {Track(0, 1, 3 * 1470)}));
    std::vector<uint8_t> pastEnd = good;
    // The end chunk is a bare 8-byte head, and this is the low byte of its size, which goes from 8
    // to 255. The three frames before it are still shown.
    pastEnd[pastEnd.size() - 8 + 4] = 0xFF;  // the end chunk claims more than there is
    std::vector<uint8_t> unknown;
    AppendChunk(unknown, "TGVk", MovieWriter::EncodeKeyFrame(4, 4, Palette16(), std::vector<uint8_t>(16, 1).data()));
    AppendChunk(unknown, "XXXX", {1, 2, 3});
    std::vector<uint8_t> onlyOtherKinds;
    for (const char* tag : {"MUVf", "UV2f", "MADk", "MADm", "MADe", "pQGT"})
        AppendChunk(onlyOtherKinds, tag, std::vector<uint8_t>(40, 3));
    // A size of 4 is less than the head itself, so this stream is refused on opening, unlike the
    // others in the table.
    std::vector<uint8_t> tinySize = {'T', 'G', 'V', 'k', 4, 0, 0, 0};
    std::vector<uint8_t> oversize;
    AppendChunk(oversize, "TGVk", MovieWriter::EncodeKeyFrame(4, 4, Palette16(), std::vector<uint8_t>(16, 1).data()));
    // The payload is 16 bytes larger than the whole video ring, so it can never fit. It is passed
    // over without an error and without counting as a skipped frame.
    AppendChunk(oversize, "TGVf", std::vector<uint8_t>(MovieStream::kVideoRingBytes + 16, 0));
    AppendChunk(oversize, "SCEl", {});
    // One sound chunk has no payload at all and the other a count of zero. Neither may stall the
    // movie, and running out of chunks without an end chunk is not an error.
    std::vector<uint8_t> emptyAudio;
    AppendChunk(emptyAudio, "SCHl", MovieAudioEncoder(MovieAudioFormat{}).Header());
    AppendChunk(emptyAudio, "TGVk", MovieWriter::EncodeKeyFrame(4, 4, Palette16(), std::vector<uint8_t>(16, 1).data()));
    AppendChunk(emptyAudio, "SCDl", {});
    AppendChunk(emptyAudio, "SCDl", {0, 0, 0, 0});
    std::vector<uint8_t> badHeader;
    // The last entry announces 9 bytes of value and none follow. The damaged picture after it is
    // what sets the error.
    AppendChunk(badHeader, "SCHl", {'P', 'T', 0, 0, 0xFD, 0x84, 9});
    AppendChunk(badHeader, "TGVk", std::vector<uint8_t>(30, 0xFF));
    AppendChunk(badHeader, "SCDl", std::vector<uint8_t>(100, 0xFF));

    struct Case {
        const char* what;
        // The table refers to the vectors above without copying them, while each run takes its own
        // copy of the bytes.
        const std::vector<uint8_t>& bytes;
        bool opens;
        int32_t error;
        uint32_t shown;
        uint32_t skipped;
    } cases[] = {
        {"chunk past the end", pastEnd, true, kMovieErrorBadChunk, 3, 0},
        {"unknown tag", unknown, true, kMovieErrorUnknownChunk, 1, 0},
        {"only kinds without a decoder", onlyOtherKinds, true, kMovieErrorUnsupportedKind, 0, 6},
        {"size below the head", tinySize, false, kMovieErrorBadChunk, 0, 0},
        {"video payload larger than the ring", oversize, true, kMovieErrorNone, 1, 0},
        {"audio chunks of no samples", emptyAudio, true, kMovieErrorNone, 1, 0},
        {"damaged header and frame", badHeader, true, kMovieErrorBadFrame, 0, 1},
    };
    for (const Case& c : cases) {
        HeadlessRun run(c.bytes);
        EXPECT_EQ(run.opened != nullptr, c.opens) << c.what;
        EXPECT_EQ(run.request.error.load(), c.error) << c.what;
        EXPECT_EQ(run.request.framesShown.load(), c.shown) << c.what;
        EXPECT_EQ(run.request.framesSkipped.load(), c.skipped) << c.what;
        MovieClose(&run.request);
    }
    EXPECT_STREQ(MovieErrorText(kMovieErrorUnsupportedKind), "unsupported video kind");
    // With no bytes there is no chunk to judge, so the error is that this is not a movie, not a
    // bad chunk.
    MovieRequest empty;
    EXPECT_FALSE(MovieOpenBytes({}, &empty));
    EXPECT_EQ(empty.error.load(), kMovieErrorNotAMovie);
}

}  // namespace

#include "platform/Presenter.h"
#include "sound/movie/MoviePlayer.h"
#include "platform/PngFile.h"
#include "ui/graphics/cGZScreenBuffer.h"

namespace {

// Plays a file through the whole chain: MoviePlayer draws into the screen buffer, Present() brings
// that to the presenter, and the grabbed picture is checked. The sink must be advanced by hand, as
// it drives the mixer and with it the movie's clock.
TEST(MoviePlayer, GraphicSystemsPlayerDrawsDoubledIntoTheScreenBufferWithSound) {
    auto presenter = platform::HeadlessPresenter::Create(160, 120, platform::PixelLayout::Rgb565);
    cGZScreenBuffer screen;
    screen.SetPrimaryPresenter(presenter.get());
    ASSERT_TRUE(screen.InitScreen(160, 120, 1, 7, 16, nullptr, 1, 0, false));
    platform::AudioMixer mixer;
    platform::OfflineAudioSink sink(mixer, 10);
    const auto bytes = Encode(Source(6, {Track(10, 2, 6 * 1470)}));
    const std::string path = ::testing::TempDir() + "movie-player.mov";
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_TRUE(f);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    {
        // The inner block destroys the player before the screen is shut down and the mixer goes
        // away, as it was given pointers to both.
        MoviePlayer player(&screen, &mixer);
        cGZMovieParams params;
        params.width = 64;
        params.height = 48;
        params.doubleWidth = params.doubleHeight = true;
        params.sound = true;
        params.x = 16;
        params.y = 12;
        ASSERT_TRUE(player.OpenAndStart(path.c_str(), params));
        EXPECT_TRUE(support::Eventually([&] {
            if (player.HasEnded()) return true;
            sink.Advance(10);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return false;
        }));
        EXPECT_EQ(player.Request().framesShown.load() + player.Request().framesSkipped.load(), 6u);
        EXPECT_TRUE(player.Present());
        player.Stop();
    }
    // Frames late on the audio clock are dropped, so only the still parts of
    // the picture are certain: its corners, doubled, at the offsets.
    auto shown = presenter->Grab();
    ASSERT_TRUE(shown);
    const platform::Image image = platform::ImageFromSurface(*shown);
    const auto picture = Picture(64, 48, 0);
    const auto palette = Palette16();
    // An index of -1 stands for black, the surface outside the movie. Colours are packed to 565
    // and unpacked again because the surface loses the low bits, so the palette's own values would
    // not match.
    auto expectPixel = [&](int32_t x, int32_t y, int32_t index) {
        uint8_t r = 0, g = 0, b = 0;
        if (index >= 0)
            platform::UnpackRgb(platform::PixelLayout::Rgb565,
                                platform::PackRgb(platform::PixelLayout::Rgb565, palette[index][0], palette[index][1],
                                                  palette[index][2]),
                                r, g, b);
        const uint8_t* p = image.At(x, y);
        EXPECT_TRUE(p[0] == r && p[1] == g && p[2] == b) << x << "," << y;
    };
    // The 64 x 48 picture doubled is 128 x 96 and covers (16, 12) up to, but not including, (144,
    // 108). Source pixel (0, 0) therefore fills (16, 12) to (17, 13), and the last one, (63, 47),
    // ends at (143, 107). The box never reaches either corner pixel in these six frames.
    expectPixel(16, 12, picture[0]);
    expectPixel(17, 13, picture[0]);
    expectPixel(143, 107, picture[47 * 64 + 63]);
    // These three points lie one pixel outside the left, right and bottom edges, so a picture
    // drawn too large or in the wrong place is caught.
    expectPixel(15, 12, -1);
    expectPixel(144, 107, -1);
    expectPixel(143, 108, -1);
    screen.Shutdown();
    std::remove(path.c_str());
}

}  // namespace
