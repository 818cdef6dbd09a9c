/*
 * Codes one RGB picture as a frame payload and also returns the picture a decoder rebuilds from
 * it. Split makes the planes, then for each macroblock in row order TakeBlock cuts out six blocks
 * and Quantise turns them into integer levels. Kind 4 runs the levels of the whole frame into one
 * bit stream, appended after the last macroblock, while kind 3 writes a length byte and that many
 * bytes per macroblock. FitMacroblock may zero levels, so the reconstruction is made from them
 * only after the macroblock is written.
 */
#include "sound/movie/MovieBlockEncoder.h"

#include <algorithm>
#include <cmath>

#include "sound/movie/MovieBlockCodec.h"

namespace {

using movie_block::Block;
using movie_block::Levels;

constexpr size_t kMaxMacroblockBytes = 255;  // a kind 3 macroblock's length is one byte
constexpr size_t kMinDctBytes = 13;          // shorter lengths mean DC values alone

// The picture as centred luma and half-size chroma, edges repeated out to
// whole macroblocks.
struct SourcePlanes {
    // The luma size, rounded up to multiples of 16; u and v have half of each.
    int32_t stride = 0, rows = 0;
    std::vector<double> y, u, v;
};

// A picture 20 wide gets a stride of 32, and columns 20 to 31 repeat column 19 through the min()
// on the source position. Rows are filled the same way.
SourcePlanes Split(int32_t width, int32_t height, const uint8_t* rgb) {
    SourcePlanes p;
    p.stride = (width + 15) / 16 * 16;
    p.rows = (height + 15) / 16 * 16;
    std::vector<double> cb(size_t(p.stride) * p.rows), cr(cb.size());
    p.y.resize(cb.size());
    for (int32_t y = 0; y < p.rows; ++y)
        for (int32_t x = 0; x < p.stride; ++x) {
            const uint8_t* s = rgb + (size_t(std::min(y, height - 1)) * width + std::min(x, width - 1)) * 3;
            const double r = s[0], g = s[1], b = s[2];
            const size_t i = size_t(y) * p.stride + x;
            // Taking off 128 centres luma, so white gives 127 and black -128. The chroma weights
            // add up to zero, so greys are already centred there.
            p.y[i] = 0.299 * r + 0.587 * g + 0.114 * b - 128.0;
            cb[i] = -0.168736 * r - 0.331264 * g + 0.5 * b;
            cr[i] = 0.5 * r - 0.418688 * g - 0.081312 * b;
        }
    const int32_t half = p.stride / 2;
    p.u.resize(size_t(half) * (p.rows / 2));
    p.v.resize(p.u.size());
    for (int32_t y = 0; y < p.rows / 2; ++y)
        for (int32_t x = 0; x < half; ++x) {
            // The mean of a 2x2 square; stride and rows are even, so the square stays inside the
            // planes.
            const size_t a = size_t(2 * y) * p.stride + 2 * x, b = a + size_t(p.stride);
            p.u[size_t(y) * half + x] = (cb[a] + cb[a + 1] + cb[b] + cb[b + 1]) / 4.0;
            p.v[size_t(y) * half + x] = (cr[a] + cr[a + 1] + cr[b] + cr[b + 1]) / 4.0;
        }
    return p;
}

// For luma, bit 0 of the component picks the right half and bit 1 the lower: component 3 of
// macroblock (1, 0) starts at x 24, y 8. Its chroma blocks start at x 8, y 0.
Block TakeBlock(const SourcePlanes& p, int32_t mx, int32_t my, int32_t component) {
    const std::vector<double>& plane = component < 4 ? p.y : component == 4 ? p.u : p.v;
    const int32_t stride = component < 4 ? p.stride : p.stride / 2;
    const int32_t x0 = component < 4 ? mx * 16 + (component & 1) * 8 : mx * 8;
    const int32_t y0 = component < 4 ? my * 16 + (component >> 1) * 8 : my * 8;
    Block b{};
    for (int32_t r = 0; r < 8; ++r)
        for (int32_t c = 0; c < 8; ++c) b[size_t(8 * r + c)] = plane[size_t(y0 + r) * stride + x0 + c];
    return b;
}

// Takes the block by value because the transform works in place. The clamp keeps the range
// WriteLevels demands and lets a flat kind 3 block send its DC as one byte.
Levels Quantise(Block block, const std::array<double, 64>& quantiser) {
    movie_block::ForwardDct(block);
    Levels levels{};
    for (size_t i = 0; i < 64; ++i)
        levels[i] = int32_t(std::clamp<long>(std::lround(block[i] / quantiser[i]), -128, 127));
    return levels;
}

bool HasAc(const Levels& levels) {
    return std::any_of(levels.begin() + 1, levels.end(), [](int32_t v) { return v != 0; });
}

// A new writer each time, so a kind 3 macroblock starts on a byte boundary.
std::vector<uint8_t> WriteMacroblock(const std::array<Levels, 6>& blocks) {
    movie_block::BitWriter bits;
    for (const Levels& l : blocks) movie_block::WriteLevels(bits, l);
    return bits.Bytes();
}

// Drops the finest remaining detail until the macroblock fits its length byte.
std::vector<uint8_t> FitMacroblock(std::array<Levels, 6>& blocks) {
    const auto& order = movie_block::AcOrder();
    for (;;) {
        std::vector<uint8_t> bytes = WriteMacroblock(blocks);
        if (bytes.size() <= kMaxMacroblockBytes) return bytes;
        // Finds the block whose last nonzero level lies furthest along the reading order. If
        // blocks 0, 1 and 2 end at 40, 52 and 52, the >= lets block 2 win. Only that level is
        // zeroed before the macroblock is coded again, and the change stays in the caller's
        // blocks.
        size_t bestBlock = 0, bestAt = 0;
        for (size_t b = 0; b < 6; ++b)
            for (size_t at = order.size(); at-- > 0;)
                if (blocks[b][order[at]] != 0) {
                    if (at >= bestAt) {
                        bestAt = at;
                        bestBlock = b;
                    }
                    break;
                }
        blocks[bestBlock][order[bestAt]] = 0;
    }
}

}  // namespace

