// fontmake and fontdemo end to end: fonts made from the system's outline
// face, then a line and a text box drawn with the font service's font.
#include <gtest/gtest.h>

#include <filesystem>

#include "framework/LanguageTables.h"
#include "platform/CodePage.h"
#include "platform/FontImageFile.h"
#include "platform/PngFile.h"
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

// The columns of ink in the buffer (any pixel not black), as [left, right).
std::pair<int32_t, int32_t> InkColumns(cGZBuffer& buffer) {
    const platform::Image image = platform::ImageFromSurface(*buffer.GetSurface()->Surface());
    int32_t left = image.width, right = 0;
    for (int32_t y = 0; y < image.height; ++y)
        for (int32_t x = 0; x < image.width; ++x) {
            const uint8_t* p = image.At(x, y);
            if (p[0] || p[1] || p[2]) {
                left = std::min(left, x);
                right = std::max(right, x + 1);
            }
        }
    return {left, right};
}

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

        cGZFontSys fonts([language] { return static_cast<uint32_t>(language); });
        fonts.Init();
        fonts.SetFontFolder(root.path() + "/UIGraphics/Fonts/");
        cIGZFontSys::FontRequest request;
        request.face = 5;
        request.size = 12;
        cIGZFont* font = fonts.GetFont(request);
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
            const auto [left, right] = InkColumns(buffer);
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
        fonts.ReleaseFont(font);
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
