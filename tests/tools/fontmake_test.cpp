// fontmake and fontdemo end to end: fonts made from the system's outline
// face, then a line and a text box drawn with the font service's font.
#include <gtest/gtest.h>

#include <bit>
#include <filesystem>
#include <map>

#include "framework/LanguageTables.h"
#include "platform/CodePage.h"
#include "platform/FontImageFile.h"
#include "platform/PngFile.h"
#include "support/GoldenImage.h"
#include "ui/graphics/DBGlyphSet.h"
#include "ui/graphics/cGZBuffer.h"
#include "ui/graphics/cGZFontSys.h"
#include "ui/graphics/cIGZFont.h"
#include "support/RunProgram.h"
#include "support/TempFolder.h"

namespace {

// Making the fonts renders thousands of outline glyphs, slow in the sanitizer
// build, so the tests that read them share one run that makes every size
// they look at. Each test still reports that run's failure as its own.
struct MadeFonts {
    MadeFonts() : run(tova_test::RunProgram("fontmake", {"--out", root / "UIGraphics/Fonts", "--sizes", "9-12"})) {}
    tova_test::TempFolder root;
    tova_test::ProgramRun run;
};
const MadeFonts& Fonts() {
    static const MadeFonts made;
    return made;
}

TEST(FontTools, MakeFontsThenDrawHelloWorld) {
    const auto& root = Fonts().root;
    const auto& made = Fonts().run;
    ASSERT_EQ(made.code, 0) << made.err;
    for (const char* name : {"VariableSans_12.ffn", "VariableSans_12_B.ffn", "Russian/VariableSans_12.ffn",
                             "Polish/VariableSans_12_B.ffn"})
        EXPECT_TRUE(root.Has(std::string("UIGraphics/Fonts/") + name)) << name;
    const std::string bytes = root.Read("UIGraphics/Fonts/VariableSans_12.ffn");
    platform::FfnFile file;
    ASSERT_TRUE(platform::DecodeFfn(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), file));
    bool hasA = false;
    for (const auto& image : file.images) hasA = hasA || image.name == "41 'A' 65";
    EXPECT_TRUE(hasA);

    const auto drawn = tova_test::RunProgram("fontdemo", {"--data", root.path(), "--lang", "1", "Hello, world", root / "out.png"});
    ASSERT_EQ(drawn.code, 0) << drawn.err;
    auto picture = platform::ReadPngFile(root / "out.png");
    ASSERT_TRUE(picture);
    EXPECT_GT(picture->width, 50);
    bool inked = false;
    for (size_t i = 0; i < picture->pixels.size(); ++i) inked = inked || picture->pixels[i] > 128;
    EXPECT_TRUE(inked);

    const auto boxed = tova_test::RunProgram(
        "fontdemo", {"--data", root.path(), "--lang", "13", "--size", "12", "--bold", "--shadow", "--width", "60",
                     "Привет, мир! Это строка", root / "box.png"});
    ASSERT_EQ(boxed.code, 0) << boxed.err;
    auto box = platform::ReadPngFile(root / "box.png");
    ASSERT_TRUE(box);
    EXPECT_EQ(box->width, 68);
    EXPECT_GT(box->height, 40) << "several lines";
}

TEST(FontTools, GlyphSetsOfTheDoubleByteAndThaiLanguages) {
    const auto& root = Fonts().root;
    const auto& made = Fonts().run;
    ASSERT_EQ(made.code, 0) << made.err;
    const std::pair<const char*, size_t> sets[] = {{"font12j.fon", 215136}, {"font16j.fon", 286848},
                                                   {"font16b5.fon", 449920}, {"font16gb.fon", 278304},
                                                   {"font20th.fon", 10240},  {"font12k.fon", 64172},
                                                   {"font16k.fon", 79296}};
    for (const auto& [name, size] : sets) EXPECT_EQ(root.Read(std::string("UIGraphics/Fonts/") + name).size(), size) << name;
    for (const char* language : {"15", "17", "18", "19", "20"}) {
        const std::string out = root / (std::string(language) + ".png");
        const auto drawn = tova_test::RunProgram("fontdemo", {"--data", root.path(), "--lang", language, "--width", "80",
                                                              "日本語 中文 한국어 ภาษาไทย", out});
        ASSERT_EQ(drawn.code, 0) << language << " " << drawn.err;
        auto picture = platform::ReadPngFile(out);
        ASSERT_TRUE(picture) << language;
        bool inked = false;
        for (size_t i = 0; i < picture->pixels.size(); ++i) inked = inked || picture->pixels[i] > 128;
        EXPECT_TRUE(inked) << language;
    }
}

