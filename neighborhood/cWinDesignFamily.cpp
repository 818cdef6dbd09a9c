/*
 * Gathers people into a new family and either commits it or deletes them again. OnCommand takes
 * the clicks: a member button selects its slot, the other buttons go through Press, and
 * OpenCharacter runs the character dialog for a new or a selected member. mMembers holds GUIDs,
 * turned into table indexes when needed, and mnSelected is a position in that list;
 * RebuildMemberButtons fills the slots from both. Finish makes, names, fills and commits the
 * family before it tells mpBin, while GiveUp deletes the members. Once either has gone through,
 * mbEnded turns later calls away.
 */
#include "neighborhood/cWinDesignFamily.h"

#include "neighborhood/FamilyOperations.h"
#include "neighborhood/FamilyScreens.h"
#include "neighborhood/PersonTable.h"
#include "neighborhood/cPickFamilyPersonInfo.h"
#include "neighborhood/cWinDesignCharacter.h"
#include "ui/cGZWinMgrW95.h"
#include "ui/controls/cGZSystemButton.h"
#include "ui/controls/cGZWinTextEdit2.h"
#include "ui/graphics/cGZBuffer.h"
#include "ui/graphics/cIGZFont.h"

namespace {

using namespace family_screens;

constexpr int32_t kDesignFamilyBackground = 5022;
// The error shown when no family number is free.
constexpr int32_t kDesignFamilyFullText = 16;
constexpr int32_t kDesignFamilyFullCaption = 17;

struct DesignFamilyButtonEntry {
    int32_t picture;  // 0: a system button
    int32_t x, y;
    bool oneShot;
};

constexpr DesignFamilyButtonEntry kDesignFamilyButtons[cWinDesignFamily::kButtonCount] = {
    {5023, 593, 103, true}, {5024, 594, 208, false}, {5025, 594, 311, true}, {0, 200, 529, true}, {0, 600, 529, true}};

PersonTable* DesignFamilyPeople() {
    FamilyContext* context = GetFamilyContext();
    return context ? context->people : nullptr;
}

}  // namespace

// One info panel is shared by the member buttons, so it is pointed at this button's person each
// time it is asked for. The added reference goes with the returned pointer; the dialog's own lasts
// until its destructor.
cGZWin* cWinDesignFamPeopleBtn::CreateToolTip() {
    if (!mpPanel) return cGZWinBtn::CreateToolTip();
    mpPanel->SetPerson(mnPerson);
    mpPanel->AddRef();
    return mpPanel;
}

cWinDesignFamily::cWinDesignFamily() {
    mpPanel = new cPickFamilyPersonInfo();
    mpPanel->AddRef();
}

cWinDesignFamily::~cWinDesignFamily() {
    if (mpPanel) {
        // Destroyed as a window, then freed with the dialog's own reference.
        if (cGZWinMgrW95* mgr = GZWinMgr()) mgr->DestroyWin(mpPanel);
        mpPanel->Release();
    }
}

// Gives one index per member in the order of mMembers, so mnSelected fits both lists. Without a
// person table each entry is -1, and the length stays the same.
std::vector<int32_t> cWinDesignFamily::Members() const {
    std::vector<int32_t> out;
    PersonTable* people = DesignFamilyPeople();
    for (int32_t guid : mMembers) out.push_back(people ? people->IndexOfGuid(guid) : -1);
    return out;
}

std::string cWinDesignFamily::Text129(int32_t n) const { return Text(kSetDesignFamily, n); }

