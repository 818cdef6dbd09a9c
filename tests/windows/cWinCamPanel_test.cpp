#include <gtest/gtest.h>

#include <string>

#include "../ui/WinTestHarness.h"
#include "ui/GZMessageTypes.h"
#include "ui/controls/cGZWinBtn.h"
#include "windows/QuickTipButtons.h"
#include "windows/cWinCamPanel.h"
#include "windows/cWinPicturePopup.h"
#include "windows/iCameraState.h"

namespace {

using namespace tova_test;
using windows::cWinCamPanel;

class FakeCameraState final : public windows::iCameraState {
public:
    int32_t GetSnapshotSize() const override { return size; }
    void SetSnapshotSize(int32_t s) override {
        size = s;
        ++sizeSets;
    }
    int32_t GetSnapshotWidth() const override { return width; }
    int32_t GetSnapshotHeight() const override { return height; }
    int32_t GetImageQuality() const override { return quality; }
    void SetImageQuality(int32_t q) override {
        quality = q;
        ++qualitySets;
    }
    bool GetQuickTips() const override { return quickTips; }
    bool RunScrapbookViewer(cGZWin& owner) override {
        ++viewers;
        owners += &owner == panel;
        // A second click while the viewer runs must not open another.
        if (panel != nullptr && viewers == 1)
            panel->OnCommand(cGZWinBtn::kCodeClick, reinterpret_cast<intptr_t>(panel->GetButton(cWinCamPanel::kScrapbook)));
        return true;
    }