// The box of ink in the buffer (any pixel not black), each side exclusive
// of the ink on its far side: left >= right when there is none.
struct InkBox {
    int32_t left, top, right, bottom;
};
InkBox InkIn(cGZBuffer& buffer) {
    const platform::Image image = platform::ImageFromSurface(*buffer.GetSurface()->Surface());
    InkBox box{image.width, image.height, 0, 0};
    for (int32_t y = 0; y < image.height; ++y)
        for (int32_t x = 0; x < image.width; ++x)
            if (const uint8_t* p = image.At(x, y); p[0] || p[1] || p[2]) {
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x + 1);
                box.top = std::min(box.top, y);
                box.bottom = std::max(box.bottom, y + 1);
            }
    return box;
}

// The size-12 interface font of a language, from the fonts made in root.
class LanguageFont {
public:
    LanguageFont(const std::string& root, uint32_t language) : fonts_([language] { return language; }) {
        fonts_.Init();
        fonts_.SetFontFolder(root + "/UIGraphics/Fonts/");
        cIGZFontSys::FontRequest request;
        request.face = 5;
        request.size = 12;
        font_ = fonts_.GetFont(request);
    }
    ~LanguageFont() {
        if (font_) fonts_.ReleaseFont(font_);
    }
    cIGZFont* get() const { return font_; }

private:
    cGZFontSys fonts_;
    cIGZFont* font_ = nullptr;
};

// Latin text in the double-byte and Thai fonts: every letter drawn, as
// fontdemo draws it, keeps its ink inside its own step with a column to
// spare, so no two letters touch and none is cut.
TEST(FontTools, LatinLettersStayInTheirCellsInTheDoubleByteAndThaiFonts) {
    const auto& root = Fonts().root;
    ASSERT_EQ(Fonts().run.code, 0) << Fonts().run.err;
    const std::string text = "Hunger Motives Room Comfort Social Bladder MWmw il";
    for (const int language : {15, 17, 18, 19, 20}) {
        SCOPED_TRACE(language);
        const std::string out = root / ("latin" + std::to_string(language) + ".png");
        const auto drawn = tova_test::RunProgram(
            "fontdemo", {"--data", root.path(), "--lang", std::to_string(language), "--size", "12", text, out});
        ASSERT_EQ(drawn.code, 0) << drawn.err;

        const LanguageFont languageFont(root.path(), static_cast<uint32_t>(language));
        cIGZFont* font = languageFont.get();
        ASSERT_NE(font, nullptr);
        const std::string bytes =
            platform::CodePage::Get(LanguageTables::CodePage(static_cast<uint32_t>(language))).FromUtf8(text);
        ASSERT_EQ(bytes, text) << "Latin letters are single bytes in every code page";
        const int32_t margin = 8;
        cGZBuffer buffer;
        ASSERT_TRUE(buffer.Init(40, font->GetLineHeight() + 2 * margin, cGZBuffer::kFormat565, 16, nullptr, 0, 0));
        int32_t pen = 0;
        for (const char ch : bytes) {
            const int32_t advance = font->GetTextWidth(&ch, 1);
            buffer.Clear(0);
            font->DrawText(buffer, margin, margin, &ch, 1, nullptr, -1, -1);
            const auto [left, top, right, bottom] = InkIn(buffer);
            if (ch == ' ') {
                EXPECT_GE(left, right) << "a space draws nothing";
            } else {
                EXPECT_LT(left, right) << "'" << ch << "' draws nothing";
                EXPECT_GE(left, margin) << "'" << ch << "' reaches into the letter before it";
                EXPECT_LT(right, margin + advance) << "'" << ch << "' reaches into the letter after it (step "
                                                   << advance << ", ink to " << right - margin << ")";
            }
            pen += advance;
        }
        EXPECT_EQ(font->GetTextWidth(bytes.c_str(), static_cast<int32_t>(bytes.size())), pen);
        auto picture = platform::ReadPngFile(out);
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->width, pen + 2 * 4) << "fontdemo's line: the letters' steps between 4-pixel margins";
    }
}

