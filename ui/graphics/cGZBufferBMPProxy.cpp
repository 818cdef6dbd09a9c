/*
 * Checks a bitmap's header, converts its palette to 16-bit screen pixels and draws rectangles of
 * the picture into a buffer's locked pixels. Load reads the file and hands the bytes to LoadBytes,
 * which stores them only after its checks have passed; DrawTo calls Load itself when nothing is
 * held. One run-length walker serves both ways of drawing: DecodeOnce, whose colours and spans
 * stay cached, and a direct decode for large images. The cached colours are built from the file
 * bytes and the palette, so all three are dropped together.
 */
#include "ui/graphics/cGZBufferBMPProxy.h"

#include "framework/cRZFile.h"
#include "ui/graphics/cGZBuffer.h"

#include <algorithm>
#include <cstring>

namespace {

// Load tests this before it allocates memory for the whole file.
constexpr uint32_t kMaxFileSize = 64u << 20;
// Applies to both signs of the height, so negating a top-down height cannot overflow, and an image
// has at most 16384 * 16384 = 268,435,456 pixels.
constexpr int32_t kMaxSide = 16384;

// Little-endian read. Each char passes through uint8_t first, because a signed char of 0x80 or
// more would spread its sign into the higher bytes. The caller must know that at + 3 is inside the
// string; LoadBytes makes sure of 54 bytes before it reads a field.
uint32_t U32(const std::string& b, size_t at) {
    return static_cast<uint32_t>(static_cast<uint8_t>(b[at])) | (static_cast<uint32_t>(static_cast<uint8_t>(b[at + 1])) << 8) |
           (static_cast<uint32_t>(static_cast<uint8_t>(b[at + 2])) << 16) |
           (static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3])) << 24);
}
uint16_t U16(const std::string& b, size_t at) {
    return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | (static_cast<uint8_t>(b[at + 1]) << 8));
}

// Walks the run-length pixel data of a bitmap file, calling put(x, line,
// index) for every pixel a run or literal sets inside the image (lines in
// file order, x below the width, line below the height).
template <typename Put>
void WalkRle8Runs(const std::string& file, int32_t width, int32_t height, Put put) {
    size_t at = U32(file, 10);
    const size_t end = file.size();
    int32_t x = 0, line = 0;
    // Both bytes of a pair must be present. A line end or a move that goes past the last row also
    // ends the walk.
    while (at + 1 < end && line < height) {
        const uint8_t n = static_cast<uint8_t>(file[at]);
        const uint8_t v = static_cast<uint8_t>(file[at + 1]);
        at += 2;
        if (n > 0) {
            // A run stops at the right edge and does not wrap: at x = 8 in a width of 10, a run of
            // 5 sets two pixels and drops three.
            for (int32_t i = 0; i < n && x < width; ++i) put(x++, line, v);
            continue;
        }
        // After a zero count the second byte is a command: 0 ends the line, 1 ends the picture, 2
        // moves right and down by the next two bytes, and 3 or more gives the number of literal
        // pixels that follow.
        if (v == 0) {
            x = 0;
            ++line;
        } else if (v == 1) {
            break;
        } else if (v == 2) {
            if (at + 1 >= end) break;
            x += static_cast<uint8_t>(file[at]);
            line += static_cast<uint8_t>(file[at + 1]);
            at += 2;
        } else {
            const size_t literal = std::min<size_t>(v, end - at);
            for (size_t i = 0; i < literal && x < width; ++i) put(x++, line, static_cast<uint8_t>(file[at + i]));
            // Literals are padded to an even length, so 5 pixels take 6 bytes. The whole length is
            // skipped even if the row's edge cut the copy short; otherwise the next pair would be
            // read from inside the literal.
            at += v + (v & 1);
        }
    }
}

}  // namespace

// Returns false so that callers can write "return Fail(...)". With file and palette empty IsLoaded
// is false, so the next DrawTo tries Load again.
bool cGZBufferBMPProxy::Fail(std::string why) {
    mFile.clear();
    DropDecoded();
    mPalette.clear();
    mTransparent = -1;
    mError = std::move(why);
    return false;
}

