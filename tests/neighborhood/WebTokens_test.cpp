/*
 * Checks the text helpers below the export: filling tokens in strings and in files, escaping for
 * pages, the floor area and language rows, and the scrambled content file. Names and values are
 * two parallel lists, so a name's place decides which value replaces it. Most cases work on
 * strings in memory, and a scratch folder serves the ones that fill files. The content file test
 * scrambles one text, reads it back, then damages it to see it refused.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "neighborhood/WebTokens.h"
#include "support/ScratchDir.h"

namespace {

const std::vector<std::string> kWebNames = {"^^^^tova_family_name^^^^", "^^^^tova_familymember2_name^^^^",
                                            "^^^^tova_house_value^^^^"};
const std::vector<std::string> kWebValues = {"Smith", "Ann", "20000"};

TEST(WebTokens, TokensAreReplacedAndEverythingElseIsCopied) {
    const std::string longName = "^^^^" + std::string(300, 'a') + "^^^^";
    // The number is what an X in a name stands for: with 2, familymemberX is looked up as
    // familymember2 and gives Ann. With -1 there is no number and the token stays as written.
    // Whatever is not a complete known token has to come out byte for byte.
    const struct {
        const char* what;
        std::string text;
        int32_t x;
        std::string out;
    } cases[] = {
        {"a token in text", "<p>^^^^tova_family_name^^^^ at ^^^^tova_house_value^^^^</p>", -1, "<p>Smith at 20000</p>"},
        {"a token right before other text", "^^^^tova_family_name^^^^!", -1, "Smith!"},
        {"three carets are text", "^^^tova_family_name^^^^", -1, "^^^tova_family_name^^^^"},
        {"an unknown token stays", "x ^^^^tova_unknown^^^^ y", -1, "x ^^^^tova_unknown^^^^ y"},
        {"a token cut by a blank stays", "^^^^tova_family_name <b>", -1, "^^^^tova_family_name <b>"},
        {"X takes the page's number", "^^^^tova_familymemberX_name^^^^", 2, "Ann"},
        {"X without a number stays", "^^^^tova_familymemberX_name^^^^", -1, "^^^^tova_familymemberX_name^^^^"},
        {"a token at the end of the text", "name: ^^^^tova_family_name^^^^", -1, "name: Smith"},
        {"eight carets", "^^^^^^^^", -1, "^^^^^^^^"},
        {"a name past the longest is text", longName, -1, longName},
        {"a lone caret", "a^b^^c", -1, "a^b^^c"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReplaceWebTokens(c.text, kWebNames, kWebValues, c.x, false), c.out) << c.what;
}

TEST(WebTokens, PageValuesAreEscapedAndCaptionsKeepTheirLines) {
    const std::vector<std::string> names = {"^^^^tova_family_name^^^^"};
    const std::vector<std::string> values = {"<b>\"Tom\" & 'Ann'</b>"};
    EXPECT_EQ(ReplaceWebTokens("<h1>^^^^tova_family_name^^^^</h1>", names, values, -1, true),
              "<h1>&lt;b&gt;&quot;Tom&quot; &amp; &#39;Ann&#39;&lt;/b&gt;</h1>");
    // The same value without escaping comes out untouched, as files that are not pages need it.
    EXPECT_EQ(ReplaceWebTokens("^^^^tova_family_name^^^^", names, values, -1, false), values[0]);
    EXPECT_EQ(HtmlCaption("Dinner <3\nwith Ann"), "Dinner &lt;3<br>with Ann");
}

TEST(WebTokens, OnlyPagesAreEscapedWhenFilesAreFilled) {
    tova_test::ScratchDir dir;
    tova_test::WriteBytes(dir / "family.html", "<p>^^^^tova_family_name^^^^</p>");
    tova_test::WriteBytes(dir / "notes.txt", "^^^^tova_family_name^^^^");
    const std::vector<std::string> names = {"^^^^tova_family_name^^^^"};
    const std::vector<std::string> values = {"A & B"};
    // The call takes no escape flag, so the choice follows from the file: the html one gets &amp;
    // and the txt one a plain &.
    ASSERT_TRUE(ReplaceWebTokensInFile((dir / "family.html").string(), (dir / "out.html").string(), names, values, -1));
    ASSERT_TRUE(ReplaceWebTokensInFile((dir / "notes.txt").string(), (dir / "out.txt").string(), names, values, -1));
    EXPECT_EQ(tova_test::ReadBytes(dir / "out.html"), "<p>A &amp; B</p>");
    EXPECT_EQ(tova_test::ReadBytes(dir / "out.txt"), "A & B");
    // A source that is not there fails before the target is made, so no empty file is left behind.
    EXPECT_FALSE(ReplaceWebTokensInFile((dir / "none.html").string(), (dir / "never.html").string(), names, values, -1));
    EXPECT_FALSE(std::filesystem::exists(dir / "never.html"));
}

TEST(WebTokens, TheFloorAreaAndTheLanguageRows) {
    EXPECT_EQ(WebFloorArea(100, 1), 100);
    EXPECT_EQ(WebFloorArea(100, 2), 100);
    // Square feet become square metres, cut to whole ones: 100 is about 9.29 and gives 9, 1000 is
    // about 92.9 and gives 92.
    EXPECT_EQ(WebFloorArea(100, 3), 9);
    EXPECT_EQ(WebFloorArea(1000, 4), 92);
    EXPECT_STREQ(WebLanguageFor(3).code, "fr");
    EXPECT_STREQ(WebLanguageFor(15).characterSet, "Shift-JIS");
    EXPECT_STREQ(WebLanguageFor(8).characterSet, "us-ascii");
    // Numbers outside the table fall back to the English row.
    for (const int32_t other : {0, 21, -5}) EXPECT_STREQ(WebLanguageFor(other).folder, "english/") << other;
}

TEST(WebTokens, TheContentFileRoundTripsAndRefusesDamage) {
    const std::string text = "[Content]\r\nType=FamilyHouse\r\n\r\n[FamilyInfo]\r\ntova_family_name=" +
                             ContentFileValue("Tom \"T\"\r\nNewKey=1") + "\r\n";
    EXPECT_NE(text.find("tova_family_name=Tom \\\"T\\\"NewKey=1\r\n"), std::string::npos) << text;
    const std::string scrambled = ScrambleContentFile(text);
    // Scrambling keeps the length and adds four bytes for the check.
    ASSERT_EQ(scrambled.size(), text.size() + 4);
    EXPECT_EQ(scrambled.find("FamilyHouse"), std::string::npos);
    std::string back;
    ASSERT_TRUE(UnscrambleContentFile(scrambled, back));
    EXPECT_EQ(back, text);

    // The check is a running product, so it follows the last bytes most.
    std::string damaged = scrambled;
    damaged[text.size() - 1] = static_cast<char>(damaged[text.size() - 1] ^ 0x10);
    EXPECT_FALSE(UnscrambleContentFile(damaged, back));
    // A refused file also clears the output, which still held the good text from the call above.
    EXPECT_TRUE(back.empty());
    // Three bytes cannot even hold the four of the check.
    EXPECT_FALSE(UnscrambleContentFile("abc", back));
    // Less the four check bytes, this is one byte more than the longest text allowed.
    EXPECT_FALSE(UnscrambleContentFile(std::string(kLongestContentText + 5, 'x'), back));
    // Undamaged bytes read with another seed are refused as well, so both sides must use the same
    // one.
    EXPECT_FALSE(UnscrambleContentFile(scrambled, back, static_cast<uint8_t>(kContentFileSeed + 1)));
}

}  // namespace
