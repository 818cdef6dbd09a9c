/*
 * Builds and runs the console's help dialog. cGZCheatHelpView fills the list and the usage text,
 * initialising the dialog on first need, and runs it over the root window. Selecting a row makes
 * OnCommand look up its usage in the command manager. The OK button, Enter and a double click all
 * go through Ok, which records the choice and ends the dialog; EndModal then passes the text to
 * the console line.
 */
#include "ui/controls/cGZCheatHelpDlg.h"

#include <algorithm>

#include "framework/cGZFrameWork.h"
#include "platform/WindowMessages.h"
#include "ui/cGZWinMgrW95.h"
#include "ui/controls/cGZSystemButton.h"
#include "ui/controls/cGZWinText.h"
#include "ui/controls/cGZWinTextList.h"
#include "ui/controls/cIGZWinCtrlMgr.h"
#include "ui/graphics/cGZBuffer.h"
#include "ui/graphics/cIGZFont.h"

namespace {

constexpr int32_t kEdge = 10;
constexpr int32_t kListWidth = 250;
constexpr int32_t kButtonTop = 250;
constexpr int32_t kOkLeft = 40, kCancelLeft = 180;
constexpr int32_t kUsageLeft = 270, kUsageWidth = 340, kUsageHeight = 210;
// The message-box labels of the two buttons, used as their command values.
constexpr intptr_t kOkId = 3, kCancelId = 1;

}  // namespace

bool cGZCheatHelpDlg::Init() {
    const bool result = cGZWinDlg::Init();
    // The list marks the children as built, so a repeated Init stops here instead of adding a
    // second set.
    if (mpList) return result;
    cGZWin::SetArea(kLeft, kTop, kLeft + kWidth, kTop + kHeight);
    cIGZWinCtrlMgr* ctrl = GetWinCtrlMgr();
    cIGZFont* font = ctrl->GetFont(cIGZWinCtrlMgr::kFontLabel);
    mpList = new cGZWinTextList;
    mpList->SetFont(font);
    // As many whole rows as fit above the buttons.
    const int32_t rowHeight = mpList->GetItemHeight() > 0 ? mpList->GetItemHeight() : 1;
    // The space is 250 - 2 * 10 = 230 pixels, so rows 16 high give 14; a very tall font still
    // leaves one row.
    mpList->SetVisibleRows(std::max(1, (kButtonTop - 2 * kEdge) / rowHeight));
    // The rows' captions are dark: the list is light under them.
    mpList->SetFillColor(MakeColor(255, 255, 255));
    // The chosen command: white on a dark blue bar, as the pop-up menus show
    // the row under the pointer.
    const uint32_t captions[4] = {MakeColor(0, 0, 0), MakeColor(255, 255, 255), MakeColor(0, 0, 0),
                                  MakeColor(120, 120, 120)};
    mpList->SetSelectionColours(MakeColor(40, 70, 150), captions);
    mpList->SetArea(kEdge, kEdge, kEdge + kListWidth, kButtonTop - kEdge);
    AddChild(mpList);
    mpUsage = ctrl->CreateText(0, cRZString("<unknown>"));
    mpUsage->SetTextFlag(cGZWinText::kFlagWrap, true);
    mpUsage->SetAlignment(0);
    mpUsage->SetArea(kUsageLeft, kEdge, kUsageLeft + kUsageWidth, kEdge + kUsageHeight);
    AddChild(mpUsage);
    mpOk = ctrl->CreateSystemButton(kOkId, GetButtonLabel(static_cast<int>(kOkId)));
    mpOk->SetArea(kOkLeft, kButtonTop, kOkLeft + mpOk->Width(), kButtonTop + mpOk->Height());
    AddChild(mpOk);
    mpCancel = ctrl->CreateSystemButton(kCancelId, GetButtonLabel(static_cast<int>(kCancelId)));
    mpCancel->SetArea(kCancelLeft, kButtonTop, kCancelLeft + mpCancel->Width(), kButtonTop + mpCancel->Height());
    AddChild(mpCancel);
    // A fill colour that is already non-zero is kept.
    if (mnFillColor == 0) mnFillColor = MakeColor(188, 188, 188);
    return result;
}

