/*
 * Draws a text once and then writes ever smaller grey pictures of it, one bitmap for each row of
 * height lost, down to six rows. DrawShrinkText turns the font's output into grey values,
 * ShrinkOneRow makes each picture from the one before and not from the first drawing, so the
 * smoothing adds up, and WriteShrunk saves it. The result is the number of files written, or -1
 * when nothing could be drawn.
 */
#include "shell/ShrinkText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "ui/graphics/KoralImageFile.h"
#include "ui/graphics/cGZBuffer.h"
#include "ui/graphics/cIGZFont.h"
#include "ui/graphics/cIGZFontSys.h"

namespace shell {

namespace {

constexpr int32_t kShrinkTextLowest = 6;

// A grey picture, 0 black to 1 white, row by row.
struct GreyPicture {
    int32_t width = 0, height = 0;
    std::vector<float> values;
    float At(int32_t x, int32_t y) const { return values[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)]; }
};

// The text in black on white, as wide and tall as the font measures it.
bool DrawShrinkText(cIGZFont& font, const std::string& text, GreyPicture& out) {
    const cIGZFont::Extent extent = font.MeasureText(text.c_str(), static_cast<int32_t>(text.size()));
    if (extent.width <= 0 || extent.height <= 0) return false;
    cGZBuffer buffer;
    if (!buffer.Init(extent.width, extent.height, cGZBuffer::GetScreenFormat(), 16, nullptr, 0, 0)) return false;
    buffer.FillRect(buffer.MakeColor(255, 255, 255), cRZRect{0, 0, extent.width, extent.height});
    const uint32_t colour = font.GetColor();
    font.SetColor(buffer.MakeColor(0, 0, 0));
    font.DrawText(buffer, 0, 0, text.c_str(), static_cast<int32_t>(text.size()), nullptr, 0, 0);
    // Put back before the lock can fail, so the font keeps its own colour on either way out.
    font.SetColor(colour);
    if (!buffer.Lock(64)) return false;
    out.width = extent.width;
    out.height = extent.height;
    out.values.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height));
    // The pitch is in bytes and a 16-bit pixel takes two, so half of it steps one row in pixel
    // units; it can be wider than the picture.
    const size_t pitch = static_cast<size_t>(buffer.GetPitch()) / 2;
    for (int32_t y = 0; y < out.height; ++y)
        for (int32_t x = 0; x < out.width; ++x) {
            uint8_t r = 0, g = 0, b = 0;
            cGZBuffer::SplitColorFor(buffer.GetPixelFormat().code, buffer.GetBits()[static_cast<size_t>(y) * pitch + static_cast<size_t>(x)], r, g, b);
            // 765 is 3 x 255, so white gives 1.
            out.values[static_cast<size_t>(y) * static_cast<size_t>(out.width) + static_cast<size_t>(x)] =
                (static_cast<float>(r) + static_cast<float>(g) + static_cast<float>(b)) / 765.0f;
        }
    buffer.Unlock(64);
    return true;
}

// One pixel less of height, the width in proportion: each new pixel is the
// area-weighted mean of the old pixels it covers.
GreyPicture ShrinkOneRow(const GreyPicture& in) {
    GreyPicture out;
    out.height = in.height - 1;
    // A 100 by 20 picture becomes 95 by 19; the lower bound of 1 keeps a narrow one from
    // vanishing.
    out.width = std::max(1, static_cast<int32_t>(std::lround(static_cast<double>(in.width) * out.height / in.height)));
    out.values.assign(static_cast<size_t>(out.width) * static_cast<size_t>(out.height), 0.0f);
    const double sx = static_cast<double>(in.width) / out.width, sy = static_cast<double>(in.height) / out.height;
    for (int32_t y = 0; y < out.height; ++y)
        for (int32_t x = 0; x < out.width; ++x) {
            // The new pixel's edges measured in old pixels: from 20 rows to 19 each spans about
            // 1.053, so new row 0 takes all of old row 0 and 0.053 of old row 1.
            const double x0 = x * sx, x1 = (x + 1) * sx, y0 = y * sy, y1 = (y + 1) * sy;
            double sum = 0, area = 0;
            for (auto iy = static_cast<int32_t>(y0); iy < std::min<double>(y1, in.height); ++iy) {
                const double h = std::min<double>(y1, iy + 1) - std::max<double>(y0, iy);
                for (auto ix = static_cast<int32_t>(x0); ix < std::min<double>(x1, in.width); ++ix) {
                    const double w = std::min<double>(x1, ix + 1) - std::max<double>(x0, ix);
                    sum += in.At(ix, iy) * w * h;
                    area += w * h;
                }
            }
            out.values[static_cast<size_t>(y) * static_cast<size_t>(out.width) + static_cast<size_t>(x)] =
                area > 0 ? static_cast<float>(sum / area) : 1.0f;
        }
    return out;
}

bool WriteShrunk(const GreyPicture& picture, const std::string& folder) {
    std::vector<uint32_t> pixels(picture.values.size());
    for (size_t i = 0; i < pixels.size(); ++i) {
        const auto v = static_cast<uint32_t>(std::lround(std::clamp(picture.values[i], 0.0f, 1.0f) * 255.0f));
        pixels[i] = 0xFF000000u | v << 16 | v << 8 | v;
    }
    char name[32];
    // Named by height, which differs at each step, so no picture overwrites another of the same
    // run: 19 rows give "shrunk_19.bmp". The folder must end in a separator.
    std::snprintf(name, sizeof name, "shrunk_%02d.bmp", picture.height);
    return WriteCodecImage(folder + name, picture.width, picture.height, pixels.data(), nullptr, 100);
}

}  // namespace

int32_t ShrinkText(int32_t size, const std::string& text, const std::string& folder) {
    cIGZFontSys* fonts = GZGetFontSys();
    if (fonts == nullptr || text.empty()) return -1;
    cIGZFontSys::FontRequest request;
    request.size = std::max(size, kShrinkTextSmallestFont);
    cIGZFont* font = fonts->GetFont(request);
    if (font == nullptr) return -1;
    GreyPicture picture;
    const bool drawn = DrawShrinkText(*font, text, picture);
    // Released before the result is tested, so a failed drawing gives the font back too.
    fonts->ReleaseFont(font);
    if (!drawn) return -1;
    int32_t written = 0;
    // A text ten rows high gives pictures of 9, 8, 7 and 6 rows, so 4; one of six rows or fewer
    // writes none and returns 0. A failed write is not counted and the shrinking goes on.
    while (picture.height > kShrinkTextLowest) {
        picture = ShrinkOneRow(picture);
        if (WriteShrunk(picture, folder)) ++written;
    }
    return written;
}

}  // namespace shell
