#include <gtest/gtest.h>

#include "windows/cWinScrapbook.h"

namespace {

TEST(AlbumWindow, TheButtonsFollowThePageAndThePageCount) {
    using E = windows::cWinScrapbook::Enabled;
    const struct {
        int32_t page, count;
        E enabled;
    } cases[] = {
        {0, 0, {true, false, false, false, false, false}},
        {0, 1, {true, true, false, false, false, false}},
        {0, 3, {true, true, false, true, false, true}},
        {1, 3, {true, true, true, true, true, true}},
        {2, 3, {true, true, true, false, true, false}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(windows::cWinScrapbook::EnabledFor(c.page, c.count), c.enabled) << c.page << " of " << c.count;
}

}  // namespace
