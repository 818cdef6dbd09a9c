/*
 * Keeps a block of 8-bit or 16-bit pixels in memory and fills, copies, stretches, mirrors, keys
 * and blends rectangles of it. Rows start on four-byte boundaries, so addresses go through the
 * pitch and not the width. Fill and Blit check the lost flag and the rectangles first and then
 * work on raw rows without further bounds checks. Blit picks the cheapest row method that its
 * options and sizes allow, from a plain memory copy down to a loop over single pixels. A lost
 * surface refuses locking, filling and copying until Restore clears the flag.
 */
#include "platform/Surface.h"

#include "platform/BlitRows.h"

#include <cstring>
#include <limits>

namespace platform {

int BytesPerPixel(PixelLayout layout) { return layout == PixelLayout::Index8 ? 1 : 2; }

bool IsColorLayout(PixelLayout layout) {
    return layout == PixelLayout::Rgb565 || layout == PixelLayout::Rgb555;
}

// Drops the low bits of each channel. Red 255, green 128, blue 0 gives 0xFC00 in 565 and 0x7E00 in
// 555. Any layout other than Rgb555 is packed as 565.
uint16_t PackRgb(PixelLayout layout, uint8_t r, uint8_t g, uint8_t b) {
    if (layout == PixelLayout::Rgb555)
        return static_cast<uint16_t>(((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3));
    return static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}

void UnpackRgb(PixelLayout layout, uint16_t pixel, uint8_t& r, uint8_t& g, uint8_t& b) {
    unsigned r5, g6, b5;
    if (layout == PixelLayout::Rgb555) {
        r5 = (pixel >> 10) & 0x1F;
        unsigned g5 = (pixel >> 5) & 0x1F;
        // Five bits of green are widened to six by repeating the top bit, so both layouts share
        // the last step: 31 becomes 63.
        g6 = (g5 << 1) | (g5 >> 4);
        b5 = pixel & 0x1F;
    } else {
        r5 = (pixel >> 11) & 0x1F;
        g6 = (pixel >> 5) & 0x3F;
        b5 = pixel & 0x1F;
    }
    // The top bits are repeated in the low ones so that the full range is reached: 31 gives 255
    // and 0 gives 0, where a bare shift would stop at 248.
    r = static_cast<uint8_t>((r5 << 3) | (r5 >> 2));
    g = static_cast<uint8_t>((g6 << 2) | (g6 >> 4));
    b = static_cast<uint8_t>((b5 << 3) | (b5 >> 2));
}

namespace {

// One channel field mixed by a constant alpha, rounded to nearest.
// t / 255 with t = s x a + d x (255 - a) + 127, at most 63 x 255 + 127: exact
// as (t + 1 + t / 256) / 256 in that range, all within 16 bits.
inline unsigned Mix(unsigned s, unsigned d, unsigned a) {
    // For s 31, d 0 and a 128, t is 4095 and the result (4095 + 1 + 15) / 256 = 16, the rounding
    // of 15.56.
    const uint16_t t = static_cast<uint16_t>(s * a + d * (255 - a) + 127);
    return static_cast<uint16_t>(t + 1 + (t >> 8)) >> 8;
}

// One row of a same-size 16-bit copy: the source is read from `src` forward,
// or backward when mirrored; keyed pixels are skipped; alpha below 255 mixes.
// The row loops are worth vectorising even in builds that otherwise do not.
#if defined(__GNUC__) && !defined(__clang__)
#define TOVA_VECTORISE __attribute__((optimize("O3")))
#else
#define TOVA_VECTORISE
#endif

// The opaque unkeyed case needs no kernel. Its memcpy requires rows that do not overlap, which
// Blit ensures with its snapshot. When mirrored, `src` must point at the last pixel of the run,
// since reading goes down from there.
template <PixelLayout L>
TOVA_VECTORISE void CopyRow16(uint16_t* dst, const uint16_t* src, int32_t n, bool mirror, bool keyed, uint16_t key, unsigned alpha) {
    if (alpha == 255 && !keyed) {
        if (mirror) {
            for (int32_t x = 0; x < n; ++x) dst[x] = src[-x];
        } else {
            std::memcpy(dst, src, static_cast<size_t>(n) * 2);
        }
        return;
    }
    const BlitRowKernels& rows = WideBlitRows();
    if (alpha == 255) {
        rows.keyed(dst, src, n, mirror, key);
        return;
    }
    (L == PixelLayout::Rgb555 ? rows.alpha555 : rows.alpha565)(dst, src, n, mirror, keyed, key, alpha);
}

// Blends one pixel for the stretched path; each channel is taken out, mixed and put back
// separately, so no carry runs into its neighbour. In 555 the unused top bit comes out 0.
uint16_t Blend(PixelLayout layout, uint16_t s, uint16_t d, unsigned a) {
    if (layout == PixelLayout::Rgb555) {
        return static_cast<uint16_t>((Mix((s >> 10) & 0x1F, (d >> 10) & 0x1F, a) << 10) |
                                     (Mix((s >> 5) & 0x1F, (d >> 5) & 0x1F, a) << 5) |
                                     Mix(s & 0x1F, d & 0x1F, a));
    }
    return static_cast<uint16_t>((Mix((s >> 11) & 0x1F, (d >> 11) & 0x1F, a) << 11) |
                                 (Mix((s >> 5) & 0x3F, (d >> 5) & 0x3F, a) << 5) |
                                 Mix(s & 0x1F, d & 0x1F, a));
}

}  // namespace

// Returns null for a size that is not positive, for one whose bytes exceed a signed 32-bit count,
// and when the memory cannot be had.
std::unique_ptr<Surface> Surface::Create(int32_t width, int32_t height, PixelLayout layout) {
    if (width <= 0 || height <= 0) return nullptr;
    // Keep every byte offset inside 32 bits of signed arithmetic.
    const int64_t pitch = (static_cast<int64_t>(width) * BytesPerPixel(layout) + 3) & ~int64_t{3};
    // Checked in 64 bits before construction, because the constructor repeats the pitch
    // calculation in 32 bits and relies on it fitting.
    if (pitch * height > std::numeric_limits<int32_t>::max()) return nullptr;
    std::unique_ptr<Surface> surface(new Surface(width, height, layout));
    if (!surface->pixels_) return nullptr;
    return surface;
}

// A 16-bit row of 5 pixels takes 10 bytes and gets a pitch of 12. The pixels start as zero. Their
// size is computed from pitch_, so pitch_ has to be declared before pixels_ in the class.
Surface::Surface(int32_t width, int32_t height, PixelLayout layout)
    : width_(width),
      height_(height),
      layout_(layout),
      pitch_((width * BytesPerPixel(layout) + 3) & ~3),
      pixels_(static_cast<uint8_t*>(std::calloc(static_cast<size_t>(pitch_) * static_cast<size_t>(height), 1))) {}

// Right and bottom are exclusive, so they may equal the width and height. Refusing empty
// rectangles matters to the callers: Fill writes a first pixel unconditionally and Blit divides by
// the target's size.
bool Surface::Contains(const Rect& r) const {
    return !r.IsEmpty() && r.left >= 0 && r.top >= 0 && r.right <= width_ && r.bottom <= height_;
}

// Locks nest and are merely counted; Fill and Blit do not look at the count. Either output may be
// null. The pointer handed out is the surface's own storage, not a copy.
bool Surface::Lock(uint8_t** bits, int32_t* pitchBytes) {
    if (lost_) return false;
    ++lockDepth_;
    if (bits) *bits = pixels_.get();
    if (pitchBytes) *pitchBytes = pitch_;
    return true;
}

// False when no lock is outstanding. Unlike Lock it works on a lost surface, so a lock taken
// before the loss can still be released.
bool Surface::Unlock() {
    if (lockDepth_ == 0) return false;
    --lockDepth_;
    return true;
}

// Checks neither layout nor coordinates: the caller must pass a point inside a 16-bit surface.
uint16_t Surface::Pixel16(int32_t x, int32_t y) const {
    uint16_t v;
    std::memcpy(&v, &pixels_.get()[static_cast<size_t>(y) * pitch_ + static_cast<size_t>(x) * 2], 2);
    return v;
}

// No bounds or lost check here either. The value is cut to the pixel's size.
void Surface::SetPixel(int32_t x, int32_t y, uint32_t value) {
    uint8_t* p = &pixels_.get()[static_cast<size_t>(y) * pitch_ + static_cast<size_t>(x) * BytesPerPixel(layout_)];
    if (layout_ == PixelLayout::Index8) {
        *p = static_cast<uint8_t>(value);
    } else {
        uint16_t v = static_cast<uint16_t>(value);
        std::memcpy(p, &v, 2);
    }
}

bool Surface::Fill(const Rect* rect, uint32_t value) {
    if (lost_) return false;
    const Rect r = rect ? *rect : Bounds();
    if (!Contains(r)) return false;
    const int bpp = BytesPerPixel(layout_);
    const size_t rowBytes = static_cast<size_t>(r.Width()) * static_cast<size_t>(bpp);
    uint8_t* first = &pixels_.get()[static_cast<size_t>(r.top) * pitch_ + static_cast<size_t>(r.left) * bpp];
    // The first row is filled by doubling what is already there, the others
    // are copies of it.
    if (bpp == 1) {
        std::memset(first, static_cast<uint8_t>(value), rowBytes);
    } else {
        const uint16_t v = static_cast<uint16_t>(value);
        std::memcpy(first, &v, 2);
        // The filled part doubles and the last copy is cut to what remains: a row of 10 bytes
        // grows from 2 to 4 to 8 to 10.
        for (size_t done = 2; done < rowBytes; done *= 2) std::memcpy(first + done, first, std::min(done, rowBytes - done));
    }
    for (int32_t y = r.top + 1; y < r.bottom; ++y)
        std::memcpy(&pixels_.get()[static_cast<size_t>(y) * pitch_ + static_cast<size_t>(r.left) * bpp], first, rowBytes);
    return true;
}

bool Surface::Blit(const Surface& src, const Rect& srcRect, const Rect& dstRect, const BlitOptions& options) {
    if (lost_ || src.lost_) return false;
    if (src.layout_ != layout_) return false;
    if (!src.Contains(srcRect) || !Contains(dstRect)) return false;
    // Palette indices cannot be mixed, so an 8-bit surface accepts no alpha but 255, and 0 fails
    // as well.
    if (options.alpha != 255 && !IsColorLayout(layout_)) return false;
    // Fully transparent draws nothing, but comes after the checks so that bad rectangles still
    // fail.
    if (options.alpha == 0) return true;

    // A copy within one surface reads from a snapshot so overlapping areas
    // do not feed on what was just written.
    std::unique_ptr<Surface> snapshot;
    const Surface* from = &src;
    if (&src == this) {
        // The whole surface is copied, whether or not the rectangles overlap. Size and layout are
        // equal, so the pitch is too and one memcpy does. `snapshot` has to live until the row
        // loop ends, as `from` merely points to it.
        snapshot.reset(new Surface(width_, height_, layout_));
        if (!snapshot->pixels_) return false;
        std::memcpy(snapshot->pixels_.get(), pixels_.get(), static_cast<size_t>(pitch_) * static_cast<size_t>(height_));
        from = snapshot.get();
    }

    const int32_t sw = srcRect.Width(), sh = srcRect.Height();
    const int32_t dw = dstRect.Width(), dh = dstRect.Height();
    const int bpp = BytesPerPixel(layout_);
    // Heights and top-bottom mirroring do not matter here: they decide which source row is read,
    // not how a row is copied.
    const bool plain = !options.colorKey && !options.mirrorLeftRight && options.alpha == 255 && sw == dw;

    std::vector<int32_t> columns;
    // Source column for each target column, filled just for the paths that read it; 16-bit rows of
    // equal width do without. This condition and the branches below must stay in step, or an empty
    // table would be indexed.
    if (!plain && (sw != dw || bpp == 1)) {
        columns.resize(static_cast<size_t>(dw));
        for (int32_t x = 0; x < dw; ++x) {
            // Nearest sample, rounded down, with the product in 64 bits against overflow.
            // Stretching 2 columns to 4 gives steps 0, 0, 1, 1, and mirroring counts the same
            // steps from the right edge.
            const int32_t step = static_cast<int32_t>(static_cast<int64_t>(x) * sw / dw);
            columns[static_cast<size_t>(x)] = options.mirrorLeftRight ? srcRect.right - 1 - step : srcRect.left + step;
        }
    }
    const bool sameWidth = sw == dw;
    for (int32_t y = 0; y < dh; ++y) {
        // Rows are sampled in the same way: shrinking 4 rows to 2 reads rows 0 and 2.
        const int32_t step = static_cast<int32_t>(static_cast<int64_t>(y) * sh / dh);
        const int32_t sy = options.mirrorTopBottom ? srcRect.bottom - 1 - step : srcRect.top + step;
        const uint8_t* srow = &from->pixels_.get()[static_cast<size_t>(sy) * from->pitch_];
        uint8_t* drow = &pixels_.get()[static_cast<size_t>(dstRect.top + y) * pitch_];
        if (plain) {
            std::memcpy(drow + static_cast<size_t>(dstRect.left) * bpp, srow + static_cast<size_t>(srcRect.left) * bpp,
                        static_cast<size_t>(dw) * bpp);
            continue;
        }
        if (bpp == 2 && sameWidth) {
            auto* d16 = reinterpret_cast<uint16_t*>(drow) + dstRect.left;
            // Mirrored rows start at the last source pixel, as CopyRow16 reads backwards from
            // there.
            const auto* s16 = reinterpret_cast<const uint16_t*>(srow) +
                              (options.mirrorLeftRight ? srcRect.right - 1 : srcRect.left);
            const uint16_t key = static_cast<uint16_t>(options.key);
            if (layout_ == PixelLayout::Rgb555)
                CopyRow16<PixelLayout::Rgb555>(d16, s16, dw, options.mirrorLeftRight, options.colorKey, key, options.alpha);
            else
                CopyRow16<PixelLayout::Rgb565>(d16, s16, dw, options.mirrorLeftRight, options.colorKey, key, options.alpha);
            continue;
        }
        if (bpp == 2 && !options.colorKey && options.alpha == 255) {
            auto* d16 = reinterpret_cast<uint16_t*>(drow) + dstRect.left;
            const auto* s16 = reinterpret_cast<const uint16_t*>(srow);
            for (int32_t x = 0; x < dw; ++x) d16[x] = s16[columns[static_cast<size_t>(x)]];
            continue;
        }
        // What is left is 8-bit rows that are keyed, mirrored or stretched, and stretched 16-bit
        // rows with a key or alpha.
        for (int32_t x = 0; x < dw; ++x) {
            const size_t sx = static_cast<size_t>(columns[static_cast<size_t>(x)]);
            const size_t dx = static_cast<size_t>(dstRect.left + x);
            if (bpp == 1) {
                const uint8_t v = srow[sx];
                if (options.colorKey && v == static_cast<uint8_t>(options.key)) continue;
                drow[dx] = v;
                continue;
            }
            uint16_t v;
            std::memcpy(&v, srow + sx * 2, 2);
            // The key is compared with the source pixel before any mixing, so a blended colour
            // that happens to equal the key is still written.
            if (options.colorKey && v == static_cast<uint16_t>(options.key)) continue;
            if (options.alpha != 255) {
                uint16_t d;
                std::memcpy(&d, drow + dx * 2, 2);
                v = Blend(layout_, v, d, options.alpha);
            }
            std::memcpy(drow + dx * 2, &v, 2);
        }
    }
    return true;
}

// Sets the flag and nothing else: the pixels and the lock count stay as they were.
void Surface::MarkLost() { lost_ = true; }

bool Surface::Restore() {
    if (!lost_) return true;
    // Cleared before the callback runs, so that the callback can lock, fill or blit this surface
    // to redraw it. A surface that is not lost returns earlier, without the callback.
    lost_ = false;
    if (restoreCallback_) restoreCallback_();
    return true;
}

}  // namespace platform