bool cWinDesignFamily::BuildChildren() {
    SetFlag(kGZWinNoFocus, true);
    LoadDialogBackground(kDesignFamilyBackground);
    if (!LoadTexts(kSetDesignFamily)) return false;
    mpPanel->Init();

    // Laid out when it joins the dialog: everything is set before.
    mpName = new cGZWinTextEdit2();
    mpName->SetOwner(this);
    mpName->SetFont(TextFont());
    mpName->SetMaxLength(kNameLength);
    mpName->SetLineMode(1);
    mpName->SetBlinkWhenEmpty(true);
    mpName->SetArea(274 + mnOffsetX, 50 + mnOffsetY, 529 + mnOffsetX, 75 + mnOffsetY);
    mpName->SetColors(MakeColor(236, 240, 250), MakeColor(0, 0, 0), MakeColor(70, 104, 180));
    mpName->SetTextColor(MakeColor(0, 0, 0));
    AddChild(mpName);
    mpName->Show();
    AddLabel(Text129(13), 274 - 20, 50);

    for (int32_t k = 0; k < kMaxMembers; ++k) {
        auto* button = new cWinDesignFamPeopleBtn();
        AddChild(button);
        button->SetOwner(this);
        button->SetFont(TextFont(), false);
        button->Init();
        button->SetReportDoubleClick(true);
        button->SetFlag(kGZWinNoFocus, true);
        button->SetFlag(kGZWinHasToolTip, true);
        button->SetFlag(kGZWinKeepsToolTip, true);
        button->SetPanel(mpPanel);
        // Four to a row: slot 5 is in column 1 of row 1, at x = 111 + 120 = 231 and y = 121 + 140
        // = 261 before the offsets.
        const int32_t x = 111 + 120 * (k % 4) + mnOffsetX, y = 121 + 140 * (k / 4) + mnOffsetY;
        button->SetArea(x, y, x + 85, y + 105);
        button->Hide();
        mMemberButtons[static_cast<size_t>(k)] = button;
    }
    for (int32_t i = 0; i < kButtonCount; ++i) {
        const DesignFamilyButtonEntry& e = kDesignFamilyButtons[i];
        cGZWinBtn* button = e.picture != 0 ? AddPictureButton(e.picture, e.x, e.y, Text129(i + 1))
                                           : AddSystemButton(e.x, e.y, Text129(i + 1));
        if (button && e.oneShot) button->SetOneShot(true);
        mButtons[static_cast<size_t>(i)] = button;
    }
    AddTitle(Text129(10));
    RebuildMemberButtons();
    if (cGZWinMgrW95* mgr = GZWinMgr()) mgr->SetFocus(mpName);
    return true;
}

cGZWin* cWinDesignFamily::FocusTarget() const { return mpName; }

void cWinDesignFamily::RebuildMemberButtons() {
    PersonTable* people = DesignFamilyPeople();
    for (int32_t k = 0; k < kMaxMembers; ++k) {
        cWinDesignFamPeopleBtn* button = mMemberButtons[static_cast<size_t>(k)];
        if (!button) continue;
        if (k >= static_cast<int32_t>(mMembers.size())) {
            button->SetPerson(-1);
            button->Hide();
            continue;
        }
        const int32_t person = people ? people->IndexOfGuid(mMembers[static_cast<size_t>(k)]) : -1;
        button->SetPerson(person);
        cGZBuffer* sheet = people ? people->GetPersonFaceImage(person) : nullptr;
        button->SetImageStrip(sheet, 4, 3);
        // Gives back the reference that came with the face picture, once the button has been
        // handed the strip.
        if (sheet) sheet->Release();
        const cRZRect a = button->GetArea();
        button->SetArea(a.left, a.top, a.left + 85, a.top + 105);
        button->SetImageOffset(15, 10);
        const std::string name = people ? people->GetPersonFullName(person).substr(0, 256) : "";
        button->SetText(cRZString(name.c_str()));
        button->SetCaptionWrapped(true);
        // Two lines at the button's foot, under the face.
        if (cIGZFont* font = button->GetFont())
            button->SetCaptionRect({0, 103 - 2 * font->GetLineHeight(), 85, 105});
        button->SetState(k == mnSelected ? 1 : 0);
        button->Show();
    }
    const bool named = mpName && HasVisibleName(mpName->GetBytes());
    // Add needs a free place and a visible name; Done needs at least one member and a visible
    // name. UpdateNameRule repeats both tests, so the two must be changed together.
    if (mButtons[kAdd]) mButtons[kAdd]->SetEnabled(mMembers.size() < kMaxMembers && named);
    if (mButtons[kDone]) mButtons[kDone]->SetEnabled(!mMembers.empty() && named);
    for (int32_t i : {kDelete, kEdit})
        if (mButtons[static_cast<size_t>(i)]) mButtons[static_cast<size_t>(i)]->SetEnabled(mnSelected >= 0);
    Invalidate();
}

