/*
 * Checks an icon that hangs by its top right corner from an anchor and flies between that home and
 * a dialog. ShowForTutorial asks the source for the picture, takes the frame size from it and
 * shows the icon, or hides it when no tutorial runs. FlyToWindow and FlyHomeFrom only put the icon
 * in a starting state; Step then moves it through the flight as the test clock advances. The tests
 * therefore call Step once to begin a flight and again after each Advance.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../ui/WinTestHarness.h"
#include "PanelWorld.h"
#include "windows/cTutorialIcon.h"
#include "windows/iTutorialSource.h"

namespace {

using tova_test::RectText;
using windows::cTutorialIcon;

// Stands in for the game: the tests switch the tutorial on and off and choose the picture's size,
// and the fake records the picture ids asked for and the behaviours run.
class FakeTutorialSource : public windows::iTutorialSource {
public:
    bool HasTutorialObject() const override { return running; }
    cGZBuffer* LoadTutorialPicture(int32_t id) override {
        asked.push_back(id);
        if (width == 0) return nullptr;
        auto* picture = new cGZBuffer;
        if (!picture->Init(width, height, cGZBuffer::kFormat565, 16, nullptr, 0, 0)) {
            delete picture;
            return nullptr;
        }
        // The picture goes out with a reference already counted; on a failed Init none has been
        // taken yet, so it is deleted directly.
        picture->AddRef();
        // The 565 format keeps only five bits of red, so the drawing test checks for a red above
        // 150 and not for exactly 200.
        picture->FillRect(picture->MakeColor(200, 60, 60), {0, 0, width, height});
        return picture;
    }
    void RunTutorialBehaviour(const std::string& name) override { behaviours.push_back(name); }

    bool running = true;
    int32_t width = 45, height = 270;
    std::vector<int32_t> asked;
    std::vector<std::string> behaviours;
};

class TutorialIcon : public tova_test::WinTest {
protected:
    void SetUp() override {
        WinTest::SetUp();
        view = Add(root, 0, 0, 640, 480);
        icon = new cTutorialIcon(source);
        // The last column of the 640 wide view, one pixel below its top.
        icon->SetAnchor(639, 1);
        ASSERT_TRUE(view->AddChild(icon));
    }

    FakeTutorialSource source;
    tova_test::ProbeWin* view = nullptr;
    cTutorialIcon* icon = nullptr;
};

TEST_F(TutorialIcon, ItHangsFromTheAnchorTheApplicationGivesAtEitherWidth) {
    for (const int32_t width : {800, 1024}) {
        SCOPED_TRACE(width);
        view->SetArea(0, 0, width, 600);
        icon->SetAnchor(width - 1, 1);
        icon->ShowForTutorial();
        EXPECT_TRUE(icon->TestFlag(kGZWinVisible));
        // At width 800 the anchor is 799 and the picture 45 wide, so the icon spans 754 to 799
        // and, from y 1, reaches down to 46.
        EXPECT_EQ(RectText(icon->GetArea()), std::to_string(width - 46) + " 1 " + std::to_string(width - 1) + " 46");
        EXPECT_EQ(source.asked.back(), 300);
    }
}

TEST_F(TutorialIcon, ThePicturesHeightGivesItsFrames) {
    struct Case {
        int32_t width, height, rows, frameWidth, frameHeight;
    };
    // The frames are square here: a 45 x 270 picture gives 270 / 45 = 6 rows, a 45 x 45 one a
    // single row.
    const Case cases[] = {{45, 270, 6, 45, 45}, {45, 45, 1, 45, 45}, {60, 360, 6, 60, 60}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        source.width = c.width;
        source.height = c.height;
        icon->ShowForTutorial();
        EXPECT_EQ(icon->GetRows(), c.rows);
        EXPECT_EQ(icon->GetColumns(), 1);
        EXPECT_EQ(icon->Width(), c.frameWidth);
        EXPECT_EQ(icon->Height(), c.frameHeight);
        EXPECT_EQ(icon->GetArea().right, 639) << "the frame still hangs from the anchor";
    }
}

TEST_F(TutorialIcon, WithoutATutorialObjectItHides) {
    icon->ShowForTutorial();
    source.running = false;
    icon->ShowForTutorial();
    EXPECT_FALSE(icon->TestFlag(kGZWinVisible));
    // A tutorial that ends between the commands takes the icon with it.
    source.running = true;
    icon->ShowForTutorial();
    source.running = false;
    // Step asks the source itself, so the icon hides without another ShowForTutorial.
    icon->Step();
    EXPECT_FALSE(icon->TestFlag(kGZWinVisible));
}

TEST_F(TutorialIcon, ItFliesToTheDialogRevealsItAndFliesBackWhenItCloses) {
    icon->ShowForTutorial();
    auto* dialog = Add(view, 100, 200, 300, 300);
    // Hidden first, so that its showing later can only come from the icon's landing.
    dialog->SetFlag(kGZWinVisible, false);
    icon->FlyToWindow(dialog);
    EXPECT_EQ(icon->GetState(), cTutorialIcon::kStartToTarget);
    icon->Step();
    EXPECT_EQ(icon->GetState(), cTutorialIcon::kToTarget);
    Advance(250);
    icon->Step();
    // Half way: each edge half way between home and the dialog.
    EXPECT_EQ(RectText(icon->GetArea()), "347 100 469 173");
    icon->OnLButtonDown(2, 2, 0);
    EXPECT_TRUE(source.behaviours.empty()) << "a click during a flight does nothing";
    Advance(250);
    icon->Step();
    EXPECT_EQ(icon->GetState(), cTutorialIcon::kIdle);
    EXPECT_FALSE(icon->TestFlag(kGZWinVisible));
    EXPECT_TRUE(dialog->TestFlag(kGZWinVisible)) << "the dialog shows where the icon landed";

    icon->FlyHomeFrom(dialog->GetScreenArea());
    EXPECT_TRUE(icon->TestFlag(kGZWinVisible));
    // The icon takes the dialog's place at once, before any Step.
    EXPECT_EQ(RectText(icon->GetArea()), "100 200 300 300");
    icon->Step();
    EXPECT_EQ(icon->GetState(), cTutorialIcon::kHome);
    // A flight lasts 500 ms: at 499 it is still under way, and one more ends it.
    Advance(499);
    icon->Step();
    EXPECT_EQ(icon->GetState(), cTutorialIcon::kHome);
    Advance(1);
    icon->Step();
    EXPECT_EQ(icon->GetState(), cTutorialIcon::kIdle);
    EXPECT_EQ(RectText(icon->GetArea()), RectText(icon->GetHome()));

    icon->OnLButtonDown(2, 2, 0);
    // Exactly one entry: the click at home ran the behaviour, the one in mid flight left nothing.
    EXPECT_EQ(source.behaviours, std::vector<std::string>{"show situation info"});
    EXPECT_TRUE(icon->OnRButtonDown(2, 2, 0)) << "a right click is swallowed";
}

TEST_F(TutorialIcon, ADialogWhileAwayFirstBringsTheIconHome) {
    icon->ShowForTutorial();
    auto* first = Add(view, 100, 200, 300, 300);
    icon->FlyHomeFrom(first->GetScreenArea());
    auto* second = Add(view, 50, 50, 150, 150);
    second->SetFlag(kGZWinVisible, false);
    // The icon is still away at the first dialog's place, so this request has to wait for the
    // flight home.
    icon->FlyToWindow(second);
    EXPECT_EQ(icon->GetState(), cTutorialIcon::kStartHomeFirst);
    icon->Step();
    EXPECT_EQ(icon->GetState(), cTutorialIcon::kHomeThenTarget);
    Advance(500);
    icon->Step();
    EXPECT_EQ(icon->GetState(), cTutorialIcon::kStartToTarget);
    // The flight home has only led to a new starting state; this Step begins the second flight,
    // which takes its own 500 ms.
    icon->Step();
    Advance(500);
    icon->Step();
    EXPECT_TRUE(second->TestFlag(kGZWinVisible));
    EXPECT_EQ(icon->GetState(), cTutorialIcon::kIdle);
}

TEST_F(TutorialIcon, ItDrawsItsFrameAtHomeAndAnOutlineWhileFlying) {
    icon->ShowForTutorial();
    Frame();
    platform::Image shot = Screen();
    const cRZRect home = icon->GetScreenArea();
    EXPECT_GT(shot.At(home.left + 20, home.top + 20)[0], 150) << "the picture's red";
    auto* dialog = Add(view, 100, 200, 300, 300);
    dialog->SetFlag(kGZWinVisible, false);
    icon->FlyToWindow(dialog);
    icon->Step();
    // A new frame has to be drawn before the screen is read, or the shot would still show the icon
    // at rest.
    Frame();
    shot = Screen();
    const cRZRect a = icon->GetScreenArea();
    // The outline is three pixels thick at the left edge, one column of each colour; ten rows down
    // keeps the samples clear of the top edge.
    EXPECT_LT(shot.At(a.left, a.top + 10)[0], 20) << "black outside";
    EXPECT_GT(shot.At(a.left + 1, a.top + 10)[0], 240) << "white inside it";
    EXPECT_LT(shot.At(a.left + 2, a.top + 10)[0], 20) << "black inside that";
}

}  // namespace
