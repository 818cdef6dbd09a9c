// The intro's description: a few pictures the game itself drew, each shown
// through a frame that glides across it, one melting into the next, over a
// piece of the game's music. Lines (a '#' starts a comment):
//
//   size 640 480            the movie's frame
//   rate 15                 frames per second
//   quality 80              of the block codec (0..100)
//   music Music/x.wav       below the data root; faded out at the end
//   fade 0.8                seconds each picture melts into the next
//   scene lot5.png 3.5 400 300 760 380 260 520
//         picture, seconds, then the frame's centre x, y and width at the
//         start and at the end (the height keeps the movie's shape)
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/PngFile.h"
#include "sound/movie/MovieWriter.h"

struct IntroScene {
    std::string picture;
    double seconds = 0;
    double from[3] = {0, 0, 0};  // centre x, y, width
    double to[3] = {0, 0, 0};
};

struct IntroDescription {
    int32_t width = 640;
    int32_t height = 480;
    int32_t rate = 15;
    int32_t quality = 80;
    double fade = 0.8;
    std::string music;
    std::vector<IntroScene> scenes;
};

// False, with "name:line: why" in error, for a bad description.
bool ParseIntroScenes(const std::string& name, const std::string& text, IntroDescription& out, std::string& error);

// The RGB frame at time t (seconds) of the scenes over their pictures (one
// per scene, RGB or RGBA).
std::vector<uint8_t> RenderIntroFrame(const IntroDescription& intro, const std::vector<platform::Image>& pictures,
                                      double t);
// The same, summing in `sum` (its room kept from frame to frame).
std::vector<uint8_t> RenderIntroFrame(const IntroDescription& intro, const std::vector<platform::Image>& pictures,
                                      double t, std::vector<double>& sum);

// The whole movie: frames as kind 3, the music (16-bit PCM samples of one
// channel at `rate`) as the predictive code, cut to the scenes' length and
// faded out over its last second.
MovieSource MakeIntroSource(const IntroDescription& intro, const std::vector<platform::Image>& pictures,
                            const std::vector<int16_t>& music, int32_t rate);
