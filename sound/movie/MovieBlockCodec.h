// The two block codecs over YUV (video kinds 3 and 4): 16x16 macroblocks of
// four 8x8 luma blocks and one 8x8 block each of the two chroma components,
// coded as DC values only or as DCT coefficients in a bit stream, with a
// quantiser table the frame's quality byte derives from our base table.
// The decoder, and the encoder's own reconstruction, share the parts here:
// the quantiser, the coefficient order, the inverse transform and the colour
// conversion, so what the encoder predicts is what the player shows.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace movie_block {

constexpr size_t kHeaderBytes = 8;  // width, height, quality, two spare bytes, flags
constexpr size_t kQualityAt = 4;
constexpr size_t kFlagsAt = 7;
// Block variants of kind 4 that nothing here describes: frames with them are refused.
constexpr uint8_t kKind4VariantBits = 0x06;

// Coefficients in natural order (position = 8 * row + column).
using Block = std::array<double, 64>;
using Levels = std::array<int32_t, 64>;

// The order the 63 AC positions are read in.
const std::array<uint8_t, 63>& AcOrder();
// Our base quantiser table, natural order.
const std::array<int32_t, 64>& BaseTable();

// The dequantisation factor of each position for a kind (3 or 4) and quality.
std::array<double, 64> Quantiser(int32_t kind, int32_t quality);

// The inverse transform in place: coefficients in, samples out (the DC is
// the block's mean).
void InverseDct(Block& block);
// The forward transform of the encoder, the inverse's exact counterpart.
void ForwardDct(Block& block);

// Bits least-significant first, refilled a byte at a time; reading past the
// end sets the failed flag and gives zeros.
class BitReader {
public:
    BitReader(const uint8_t* data, size_t size) : mpData(data), mSize(size) {}
    uint32_t Peek(uint32_t count);
    void Skip(uint32_t count) { mBit += count; }
    uint32_t Read(uint32_t count);
    bool Failed() const { return mbFailed; }
    size_t BytesUsed() const { return (mBit + 7) / 8; }

private:
    const uint8_t* mpData;
    size_t mSize;
    size_t mBit = 0;
    bool mbFailed = false;
};

class BitWriter {
public:
    void Put(uint32_t value, uint32_t count);
    const std::vector<uint8_t>& Bytes() const { return mBytes; }
    size_t Bits() const { return mBit; }

private:
    std::vector<uint8_t> mBytes;
    size_t mBit = 0;
};

// One block's levels from the bit stream (a DC byte, then codes for the 63
// AC positions); false for a damaged code or a run past the end.
bool ReadLevels(BitReader& bits, Levels& levels);
// The codes of one block; the levels must lie in -128..127.
void WriteLevels(BitWriter& bits, const Levels& levels);

// Levels times the quantiser, then the inverse transform.
Block Reconstruct(const Levels& levels, const std::array<double, 64>& quantiser);

// The frame's planes: luma, and the two chroma components at half size,
// each rounded up to whole macroblocks. Samples are centred on zero.
struct Planes {
    int32_t width = 0;   // the frame's
    int32_t height = 0;
    int32_t lumaStride = 0;  // width rounded up to 16
    int32_t lumaRows = 0;
    std::vector<int16_t> y, u, v;
    void Resize(int32_t w, int32_t h);
    // Writes a reconstructed 8x8 block (0..3 luma quarters, 4 blue, 5 red
    // difference) of macroblock (mx, my), rounded and clamped.
    void Store(int32_t mx, int32_t my, int32_t component, const Block& samples);
    void Fill(int32_t mx, int32_t my, int32_t component, double value);
};

// RGB, three bytes a pixel, width * height, the luma scaled by the
// brightness percentage.
void ToRgb(const Planes& planes, int32_t brightness, std::vector<uint8_t>& rgb);

// Decodes a kind 3 or 4 payload into planes; false for a damaged frame.
bool DecodeFrame(int32_t kind, const uint8_t* payload, size_t size, Planes& planes);

}  // namespace movie_block
