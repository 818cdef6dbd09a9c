/*
 * Turns the text description of an intro into a finished movie source. Parsing fills an
 * IntroDescription and rejects values outside its limits, and the later steps divide by the rate,
 * the width and each scene's length without checking them again. Each output frame is summed in
 * doubles from one or two scenes, then dimmed and rounded to bytes just once. The movie source
 * gathers those frames in time order and adds one music track whose length follows from the frame
 * count.
 */
#include "tools/intromake/IntroScenes.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "sound/movie/MovieAudio.h"
#include "tools/contentc/KeywordLines.h"

// Keywords that are absent keep the defaults already in out, but at least one scene and a music
// line are required. Since out is filled line by line, a failed parse can leave it partly changed.
bool ParseIntroScenes(const std::string& name, const std::string& text, IntroDescription& out, std::string& error) {
    int number = 0;
    const bool read = ForEachKeywordLine(name, text, number, error, [&](const std::string& key, std::istringstream& words) {
        bool ok = true;
        if (key == "size") {
            ok = static_cast<bool>(words >> out.width >> out.height) && out.width >= 16 && out.height >= 16 &&
                 out.width <= 1024 && out.height <= 768;
        } else if (key == "rate") {
            ok = static_cast<bool>(words >> out.rate) && out.rate >= 1 && out.rate <= 30;
        } else if (key == "quality") {
            ok = static_cast<bool>(words >> out.quality) && out.quality >= 0 && out.quality <= 100;
        } else if (key == "fade") {
            // Zero is allowed and turns off both the melting and the rise from black, so the
            // renderer tests for it before dividing by fade.
            ok = static_cast<bool>(words >> out.fade) && out.fade >= 0 && out.fade <= 5;
        } else if (key == "music") {
            // The path is later joined to the data root. A leading slash would make the join drop
            // the root, and ".." could climb out of it, so both are refused.
            ok = ReadSourceWord(words, out.music) && out.music.find("..") == std::string::npos && out.music[0] != '/';
        } else if (key == "scene") {
            IntroScene scene;
            ok = ReadSourceWord(words, scene.picture) && scene.picture.find('/') == std::string::npos &&
                 static_cast<bool>(words >> scene.seconds) && scene.seconds > 0 && scene.seconds <= 60;
            // Once a word fails to read, ok stays false and the rest of the line is skipped.
            for (double& v : scene.from) ok = ok && static_cast<bool>(words >> v);
            for (double& v : scene.to) ok = ok && static_cast<bool>(words >> v);
            // Both ends being at least 1 wide keeps every width between them at least 1 too.
            ok = ok && scene.from[2] >= 1 && scene.to[2] >= 1;
            if (ok) out.scenes.push_back(scene);
        } else {
            return KeywordResult::kUnknown;
        }
        return ok ? KeywordResult::kTaken : KeywordResult::kBadValue;
    });
    if (!read) return false;
    if (out.scenes.empty()) return SourceLineFail(error, name, number, "no 'scene' line");
    if (out.music.empty()) return SourceLineFail(error, name, number, "no 'music' line");
    return true;
}

namespace {

// The picture seen through the scene's frame at its own time u, added into
// `rgb` with the weight w.
void AddSceneFrame(const IntroDescription& intro, const IntroScene& scene, const platform::Image& picture, double u,
                   double w, std::vector<double>& rgb) {
    const double s = std::clamp(u / scene.seconds, 0.0, 1.0);
    // A quarter of the way through, s = 0.25 gives 0.0625 * 2.5 = 0.15625, so a centre moving from
    // 400 to 380 has only reached 396.875.
    const double ease = s * s * (3 - 2 * s);  // starts and stops gently
    double at[3];
    for (int i = 0; i < 3; ++i) at[i] = scene.from[i] + (scene.to[i] - scene.from[i]) * ease;
    // The height follows the movie's shape: a frame 760 wide in a 640 by 480 movie is 570 high.
    const double frameW = at[2], frameH = at[2] * intro.height / intro.width;
    const double left = at[0] - frameW / 2, top = at[1] - frameH / 2;
    // Coordinates outside the picture take the nearest edge pixel, so a frame may hang over the
    // border, and the right and bottom neighbours below need no check of their own.
    auto texel = [&](int32_t x, int32_t y, int c) {
        x = std::clamp(x, 0, picture.width - 1);
        y = std::clamp(y, 0, picture.height - 1);
        return double(picture.At(x, y)[c]);
    };
    for (int32_t y = 0; y < intro.height; ++y) {
        // Sampling goes from pixel centre to pixel centre. With a frame as large as the movie and
        // top at 0, row 0 lands exactly on row 0; with a frame twice as large it lands on 0.5, an
        // even mix of rows 0 and 1.
        const double sy = top + (y + 0.5) * frameH / intro.height - 0.5;
        const int32_t y0 = int32_t(std::floor(sy));
        const double fy = sy - y0;
        for (int32_t x = 0; x < intro.width; ++x) {
            const double sx = left + (x + 0.5) * frameW / intro.width - 0.5;
            const int32_t x0 = int32_t(std::floor(sx));
            const double fx = sx - x0;
            for (int c = 0; c < 3; ++c) {
                const double top2 = texel(x0, y0, c) * (1 - fx) + texel(x0 + 1, y0, c) * fx;
                const double bottom = texel(x0, y0 + 1, c) * (1 - fx) + texel(x0 + 1, y0 + 1, c) * fx;
                rgb[(size_t(y) * intro.width + x) * 3 + size_t(c)] += w * (top2 * (1 - fy) + bottom * fy);
            }
        }
    }
}

double IntroSeconds(const IntroDescription& intro) {
    double total = 0;
    for (const IntroScene& s : intro.scenes) total += s.seconds;
    return total;
}

}  // namespace

