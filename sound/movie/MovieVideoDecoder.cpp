/*
 * Turns video payloads into a current picture and draws that picture on a 16-bit surface. Decode
 * picks a path by kind: key and inter frames fill mCurrent with palette indices in rows of mStride
 * bytes, block frames fill mRgb, and mbTrueColour tells CopyRgb and Output which of the two to
 * read. An inter frame changes the palette picture before it, so payloads must come in stream
 * order from a key frame on. Each path finishes its checks before it touches the members, so a
 * refused payload leaves the old picture standing.
 */
#include "sound/movie/MovieVideoDecoder.h"

#include <algorithm>
#include <cstring>

#include "sound/movie/MovieBlockCodec.h"
#include "sound/movie/MovieRequest.h"

namespace {

uint16_t MovieVideoU16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
// Rounds up to a multiple of 4: 25 becomes 28, and 28 stays.
size_t MovieVideoAlign4(size_t v) { return (v + 3) & ~size_t(3); }

// Bits packed little-endian from bit 0 of the first byte.
uint32_t MovieVideoBits(const uint8_t* data, size_t bitOffset, uint32_t count) {
    // Bit b lies in byte b >> 3 at position b & 7, and the first bit read becomes the lowest of
    // the result. The caller must have checked that the whole field lies inside the payload.
    uint32_t v = 0;
    for (uint32_t i = 0; i < count; ++i) {
        const size_t b = bitOffset + i;
        v |= uint32_t((data[b >> 3] >> (b & 7)) & 1) << i;
    }
    return v;
}

}  // namespace

bool MovieVideoDecoder::ReadFrameSize(int32_t kind, const uint8_t* payload, size_t size, int32_t& width,
                                      int32_t& height) {
    // The motion kinds hold the two sides 8 bytes in, the others at the start. An inter frame has
    // table counts there instead, so kind 2 is refused.
    size_t at = 0;
    if (kind == kMovieKindKey || kind == kMovieKindBlock3 || kind == kMovieKindBlock4)
        at = 0;
    else if (kind >= kMovieKindMotion5 && kind <= kMovieKindMotion7)
        at = 8;
    else
        return false;
    if (size < at + 4) return false;
    width = MovieVideoU16(payload + at);
    height = MovieVideoU16(payload + at + 2);
    return true;
}

// Brightness goes only to the key and block paths. An inter frame keeps the palette as the last
// key frame scaled it, so a new brightness shows from the next key frame on.
bool MovieVideoDecoder::Decode(int32_t kind, const uint8_t* payload, size_t size, int32_t brightness) {
    if (kind == kMovieKindKey) return DecodeKey(payload, size, brightness);
    if (kind == kMovieKindInter) return DecodeInter(payload, size);
    if (kind == kMovieKindBlock3 || kind == kMovieKindBlock4) return DecodeBlocks(kind, payload, size, brightness);
    return false;
}

bool MovieVideoDecoder::DecodeBlocks(int32_t kind, const uint8_t* payload, size_t size, int32_t brightness) {
    movie_block::Planes planes;
    if (!movie_block::DecodeFrame(kind, payload, size, planes)) return false;
    movie_block::ToRgb(planes, brightness, mRgb);
    mWidth = planes.width;
    mHeight = planes.height;
    // From here inter frames are refused until a key frame clears the flag. mStride and mRows
    // still describe the older palette picture, so mCurrent must not be read with the new width
    // and height.
    mbTrueColour = true;
    return true;
}