bool cGZBufferBMPProxy::Load() {
    mFile.clear();
    DropDecoded();
    mPalette.clear();
    cRZFile file(mName.c_str());
    if (!file.Open(cRZFile::kRead, cRZFile::kOpenExisting, 1)) return Fail("cannot open " + mName);
    const uint32_t size = file.GetSize();
    if (size > kMaxFileSize) return Fail(mName + " is too large for a bitmap");
    std::string bytes(size, '\0');
    // An empty file skips the read and is then refused by LoadBytes as too short.
    const bool read = size == 0 || file.Read(bytes.data(), size);
    file.Close();
    if (!read) return Fail("cannot read " + mName);
    return LoadBytes(std::move(bytes));
}

bool cGZBufferBMPProxy::LoadBytes(std::string bytes) {
    mFile.clear();
    DropDecoded();
    mPalette.clear();
    mTransparent = -1;
    if (bytes.size() < 54 || bytes[0] != 'B' || bytes[1] != 'M') return Fail("not a bitmap file");
    const int32_t width = static_cast<int32_t>(U32(bytes, 18));
    const int32_t height = static_cast<int32_t>(U32(bytes, 22));
    const uint16_t planes = U16(bytes, 26);
    const uint16_t bits = U16(bytes, 28);
    if (width <= 0 || width > kMaxSide || height == 0 || height < -kMaxSide || height > kMaxSide)
        return Fail("bitmap size out of range");
    const uint32_t depth = static_cast<uint32_t>(bits) * planes;
    uint64_t count = U32(bytes, 46);
    // Zero colours in the header means as many as the depth allows, 256 for 8 bits. Depths of 32
    // and more take a fixed count, since a shift by 64 or more is undefined; the limit below
    // refuses them anyway.
    if (count == 0) count = depth >= 32 ? (1ull << 32) : (1ull << depth);
    if (count > 256) return Fail("bitmap has more than 256 colours");
    if (54 + 4 * count > bytes.size()) return Fail("bitmap palette runs past the end of the file");
    if (U32(bytes, 10) >= bytes.size()) return Fail("bitmap pixel data lies outside the file");

    const bool fiveFive = cGZBuffer::GetScreenFormat() == cGZBuffer::kFormat555;
    // The transparent colour as a pixel value of the screen format. Entries are compared after
    // conversion, so whatever converts to this value counts as transparent.
    const uint32_t magenta = fiveFive ? 0x7C1F : 0xF81F;
    for (uint32_t i = 0; i < count; ++i) {
        const size_t at = 54 + 4 * static_cast<size_t>(i);
        const uint8_t b = static_cast<uint8_t>(bytes[at]), g = static_cast<uint8_t>(bytes[at + 1]),
                      r = static_cast<uint8_t>(bytes[at + 2]);
        const uint32_t value = cGZBuffer::MakeColorFor(fiveFive ? cGZBuffer::kFormat555 : cGZBuffer::kFormat565, r, g, b);
        mPalette.push_back(value);
        // A later match replaces an earlier one, and the earlier entry is then drawn as an
        // ordinary colour.
        if (value == magenta) mTransparent = static_cast<int32_t>(i);
    }
    // An empty palette would read as "not loaded": keep one black entry.
    if (mPalette.empty()) mPalette.push_back(0);
    // Only the size of the height is kept; DrawTo reads its sign again from the file bytes to
    // learn the row order.
    mRect = {0, 0, width, height < 0 ? -height : height};
    mFile = std::move(bytes);
    mError.clear();
    return true;
}

void cGZBufferBMPProxy::DecodeOnce(int32_t width, int32_t height, bool bottomUp) {
    const int32_t count = static_cast<int32_t>(mPalette.size());
    const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
    // Palette index per pixel first, -1 where nothing is drawn (not set,
    // transparent or outside the palette); then the colours, and each row's
    // drawn pixels as spans that a draw copies whole.
    std::vector<int16_t> indexes(pixels, -1);
    WalkRle8Runs(mFile, width, height, [&](int32_t x, int32_t line, uint8_t index) {
        const int32_t y = bottomUp ? height - 1 - line : line;
        indexes[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] =
            static_cast<int16_t>(index < count && index != mTransparent ? index : -1);
    });
    mColours.assign(pixels, 0);
    mSpans.clear();
    // One entry more than there are rows, so that row y can find its end at y + 1. If row 0 draws
    // columns 1, 2 and 4, its spans are [1, 3) and [4, 5), and entry 1 becomes 2.
    mRowSpans.assign(static_cast<size_t>(height) + 1, 0);
    for (int32_t y = 0; y < height; ++y) {
        const size_t start = static_cast<size_t>(y) * static_cast<size_t>(width);
        for (int32_t x = 0; x < width;) {
            if (indexes[start + static_cast<size_t>(x)] < 0) {
                ++x;
                continue;
            }
            const int32_t from = x;
            for (; x < width && indexes[start + static_cast<size_t>(x)] >= 0; ++x)
                mColours[start + static_cast<size_t>(x)] =
                    static_cast<uint16_t>(mPalette[static_cast<size_t>(indexes[start + static_cast<size_t>(x)])]);
            mSpans.emplace_back(from, x);
        }
        mRowSpans[static_cast<size_t>(y) + 1] = static_cast<uint32_t>(mSpans.size());
    }
}

