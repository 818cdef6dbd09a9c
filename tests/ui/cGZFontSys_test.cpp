// The font service: file names by language, size and boldness; sharing of
// the current language's fonts; the face table; releasing.
#include "ui/graphics/cGZFontSys.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "FontFixtures.h"
#include "framework/cGZFrameWorkNeighbours.h"
#include "gamedata/UIStrings.h"
#include "ui/graphics/cGZFont.h"
#include "ui/graphics/cIGZFont.h"

namespace {

// Glyphs wider than the English fixture's, to tell whose a font draws.
std::vector<tova_test::GlyphShape> WideGlyphs() {
    // The same letters with 3 more pixels each, so the width of a word tells which file it was
    // drawn from.
    std::vector<tova_test::GlyphShape> glyphs = tova_test::AsciiGlyphs();
    for (tova_test::GlyphShape& glyph : glyphs) glyph.width += 3;
    return glyphs;
}

class FontSysTest : public ::testing::Test {
protected:
    // The folder holds size 12 in both weights for the default language and sizes 9 and 12 for
    // Russian. Only the Russian size 12 has the wide glyphs.
    void SetUp() override {
        const std::string bytes = tova_test::FontBytes(tova_test::AsciiGlyphs());
        for (const char* name : {"VariableSans_12.ffn", "VariableSans_12_B.ffn", "Russian/VariableSans_09.ffn"})
            folder.Write(std::string("Fonts/") + name, bytes);
        folder.Write("Fonts/Russian/VariableSans_12.ffn", tova_test::FontBytes(WideGlyphs()));
        fonts.Init();
        fonts.SetFontFolder((folder / "Fonts/").c_str());
    }
    static cIGZFontSys::FontRequest Request(int32_t size, uint32_t flags, int32_t language) {
        // Language 0 asks for the current language; any other value names one. The tests use flag
        // 1 for bold and 16 for shadow.
        return {5, size, flags, language};
    }
    static std::string PathOf(const cIGZFont* font) {
        cRZString path;
        font->GetPath(path);
        return path;
    }

    tova_test::TempFolder folder;
    uint32_t language = 1;
    // The callback reads the member above at the time of each request, so a test switches language
    // by assigning to it.
    cGZFontSys fonts{[this] { return language; }};
};

TEST_F(FontSysTest, CurrentLanguageFontsAreSharedExplicitOnesAreNot) {
    cIGZFont* first = fonts.GetFont(Request(12, 0, 0));
    // An equal request returns the same object with one more reference, so each caller has to
    // release it once.
    cIGZFont* second = fonts.GetFont(Request(12, 0, 0));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->GetColor(), 0xFFFFu);
    cIGZFont* bold = fonts.GetFont(Request(12, 1, 0));
    ASSERT_NE(bold, nullptr);
    EXPECT_NE(bold, first);
    EXPECT_EQ(PathOf(bold), folder / "Fonts/VariableSans_12_B.ffn");
    // Naming a language, here 3, gives a new object each time, even though nothing else in the
    // request differs.
    cIGZFont* own1 = fonts.GetFont(Request(12, 0, 3));
    cIGZFont* own2 = fonts.GetFont(Request(12, 0, 3));
    ASSERT_NE(own1, nullptr);
    EXPECT_NE(own1, own2);
    EXPECT_NE(own1, first);
    // Two listed fonts, the plain and the bold one; the two own fonts do not count.
    EXPECT_EQ(fonts.ListedFontCount(), 2u);
    // Explicit-language fonts are not listed: ReleaseFont leaves them alone
    // and their owner releases them.
    EXPECT_EQ(fonts.ReleaseFont(own1), 0);
    EXPECT_EQ(own1->Release(), 0u);
    EXPECT_EQ(own2->Release(), 0u);
    // A shared font leaves the list with its last caller's release.
    fonts.ReleaseFont(first);
    EXPECT_EQ(fonts.ListedFontCount(), 2u);
    fonts.ReleaseFont(second);
    EXPECT_EQ(fonts.ListedFontCount(), 1u);
    fonts.ReleaseFont(bold);
    EXPECT_EQ(fonts.ListedFontCount(), 0u);
}

