/*
 * Runs the editing of one person, from the first widget to the kept or dropped result.
 * BuildChildren makes a person, or takes the one named by SetPerson, then begins a design run and
 * fills the controls. OnCommand sends clicks to Press or CycleZodiac; Press changes the chosen
 * values and lets Refresh carry them into the run, the person's data and the button states. The
 * bars draw on one pool, mnPointsLeft. A run that was begun has to be ended by EndDesignPerson:
 * Finish keeps the result, GiveUp drops it, and Shutdown drops it if mbEnded shows that neither
 * got there first.
 */
#include "neighborhood/cWinDesignCharacter.h"

#include <algorithm>
#include <cstring>

#include "gamedata/Neighbor.h"
#include "gamedata/ZodiacSigns.h"
#include "neighborhood/DesignRun.h"
#include "neighborhood/FamilyOperations.h"
#include "neighborhood/FamilyScreens.h"
#include "neighborhood/PersonTable.h"
#include "neighborhood/cWinNeighborhood.h"
#include "neighborhood/cWinVitaBtn.h"
#include "ui/cGZWinMgrW95.h"
#include "ui/controls/cGZSystemButton.h"
#include "ui/controls/cGZWinText.h"
#include "ui/controls/cGZWinTextEdit2.h"
#include "ui/controls/cIGZWinCtrlMgr.h"
#include "ui/graphics/cGZBuffer.h"
#include "ui/graphics/cIGZFont.h"

namespace {

using namespace family_screens;

constexpr int32_t kDesignCharacterBackground = 5042;
constexpr int32_t kDesignCharacterPointsBar = 5203;

struct DesignCharacterButtonEntry {
    int32_t picture;  // 0: a system button
    int32_t x, y;
};

// Indexed by the Button enum, so the two lists must keep the same order. Entry 11, for example, is
// kDone: picture 0, a system button at x 200, y 529.
constexpr DesignCharacterButtonEntry kDesignCharacterButtons[cWinDesignCharacter::kButtonCount] = {
    {5028, 497, 101}, {5029, 406, 111}, {5035, 499, 274}, {5036, 400, 274}, {5037, 499, 202},
    {5038, 452, 202}, {5039, 396, 202}, {5030, 580, 291}, {5032, 729, 291}, {5030, 597, 160},
    {5032, 714, 160}, {0, 200, 529},    {0, 600, 529}};

const char* const kDesignSkinKeys[3] = {"lgt", "med", "drk"};

PersonTable* DesignCharacterPeople() {
    FamilyContext* context = GetFamilyContext();
    return context ? context->people : nullptr;
}

std::string Text130(int32_t n) { return Text(kSetDesignCharacter, n); }

bool EqualsNoCase(const std::string& a, const char* b) {
    return a.size() == std::strlen(b) &&
           std::equal(a.begin(), a.end(), b, [](char x, char y) { return std::tolower(x) == std::tolower(y); });
}

}  // namespace

cWinDesignCharacter::cWinDesignCharacter() = default;
cWinDesignCharacter::~cWinDesignCharacter() = default;

// Turns the dialog from making a person to editing one: BuildChildren then skips MakeNewPerson,
// and GiveUp and Shutdown do not delete the person. keepOnLot reaches EndDesignPerson inverted, as
// its third argument.
void cWinDesignCharacter::SetPerson(int32_t index, bool keepOnLot) {
    mnPerson = index;
    mbNewPerson = false;
    mbKeepOnLot = keepOnLot;
}

// Null when there is no person table, or when the person has neither live data nor a neighbour
// record, so callers test the result. They fetch the pointer anew each time and do not store it,
// because the answer moves between record and live data as the person enters or leaves the lot.
int16_t* cWinDesignCharacter::PersonData() {
    PersonTable* people = DesignCharacterPeople();
    if (!people) return nullptr;
    // The person standing on the lot is the one edited: ending the run
    // copies it into its neighbour record.
    if (int16_t* live = people->Lot().LiveData(people->GuidAt(mnPerson))) return live;
    tova::Neighbor* record = people->GetNeighborRecord(mnPerson);
    return record ? record->personData : nullptr;
}

