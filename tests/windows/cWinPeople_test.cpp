/*
 * Tests the panel for a family's people: faces, meters, tabs, relationship pages, tool tips, the
 * description popup and two pie menus. A fake host holds the people and the selection; clicks on
 * faces change it, and a test that changes it by hand calls Update with a flag so that the panel
 * takes it over. Texts come from numbered sets, so an expected "130.4" names its set and entry.
 * Notices go straight to OnCommand through Click, or by way of the message queue where the delay
 * matters. The panel registers itself for static getters, so loops delete one panel before they
 * make the next.
 */
#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <memory>

#include "../ui/WinTestHarness.h"
#include "PeoplePanelFakes.h"
#include "ui/controls/cGZWinBtn.h"
#include "ui/graphics/ResourceImages.h"
#include "windows/cWinEditBio.h"
#include "windows/cWinMotive.h"
#include "windows/cWinPeople.h"
#include "windows/cWinPersonality.h"
#include "windows/cWinPieMenuWindow.h"
#include "windows/cWinRelationship.h"
#include "windows/cWinSubpanelJob.h"
#include "windows/cWinSubpanelReportCard.h"

namespace {

using namespace tova_test;
using windows::cWinPeople;

// Text sets with numbered entries ("130.1", ...), enough of each.
std::map<int32_t, std::vector<std::string>> PeopleTestSets() {
    // Entry n of a set reads as set number, dot, n. A motive bar takes two entries, which is why
    // bar 3 is named by 130.6.
    std::map<int32_t, std::vector<std::string>> sets;
    for (int32_t set : {130, 131, 132, 133, 134, 135, 136, 137, 138, 139, 154, 165}) {
        std::vector<std::string>& s = sets[set];
        for (int32_t n = 0; n < 40; ++n) s.push_back(std::to_string(set) + "." + std::to_string(n));
    }
    return sets;
}

// Gives the panel a family aged 30, 10 and 0, so that the choice between job and report card can
// be tried at each age. The fixtures for pie menus and meter pictures further down build on it.
class PeoplePanel : public WinTest {
protected:
    void SetUp() override {
        WinTest::SetUp();
        // A face button's index is the place in this list: button 1 is person 5.
        host.family = {3, 5, 8};
        host.people[3] = {};
        host.people[3].name = "Ann";
        host.people[3].age = 30;
        host.people[5].name = "Bob";
        host.people[5].age = 10;
        host.people[8].name = "Cid";
        host.people[8].age = 0;
        // Nine relationships are one more than two pages of four or one page of eight, so the last
        // page holds a single entry either way. Their values run from -40 to 40 in steps of ten.
        for (int32_t i = 0; i < 9; ++i) {
            host.people[3].relationships.push_back(20 + i);
            host.people[20 + i].name = "N" + std::to_string(i);
            host.relations[{3, 20 + i}] = {10 * i - 40, 0};
        }
        sets = PeopleTestSets();
    }
    // Adding the panel initialises it; false when that fails (the panel is
    // then not in the tree and the test deletes it).
    bool Make() {
        panel = new cWinPeople(host, nullptr);
        // The loader looks into sets while the panel is being initialised, so it has to be set
        // before AddChild, and a test can take a set away before Make to see what its absence
        // does.
        panel->SetTextLoader([this](int32_t set, std::vector<std::string>& out) {
            auto it = sets.find(set);
            if (it == sets.end()) return false;
            out = it->second;
            return true;
        });
        panel->SetFont(&font);
        panel->SetArea(0, 330, cWinPeople::kWidth, 330 + cWinPeople::kHeight);
        return root->AddChild(panel);
    }
    // Reaches the panel at once, without the queue and without modifier keys.
    void Click(cGZWin* button) { panel->OnCommand(cGZWinBtn::kCodeClick, reinterpret_cast<intptr_t>(button)); }
    // A click as the mouse makes it, with the modifier keys the mouse's
    // messages carry; its notice waits in the queue for the next frame.
    void PressAndRelease(cGZWinBtn* button, uint32_t modifiers) {
        // The left button is in the mask while it goes down and gone from it on release, as in the
        // mouse messages of Windows.
        button->OnLButtonDown(2, 2, modifiers | kGZModLButton);
        button->OnLButtonUp(2, 2, modifiers);
    }