TEST_F(FontSysTest, ShadowRequestSetsTheFlagAndMissingFilesGiveNothing) {
    cIGZFont* shadowed = fonts.GetFont(Request(12, 16, 0));
    ASSERT_NE(shadowed, nullptr);
    EXPECT_TRUE(shadowed->HasFlag(cIGZFont::kFlagShadow));
    EXPECT_EQ(fonts.GetFont(Request(12, 16, 0)), shadowed) << "shared by its flags";
    // No file of size 30 exists in either weight, so there is nothing to stand in for and the
    // request gives null, without a list entry.
    EXPECT_EQ(fonts.GetFont(Request(30, 0, 0)), nullptr);
    EXPECT_EQ(fonts.ListedFontCount(), 1u);
    // The shadowed font of the former language stays valid for its callers; only new requests
    // follow the change.
    language = 13;
    cIGZFont* russian = fonts.GetFont(Request(9, 0, 0));
    ASSERT_NE(russian, nullptr);
    EXPECT_EQ(PathOf(russian), folder / "Fonts/Russian/VariableSans_09.ffn");
    fonts.Shutdown();
    EXPECT_EQ(fonts.ListedFontCount(), 0u);
    // The callers' references outlive the list.
    EXPECT_TRUE(shadowed->HasFlag(cIGZFont::kFlagShadow));
    // It was asked for twice, so its callers hold two references and the first release leaves one.
    // Shutdown took away only the list's own hold.
    EXPECT_EQ(shadowed->Release(), 1u);
    EXPECT_EQ(shadowed->Release(), 0u);
    EXPECT_EQ(russian->Release(), 0u);
}

// A font file that is there and does not read, or a shipped one (its other
// weight is there) that is missing, still draws every word: a language's
// from the English font of its size, the English from the letters the
// program carries. The file is told once, by its path.
TEST_F(FontSysTest, ADamagedOrMissingFontFileDrawsInTheEnglishOrTheProgramsOwnLettersAndIsToldOnce) {
    const std::string whole = folder.Read("Fonts/VariableSans_12.ffn");
    struct Case {
        const char* what;
        const char* file;
        std::function<void(const std::filesystem::path&)> spoil;
        int32_t size;
        uint32_t flags;
        uint32_t language;
        bool english;  // drawn in the English file's glyphs
    };
    const std::vector<Case> cases = {
        {"emptied", "Fonts/VariableSans_12.ffn", [](const auto& p) { tova_test::WriteBytes(p, ""); }, 12, 0, 1, false},
        {"cut to half", "Fonts/VariableSans_12.ffn",
         [&](const auto& p) { tova_test::WriteBytes(p, whole.substr(0, whole.size() / 2)); }, 12, 0, 1, false},
        {"removed beside its bold", "Fonts/VariableSans_12.ffn", [](const auto& p) { std::filesystem::remove(p); },
         12, 0, 1, false},
        {"Russian emptied", "Fonts/Russian/VariableSans_12.ffn", [](const auto& p) { tova_test::WriteBytes(p, ""); },
         12, 0, 13, true},
    };
    // Loaded while the file is still whole, so it keeps the right width for comparison after the
    // cases below spoil the file on disk.
    cGZFont english(cRZString((folder / "Fonts/VariableSans_12.ffn").c_str()), 12, 0);
    ASSERT_TRUE(english.Load());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The English file is put back first: earlier cases damage it, and the Russian case needs
        // it whole to fall back on.
        folder.Write("Fonts/VariableSans_12.ffn", whole);
        const std::filesystem::path path = folder / c.file;
        c.spoil(path);
        // Damage is told once for each path, and three cases use the same path, so what was
        // already told has to be forgotten between them.
        tova::ForgetUIFileStates();
        language = c.language;
        cGZFontSys own{[&] { return language; }};
        own.Init();
        own.SetFontFolder((folder / "Fonts/").c_str());
        cIGZFont* font = own.GetFont(Request(c.size, c.flags, 0));
        ASSERT_NE(font, nullptr);
        EXPECT_GT(font->GetTextWidth("Quit", 4), 0);
        EXPECT_GT(font->GetLineHeight(), 0);
        // An equal width means the English file's glyphs were used. The letters the program
        // carries have another width for this word, and the Russian file's own glyphs are wider
        // too.
        EXPECT_EQ(font->GetTextWidth("Quit", 4) == english.GetTextWidth("Quit", 4), c.english);
        const std::string told = tova::TakeUIFileDamage();
        // Taking the report also empties it, so the second call gives an empty text.
        EXPECT_NE(told.find(c.file), std::string::npos) << told;
        EXPECT_EQ(tova::TakeUIFileDamage(), "") << "told once";
        own.ReleaseFont(font);
    }
    tova::ForgetUIFileStates();
}

