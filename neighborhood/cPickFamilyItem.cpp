/*
 * Builds and paints one row of the family bin, with a child button for each face. SetFamily sets
 * the row up if needed, reads the family's records and hands each face button its person and
 * picture. Clicks on a face are passed up as if the row had been clicked. The row pictures and the
 * personality panel are shared through one static record whose counts decide when they are freed.
 */
#include "neighborhood/cPickFamilyItem.h"

#include "framework/cGZFrameWork.h"
#include "framework/cRZLanguageManager.h"
#include "neighborhood/FamilyOperations.h"
#include "neighborhood/MoneyText.h"
#include "neighborhood/FamilyScreens.h"
#include "neighborhood/PersonTable.h"
#include "neighborhood/cPickFamilyPersonInfo.h"
#include "ui/GZMessageTypes.h"
#include "ui/cGZWinMgrW95.h"
#include "ui/controls/cIGZWinCtrlMgr.h"
#include "ui/graphics/ResourceImages.h"
#include "ui/graphics/cGZBuffer.h"
#include "ui/graphics/cIGZFont.h"

namespace {

// The row and Shift pictures, shared by the live entries.
struct PickFamilyItemShared {
    // Loaded by the first entry that needs them and released when `entries` falls to 0. The panel
    // has a count of its own, `members`, because it belongs to the face buttons and not to the
    // rows.
    cGZBuffer* row = nullptr;
    cGZBuffer* shift = nullptr;
    int32_t entries = 0;
    cPickFamilyPersonInfo* panel = nullptr;
    int32_t members = 0;
};

// Built on first use, so constructors and destructors can count here without depending on the
// start-up order of other files.
PickFamilyItemShared& PickFamilyShared() {
    static PickFamilyItemShared shared;
    return shared;
}

PersonTable* PickFamilyPeople() {
    FamilyContext* context = GetFamilyContext();
    return context ? context->people : nullptr;
}

}  // namespace

cPickFamilyPersonInfo* cPickFamilyItemMember::SharedPanel() { return PickFamilyShared().panel; }

cPickFamilyItemMember::cPickFamilyItemMember() { ++PickFamilyShared().members; }

cPickFamilyItemMember::~cPickFamilyItemMember() {
    PickFamilyItemShared& shared = PickFamilyShared();
    // The last face button to go takes the panel with it. The pointer is cleared so that a later
    // button makes a new panel instead of using the freed one.
    if (--shared.members == 0 && shared.panel) {
        // Destroyed as a window, then freed with the members' reference.
        if (cGZWinMgrW95* mgr = GZWinMgr()) mgr->DestroyWin(shared.panel);
        shared.panel->Release();
        shared.panel = nullptr;
    }
}

bool cPickFamilyItemMember::Init() {
    if (!cGZWinBtn::Init()) return false;
    SetSounds(nullptr, nullptr, nullptr, nullptr);
    return true;
}

void cPickFamilyItemMember::UpdateFrameColumn() {
    // Column 2 shows while the button is pressed or set, or the pointer is on it; otherwise column
    // 0 shows.
    SetFrameColumn(GetState() != 0 || IsPointerInside() ? 2 : 0);
}

void cPickFamilyItemMember::SetPerson(int32_t index) {
    mnPerson = index;
    SetFlag(kGZWinHasToolTip, true);
    SetFlag(kGZWinKeepsToolTip, true);
}

// One panel serves all the faces and is pointed at this button's person before each showing. The
// AddRef at creation is the shared record's own reference, and the one before the return goes with
// the result to the caller.
cGZWin* cPickFamilyItemMember::CreateToolTip() {
    PickFamilyItemShared& shared = PickFamilyShared();
    if (!shared.panel) {
        shared.panel = new cPickFamilyPersonInfo();
        shared.panel->AddRef();
        shared.panel->Init();
    }
    shared.panel->SetPerson(mnPerson);
    shared.panel->AddRef();
    return shared.panel;
}

cGZBuffer* cPickFamilyItem::RowPicture() { return PickFamilyShared().row; }

cPickFamilyItem::cPickFamilyItem() { ++PickFamilyShared().entries; }