    int32_t size = 1, quality = 1, width = 400, height = 300;
    bool quickTips = false;
    int sizeSets = 0, qualitySets = 0, viewers = 0, owners = 0;
    cWinCamPanel* panel = nullptr;
};

class CameraPanel : public WinTest {
protected:
    cWinCamPanel* Make() {
        auto* panel = new cWinCamPanel(state, nullptr);
        panel->SetFont(&font);
        panel->SetArea(0, 370, 580, 480);
        EXPECT_TRUE(root->AddChild(panel));
        state.panel = panel;
        return panel;
    }
    static void Click(cWinCamPanel* panel, int32_t button) {
        panel->OnCommand(cGZWinBtn::kCodeClick, reinterpret_cast<intptr_t>(panel->GetButton(button)));
    }
    // Without the text set every button sits at the panel's corner with no
    // picture to size it: a row of 40 x 30 buttons gives the pointer
    // somewhere to rest.
    void LayOut(cWinCamPanel* panel) {
        for (int32_t i = 0; i < cWinCamPanel::kButtons; ++i) panel->GetButton(i)->SetArea(10 + 50 * i, 20, 50 + 50 * i, 50);
        Frame();
    }
    // The pointer moves onto the centre of a window.
    void PointAt(const cGZWin* w) {
        const cRZRect& area = w->GetScreenArea();
        Route(kGZMsgMouseMove, (area.left + area.right) / 2, (area.top + area.bottom) / 2);
    }
    static std::string States(cWinCamPanel* panel) {
        std::string s;
        for (int32_t i = 0; i < cWinCamPanel::kButtons; ++i) s += std::to_string(panel->GetButton(i)->GetState());
        return s;
    }
    FakeCameraState state;
    FakeFont font;
};

TEST_F(CameraPanel, EachButtonHasItsEffect) {
    cWinCamPanel* panel = Make();
    struct Case {
        int32_t button;
        int32_t size, quality;
        int viewers;
    };
    // From size 1 and quality 1, each click on its own.
    const Case cases[] = {
        {0, 0, 1, 0}, {1, 1, 1, 0}, {2, 2, 1, 0}, {3, 1, 1, 0},  // the custom size button changes nothing
        {4, 1, 1, 1}, {5, 1, 0, 0}, {6, 1, 1, 0}, {7, 1, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        state.size = 1;
        state.quality = 1;
        state.viewers = 0;
        for (int32_t i = 0; i < cWinCamPanel::kButtons; ++i) panel->GetButton(i)->SetState(1);
        Click(panel, c.button);
        EXPECT_EQ(state.size, c.size);
        EXPECT_EQ(state.quality, c.quality);
        EXPECT_EQ(state.viewers, c.viewers);
        // A size or quality click releases the other two of its row.
        if (c.button <= 2)
            for (int32_t i = 0; i <= 2; ++i) EXPECT_EQ(panel->GetButton(i)->GetState(), i == c.button ? 1 : 0) << i;
        if (c.button >= 5)
            for (int32_t i = 5; i <= 7; ++i) EXPECT_EQ(panel->GetButton(i)->GetState(), i == c.button ? 1 : 0) << i;
    }
}

TEST_F(CameraPanel, RefreshShowsTheSettingsAndTheCustomFrameAsCaption) {
    cWinCamPanel* panel = Make();
    EXPECT_EQ(States(panel), "01000010");
    EXPECT_TRUE(panel->GetButton(cWinCamPanel::kCustom)->GetText().empty());
    EXPECT_FALSE(panel->GetButton(cWinCamPanel::kCustom)->TestFlag(kGZWinHasToolTip));
    state.size = 3;
    state.width = 600;
    state.height = 400;
    state.quality = 2;
    panel->Refresh(0x1);  // not the snapshot flags: nothing changes
    EXPECT_EQ(States(panel), "01000010");
    panel->Refresh(0x20);
    EXPECT_EQ(States(panel), "00010001");
    EXPECT_EQ(std::string(panel->GetButton(cWinCamPanel::kCustom)->GetText()), "600x400");
    EXPECT_TRUE(panel->GetButton(cWinCamPanel::kCustom)->TestFlag(kGZWinHasToolTip));
}

TEST_F(CameraPanel, TheAlbumOpensOnceWhileItsViewerRuns) {
    cWinCamPanel* panel = Make();
    Click(panel, cWinCamPanel::kScrapbook);
    EXPECT_EQ(state.viewers, 1);  // the click from inside the viewer was refused
    EXPECT_EQ(state.owners, 1);
    EXPECT_FALSE(cWinCamPanel::IsViewerOpen());
    Click(panel, cWinCamPanel::kScrapbook);
    EXPECT_EQ(state.viewers, 2);
}

TEST_F(CameraPanel, RestingOnAButtonDescribesItsRow) {
    cWinCamPanel* panel = Make();
    LayOut(panel);
    PointAt(panel->GetButton(6));
    panel->OnCommand(cGZWinBtn::kCodeFlash, reinterpret_cast<intptr_t>(panel->GetButton(6)));
    EXPECT_TRUE(panel->GetPopup()->IsShown());
    EXPECT_EQ(panel->GetDescribed(), 6);
    EXPECT_EQ(panel->GetPopup()->GetPictureId(), cWinCamPanel::kQualityPicture);
    // Quick tips off: the described button shows pressed; moving to a size
    // button releases the quality button described before.
    EXPECT_EQ(panel->GetButton(6)->GetState(), 1);
    PointAt(panel->GetButton(0));
    panel->OnCommand(cGZWinBtn::kCodeFlash, reinterpret_cast<intptr_t>(panel->GetButton(0)));
    EXPECT_EQ(panel->GetDescribed(), 0);
    EXPECT_EQ(panel->GetPopup()->GetPictureId(), cWinCamPanel::kSizePicture);
    EXPECT_EQ(panel->GetButton(6)->GetState(), 0);
    panel->OnMouseLeave(-1, -1, nullptr);
    EXPECT_FALSE(panel->GetPopup()->IsShown());
}

TEST_F(CameraPanel, ARestToldAfterThePointerLeftShowsNoDescription) {
    cWinCamPanel* panel = Make();
    LayOut(panel);
    struct Case {
        const char* name;
        int32_t button;
        int32_t awayX, awayY;  // where the pointer goes, root coordinates; -1: it stays
        bool shown;
    };
    // (300, 200) lies above the panel; (575, 475) is the panel's own ground
    // in its far corner, where a shown description would stay up.
    const Case cases[] = {
        {"size button, the pointer stays", 1, -1, -1, true},
        {"size button, the pointer leaves the panel", 1, 300, 200, false},
        {"quality button, the pointer stays", 6, -1, -1, true},
        {"quality button, the pointer leaves the panel", 6, 300, 200, false},
        {"quality button, the pointer moves onto the panel's ground", 6, 575, 475, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        panel->GetPopup()->HidePopup();
        Route(kGZMsgMouseMove, 300, 200);
        Frame();
        PointAt(panel->GetButton(c.button));
        ASSERT_TRUE(panel->GetButton(c.button)->IsPointerInside());
        Frame();
        // The rest is over: the button notices it while drawing and tells
        // its panel with the next frame's messages.
        Advance(cWinCamPanel::kRestMs + 1);
        Frame();
        ASSERT_FALSE(panel->GetPopup()->IsShown());
        // That frame's input comes first.
        if (c.awayX >= 0) Route(kGZMsgMouseMove, c.awayX, c.awayY);
        for (int i = 0; i < 3; ++i) Frame();
        EXPECT_EQ(panel->GetPopup()->IsShown(), c.shown);
        EXPECT_EQ(panel->GetPopup()->TestFlag(kGZWinVisible), c.shown);
        if (c.shown) EXPECT_EQ(panel->GetDescribed(), c.button);
    }
}

TEST_F(CameraPanel, ItsButtonsFollowTheQuickTipsSetting) {
    cWinCamPanel* panel = Make();
    for (int32_t i = 0; i < cWinCamPanel::kButtons; ++i) EXPECT_TRUE(windows::QuickTipButtons::IsRegistered(panel->GetButton(i)));
    cGZWinBtn* first = panel->GetButton(0);
    mgr->DestroyWin(panel);
    EXPECT_FALSE(windows::QuickTipButtons::IsRegistered(first));
}

}  // namespace