std::string cWinDesignCharacter::NameText() const { return mpName ? mpName->GetBytes() : std::string(); }

bool cWinDesignCharacter::BuildChildren() {
    SetFlag(kGZWinNoFocus, true);
    LoadDialogBackground(kDesignCharacterBackground);
    if (!LoadTexts(kSetDesignCharacter)) return false;
    tova::LoadZodiacNames();

    for (int32_t i = 0; i < kButtonCount; ++i) {
        const DesignCharacterButtonEntry& e = kDesignCharacterButtons[i];
        mButtons[static_cast<size_t>(i)] = e.picture != 0 ? AddPictureButton(e.picture, e.x, e.y, Text130(i + 1))
                                                          : AddSystemButton(e.x, e.y, Text130(i + 1));
    }
    AddTitle(Text130(16));

    cIGZFont* text = TextFont();
    const int32_t line = text ? text->GetLineHeight() : 14;
    mpNameLine = GetWinCtrlMgr()->CreateText(0, cRZString(Text130(26).c_str()));
    if (mpNameLine) {
        AddChild(mpNameLine);
        mpNameLine->SetFont(text);
        mpNameLine->Init();
        mpNameLine->SetArea(22 + mnOffsetX, 425 - 2 * line + mnOffsetY, 400 + mnOffsetX, 425 - line + mnOffsetY);
        mpNameLine->Show();
    }
    AddLabel(Text130(27), 275 - 20, 52);
    AddLabel(Text130(17), 198, 114 - (LabelFont() ? LabelFont()->GetLineHeight() : 14), true);

    for (int32_t i : {kAdult, kChild}) mButtons[static_cast<size_t>(i)]->SetState(i == kAdult ? 1 : 0);
    mButtons[kDone]->SetEnabled(false);
    mButtons[kDone]->SetOneShot(true);
    mButtons[kCancel]->SetOneShot(true);
    for (int32_t i : {kBodyPrevious, kBodyNext}) mButtons[static_cast<size_t>(i)]->SetSounds(nullptr, "UI_CAC_CycleParts", nullptr, nullptr);
    for (int32_t i : {kHeadPrevious, kHeadNext}) mButtons[static_cast<size_t>(i)]->SetSounds(nullptr, "UI_CAC_Cyclehead", nullptr, nullptr);

    // The house view keeps its zoom: portraits made at the end of the run
    // are drawn at the view's zoom 1..3.
    mpPreview = new cWinVitaBtn();
    AddChild(mpPreview);
    mpPreview->SetOwner(this);
    mpPreview->Init();
    mpPreview->SetArea(618 + mnOffsetX, 145 + mnOffsetY, 718 + mnOffsetX, 365 + mnOffsetY);
    mpPreview->SetFlag(kGZWinNoFocus, true);
    mpPreview->Show();

    BuildPersonalityWidgets();

    auto makeField = [this, text](int32_t l, int32_t t, int32_t r, int32_t b, int32_t length, int32_t mode) {
        // Laid out when it joins the dialog: everything is set before.
        auto* field = new cGZWinTextEdit2();
        field->SetOwner(this);
        field->SetFont(text);
        field->SetMaxLength(length);
        field->SetLineMode(mode);
        field->SetArea(l + mnOffsetX, t + mnOffsetY, r + mnOffsetX, b + mnOffsetY);
        field->SetColors(MakeColor(236, 240, 250), MakeColor(0, 0, 0), MakeColor(70, 104, 180));
        field->SetTextColor(MakeColor(0, 0, 0));
        AddChild(field);
        field->Show();
        return field;
    };
    mpName = makeField(275, 52, 530, 77, kNameLength, 1);
    mpName->SetBlinkWhenEmpty(true);
    mpDescription = makeField(22, 425, 783, 521, kDescriptionLength, 0);

    mpZodiac = new cGZWinBtn();
    AddChild(mpZodiac);
    mpZodiac->SetOwner(this);
    mpZodiac->SetFont(LabelFont(), false);
    mpZodiac->Init();
    // The sign is read as the trait names above it are: in the labels'
    // colour, not a button caption's dark one, which the dialog's blue
    // swallows.
    if (LabelFont()) {
        const uint32_t colour = LabelFont()->GetColor();
        mpZodiac->SetCaptionColours(&colour);
    }
    mpZodiac->SetArea(129 + mnOffsetX, 290 + mnOffsetY, 249 + mnOffsetX, 310 + mnOffsetY);
    mpZodiac->SetToolTipText(cRZString(Text130(28).c_str()));
    mpZodiac->SetFlag(kGZWinHasToolTip, false);
    mpZodiac->Show();

    PersonTable* people = DesignCharacterPeople();
    if (mbNewPerson) {
        mnPerson = MakeNewPerson();
        // A failed attempt leaves mnPerson negative, which also tells Shutdown that there is no
        // run to end and nobody to delete.
        if (mnPerson < 0) {
            Box("MakeNewPerson failed!", "Sorry", kBoxOk);
            return false;
        }
    } else if (people) {
        mpName->SetText(people->GetPersonFullName(mnPerson), false, true);
    }
    mpPointsBar = LoadPicture(kDesignCharacterPointsBar, true);
    // Must come before the first Refresh, which writes the bars into the person's data: bars not
    // yet filled would overwrite the stored personality.
    if (!mbNewPerson) TakeWidgetsFromPerson();

    BeginDesignPerson(mnPerson);
    // The :: picks the free function, because the class has a GetBodyIndex of its own that takes
    // no argument. A negative index becomes 0, so the arrows count from the first body.
    mnBody = mbNewPerson ? 0 : std::max(0, ::GetBodyIndex(mnPerson));
    mnHead = mbNewPerson ? 0 : std::max(0, ::GetHeadIndex(mnPerson));
    mnSex = GetDesignSex(mnPerson) ? 1 : 0;
    const std::string skin = GetDesignSkinTone(mnPerson);
    mnSkin = EqualsNoCase(skin, "drk") ? 2 : EqualsNoCase(skin, "med") ? 1 : 0;
    // A new person starts as the grown-up the pressed button shows.
    if (mbNewPerson) SetDesignAge(mnPerson, 0);
    mnAdult = people && people->IsPersonChild(mnPerson) ? 0 : 1;
    ::SetBody(mnPerson, mnBody);
    ::SetHead(mnPerson, mnHead);
    mpPreview->SetPerson(mnPerson);
    // This first call also runs ApplyAppearance, since mbAppearanceChanged starts out true, and so
    // brings body and head into the ranges the person offers.
    Refresh();
    if (mbNewPerson) {
        for (cWinPersonalityWidget* widget : mWidgets) widget->SetValue(0);
    } else if (people) {
        mpDescription->SetText(people->GetPersonDescription(mnPerson), false, false);
    }
    // Runs again because a new person's bars were set to 0 after the first call, and Refresh is
    // what carries bar values into the person's data.
    Refresh();
    if (cGZWinMgrW95* mgr = GZWinMgr()) mgr->SetFocus(mpName);
    return true;
}

