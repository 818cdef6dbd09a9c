/*
 * Runs the control panel's host on a headless window manager, with a real state object on one side
 * and a parent view on the other. Changes made to the state show in the panel after an interval
 * step, and clicks on the view control go straight back into the state. The remaining cases cover
 * what the host removes when it is destroyed, how it restores the window order, and the call that
 * lets a person go.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "../windows/PanelWorld.h"
#include "shell/CPState.h"
#include "shell/cControlPanelHost.h"

namespace {

using shell::CPState;
using shell::cControlPanelHost;

// The shell's state behind the panel: the state's interval step reaches the
// panel through the host, and the panel's wishes reach the state.
class ControlPanelHost : public tova_test::PanelWorld {
protected:
    void SetUp() override {
        PanelWorld::SetUp();
        view = Add(root, 0, 0, 640, 480);
        cpState = std::make_unique<CPState>(CPState::Links{}, [this] { return now; });
        host = std::make_unique<cControlPanelHost>(*cpState, cControlPanelHost::Links{});
        ASSERT_TRUE(host->Create(*view));
    }
    void TearDown() override {
        // The host takes its windows out of the manager when it is destroyed, so it has to go
        // while the base fixture's manager still exists.
        host.reset();
        PanelWorld::TearDown();
    }
    // One interval step of the state, 100 ms on.
    void Step() {
        // The state reads its time from this variable, not from the window harness, so both clocks
        // are moved by the same 100 ms.
        now += 100;
        Advance(100);
        cpState->RunTimers(false);
    }

    tova_test::ProbeWin* view = nullptr;
    uint32_t now = 1000;
    std::unique_ptr<CPState> cpState;
    std::unique_ptr<cControlPanelHost> host;
};

TEST_F(ControlPanelHost, ThePanelLinesTheBottomOfTheViewAndTheStateRefreshesIt) {
    windows::cWinCPanel* panel = host->Panel();
    ASSERT_NE(panel, nullptr);
    // The panel is 150 pixels high: 480 - 150 gives the top edge of 330.
    EXPECT_EQ(tova_test::RectText(panel->GetArea()), "0 330 640 480");
    EXPECT_EQ(cpState->GetPanel(), host.get());
    ASSERT_NE(host->ViewControl(), nullptr);
    EXPECT_EQ(host->ViewControl()->GetParent(), view);

    cpState->SetMode(CPState::kBuy, false);
    Step();
    EXPECT_EQ(panel->GetSubPanel(), windows::kSlotCatalog);
    cpState->SetPanelHidden(true, false);
    Step();
    EXPECT_EQ(host->Describe(), "1 1");
}

TEST_F(ControlPanelHost, TheViewControlsButtonsActOnTheState) {
    control = host->ViewControl();
    Click(windows::cWinViewControl::kSpeed3);
    EXPECT_EQ(cpState->GetSpeed(), 994);
    Click(windows::cWinViewControl::kBuild);
    EXPECT_EQ(cpState->GetMode(), CPState::kBuild);
    const int32_t rotation = cpState->GetRotation();
    Click(windows::cWinViewControl::kRotateRight);
    // The mask keeps the rotation in 0 to 3, so a turn from 3 comes back to 0.
    EXPECT_EQ(cpState->GetRotation(), (rotation + 1) & 3);
}

TEST_F(ControlPanelHost, AFundsFlashKeepsTheStateLookingUntilItEnds) {
    cpState->SetFunds(100);
    Step();
    // The fall from 100 to 90, with 100 already shown by the step before, is what starts the
    // flash.
    cpState->SetFunds(90);
    Step();
    EXPECT_EQ(host->ViewControl()->GetFlashPhase(), 1);
    EXPECT_NE(cpState->GetChangeFlags() & shell::kCPFunds, 0u) << "the next step refreshes the funds again";
    for (int i = 0; i < 6; ++i) Step();
    EXPECT_EQ(host->ViewControl()->GetFlashPhase(), 0);
    EXPECT_EQ(host->ViewControl()->GetShownFunds(), cpState->GetFundsText());
    // The funds bit needs one more step after the flash has ended before it is clear.
    Step();
    EXPECT_EQ(cpState->GetChangeFlags() & shell::kCPFunds, 0u);
}

TEST_F(ControlPanelHost, ThePanelGoesWithTheHost) {
    windows::cWinCPanel* panel = host->Panel();
    windows::cWinViewControl* viewControl = host->ViewControl();
    // Both window pointers dangle from here on. They are handed to IsWin as plain addresses and
    // must not be dereferenced.
    host.reset();
    EXPECT_EQ(cpState->GetPanel(), nullptr);
    EXPECT_FALSE(mgr->IsWin(panel));
    EXPECT_FALSE(mgr->IsWin(viewControl));
    EXPECT_TRUE(view->GetChildren().empty());
    Frame();
}

TEST_F(ControlPanelHost, ThePanelAndItsViewControlGoBackOverTheLotWhenItComesForward) {
    tova_test::ProbeWin* lot = Add(view, 0, 0, 640, 480);
    // A click brings the lot's window in front of everything.
    ASSERT_TRUE(view->MoveChildToTop(lot));
    // A lower index is nearer the front, so the checks below read "is in front of" as "less than".
    const auto at = [this](const cGZWin* w) {
        const auto& children = view->GetChildren();
        return std::find(children.begin(), children.end(), w) - children.begin();
    };
    ASSERT_LT(at(lot), at(host->Panel()));
    host->KeepAbove(*lot);
    EXPECT_LT(at(host->Panel()), at(lot));
    EXPECT_LT(at(host->ViewControl()), at(host->Panel()));
    // Already in front: nothing moves.
    const auto before = view->GetChildren();
    host->KeepAbove(*lot);
    EXPECT_EQ(view->GetChildren(), before);
}

TEST_F(ControlPanelHost, ALevelChangeLetsThePeoplePanelsPersonGo) {
    int32_t deselected = 0;
    cControlPanelHost::Links links;
    links.deselectPerson = [&deselected] { ++deselected; };
    // This second host is never given a window by Create, as the call needs none. The counter is
    // declared before it because the link holds a reference to it.
    cControlPanelHost other(*cpState, std::move(links));
    static_cast<windows::iPanelState&>(other).DeselectPerson();
    EXPECT_EQ(deselected, 1);
}

}  // namespace