    FakePeopleHost host;
    FakeFont font;
    std::map<int32_t, std::vector<std::string>> sets;
    cWinPeople* panel = nullptr;
};

TEST(PeoplePanelMeters, MoodLevelFollowsTheFormulaAndClamps) {
    // The cases agree with mood / 20 rounded up and held within -5 to 5: 9 is 0.45 and gives 1, 50
    // is 2.5 and gives 3, -50 is -2.5 and gives -2, and 300 stops at 5.
    struct Case {
        int32_t mood, level;
    } cases[] = {{-100, -5}, {-50, -2}, {-1, 0}, {0, 0}, {9, 1}, {50, 3}, {90, 5}, {100, 5}, {300, 5}, {-300, -5}};
    for (const Case& c : cases) EXPECT_EQ(cWinPeople::MoodLevel(c.mood), c.level) << c.mood;
}

TEST(PeoplePanelMeters, BarWidthsComeInMultiplesOfFiveWithinTheBitmap) {
    // In these cases a person's bar stops at the multiple of five below value * width, the other
    // kind at the one it has reached. So 1.0 of 50 gives 45 for a person and 50 otherwise, 0.12 is
    // 6 pixels and gives 5, and 0.97 is 48.5 and gives 45.
    struct Case {
        float value;
        int32_t width;
        bool person;
        int32_t filled;
    } cases[] = {{0.0f, 50, true, 0},  {0.08f, 50, true, 0},  {0.12f, 50, true, 5}, {0.5f, 50, true, 20},
                 {1.0f, 50, true, 45}, {1.0f, 50, false, 50}, {0.97f, 50, false, 45}, {2.0f, 50, false, 50},
                 {-1.0f, 50, false, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(cWinPeople::BarFill(c.value, c.width, c.person), c.filled) << c.value << " " << c.person;
}

// A figure from a saved lot may lie far past its scale, or be no number: the
// bar is then drawn full or empty, never past its frame.
TEST(PeoplePanelMeters, AFigureFarPastItsScaleFillsTheBarOrEmptiesIt) {
    constexpr float kHuge = std::numeric_limits<float>::max();
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    // Turning a float that is NaN or too large into an integer is undefined in C++, so the bounds
    // have to be applied to the float itself. The infinities act like the huge figures, and NaN
    // gives an empty bar. A person's bar reaches the full 50 here, although exactly 1.0 gives it
    // 45.
    struct Case {
        float value;
        int32_t width;
        bool person;
        int32_t filled;
    } cases[] = {{0.5f, 50, true, 20},    {0.5f, 50, false, 25},   {1e30f, 50, true, 50},   {1e30f, 50, false, 50},
                 {-1e30f, 50, true, 0},   {-1e30f, 50, false, 0},  {kHuge, 50, true, 50},   {-kHuge, 50, false, 0},
                 {kInfinity, 50, true, 50}, {-kInfinity, 50, false, 0}, {1e30f, 0, false, 0},
                 {std::numeric_limits<float>::quiet_NaN(), 50, true, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(cWinPeople::BarFill(c.value, c.width, c.person), c.filled)
            << c.value << " " << c.width << " " << c.person;
}

TEST_F(PeoplePanel, InitialisesWithTheMotivesTabAndRegistersItself) {
    // The selection stands before Make, so the panel opens on the motives tab; the second half
    // makes a panel with nobody selected.
    host.selected = 3;
    ASSERT_TRUE(Make());
    EXPECT_EQ(cWinPeople::Get(), panel);
    EXPECT_EQ(panel->GetTab(), cWinPeople::kTabMotives);
    EXPECT_TRUE(panel->GetTabPanel(cWinPeople::kTabMotives)->TestFlag(kGZWinVisible));
    EXPECT_EQ(host.flags & 0x1, 0x1u);
    // The bars in rows of two from (0, 21), motive indices as the table gives.
    EXPECT_EQ(panel->GetMotiveBar(0)->GetMotive(), 7);
    EXPECT_EQ(panel->GetMotiveBar(7)->GetMotive(), 13);
    EXPECT_EQ(panel->GetMotiveBar(1)->GetArea().left, 100);
    EXPECT_EQ(panel->GetMotiveBar(2)->GetArea().top, 21 + 19);
    EXPECT_EQ(panel->GetMotiveBar(0)->GetName(), "130.0");
    EXPECT_EQ(panel->GetMotiveBar(1)->GetName(), "130.2");
    EXPECT_EQ(panel->GetMotiveBar(5)->Client().imageId, 3750);
    // Family buttons: visible members only, four to a row from (9, 55).
    EXPECT_TRUE(panel->GetFamilyButton(2)->TestFlag(kGZWinVisible));
    EXPECT_FALSE(panel->GetFamilyButton(3)->TestFlag(kGZWinVisible));
    // Buttons are 45 apart: 9 + 45 = 54 across, and button 4 starts the second row at 55 + 45 =
    // 100.
    EXPECT_EQ(panel->GetFamilyButton(1)->GetArea().left, 54);
    EXPECT_EQ(panel->GetFamilyButton(4)->GetArea().top, 100);
    EXPECT_EQ(panel->GetTabButton(cWinPeople::kTabJob)->GetArea().left, 269);
    EXPECT_STREQ(panel->GetTabButton(cWinPeople::kTabRelationships)->GetToolTipText().c_str(), "134.1");
    // Deleting the panel has to unregister it, or Get would hand out a dead pointer.
    root->DeleteChild(panel);
    EXPECT_EQ(cWinPeople::Get(), nullptr);
    host.selected = -1;
    ASSERT_TRUE(Make());
    EXPECT_EQ(panel->GetTab(), cWinPeople::kTabNone) << "with nobody selected the tabs stay shut";
}

TEST_F(PeoplePanel, FailsWithoutItsTabOrMotiveTextsButNotWithoutTheTooltipTexts) {
    for (int32_t missing : {134, 130}) {
        sets = PeopleTestSets();
        sets.erase(missing);
        EXPECT_FALSE(Make()) << missing;
        delete panel;
    }
    sets = PeopleTestSets();
    // Set 154 feeds the tool tip zones; without it the panel still starts but has no zones.
    sets.erase(154);
    ASSERT_TRUE(Make());
    EXPECT_TRUE(panel->GetToolTipZones().empty());
}

TEST_F(PeoplePanel, TheToolTipZonesStandOverTheMeters) {
    ASSERT_TRUE(Make());
    const auto& zones = panel->GetToolTipZones();
    ASSERT_EQ(zones.size(), 5u);
    // The entries stand in the order of the zones; the last two zones share text 154.16.
    struct Case {
        int32_t left, top, width, height;
        const char* text;
    } cases[] = {{301, 120, 59, 23, "154.13"}, {301, 56, 59, 24, "154.14"}, {301, 88, 59, 23, "154.15"},
                 {205, 54, 26, 25, "154.16"},  {205, 122, 26, 24, "154.16"}};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(zones[i]->GetArea().left, cases[i].left) << i;
        EXPECT_EQ(zones[i]->GetArea().top, cases[i].top) << i;
        EXPECT_EQ(zones[i]->Width(), cases[i].width) << i;
        EXPECT_EQ(zones[i]->Height(), cases[i].height) << i;
        EXPECT_STREQ(zones[i]->GetToolTipText().c_str(), cases[i].text) << i;
    }
}

TEST_F(PeoplePanel, ClickingAFaceSelectsThatPersonAndCtrlClickingEditsTheBiography) {
    ASSERT_TRUE(Make());
    // The click writes the choice to the host and also moves the motive bars on to person 5.
    Click(panel->GetFamilyButton(1));
    EXPECT_EQ(host.selected, 5);
    EXPECT_EQ(panel->GetSelectedButton(), 1);
    EXPECT_EQ(panel->GetFamilyButton(1)->GetState(), 1);
    EXPECT_EQ(panel->GetMotiveBar(0)->GetPerson(), 5);

    int runs = 0;
    int32_t editedPerson = -1;
    // The runner takes the place of the modal loop, so the dialog is looked at and the call
    // returns at once instead of waiting for a user.
    panel->SetModalRunner([&](cGZWin& dialog) {
        ++runs;
        if (auto* bio = dynamic_cast<windows::cWinEditBio*>(&dialog)) editedPerson = bio->GetPerson();
    });
    // Ctrl travels in the mouse message; the keyboard object is not touched here.
    PressAndRelease(panel->GetFamilyButton(2), kGZModCtrl);
    mgr->DeliverQueued();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(editedPerson, 8);
    EXPECT_EQ(host.selected, 5) << "Ctrl+click does not select";
    EXPECT_EQ(panel->GetFamilyButton(2)->GetState(), 0);
}

// The face's click reaches the panel in the frame after the button went up:
// Ctrl counts as it was when the face was clicked, whatever the keyboard
// holds by then (a Ctrl let go during a slow frame, or pressed after a
// plain click).
TEST_F(PeoplePanel, AFaceTakesCtrlAsItWasWhenClicked) {
    // With {true, false} Ctrl is let go before delivery, yet the editor opens and the selection
    // stays at 3. With {false, true} Ctrl comes too late, so no editor opens and person 8 is
    // selected.
    struct Case {
        bool ctrlAtClick, ctrlAtDelivery;
    } cases[] = {{true, false}, {false, true}, {true, true}, {false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "Ctrl at the click " << c.ctrlAtClick << ", at its delivery "
                                        << c.ctrlAtDelivery);
        host.selected = 3;
        ASSERT_TRUE(Make());
        int edited = 0;
        panel->SetModalRunner([&](cGZWin& dialog) { edited += dynamic_cast<windows::cWinEditBio*>(&dialog) != nullptr; });
        // 17 is the key code of Ctrl in Windows.
        if (c.ctrlAtClick) mgr->GetKeyboard().KeyDown(17);
        PressAndRelease(panel->GetFamilyButton(2), c.ctrlAtClick ? kGZModCtrl : 0);
        if (c.ctrlAtClick != c.ctrlAtDelivery) {
            if (c.ctrlAtDelivery) mgr->GetKeyboard().KeyDown(17);
            else mgr->GetKeyboard().KeyUp(17);
        }
        EXPECT_EQ(edited, 0) << "nothing before the queued click arrives";
        mgr->DeliverQueued();
        // Puts Ctrl back up for the next case, as the keyboard belongs to the window manager and
        // outlives the panel.
        mgr->GetKeyboard().KeyUp(17);
        EXPECT_EQ(edited, c.ctrlAtClick ? 1 : 0);
        EXPECT_EQ(host.selected, c.ctrlAtClick ? 3 : 8) << "a plain click selects";
        root->DeleteChild(panel);
    }
}

TEST_F(PeoplePanel, SelectingAFamilyButtonPicksTheJobOrTheReportCardByAge) {
    ASSERT_TRUE(Make());
    host.selected = 3;
    panel->Update(cWinPeople::kFlagPerson);
    // The job tab shows one of two windows: the report card for the ten-year-old, the job panel at
    // ages 30 and 0.
    panel->SetTab(cWinPeople::kTabJob);
    struct Case {
        int32_t person;
        bool reportCard;
    } cases[] = {{3, false}, {5, true}, {8, false}};
    for (const Case& c : cases) {
        host.selected = c.person;
        panel->SelectFamilyButton(c.person);
        EXPECT_EQ(panel->GetReportCard()->TestFlag(kGZWinVisible), c.reportCard) << c.person;
        EXPECT_EQ(panel->GetJobPanel()->TestFlag(kGZWinVisible), !c.reportCard) << c.person;
    }
    panel->SelectFamilyButton(99);
    EXPECT_EQ(panel->GetSelectedButton(), -1) << "a person outside the family marks nothing";
    // Marks button 0 first, so that its release by -1 can be seen in its state.
    panel->SelectFamilyButton(3);
    panel->SelectFamilyButton(-1);
    EXPECT_EQ(panel->GetSelectedButton(), -1);
    EXPECT_EQ(panel->GetFamilyButton(0)->GetState(), 0);
}

TEST_F(PeoplePanel, TabsNeedASelectedPersonAndRaiseTheirChangeFlags) {
    ASSERT_TRUE(Make());
    panel->Update(cWinPeople::kFlagPeriodic);
    EXPECT_EQ(panel->GetTab(), cWinPeople::kTabNone) << "nobody selected";
    // A refused click has to release the button too, or it would stay pressed with no tab open.
    Click(panel->GetTabButton(cWinPeople::kTabHouse));
    EXPECT_EQ(panel->GetTab(), cWinPeople::kTabNone);
    EXPECT_EQ(panel->GetTabButton(cWinPeople::kTabHouse)->GetState(), 0);
    host.selected = 3;
    panel->Update(cWinPeople::kFlagPerson);
    EXPECT_EQ(panel->GetTab(), cWinPeople::kTabMotives);
    struct Case {
        int32_t tab;
        uint32_t flag;
    } cases[] = {{cWinPeople::kTabPersonality, 0x10000},
                 {cWinPeople::kTabJob, 0x20000},
                 {cWinPeople::kTabHouse, 0x40000},
                 {cWinPeople::kTabRelationships, 0x8000}};
    for (const Case& c : cases) {
        // Cleared so that a flag found below comes from this click.
        host.flags = 0;
        Click(panel->GetTabButton(c.tab));
        EXPECT_EQ(panel->GetTab(), c.tab);
        EXPECT_EQ(host.flags & c.flag, c.flag) << c.tab;
        EXPECT_EQ(panel->GetTabButton(c.tab)->GetState(), 1);
        EXPECT_TRUE(panel->GetTabPanel(c.tab)->TestFlag(kGZWinVisible));
    }
    EXPECT_EQ(panel->GetTabButton(cWinPeople::kTabHouse)->GetState(), 0) << "the old tab is released";
}

TEST_F(PeoplePanel, RelationshipsPageByFourOrByEightOnAWideScreen) {
    struct Case {
        int32_t screen, perPage;
    } cases[] = {{800, 4}, {1024, 8}};
    for (const Case& c : cases) {
        host.screenWidth = c.screen;
        ASSERT_TRUE(Make());
        host.selected = 3;
        panel->Update(cWinPeople::kFlagPerson);
        panel->SetTab(cWinPeople::kTabRelationships);
        EXPECT_EQ(panel->RelationshipsPerPage(), c.perPage);
        EXPECT_EQ(panel->GetRelationshipList().size(), 9u);
        // The first page has nothing before it, so just the forward button shows.
        EXPECT_FALSE(panel->GetScrollButton(0)->TestFlag(kGZWinVisible));
        EXPECT_TRUE(panel->GetScrollButton(1)->TestFlag(kGZWinVisible));
        // The index of the last entry over the page size: 8 / 4 = page 2, 8 / 8 = page 1. Both
        // pages begin at entry 8, person 28, so button 0 shows 28 and button 1 is hidden.
        const int32_t lastPage = 8 / c.perPage;
        for (int32_t p = 0; p < lastPage; ++p) Click(panel->GetScrollButton(1));
        EXPECT_EQ(panel->GetRelationshipPage(), lastPage);
        EXPECT_TRUE(panel->GetRelationshipButton(0)->TestFlag(kGZWinVisible));
        EXPECT_EQ(panel->GetRelationshipButton(0)->GetOther(), 28);
        EXPECT_FALSE(panel->GetRelationshipButton(1)->TestFlag(kGZWinVisible));
        EXPECT_FALSE(panel->GetScrollButton(1)->TestFlag(kGZWinVisible));
        EXPECT_TRUE(panel->GetScrollButton(0)->TestFlag(kGZWinVisible));
        // Fewer relationships later: the page comes back to the last one there is.
        host.people[3].relationships.resize(3);
        panel->Update(cWinPeople::kFlagRelationships);
        EXPECT_EQ(panel->GetRelationshipPage(), 0);
        // Entry 2 is person 22, whose value is 10 * 2 - 40 = -20.
        EXPECT_EQ(panel->GetRelationshipButton(2)->GetOther(), 22);
        EXPECT_EQ(panel->GetRelationshipButton(2)->GetValue(), -20);
        root->DeleteChild(panel);
        // The host outlives the panel, so the nine entries are put back for the next screen width.
        host.people[3].relationships.clear();
        for (int32_t i = 0; i < 9; ++i) host.people[3].relationships.push_back(20 + i);
    }
}

// The marks sit along a button's bottom edge, so a button that pokes out of
// its tab area loses them.
TEST_F(PeoplePanel, EveryRelationshipButtonLiesWhollyInsideItsTabArea) {
    // The Asian-language layout has a tab area 150 high instead of 100. Both screen widths are
    // tried with both heights, as the width decides whether four or eight buttons have to fit.
    struct Case {
        int32_t screen;
        bool asian;
        int32_t areaHeight;
    } cases[] = {{800, false, 100}, {1024, false, 100}, {800, true, 150}, {1024, true, 150}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen << (c.asian ? " asian" : " plain"));
        host.screenWidth = c.screen;
        host.asian = c.asian;
        ASSERT_TRUE(Make());
        host.selected = 3;
        panel->Update(cWinPeople::kFlagPerson);
        panel->SetTab(cWinPeople::kTabRelationships);
        const cGZWin* box = panel->GetTabPanel(cWinPeople::kTabRelationships);
        ASSERT_NE(box, nullptr);
        ASSERT_EQ(box->Height(), c.areaHeight);
        for (int32_t k = 0; k < panel->RelationshipsPerPage(); ++k) {
            const cWinRelationship* button = panel->GetRelationshipButton(k);
            ASSERT_NE(button, nullptr);
            EXPECT_TRUE(button->TestFlag(kGZWinVisible)) << k;
            // The area counts from the corner of the tab area, so the limits are 0 and the box's
            // own size.
            const cRZRect& r = button->GetArea();
            EXPECT_GE(r.left, 0) << k;
            EXPECT_GE(r.top, 0) << k;
            EXPECT_LE(r.right, box->Width()) << k;
            EXPECT_LE(r.bottom, box->Height()) << k;
        }
        root->DeleteChild(panel);
    }
}

TEST_F(PeoplePanel, FaceRowsFollowTheMoodAndTheMeterItsLevel) {
    ASSERT_TRUE(Make());
    // The limits are strict: -25 and 25 still give row 0, and one point further gives row 2 or row
    // 1. The mood is read from motive 3.
    struct Case {
        int32_t mood, row;
    } cases[] = {{-26, 2}, {-25, 0}, {25, 0}, {26, 1}};
    for (const Case& c : cases) {
        host.people[3].motives[3] = c.mood;
        panel->Update(cWinPeople::kFlagPeriodic);
        EXPECT_EQ(panel->GetFamilyButton(0)->GetFrameRow(), c.row) << c.mood;
    }
    // No Update follows these changes: GetMoodLevel reads the selected person from the host when
    // it is asked.
    host.selected = 3;
    host.people[3].motives[3] = 100;
    EXPECT_EQ(panel->GetMoodLevel(), 5);
}

TEST_F(PeoplePanel, QuickTipsNeedATooltipDelay) {
    ASSERT_TRUE(Make());
    // The delay is global, so it is kept here and put back at the end for the other tests.
    const int32_t delay = GZGetDefaultToolTipDelay();
    for (const bool on : {false, true}) {
        GZSetDefaultToolTipDelay(500);
        panel->SetQuickTips(on);
        EXPECT_EQ(panel->GetFamilyButton(0)->TestFlag(kGZWinHasToolTip), on);
        EXPECT_EQ(panel->GetTabButton(cWinPeople::kTabHouse)->TestFlag(kGZWinHasToolTip), on);
        EXPECT_EQ(panel->GetToolTipZones()[0]->TestFlag(kGZWinHasToolTip), on);
    }
    GZSetDefaultToolTipDelay(0);
    panel->SetQuickTips(true);
    EXPECT_FALSE(panel->GetFamilyButton(0)->TestFlag(kGZWinHasToolTip)) << "no delay, no tips";
    GZSetDefaultToolTipDelay(delay);
}

TEST_F(PeoplePanel, OnlyPointsBelowTheTopStripBelongToThePanel) {
    ASSERT_TRUE(Make());
    // Of the tested rows 50 is the first inside, and 150 is already past the panel's end.
    EXPECT_FALSE(panel->ContainsLocalPoint(100, 49));
    EXPECT_TRUE(panel->ContainsLocalPoint(100, 50));
    EXPECT_FALSE(panel->ContainsLocalPoint(100, 150));
    // Records what the strip test is asked. Its first entry turns out to be (4, 20), from 345 -
    // 341, which shows that neither the call in the plain layout nor x 340, just left of the
    // strip, consulted it.
    std::vector<std::pair<int32_t, int32_t>> asked;
    panel->SetAsianStripTest([&](int32_t x, int32_t y) {
        asked.push_back({x, y});
        return x >= 10;
    });
    EXPECT_FALSE(panel->ContainsLocalPoint(400, 20)) << "only in the Asian-language layout";
    host.asian = true;
    // x 351 becomes strip x 10, the lowest the lambda above accepts, while 345 becomes 4 and is
    // refused.
    struct Case {
        int32_t x, y;
        bool inside;
    } cases[] = {{340, 20, false}, {345, 20, false}, {351, 20, true}, {500, 0, true}, {100, 20, false}};
    for (const Case& c : cases) EXPECT_EQ(panel->ContainsLocalPoint(c.x, c.y), c.inside) << c.x << "," << c.y;
    EXPECT_EQ(asked.front(), std::make_pair(4, 20)) << "strip coordinates start at x 341";
}

TEST_F(PeoplePanel, ThePopupFollowsClicksAndHidesOutsideWhatItDescribes) {
    ASSERT_TRUE(Make());
    host.selected = 3;
    panel->Update(cWinPeople::kFlagPerson);
    // A motive is described, so the popup is tied to the tab panel: the point (400, 100) lies on
    // it, (100, 100) does not.
    Click(panel->GetMotiveBar(2));
    ASSERT_NE(panel->GetShownClient(), nullptr);
    EXPECT_EQ(panel->GetShownClient()->title, "130.4");
    EXPECT_TRUE(panel->LivePopupShown());
    EXPECT_EQ(panel->LivePopupPage(), "motives");
    panel->OnMouseMove(400, 100, 0);
    EXPECT_NE(panel->GetShownClient(), nullptr) << "still over the tab panel";
    panel->OnMouseMove(100, 100, 0);
    EXPECT_EQ(panel->GetShownClient(), nullptr);
    EXPECT_FALSE(panel->LivePopupShown());
    EXPECT_EQ(panel->LivePopupPage(), "");
    panel->OnCommand(cWinPeople::kCodeRested, reinterpret_cast<intptr_t>(panel->GetFamilyButton(1)));
    ASSERT_NE(panel->GetShownClient(), nullptr);
    EXPECT_EQ(panel->GetShownClient()->title, "Bob");
    // The same point that kept the motive's popup hides this one, since a face's popup is tied to
    // the family area.
    panel->OnMouseMove(400, 100, 0);
    EXPECT_EQ(panel->GetShownClient(), nullptr) << "left the family area";
}

// The pointer leaves a bar straight for the lot (the panel itself never has
// it): the popup goes all the same; moving on to another bar keeps it.
TEST_F(PeoplePanel, ThePopupGoesWhenThePointerLeavesFromABarOutOfThePanel) {
    ASSERT_TRUE(Make());
    host.selected = 3;
    panel->Update(cWinPeople::kFlagPerson);
    cGZWin* bar = panel->GetMotiveBar(1);
    panel->OnCommand(cWinPeople::kCodeRested, reinterpret_cast<intptr_t>(bar));
    ASSERT_TRUE(panel->LivePopupShown());
    // The third argument is the window the pointer goes to: another bar of the panel keeps the
    // popup, root or null takes it down.
    bar->OnMouseLeave(0, 0, panel->GetMotiveBar(2));
    EXPECT_TRUE(panel->LivePopupShown()) << "still inside the panel";
    bar->OnMouseLeave(0, 0, root);
    EXPECT_FALSE(panel->LivePopupShown());
    panel->OnCommand(cWinPeople::kCodeRested, reinterpret_cast<intptr_t>(bar));
    ASSERT_TRUE(panel->LivePopupShown());
    bar->OnMouseLeave(0, 0, nullptr);
    EXPECT_FALSE(panel->LivePopupShown()) << "left the window altogether";
}

}  // namespace

namespace {

using namespace tova_test;
using windows::cWinPeople;

class PeoplePanelPies : public PeoplePanel {
protected:
    // Runs pie menu n modally; at the second frame the panel hears `code`
    // with `value` as the pie would report it.
    int32_t RunWith(int32_t n, intptr_t code, intptr_t value) {
        tova::iPieMenuWindow* pie = panel->GetMenuWindow(n);
        // The panel keeps its pies from run to run, so the items of the run before are removed.
        pie->ClearItems();
        pie->AddItem("Sit");
        pie->AddItem("Clean");
        panel->AddToRoot(*pie);
        int frame = 0;
        // The hook runs from within the modal loop, which is how the test can act before RunModal
        // returns.
        screen->afterFrame = [&] {
            if (++frame == 2) panel->OnCommand(code, value);
        };
        pie->Open(320, 240, true, true);
        const int32_t result = pie->RunModal();
        // The lambda refers to locals and parameters of this method, so it has to be gone before
        // the method returns.
        screen->afterFrame = nullptr;
        pie->Close();
        panel->RemoveFromRoot(*pie);
        return result;
    }
};

TEST_F(PeoplePanelPies, ThePanelOwnsTwoPieMenusForThePicker) {
    ASSERT_TRUE(Make());
    ASSERT_NE(panel->GetMenuWindow(0), nullptr);
    ASSERT_NE(panel->GetMenuWindow(1), nullptr);
    EXPECT_NE(panel->GetMenuWindow(0), panel->GetMenuWindow(1));
    EXPECT_EQ(panel->GetMenuWindow(2), nullptr);
    EXPECT_EQ(static_cast<tova::iPieMenuWindow*>(cWinPeople::GetPieMenu(1)), panel->GetMenuWindow(1));
    EXPECT_EQ(static_cast<tova::iPicture*>(cWinPeople::GetPersonStrip()), panel->GetCentreImage());
    auto* pie = dynamic_cast<cGZWin*>(panel->GetMenuWindow(0));
    ASSERT_NE(pie, nullptr);
    // AddToRoot and RemoveFromRoot change the pie's parent; afterwards it is without one, though
    // the panel still has it.
    panel->AddToRoot(*panel->GetMenuWindow(0));
    EXPECT_EQ(pie->GetParent(), root);
    panel->RemoveFromRoot(*panel->GetMenuWindow(0));
    EXPECT_EQ(pie->GetParent(), nullptr);
    root->DeleteChild(panel);
    EXPECT_EQ(cWinPeople::GetPieMenu(0), nullptr);
}

TEST_F(PeoplePanelPies, KeysEndTheOpenMenuWithTheirCodes) {
    ASSERT_TRUE(Make());
    int nextPerson = 0;
    std::vector<std::pair<int32_t, intptr_t>> broadcasts;
    panel->SetNextPersonSelector([&] { ++nextPerson; });
    panel->SetBroadcaster([&](int32_t command, intptr_t value) { broadcasts.push_back({command, value}); });
    // Value 9 is Tab, 27 Escape and 32 Space. Tab ends either menu with -3, Escape and code 16 end
    // menu 0 with -1, and Space ends it with -2.
    struct Case {
        int32_t menu;
        intptr_t code, value;
        int32_t result;
    } cases[] = {{0, 18, 9, -3}, {1, 18, 9, -3}, {0, 18, 27, -1}, {0, 18, 32, -2}, {0, 16, 0, -1}};
    for (const Case& c : cases) EXPECT_EQ(RunWith(c.menu, c.code, c.value), c.result) << c.code << " " << c.value;
    EXPECT_EQ(nextPerson, 1) << "Space selects the next person first";
    tova::iPieMenuWindow* pie = panel->GetMenuWindow(0);
    // Opened without the modal loop, so that IsOpen can be asked after the keys.
    pie->Open(320, 240, true, true);
    // The two letters come by different codes, 17 and 18, and both lead to broadcast 216.
    panel->OnCommand(17, 'z');
    panel->OnCommand(18, 'Z');
    EXPECT_TRUE(dynamic_cast<cGZPieMenu*>(pie)->IsOpen()) << "z leaves the menu open";
    EXPECT_EQ(broadcasts, (std::vector<std::pair<int32_t, intptr_t>>{{216, 0}, {216, 0}}));
    pie->Close();
}

TEST_F(PeoplePanelPies, HighlightsAndChoicesGoToThePicker) {
    ASSERT_TRUE(Make());
    std::vector<std::pair<intptr_t, tova::iPieMenuWindow*>> heard;
    panel->SetPieListener([&](intptr_t code, tova::iPieMenuWindow& menu) { heard.push_back({code, &menu}); });
    // The notice carries the address as a cGZPieMenu, which need not equal the iPieMenuWindow
    // address of the same object; the listener must still be given menu 1.
    auto* second = dynamic_cast<cGZPieMenu*>(panel->GetMenuWindow(1));
    panel->OnCommand(14, reinterpret_cast<intptr_t>(second));
    panel->OnCommand(15, reinterpret_cast<intptr_t>(second));
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].first, 14);
    EXPECT_EQ(heard[1].second, panel->GetMenuWindow(1));
}

TEST_F(PeoplePanelPies, ThePointerOctantRunsClockwiseFromUp) {
    ASSERT_TRUE(Make());
    tova::iPieMenuWindow* pie = panel->GetMenuWindow(0);
    pie->ClearItems();
    for (const char* name : {"Sit", "Clean", "Sell", "Look"}) pie->AddItem(name);
    panel->AddToRoot(*pie);
    pie->Open(320, 240, true, true);
    // An octant is 45 degrees wide and y grows downwards, so up is (0, -50). The code agrees with
    // the distance in tens of pixels, rounded down: (50, -50) is 70.7 away and gives 7, (-30, -30)
    // is 42.4 away and gives 4.
    struct Case {
        int32_t dx, dy, octant, code;
    } cases[] = {{0, -50, 0, 5}, {50, -50, 1, 7}, {60, 0, 2, 6}, {0, 45, 4, 4}, {-40, 0, 6, 4}, {-30, -30, 7, 4}};
    for (const Case& c : cases) {
        Route(kGZMsgMouseMove, 320 + c.dx, 240 + c.dy);
        EXPECT_EQ(pie->GetPointerOctant(), c.octant) << c.dx << "," << c.dy;
        EXPECT_EQ(pie->GetPointerDistanceCode(), c.code) << c.dx << "," << c.dy;
    }
    pie->Close();
    panel->RemoveFromRoot(*pie);
}

}  // namespace