cPickFamilyItem::~cPickFamilyItem() {
    PickFamilyItemShared& shared = PickFamilyShared();
    // Other live entries still draw with these pictures, so only the last one lets them go.
    if (--shared.entries > 0) return;
    for (cGZBuffer** image : {&shared.row, &shared.shift})
        if (*image) {
            (*image)->Release();
            *image = nullptr;
        }
}

bool cPickFamilyItem::Init() {
    // SetFamily also calls Init on a row that is not set up, so a second call must not create the
    // face buttons again.
    if (TestFlag(kGZWinInitialised)) return true;
    if (!cGZWinBtn::Init()) return false;
    PickFamilyItemShared& shared = PickFamilyShared();
    if (!shared.row) LoadImageByResID(kRowPictureId, shared.row, 0);
    // The key as the input being handled holds it (the click that opens the
    // bin), not the device's live state, which a drain of queued events may
    // already have moved past.
    const cGZWinMgrW95* mgr = GZWinMgr();
    const bool shift = mgr && (mgr->GetEventModifiers() & kGZModShift) != 0;
    // The Shift picture is loaded only when it is first wanted. Magenta (255, 0, 255) is set as
    // its colour key.
    if (shift && !shared.shift && LoadImageByResID(kShiftPictureId, shared.shift, 0) && shared.shift)
        shared.shift->SetColorKey(shared.shift->MakeColor(255, 0, 255));
    mbShiftPicture = shift;
    const int32_t width = shared.row ? shared.row->Width() : kDefaultWidth;
    // The picture holds three row states one above the other, so a row is a third of its height: a
    // picture 225 high gives rows of 75.
    mnHeight = shared.row ? shared.row->Height() / 3 : kDefaultHeight;
    if (shared.row) SetImageStrip(shared.row, 1, 3);
    SetArea(GetArea().left, GetArea().top, GetArea().left + width, GetArea().top + mnHeight);
    SetReportDoubleClick(true);
    for (int32_t k = 0; k < kMaxMembers; ++k) {
        auto* member = new cPickFamilyItemMember();
        AddChild(member);
        member->SetOwner(this);
        member->Init();
        member->SetReportDoubleClick(true);
        // Faces are 45 wide and start 48 apart, so the eighth lies from 446 to 491 and ends before
        // the worth text at 526.
        const int32_t x = 110 + 48 * k, y = 14;
        member->SetArea(x, y, x + 45, y + 45);
        member->Hide();
        mMemberButtons[static_cast<size_t>(k)] = member;
    }
    return true;
}

void cPickFamilyItem::SetFamily(int32_t family) {
    // The face buttons are created in Init, and the loop below uses their pointers unchecked, so
    // the row has to be set up first.
    if (!TestFlag(kGZWinInitialised)) Init();
    mnFamily = family;
    mMembers.clear();
    if (family == -1) return;
    if (!::GetFamilyInfo(family, mInfo)) mInfo.name = kUnknownName;
    GetFamilyMembers(family, mMembers);
    mWorth = MoneyText(mInfo.worth);
    mFriends = std::to_string(mInfo.friendCount);
    SetText(cRZString(mInfo.name.c_str()));
    PersonTable* people = PickFamilyPeople();
    for (int32_t k = 0; k < kMaxMembers; ++k) {
        cPickFamilyItemMember* button = mMemberButtons[static_cast<size_t>(k)];
        // Buttons beyond the number of members are hidden. Members past the eighth have no button,
        // though they stay in mMembers.
        if (k >= static_cast<int32_t>(mMembers.size())) {
            button->Hide();
            continue;
        }
        button->SetPerson(mMembers[static_cast<size_t>(k)]);
        cGZBuffer* sheet = people ? people->GetPersonFaceImage(mMembers[static_cast<size_t>(k)]) : nullptr;
        if (sheet) {
            // The width tells how many columns the sheet has: 270 is not divisible by 4 and is cut
            // into 6 frames of 45, while 180 is cut into 4.
            button->SetImageStrip(sheet, sheet->Width() % 4 != 0 ? 6 : 4, 3);
            // Gives back the reference that came with the sheet once the button has been handed
            // it.
            sheet->Release();
        }
        const cRZRect a = button->GetArea();
        // The button takes the full height of the row and the face is moved down inside it. For a
        // row of 75 the offset is (75 - 45) / 2 - 5 = 10.
        button->SetArea(a.left, 0, a.left + 45, mnHeight);
        button->SetImageOffset(0, (mnHeight - 45) / 2 - 5);
        button->Show();
    }
    Invalidate();
}