cGZWin* cWinDesignCharacter::FocusTarget() const { return mpName; }

void cWinDesignCharacter::BuildPersonalityWidgets() {
    cGZBuffer* bar = LoadPicture(cWinPersonalityWidget::kBarPictureId, true);
    for (int32_t i = 0; i < kWidgetCount; ++i) {
        auto* widget = new cWinPersonalityWidget(this);
        AddChild(widget);
        widget->SetOwner(this);
        widget->Init();
        widget->SetLabelFont(LabelFont());
        widget->SetBarPicture(bar);
        widget->SetLeftLabel(Text130(18 + i));
        widget->SetRightLabel("     ");
        widget->SetFlag(kGZWinNoFocus, true);
        // One under another from y = 131, every 32 pixels, the bars at x = 228.
        const int32_t top = 131 + 32 * i + mnOffsetY;
        widget->SetArea(widget->GetArea().left, top, widget->GetArea().right, top + 32);
        widget->SetBarPosition(228 + mnOffsetX, top);
        widget->Show();
        mWidgets[static_cast<size_t>(i)] = widget;
    }
}

// Fills the bars from the person's fields and pays for them out of mnPointsLeft. It only
// subtracts, so the pool must hold the full budget beforehand, as it does at the start and after
// the reset in CycleZodiac. Fields of 300, 500, 200, 0 and 400 give bars of 3, 5, 2, 0 and 4 and
// leave 25 - 14 = 11 points.
void cWinDesignCharacter::TakeWidgetsFromPerson() {
    int16_t* data = PersonData();
    if (!data) return;
    for (int32_t i = 0; i < kWidgetCount; ++i) {
        cWinPersonalityWidget* widget = mWidgets[static_cast<size_t>(i)];
        widget->SetValue(data[kPersonalityFields[static_cast<size_t>(i)]] / 100);
        mnPointsLeft -= widget->GetValue();
    }
}

