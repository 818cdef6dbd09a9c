/*
 * Checks how SubPanelHost keeps the build, camera and options panels in step with a CPState. The
 * tests change the state and then call a refresh with flags that say what changed. The host is
 * used in two ways: Create makes the panels together and Refresh shows the one for the mode, or
 * MakePanel makes them singly and the caller places and shows them.
 */
#include <gtest/gtest.h>

#include "../ui/WinTestHarness.h"
#include "shell/CPState.h"
#include "shell/SubPanelHost.h"
#include "shell/cOptionsMgr.h"
#include "ui/controls/cGZWinBtn.h"
#include "windows/cWinArch.h"
#include "windows/cWinCamPanel.h"
#include "windows/cWinOptions.h"

namespace {

using namespace tova_test;
using shell::CPState;

class SubPanels : public WinTest {
protected:
    void SetUp() override {
        WinTest::SetUp();
        // The parent window for the sub-panels is added to root, so the base SetUp has to run
        // first.
        panel = Add(root, 0, 330, 640, 480);
    }
    static bool Shown(const cGZWin* w) { return w != nullptr && w->TestFlag(kGZWinVisible); }

    CPState state{{}, [] { return 0u; }};
    tova::cOptionsMgr options;
    ProbeWin* panel = nullptr;
    FakeFont font;
};

TEST_F(SubPanels, TheStatesModeShowsItsPanelAndHidesTheOthers) {
    shell::SubPanelHost host(state, options, {});
    ASSERT_TRUE(host.Create(*panel, {100, 10, 640, 120}, &font, 800, nullptr));
    EXPECT_EQ(host.GetArch()->GetArea().left, 100);
    // The area is given as edges, not as a size: 640 - 100 = 540.
    EXPECT_EQ(host.GetArch()->Width(), 540);
    EXPECT_FALSE(Shown(host.GetArch()));
    struct Case {
        int32_t mode;
        cGZWin* shown;
    };
    // Live mode has no panel, so its null entry makes the loop below expect all three to be
    // hidden.
    const Case cases[] = {{CPState::kBuild, host.GetArch()}, {CPState::kCamera, host.GetCamera()},
                          {CPState::kOptions, host.GetOptions()}, {CPState::kLive, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        state.SetMode(c.mode, false);
        host.Refresh(state.GetChangeFlags());
        // The casts give the three panels one common pointer type, which the braced list needs.
        for (cGZWin* w : {static_cast<cGZWin*>(host.GetArch()), static_cast<cGZWin*>(host.GetCamera()),
                          static_cast<cGZWin*>(host.GetOptions())})
            EXPECT_EQ(Shown(w), w == c.shown);
        EXPECT_EQ(host.PanelOfMode(c.mode), c.shown);
    }
}

TEST_F(SubPanels, TheBuildPanelFollowsTheStatesToolAndTheCameraPanelItsSnapshotSize) {
    shell::SubPanelHost host(state, options, {});
    ASSERT_TRUE(host.Create(*panel, {100, 10, 640, 120}, &font, 800, nullptr));
    state.SetMode(CPState::kBuild, false);
    state.SetBuildCategory(9);
    // The tool flag alone must be enough to carry category 9 to its button; state 1 is the chosen
    // button and 0 one that is not.
    host.Refresh(shell::kCPTool);
    EXPECT_EQ(host.GetArch()->GetToolButton(9)->GetState(), 1);
    state.SetMode(CPState::kCamera, false);
    host.Refresh(shell::kCPMode);
    state.SetSnapshotSize(2);
    host.Refresh(shell::kCPSnapshot);
    EXPECT_EQ(host.GetCamera()->GetButton(2)->GetState(), 1);
    EXPECT_EQ(host.GetCamera()->GetButton(1)->GetState(), 0);
}

TEST_F(SubPanels, EachModesPanelIsMadeOnceForASlotAndRefreshedWithoutShowing) {
    shell::SubPanelHost host(state, options, {});
    struct Case {
        int32_t mode;
        bool made;
    } cases[] = {{CPState::kBuild, true}, {CPState::kCamera, true}, {CPState::kOptions, true},
                 {CPState::kLive, false}, {CPState::kBuy, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // Null has two meanings here: the mode has no panel, or its panel was made already.
        cGZWin* made = host.MakePanel(c.mode, nullptr, &font, 800, 220);
        EXPECT_EQ(made != nullptr, c.made);
        EXPECT_EQ(host.PanelOfMode(c.mode), made);
        // A second ask makes nothing: the slot holds the one panel.
        EXPECT_EQ(host.MakePanel(c.mode, nullptr, &font, 800, 220), nullptr);
        if (made == nullptr) continue;
        // Placing, attaching and hiding are left to the caller, as MakePanel gets no parent window
        // with real content here, just null.
        made->SetArea(100, 10, 640, 120);
        ASSERT_TRUE(panel->AddChild(made));
        made->Hide();
    }
    state.SetMode(CPState::kBuild, false);
    state.SetBuildCategory(9);
    host.RefreshPanel(CPState::kBuild, shell::kCPTool);
    EXPECT_EQ(host.GetArch()->GetToolButton(9)->GetState(), 1);
    // Showing is the control panel's: the panel stays as it was.
    EXPECT_FALSE(Shown(host.GetArch()));
    // A panel its slot could not take is forgotten.
    host.ForgetPanel(host.GetCamera());
    EXPECT_EQ(host.GetCamera(), nullptr);
}

}  // namespace