// A glyph of a set as its rows of bits, top to bottom.
std::vector<uint32_t> GlyphRows(const DBGlyphSet& set, int code) {
    std::vector<uint32_t> rows;
    for (int32_t y = 0; y < set.Layout().singleHeight; ++y) rows.push_back(set.SingleRow(static_cast<uint8_t>(code), y));
    return rows;
}

// The rows [top, bottom) the glyph inks; top >= bottom when it inks none.
std::pair<int32_t, int32_t> InkRows(const std::vector<uint32_t>& rows) {
    int32_t top = static_cast<int32_t>(rows.size()), bottom = 0;
    for (int32_t y = 0; y < static_cast<int32_t>(rows.size()); ++y)
        if (rows[static_cast<size_t>(y)]) {
            top = std::min(top, y);
            bottom = y + 1;
        }
    return {top, bottom};
}

int DifferingPixels(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    int count = 0;
    for (size_t y = 0; y < a.size(); ++y) count += std::popcount(a[y] ^ b[y]);
    return count;
}

// Every printable ASCII glyph of every set is whole (a blank row stays above
// and below its ink inside the cell, so nothing was cut at the cell's edge,
// and the letters that reach below the line do), and no two look alike:
// the pairs easiest to confuse differ by more than a stray pixel.
TEST(FontTools, EveryPrintableAsciiGlyphOfEverySetIsWholeAndItsOwn) {
    const auto& root = Fonts().root;
    ASSERT_EQ(Fonts().run.code, 0) << Fonts().run.err;
    for (int32_t index = 0; index < DBGlyphSet::kSetCount; ++index) {
        const auto set = DBGlyphSet::Read(root.path() + "/UIGraphics/Fonts/", index);
        SCOPED_TRACE(set->Layout().file);
        ASSERT_TRUE(set->IsUsable());
        const int32_t height = set->Layout().singleHeight;
        std::map<std::vector<uint32_t>, char> seen;
        for (int code = 33; code <= 126; ++code) {
            const std::vector<uint32_t> rows = GlyphRows(*set, code);
            const auto [top, bottom] = InkRows(rows);
            EXPECT_LT(top, bottom) << "'" << char(code) << "' draws nothing";
            EXPECT_GE(top, 1) << "'" << char(code) << "' reaches the cell's top";
            EXPECT_LE(bottom, height - 1) << "'" << char(code) << "' reaches the cell's bottom";
            const auto [it, added] = seen.emplace(rows, char(code));
            EXPECT_TRUE(added) << "'" << char(code) << "' looks like '" << it->second << "'";
        }
        // The base line: where "x" and "H" end.
        const int32_t base = InkRows(GlyphRows(*set, 'x')).second;
        EXPECT_EQ(InkRows(GlyphRows(*set, 'H')).second, base);
        for (const char low : std::string("gjpqy_,"))
            EXPECT_GT(InkRows(GlyphRows(*set, low)).second, base) << "'" << low << "' reaches below the line";
        EXPECT_GE(InkRows(GlyphRows(*set, 'x')).first - InkRows(GlyphRows(*set, 'M')).first, 2)
            << "capitals stand above the small letters";
        const std::pair<char, char> alike[] = {{'M', 'N'}, {'W', 'V'}, {'M', 'W'}, {'O', '0'}, {'l', '1'},
                                               {'I', 'l'}, {'g', 'q'}, {'n', 'h'}, {'c', 'e'}, {'.', ','}};
        for (const auto& [a, b] : alike)
            EXPECT_GE(DifferingPixels(GlyphRows(*set, a), GlyphRows(*set, b)), 2) << "'" << a << "' and '" << b << "'";
    }
}

