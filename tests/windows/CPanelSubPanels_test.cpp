// The control panel's slots filled by the game's sub-panel source: where
// its windows go, what happens to one that cannot start, and which slot
// follows the change flags in each mode.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <utility>
#include <vector>

#include "PanelWorld.h"
#include "windows/cWinSweepMeter.h"

namespace {

using tova_test::PanelWorld;
using tova_test::ProbeWin;
using windows::cWinCPanel;

// The tests put a recording source behind the control panel's state, let the panel fill its slots,
// and then compare what the source was asked and told with the windows the panel ended up with.
// The source can supply a probe window, a window whose Init() fails, or nothing, slot by slot. Its
// fills and failing sets must be chosen before the panel is made, because the slots are filled
// while it is being set up. Later refreshes use the same recorder to show which slot follows the
// current mode.
class SubPanelSourceFailingWin : public cGZWin {
public:
    bool Init() override { return false; }
};

// Makes a window for each slot it is told to fill and records every call.
class RecordingSubPanelSource : public windows::iSubPanelSource {
public:
    // The failing set is looked at before fills, so a slot in both gets the window that cannot
    // start. Such a window is not entered in made. Returning null leaves the slot to the panel's
    // plain window. The source keeps bare pointers and deletes none of them.
    cGZWin* MakeSubPanel(int32_t slot, cGZWin& panel, cGZBuffer*) override {
        asked.push_back(slot);
        panels.insert(&panel);
        if (failing.count(slot)) return new SubPanelSourceFailingWin;
        if (!fills.count(slot)) return nullptr;
        auto* window = new ProbeWin;
        made[slot] = window;
        return window;
    }
    void SubPanelAdded(int32_t slot, cGZWin&, bool added) override { addedCalls.emplace_back(slot, added); }
    void RefreshSubPanel(int32_t slot, cGZWin&) override { refreshed.push_back(slot); }
    void HideSubPanelPopup(int32_t slot, cGZWin&) override { hidden.push_back(slot); }

    std::set<int32_t> fills, failing;
    std::map<int32_t, cGZWin*> made;
    std::set<cGZWin*> panels;
    std::vector<int32_t> asked, refreshed, hidden;
    std::vector<std::pair<int32_t, bool>> addedCalls;
};

class SourcedPanelState : public tova_test::FakePanelState {
public:
    // While source is null the panel is told that there is none.
    windows::iSubPanelSource* GetSubPanelSource() override { return source; }
    windows::iSubPanelSource* source = nullptr;
};

class SourcedControlPanel : public PanelWorld {
protected:
    // The source is set before the panel is built and added, so the panel finds it however early
    // it asks. The area is the bottom kHeight pixels of a 640 by 480 screen. Returns null when the
    // root refuses the child.
    cWinCPanel* MakeSourcedPanel() {
        sourced.source = &source;
        sourcedPanel = new cWinCPanel(sourced);
        sourcedPanel->SetArea(0, 480 - cWinCPanel::kHeight, 640, 480);
        if (!root->AddChild(sourcedPanel)) return nullptr;
        sourcedPanel->Show();
        return sourcedPanel;
    }
    // Clearing both lists first means that they hold the calls of this one refresh, without those
    // made during set-up or by an earlier case.
    void RefreshSourced(int32_t mode, uint32_t flags) {
        sourced.mode = mode;
        sourced.flags = flags;
        source.refreshed.clear();
        source.hidden.clear();
        sourcedPanel->Refresh();
    }