void cWinDesignCharacter::WriteWidgetsToPerson() {
    int16_t* data = PersonData();
    if (!data) return;
    for (int32_t i = 0; i < kWidgetCount; ++i)
        data[kPersonalityFields[static_cast<size_t>(i)]] =
            static_cast<int16_t>(mWidgets[static_cast<size_t>(i)]->GetValue() * 100);
}

// Files the looks under the sex and age still in force, so it has to run before Press changes
// mnSex or mnAdult.
void cWinDesignCharacter::SaveAppearance() {
    mMemory[static_cast<size_t>(mnSex)][static_cast<size_t>(mnAdult)] = {mnBody, mnHead};
}

// A sex and age not visited before gives body 0 and head 0, the defaults of Looks. ApplyAppearance
// later fits the values to the lists.
void cWinDesignCharacter::RestoreAppearance() {
    const Looks& looks = mMemory[static_cast<size_t>(mnSex)][static_cast<size_t>(mnAdult)];
    mnBody = looks.body;
    mnHead = looks.head;
}

// Fits the choice to the person as now set: with 4 heads, a remembered head 6 becomes 3, and an
// empty list gives -1. The members take the corrected values too, so the arrows go on from what is
// shown.
void cWinDesignCharacter::ApplyAppearance() {
    const int32_t heads = GetHeadCount(mnPerson), bodies = GetBodyCount(mnPerson);
    mnHead = heads > 0 ? std::clamp(mnHead, 0, heads - 1) : -1;
    mnBody = bodies > 0 ? std::clamp(mnBody, 0, bodies - 1) : -1;
    ::SetBody(mnPerson, mnBody);
    ::SetHead(mnPerson, mnHead);
}

