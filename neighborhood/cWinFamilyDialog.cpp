/*
 * Builds and runs the parts that the family dialogs have in common. A dialog first loads its
 * background, which fixes the offsets that centre the picture in the window; the helpers for
 * buttons, title and labels add those offsets to the coordinates they are given, so they have to
 * run after it. Init and Shutdown keep the list of open dialogs in step with the window's life.
 * One dialog can run another in its own rectangle, and it hides until the other has ended.
 */
#include "neighborhood/cWinFamilyDialog.h"

#include <algorithm>

#include "neighborhood/FamilyScreenServices.h"
#include "neighborhood/FamilyScreens.h"
#include "ui/cGZWinMgrW95.h"
#include "ui/controls/cGZSystemButton.h"
#include "ui/controls/cGZWinText.h"
#include "ui/controls/cIGZWinCtrlMgr.h"
#include "ui/graphics/cGZBuffer.h"
#include "ui/graphics/cIGZFont.h"

// Shutdown removes the dialog too; this call covers one deleted without a Shutdown, so that the
// list keeps no pointer to a dead dialog.
cWinFamilyDialog::~cWinFamilyDialog() { family_screens::RemoveOpenDialog(this); }

bool cWinFamilyDialog::Init() {
    // Read before the base Init can set the flag: a repeated Init then does not list the dialog
    // twice, and one whose base Init fails is not listed at all.
    const bool first = !TestFlag(kGZWinInitialised);
    if (!windows::cWinGame::Init()) return false;
    if (first) family_screens::AddOpenDialog(this);
    return true;
}

bool cWinFamilyDialog::Shutdown() {
    family_screens::RemoveOpenDialog(this);
    return windows::cWinGame::Shutdown();
}

void cWinFamilyDialog::BeginModal() {
    windows::cWinGame::BeginModal();
    // The focus is set after the base has begun the modal run, so the dialog's own choice comes
    // last; a null target leaves the focus as the base left it.
    if (cGZWin* target = FocusTarget())
        if (cGZWinMgrW95* mgr = GZWinMgr()) mgr->SetFocus(target);
}

cIGZFont* cWinFamilyDialog::LabelFont() { return GetWinCtrlMgr()->GetFont(cIGZWinCtrlMgr::kFontLabel); }
cIGZFont* cWinFamilyDialog::TextFont() { return GetWinCtrlMgr()->GetFont(cIGZWinCtrlMgr::kFontDialog); }

uint32_t cWinFamilyDialog::DialogColour() const { return MakeColor(24, 40, 96); }

bool cWinFamilyDialog::LoadDialogBackground(int32_t id) {
    mpDialogBackground = LoadPicture(id);
    if (!mpDialogBackground) return false;
    // A window 800 wide with a picture 640 wide gives an offset of 80; a picture larger than the
    // window gives 0, not a negative offset.
    mnOffsetX = std::max(0, (Width() - mpDialogBackground->Width()) / 2);
    mnOffsetY = std::max(0, (Height() - mpDialogBackground->Height()) / 2);
    return true;
}

cGZWinBtn* cWinFamilyDialog::AddPictureButton(int32_t picture, int32_t x, int32_t y, const std::string& tip) {
    cGZBuffer* strip = LoadPicture(picture, true);
    auto* button = new cGZWinBtn();
    button->SetImageStrip(strip, 4, 1);
    // One frame is a quarter of the strip, so a strip 160 wide makes a button 40 wide; without a
    // strip the button is still made, 40 by 40.
    const int32_t w = strip ? strip->Width() / 4 : 40, h = strip ? strip->Height() : 40;
    AddChild(button);
    button->SetOwner(this);
    button->Init();
    button->SetArea(x + mnOffsetX, y + mnOffsetY, x + mnOffsetX + w, y + mnOffsetY + h);
    button->SetSaveBackground(true);
    // Without the focus a click on the button leaves the keys with the field that has them.
    button->SetFlag(kGZWinNoFocus, true);
    if (!tip.empty()) button->SetToolTipText(cRZString(tip.c_str()));
    button->Show();
    return button;
}