    RecordingSubPanelSource source;
    SourcedPanelState sourced;
    cWinCPanel* sourcedPanel = nullptr;
};

TEST_F(SourcedControlPanel, TheSourcesWindowsFillTheirSlotsAndThePeoplePanelReachesIntoTheStrip) {
    // Options and camera are left out on purpose: they are asked for but get null, which the
    // plain-window check below relies on.
    source.fills = {windows::kSlotPeople, windows::kSlotCatalog, windows::kSlotBuild};
    ASSERT_NE(MakeSourcedPanel(), nullptr);
    // The object popup and the sweep meter are the panel's own.
    EXPECT_EQ(std::set<int32_t>(source.asked.begin(), source.asked.end()),
              (std::set<int32_t>{windows::kSlotPeople, windows::kSlotCatalog, windows::kSlotBuild,
                                 windows::kSlotOptions, windows::kSlotCamera}));
    EXPECT_EQ(source.panels, std::set<cGZWin*>{sourcedPanel});
    for (int32_t slot : source.fills) EXPECT_EQ(sourcedPanel->GetSubPanelWindow(slot), source.made[slot]) << slot;
    // The people panel starts at 0 and is 150 high; the catalogue starts at 50 and is 100 high. So
    // the people panel reaches 50 pixels further up.
    EXPECT_EQ(tova_test::RectText(source.made[windows::kSlotPeople]->GetArea()), "220 0 640 150");
    EXPECT_EQ(tova_test::RectText(source.made[windows::kSlotCatalog]->GetArea()), "220 50 640 150");
    // A slot the source leaves empty gets the plain window in the row.
    cGZWin* options = sourcedPanel->GetSubPanelWindow(windows::kSlotOptions);
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(tova_test::RectText(options->GetArea()), "220 50 640 150");
    // Only the current mode's window shows (live mode: the people panel).
    EXPECT_TRUE(source.made[windows::kSlotPeople]->TestFlag(kGZWinVisible));
    EXPECT_FALSE(source.made[windows::kSlotCatalog]->TestFlag(kGZWinVisible));
}

TEST_F(SourcedControlPanel, AWindowThatCannotStartLeavesItsSlotPlainAndTheSourceIsTold) {
    source.fills = {windows::kSlotPeople};
    source.failing = {windows::kSlotCatalog};
    ASSERT_NE(MakeSourcedPanel(), nullptr);
    // Just two calls are expected: slots for which the source returned null are not reported back
    // at all.
    const std::vector<std::pair<int32_t, bool>> expected = {{windows::kSlotPeople, true},
                                                            {windows::kSlotCatalog, false}};
    EXPECT_EQ(source.addedCalls, expected);
    cGZWin* catalog = sourcedPanel->GetSubPanelWindow(windows::kSlotCatalog);
    ASSERT_NE(catalog, nullptr);
    // The window that failed must have been replaced, not kept in the slot. The plain one takes
    // the usual place in the row.
    EXPECT_EQ(dynamic_cast<SubPanelSourceFailingWin*>(catalog), nullptr);
    EXPECT_EQ(tova_test::RectText(catalog->GetArea()), "220 50 640 150");
}

TEST_F(SourcedControlPanel, OnlyTheCurrentModesSlotFollowsTheFlagsAndTheOthersPopupsHide) {
    source.fills = {windows::kSlotPeople, windows::kSlotCatalog, windows::kSlotBuild, windows::kSlotOptions,
                    windows::kSlotCamera};
    ASSERT_NE(MakeSourcedPanel(), nullptr);
    // The vectors are compared in order. Hiding runs build, catalogue, people, options, camera and
    // skips the current mode's slot, so buy mode gives build, people, options, camera.
    struct Case {
        int32_t mode;
        std::vector<int32_t> refreshed, hidden;
    } cases[] = {
        {windows::kPanelBuild,
         {windows::kSlotBuild},
         {windows::kSlotCatalog, windows::kSlotPeople, windows::kSlotOptions, windows::kSlotCamera}},
        {windows::kPanelBuy,
         {windows::kSlotCatalog},
         {windows::kSlotBuild, windows::kSlotPeople, windows::kSlotOptions, windows::kSlotCamera}},
        {windows::kPanelLive,
         {windows::kSlotPeople},
         {windows::kSlotBuild, windows::kSlotCatalog, windows::kSlotOptions, windows::kSlotCamera}},
        {windows::kPanelOptions,
         {windows::kSlotOptions},
         {windows::kSlotBuild, windows::kSlotCatalog, windows::kSlotPeople, windows::kSlotCamera}},
        {windows::kPanelCamera,
         {windows::kSlotCamera},
         {windows::kSlotBuild, windows::kSlotCatalog, windows::kSlotPeople, windows::kSlotOptions}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        RefreshSourced(c.mode, windows::kPanelFlagMode);
        EXPECT_EQ(source.refreshed, c.refreshed);
        EXPECT_EQ(source.hidden, c.hidden);
    }
}

TEST_F(SourcedControlPanel, WithoutASourceEverySlotIsPlainButTheSweepMeter) {
    // MakePanel() comes from the base fixture, so neither the recording source nor its state takes
    // part here.
    ASSERT_NE(MakePanel(), nullptr);
    for (int32_t slot = 0; slot < windows::kSlotCount; ++slot) {
        cGZWin* w = panel->GetSubPanelWindow(slot);
        ASSERT_NE(w, nullptr) << slot;
        // The sweep meter's slot holds its own window type even without a source; the other slots
        // must hold a cWinGame.
        if (slot == windows::kSlotSweepMeter) EXPECT_NE(dynamic_cast<windows::cWinSweepMeter*>(w), nullptr);
        else EXPECT_NE(dynamic_cast<windows::cWinGame*>(w), nullptr) << slot;
    }
}

}  // namespace