// Runs commands until the closing one; the range of the first byte selects the form, and a copy
// command may bring up to 3 literals that go out before its copy. A closing command before outSize
// is reached still counts as success.
bool MovieVideoDecoder::DecompressLz(const uint8_t* data, size_t size, uint8_t* out, size_t outSize) {
    size_t in = 0, at = 0;
    auto literal = [&](size_t n) {
        // in <= size and at <= outSize hold throughout, so comparing n with what is left cannot
        // wrap.
        if (n > size - in || n > outSize - at) return false;
        std::memcpy(out + at, data + in, n);
        in += n;
        at += n;
        return true;
    };
    auto copy = [&](size_t n, size_t distance) {
        // Callers add 1 to the stored distance, so it is never 0. Distance 1 with length 5 repeats
        // the last byte five times.
        if (distance > at || n > outSize - at) return false;
        // Byte by byte: a copy may read what it has just written.
        for (size_t i = 0; i < n; ++i, ++at) out[at] = out[at - distance];
        return true;
    };
    while (in < size) {
        const uint8_t b0 = data[in];
        if (b0 < 0x80) {
            // Short form, 3 to 10 bytes from at most 1024 back. The pair 0x25, 0x03 means one
            // literal, then 4 bytes from 260 back.
            if (size - in < 2) return false;
            const uint8_t b1 = data[in + 1];
            in += 2;
            if (!literal(b0 & 3) || !copy(((b0 >> 2) & 7) + 3, (((b0 & 0x60) << 3) | b1) + 1)) return false;
        } else if (b0 < 0xC0) {
            // Middle form, 4 to 67 bytes from at most 16384 back; here the literal count sits in
            // the top two bits of the second byte.
            if (size - in < 3) return false;
            const uint8_t b1 = data[in + 1], b2 = data[in + 2];
            in += 3;
            if (!literal(b1 >> 6) || !copy((b0 & 0x3F) + 4, (((b1 & 0x3F) << 8) | b2) + 1)) return false;
        } else if (b0 < 0xE0) {
            // Long form, 5 to 1028 bytes from at most 131072 back; bit 4 of the first byte is bit
            // 16 of the distance less 1.
            if (size - in < 4) return false;
            const uint8_t b1 = data[in + 1], b2 = data[in + 2], b3 = data[in + 3];
            in += 4;
            if (!literal(b0 & 3) ||
                !copy(((((b0 >> 2) & 3) << 8) | b3) + 5, (size_t(b0 & 0x10) << 12 | size_t(b1) << 8 | b2) + 1))
                return false;
        } else if (b0 < 0xFC) {
            in += 1;
            // Literals alone, 4 to 112 of them in steps of four.
            if (!literal(((b0 & 0x1F) + 1) * 4)) return false;
        } else {
            in += 1;
            return literal(b0 & 3);
        }
    }
    return false;  // no closing command
}

bool MovieVideoDecoder::DecodeKey(const uint8_t* payload, size_t size, int32_t brightness) {
    if (size < 12) return false;
    const int32_t width = MovieVideoU16(payload), height = MovieVideoU16(payload + 2);
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return false;
    // The palette count is cut to 256 entries and to what the payload can hold after its 12-byte
    // head, so the reads below stay inside both arrays.
    const size_t count = std::min<size_t>({MovieVideoU16(payload + 6), 256, (size - 12) / 3});
    size_t at = 12 + 3 * count;
    if (at >= size) return false;
    // The low bit of the first byte tells a 5-byte head from a 2-byte one. The 3 bytes after it
    // are skipped too: the output size comes from width and height.
    const size_t head = (payload[at] & 1) ? 5 : 2;
    if (size - at < head + 3) return false;
    at += head + 3;

    // Unpacking into a separate buffer keeps the old picture if the stream fails. The buffer
    // starts as zeros, so pixels that a short stream does not reach get index 0.
    std::vector<uint8_t> plain(size_t(width) * height);
    if (!DecompressLz(payload + at, size - at, plain.data(), plain.size())) return false;

    mWidth = width;
    mHeight = height;
    // Both sides are rounded up to whole 4x4 blocks for DecodeInter: a 318x238 picture is held as
    // 320x240.
    mStride = int32_t(MovieVideoAlign4(size_t(width)));
    mRows = int32_t(MovieVideoAlign4(size_t(height)));
    mCurrent.assign(size_t(mStride) * mRows, 0);
    // DecodeInter swaps the two buffers, so they must be equal in size.
    mPrevious.assign(mCurrent.size(), 0);
    for (int32_t y = 0; y < height; ++y)
        std::memcpy(&mCurrent[size_t(y) * mStride], &plain[size_t(y) * width], size_t(width));
    const int32_t percent = std::max(brightness, 0);
    // At 150 percent a component of 200 would be 300 and is capped at 255; a negative brightness
    // counts as 0. Entries past count keep their earlier colours.
    for (size_t i = 0; i < count * 3; ++i) mPalette[i] = uint8_t(std::min(payload[12 + i] * percent / 100, 255));
    mbHasPicture = true;
    mbTrueColour = false;
    return true;
}

