// The game's pop-up head over a house view without a people device: it is
// the program's pointer tracker while it lives, each frame of the view keeps
// the people's pop-up at the menu window's centre while the tracker is
// attached, and the view's shadow follows it; nothing is left behind.
#include "shell/cTovaPopupHead.h"

#include <gtest/gtest.h>

#include "houseview/HouseViewer.h"
#include "simulation/people/CharacterData.h"
#include "simulation/people/PersonAnimator.h"
#include "simulation/people/PersonPopup.h"
#include "world/cFixedWorld.h"

namespace {

class PopupHeadWindow : public tova::iTrackerWindow {
public:
    int32_t GetScreenLeft() const override { return 100; }
    int32_t GetScreenTop() const override { return 80; }
    int32_t GetTrackerWidth() const override { return 30; }
    int32_t GetTrackerHeight() const override { return 25; }
    int32_t GetPointerOctant() const override { return 0; }
    int32_t GetPointerDistanceCode() const override { return 5; }
    float GetPointerAngle() const override { return 0; }
    float GetPointerDistance() const override { return 0; }
};

class PopupHead : public ::testing::Test {
protected:
    void SetUp() override {
        tova::HouseViewerParts parts;
        parts.world = &world;
        ASSERT_TRUE(viewer.Init(parts, 320, 240));
    }
    void TearDown() override { tova::HidePersonPopup(); }
    cFixedWorld world{16};
    tova::HouseViewer viewer;
    PopupHeadWindow window;
    tova::PersonAnimator animator;
};

TEST_F(PopupHead, ItIsTheProgramsTrackerWhileItLives) {
    {
        shell::cTovaPopupHead head(viewer, nullptr, nullptr);
        EXPECT_EQ(tova::GetPointerTracker(), &head.Tracker());
        tova::AttachPointerTracker(&window, &animator);
        EXPECT_TRUE(head.Tracker().IsAttached());
        viewer.Draw();
        EXPECT_TRUE(tova::GetPersonPopup().shown);
    }
    // Gone with the lot's view: no tracker, no pop-up, and a frame of the
    // view draws nothing of it.
    EXPECT_EQ(tova::GetPointerTracker(), nullptr);
    EXPECT_FALSE(tova::GetPersonPopup().shown);
    viewer.Draw();
    EXPECT_EQ(viewer.LastPopupShadow(), tova::ScreenRect{});
}

TEST_F(PopupHead, EachFrameKeepsThePopUpAtTheMenusCentreWhileAttached) {
    shell::cTovaPopupHead head(viewer, nullptr, nullptr);
    viewer.Draw();
    EXPECT_FALSE(tova::GetPersonPopup().shown) << "no menu, no pop-up";

    tova::AttachPointerTracker(&window, &animator);
    viewer.Draw();
    const tova::PersonPopup& popup = tova::GetPersonPopup();
    ASSERT_TRUE(popup.shown);
    EXPECT_EQ(popup.x, 130);
    EXPECT_EQ(popup.y, 105);
    // Without a device no head is drawn: the shadow starts at its point.
    EXPECT_EQ(popup.depth, tova::TrackerTuning::kDepth);
    EXPECT_EQ(head.HeadsDrawn(), 0);
    const int32_t r = viewer.GetPopupRadius();
    EXPECT_EQ(viewer.LastPopupShadow(), (tova::ScreenRect{130 - r, 105 - r, 130 + r, 105 + r}));

    tova::DetachPointerTracker();
    EXPECT_FALSE(tova::GetPersonPopup().shown);
    viewer.Draw();
    EXPECT_EQ(viewer.LastPopupShadow(), tova::ScreenRect{});
}

}  // namespace