cGZSystemButton* cWinFamilyDialog::AddSystemButton(int32_t x, int32_t y, const std::string& caption) {
    cGZSystemButton* button = GetWinCtrlMgr()->CreateSystemButton(1, cRZString(caption.c_str()));
    if (!button) return nullptr;
    if (cGZBuffer* strip = LoadPicture(kSystemButtonPictureId, true)) button->SetStrip(strip);
    AddChild(button);
    button->SetOwner(this);
    button->Init();
    const int32_t h = std::max<int32_t>(button->Height(), 24);
    // x is the button's middle: with no offset, x = 400 gives a button from 300 to 500.
    const int32_t left = x + mnOffsetX - kSystemButtonWidth / 2, top = y + mnOffsetY;
    button->SetArea(left, top, left + kSystemButtonWidth, top + h);
    button->SetFlag(kGZWinNoFocus, true);
    button->Show();
    return button;
}

cGZWinText* cWinFamilyDialog::AddTitle(const std::string& text) {
    cGZWinText* title = GetWinCtrlMgr()->CreateText(0, cRZString(text.c_str()));
    if (!title) return nullptr;
    AddChild(title);
    title->SetFont(LabelFont());
    title->Init();
    // A whole line inside the text's margins: the letters' feet are not cut.
    const int32_t line = LabelFont() ? LabelFont()->GetLineHeight() : 14;
    title->SetMargins(0, 0);
    // The title spans the whole window, so it takes the vertical offset but not the horizontal
    // one.
    title->SetArea(0, mnOffsetY + 6, Width(), mnOffsetY + 6 + line);
    title->SetAlignment(2);
    title->SetText(cRZString(text.c_str()));
    title->Show();
    return title;
}

cGZWinText* cWinFamilyDialog::AddLabel(const std::string& text, int32_t right, int32_t y, bool centred) {
    cGZWinText* label = GetWinCtrlMgr()->CreateText(0, cRZString(text.c_str()));
    if (!label) return nullptr;
    AddChild(label);
    label->SetFont(LabelFont());
    label->Init();
    cIGZFont* font = LabelFont();
    const int32_t w = font ? font->GetTextWidth(text.c_str(), static_cast<int32_t>(text.size())) + 4 : 100;
    const int32_t h = font ? font->GetLineHeight() : 14;
    // For a text 80 wide and right = 300, the label starts at 220, or at 260 when centred.
    const int32_t left = (centred ? right - w / 2 : right - w) + mnOffsetX;
    label->SetArea(left, y + mnOffsetY, left + w, y + mnOffsetY + h);
    label->SetText(cRZString(text.c_str()));
    label->Show();
    return label;
}

bool cWinFamilyDialog::Draw(bool) {
    cGZBuffer* buffer = GetDrawBuffer();
    if (!buffer || !buffer->Lock(cGZBuffer::kLockBlit)) return false;
    const cRZRect& area = mBufferArea;
    // The fill is skipped when both offsets are zero, as the picture is then taken to fill the
    // window.
    if (!mpDialogBackground || mnOffsetX != 0 || mnOffsetY != 0) buffer->FillRect(DialogColour(), area, &area);
    if (mpDialogBackground) {
        const int32_t w = mpDialogBackground->Width(), h = mpDialogBackground->Height();
        const int32_t x = area.left + mnOffsetX, y = area.top + mnOffsetY;
        buffer->Blit(*mpDialogBackground, {0, 0, w, h}, {x, y, x + w, y + h}, &area);
    }
    // Runs with the buffer still locked and after the background, so that decorations lie over the
    // picture.
    DrawDecorations(*buffer);
    buffer->Unlock(cGZBuffer::kLockBlit);
    return true;
}

// Takes ownership of the dialog: it is gone on return, even when its Init failed, so the caller
// must not use the pointer afterwards.
bool cWinFamilyDialog::RunChildDialog(cWinFamilyDialog* dialog) {
    const cRZRect area = GetScreenArea();
    dialog->SetArea(area.left, area.top, area.right, area.bottom);
    Hide();
    const bool ready = dialog->Init();
    if (ready) family_screens::RunModal(dialog);
    cGZWinMgrW95* mgr = GZWinMgr();
    // When there is no manager, or it does not destroy the dialog, the dialog is shut down and
    // deleted here.
    if (!mgr || !mgr->DestroyWin(dialog)) {
        dialog->Shutdown();
        delete dialog;
    }
    Show();
    if (mgr) {
        mgr->SetFocus(this);
        // Input still waiting from the other dialog's run is dropped, so that it does not act on
        // this one.
        mgr->FlushInput();
    }
    return ready;
}