MovieBlockFrame MovieBlockEncoder::Encode(int32_t kind, int32_t quality, int32_t width, int32_t height,
                                          const uint8_t* rgb) {
    MovieBlockFrame frame;
    std::vector<uint8_t>& out = frame.payload;
    // Sizes go low byte first, so 320 is written as 64, 1; neither side can exceed 65535.
    out = {uint8_t(width), uint8_t(width >> 8), uint8_t(height), uint8_t(height >> 8), uint8_t(quality), 0, 0, 0};
    const auto quantiser = movie_block::Quantiser(kind, quality);
    const SourcePlanes source = Split(width, height, rgb);
    movie_block::Planes planes;
    planes.Resize(width, height);
    movie_block::BitWriter stream;
    for (int32_t my = 0; my < planes.lumaRows / 16; ++my)
        for (int32_t mx = 0; mx < planes.lumaStride / 16; ++mx) {
            std::array<Levels, 6> blocks;
            for (int32_t c = 0; c < 6; ++c) blocks[size_t(c)] = Quantise(TakeBlock(source, mx, my, c), quantiser);
            if (kind == 4) {
                for (const Levels& l : blocks) movie_block::WriteLevels(stream, l);
            } else if (std::none_of(blocks.begin(), blocks.end(), HasAc)) {
                // The length byte also tells the form: equal luma levels 5 with chroma -2 and 1
                // give 3, 5, 254, 1, while differing luma gives 6 and all six levels.
                const bool oneLuma = blocks[1][0] == blocks[0][0] && blocks[2][0] == blocks[0][0] &&
                                     blocks[3][0] == blocks[0][0];
                out.push_back(oneLuma ? 3 : 6);
                for (size_t c = 0; c < 6; ++c)
                    if (!oneLuma || c == 0 || c >= 4) out.push_back(uint8_t(blocks[c][0]));
            } else {
                std::vector<uint8_t> bytes = FitMacroblock(blocks);
                // Padding keeps a short bit stream from being taken for DC values: 9 coded bytes
                // go out as length 13 with four zeros behind them.
                bytes.resize(std::max(bytes.size(), kMinDctBytes), 0);
                out.push_back(uint8_t(bytes.size()));
                out.insert(out.end(), bytes.begin(), bytes.end());
            }
            for (int32_t c = 0; c < 6; ++c)
                planes.Store(mx, my, c, movie_block::Reconstruct(blocks[size_t(c)], quantiser));
        }
    if (kind == 4) out.insert(out.end(), stream.Bytes().begin(), stream.Bytes().end());
    movie_block::ToRgb(planes, 100, frame.reconstruction);
    return frame;
}
