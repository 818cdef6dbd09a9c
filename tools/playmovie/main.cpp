// playmovie FILE --frames DIR [--every N] --wav OUT.wav: decodes a movie
// headless at full speed on the device-less clock, writes each shown frame
// (or every Nth: frames 0, N, 2N...) as DIR/frame-NNNN.png and the decoded
// sound as OUT.wav, and prints
// "frames <shown> skipped <n> tracks <t> audio <bytes>".
// playmovie FILE: plays it in the game's window with sound.
// A stream that fails prints the player's error text and exits 1.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/PngFile.h"
#include "platform/Surface.h"
#include "platform/WavFile.h"
#include "sound/movie/Movie.h"
#include "tools/playmovie/PlayMovieWindow.h"
#include "platform/ProgramHelp.h"

namespace {

constexpr const char* kPlayMovieUsageText =
    "usage: playmovie FILE [--frames DIR [--every N] --wav OUT.wav]\n";

// Exit code 2 keeps a wrong command line apart from a movie that failed, which gives 1.
int PlayMovieUsage() {
    std::fputs(kPlayMovieUsageText, stderr);
    return 2;
}

// Sound is gathered in memory through the tap and pictures are written from the frame callback,
// both while MovieStart runs; the WAV file follows once the movie is closed. The value of every is
// a divisor here, so it must be at least 1, which main checks.
int PlayMovieHeadless(const std::string& file, const std::string& frames, uint32_t every, const std::string& wav) {
    MovieRequest request;
    request.flags = kMoviePlaySound | kMovieFrameCallback;
    request.manualClock = true;
    std::vector<int16_t> audio;
    // The tap counts sample pairs, so 100 of them append 200 values.
    request.audioTap = [&audio](const int16_t* s, size_t count) { audio.insert(audio.end(), s, s + 2 * count); };
    if (!MovieOpen(file.c_str(), &request)) {
        std::fprintf(stderr, "playmovie: %s: %s\n", file.c_str(), MovieErrorText(request.error.load()));
        return 1;
    }
    std::unique_ptr<platform::Surface> surface;
    if (request.frameWidth > 0 && request.frameHeight > 0)
        surface = platform::Surface::Create(request.frameWidth, request.frameHeight, platform::PixelLayout::Rgb565);
    // Stays null when the movie gives no frame size; the callback tests for that before it saves a
    // picture.
    request.surface = surface.get();
    if (!frames.empty()) std::filesystem::create_directories(frames);
    uint32_t written = 0;
    bool writeFailed = false;
    request.frameCallback = [&](MovieRequest& r) {
        // An unchanged count means no new frame since the last call, so the same picture is not
        // saved twice.
        if (frames.empty() || !surface || r.framesShown.load() == written) return 0;
        written = r.framesShown.load();
        // The count starts at 1 and file numbers at 0: with every = 3, counts 1, 4 and 7 pass and
        // give frame-0000, frame-0003 and frame-0006.
        if ((written - 1) % every != 0) return 0;
        char name[32];
        std::snprintf(name, sizeof name, "frame-%04u.png", written - 1);
        std::string error;
        if (!platform::WritePngFile((std::filesystem::path(frames) / name).string(), platform::ImageFromSurface(*surface),
                                    &error)) {
            std::fprintf(stderr, "playmovie: %s\n", error.c_str());
            // Remembered for the exit code, which otherwise depends on the request's error and the
            // WAV file.
            writeFailed = true;
            return 1;
        }
        return 0;
    };
    MovieStart(&request);
    const int32_t error = request.error.load();
    std::printf("frames %u skipped %u tracks %d audio %zu\n", request.framesShown.load(), request.framesSkipped.load(),
                request.trackCount, audio.size() * 2);
    MovieClose(&request);
    // Written before the movie's error is looked at, so sound decoded up to a failure is still
    // kept.
    if (!wav.empty()) {
        std::string message;
        // A rate outside 100 to 100000, such as 0, is replaced by 22050 for the WAV format.
        const int32_t rate = request.audioRate >= 100 && request.audioRate <= 100000 ? request.audioRate : 22050;
        if (!platform::WriteWavFile(wav, platform::PcmFormat::Make(2, uint32_t(rate), 16),
                                    reinterpret_cast<const uint8_t*>(audio.data()), audio.size() * 2, message)) {
            std::fprintf(stderr, "playmovie: %s\n", message.c_str());
            return 1;
        }
    }
    if (error != kMovieErrorNone) {
        std::fprintf(stderr, "playmovie: %s: %s\n", file.c_str(), MovieErrorText(error));
        return 1;
    }
    return writeFailed ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (platform::AsksForHelp(argc, argv)) return platform::PrintHelp(kPlayMovieUsageText);
    std::string file, frames, wav;
    uint32_t every = 1;
    // An option that comes last without its value fails its own test and ends in the usage text,
    // as does a second file name.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--frames" && i + 1 < argc)
            frames = argv[++i];
        else if (arg == "--every" && i + 1 < argc) {
            const long n = std::strtol(argv[++i], nullptr, 10);
            // Text that is not a number reads as 0 and is refused here too.
            if (n < 1 || n > 100000) return PlayMovieUsage();
            every = uint32_t(n);
        }
        else if (arg == "--wav" && i + 1 < argc)
            wav = argv[++i];
        else if (file.empty() && !arg.empty() && arg[0] != '-')
            file = arg;
        else
            return PlayMovieUsage();
    }
    if (file.empty()) return PlayMovieUsage();
    // Either output option alone is enough to choose the headless mode.
    if (frames.empty() && wav.empty()) return PlayMovieInWindow(file);
    return PlayMovieHeadless(file, frames, every, wav);
}