namespace {

using namespace tova_test;
using windows::cWinPeople;

TEST_F(PeoplePanel, RestingOnAMeterShowsItsPopupAndARightClickScrollsToTheOther) {
    ASSERT_TRUE(Make());
    host.selected = 3;
    panel->Update(cWinPeople::kFlagPerson);
    // A bar's rest is a flash started on entry that lasts as long as the tool tip delay, so the
    // popup comes after the same wait as a tool tip.
    EXPECT_EQ(panel->GetMotiveBar(0)->mnFlashMask, cGZWinBtn::kFlashOnEnter);
    EXPECT_EQ(panel->GetMotiveBar(0)->mnFlashDuration, GZGetDefaultToolTipDelay());
    panel->OnCommand(cWinPeople::kCodeRested, reinterpret_cast<intptr_t>(panel->GetMotiveBar(3)));
    ASSERT_TRUE(panel->LivePopupShown());
    EXPECT_EQ(panel->GetShownClient()->title, "130.6");
    panel->SetTab(cWinPeople::kTabRelationships);
    std::vector<int32_t> scrolled;
    panel->SetScrollToPerson([&](int32_t person) { scrolled.push_back(person); });
    auto* first = panel->GetRelationshipButton(0);
    // The second rest finds the popup already up for this button and must not close it, as the
    // click further down does.
    for (int n = 0; n < 2; ++n) {
        panel->OnCommand(cWinPeople::kCodeRested, reinterpret_cast<intptr_t>(first));
        EXPECT_EQ(panel->LivePopupPage(), "rel.ship") << "resting again keeps it up";
    }
    Click(first);
    EXPECT_FALSE(panel->LivePopupShown()) << "a click on the shown relationship hides it";
    panel->OnCommand(cWinPeople::kCodeRightClick, reinterpret_cast<intptr_t>(first));
    // Button 0 shows the first relationship, which is person 20.
    EXPECT_EQ(scrolled, std::vector<int32_t>{20});
}


// A right click on a face frames it and makes that person the one the lot
// view follows, without selecting them; the frame taken off follows no one.
TEST_F(PeoplePanel, ARightClickOnAFaceMakesThatPersonTheOneTheViewFollows) {
    ASSERT_TRUE(Make());
    host.selected = 3;
    panel->Update(cWinPeople::kFlagPerson);
    // Emptied so that the list checked below holds just what the right click adds.
    host.animPersons.clear();
    panel->OnCommand(cWinPeople::kCodeRightClick, reinterpret_cast<intptr_t>(panel->GetFamilyButton(1)));
    EXPECT_EQ(panel->GetHighlightedPerson(), 5);
    EXPECT_EQ(host.animPersons, std::vector<int32_t>{5});
    EXPECT_EQ(host.selected, 3) << "the right click selects no one";
    panel->DeselectPerson();
    EXPECT_EQ(host.animPersons, (std::vector<int32_t>{5, -1}));
}

}  // namespace