void cWinDesignCharacter::Press(int32_t button) {
    // Adding count before the second remainder handles a step below 0: with 5 bodies, -1 % 5 is
    // -1, and -1 + 5 = 4 is the last one. A count of 0 returns 0 and avoids a division by zero.
    auto wrap = [](int32_t value, int32_t count) { return count > 0 ? (value % count + count) % count : 0; };
    switch (button) {
        case kBodyPrevious: mnBody = wrap(mnBody - 1, GetBodyCount(mnPerson)); break;
        case kBodyNext: mnBody = wrap(mnBody + 1, GetBodyCount(mnPerson)); break;
        case kHeadPrevious: mnHead = wrap(mnHead - 1, GetHeadCount(mnPerson)); break;
        case kHeadNext: mnHead = wrap(mnHead + 1, GetHeadCount(mnPerson)); break;
        case kAdult:
        case kChild:
        case kSex1:
        case kSex0:
        case kSkin2:
        case kSkin1:
        case kSkin0:
            // The order matters: save under the old sex and age, change the choice, restore from
            // the new slot, then tell the design run. Going from adult to child and back therefore
            // brings back the adult's body and head. A skin change stays in the same slot, so body
            // and head keep their numbers.
            SaveAppearance();
            if (button == kAdult || button == kChild) mnAdult = button == kAdult ? 1 : 0;
            else if (button == kSex1 || button == kSex0) mnSex = button == kSex1 ? 1 : 0;
            else mnSkin = kSkin0 - button;
            RestoreAppearance();
            if (button == kAdult || button == kChild) SetDesignAge(mnPerson, mnAdult ? 0 : 1);
            else if (button == kSex1 || button == kSex0) SetDesignSex(mnPerson, mnSex);
            else SetDesignSkinTone(mnPerson, kDesignSkinKeys[mnSkin]);
            break;
        case kDone: Finish(); return;
        case kCancel: GiveUp(); return;
        default: return;
    }
    mbAppearanceChanged = true;
    Refresh();
}

void cWinDesignCharacter::CycleZodiac() {
    int32_t sign = 0;
    std::string caption = mpZodiac->GetText().c_str();
    // The present sign is read from the button's own caption: for "(Leo)", 5 characters long,
    // taking 3 from position 1 strips the brackets. An empty caption leaves sign at 0.
    if (caption.size() >= 2) sign = tova::FindZodiacByName(cRZString(caption.substr(1, caption.size() - 2).c_str()));
    // Steps through 1 to 12: 4 becomes 5, while 12 or 0 leads to 1.
    sign = sign >= 1 && sign <= 11 ? sign + 1 : 1;
    mpZodiac->SetText(cRZString(("(" + std::string(tova::GetZodiacName(sign).c_str()) + ")").c_str()));
    mpZodiac->SetFlag(kGZWinHasToolTip, true);
    int16_t* data = PersonData();
    if (!data) return;
    tova::SetPersonalityFromZodiac(std::span<int16_t>(data, tova::kPersonDataCount), sign);
    // The bars are about to be filled afresh, so the pool goes back to the full budget first;
    // otherwise the points of the old bars would stay spent.
    mnPointsLeft = kPointBudget;
    TakeWidgetsFromPerson();
    Invalidate();
}

void cWinDesignCharacter::Finish() {
    if (mbEnded) return;
    if (mnPointsLeft > 0) {
        const std::string question = cWinNeighborhood::FormatText(Text130(15), {NameText()});
        if (Box(question, Text130(14), kBoxYesNo) != kYes) {
            mButtons[kDone]->SetOneShot(true);
            return;
        }
    }
    if (PersonTable* people = DesignCharacterPeople()) {
        // The field holds at most its 25 characters; the table bounds it again.
        people->SetPersonName(mnPerson, NameText().substr(0, kNameLength));
        people->SetPersonDescription(mnPerson, mpDescription ? mpDescription->GetBytes() : "");
    }
    // Must precede EndDesignPerson, which copies the live person into the neighbour record: bar
    // values written later would miss that copy.
    WriteWidgetsToPerson();
    EndDesignPerson(mnPerson, true, !mbKeepOnLot);
    // Set before Close, so that Shutdown does not end the run a second time or delete the person
    // just made.
    mbEnded = true;
    cGZWinMgrW95* mgr = GZWinMgr();
    // Only a new person is reported. The window manager is asked whether the owner is still a
    // window, as it may be gone by now. The message carries the table index, not a GUID.
    if (mbNewPerson && mpDialogOwner && (!mgr || mgr->IsWin(mpDialogOwner)))
        mpDialogOwner->OnCommand(kCodeNewPerson, mnPerson);
    Close();
}

