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
    EXPECT_EQ(FormatWindowText("%s%s", {"abc", "def"}, 4), "abcd");
}

TEST(WindowFormat, ANumberFillsItsOneConversion) {
    EXPECT_EQ(FormatWindowNumber("Day %d of %d", 3), "Day 3 of %d");
    EXPECT_EQ(FormatWindowNumber("%d", -2147483648LL), "-2147483648");
    EXPECT_EQ(FormatWindowNumber("%s", 7), "%s");
}

}  // namespace