namespace {

using namespace tova_test;
using windows::cWinPeople;

// The panel with its three meter pictures: plain red strips 50 wide.
class PeoplePanelMeterPictures : public PeoplePanel {
protected:
    // The picture is 50 wide, so a full bar is 50 red pixels on the screen.
    static constexpr int32_t kMeterWidth = 50, kMeterHeight = 8;
    void SetUp() override {
        PeoplePanel::SetUp();
        // The picture source is global and mImages dies with the fixture, so the one before is
        // kept here and put back in TearDown.
        mPrevious = GZGetResourceImages();
        // The three ids share one file name, and RedStrip ignores it: no file is read, the strip
        // is painted.
        for (int32_t id : {4800, 4801, 4802}) mImages.Map().Set(id, 0, {"meter.png", false});
        GZSetResourceImages(&mImages);
    }
    void TearDown() override {
        GZSetResourceImages(mPrevious);
        PeoplePanel::TearDown();
    }
    // The red pixels along the job bar's middle row, as the screen shows it.
    int32_t JobBarWidthShown() const {
        const platform::Image image = Screen();
        // The panel's top at 330, the bar's top 87 below it, then half the bar's height.
        const int32_t y = 330 + 87 + kMeterHeight / 2;
        int32_t red = 0;
        // Ten pixels on either side are scanned too, so red that spills past the frame adds to the
        // count.
        for (int32_t x = 301 - 10; x < 301 + kMeterWidth + 10; ++x) {
            const uint8_t* p = image.At(x, y);
            // A full 5-bit red is 0xF8 or more in 8 bits, whichever way it is widened.
            if (p[0] >= 0xF8 && p[1] == 0 && p[2] == 0) ++red;
        }
        return red;
    }

private:
    static cGZBuffer* RedStrip(const std::string&) {
        auto* strip = new cGZBuffer;
        strip->AddRef();
        strip->Init(kMeterWidth, kMeterHeight, cGZBuffer::kFormat565, 16, nullptr, 0, 0);
        strip->FillRect(strip->MakeColor(255, 0, 0), {0, 0, kMeterWidth, kMeterHeight});
        return strip;
    }
    cGZResourceImages mImages{"UI/", [] { return 1; }, ResourceImageLoaders{{}, {}, RedStrip, {}}};
    cGZResourceImages* mPrevious = nullptr;
};

// A job's progress far past its scale, or no number, draws the bar full or
// empty within its frame.
TEST_F(PeoplePanelMeterPictures, AJobBarFarPastItsScaleIsDrawnFullOrEmpty) {
    host.selected = 3;
    ASSERT_TRUE(Make());
    // 0.5 gives 20 and not 25, as the job bar follows the person rule of BarFill, which stays
    // below an exact multiple of five.
    struct Case {
        float progress;
        int32_t shown;
    } cases[] = {{0.5f, 20},
                 {1e30f, kMeterWidth},
                 {-1e30f, 0},
                 {std::numeric_limits<float>::infinity(), kMeterWidth},
                 {std::numeric_limits<float>::quiet_NaN(), 0}};
    for (const Case& c : cases) {
        host.people[3].jobProgress = c.progress;
        // The host's figure changes without an Update, so the panel has to read it again when it
        // repaints.
        panel->InvalidateAll();
        Frame();
        EXPECT_EQ(JobBarWidthShown(), c.shown) << c.progress;
    }
}

}  // namespace
