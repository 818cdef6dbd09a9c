// The new objects' message names only the entries past those told of, each
// on one line no longer than the list allows, a page of names at a time.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "shell/NewObjectsNotice.h"

namespace {

// The second argument is how many entries were already announced, and so the index where the
// naming starts: with 2 told of three names, only the third remains. Each name ends in a newline,
// the last one too.
TEST(NewObjectsNotice, TheMessageNamesTheEntriesPastThoseToldOf) {
    const std::vector<std::string> names = {"Sunset Clock", "Brass Kettle", "Reading Chair"};
    const struct {
        int32_t told;
        const char* message;
    } cases[] = {
        {0, "Sunset Clock\nBrass Kettle\nReading Chair\n"},
        {2, "Reading Chair\n"},
        {3, ""},
        // Entries taken away since: nothing new to name.
        {5, ""},
        // A count below nothing names them all.
        {-4, "Sunset Clock\nBrass Kettle\nReading Chair\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.told);
        EXPECT_EQ(shell::NewObjectsNotice::Message(names, c.told), c.message);
    }
    EXPECT_EQ(shell::NewObjectsNotice::Message({}, 0), "");
}

TEST(NewObjectsNotice, LongNamesAreCutWithAnEllipsisOnOneLine) {
    const std::string forty(40, 'a');
    // The limit is 40 characters with the ellipsis included, so a cut name keeps 37. \xC3\xA9 is
    // one character in two bytes: 36 + 5 makes 41 and is cut to 36 + 1 + 3, while 35 + 5 is
    // exactly 40 and stays whole at 45 bytes.
    const struct {
        std::string name, shown;
    } cases[] = {
        {"Sunset Clock", "Sunset Clock"},
        {forty, forty},
        {forty + "b", std::string(37, 'a') + "..."},
        {std::string(5000, 'x'), std::string(37, 'x') + "..."},
        {"Two\nLines\tand a tab", "Two Lines and a tab"},
        // Characters, not bytes: a cut never splits one.
        {std::string(36, 'a') + "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", std::string(36, 'a') + "\xC3\xA9..."},
        {std::string(35, 'a') + "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", std::string(35, 'a') + "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"},
    };
    for (const auto& c : cases) EXPECT_EQ(shell::NewObjectsNotice::ShortName(c.name), c.shown) << c.name.substr(0, 60);
}

TEST(NewObjectsNotice, TheListComesTenNamesToAPage) {
    std::vector<std::string> names;
    // The fifty letters take every name past the 40-character limit, so each one is cut.
    for (int n = 0; n < 40; ++n) names.push_back("Object " + std::to_string(n) + " " + std::string(50, 'z'));
    // With 15 of 40 told, 25 names remain, which fill pages of 10, 10 and 5.
    const struct {
        int32_t told;
        size_t pages, lastPageNames;
    } cases[] = {{0, 4, 10}, {1, 4, 9}, {15, 3, 5}, {30, 1, 10}, {39, 1, 1}, {40, 0, 0}, {45, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.told);
        const std::vector<std::string> pages = shell::NewObjectsNotice::Pages(names, c.told);
        ASSERT_EQ(pages.size(), c.pages);
        // Cases with nothing left to tell give no pages, and front() or back() on an empty vector
        // is undefined.
        if (pages.empty()) continue;
        EXPECT_EQ(std::count(pages.back().begin(), pages.back().end(), '\n'), static_cast<long>(c.lastPageNames));
        const std::string head = "Object " + std::to_string(c.told) + " ";
        // The head and the filler make 37 characters: "Object 15 " has 10, so 27 letters follow
        // before the dots.
        const std::string first = head + std::string(37 - head.size(), 'z') + "...\n";
        EXPECT_EQ(pages.front().substr(0, first.size()), first) << "the first name not told of, cut short";
        for (const std::string& page : pages) EXPECT_LE(std::count(page.begin(), page.end(), '\n'), 10);
    }
}

}  // namespace