bool cGZBufferBMPProxy::DrawTo(cGZBuffer& dest, int32_t destX, int32_t destY, const cRZRect& sourceRect) {
    if (!IsLoaded() && !Load()) return false;
    // LoadBytes also accepts other depths and compressions, so the pixel layout is tested here
    // before the run-length walker sees the data.
    if (U16(mFile, 26) != 1 || U16(mFile, 28) != 8 || U32(mFile, 30) != 1) {
        mError = mName + ": not an 8-bit run-length bitmap";
        return false;
    }
    if (dest.GetKind() == cGZBuffer::kKindIndex || !dest.GetSurface()) return false;
    const int32_t width = mRect.right, height = mRect.bottom;
    const bool bottomUp = static_cast<int32_t>(U32(mFile, 22)) > 0;
    // The part of the image that may be written: the asked rectangle inside
    // the image, and inside the destination once moved there.
    const cRZRect& bounds = dest.GetBounds();
    // Limits are in image columns. With sourceRect.left 10, destX -5 and bounds starting at 0, the
    // first column is 15, which lands on destination column 0.
    const int32_t left = std::max({sourceRect.left, 0, sourceRect.left + (bounds.left - destX)});
    const int32_t top = std::max({sourceRect.top, 0, sourceRect.top + (bounds.top - destY)});
    const int32_t right = std::min({sourceRect.right, width, sourceRect.left + (bounds.right - destX)});
    const int32_t bottom = std::min({sourceRect.bottom, height, sourceRect.top + (bounds.bottom - destY)});
    if (left >= right || top >= bottom) return true;
    if (!dest.Lock(64)) return false;
    uint16_t* bits = dest.GetBits();
    // The pixels are addressed as uint16_t, so the pitch is halved to step by pixels.
    const int32_t pitch = dest.GetPitch() / 2;
    const int32_t count = static_cast<int32_t>(mPalette.size());
    // Palette index of a pixel the runs set, or -1 (not set, transparent or
    // outside the palette).
    auto shown = [&](uint8_t index) { return index < count && index != mTransparent ? index : -1; };
    auto rowOf = [&](int32_t line) { return bottomUp ? height - 1 - line : line; };

    const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
    // An image of 2048 by 2048 pixels is exactly at the limit and is still cached.
    if (pixels <= kMaxDecodedPixels) {
        // Decoded once: a strip drawn a few columns at a time (a button's
        // middle) would otherwise be decoded whole for every piece.
        if (mColours.empty()) DecodeOnce(width, height, bottomUp);
        for (int32_t y = top; y < bottom; ++y) {
            const uint16_t* row = mColours.data() + static_cast<size_t>(y) * static_cast<size_t>(width);
            // Shifted so that an image column indexes both row and out; the spans can then be cut
            // to left and right and copied without further conversion.
            uint16_t* out = bits + (destY + y - sourceRect.top) * pitch + (destX - sourceRect.left);
            for (uint32_t i = mRowSpans[static_cast<size_t>(y)]; i < mRowSpans[static_cast<size_t>(y) + 1]; ++i) {
                const int32_t from = std::max(mSpans[i].first, left), to = std::min(mSpans[i].second, right);
                if (from < to)
                    std::memcpy(out + from, row + from, static_cast<size_t>(to - from) * sizeof(uint16_t));
            }
        }
    } else {
        // Applies the same row order, limits and transparency as the cached path, but tests each
        // pixel as it is decoded and stores nothing.
        WalkRle8Runs(mFile, width, height, [&](int32_t x, int32_t line, uint8_t index) {
            const int32_t y = rowOf(line);
            if (x < left || x >= right || y < top || y >= bottom || shown(index) < 0) return;
            bits[(destY + y - sourceRect.top) * pitch + (destX + x - sourceRect.left)] = static_cast<uint16_t>(mPalette[index]);
        });
    }
    dest.Unlock(64);
    return true;
}
