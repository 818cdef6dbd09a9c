#include "GlyphSets.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "ui/graphics/LatinLetters.h"
#include "platform/AtomicFile.h"
#include "platform/CodePage.h"
#include "platform/TrueTypeFont.h"
#include "ui/graphics/DBGlyphSet.h"
#include "ui/graphics/cGZDBFontKorean.h"
#include "ui/graphics/cGZDBFontThai.h"

namespace fontmake {
namespace {

using font_drawing::LatinLetter;
using font_drawing::LatinLetters;

// Coverage at or above this sets the pixel.
constexpr uint8_t kInk = 96;

struct SetSource {
    uint32_t language;  // whose index formula places the double-byte glyphs
    int codePage;
    uint32_t firstCode;  // the code of double-byte glyph 0
};

SetSource SourceOf(int32_t set) {
    switch (set) {
        case 0: case 1: return {15, 932, 0x8140};
        case 2: return {18, 950, 0xA140};
        case 3: return {17, 936, 0xA1A1};
        case 5: case 6: return {20, 949, 0xB0A1};
        default: return {19, 874, 0};
    }
}

// The faces opened so far by file and size: the sets share a few sizes of one
// large face, which is read and opened once for each.
class FaceCache {
public:
    const platform::TrueTypeFont* Get(const std::string& path, int32_t pixels, std::string& error) {
        auto& face = faces_[{path, pixels}];
        if (!face) face = platform::TrueTypeFont::Open(path, pixels, false, 0, &error);
        return face.get();
    }

private:
    std::map<std::pair<std::string, int32_t>, std::unique_ptr<platform::TrueTypeFont>> faces_;
};

// Renders the character into a cell at (offset) of the set's bytes. A mark
// that does not render alone is rendered after a space and cut from it.
void DrawGlyph(const platform::TrueTypeFont& face, const std::string& utf8, int32_t width, int32_t height,
               std::vector<uint8_t>& bytes, size_t offset) {
    platform::TextCoverage coverage;
    int32_t skip = 0;
    if (!face.Render(utf8, coverage) || coverage.width <= 0) {
        if (!face.Render(" " + utf8, coverage)) return;
        skip = face.TextWidth(" ");
    }
    const int32_t top = std::max(0, (coverage.height - height) / 2);
    const int32_t rowBytes = (width + 7) / 8;
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            const int32_t sx = x + skip, sy = y + top;
            if (sx >= coverage.width || sy >= coverage.height) continue;
            if (coverage.alpha[static_cast<size_t>(sy * coverage.width + sx)] >= kInk)
                bytes[offset + static_cast<size_t>(y * rowBytes + x / 8)] |= static_cast<uint8_t>(0x80 >> (x % 8));
        }
}

// Single-byte glyphs are drawn four times larger than the cell and reduced
// by averaging, so a glyph narrowed to its cell keeps its strokes.
constexpr int32_t kDetail = 4;

// The row of a face's rendered line where the text stands: below the ink of "H".
int32_t BaselineOf(const platform::TrueTypeFont& face) {
    platform::TextCoverage coverage;
    if (!face.Render("H", coverage)) return face.LineHeight();
    for (int32_t y = coverage.height; y > 0; --y)
        for (int32_t x = 0; x < coverage.width; ++x)
            if (coverage.alpha[static_cast<size_t>((y - 1) * coverage.width + x)]) return y;
    return coverage.height;
}

// The pixels a single-byte glyph's ink may span. The double-byte sets step
// every single-byte character by the cell's width with no gap after it, so
// one column stays free; the Thai set steps by its table and adds the gap
// itself.
int32_t InkWidth(int32_t set, const DBGlyphSetLayout& layout, const cGZDBFontThai& thai, int code) {
    if (set == DBGlyphSet::kThaiSet) return thai.GetGlyphWidth(static_cast<uint8_t>(code));
    return layout.singleWidth - 1;
}

// Renders a single-byte character into its cell at (offset) of the set's
// bytes, standing on the row `baseline` of the cell: at the face's size when
// it fits `inkWidth`, else narrowed to it, and centred in it.
void DrawFittedGlyph(const platform::TrueTypeFont& large, int32_t largeBaseline, const std::string& utf8,
                     int32_t inkWidth, int32_t baseline, const DBGlyphSetLayout& layout, std::vector<uint8_t>& bytes,
                     size_t offset) {
    platform::TextCoverage coverage;
    if (inkWidth <= 0 || !large.Render(utf8, coverage) || coverage.width <= 0) return;
    const auto at = [&](int32_t x, int32_t y) { return coverage.alpha[static_cast<size_t>(y * coverage.width + x)]; };
    int32_t inkLeft = coverage.width, inkRight = 0;
    for (int32_t y = 0; y < coverage.height; ++y)
        for (int32_t x = 0; x < coverage.width; ++x)
            if (at(x, y)) {
                inkLeft = std::min(inkLeft, x);
                inkRight = std::max(inkRight, x + 1);
            }
    if (inkLeft >= inkRight) return;
    const int32_t natural = (inkRight - inkLeft + kDetail - 1) / kDetail;
    const int32_t width = std::min(natural, inkWidth);
    const int32_t left = (inkWidth - width) / 2;
    const int32_t top = largeBaseline - baseline * kDetail;  // the large row of the cell's first row
    const int32_t rowBytes = (layout.singleWidth + 7) / 8;
    for (int32_t y = 0; y < layout.singleHeight; ++y)
        for (int32_t x = 0; x < width; ++x) {
            const int32_t x0 = inkLeft + (inkRight - inkLeft) * x / width;
            const int32_t x1 = std::max(x0 + 1, inkLeft + (inkRight - inkLeft) * (x + 1) / width);
            int32_t sum = 0, count = 0;
            for (int32_t sy = top + y * kDetail; sy < top + (y + 1) * kDetail; ++sy)
                for (int32_t sx = x0; sx < x1; ++sx, ++count)
                    if (sy >= 0 && sy < coverage.height) sum += at(sx, sy);
            if (count > 0 && sum >= kInk * count) {
                const int32_t column = left + x;
                bytes[offset + static_cast<size_t>(y * rowBytes + column / 8)] |=
                    static_cast<uint8_t>(0x80 >> (column % 8));
            }
        }
}

// The cell row of the Latin capitals' top: the letters stand on the set's
// own base line where their descenders still end a row above the cell's
// bottom, and never start on its top row.
int32_t CapitalsTop(int32_t baseline, const DBGlyphSetLayout& layout) {
    const int32_t lowest = layout.singleHeight - 1 - LatinLetters::kRows;
    return std::clamp(baseline - LatinLetters::kCapitalRows, 1, std::max(1, lowest));
}

// Draws the hand-drawn letter into its cell at (offset), centred in the
// `inkWidth` columns the set gives it.
void DrawLatinLetter(const LatinLetter& letter, int32_t inkWidth, int32_t top, const DBGlyphSetLayout& layout,
                     std::vector<uint8_t>& bytes, size_t offset) {
    const int32_t left = std::max(0, (inkWidth - letter.width) / 2);
    const int32_t rowBytes = (layout.singleWidth + 7) / 8;
    for (int32_t y = 0; y < LatinLetters::kRows && top + y < layout.singleHeight; ++y)
        for (int32_t x = 0; x < letter.width && left + x < layout.singleWidth; ++x)
            if (LatinLetters::Inked(letter, x, y)) {
                const int32_t column = left + x;
                bytes[offset + static_cast<size_t>((top + y) * rowBytes + column / 8)] |=
                    static_cast<uint8_t>(0x80 >> (column % 8));
            }
}

bool WriteSet(const std::string& folder, int32_t set, const std::string& facePath, FaceCache& faces,
              std::string& error) {
    const DBGlyphSetLayout& layout = DBGlyphSet::Layouts()[static_cast<size_t>(set)];
    const SetSource source = SourceOf(set);
    const platform::CodePage& page = platform::CodePage::Get(source.codePage);
    std::vector<uint8_t> bytes(static_cast<size_t>(layout.FileBytes()), 0);

    const platform::TrueTypeFont* single = faces.Get(facePath, layout.singleHeight, error);
    if (!single) return false;
    // The other single-byte characters (the half-width kana) stand on the
    // base line of the set's own characters; the Thai set draws them smaller,
    // as its narrow table steps them.
    const int32_t latinSize = set == DBGlyphSet::kThaiSet ? layout.singleHeight * 3 / 4 : layout.singleHeight;
    const platform::TrueTypeFont* large = faces.Get(facePath, latinSize * kDetail, error);
    if (!large) return false;
    const int32_t baseline = BaselineOf(*single) - std::max(0, (single->LineHeight() - layout.singleHeight) / 2);
    const int32_t largeBaseline = BaselineOf(*large);
    const cGZDBFontThai thai(cRZString(""), nullptr);
    for (int code = 32; code < 256; ++code) {
        if (page.IsLeadByte(static_cast<unsigned char>(code))) continue;
        bool exact = false;
        const std::string utf8 = page.ToUtf8(std::string(1, static_cast<char>(code)), &exact);
        if (!exact || utf8.empty()) continue;
        const size_t offset = static_cast<size_t>(code) * static_cast<size_t>(layout.singleBytes);
        // Thai letters and marks are composed by their anchors: drawn as the face draws them.
        if (const LatinLetter* letter = LatinLetters::Of(code))
            DrawLatinLetter(*letter, InkWidth(set, layout, thai, code), CapitalsTop(baseline, layout), layout, bytes,
                            offset);
        else if (set == DBGlyphSet::kThaiSet && code >= 128)
            DrawGlyph(*single, utf8, layout.singleWidth, layout.singleHeight, bytes, offset);
        else
            DrawFittedGlyph(*large, largeBaseline, utf8, InkWidth(set, layout, thai, code), baseline, layout, bytes,
                            offset);
    }
    if (layout.doubleCount > 0) {
        const platform::TrueTypeFont* wide = faces.Get(facePath, layout.doubleHeight, error);
        if (!wide) return false;
        std::vector<bool> done(static_cast<size_t>(layout.doubleCount), false);
        for (uint32_t lead = 0x81; lead <= 0xFE; ++lead)
            for (uint32_t trail = 0x40; trail <= 0xFE; ++trail) {
                const uint32_t code = lead * 256 + trail;
                const int32_t index = cGZDBFontKorean::GlyphIndex(source.language, code);
                // Index 0 also stands for "outside the ranges".
                if (index < 0 || index >= layout.doubleCount || (index == 0 && code != source.firstCode) ||
                    done[static_cast<size_t>(index)])
                    continue;
                done[static_cast<size_t>(index)] = true;
                bool exact = false;
                const std::string utf8 =
                    page.ToUtf8(std::string{static_cast<char>(lead), static_cast<char>(trail)}, &exact);
                if (!exact || utf8.empty()) continue;
                DrawGlyph(*wide, utf8, layout.doubleWidth, layout.doubleHeight, bytes,
                          256 * static_cast<size_t>(layout.singleBytes) +
                              static_cast<size_t>(index) * static_cast<size_t>(layout.doubleBytes));
            }
    }
    const std::string path = folder + layout.file;
    platform::AtomicFile out(path);
    if (!out.Begin() || !out.Write(bytes.data(), bytes.size()) || !out.Commit()) {
        error = "cannot write " + path;
        return false;
    }
    std::printf("%s\n", path.c_str());
    return true;
}

}  // namespace

bool WriteGlyphSets(const std::string& folder, const std::string& cjkFacePath, const std::string& thaiFacePath,
                    std::string& error) {
    FaceCache faces;
    for (int32_t set = 0; set < DBGlyphSet::kSetCount; ++set)
        if (!WriteSet(folder, set, set == DBGlyphSet::kThaiSet ? thaiFacePath : cjkFacePath, faces, error))
            return false;
    return true;
}

}  // namespace fontmake
