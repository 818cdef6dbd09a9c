#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../ui/WinTestHarness.h"
#include "ui/GZMessageTypes.h"
#include "ui/controls/cGZWinTextEdit2.h"
#include "windows/cWinScrapbook.h"
#include "windows/iScrapbook.h"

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

namespace {

// Two pages: one the camera filed with the shared "none" words, one the
// player described.
class TwoPageAlbum : public windows::iScrapbook {
public:
    int32_t GetPageCount() const override { return static_cast<int32_t>(texts.size()); }
    int32_t GetCurrentPage() const override { return current; }
    void SetCurrentPage(int32_t index) override { current = std::clamp(index, 0, GetPageCount() - 1); }
    void SetPageDescription(const char* text) override { texts[static_cast<size_t>(current)] = text; }
    cGZBuffer* GetCurrentPicture() override { return nullptr; }
    const std::string* GetCurrentDescription() override { return &texts[static_cast<size_t>(current)]; }
    void DeleteCurrentPage() override {}
    bool SaveAll() override { return true; }

    std::vector<std::string> texts = {"No Description", "A long nap."};
    int32_t current = 0;
};

class AlbumDescription : public tova_test::WinTest {};

// The field of a page without words starts empty, the "none" words shown
// in it only as long as it is: what the player types is what the page
// keeps, and a page left untyped keeps its own words.
TEST_F(AlbumDescription, StartsEmptyAndKeepsWhatIsTyped) {
    TwoPageAlbum album;
    auto* window = new windows::cWinScrapbook(&album, nullptr);
    ASSERT_TRUE(root->AddChild(window));
    cGZWinTextEdit2* field = window->GetDescriptionField();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->GetBytes(), "");
    EXPECT_EQ(field->GetPlaceholder(), "No Description");
    window->ClickButton(windows::cWinScrapbook::kNext);
    EXPECT_EQ(album.texts[0], "No Description") << "a page left untyped";
    EXPECT_EQ(field->GetBytes(), "A long nap.");
    window->ClickButton(windows::cWinScrapbook::kFirst);
    for (const char c : std::string("hello")) field->DoMessage({kGZMsgChar, c, 0, 0});
    EXPECT_EQ(field->GetBytes(), "hello");
    window->ClickButton(windows::cWinScrapbook::kClose);
    EXPECT_EQ(album.texts[0], "hello");
}

}  // namespace
