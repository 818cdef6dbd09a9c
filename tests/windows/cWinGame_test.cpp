/*
 * Checks the dialog base class, the three-part text and the description popup as windows under the
 * harness's root. The dialog builds its children once and turns Enter and Escape into a click
 * command from its closing button. The background test draws a frame and reads its pixels back.
 * The popup runs on a clock that the test moves: ShowFor() starts the slide, and StepSlide() puts
 * the window where the slide stands at that time.
 */
#include <gtest/gtest.h>

#include "../ui/WinTestHarness.h"
#include "support/ToolFakes.h"
#include "ui/controls/cGZWinBtn.h"
#include "ui/controls/cGZWinText.h"
#include "windows/cWinDescriptionPopup.h"
#include "windows/cWinGame.h"
#include "windows/cWinTriText.h"

namespace {

using namespace tova_test;
using windows::cWinDescriptionPopup;
using windows::cWinGame;

// A dialog that counts its builds and the clicks its command slot hears.
class CountingGameWin : public cWinGame {
public:
    int builds = 0;
    std::vector<intptr_t> clicks;
    // The source is the clicked button's pointer as a number, which lets a test check which button
    // the keys stood for.
    bool OnCommand(intptr_t code, intptr_t source) override {
        if (code == kCodeClick) clicks.push_back(source);
        return true;
    }

protected:
    // Builds nothing and reports success, so Init() succeeds and only the number of calls matters.
    bool BuildChildren() override {
        ++builds;
        return true;
    }
};

class GameWindows : public WinTest {};

TEST_F(GameWindows, ChildrenAreBuiltOnceAndEnterOrEscapeClickTheClosingButton) {
    auto* dialog = Add<CountingGameWin>(root, 10, 10, 200, 100);
    ASSERT_TRUE(dialog->Init());
    ASSERT_TRUE(dialog->Init());
    EXPECT_EQ(dialog->builds, 1) << "a second Init runs only the base";

    EXPECT_FALSE(dialog->OnKeyDown(cWinGame::kKeyEnter, 0)) << "without a closing button the keys pass on";
    EXPECT_TRUE(dialog->clicks.empty());
    // Never added to the dialog, which only keeps its address. Shutdown() below drops that pointer
    // before this local is destroyed at the end of the test.
    cGZWinBtn close;
    dialog->SetClosingButton(&close);
    EXPECT_TRUE(dialog->OnKeyDown(cWinGame::kKeyEnter, 0));
    EXPECT_TRUE(dialog->OnKeyDown(cWinGame::kKeyEscape, 0));
    EXPECT_FALSE(dialog->OnKeyDown('A', 0));
    EXPECT_EQ(dialog->clicks, (std::vector<intptr_t>{reinterpret_cast<intptr_t>(&close),
                                                     reinterpret_cast<intptr_t>(&close)}));
    dialog->Shutdown();
    EXPECT_EQ(dialog->GetClosingButton(), nullptr);
    EXPECT_FALSE(dialog->TestFlag(kGZWinVisible));
}

TEST_F(GameWindows, TheBackgroundPictureIsDrawnAtTheWindowsCorner) {
    cGZBuffer* picture = GZCreateScreenBuffer(8, 8);
    ASSERT_NE(picture, nullptr);
    picture->Clear(picture->MakeColor(255, 0, 0));
    auto* win = Add<cWinGame>(root, 20, 30, 60, 70);
    win->SetBackground(picture);
    // The test gives up its own reference before anything is drawn, so the window must hold one
    // for the picture to last until Frame().
    picture->Release();
    win->Init();
    win->Show();
    Frame();
    const platform::Image shot = Screen();
    // Uses thresholds and not exact values, so a small change of colour on the way to the screen
    // does not matter.
    auto red = [&shot](int x, int y) { return shot.At(x, y)[0] > 200 && shot.At(x, y)[1] < 50; };
    EXPECT_TRUE(red(20, 30));
    EXPECT_TRUE(red(27, 37)) << "the picture fills its 8 x 8";
    // 20 + 8 = 28 is the first column past the picture, and 38 the first row.
    EXPECT_FALSE(red(28, 38));
    EXPECT_FALSE(red(40, 50)) << "the rest is not painted";
}

TEST_F(GameWindows, TheTriTextKeepsTextsGivenBeforeInit) {
    FakeFont font;
    auto* tri = new windows::cWinTriText;
    tri->SetFont(&font);
    // Given before Init(), so the texts must be stored and still be there when the three parts are
    // read afterwards.
    tri->SetTexts("Low", "Medium", "High");
    tri->SetArea(0, 0, 90, 16);
    ASSERT_TRUE(root->AddChild(tri));
    ASSERT_TRUE(tri->Init());
    EXPECT_EQ(tri->GetText(0)->GetText(), "Low");
    EXPECT_EQ(tri->GetText(2)->GetText(), "High");
}

class DescriptionPopup : public WinTest {
protected:
    uint32_t now = 5000;
    RecordingSoundPlayer sounds;
};

TEST_F(DescriptionPopup, SlidesUpAboveItsOwnerRightAlignedOver250ms) {
    auto* panel = Add(root, 100, 350, 700, 480);
    // In the panel's coordinates: with the panel at 100, 350, the button's top is 360 and its
    // right edge 645 in root's.
    auto* button = Add(panel, 500, 10, 545, 55);
    auto* popup = new cWinDescriptionPopup([this] { return now; });
    EXPECT_EQ(popup->Width(), cWinDescriptionPopup::kWidth);
    EXPECT_EQ(popup->Height(), cWinDescriptionPopup::kHeight);
    ASSERT_TRUE(root->AddChild(popup));
    popup->Init();

    popup->ShowFor(button);
    EXPECT_TRUE(popup->IsShown());
    EXPECT_TRUE(popup->TestFlag(kGZWinAlwaysRedraw)) << "redrawn every frame while it moves";
    // The button's right edge in root terms: 100 + 545.
    EXPECT_EQ(popup->GetArea().right, 645);
    EXPECT_EQ(popup->GetArea().top, 360) << "starts behind the owner's top";
    EXPECT_EQ(popup->GetRestTop(), 360 - cWinDescriptionPopup::kHeight);
    // No frame is drawn here, so the test steps the slide by hand. Adding to now alone would not
    // move the window.
    now += 125;
    popup->StepSlide();
    EXPECT_NEAR(popup->GetArea().top, 360 - cWinDescriptionPopup::kHeight / 2, 1) << "half way at half time";
    now += 125;
    popup->StepSlide();
    EXPECT_EQ(popup->GetArea().top, 360 - cWinDescriptionPopup::kHeight);
    EXPECT_FALSE(popup->IsSliding());
    EXPECT_FALSE(popup->TestFlag(kGZWinAlwaysRedraw));

    popup->ShowFor(button);  // already shown: no second whoosh
    popup->HidePopup();
    popup->HidePopup();
    EXPECT_FALSE(popup->IsShown());
    // One whoosh for the first showing and one for the first hiding; repeating either call is
    // silent.
    EXPECT_EQ(sounds.played, (std::vector<std::string>{"UI_whoosh -4", "UI_whoosh -4"}));
}

TEST_F(DescriptionPopup, SeeThroughInterfacesFadeInPlace) {
    auto* button = Add(root, 300, 400, 340, 440);
    auto* popup = Add<cWinDescriptionPopup>(root, 0, 0, 10, 10, [this] { return now; });
    popup->Init();
    // Set before ShowFor(), which then puts the popup at its resting place at once and starts no
    // slide.
    popup->SetSeeThrough(true);
    popup->ShowFor(button);
    EXPECT_FALSE(popup->IsSliding());
    EXPECT_EQ(popup->GetArea().top, 400 - cWinDescriptionPopup::kHeight);
    EXPECT_EQ(popup->GetArea().left, 340 - cWinDescriptionPopup::kWidth);
}

}  // namespace