void cWinDesignCharacter::GiveUp() {
    if (mbEnded) return;
    // A person edited where they live (the console's edit) stays there.
    EndDesignPerson(mnPerson, false, !mbKeepOnLot);
    mbEnded = true;
    if (mbNewPerson) DeletePerson(mnPerson);
    Close();
}

bool cWinDesignCharacter::Shutdown() {
    // Covers a dialog torn down without Finish or GiveUp, such as one closed by Escape in
    // OnKeyDown. The run is ended before a new person is deleted, the same order as in GiveUp.
    if (TestFlag(kGZWinInitialised) && !mbEnded && mnPerson >= 0) {
        EndDesignPerson(mnPerson, false, !mbKeepOnLot);
        if (mbNewPerson) DeletePerson(mnPerson);
        mbEnded = true;
    }
    mButtons.fill(nullptr);
    mWidgets.fill(nullptr);
    mpPreview = nullptr;
    mpName = mpDescription = nullptr;
    mpNameLine = nullptr;
    mpZodiac = nullptr;
    mpPointsBar = nullptr;
    return cWinFamilyDialog::Shutdown();
}

bool cWinDesignCharacter::OnCommand(intptr_t code, intptr_t source) {
    if (code == cGZWinTextEdit2::kCodeChanged) {
        Refresh();
        return true;
    }
    if (code == cGZWinTextEdit2::kCodeEscape) {
        Press(kCancel);
        return true;
    }
    if (code == cGZWinTextEdit2::kCodeTab) {
        cGZWin* other = source == reinterpret_cast<intptr_t>(mpName) ? static_cast<cGZWin*>(mpDescription) : mpName;
        if (cGZWinMgrW95* mgr = GZWinMgr(); mgr && other) mgr->SetFocus(other);
        return true;
    }
    // A click that arrives while another is being handled, for instance during the question in
    // Finish, is swallowed: it returns true and does nothing. The text field codes above are not
    // held back by mbBusy.
    if (code != kCodeClick || mbBusy) return code == kCodeClick;
    mbBusy = true;
    if (source == reinterpret_cast<intptr_t>(mpZodiac) && mpZodiac) CycleZodiac();
    // A source of 0 is refused because it would equal a cleared button pointer. The loop stops at
    // the match, as Press may have closed the dialog.
    for (int32_t i = 0; i < kButtonCount; ++i)
        if (source != 0 && source == reinterpret_cast<intptr_t>(mButtons[static_cast<size_t>(i)])) {
            Press(i);
            break;
        }
    mbBusy = false;
    return true;
}

bool cWinDesignCharacter::OnKeyDown(uint32_t key, uint32_t modifiers) {
    if (key == kKeyEscape) return Close();
    return cGZWin::OnKeyDown(key, modifiers);
}

bool cWinDesignCharacter::OnLButtonDown(int32_t x, int32_t y, uint32_t modifiers) {
    if (mpName && mpName->GetLength() == 0)
        if (cGZWinMgrW95* mgr = GZWinMgr()) mgr->SetFocus(mpName);
    return cWinFamilyDialog::OnLButtonDown(x, y, modifiers);
}

bool cWinDesignCharacter::OnFocusGained(cGZWin*) {
    if (mpName)
        if (cGZWinMgrW95* mgr = GZWinMgr()) mgr->SetFocus(mpName);
    return true;
}

std::string cWinDesignCharacter::GetNameLine() const { return mpNameLine ? mpNameLine->GetText().c_str() : ""; }