bool MovieVideoDecoder::DecodeInter(const uint8_t* payload, size_t size) {
    // An inter frame builds on a palette picture, which a block frame is not.
    if (!mbHasPicture || mbTrueColour || size < 12) return false;
    const size_t vectors = MovieVideoU16(payload), raws = MovieVideoU16(payload + 2);
    const size_t fours = MovieVideoU16(payload + 4), bits = MovieVideoU16(payload + 6);
    if (bits == 0 || bits > 16) return false;
    const size_t blocksX = size_t(mStride) / 4, blocksY = size_t(mRows) / 4;
    const size_t blocks = blocksX * blocksY;
    const size_t vectorAt = 12;
    // A vector takes 20 bits, and each table starts at a multiple of 4 from the payload's start.
    // Five vectors fill 13 bytes, so the raw blocks begin at 28, not 25.
    const size_t rawAt = MovieVideoAlign4(vectorAt + (vectors * 20 + 7) / 8);
    const size_t fourAt = MovieVideoAlign4(rawAt + raws * 16);
    const size_t indexAt = MovieVideoAlign4(fourAt + fours * 8);
    // Testing indexAt first keeps the subtraction from wrapping. The other tables end before
    // indexAt, so this covers them as well, and nothing fails after the swap.
    if (indexAt > size || (blocks * bits + 7) / 8 > size - indexAt) return false;

    // The last picture becomes the source. The loop writes each block of mCurrent, so nothing of
    // the older picture in it remains.
    std::swap(mCurrent, mPrevious);
    const uint8_t* prev = mPrevious.data();
    uint8_t* cur = mCurrent.data();
    const size_t stride = size_t(mStride);
    auto copyBlock = [&](size_t bx, size_t by, int64_t sx, int64_t sy) {
        for (int r = 0; r < 4; ++r)
            std::memcpy(cur + (by + r) * stride + bx, prev + size_t(sy + r) * stride + size_t(sx), 4);
    };
    for (size_t b = 0; b < blocks; ++b) {
        const size_t bx = (b % blocksX) * 4, by = (b / blocksX) * 4;
        // One range of numbers spans the three tables. With 2 vectors, 3 raw and 4 four-colour
        // blocks, index 4 is raw block 2, index 6 is four-colour block 1, and 9 or more keeps the
        // old block.
        const size_t index = MovieVideoBits(payload + indexAt, b * bits, uint32_t(bits));
        if (index < vectors) {
            auto signed10 = [&](size_t j) {
                // Ten-bit two's complement: 511 stays 511, 512 becomes -512 and 1023 becomes -1.
                const int32_t v = int32_t(MovieVideoBits(payload + vectorAt, 10 * j, 10));
                return v >= 512 ? v - 1024 : v;
            };
            const int64_t sx = int64_t(bx) + signed10(2 * index), sy = int64_t(by) + signed10(2 * index + 1);
            // A source outside the picture leaves what the picture showed.
            if (sx < 0 || sy < 0 || sx + 4 > mStride || sy + 4 > mRows)
                copyBlock(bx, by, int64_t(bx), int64_t(by));
            else
                copyBlock(bx, by, sx, sy);
            continue;
        }
        const size_t pattern = index - vectors;
        if (pattern < raws) {
            const uint8_t* p = payload + rawAt + pattern * 16;
            for (int r = 0; r < 4; ++r) std::memcpy(cur + (by + r) * stride + bx, p + 4 * r, 4);
        } else if (pattern - raws < fours) {
            const uint8_t* p = payload + fourAt + (pattern - raws) * 8;
            // The top two bits belong to the first pixel: 0x1B in p[7] gives the top row colours
            // 0, 1, 2, 3.
            const uint32_t selectors = p[4] | p[5] << 8 | p[6] << 16 | uint32_t(p[7]) << 24;
            for (int k = 0; k < 16; ++k)
                cur[(by + k / 4) * stride + bx + k % 4] = p[(selectors >> (2 * (15 - k))) & 3];
        } else {
            copyBlock(bx, by, int64_t(bx), int64_t(by));
        }
    }
    return true;
}