void cPickFamilyItem::SetSelected(bool on) {
    mbSelected = on;
    SetState(on ? 1 : 0);
    // The faces are enabled only while their row is selected. The second limit matters because
    // mMembers can be longer than the button array.
    for (size_t k = 0; k < mMembers.size() && k < mMemberButtons.size(); ++k)
        mMemberButtons[k]->SetFlag(kGZWinEnabled, on);
    UpdateFrameColumn();
    Invalidate();
}

void cPickFamilyItem::UpdateFrameColumn() {
    SetFrameColumn(0);
    // Selection comes before the pointer, so a selected row keeps picture row 2 even while the
    // pointer is on it.
    SetFrameRow(mbSelected ? 2 : IsPointerInside() ? 1 : 0);
}

bool cPickFamilyItem::OnCommand(intptr_t code, intptr_t source) {
    // The source must be non-zero because button slots are null until Init has run. The owner is
    // given the row as the source, not the face, since it looks for rows.
    for (cPickFamilyItemMember* member : mMemberButtons)
        if (source != 0 && source == reinterpret_cast<intptr_t>(member)) {
            // A face belongs to its row: a click selects the row, a double click moves it in.
            if (cGZWin* owner = GetOwner())
                owner->OnCommand(code == kCodeDoubleClick ? kCodeDoubleClick : kCodeClick, reinterpret_cast<intptr_t>(this));
            return true;
        }
    if (code == kCodeDoubleClick)
        if (cGZWin* owner = GetOwner()) return owner->OnCommand(kCodeDoubleClick, reinterpret_cast<intptr_t>(this));
    return cGZWinBtn::OnCommand(code, source);
}

bool cPickFamilyItem::Draw(bool force) {
    const bool drawn = cGZWinBtn::Draw(force);
    cGZBuffer* buffer = GetDrawBuffer();
    cIGZFont* font = GetWinCtrlMgr()->GetFont(cIGZWinCtrlMgr::kFontLabel);
    // If the buffer cannot be locked, the button picture may stand without its text; the result is
    // that of the base class.
    if (!buffer || !font || !buffer->Lock(cGZBuffer::kLockBlit)) return drawn;
    const cRZRect& area = mBufferArea;
    // The name sits 4 lower for ids 15, 17, 18 and 20, which WebLanguageFor maps to Japanese, the
    // two Chinese rows and Korean.
    const int32_t nameY = family_screens::Host() && (family_screens::Host()->language == 15 ||
                                                     family_screens::Host()->language == 17 ||
                                                     family_screens::Host()->language == 18 ||
                                                     family_screens::Host()->language == 20)
                              ? 4
                              : 0;
    auto draw = [&](const std::string& text, int32_t x, int32_t y, bool right) {
        const auto length = static_cast<int32_t>(text.size());
        const int32_t left = right ? x - font->GetTextWidth(text.c_str(), length) : x;
        font->DrawText(*buffer, area.left + left, area.top + y, text.c_str(), length, &area, 0, 0);
    };
    draw(mInfo.name, 20, nameY, false);
    draw(mWorth, 526, 21, false);
    draw(mFriends, 620, 21, false);
    if (mbShiftPicture && PickFamilyShared().shift) {
        cGZBuffer& shift = *PickFamilyShared().shift;
        const int32_t x = area.left + 657, y = area.top + 19;
        buffer->Blit(shift, {0, 0, shift.Width(), shift.Height()}, {x, y, x + shift.Width(), y + shift.Height()}, &area);
    }
    // Has to match the Lock above, so a new early return between the two must unlock first.
    buffer->Unlock(cGZBuffer::kLockBlit);
    return drawn;
}