std::vector<uint8_t> RenderIntroFrame(const IntroDescription& intro, const std::vector<platform::Image>& pictures,
                                      double t) {
    std::vector<double> sum;
    return RenderIntroFrame(intro, pictures, t, sum);
}

std::vector<uint8_t> RenderIntroFrame(const IntroDescription& intro, const std::vector<platform::Image>& pictures,
                                      double t, std::vector<double>& sum) {
    // assign clears the last frame's values but keeps the capacity, so passing the same vector
    // again avoids a new allocation.
    sum.assign(size_t(intro.width) * intro.height * 3, 0.0);
    double start = 0;
    for (size_t i = 0; i < intro.scenes.size(); ++i) {
        const IntroScene& scene = intro.scenes[i];
        const double u = t - start;
        start += scene.seconds;
        // A scene owns its start but not its end, so a time on the boundary belongs to the next
        // one. A time past the last scene matches none and gives a black frame.
        if (u < 0 || u >= scene.seconds) continue;
        // The last `fade` seconds of a scene melt into the next one's start.
        const bool melts = i + 1 < intro.scenes.size() && intro.fade > 0 && u > scene.seconds - intro.fade;
        // With 3.5 seconds and a fade of 0.8 the melt begins after 2.7, and at u = 3.1 both
        // pictures weigh one half. The next scene is held at its own time 0, where it then begins,
        // so the change of scene has no jump.
        const double next = melts ? (u - (scene.seconds - intro.fade)) / intro.fade : 0.0;
        AddSceneFrame(intro, scene, pictures[i], u, 1.0 - next, sum);
        if (melts) AddSceneFrame(intro, intro.scenes[i + 1], pictures[i + 1], 0.0, next, sum);
        break;
    }
    // The first picture rises out of black.
    const double light = intro.fade > 0 ? std::min(1.0, t / intro.fade) : 1.0;
    std::vector<uint8_t> rgb(sum.size());
    for (size_t i = 0; i < sum.size(); ++i) rgb[i] = uint8_t(std::clamp(std::lround(sum[i] * light), 0L, 255L));
    return rgb;
}

MovieSource MakeIntroSource(const IntroDescription& intro, const std::vector<platform::Image>& pictures,
                            const std::vector<int16_t>& music, int32_t rate) {
    MovieSource source;
    source.width = intro.width;
    source.height = intro.height;
    source.framesPerSecond = intro.rate;
    source.videoKind = 3;
    source.quality = intro.quality;
    const double seconds = IntroSeconds(intro);
    // Halves round up here: 3.5 seconds at 15 frames per second is 52.5, which becomes 53 frames.
    const int32_t frames = int32_t(std::lround(seconds * intro.rate));
    // One sum for every frame: a fresh one each frame is megabytes of new
    // pages to fault in and clear.
    std::vector<double> sum;
    for (int32_t f = 0; f < frames; ++f)
        source.rgbFrames.push_back(RenderIntroFrame(intro, pictures, double(f) / intro.rate, sum));
    MovieSourceTrack track;
    track.format.rate = rate;
    track.format.channels = 1;
    track.format.compression = kMovieAudioAdpcm;
    // The length comes from the rounded frame count rather than the scenes' seconds, to keep sound
    // and picture equally long. 45 frames at 15 per second and a rate of 22050 give 66150 samples.
    const size_t samples = size_t(double(frames) / intro.rate * rate);
    track.samples.assign(samples, 0);
    // A movie shorter than a second fades from its first sample; the test also keeps the unsigned
    // subtraction from wrapping.
    const size_t fadeFrom = samples > size_t(rate) ? samples - size_t(rate) : 0;
    // Music shorter than the movie starts over through the modulo. Empty music must not reach that
    // modulo, and leaves the track silent.
    for (size_t i = 0; i < samples && !music.empty(); ++i) {
        const double gain = i < fadeFrom ? 1.0 : double(samples - i) / double(samples - fadeFrom);
        track.samples[i] = int16_t(std::lround(music[i % music.size()] * gain));
    }
    source.tracks.push_back(std::move(track));
    return source;
}