platform::Rect MovieVideoDecoder::OutputRect(const MovieRequest& request, int32_t frameWidth, int32_t frameHeight,
                                             int32_t surfaceWidth, int32_t surfaceHeight) {
    const uint32_t flags = request.flags;
    int32_t w = frameWidth * ((flags & kMovieDoubleWidth) ? 2 : 1);
    int32_t h = frameHeight * ((flags & (kMovieDoubleHeight | kMovieDoubleHeightToo)) ? 2 : 1);
    // An explicit size replaces the doubled one, unless it is zero or negative.
    if ((flags & kMovieExplicitWidth) && request.outputWidth > 0) w = request.outputWidth;
    if ((flags & kMovieExplicitHeight) && request.outputHeight > 0) h = request.outputHeight;
    int32_t x = 0, y = 0;
    // Centring needs the final size, and offsets are added to its result: a 640-wide picture on an
    // 800-wide surface starts at 80, or at 90 with an offset of 10.
    if (flags & kMovieCentreX) x = (surfaceWidth - w) / 2;
    if (flags & kMovieCentreY) y = (surfaceHeight - h) / 2;
    if (flags & kMovieAddOffsetX) x += request.offsetX;
    if (flags & kMovieAddOffsetY) y += request.offsetY;
    return {x, y, x + w, y + h};
}

void MovieVideoDecoder::CopyRgb(std::vector<uint8_t>& out) const {
    if (mbTrueColour) {
        out = mRgb;
        return;
    }
    // Rows are read by mStride but written by mWidth, which drops the padding columns.
    out.resize(size_t(mWidth) * mHeight * 3);
    for (int32_t y = 0; y < mHeight; ++y)
        for (int32_t x = 0; x < mWidth; ++x)
            std::memcpy(&out[(size_t(y) * mWidth + x) * 3], &mPalette[size_t(mCurrent[size_t(y) * mStride + x]) * 3], 3);
}

bool MovieVideoDecoder::Output(platform::Surface& surface, const platform::Rect& rect) const {
    if (!HasPicture() || rect.IsEmpty() || !platform::IsColorLayout(surface.Layout())) return false;
    const platform::Rect clip{std::max(rect.left, 0), std::max(rect.top, 0), std::min(rect.right, surface.Width()),
                              std::min(rect.bottom, surface.Height())};
    // A rectangle wholly off the surface is a success and takes no lock.
    if (clip.IsEmpty()) return true;
    uint8_t* bits = nullptr;
    int32_t pitch = 0;
    if (!surface.Lock(&bits, &pitch)) return false;
    uint16_t table[256];
    for (int i = 0; i < 256; ++i)
        table[i] = platform::PackRgb(surface.Layout(), mPalette[3 * i], mPalette[3 * i + 1], mPalette[3 * i + 2]);
    const int64_t w = rect.Width(), h = rect.Height();
    for (int32_t y = clip.top; y < clip.bottom; ++y) {
        const int64_t sy = (y - rect.top) * int64_t(mHeight) / h;
        uint16_t* dst = reinterpret_cast<uint16_t*>(bits + int64_t(y) * pitch);
        if (mbTrueColour) {
            const uint8_t* row = mRgb.data() + size_t(sy) * mWidth * 3;
            for (int32_t x = clip.left; x < clip.right; ++x) {
                const uint8_t* p = row + size_t((x - rect.left) * int64_t(mWidth) / w) * 3;
                dst[x] = platform::PackRgb(surface.Layout(), p[0], p[1], p[2]);
            }
            continue;
        }
        const uint8_t* src = mCurrent.data() + size_t(sy) * mStride;
        for (int32_t x = clip.left; x < clip.right; ++x) dst[x] = table[src[(x - rect.left) * int64_t(mWidth) / w]];
    }
    surface.Unlock();
    return true;
}
