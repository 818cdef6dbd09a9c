/*
 * Checks how printf-like conversions in window texts are filled from an argument list. Two tests
 * use FormatWindowText and one FormatWindowNumber, under their built-in rules. The last calls
 * FillFormat directly and runs one format under four rule sets, so that each difference in the
 * output comes from the rules alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "windows/WindowFormat.h"

namespace {

using windows::FormatWindowNumber;
using windows::FormatWindowText;

TEST(WindowFormat, FillsOnlyTheConversionsItHasArgumentsFor) {
    struct Case {
        std::string format;
        std::vector<std::string> texts;
        std::string expected;
    };
    const Case cases[] = {
        {"Funds: %s", {"$5"}, "Funds: $5"},
        {"%s and %s", {"a", "b"}, "a and b"},
        {"%s and %s", {"a"}, "a and %s"},         // no second argument: kept as written
        {"%n%x%d%p", {"a"}, "%n%x%d%p"},          // never a read or a write past the arguments
        {"100%% sure %s", {"x"}, "100% sure x"},
        {"ends in %", {}, "ends in %"},
        {"", {"unused"}, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatWindowText(c.format, c.texts), c.expected) << c.format;
}

TEST(WindowFormat, ALongArgumentIsCutAtTheLimit) {
    const std::string name(5000, 'n');
    const std::string out = FormatWindowText("Hello %s!", {name});
    EXPECT_EQ(out.size(), windows::kWindowFormatLimit);
    EXPECT_EQ(out.substr(0, 6), "Hello ");
    // "abc" leaves room for one more character, so the second argument is cut to "d".
    EXPECT_EQ(FormatWindowText("%s%s", {"abc", "def"}, 4), "abcd");
}

TEST(WindowFormat, ANumberFillsItsOneConversion) {
    // The one number goes to the first %d; the second finds no argument and stays as written.
    EXPECT_EQ(FormatWindowNumber("Day %d of %d", 3), "Day 3 of %d");
    EXPECT_EQ(FormatWindowNumber("%d", -2147483648LL), "-2147483648");
    EXPECT_EQ(FormatWindowNumber("%s", 7), "%s");
}

TEST(WindowFormat, OneFormatUnderEachRuleSet) {
    using windows::FillFormat;
    using windows::FormatArg;
    using windows::FormatRules;
    // A text where a number is asked for, a width, a stray conversion and a trailing '%'.
    const std::string format = "%d|%5d|%s|%x|%";
    const std::vector<FormatArg> args = {FormatArg::Text("a"), FormatArg::Number(7), FormatArg::Text("b")};
    FormatRules bare, any, skip, apply;
    any.anyKind = true;
    skip.conversion = FormatRules::Conversion::kSkip;
    skip.dropUnfilled = true;
    apply.conversion = FormatRules::Conversion::kApply;
    apply.maxFilled = 1;
    // %d meets the text "a" and does not use it up, so %s still gets it. %5d is not a bare
    // conversion and stays too.
    EXPECT_EQ(FillFormat(format, args, bare), "%d|%5d|a|%x|%") << "a mismatch stays text and keeps its argument";
    EXPECT_EQ(FillFormat(format, args, any), "a|%5d|7|%x|%") << "either kind fills";
    // %d drops out together with "a", %5d takes 7 without its width, %s takes "b", and both %x and
    // the last '%' vanish.
    EXPECT_EQ(FillFormat(format, args, skip), "|7|b||") << "a mismatch is dropped with its argument";
    EXPECT_EQ(FillFormat(format, {FormatArg::Number(7)}, apply), "7|%5d|%s|%x|%") << "only the first is filled";
    // The second %d stays although 8 is still unused, because maxFilled is 1.
    EXPECT_EQ(FillFormat("%5d|%d", {FormatArg::Number(7), FormatArg::Number(8)}, apply), "    7|%d") << "with its width";
    EXPECT_EQ(FillFormat("%s%s", {FormatArg::Text("abc"), FormatArg::Text("def")}, bare, 4), "abcd");
}

}  // namespace
