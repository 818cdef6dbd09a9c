/*
 * Checks that PrintableText keeps what the current code page can print and turns other bytes into
 * \xNN with two uppercase hex digits. The tests cover a single-byte page and several two-byte
 * pages, where a lead byte counts as printable only together with a valid second byte. The result
 * depends on the page set through the platform layer.
 */
#include <gtest/gtest.h>

#include <string>

#include "framework/PrintableText.h"
#include "platform/CodePage.h"

namespace {

class PrintableTextTest : public ::testing::Test {
protected:
    // The code page is global state, so it goes back to 1252 after each test; the tests that set
    // no page rely on that.
    void TearDown() override { platform::SetCurrentCodePage(1252); }
};

TEST_F(PrintableTextTest, PrintableCharactersStayAndEveryOtherByteIsEscaped) {
    using namespace std::string_literals;
    struct Case {
        std::string bytes;
        std::string shown;
    } cases[] = {
        {"a2o-stand-idle.cfp", "a2o-stand-idle.cfp"},
        {"caf\xE9 ~", "caf\xE9 ~"},                                    // a letter of the page stays
        {"a\nb\tc\rd", "a\\x0Ab\\x09c\\x0Dd"},                        // breaks stay on the line
        {"\x00\x01\x1F\x7F"s, "\\x00\\x01\\x1F\\x7F"},                // controls and delete
        {"\x81\x8D\x8F\x90\x9D", "\\x81\\x8D\\x8F\\x90\\x9D"},        // bytes the page leaves empty
        {"\x80\x85", "\x80\x85"},                                      // the euro sign and the ellipsis
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(PrintableText(c.bytes), c.shown) << c.shown;
}

TEST_F(PrintableTextTest, ATwoBytePageKeepsWholeCharactersAndEscapesALeadByteLeftAlone) {
    ASSERT_TRUE(platform::SetCurrentCodePage(932));
    // 0x7B alone would be '{', but here it is the second half of a character and must stay with
    // its lead byte.
    EXPECT_EQ(PrintableText("\x93\xFA\x96\x7B"), "\x93\xFA\x96\x7B");
    EXPECT_EQ(PrintableText("ab\x93"), "ab\\x93");
    // Zero cannot complete the pair, so both bytes are escaped and 'z' is read afresh.
    EXPECT_EQ(PrintableText(std::string("\x93\0z", 3)), "\\x93\\x00z");
}

TEST_F(PrintableTextTest, AControlByteAfterALeadByteIsEscapedInEveryTwoBytePage) {
    // Japanese, Simplified Chinese, Korean and Traditional Chinese.
    for (const int number : {932, 936, 949, 950}) {
        SCOPED_TRACE(number);
        ASSERT_TRUE(platform::SetCurrentCodePage(number));
        for (const char control : {'\x1B', '\x07', '\x0A', '\x09', '\x7F'}) {
            const std::string bytes = std::string("a\x81") + control + "b";
            const std::string shown = PrintableText(bytes);
            EXPECT_EQ(shown.find(control), std::string::npos) << shown;
            // The high and low four bits each pick a digit: 0x1B gives '1' and 'B', so the whole
            // text reads a\x81\x1Bb.
            EXPECT_EQ(shown, std::string("a\\x81\\x") + "0123456789ABCDEF"[(control >> 4) & 15] +
                                 "0123456789ABCDEF"[control & 15] + "b");
        }
    }
}

TEST_F(PrintableTextTest, RandomBytesComeOutAsPrintableCharactersOnly) {
    std::string bytes;
    for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
    const std::string shown = PrintableText(bytes);
    const platform::CodePage& page = platform::CurrentCodePage();
    for (const char c : shown) EXPECT_TRUE(page.IsPrint(static_cast<unsigned char>(c))) << int(c);
    // Each of the 32 controls, delete and the 5 empty bytes take four characters.
    EXPECT_EQ(shown.size(), 256u + 3u * (32 + 1 + 5));
}

}  // namespace