// Called after a button press, a text change or a change of points. Age, sex and skin are read
// back from the person, so the buttons show what the run holds and not merely what was pressed.
// The first test ends a call made before the buttons exist or after Shutdown has cleared them.
void cWinDesignCharacter::Refresh() {
    if (mButtons[kDone] == nullptr) return;
    if (mbAppearanceChanged) {
        ApplyAppearance();
        mbAppearanceChanged = false;
    }
    const std::string name = NameText();
    mButtons[kDone]->SetEnabled(HasVisibleName(name) && GetBodyCount(mnPerson) > 0 && GetHeadCount(mnPerson) > 0);
    const bool bodies = GetBodyCount(mnPerson) > 1, heads = GetHeadCount(mnPerson) > 1;
    for (int32_t i : {kBodyPrevious, kBodyNext, kHeadPrevious, kHeadNext}) {
        cGZWinBtn* button = mButtons[static_cast<size_t>(i)];
        if (i == kBodyPrevious || i == kBodyNext ? bodies : heads) button->Show();
        else button->Hide();
        button->SetEnabled(true);
    }
    PersonTable* people = DesignCharacterPeople();
    const bool child = people && people->IsPersonChild(mnPerson);
    mButtons[kAdult]->SetState(child ? 0 : 1);
    mButtons[kChild]->SetState(child ? 1 : 0);
    const bool sex1 = GetDesignSex(mnPerson);
    mButtons[kSex1]->SetState(sex1 ? 1 : 0);
    mButtons[kSex0]->SetState(sex1 ? 0 : 1);
    const std::string skin = GetDesignSkinTone(mnPerson);
    const int32_t pressed = EqualsNoCase(skin, "drk") ? kSkin2 : EqualsNoCase(skin, "med") ? kSkin1 : kSkin0;
    for (int32_t i : {kSkin2, kSkin1, kSkin0}) mButtons[static_cast<size_t>(i)]->SetState(i == pressed ? 1 : 0);

    if (mpNameLine) {
        std::string line;
        if (name.empty()) {
            line = Text130(25);
        } else {
            const bool familyFirst = CurrentFamilyLanguage() == 15;
            const std::string full = cWinNeighborhood::FormatText(
                "%s %s", familyFirst ? std::vector<std::string>{mFamilyName, name}
                                     : std::vector<std::string>{name, mFamilyName});
            line = cWinNeighborhood::FormatText(Text130(26), {full});
        }
        mpNameLine->SetText(cRZString(line.c_str()));
        cIGZFont* font = TextFont();
        const int32_t w = (font ? font->GetTextWidth(line.c_str(), static_cast<int32_t>(line.size())) : 0) + 20;
        const cRZRect a = mpNameLine->GetArea();
        mpNameLine->SetArea(a.left, a.top, a.left + w, a.bottom);
    }
    // Has to precede the sign below, since GetZodiacSign works from the person's data and not from
    // the bars.
    WriteWidgetsToPerson();
    if (mpZodiac) {
        // More than 24 of the 25 points left means that none is spent, and the sign is blanked.
        // From the first spent point on, it is worked out and also stored in the person's data.
        if (mnPointsLeft > 24) {
            mpZodiac->SetText(cRZString(""));
            mpZodiac->SetFlag(kGZWinHasToolTip, false);
        } else if (int16_t* data = PersonData()) {
            const int32_t sign = tova::GetZodiacSign(std::span<const int16_t>(data, tova::kPersonDataCount));
            data[kZodiacField] = static_cast<int16_t>(sign);
            mpZodiac->SetText(cRZString(("(" + std::string(tova::GetZodiacName(sign).c_str()) + ")").c_str()));
            mpZodiac->SetFlag(kGZWinHasToolTip, true);
        }
    }
    Invalidate();
}

void cWinDesignCharacter::DrawDecorations(cGZBuffer& buffer) {
    if (!mpPointsBar || mnPointsLeft <= 0) return;
    // Source and target rectangles have the same size, so the bar is cut off at the right and not
    // squeezed. The minimum keeps the source rectangle inside the picture.
    const int32_t w = std::min(mnPointsLeft * cWinPersonalityWidget::kPixelsPerPoint, mpPointsBar->Width());
    const int32_t h = mpPointsBar->Height();
    const int32_t x = mBufferArea.left + 117 + mnOffsetX, y = mBufferArea.top + 342 + mnOffsetY;
    buffer.Blit(*mpPointsBar, {0, 0, w, h}, {x, y, x + w, y + h}, &mBufferArea);
}
