// The neighbourhood's web pages once written: handed to the browser, or,
// with no browser to start, a box that says in which folder they are and
// which page to open there.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "gamedata/UIStrings.h"
#include "neighborhood/cWinNeighborhood.h"
#include "platform/Path.h"

namespace {

TEST(WebPagesShown, WithNoBrowserABoxSaysWhereThePagesAreWritten) {
    // The screen's words from the starter data's interface texts.
    const std::string previous = tova::GetUIDirectory();
    tova::SetUIDirectory(std::string(TOVA_BIN_DIR) + "/../data/GameData");
    std::vector<std::pair<std::string, std::string>> boxes;
    std::vector<std::string> opened;
    bool browser = false;
    NeighborhoodHost host;
    host.box = [&](const std::string& text, const std::string& caption, int) {
        boxes.push_back({text, caption});
        return 0;
    };
    host.openPage = [&](const std::string& page) {
        opened.push_back(page);
        return browser;
    };
    cWinNeighborhood screen(host, 1);
    const std::string page = "UserData/Web Pages/neighborhood.html";

    screen.ShowWebPages(page);
    EXPECT_EQ(opened, std::vector<std::string>{page});
    ASSERT_EQ(boxes.size(), 1u);
    const std::string folder = platform::AbsolutePath("UserData/Web Pages");
    EXPECT_EQ(boxes[0].second, "No web browser");
    EXPECT_EQ(boxes[0].first, "No web browser could be opened to show the web pages. They are written in the folder " +
                                  folder + ": open neighborhood.html there in a browser to see them.");

    // A browser that starts shows the pages: nothing more to say.
    browser = true;
    boxes.clear();
    screen.ShowWebPages(page);
    EXPECT_EQ(opened.size(), 2u);
    EXPECT_TRUE(boxes.empty());
    tova::SetUIDirectory(previous);
}

}  // namespace
