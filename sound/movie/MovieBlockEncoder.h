// Our encoder of the block codecs (video kinds 3 and 4): an RGB picture
// becomes luma and half-size chroma planes, each 8x8 block is transformed
// and quantised by the frame's quality, and a kind 3 macroblock whose blocks
// are flat is sent as its DC values alone. Alongside the payload it gives
// its own reconstruction: the picture the player must show for it.
#pragma once

#include <cstdint>
#include <vector>

struct MovieBlockFrame {
    std::vector<uint8_t> payload;
    std::vector<uint8_t> reconstruction;  // RGB, width * height * 3
};

class MovieBlockEncoder {
public:
    // kind 3 or 4; quality 0..100; rgb holds width * height * 3 bytes.
    static MovieBlockFrame Encode(int32_t kind, int32_t quality, int32_t width, int32_t height, const uint8_t* rgb);
};
