/*
 * Rebuilds pictures from 16x16 macroblocks of six 8x8 blocks: four of luma and one for each
 * half-size chroma plane. DecodeFrame checks the header, builds the quantiser and walks the
 * macroblocks row by row. Transform blocks pass through ReadLevels, Reconstruct and Planes::Store,
 * while flat ones go to Planes::Fill; ToRgb then converts the finished planes. ForwardDct and
 * WriteLevels work in the other direction and must stay counterparts of InverseDct and ReadLevels.
 * Stored samples are centred on zero, from -128 to 127, until ToRgb adds 128.
 */
#include "sound/movie/MovieBlockCodec.h"

#include <algorithm>
#include <cmath>

namespace movie_block {

namespace {

// The header's sides are 16-bit, so this bounds the planes a few bytes can ask for.
constexpr int32_t kMaxSide = 4096;

uint16_t BlockU16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

// Flipping the sign bit and subtracting its weight extends the sign without a branch: for 6 bits,
// 63 becomes 31 - 32 = -1. The value must have no bits set above the given width.
int32_t SignExtend(uint32_t value, uint32_t bits) {
    const uint32_t top = 1u << (bits - 1);
    return int32_t(value ^ top) - int32_t(top);
}

// The transform's prescale: the factorised inverse wants coefficient k
// multiplied by sqrt(2) cos(k pi / 16) (1 for the DC).
const std::array<double, 8>& AanScale() {
    static const std::array<double, 8> scale = [] {
        std::array<double, 8> s{};
        for (int k = 0; k < 8; ++k) s[size_t(k)] = k == 0 ? 1.0 : std::sqrt(2.0) * std::cos(k * M_PI / 16.0);
        return s;
    }();
    return scale;
}

// One 8-point inverse pass over in[0], in[step], ... in[7 * step].
void InversePass(double* in, int step) {
    // Step 1 runs over a row and step 8 over a column. All eight inputs are read before the first
    // output is written, so the pass works in place.
    double* p[8];
    for (int i = 0; i < 8; ++i) p[i] = in + i * step;
    // Even part.
    double t0 = *p[0], t1 = *p[2], t2 = *p[4], t3 = *p[6];
    const double t10 = t0 + t2, t11 = t0 - t2;
    const double t13 = t1 + t3, t12 = (t1 - t3) * 1.414213562373095 - t13;
    t0 = t10 + t13;
    t3 = t10 - t13;
    t1 = t11 + t12;
    t2 = t11 - t12;
    // Odd part.
    const double t4 = *p[1], t5 = *p[3], t6 = *p[5], t7 = *p[7];
    const double z13 = t6 + t5, z10 = t6 - t5, z11 = t4 + t7, z12 = t4 - t7;
    const double o7 = z11 + z13;
    const double o11 = (z11 - z13) * 1.414213562373095;
    const double z5 = (z10 + z12) * 1.847759065022573;
    const double o10 = 1.082392200292394 * z12 - z5;
    const double o12 = -2.613125929752753 * z10 + z5;
    // Each term uses the one before it, so the order matters.
    const double o6 = o12 - o7, o5 = o11 - o6, o4 = o10 + o5;
    *p[0] = t0 + o7;
    *p[7] = t0 - o7;
    *p[1] = t1 + o6;
    *p[6] = t1 - o6;
    *p[2] = t2 + o5;
    *p[5] = t2 - o5;
    *p[4] = t3 + o4;
    *p[3] = t3 - o4;
}

// The clamp is also what keeps ToRgb's table index, the sample plus 128, between 0 and 255.
int16_t ClampSample(double v) { return int16_t(std::clamp<long>(std::lround(v), -128, 127)); }

// Blocks come in a fixed order: luma top left, top right, bottom left, bottom right, then u and v.
// On failure the blocks already stored stay in the planes, so the caller has to discard them.
bool DecodeMacroblockDct(BitReader& bits, int32_t mx, int32_t my, const std::array<double, 64>& quantiser,
                         Planes& planes) {
    for (int32_t component = 0; component < 6; ++component) {
        Levels levels{};
        if (!ReadLevels(bits, levels)) return false;
        planes.Store(mx, my, component, Reconstruct(levels, quantiser));
    }
    return true;
}

}  // namespace

// Each entry is a raster index, 8 * row + column, listed in coding order from low to high
// frequencies. The DC at index 0 is absent because it is coded separately ahead of the others.
const std::array<uint8_t, 63>& AcOrder() {
    static const std::array<uint8_t, 63> order = {
        8,  1,  2,  9,  16, 24, 17, 10, 3,  4,  11, 18, 25, 32, 40, 33, 26, 19, 12, 5,  6,
        13, 20, 27, 34, 41, 48, 56, 49, 42, 35, 28, 21, 14, 7,  15, 22, 29, 36, 43, 50, 57,
        58, 51, 44, 37, 30, 23, 31, 38, 45, 52, 59, 60, 53, 46, 39, 47, 54, 61, 62, 55, 63};
    return order;
}

const std::array<int32_t, 64>& BaseTable() {
    // Finer for the low frequencies the eye follows, coarser further out.
    static const std::array<int32_t, 64> table = [] {
        std::array<int32_t, 64> t{};
        // Runs from 1 at the DC to 1 + 14 / 3 = 5 in the far corner.
        for (int r = 0; r < 8; ++r)
            for (int c = 0; c < 8; ++c) t[size_t(8 * r + c)] = 1 + (r + c) / 3;
        return t;
    }();
    return table;
}

std::array<double, 64> Quantiser(int32_t kind, int32_t quality) {
    std::array<double, 64> q{};
    const auto& base = BaseTable();
    if (kind == 3) {
        // The header's quality byte can go up to 255; without the clamp low and high would turn
        // negative.
        const int32_t quality100 = std::clamp(quality, 0, 100);
        const int32_t low = (2200 - 22 * quality100) / 100, high = (5000 - 50 * quality100) / 100;
        // The factor grows from low at the DC by one step per diagonal. Quality 50 gives low 11,
        // high 25 and step 16 / 14 = 1, so the DC factor is 11 and the last one 5 * (11 + 14) =
        // 125. At quality 100 all three are 0, and the lower limit of 1 leaves the base table.
        const int32_t step = (high - low + 2) / 14;
        for (int r = 0; r < 8; ++r)
            for (int c = 0; c < 8; ++c)
                q[size_t(8 * r + c)] = double(base[size_t(8 * r + c)] * std::max(1, low + step * (r + c)));
    } else {
        // 16.16 fixed point, as the factors are kept.
        for (size_t i = 0; i < 64; ++i) {
            // Quality 75 gives (107 - 75) / 16 = 2, so a base of 5 becomes 10. The lower limit of
            // 1 keeps the factor positive for quality bytes above 106.
            const int64_t fixed = quality == 100 ? int64_t(base[i]) * 8 * 65536
                                                 : int64_t(base[i]) * std::max(1, 107 - quality) * 65536 / 16;
            q[i] = double(fixed) / 65536.0;
        }
    }
    return q;
}

void InverseDct(Block& block) {
    // A block holding just its DC comes out as that value everywhere, since the DC's scale is 1
    // and both passes copy it. The shortcut gives the same result without them.
    bool flat = true;
    for (size_t i = 1; i < 64 && flat; ++i) flat = block[i] == 0.0;
    if (flat) {
        block.fill(block[0]);
        return;
    }
    const auto& s = AanScale();
    // Row and column scales are applied together here, so neither pass has to.
    for (size_t r = 0; r < 8; ++r)
        for (size_t c = 0; c < 8; ++c) block[8 * r + c] *= s[r] * s[c];
    for (int r = 0; r < 8; ++r) InversePass(block.data() + 8 * r, 1);
    for (int c = 0; c < 8; ++c) InversePass(block.data() + c, 8);
}

// A direct sum over the basis rather than a fast form. The division by 64 makes the DC the block's
// mean: a block of tens gives 640 / 64 = 10, which InverseDct spreads back to tens.
void ForwardDct(Block& block) {
    static const std::array<double, 64> basis = [] {
        std::array<double, 64> b{};  // [k * 8 + x]
        for (int k = 0; k < 8; ++k)
            for (int x = 0; x < 8; ++x)
                b[size_t(k * 8 + x)] = (k == 0 ? 1.0 : std::sqrt(2.0)) * std::cos((2 * x + 1) * k * M_PI / 16.0);
        return b;
    }();
    // Rows, then columns: the transform is separable.
    Block rows{}, out{};
    for (int y = 0; y < 8; ++y)
        for (int u = 0; u < 8; ++u) {
            double sum = 0;
            for (int x = 0; x < 8; ++x) sum += block[size_t(8 * y + x)] * basis[size_t(u * 8 + x)];
            rows[size_t(8 * y + u)] = sum;
        }
    for (int v = 0; v < 8; ++v)
        for (int u = 0; u < 8; ++u) {
            double sum = 0;
            for (int y = 0; y < 8; ++y) sum += rows[size_t(8 * y + u)] * basis[size_t(v * 8 + y)];
            out[size_t(8 * v + u)] = sum / 64.0;
        }
    block = out;
}

// Bits are taken from the lowest upwards, and the first one read is the lowest of the result. Bits
// past the end read as 0 without an error, so ReadLevels can look 8 bits ahead when only a 3-bit
// code is left.
uint32_t BitReader::Peek(uint32_t count) {
    uint32_t v = 0;
    for (uint32_t i = 0; i < count; ++i) {
        const size_t b = mBit + i;
        if (b / 8 < mSize) v |= uint32_t((mpData[b / 8] >> (b & 7)) & 1) << i;
    }
    return v;
}

uint32_t BitReader::Read(uint32_t count) {
    const uint32_t v = Peek(count);
    Skip(count);
    // Failure is noted only when bits are consumed, and it stays set, so a caller may test it once
    // after many reads.
    if (mBit > mSize * 8) mbFailed = true;
    return v;
}

// Mirrors Peek's bit order. A byte is added only when its first bit is due, and unused bits of the
// last byte remain 0. Bits of the value above the count are ignored.
void BitWriter::Put(uint32_t value, uint32_t count) {
    for (uint32_t i = 0; i < count; ++i, ++mBit) {
        if (mBit / 8 >= mBytes.size()) mBytes.push_back(0);
        if ((value >> i) & 1) mBytes[mBit / 8] |= uint8_t(1u << (mBit & 7));
    }
}

// Reads the DC, then codes told apart by their low three bits until all 63 AC places are covered.
// There is no end-of-block code, so the runs must add up exactly.
bool ReadLevels(BitReader& bits, Levels& levels) {
    levels.fill(0);
    levels[0] = SignExtend(bits.Read(8), 8);
    const auto& order = AcOrder();
    size_t at = 0;
    while (at < order.size()) {
        const uint32_t code = bits.Peek(8);
        switch (code & 7) {
            case 0: bits.Read(3); at += 1; break;
            case 4: bits.Read(3); at += 2; break;
            case 2: bits.Read(3); levels[order[at++]] = 1; break;
            case 6: bits.Read(3); levels[order[at++]] = -1; break;
            case 1:
            case 5: {
                const uint32_t n = code >> 3;
                if (n == 0) return false;  // an empty run is never written
                bits.Read(8);
                // The run is twice the five-bit field plus one for the odd form: code 29 has field
                // 3 and low bits 5, which makes 7 zeros.
                at += 2 * n + ((code & 4) ? 1 : 0);
                break;
            }
            default: {
                bits.Read(8);
                int32_t value = SignExtend(code >> 2, 6);
                // The six-bit -1 is free to announce a full 8-bit value, since a level of -1 has
                // its own 3-bit code.
                if (value == -1) value = SignExtend(bits.Read(8), 8);
                levels[order[at++]] = value;
                break;
            }
        }
        if (at > order.size()) return false;  // a run past the block's end
    }
    // Data that ends early still leaves the loop, as zero bits read as single zeros and each code
    // moves forward. The overrun is reported here.
    return !bits.Failed();
}

// Levels must fit in -128 to 127; just the low 8 bits of larger ones would be written.
void WriteLevels(BitWriter& bits, const Levels& levels) {
    bits.Put(uint32_t(levels[0]) & 0xFF, 8);
    const auto& order = AcOrder();
    size_t zeros = 0;
    auto flush = [&] {
        while (zeros > 0) {
            // The five-bit field reaches 31, so one code covers at most 2 * 31 + 1 = 63 zeros.
            // Runs of one or two take the 3-bit codes instead.
            const size_t chunk = std::min<size_t>(zeros, 63);
            if (chunk == 1)
                bits.Put(0, 3);
            else if (chunk == 2)
                bits.Put(4, 3);
            else
                bits.Put(uint32_t(chunk / 2) << 3 | ((chunk & 1) ? 5 : 1), 8);
            zeros -= chunk;
        }
    };
    for (uint8_t position : order) {
        const int32_t v = levels[position];
        if (v == 0) {
            ++zeros;
            continue;
        }
        // The waiting zeros lie ahead of this level in coding order, so they go out first.
        flush();
        if (v == 1)
            bits.Put(2, 3);
        else if (v == -1)
            bits.Put(6, 3);
        else if (v >= -32 && v <= 31)
            bits.Put((uint32_t(v) & 63) << 2 | 3, 8);
        else {
            bits.Put(0xFF, 8);
            bits.Put(uint32_t(v) & 0xFF, 8);
        }
    }
    // Trailing zeros have to be written too, because ReadLevels counts up to all 63 places.
    flush();
}

Block Reconstruct(const Levels& levels, const std::array<double, 64>& quantiser) {
    Block block{};
    for (size_t i = 0; i < 64; ++i) block[i] = levels[i] * quantiser[i];
    InverseDct(block);
    return block;
}

void Planes::Resize(int32_t w, int32_t h) {
    width = w;
    height = h;
    // Rounded up to whole macroblocks so that Store can write the edge blocks in full: a width of
    // 20 gives a stride of 32 and a chroma stride of 16.
    lumaStride = (w + 15) / 16 * 16;
    lumaRows = (h + 15) / 16 * 16;
    y.assign(size_t(lumaStride) * lumaRows, 0);
    u.assign(size_t(lumaStride / 2) * (lumaRows / 2), 0);
    v.assign(u.size(), 0);
}

// Bit 0 of a luma component picks the right half and bit 1 the lower half: component 3 of
// macroblock (1, 0) starts at x 24, y 8. Nothing is checked against the planes' size, so the
// macroblock must lie inside the grid Resize made.
void Planes::Store(int32_t mx, int32_t my, int32_t component, const Block& samples) {
    int16_t* plane = component < 4 ? y.data() : component == 4 ? u.data() : v.data();
    const int32_t stride = component < 4 ? lumaStride : lumaStride / 2;
    const int32_t x0 = component < 4 ? mx * 16 + (component & 1) * 8 : mx * 8;
    const int32_t y0 = component < 4 ? my * 16 + (component >> 1) * 8 : my * 8;
    for (int32_t r = 0; r < 8; ++r)
        for (int32_t c = 0; c < 8; ++c) plane[size_t(y0 + r) * stride + x0 + c] = ClampSample(samples[size_t(8 * r + c)]);
}

void Planes::Fill(int32_t mx, int32_t my, int32_t component, double value) {
    Block flat;
    flat.fill(value);
    Store(mx, my, component, flat);
}

void ToRgb(const Planes& planes, int32_t brightness, std::vector<uint8_t>& rgb) {
    // Tables as the colour conversion keeps them: the luma after the
    // brightness, and each chroma component's share of red, green and blue.
    std::array<int32_t, 256> luma{}, redFromV{}, greenFromU{}, greenFromV{}, blueFromU{};
    // Brightness is a percentage: at 150 a luma of 100 becomes 150 and one of 200 stops at 255.
    // Negative values count as 0.
    const int32_t percent = std::max(brightness, 0);
    for (int32_t i = 0; i < 256; ++i) {
        luma[size_t(i)] = std::min(255, i * percent / 100);
        const int32_t c = i - 128;
        redFromV[size_t(i)] = int32_t(std::lround(1.402 * c));
        greenFromU[size_t(i)] = int32_t(std::lround(-0.3441 * c));
        greenFromV[size_t(i)] = int32_t(std::lround(-0.7141 * c));
        blueFromU[size_t(i)] = int32_t(std::lround(1.772 * c));
    }
    // The output is packed to the visible size; the padding columns and rows of the planes are
    // left out.
    rgb.resize(size_t(planes.width) * planes.height * 3);
    const int32_t chromaStride = planes.lumaStride / 2;
    for (int32_t py = 0; py < planes.height; ++py)
        for (int32_t px = 0; px < planes.width; ++px) {
            const int32_t l = luma[size_t(planes.y[size_t(py) * planes.lumaStride + px] + 128)];
            // One chroma sample serves a 2x2 square of pixels: pixel (5, 3) uses column 2 of row
            // 1.
            const size_t ci = size_t(py / 2) * chromaStride + px / 2;
            const size_t u = size_t(planes.u[ci] + 128), v = size_t(planes.v[ci] + 128);
            uint8_t* out = &rgb[(size_t(py) * planes.width + px) * 3];
            out[0] = uint8_t(std::clamp(l + redFromV[v], 0, 255));
            out[1] = uint8_t(std::clamp(l + greenFromU[u] + greenFromV[v], 0, 255));
            out[2] = uint8_t(std::clamp(l + blueFromU[u], 0, 255));
        }
}

bool DecodeFrame(int32_t kind, const uint8_t* payload, size_t size, Planes& planes) {
    // The size test must come before the header fields are read.
    if ((kind != 3 && kind != 4) || size < kHeaderBytes) return false;
    const int32_t width = BlockU16(payload), height = BlockU16(payload + 2);
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return false;
    if (kind == 4 && (payload[kFlagsAt] & kKind4VariantBits)) return false;
    const auto quantiser = Quantiser(kind, payload[kQualityAt]);
    // Decoding goes into a local copy, so the caller's planes keep their earlier picture when any
    // macroblock fails.
    Planes out;
    out.Resize(width, height);
    const int32_t columns = out.lumaStride / 16, rows = out.lumaRows / 16;
    size_t at = kHeaderBytes;
    // Kind 4 is one bit stream running on from macroblock to macroblock without byte alignment.
    // Kind 3 gives each macroblock a length byte and its own bytes, tracked by the byte position
    // instead.
    BitReader stream(payload + kHeaderBytes, size - kHeaderBytes);
    for (int32_t my = 0; my < rows; ++my)
        for (int32_t mx = 0; mx < columns; ++mx) {
            if (kind == 4) {
                if (!DecodeMacroblockDct(stream, mx, my, quantiser, out)) return false;
                continue;
            }
            if (at >= size) return false;
            const size_t length = payload[at++];
            if (length > size - at) return false;
            const uint8_t* data = payload + at;
            at += length;
            if (length >= 13) {
                // The reader sees only this macroblock's bytes, and the position has already moved
                // past them, so unused bits at the end do no harm.
                BitReader bits(data, length);
                if (!DecodeMacroblockDct(bits, mx, my, quantiser, out)) return false;
                continue;
            }
            if (length != 3 && length != 6 && length != 12) return false;
            // In the 12-byte form the six values sit in every second byte, and the bytes between
            // are not read.
            const size_t spacing = length == 12 ? 2 : 1;
            // A flat value is a signed DC level: byte F6 is -10, and with a DC factor of 11 it
            // fills the block with -110, just as Reconstruct would for a lone DC.
            auto value = [&](size_t i) { return double(int8_t(data[i * spacing])) * quantiser[0]; };
            // Three bytes hold one luma value for all four blocks, then u and v; the longer forms
            // hold four luma values before them.
            const size_t lumaValues = length == 3 ? 1 : 4;
            for (int32_t q = 0; q < 4; ++q) out.Fill(mx, my, q, value(lumaValues == 1 ? 0 : size_t(q)));
            out.Fill(mx, my, 4, value(lumaValues));
            out.Fill(mx, my, 5, value(lumaValues + 1));
        }
    planes = std::move(out);
    return true;
}

}  // namespace movie_block
