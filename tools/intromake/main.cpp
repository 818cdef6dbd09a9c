// intromake --data ROOT --pictures DIR --out FILE SCENES: makes the intro
// movie from the scenes' description, the pictures the game drew into DIR
// and the music in the data root; prints "intro <frames> frames <seconds> s
// <bytes> bytes". Exit 1 with the reason when anything cannot be read or
// written.
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>

#include "platform/AtomicFile.h"
#include "platform/FileDoor.h"
#include "platform/ProgramHelp.h"
#include "platform/WavFile.h"
#include "tools/intromake/IntroScenes.h"

namespace {

constexpr const char* kIntromakeUsageText = "usage: intromake --data ROOT --pictures DIR --out FILE SCENES\n";

int IntromakeFail(const std::string& why) {
    std::fprintf(stderr, "intromake: %s\n", why.c_str());
    return 1;
}

// The music as 16-bit samples of one channel (stereo is mixed down).
bool IntromakeMusic(const std::filesystem::path& path, std::vector<int16_t>& out, int32_t& rate, std::string& error) {
    platform::WavData wav;
    if (!platform::ReadWavFile(path, wav, error)) return false;
    // This has to come before the cast below, which reads the bytes as 16-bit samples.
    if (wav.format.bitsPerSample != 16) {
        error = path.string() + ": the music must be 16-bit";
        return false;
    }
    const size_t channels = wav.format.channels;
    // Two bytes per sample and one sample per channel: 400 bytes of stereo make 100 frames. Bytes
    // that do not fill a whole frame are dropped.
    const size_t frames = wav.samples.size() / 2 / channels;
    const int16_t* s = reinterpret_cast<const int16_t*>(wav.samples.data());
    out.resize(frames);
    for (size_t i = 0; i < frames; ++i) {
        // The sum needs more than 16 bits: two channels at 30000 add up to 60000 before the
        // division brings them back to 30000.
        int32_t sum = 0;
        for (size_t c = 0; c < channels; ++c) sum += s[i * channels + c];
        // The channel count is cast to a signed type because dividing by a size_t would turn a
        // negative sum into a huge positive number.
        out[i] = int16_t(sum / int32_t(channels));
    }
    rate = int32_t(wav.format.samplesPerSec);
    return true;
}

}  // namespace

// Reads every input and builds the whole movie in memory before touching the output, so a bad
// scene, picture or music file leaves an existing movie as it was. A bad command line exits with
// 2, a failure in the work itself with 1.
int main(int argc, char** argv) {
    if (platform::AsksForHelp(argc, argv)) return platform::PrintHelp(kIntromakeUsageText);
    std::string data, pictures, out, scenes;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option that comes last without its value fails these tests and, starting with a dash,
        // ends in the usage text. So does a second scenes file.
        if (arg == "--data" && i + 1 < argc)
            data = argv[++i];
        else if (arg == "--pictures" && i + 1 < argc)
            pictures = argv[++i];
        else if (arg == "--out" && i + 1 < argc)
            out = argv[++i];
        else if (scenes.empty() && !arg.empty() && arg[0] != '-')
            scenes = arg;
        else {
            std::fputs(kIntromakeUsageText, stderr);
            return 2;
        }
    }
    if (data.empty() || pictures.empty() || out.empty() || scenes.empty()) {
        std::fputs(kIntromakeUsageText, stderr);
        return 2;
    }
    std::string text, refusal;
    if (!platform::ReadWholeFile(scenes, text, &refusal))
        return IntromakeFail(refusal.empty() ? scenes + ": cannot be read" : refusal);
    IntroDescription intro;
    std::string error;
    // Only the file's name is passed, without its folders, for use in the error messages.
    if (!ParseIntroScenes(std::filesystem::path(scenes).filename().string(), text, intro, error))
        return IntromakeFail(error);
    std::vector<platform::Image> images;
    // The renderer finds a scene's picture by the scene's index, so the images must stay in scene
    // order with one for each scene. A picture named by two scenes is therefore read twice.
    for (const IntroScene& scene : intro.scenes) {
        const std::string path = (std::filesystem::path(pictures) / scene.picture).string();
        std::optional<platform::Image> image = platform::ReadPngFile(path, &error);
        if (!image) return IntromakeFail(path + ": " + error);
        images.push_back(std::move(*image));
    }
    std::vector<int16_t> music;
    int32_t rate = 22050;
    if (!IntromakeMusic(std::filesystem::path(data) / intro.music, music, rate, error)) return IntromakeFail(error);
    const MovieSource source = MakeIntroSource(intro, images, music, rate);
    std::vector<uint8_t> bytes;
    if (!MovieWriter::Write(source, bytes, error)) return IntromakeFail(error);
    std::error_code ec;
    // The error code keeps this from throwing and is not examined: a plain file name has no parent
    // folder to make, and a folder that is really missing makes the save below fail with its own
    // reason.
    std::filesystem::create_directories(std::filesystem::path(out).parent_path(), ec);
    if (!platform::SaveFileAtomically(out, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                                      &error))
        return IntromakeFail(error);
    std::printf("intro %zu frames %.1f s %zu bytes\n", source.rgbFrames.size(),
                double(source.rgbFrames.size()) / intro.rate, bytes.size());
    return 0;
}