// Does just the part of RebuildMemberButtons that depends on the name, so typing does not fetch
// the face pictures again.
void cWinDesignFamily::UpdateNameRule() {
    const bool named = mpName && HasVisibleName(mpName->GetBytes());
    if (mButtons[kAdd]) mButtons[kAdd]->SetEnabled(named && mMembers.size() < kMaxMembers);
    if (mButtons[kDone]) mButtons[kDone]->SetEnabled(named && !mMembers.empty());
}

void cWinDesignFamily::SelectSlot(int32_t slot) {
    if (slot < 0 || slot >= static_cast<int32_t>(mMembers.size())) return;
    // Releases the button selected before, so that one at most stays pressed. Choosing the same
    // slot again skips this and leaves it pressed.
    if (mnSelected >= 0 && mnSelected != slot && mMemberButtons[static_cast<size_t>(mnSelected)])
        mMemberButtons[static_cast<size_t>(mnSelected)]->SetState(0);
    mnSelected = slot;
    mMemberButtons[static_cast<size_t>(slot)]->SetState(1);
    for (int32_t i : {kDelete, kEdit})
        if (mButtons[static_cast<size_t>(i)]) mButtons[static_cast<size_t>(i)]->SetEnabled(true);
}

void cWinDesignFamily::OpenCharacter(int32_t person) {
    // A negative person asks for a new one. Adding and editing have separate guards, and the
    // reference makes the last line clear the one that was set. A second request of the same kind
    // is dropped while the first dialog is open.
    bool& guard = person < 0 ? mbOpeningNew : mbOpeningEdit;
    if (guard) return;
    guard = true;
    auto* dialog = new cWinDesignCharacter();
    if (person >= 0) dialog->SetPerson(person, false);
    dialog->SetDialogOwner(this);
    dialog->SetFamilyName(mpName ? mpName->GetBytes() : "");
    if (mpName) mpName->Hide();
    const bool ran = RunChildDialog(dialog);
    if (mpName) {
        mpName->Show();
        if (cGZWinMgrW95* mgr = GZWinMgr()) mgr->SetFocus(mpName);
    }
    // Only an edit needs this: a new person arrives through OnCommand with kCodeNewPerson, which
    // adds the member and rebuilds the slots itself.
    if (ran && person >= 0) RebuildMemberButtons();
    const int32_t button = person < 0 ? kAdd : kEdit;
    if (mButtons[static_cast<size_t>(button)]) mButtons[static_cast<size_t>(button)]->SetOneShot(true);
    guard = false;
}

void cWinDesignFamily::Press(int32_t button) {
    switch (button) {
        case kAdd:
            if (mMembers.size() < kMaxMembers) OpenCharacter(-1);
            break;
        case kDelete:
            if (mnSelected < 0) break;
            if (Box(Text129(7), Text129(6), kBoxYesNo) == kYes) {
                // The index is looked up while the GUID is still in the list. The selection is
                // cleared afterwards because later members move down a place: once slot 1 is
                // erased, the old slot 2 is slot 1.
                DeletePerson(Members()[static_cast<size_t>(mnSelected)]);
                mMembers.erase(mMembers.begin() + mnSelected);
                mnSelected = -1;
                RebuildMemberButtons();
            }
            break;
        case kEdit:
            if (mnSelected >= 0) OpenCharacter(Members()[static_cast<size_t>(mnSelected)]);
            break;
        case kDone: Finish(); break;
        case kCancel: GiveUp(); break;
        default: break;
    }
}

