/*
 * Tests the options panel: its table of slots, the controls that read and write settings, the
 * pages behind the tab buttons, the description popup and the hint modes of the buttons. The
 * fixture builds a text set and loads pictures, then Make adds a panel that works on a
 * FakeOptionsState. Send hands the panel a control's notice directly. The tests of resting also
 * route pointer moves and run frames, because a description depends on where the pointer is when
 * the notice arrives.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "../ui/WinTestHarness.h"
#include "UITextFixture.h"
#include "ui/GZMessageTypes.h"
#include "ui/controls/cGZWinBtn.h"
#include "ui/controls/cGZWinCheck.h"
#include "ui/controls/cGZWinSlider.h"
#include "ui/graphics/ResourceImages.h"
#include "windows/QuickTipButtons.h"
#include "windows/cWinPicturePopup.h"
#include "windows/cWinOptions.h"
#include "windows/cWinTriRadio.h"

namespace {

using namespace tova_test;
using windows::cWinOptions;
using windows::OptionSetting;
using Kind = cWinOptions::SlotKind;

// Keeps the settings in memory and notes the commands in the order they come. A setting that was
// not stored reads as 0, so a panel made on a fresh state starts with its boxes unchecked.
class FakeOptionsState final : public windows::iOptionsState {
public:
    int32_t GetSetting(OptionSetting s) const override {
        auto it = values.find(s);
        return it != values.end() ? it->second : 0;
    }
    void SetSetting(OptionSetting s, int32_t v) override {
        values[s] = v;
        stored.push_back(s);
    }
    bool QuickTipsForbidden() const override { return forbidden; }
    void GoToNeighborhood() override { commands.push_back("neighborhood"); }
    void SaveLot() override { commands.push_back("save"); }
    void Quit() override { commands.push_back("quit"); }
    void RestoreTutorial() override { commands.push_back("tutorial"); }

    std::map<OptionSetting, int32_t> values;
    std::vector<OptionSetting> stored;
    std::vector<std::string> commands;
    // Bars the quick tips. A test may change it while the panel lives; the next Show picks it up.
    bool forbidden = false;
};

// Set 145 with the six top buttons and every group (labels "L<slot>").
std::string OptionsSet() {
    std::string s = "strings 145 \"options\"\n";
    // The six top buttons form two rows of three: i = 4 gives (50;50), from 10 + 40 * 1 and the
    // second row.
    for (int i = 0; i < 6; ++i) s += "\"(" + std::to_string(10 + 40 * (i % 3)) + ";" + std::to_string(i < 3 ? 5 : 50) + ")\"\n\"tip\"\n";
    // Taken in pairs these are the first and second group of pages 1, 2 and 3: slot 7 lies on page
    // 1, slot 35 on page 3.
    const std::vector<std::vector<int>> groups = {{6, 7, 8, 9}, {10, 11}, {19, 20, 21}, {25, 26, 27, 28}, {33}, {34, 35, 36, 37}};
    // Each page's second group stands clear of the first, so the pointer
    // finds every described button.
    for (size_t g = 0; g < groups.size(); ++g) {
        s += g % 2 == 0 ? "\"(10;5)\"\n\"(0;20)\"\n" : "\"(250;5)\"\n\"(0;20)\"\n";
        // A slot brings three entries: its label, its description and "-1".
        for (int slot : groups[g]) s += "\"L" + std::to_string(slot) + "\"\n\"About " + std::to_string(slot) + "\"\n\"-1\"\n";
    }
    return s + "end\n";
}

// Holds the texts and pictures the panel is built from; they have to be in place before Make.
class OptionsPanel : public WinTest {
protected:
    void SetUp() override {
        WinTest::SetUp();
        texts = std::make_unique<UITextFixture>(OptionsSet());
        // The starter pictures: the radios' strip, the knobs, the hint mark.
        pictures = std::make_unique<cGZResourceImages>(std::string(TOVA_BIN_DIR) + "/../data/UIGraphics/",
                                                       [] { return 1; });
        pictures->LoadScripts();
        GZSetResourceImages(pictures.get());
    }
    void TearDown() override {
        // The base goes first, while texts and pictures still exist. The global pointer is cleared
        // before the pictures are deleted, so that it does not point to a dead object in between.
        WinTest::TearDown();
        GZSetResourceImages(nullptr);
        pictures.reset();
        texts.reset();
    }
    cWinOptions* Make() {
        auto* panel = new cWinOptions(state, nullptr);
        panel->SetFont(&font);
        // The panel covers the bottom 110 pixels, y 370 to 480; the pointer positions in the
        // resting test rely on this.
        panel->SetArea(0, 370, 640, 480);
        EXPECT_TRUE(root->AddChild(panel));
        return panel;
    }
    // The notice carries the control's address. The control itself is not touched, so a test sets
    // a slider or radio before it sends the code.
    static void Send(cWinOptions* panel, intptr_t code, int32_t slot) {
        panel->OnCommand(code, reinterpret_cast<intptr_t>(panel->GetSlot(slot)));
    }
    // A null window counts as not shown.
    static bool Shown(const cGZWin* w) { return w != nullptr && w->TestFlag(kGZWinVisible); }
    // The pointer moves onto the centre of a slot's control.
    void PointAt(cWinOptions* panel, int32_t slot) {
        const cRZRect& area = panel->GetSlot(slot)->GetScreenArea();
        Route(kGZMsgMouseMove, (area.left + area.right) / 2, (area.top + area.bottom) / 2);
    }

    std::unique_ptr<UITextFixture> texts;
    std::unique_ptr<cGZResourceImages> pictures;
    FakeOptionsState state;
    FakeFont font;
};

TEST(OptionsSlots, EachSlotMapsToItsSetting) {
    const auto& table = cWinOptions::SlotTable();
    const std::map<int32_t, OptionSetting> expected = {
        {12, OptionSetting::kBlended},       {13, OptionSetting::kShadows},          {14, OptionSetting::kLighting},
        {15, OptionSetting::kTransparentUI}, {16, OptionSetting::kTerrainDetail},    {17, OptionSetting::kCharacterDetail},
        {22, OptionSetting::kEffectsVolume}, {23, OptionSetting::kMusicVolume},      {24, OptionSetting::kVoiceVolume},
        {29, OptionSetting::kAutoCentre},    {30, OptionSetting::kFreeWill},         {31, OptionSetting::kEdgeScroll},
        {32, OptionSetting::kSimulateInBackground}, {38, OptionSetting::kQuickTips}, {39, OptionSetting::kAutoSnapshots},
        {40, OptionSetting::kLivePip},       {41, OptionSetting::kExportHtml},
    };
    for (int32_t i = 0; i < cWinOptions::kSlots; ++i) {
        // A slot left out of the map must have no setting, so a new slot with a setting needs its
        // line above.
        auto it = expected.find(i);
        EXPECT_EQ(table[static_cast<size_t>(i)].setting, it != expected.end() ? it->second : OptionSetting::kNone) << i;
    }
    EXPECT_EQ(table[18].kind, Kind::kNone);
    const std::set<int32_t> ids = {3700, 3711, 3706, 3714, 3713, 3703, 3710, 3708, 3715, 3701, 3705,
                                   3704, 3712, 3717, 3709, 3702, 3707, 3716};
    std::set<int32_t> described;
    for (const auto& slot : table)
        if (slot.kind == Kind::kDescribed) described.insert(slot.id);
    // Compared as sets, so the order of the slots does not matter.
    EXPECT_EQ(described, ids);
}

TEST_F(OptionsPanel, EveryOptionControlReadsAndWritesItsSetting) {
    // Slots 13, 16 and 23 get values of their own; the setting of slot 12 is absent and must read
    // as 0.
    state.values = {{OptionSetting::kShadows, 1}, {OptionSetting::kTerrainDetail, 2}, {OptionSetting::kMusicVolume, 4}};
    cWinOptions* panel = Make();
    EXPECT_FALSE(static_cast<cGZWinCheck*>(panel->GetSlot(12))->IsChecked());
    EXPECT_TRUE(static_cast<cGZWinCheck*>(panel->GetSlot(13))->IsChecked());
    EXPECT_EQ(static_cast<windows::cWinTriRadio*>(panel->GetSlot(16))->GetSelected(), 2);
    EXPECT_EQ(static_cast<cGZWinSlider*>(panel->GetSlot(23))->GetValue(), 4);
    for (int32_t slot = 0; slot < cWinOptions::kSlots; ++slot) {
        const auto& s = cWinOptions::SlotTable()[static_cast<size_t>(slot)];
        if (s.kind != Kind::kCheck) continue;
        SCOPED_TRACE(slot);
        const int32_t before = state.GetSetting(s.setting);
        // Just the notice is sent, without a click on the box, so the panel has to bring both the
        // setting and the box to the new state: slot 13 goes from 1 to 0, slot 12 from 0 to 1.
        Send(panel, cGZWinCheck::kCodeToggled, slot);
        EXPECT_EQ(state.GetSetting(s.setting), before == 0 ? 1 : 0);
        EXPECT_EQ(static_cast<cGZWinCheck*>(panel->GetSlot(slot))->IsChecked(), before == 0);
    }
    static_cast<windows::cWinTriRadio*>(panel->GetSlot(17))->Select(1);
    Send(panel, windows::cWinTriRadio::kCodeChanged, 17);
    EXPECT_EQ(state.GetSetting(OptionSetting::kCharacterDetail), 1);
    // A volume slider at 0 shows the silent knob, above 0 the other.
    auto* voice = static_cast<cGZWinSlider*>(panel->GetSlot(24));
    voice->SetValue(3);
    Send(panel, cGZWinSlider::kCodeValueChanged, 24);
    EXPECT_EQ(state.GetSetting(OptionSetting::kVoiceVolume), 3);
    // The knob picture at volume 3 is kept to tell it from the one at 0.
    cGZBuffer* loud = voice->GetImage();
    ASSERT_NE(loud, nullptr);
    voice->SetValue(0);
    Send(panel, cGZWinSlider::kCodeValueChanged, 24);
    EXPECT_EQ(state.GetSetting(OptionSetting::kVoiceVolume), 0);
    EXPECT_NE(voice->GetImage(), loud);
    EXPECT_NE(voice->GetImage(), nullptr);
    // The record changed elsewhere: flag 0x40 reads it again.
    state.values[OptionSetting::kEffectsVolume] = 9;
    panel->Refresh(0x40);
    EXPECT_EQ(static_cast<cGZWinSlider*>(panel->GetSlot(22))->GetValue(), 9);
}

TEST_F(OptionsPanel, TabsSwitchPagesAndTheOpenTabClosesItsPage) {
    cWinOptions* panel = Make();
    EXPECT_EQ(panel->GetPage(), 0);
    for (int32_t p = 1; p <= 3; ++p) EXPECT_FALSE(Shown(panel->GetPageWindow(p)));
    // Tab slots 3 and 5 open pages 1 and 3, so page = slot - 2; page 0 means that none is open.
    Send(panel, cGZWinBtn::kCodeClick, 3);
    EXPECT_EQ(panel->GetPage(), 1);
    EXPECT_TRUE(Shown(panel->GetPageWindow(1)));
    Send(panel, cGZWinBtn::kCodeClick, 5);
    EXPECT_EQ(panel->GetPage(), 3);
    EXPECT_FALSE(Shown(panel->GetPageWindow(1)));
    EXPECT_TRUE(Shown(panel->GetPageWindow(3)));
    EXPECT_EQ(static_cast<cGZWinBtn*>(panel->GetSlot(3))->GetState(), 0);
    Send(panel, cGZWinBtn::kCodeClick, 5);
    EXPECT_EQ(panel->GetPage(), 0);
    EXPECT_FALSE(Shown(panel->GetPageWindow(3)));
    // Each page holds its own controls.
    EXPECT_EQ(panel->GetSlot(22)->GetParent(), panel->GetPageWindow(2));
    EXPECT_EQ(panel->GetSlot(41)->GetParent(), panel->GetPageWindow(3));
}

TEST_F(OptionsPanel, TheCommandButtonsAndTheTutorialButtonRunTheirCommands) {
    cWinOptions* panel = Make();
    for (int32_t slot : {0, 1, 2, 33}) Send(panel, cGZWinBtn::kCodeClick, slot);
    EXPECT_EQ(state.commands, (std::vector<std::string>{"neighborhood", "save", "quit", "tutorial"}));
}

TEST_F(OptionsPanel, DescribedButtonsShowTheirTextAndASecondClickHidesIt) {
    cWinOptions* panel = Make();
    EXPECT_EQ(panel->GetLabel(7), "L7");
    Send(panel, cGZWinBtn::kCodeClick, 3);
    Frame();
    // The pointer has to be on the button, as a rest notice from a button the pointer has left
    // shows nothing.
    PointAt(panel, 7);
    Send(panel, cGZWinBtn::kCodeFlash, 7);
    EXPECT_TRUE(panel->GetPopup()->IsShown());
    EXPECT_EQ(panel->GetDescribed(), 7);
    Send(panel, cGZWinBtn::kCodeClick, 7);
    EXPECT_FALSE(panel->GetPopup()->IsShown());
    // Slot 35 answers although its page is closed and the pointer is still over slot 7: a click,
    // unlike a rest, does not depend on the pointer's place.
    Send(panel, cGZWinBtn::kCodeClick, 35);
    EXPECT_TRUE(panel->GetPopup()->IsShown());
    EXPECT_EQ(panel->GetDescribed(), 35);
    // A check box has no description: its click changes nothing of the popup.
    Send(panel, cGZWinBtn::kCodeFlash, 12);
    EXPECT_EQ(panel->GetDescribed(), 35);
}

TEST_F(OptionsPanel, ARestToldAfterThePointerLeftShowsNoDescription) {
    cWinOptions* panel = Make();
    struct Case {
        const char* name;
        int32_t tab, slot;
        int32_t awayX, awayY;  // where the pointer goes, root coordinates; -1: it stays
        bool shown;
    };
    // (300, 200) lies above the panel; (635, 475) is the panel's own ground
    // in its far corner, where a shown description would stay up.
    const Case cases[] = {
        {"first page, the pointer stays", 3, 7, -1, -1, true},
        {"first page, the pointer leaves the panel", 3, 7, 300, 200, false},
        {"first page, the pointer moves onto the panel's ground", 3, 7, 635, 475, false},
        {"last page, the pointer stays", 5, 35, -1, -1, true},
        {"last page, the pointer leaves the panel", 5, 35, 300, 200, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one panel, so the popup of the case before is taken down.
        panel->GetPopup()->HidePopup();
        // A click on the tab that is already open would close its page, so it is sent just when
        // another page has to open.
        if (panel->GetPage() != c.tab - 2) Send(panel, cGZWinBtn::kCodeClick, c.tab);
        // The pointer starts outside, so that PointAt below enters the button anew and a new rest
        // begins.
        Route(kGZMsgMouseMove, 300, 200);
        Frame();
        ASSERT_TRUE(Shown(panel->GetSlot(c.slot)));
        PointAt(panel, c.slot);
        ASSERT_TRUE(static_cast<cGZWinBtn*>(panel->GetSlot(c.slot))->IsPointerInside());
        Frame();
        // The rest is over: the button notices it while drawing and tells
        // its panel with the next frame's messages.
        Advance(cWinOptions::kRestMs + 1);
        Frame();
        ASSERT_FALSE(panel->GetPopup()->IsShown());
        // That frame's input comes first.
        if (c.awayX >= 0) Route(kGZMsgMouseMove, c.awayX, c.awayY);
        // Several frames, so that the notice has time to arrive and a popup that must stay hidden
        // gets its chance to appear.
        for (int i = 0; i < 3; ++i) Frame();
        EXPECT_EQ(panel->GetPopup()->IsShown(), c.shown);
        EXPECT_EQ(Shown(panel->GetPopup()), c.shown);
        if (c.shown) EXPECT_EQ(panel->GetDescribed(), c.slot);
    }
}

TEST_F(OptionsPanel, QuickTipsGiveHintModesOneSixOrNone) {
    cWinOptions* panel = Make();
    const cGZWin* described = panel->GetSlot(6);
    ASSERT_TRUE(windows::QuickTipButtons::IsRegistered(described));
    EXPECT_FALSE(windows::QuickTipButtons::IsRegistered(panel->GetSlot(12)));
    struct Case {
        bool quickTips, picture;
        int32_t mode;
    };
    // The picture decides first: without it the mode is 0. With it, quick tips on gives 1 and
    // quick tips off gives 6.
    for (const Case c : {Case{true, true, 1}, Case{false, true, 6}, Case{true, false, 0}, Case{false, false, 0}}) {
        // Set so that Apply has something to clear.
        windows::QuickTipButtons::SetRunning(described, true);
        windows::QuickTipButtons::Apply(c.quickTips, c.picture);
        EXPECT_EQ(windows::QuickTipButtons::Get(described).mode, c.mode);
        EXPECT_FALSE(windows::QuickTipButtons::Get(described).running);
    }
    // The check box of slot 38 stores the option and applies it with the interface's hint picture.
    ASSERT_TRUE(windows::QuickTipButtons::HasHintPicture());
    // The setting starts at 0, so the first notice turns quick tips on, mode 1, and the second
    // turns them off, mode 6.
    Send(panel, cGZWinCheck::kCodeToggled, 38);
    EXPECT_EQ(state.GetSetting(OptionSetting::kQuickTips), 1);
    EXPECT_EQ(windows::QuickTipButtons::Get(described).mode, 1);
    Send(panel, cGZWinCheck::kCodeToggled, 38);
    EXPECT_EQ(windows::QuickTipButtons::Get(described).mode, 6);
}

TEST_F(OptionsPanel, ATutorialThatForbidsQuickTipsDisablesTheirCheckBox) {
    state.forbidden = true;
    cWinOptions* panel = Make();
    // Show asks QuickTipsForbidden again, so the box follows a change without a new panel.
    panel->Show();
    EXPECT_FALSE(static_cast<cGZWinCheck*>(panel->GetSlot(38))->GetBox()->IsEnabled());
    state.forbidden = false;
    panel->Show();
    EXPECT_TRUE(static_cast<cGZWinCheck*>(panel->GetSlot(38))->GetBox()->IsEnabled());
}

}  // namespace
