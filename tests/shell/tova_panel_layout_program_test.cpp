// Every control the game shows lies inside its screen: the neighbourhood,
// then live, buy and build mode on lot 1, at both screen sizes the game
// offers, each named window as the game lists it the first frame it shows.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/TovaScriptTest.h"

namespace {

class TovaPanelLayout : public tova_test::TovaScriptTest {};

TEST_F(TovaPanelLayout, EveryControlLiesInsideTheScreen) {
    struct Screen {
        const char* switches;
        int width, height;
    };
    const Screen screens[] = {{"", 800, 600}, {"-r1024x768", 1024, 768}};
    for (const Screen& screen : screens) {
        SCOPED_TRACE(screen.width);
        std::vector<std::string> switches = {"-house:1", "--list"};
        if (*screen.switches != 0) switches.emplace_back(screen.switches);
        const tova_test::ProgramRun run =
            PlayScript("ticks 5\nkey f3\nticks 5\npress tool69\nticks 5\nkey f2\nticks 5\nkey f1\nticks 5\n"
                       "print screen\n",
                       switches);
        ASSERT_EQ(run.code, 0) << run.err;
        ASSERT_EQ(LinesStartingWith(run.out, "state screen ").back(),
                  "state screen " + std::to_string(screen.width) + " " + std::to_string(screen.height));
        const std::vector<std::string> windows = LinesStartingWith(run.out, "window ");
        // The build panel's twelve tools, at least, are among them.
        EXPECT_GE(windows.size(), 12u) << run.out;
        EXPECT_NE(run.out.find("window tool69 "), std::string::npos) << run.out;
        for (const std::string& line : windows) {
            std::istringstream in(line);
            std::string word, name;
            int left = 0, top = 0, right = 0, bottom = 0;
            in >> word >> name >> left >> top >> right >> bottom;
            ASSERT_FALSE(in.fail()) << line;
            EXPECT_TRUE(left >= 0 && top >= 0 && right <= screen.width && bottom <= screen.height) << line;
        }
    }
}

}  // namespace