bool cGZCheatHelpDlg::Draw(bool) {
    cGZBuffer* buffer = GetDrawBuffer();
    if (!buffer) return false;
    buffer->FillRect(mnFillColor, mBufferArea);
    buffer->FrameRect(mBufferArea, MakeColor(255, 255, 255), 1);
    return true;
}

void cGZCheatHelpDlg::Ok() {
    const int32_t row = mpList ? mpList->GetSelection() : -1;
    mChosen = row >= 0 ? mpList->GetItemText(row) + " " : cRZString("");
    // This must be set before the run ends, because EndModal reads it to tell OK from Cancel.
    mbChosen = true;
    EndDialog(kResult);
}

void cGZCheatHelpDlg::BeginModal() {
    // Each run starts with nothing chosen, so one ended by Cancel passes no text on.
    mbChosen = false;
    cGZWinDlg::BeginModal();
}

void cGZCheatHelpDlg::EndModal() {
    cGZWinDlg::EndModal();
    // The flag is tested rather than the text: OK with no row selected still sends an empty
    // string, while Cancel sends nothing.
    if (mbChosen && mConsoleLine) mConsoleLine(mChosen);
    mbChosen = false;
}

bool cGZCheatHelpDlg::OnCommand(intptr_t code, intptr_t source) {
    if (code == cGZWinTextList::kCodeSelection) {
        // The selected command's usage text.
        const cRZString* name = source >= 0 ? mCommands.GetHelpRowName(static_cast<std::size_t>(source)) : nullptr;
        const cRZString* usage = name ? mCommands.GetUsage(*name) : nullptr;
        mpUsage->SetText(usage ? *usage : cRZString(""));
        return true;
    }
    if (code == cGZWinTextList::kCodeDoubleClick && source >= 0) {
        Ok();
        return true;
    }
    // For code 1 source is instead the sending button's pointer, so it is compared with each
    // button; other senders fall through to the base class.
    if (code == 1 && mpOk && source == reinterpret_cast<intptr_t>(mpOk)) {
        Ok();
        return true;
    }
    if (code == 1 && mpCancel && source == reinterpret_cast<intptr_t>(mpCancel)) {
        EndDialog(kResult);
        return true;
    }
    return cGZWinDlg::OnCommand(code, source);
}

bool cGZCheatHelpDlg::OnKeyDown(uint32_t key, uint32_t modifiers) {
    // Enter and Escape are tested before the list gets the key, so they end the dialog whichever
    // row is selected.
    if (key == platform::kVkReturn) {
        Ok();
        return true;
    }
    if (key == platform::kVkEscape) {
        EndDialog(kResult);
        return true;
    }
    // A key the list does not use comes back into this method while mbListKey is set, and that
    // nested call goes on to cGZWinDlg. Without the flag the list and the dialog would pass the
    // key to each other without end.
    if (mpList && !mbListKey) {
        mbListKey = true;
        const bool taken = mpList->OnKeyDown(key, modifiers);
        mbListKey = false;
        return taken;
    }
    return cGZWinDlg::OnKeyDown(key, modifiers);
}

void cGZCheatHelpView::Show() {
    // The list pointer is null until Init has built the children. The methods that touch the list
    // or the usage text call Show first for that reason.
    if (!mDialog.GetList()) mDialog.Init();
}

void cGZCheatHelpView::ClearList() {
    Show();
    mDialog.GetList()->RemoveAll();
}

void cGZCheatHelpView::AddRow(const cRZString& name) {
    Show();
    // Inserting at the current count appends. OnCommand later looks names up by row index, so rows
    // must be added in the command manager's own order.
    mDialog.GetList()->InsertItem(mDialog.GetList()->GetCount(), name);
}

void cGZCheatHelpView::SelectRow(std::size_t row) {
    Show();
    mDialog.GetList()->SetSelection(static_cast<int32_t>(row));
}

void cGZCheatHelpView::SetUsageText(const cRZString& text) {
    Show();
    mDialog.GetUsage()->SetText(text);
}

void cGZCheatHelpView::RunModal() {
    // Without a window manager no dialog runs and the call returns at once.
    if (cGZWinMgrW95* mgr = GZWinMgr()) mgr->DoModal(mgr->GetRootWin(), &mDialog);
}