void cWinDesignFamily::Finish() {
    if (mbEnded || mMembers.empty()) return;
    if (Box(Text129(15), Text129(14), kBoxConfirm) != kConfirm) {
        mButtons[kDone]->SetOneShot(true);
        return;
    }
    const int32_t family = MakeNewFamily();
    if (family < 0) {
        // No family number is free: the members stay with the dialog.
        Box(Text129(kDesignFamilyFullText), Text129(kDesignFamilyFullCaption), kBoxOk);
        mButtons[kDone]->SetOneShot(true);
        return;
    }
    // Name and members go in before CommitFamily, and mpBin is told last, so it hears of a family
    // that is already complete.
    SetFamilyName(family, mpName ? mpName->GetBytes() : kUnnamedFamily);
    for (int32_t person : Members()) AddFamilyMember(family, person);
    CommitFamily(family);
    mnMadeFamily = family;
    mbEnded = true;
    cGZWinMgrW95* mgr = GZWinMgr();
    if (mpBin && (!mgr || mgr->IsWin(mpBin))) mpBin->OnCommand(kCodeFamilyMade, family);
    Close();
}

void cWinDesignFamily::GiveUp() {
    if (mbEnded) return;
    // Up to three members are given up without a question; from four on, the player has to
    // confirm.
    if (mMembers.size() > 3 && Box(Text129(9), Text129(8), kBoxConfirm) != kConfirm) {
        if (mButtons[kCancel]) mButtons[kCancel]->SetOneShot(true);
        return;
    }
    PersonTable* people = DesignFamilyPeople();
    // Each index is looked up just before its own deletion and not taken from one list made by
    // Members(), so the loop does not depend on indexes staying put while people are deleted.
    for (int32_t guid : mMembers) DeletePerson(people ? people->IndexOfGuid(guid) : -1);
    mMembers.clear();
    CommitFamily(-1);
    mbEnded = true;
    Close();
}

bool cWinDesignFamily::OnCommand(intptr_t code, intptr_t source) {
    if (code == cGZWinTextEdit2::kCodeChanged) {
        UpdateNameRule();
        return true;
    }
    if (code == cGZWinTextEdit2::kCodeEscape) {
        Press(kCancel);
        return true;
    }
    if (code == cWinDesignCharacter::kCodeNewPerson) {
        PersonTable* people = DesignFamilyPeople();
        // Here source is a table index, not a window pointer as it is for clicks. A GUID of 0
        // counts as nobody and is not added, nor is anyone once the family is full.
        const int32_t guid = people ? people->GuidAt(static_cast<int32_t>(source)) : 0;
        if (guid != 0 && mMembers.size() < kMaxMembers) mMembers.push_back(guid);
        RebuildMemberButtons();
        return true;
    }
    if (code != kCodeClick && code != 26) return false;
    for (int32_t k = 0; k < kMaxMembers; ++k)
        if (source != 0 && source == reinterpret_cast<intptr_t>(mMemberButtons[static_cast<size_t>(k)])) {
            SelectSlot(k);
            // The slot was selected on the line above, so Edit opens the person of this very
            // button.
            if (code == 26) Press(kEdit);
            return true;
        }
    for (int32_t i = 0; i < kButtonCount; ++i)
        if (source != 0 && source == reinterpret_cast<intptr_t>(mButtons[static_cast<size_t>(i)])) {
            Press(i);
            return true;
        }
    // A click from an unknown source still counts as handled; code 26 from one does not.
    return code == kCodeClick;
}

bool cWinDesignFamily::OnKeyDown(uint32_t key, uint32_t modifiers) {
    // Escape is cancel: members are never left without a family.
    if (key == kKeyEscape) {
        Press(kCancel);
        return true;
    }
    return cGZWin::OnKeyDown(key, modifiers);
}

bool cWinDesignFamily::OnFocusGained(cGZWin*) {
    if (mpName)
        if (cGZWinMgrW95* mgr = GZWinMgr()) mgr->SetFocus(mpName);
    return true;
}

bool cWinDesignFamily::Shutdown() {
    // RebuildMemberButtons and UpdateNameRule test these pointers before use, so a late call finds
    // nothing to change. mpPanel is left alone here, because the destructor destroys and releases
    // it.
    mButtons.fill(nullptr);
    mMemberButtons.fill(nullptr);
    mpName = nullptr;
    return cWinFamilyDialog::Shutdown();
}
