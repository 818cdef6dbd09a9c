/*
 * Builds the options panel from a text set and a fixed slot table, then keeps its controls and the
 * options record in step. BuildChildren stores the windows in mSlots, whose index links a window
 * to its table entry and its description. A control reports to OnCommand, which finds the slot by
 * pointer and writes the new value to mState; Refresh goes the other way, from record to controls.
 * ShowPage switches between the three pages, with page 0 meaning that none is open.
 */
#include "windows/cWinOptions.h"

#include <algorithm>
#include <vector>

#include "gamedata/UIStrings.h"
#include "resfile/StringSet.h"
#include "ui/cGZWinMgrW95.h"
#include "ui/controls/cGZWinBtn.h"
#include "ui/controls/cGZWinCheck.h"
#include "ui/controls/cGZWinSlider.h"
#include "ui/graphics/cGZBuffer.h"
#include "ui/graphics/cIGZFont.h"
#include "windows/AddChildOrDiscard.h"
#include "windows/QuickTipButtons.h"
#include "windows/UIPoint.h"
#include "windows/cWinPicturePopup.h"
#include "windows/cWinTriRadio.h"

namespace windows {

namespace {
using Kind = cWinOptions::SlotKind;
using S = OptionSetting;

// The position in this table is the slot number. The groups below, kQuickTipsSlot, kTutorialSlot,
// Draw and RunEffect name slots by number, so inserting or moving an entry means changing them
// too. For a tab the third field is the page it opens. Slot 18 is a gap for which no window is
// made.
const std::array<cWinOptions::Slot, cWinOptions::kSlots> kOptionSlots{{
    {Kind::kCommand, 0, 0, S::kNone},  {Kind::kCommand, 0, 0, S::kNone},  {Kind::kCommand, 0, 0, S::kNone},
    {Kind::kTab, 0, 1, S::kNone},      {Kind::kTab, 0, 2, S::kNone},      {Kind::kTab, 0, 3, S::kNone},
    {Kind::kDescribed, 1, 3700},       {Kind::kDescribed, 1, 3711},       {Kind::kDescribed, 1, 3706},
    {Kind::kDescribed, 1, 3714},       {Kind::kDescribed, 1, 3713},       {Kind::kDescribed, 1, 3703},
    {Kind::kCheck, 1, 0, S::kBlended}, {Kind::kCheck, 1, 0, S::kShadows}, {Kind::kCheck, 1, 0, S::kLighting},
    {Kind::kCheck, 1, 0, S::kTransparentUI},
    {Kind::kRadio, 1, 0, S::kTerrainDetail}, {Kind::kRadio, 1, 0, S::kCharacterDetail},
    {Kind::kNone, 0, 0, S::kNone},
    {Kind::kDescribed, 2, 3710},       {Kind::kDescribed, 2, 3708},       {Kind::kDescribed, 2, 3715},
    {Kind::kSlider, 2, 0, S::kEffectsVolume}, {Kind::kSlider, 2, 0, S::kMusicVolume},
    {Kind::kSlider, 2, 0, S::kVoiceVolume},
    {Kind::kDescribed, 3, 3701},       {Kind::kDescribed, 3, 3705},       {Kind::kDescribed, 3, 3704},
    {Kind::kDescribed, 3, 3712},
    {Kind::kCheck, 3, 0, S::kAutoCentre}, {Kind::kCheck, 3, 0, S::kFreeWill}, {Kind::kCheck, 3, 0, S::kEdgeScroll},
    {Kind::kCheck, 3, 0, S::kSimulateInBackground},
    {Kind::kDescribed, 3, 3717},
    {Kind::kDescribed, 3, 3709},       {Kind::kDescribed, 3, 3702},       {Kind::kDescribed, 3, 3707},
    {Kind::kDescribed, 3, 3716},
    {Kind::kCheck, 3, 0, S::kQuickTips}, {Kind::kCheck, 3, 0, S::kAutoSnapshots}, {Kind::kCheck, 3, 0, S::kLivePip},
    {Kind::kCheck, 3, 0, S::kExportHtml},
}};

// A page's group: its described buttons, and the option controls beside them.
struct OptionsGroup {
    int32_t page;
    std::vector<int32_t> described;
    // Entry i is placed on the row of described[i], so this list may be shorter than the other but
    // not longer.
    std::vector<int32_t> controls;
};
// BuildChildren numbers the texts while it walks these groups, so their order and their counts of
// described buttons must match the text set. The first group uses texts 13 to 26: two points, then
// three texts for each of four buttons.
const OptionsGroup kOptionGroups[] = {
    {1, {6, 7, 8, 9}, {12, 13, 14, 15}}, {1, {10, 11}, {16, 17}},        {2, {19, 20, 21}, {22, 23, 24}},
    {3, {25, 26, 27, 28}, {29, 30, 31, 32}}, {3, {33}, {}},              {3, {34, 35, 36, 37}, {38, 39, 40, 41}},
};
constexpr int32_t kQuickTipsSlot = 38;
constexpr int32_t kOptionsControlGap = 10;
constexpr int32_t kOptionsSliderWidth = 110;
constexpr int32_t kOptionsRadioWidth = 96;
constexpr std::array<std::array<int32_t, 2>, 2> kOptionsDecorationAt{{{16, 51}, {222, 6}}};
constexpr int32_t kOptionsFadeMs = 250;

// A std::string must not be built from null, so an absent text becomes an empty one here and the
// callers need no test.
std::string OptionsText(const StringSet& set, int32_t n) {
    const char* text = set.GetString(n);
    return text != nullptr ? text : "";
}
}  // namespace

const std::array<cWinOptions::Slot, cWinOptions::kSlots>& cWinOptions::SlotTable() { return kOptionSlots; }

cWinOptions::cWinOptions(iOptionsState& state, cGZBuffer* background) : mState(state) { SetBackground(background); }

// Takes the buttons off the quick-tip list, so that a later Apply does not reach windows of a
// panel that is gone.
cWinOptions::~cWinOptions() {
    for (cGZWin* w : mSlots) QuickTipButtons::Unregister(w);
}

// Needs a parent, because the popup is added to the parent and not to the panel. Returns false
// without one, or when the popup cannot be added.
bool cWinOptions::BuildChildren() {
    if (GetParent() == nullptr) return false;
    SetFillColor(MakeColor(31, 124, 31));
    cGZBuffer* checkStrip = LoadPicture(kCheckOn, true);
    LoadPicture(kCheckOff, true);
    mpKnobLoud = LoadPicture(kKnobLoud, true);
    mpKnobSilent = LoadPicture(kKnobSilent, true);
    cGZBuffer* radioStrip = LoadPicture(kRadioStrip, true);
    for (size_t i = 0; i < kDecorations.size(); ++i) mDecorations[i] = LoadPicture(kDecorations[i], true);
    mpPopup = new cWinPicturePopup();
    mpPopup->SetFont(mpFont);
    if (!AddChildOrDiscard(*GetParent(), mpPopup)) {
        mpPopup = nullptr;
        return false;
    }
    mpPopup->Hide();

    StringSet set;
    tova::LoadUIStringSet(kTextSet, "UIText", set, false);
    // The number of the next text goes up with each read, even when the text is empty. The six top
    // buttons take a position and a tip each, texts 1 to 12; a read added or left out shifts
    // whatever follows.
    int32_t n = 1;
    // The command buttons and the tabs.
    int32_t pageLeft = 0;
    for (int32_t i = 0; i < 6; ++i) {
        auto* button = new cGZWinBtn();
        if (cGZBuffer* strip = LoadPicture(kTopPictures[static_cast<size_t>(i)], true)) button->SetImageStrip(strip, 4, 1);
        if (mpFont != nullptr) button->SetFont(mpFont, false);
        button->SetSaveBackground(true);
        button->mnToggleKind = kOptionSlots[static_cast<size_t>(i)].kind == Kind::kTab ? 2 : 0;
        button->SetOwner(this);
        AddChild(button);
        button->Init();
        const UIPoint at = ParseUIPoint(OptionsText(set, n++));
        button->SetArea(at.x, at.y, at.x + button->Width(), at.y + button->Height());
        const std::string tip = OptionsText(set, n++);
        if (!tip.empty()) button->SetToolTipText(cRZString(tip));
        button->Show();
        // The pages begin at the furthest right edge among the first five buttons; the last tab
        // does not count.
        if (i < 5) pageLeft = std::max(pageLeft, button->GetArea().right);
        mSlots[static_cast<size_t>(i)] = button;
    }
    for (int32_t p = 0; p < kPages; ++p) {
        auto* page = new cGZWin();
        page->SetArea(pageLeft, 0, Width(), Height());
        AddChild(page);
        page->Init();
        page->Hide();
        mPageWins[static_cast<size_t>(p)] = page;
    }
    // The groups of each page: described buttons in a column, their option controls beside them.
    const int32_t line = mpFont != nullptr ? mpFont->GetLineHeight() : 12;
    for (const OptionsGroup& group : kOptionGroups) {
        const UIPoint start = ParseUIPoint(OptionsText(set, n++));
        const UIPoint step = ParseUIPoint(OptionsText(set, n++));
        cGZWin* page = mPageWins[static_cast<size_t>(group.page - 1)];
        int32_t widest = 0;
        std::vector<cGZWinBtn*> buttons;
        for (int32_t slot : group.described) {
            Description& d = mDescriptions[static_cast<size_t>(slot)];
            d.label = OptionsText(set, n++);
            d.text = OptionsText(set, n++);
            const std::string picture = OptionsText(set, n++);
            // An empty text means a description without a picture, marked by -1.
            d.picture = picture.empty() ? -1 : std::atoi(picture.c_str());
            d.present = true;
            auto* button = new cGZWinBtn();
            if (mpFont != nullptr) button->SetFont(mpFont, false);
            button->mnToggleKind = 2;
            button->mnNotifyMode = 0;
            // The flash serves as the rest timer: after kRestMs, kCodeFlash comes to OnCommand,
            // which describes the button if the pointer is still on it.
            button->mnFlashMask = cGZWinBtn::kFlashOnEnter;
            button->mnFlashDuration = kRestMs;
            button->SetOwner(this);
            button->SetText(cRZString(d.label));
            const int32_t w = mpFont != nullptr ? mpFont->GetTextWidth(d.label.data(), static_cast<int32_t>(d.label.size())) : 0;
            page->AddChild(button);
            button->Init();
            button->SetArea(0, 0, w, line);
            button->Show();
            widest = std::max(widest, w);
            QuickTipButtons::Register(button);
            mSlots[static_cast<size_t>(slot)] = button;
            buttons.push_back(button);
        }
        // Placing waits until the whole group is measured, since widest must be final. With start
        // (10, 20) and step (0, 18) the third button lies at (10, 56).
        for (size_t i = 0; i < buttons.size(); ++i) {
            const int32_t x = start.x + static_cast<int32_t>(i) * step.x, y = start.y + static_cast<int32_t>(i) * step.y;
            // Page 1's second group: both buttons as wide as the wider.
            const int32_t w = group.described.size() == 2 ? widest : buttons[i]->Width();
            buttons[i]->SetArea(x, y, x + w, y + line);
        }
        for (size_t i = 0; i < group.controls.size(); ++i) {
            const int32_t slot = group.controls[i];
            const cRZRect beside = buttons[i]->GetArea();
            // With start.x 10 and widest 80 the first control is at x = 100; a step.x of 0 keeps
            // the controls in one column.
            const int32_t x = start.x + widest + kOptionsControlGap + static_cast<int32_t>(i) * step.x;
            cGZWin* control = nullptr;
            switch (kOptionSlots[static_cast<size_t>(slot)].kind) {
                case Kind::kCheck: {
                    auto* check = new cGZWinCheck();
                    if (checkStrip != nullptr) check->SetBoxStrip(checkStrip, true);
                    page->AddChild(check);
                    check->Init();
                    control = check;
                    break;
                }
                case Kind::kRadio: {
                    auto* radio = new cWinTriRadio(radioStrip);
                    radio->SetArea(x, beside.top, x + kOptionsRadioWidth, beside.bottom + 6);
                    // Without its picture strip the radio does not start.
                    if (AddChildOrDiscard(*page, radio)) control = radio;
                    break;
                }
                case Kind::kSlider: {
                    auto* slider = new cGZWinSlider();
                    slider->SetOrientation(cGZWinSlider::kHorizontal);
                    slider->SetMin(0);
                    slider->SetMax(10);
                    if (mpKnobLoud != nullptr) slider->SetImage(mpKnobLoud, true);
                    const int32_t h = mpKnobLoud != nullptr ? mpKnobLoud->Height() : line;
                    slider->SetArea(x, beside.top, x + kOptionsSliderWidth, beside.top + h);
                    page->AddChild(slider);
                    slider->Init();
                    control = slider;
                    break;
                }
                default: break;
            }
            // A radio that was discarded leaves its slot null, which the later readers of mSlots
            // allow for.
            if (control == nullptr) continue;
            control->SetOwner(this);
            const int32_t h = control->Height();
            const int32_t w = kOptionSlots[static_cast<size_t>(slot)].kind == Kind::kSlider ? kOptionsSliderWidth
                                                                                          : control->Width();
            // Centres the control on its button's row, even if it is the taller of the two: a row
            // from 40 to 52 and a height of 16 give 40 + (12 - 16) / 2 = 38.
            const int32_t y = beside.top + (beside.bottom - beside.top - h) / 2;
            control->SetArea(x, y, x + w, y + h);
            control->Show();
            mSlots[static_cast<size_t>(slot)] = control;
        }
    }
    // Comes last because it reads mSlots, which must be filled by then.
    Refresh(0x40);
    ShowPage(0);
    return true;
}

// The pointers are dropped before the base class shuts the panel down, so that SlotOf, Refresh and
// DrawDecorations find nothing to use afterwards.
bool cWinOptions::Shutdown() {
    if (TestFlag(kGZWinInitialised)) {
        for (cGZWin*& w : mSlots) {
            QuickTipButtons::Unregister(w);
            w = nullptr;
        }
        mPageWins.fill(nullptr);
        mDecorations.fill(nullptr);
        mpKnobLoud = mpKnobSilent = nullptr;
        // The popup is the parent's child: gone already when the parent went first.
        if (cGZWinMgrW95* mgr = GZWinMgr(); mpPopup != nullptr && mgr != nullptr && mgr->IsWin(mpPopup))
            mgr->DestroyWin(mpPopup);
        mpPopup = nullptr;
    }
    return cWinGame::Shutdown();
}

void cWinOptions::DrawDecorations(cGZBuffer& buffer) {
    for (size_t i = 0; i < mDecorations.size(); ++i) {
        cGZBuffer* picture = mDecorations[i];
        if (picture == nullptr) continue;
        const int32_t x = mBufferArea.left + kOptionsDecorationAt[i][0];
        const int32_t y = mBufferArea.top + kOptionsDecorationAt[i][1];
        buffer.Blit(*picture, {0, 0, picture->Width(), picture->Height()},
                    {x, y, x + picture->Width(), y + picture->Height()}, &mBufferArea);
    }
}

// A command names its sender by address. Empty slots are passed over, otherwise a source of 0
// would match slot 18.
int32_t cWinOptions::SlotOf(intptr_t source) const {
    for (int32_t i = 0; i < kSlots; ++i)
        if (mSlots[static_cast<size_t>(i)] != nullptr && source == reinterpret_cast<intptr_t>(mSlots[static_cast<size_t>(i)]))
            return i;
    return -1;
}

// Page 0 closes the open page; numbers outside 0 to 3 are ignored. With the transparent UI off,
// the old page is hidden and the new one shown at once. With it on, the old page fades out and the
// new one is not shown here: DoMessage fades it in when kMsgShowPage arrives.
void cWinOptions::ShowPage(int32_t page) {
    if (page < 0 || page > kPages) return;
    const bool seeThrough = mState.GetSetting(OptionSetting::kTransparentUI) != 0;
    if (page != mnPage) {
        if (mnPage != 0) {
            cGZWin* current = mPageWins[static_cast<size_t>(mnPage - 1)];
            if (seeThrough) current->FadeVisible(false, true, kOptionsFadeMs);
            else current->Hide();
            // The tabs follow the three command buttons, so page 1 has slot 3.
            if (auto* tab = dynamic_cast<cGZWinBtn*>(mSlots[static_cast<size_t>(2 + mnPage)])) tab->SetState(0);
        } else if (cGZWinMgrW95* mgr = GZWinMgr()) {
            // No old page has to leave, so the message is queued here, to be handled once mnPage
            // has been set below. With the transparent UI off, DoMessage then has nothing to do.
            mgr->QueueMessage(this, kMsgShowPage, -1);
        }
    }
    if (mpPopup != nullptr) mpPopup->HidePopup();
    mnPage = page;
    if (page != 0) {
        if (auto* tab = dynamic_cast<cGZWinBtn*>(mSlots[static_cast<size_t>(2 + page)])) tab->SetState(1);
        if (!seeThrough) mPageWins[static_cast<size_t>(page - 1)]->Show();
    }
    Invalidate();
}

// Goes by mnPage as it stands when the message arrives: if the page has been closed by then,
// nothing fades in.
bool cWinOptions::DoMessage(const cGZMessage& message) {
    if (message.type == kMsgShowPage) {
        // The page chosen since fades in.
        if (mnPage != 0 && mState.GetSetting(OptionSetting::kTransparentUI) != 0)
            mPageWins[static_cast<size_t>(mnPage - 1)]->FadeVisible(true, true, kOptionsFadeMs);
        return true;
    }
    return cWinGame::DoMessage(message);
}

// A value of 0 gives the silent picture, 1 to 10 the loud one. The image is set just when it
// differs, and a missing slider or picture changes nothing.
void cWinOptions::SetKnob(int32_t slot, int32_t value) {
    auto* slider = dynamic_cast<cGZWinSlider*>(mSlots[static_cast<size_t>(slot)]);
    if (slider == nullptr) return;
    cGZBuffer* knob = value > 0 ? mpKnobLoud : mpKnobSilent;
    if (knob != nullptr && slider->GetImage() != knob) slider->SetImage(knob, true);
}

// The static casts rely on BuildChildren having made the window class that the slot's kind names,
// so a new kind needs a case in both places.
void cWinOptions::Refresh(uint32_t flags) {
    if ((flags & 0x40) == 0) return;
    for (int32_t i = 0; i < kSlots; ++i) {
        const Slot& slot = kOptionSlots[static_cast<size_t>(i)];
        cGZWin* w = mSlots[static_cast<size_t>(i)];
        if (w == nullptr || slot.setting == OptionSetting::kNone) continue;
        const int32_t value = mState.GetSetting(slot.setting);
        if (slot.kind == Kind::kCheck) static_cast<cGZWinCheck*>(w)->SetChecked(value != 0);
        else if (slot.kind == Kind::kRadio) static_cast<cWinTriRadio*>(w)->Select(value);
        else if (slot.kind == Kind::kSlider) {
            static_cast<cGZWinSlider*>(w)->SetValue(value);
            SetKnob(i, value);
        }
    }
}

// Slots 12 and 13 are positions in the slot table and must follow it. The boxes are set before the
// base class draws, so that this draw shows the new state.
bool cWinOptions::Draw(bool force) {
    // Blended drawing and shadows can change while the panel is open.
    for (int32_t slot : {12, 13})
        if (auto* check = dynamic_cast<cGZWinCheck*>(mSlots[static_cast<size_t>(slot)]))
            check->SetChecked(mState.GetSetting(kOptionSlots[static_cast<size_t>(slot)].setting) != 0);
    return cWinGame::Draw(force);
}

uint32_t cWinOptions::Show() {
    const uint32_t result = cWinGame::Show();
    if (auto* check = dynamic_cast<cGZWinCheck*>(mSlots[kQuickTipsSlot]))
        check->SetEnabled(!mState.QuickTipsForbidden());
    ApplyQuickTipsToButtons(mState.GetSetting(OptionSetting::kQuickTips) != 0);
    return result;
}

void cWinOptions::ApplyQuickTipsToButtons(bool quickTips) {
    QuickTipButtons::Apply(quickTips, QuickTipButtons::HasHintPicture());
}

// Moving from one described button to another releases the first one's pressed state and replaces
// the popup's entry. ShowFor is called just for a hidden popup, so an open one stays up and
// changes its text.
void cWinOptions::Describe(int32_t slot) {
    const Description& d = mDescriptions[static_cast<size_t>(slot)];
    if (mpPopup == nullptr || !d.present) return;
    if (mnDescribed >= 0 && mnDescribed != slot)
        if (auto* previous = dynamic_cast<cGZWinBtn*>(mSlots[static_cast<size_t>(mnDescribed)])) previous->SetState(0);
    mnDescribed = slot;
    mpPopup->SetEntry(d.label, d.text, d.picture);
    if (!mpPopup->IsShown()) mpPopup->ShowFor(this);
}

// A click on the tab of the open page closes it: slot 4 with page 2 open gives ShowPage(0).
// Otherwise slots 3 to 5 open pages 1 to 3.
void cWinOptions::RunEffect(int32_t slot) {
    switch (slot) {
        case 0: mState.GoToNeighborhood(); break;
        case 1: mState.SaveLot(); break;
        case 2: mState.Quit(); break;
        case 3:
        case 4:
        case 5: ShowPage(mnPage == slot - 2 ? 0 : slot - 2); break;
        case kTutorialSlot: mState.RestoreTutorial(); break;
        default: break;
    }
}

// The code is tested together with the slot's kind, which is what makes the casts to slider, check
// box and radio valid. Codes from a known slot count as handled even when no branch takes them.
bool cWinOptions::OnCommand(intptr_t code, intptr_t source) {
    const int32_t slot = SlotOf(source);
    if (slot < 0) return cWinGame::OnCommand(code, source);
    const Slot& s = kOptionSlots[static_cast<size_t>(slot)];
    if (code == cGZWinBtn::kCodeClick) {
        if (mDescriptions[static_cast<size_t>(slot)].present) {
            // A second click on the described button closes the popup. IsShown must be tested too,
            // because ShowPage and the mouse handlers hide the popup without resetting
            // mnDescribed.
            if (mpPopup != nullptr && mpPopup->IsShown() && mnDescribed == slot) {
                mpPopup->HidePopup();
                mnDescribed = -1;
            } else {
                Describe(slot);
            }
        }
        // Runs for described buttons as well, so a click on slot 33 toggles its description and
        // restores the tutorial.
        RunEffect(slot);
    } else if (code == cGZWinSlider::kCodeValueChanged && s.kind == Kind::kSlider) {
        const int32_t value = static_cast<cGZWinSlider*>(mSlots[static_cast<size_t>(slot)])->GetValue();
        mState.SetSetting(s.setting, value);
        SetKnob(slot, value);
    } else if (code == cGZWinBtn::kCodeFlash && s.kind == Kind::kDescribed) {
        // Told a frame after the rest: only while the pointer is still there.
        const auto* button = dynamic_cast<const cGZWinBtn*>(mSlots[static_cast<size_t>(slot)]);
        if (button != nullptr && button->IsPointerInside()) Describe(slot);
    } else if (code == cGZWinCheck::kCodeToggled && s.kind == Kind::kCheck) {
        // The new value is the opposite of the record, not of the box, and the box is then set to
        // match, so the two agree even if the box was out of date.
        const bool on = mState.GetSetting(s.setting) == 0;
        mState.SetSetting(s.setting, on ? 1 : 0);
        static_cast<cGZWinCheck*>(mSlots[static_cast<size_t>(slot)])->SetChecked(on);
        if (slot == kQuickTipsSlot) ApplyQuickTipsToButtons(on);
    } else if (code == cWinTriRadio::kCodeChanged && s.kind == Kind::kRadio) {
        mState.SetSetting(s.setting, static_cast<cWinTriRadio*>(mSlots[static_cast<size_t>(slot)])->GetSelected());
    }
    return true;
}

// A move to a window inside the panel keeps the popup; a null next counts as having left.
bool cWinOptions::OnMouseLeave(int32_t x, int32_t y, cGZWin* next) {
    if (mpPopup != nullptr && (next == nullptr || !next->IsDescendantOf(this))) mpPopup->HidePopup();
    return cWinGame::OnMouseLeave(x, y, next);
}

bool cWinOptions::OnChildMouseLeave(int32_t x, int32_t y, cGZWin* child, cGZWin* next) {
    if (mpPopup != nullptr && (next == nullptr || !next->IsDescendantOf(this))) mpPopup->HidePopup();
    return cWinGame::OnChildMouseLeave(x, y, child, next);
}

}  // namespace windows
