// The developer programs' switches: flags, text and numbers read from one
// table, and every bad command line told by what is wrong with it.
#include "tools/devwindow/DevSwitches.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The starting values show what was not given: page stays at -1, which --page itself refuses as a
// number.
struct Settings {
    bool headless = false;
    std::string data;
    int32_t page = -1;
    int32_t language = 0;
};

// The words are taken by value because argv needs writable characters. The program name goes in
// before the pointers are gathered, since inserting later would move the strings and leave those
// pointers dangling.
std::string Read(std::vector<std::string> words, Settings& s) {
    words.insert(words.begin(), "program");
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    // Each row fills one of three targets: a flag, a text or a number. The word after them
    // completes the "needs" message, and the last true lets --language take a negative number,
    // where --page refuses one.
    return devwindow::ReadSwitches(static_cast<int>(argv.size()), argv.data(),
                                   {{"--headless", &s.headless},
                                    {"--data", nullptr, &s.data, nullptr, "a folder"},
                                    {"--page", nullptr, nullptr, &s.page, "a number"},
                                    {"--language", nullptr, nullptr, &s.language, "a number", true}});
}

TEST(DevSwitches, ReadsFlagsTextAndNumbers) {
    Settings s;
    // An empty answer means that every word was understood.
    EXPECT_EQ(Read({"--data", "root", "--headless", "--page", "12", "--language", "-3"}, s), "");
    EXPECT_TRUE(s.headless);
    EXPECT_EQ(s.data, "root");
    EXPECT_EQ(s.page, 12);
    EXPECT_EQ(s.language, -3);

    Settings none;
    EXPECT_EQ(Read({}, none), "");
    EXPECT_FALSE(none.headless);
    EXPECT_EQ(none.page, -1);
}

TEST(DevSwitches, TellsWhatIsWrong) {
    // The number 1234567890 would fit an int32_t and is refused all the same, so the reader's
    // limit is tighter than the type's. A lone minus is no number even where negatives are
    // allowed.
    const struct {
        std::vector<std::string> words;
        const char* problem;
    } cases[] = {
        {{"--data"}, "--data needs a folder"},
        {{"--data", ""}, "--data needs a folder"},
        {{"--page"}, "--page needs a number"},
        {{"--page", "x1"}, "--page needs a number"},
        {{"--page", ""}, "--page needs a number"},
        {{"--page", "-2"}, "--page needs a number"},
        {{"--page", "1234567890"}, "--page needs a number"},
        {{"--language", "-"}, "--language needs a number"},
        {{"--headless", "--colour"}, "unknown argument '--colour'"},
        {{"root"}, "unknown argument 'root'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.problem);
        // Fresh for each case, so nothing set before an error carries over.
        Settings s;
        EXPECT_EQ(Read(c.words, s), c.problem);
    }
}

}  // namespace