// A folder left without any font file draws in the program's own letters.
TEST(FontSysFallback, AFolderWithoutFontsDrawsInTheProgramsOwnLetters) {
    tova_test::TempFolder empty;
    tova::ForgetUIFileStates();
    cGZFontSys fonts{[] { return 1u; }};
    fonts.Init();
    fonts.SetFontFolder((empty / "Fonts/").c_str());
    cIGZFont* font = fonts.GetFont({5, 10, 0, 0});
    ASSERT_NE(font, nullptr);
    // More letters must be wider, which a font that gave every text the same width would not pass.
    EXPECT_GT(font->GetTextWidth("Quit", 4), font->GetTextWidth("Qu", 2));
    EXPECT_NE(tova::TakeUIFileDamage().find("VariableSans_10.ffn"), std::string::npos);
    fonts.ReleaseFont(font);
}

TEST_F(FontSysTest, FileNamesByLanguageAndSize) {
    // No such folder is needed, since only the name is put together. The folder is put in front as
    // it is, so it has to end with a slash.
    fonts.SetFontFolder("F/");
    struct Case {
        int32_t size;
        uint32_t flags;
        uint32_t language;
        const char* name;
    };
    // Sizes below 10 get a leading zero. The double-byte and Thai languages have fixed files: 17
    // and 18 use a 16 file even for size 12, and in 20 size 15 still takes the 12 file while 16
    // takes the 16 one.
    const Case cases[] = {
        {12, 0, 1, "F/VariableSans_12.ffn"},     {12, 1, 1, "F/VariableSans_12_B.ffn"},
        {9, 0, 13, "F/Russian/VariableSans_09.ffn"}, {16, 1, 16, "F/Polish/VariableSans_16_B.ffn"},
        {12, 0, 15, "F/FONT12J.FON"},            {16, 0, 15, "F/FONT16J.FON"},
        {12, 0, 17, "F/font16gb.fon"},           {12, 0, 18, "F/font16b5.fon"},
        {12, 0, 19, "F/font20th.fon"},           {16, 0, 20, "F/FONT16K.FON"},
        {15, 0, 20, "F/FONT12K.FON"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fonts.FontFileName(c.size, c.flags, c.language), c.name) << c.language << " " << c.size;
}

TEST_F(FontSysTest, FaceTable) {
    cRZString name;
    EXPECT_TRUE(fonts.GetFaceName(2, name));
    EXPECT_EQ(name, "Courier New");
    // Face 5 has no name until one is set: the result is false, but the text is still filled with
    // a usable default.
    EXPECT_FALSE(fonts.GetFaceName(5, name));
    EXPECT_EQ(name, "arial");
    EXPECT_TRUE(fonts.SetFaceName(5, "Mine"));
    EXPECT_TRUE(fonts.GetFaceName(5, name));
    EXPECT_EQ(name, "Mine");
    // The table takes indices 0 to 5, so 6 and -1 are refused.
    EXPECT_FALSE(fonts.SetFaceName(6, "x"));
    EXPECT_FALSE(fonts.SetFaceName(-1, "x"));
    EXPECT_EQ(fonts.GetServiceID(), 1100000);
    EXPECT_FALSE(fonts.OnTick(0));
}

TEST(FontSysProvider, FrameworkBuildsTheServiceThroughTheProvider) {
    // The providers are shared by the whole program. They are saved here and put back as soon as
    // the service is built, so other tests do not see this registration.
    const cGZFrameWorkProviders saved = RZGetFrameWorkProviders();
    cGZFontSys::RegisterProvider();
    ASSERT_TRUE(RZGetFrameWorkProviders().createFontSystem);
    // The provider hands over a new service, which the pointer owns from here on.
    std::unique_ptr<cIGZSystemService> service(RZGetFrameWorkProviders().createFontSystem());
    RZSetFrameWorkProviders(saved);
    EXPECT_EQ(service->GetServiceID(), 1100000);
    auto* fonts = dynamic_cast<cIGZFontSys*>(service.get());
    ASSERT_NE(fonts, nullptr);
    EXPECT_TRUE(fonts->Init());
    cRZString name;
    EXPECT_TRUE(fonts->GetFaceName(0, name));
    EXPECT_EQ(name, "Times New Roman");
}

}  // namespace