// Drawn by the font of each double-byte and Thai language, each printable
// ASCII character's ink stays inside the line box: below the line's top,
// above its bottom, within its own step.
TEST(FontTools, EveryPrintableAsciiCharacterDrawsInsideTheLineBox) {
    const auto& root = Fonts().root;
    ASSERT_EQ(Fonts().run.code, 0) << Fonts().run.err;
    for (const uint32_t language : {15u, 17u, 18u, 19u, 20u}) {
        SCOPED_TRACE(language);
        const LanguageFont languageFont(root.path(), language);
        cIGZFont* font = languageFont.get();
        ASSERT_NE(font, nullptr);
        const int32_t margin = 8, line = font->GetLineHeight();
        cGZBuffer buffer;
        ASSERT_TRUE(buffer.Init(40, line + 2 * margin, cGZBuffer::kFormat565, 16, nullptr, 0, 0));
        for (int code = 33; code <= 126; ++code) {
            const char ch = static_cast<char>(code);
            buffer.Clear(0);
            font->DrawText(buffer, margin, margin, &ch, 1, nullptr, -1, -1);
            const auto [left, top, right, bottom] = InkIn(buffer);
            if (language == 19 && ch == '_') {
                // Thai writes '_' between words where a line may break; it is never seen.
                EXPECT_GE(top, bottom) << "Thai hides a lone '_'";
                continue;
            }
            ASSERT_LT(top, bottom) << "'" << ch << "' draws nothing";
            EXPECT_GE(top, margin) << "'" << ch << "' above the line";
            EXPECT_LE(bottom, margin + line) << "'" << ch << "' below the line";
            EXPECT_GE(left, margin) << "'" << ch << "'";
            EXPECT_LE(right, margin + font->GetTextWidth(&ch, 1)) << "'" << ch << "' past its step";
        }
    }
}

// fontdemo's lines of descenders and wide capitals in each double-byte and
// Thai language, pinned as pictures.
TEST(FontTools, LatinLinesOfTheDoubleByteAndThaiLanguagesAsPictures) {
    const auto& root = Fonts().root;
    ASSERT_EQ(Fonts().run.code, 0) << Fonts().run.err;
    const std::pair<const char*, const char*> lines[] = {{"jumpy", "jumpy query_x"}, {"mwmw", "MWMW"}};
    for (const char* language : {"15", "17", "18", "19", "20"})
        for (const auto& [name, text] : lines) {
            SCOPED_TRACE(std::string(language) + " " + text);
            const std::string out = root / (std::string(name) + language + ".png");
            const auto drawn = tova_test::RunProgram(
                "fontdemo", {"--data", root.path(), "--lang", language, "--size", "12", text, out});
            ASSERT_EQ(drawn.code, 0) << drawn.err;
            const auto picture = platform::ReadPngFile(out);
            ASSERT_TRUE(picture);
            EXPECT_TRUE(tova_test::MatchesGolden(*picture, std::string("tools/golden/fontdemo_") + name + "_" +
                                                               language + ".png"));
        }
}

TEST(FontTools, FailuresAreNamed) {
    tova_test::TempFolder root;
    const auto noFont = tova_test::RunProgram("fontdemo", {"--data", root.path(), "--lang", "1", "x", root / "o.png"});
    EXPECT_EQ(noFont.code, 1);
    EXPECT_NE(noFont.err.find("no font"), std::string::npos) << noFont.err;
    EXPECT_EQ(tova_test::RunProgram("fontdemo", {"--lang", "1", "x"}).code, 1);
    const auto badFace = tova_test::RunProgram("fontmake", {"--out", root.path(), "--face", "NoSuchFace.ttf"});
    EXPECT_EQ(badFace.code, 1);
    EXPECT_NE(badFace.err.find("no face"), std::string::npos);
    for (const char* sizes : {"9x", "7-", "3", "12-9", "9,,10", "65", ""}) {
        const auto badSizes = tova_test::RunProgram("fontmake", {"--out", root.path(), "--sizes", sizes});
        EXPECT_EQ(badSizes.code, 1) << sizes;
        EXPECT_NE(badSizes.err.find("sizes"), std::string::npos) << sizes << badSizes.err;
    }
}

// A list of sizes and ranges makes each of them and nothing between.
TEST(FontTools, SizesAndRangesMakeEachSizeListed) {
    tova_test::TempFolder root;
    const auto made = tova_test::RunProgram("fontmake", {"--out", root.path(), "--sizes", "9-10,48"});
    ASSERT_EQ(made.code, 0) << made.err;
    for (const char* name : {"VariableSans_09.ffn", "VariableSans_10_B.ffn", "VariableSans_48.ffn",
                             "Russian/VariableSans_48.ffn", "Polish/VariableSans_48_B.ffn"})
        EXPECT_TRUE(std::filesystem::exists(root / name)) << name;
    for (const char* name : {"VariableSans_11.ffn", "VariableSans_47.ffn", "VariableSans_16.ffn"})
        EXPECT_FALSE(std::filesystem::exists(root / name)) << name;
}

}  // namespace
