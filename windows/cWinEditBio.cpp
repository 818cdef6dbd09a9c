/*
 * Runs a modal dialog for editing one person's description. Init loads the two pictures, sizes the
 * dialog round the text area picture and places the edit and the buttons on it. Button clicks and
 * the edit's cancel code arrive in OnCommand and Escape in OnKeyDown; each way out goes through
 * End, and only OK writes the text back first. The pictures are released in Shutdown, which the
 * destructor also runs.
 */
#include "windows/cWinEditBio.h"

#include <algorithm>

#include "framework/cGZFrameWork.h"
#include "ui/GZMessageTypes.h"
#include "ui/cGZWinMgrW95.h"
#include "ui/controls/cGZSystemButton.h"
#include "ui/controls/cGZWinTextEdit2.h"
#include "ui/controls/cIGZWinCtrlMgr.h"
#include "ui/graphics/cGZBuffer.h"
#include "ui/graphics/cIGZFont.h"
#include "windows/PeopleResources.h"
#include "windows/iPeoplePanelHost.h"

namespace windows {

namespace {

constexpr uint32_t kEditBioKeyEscape = 27;
constexpr uint32_t kEditBioTextColour = 0xFFFFFF;

// Its answers in the language's own box words (3 OK, 1 Cancel).
cGZWinBtn* MakeEditBioButton(intptr_t value) {
    const cRZString& label = GetButtonLabel(static_cast<int>(value));
    // A plain button of fixed size stands in when there is no control manager or it returns no
    // button, so the caller gets a button either way.
    if (cIGZWinCtrlMgr* controls = GetWinCtrlMgr())
        if (cGZWinBtn* button = controls->CreateSystemButton(value, label)) return button;
    auto* button = new cGZWinBtn;
    button->SetArea(0, 0, 100, 24);
    button->SetText(label);
    return button;
}

}  // namespace

cWinEditBio::cWinEditBio(iPeoplePanelHost& people, int32_t person) : mPeople(people), mnPerson(person) {}

// The class is named in the call because virtual dispatch in a destructor reaches no further than
// this class anyway.
cWinEditBio::~cWinEditBio() { cWinEditBio::Shutdown(); }

bool cWinEditBio::Init() {
    // The children are built once; a later Init only runs the base.
    if (mbBuilt || TestFlag(kGZWinInitialised)) return cGZWin::Init();
    if (!cGZWin::Init()) return false;
    mbBuilt = true;
    mpFrame = LoadPeoplePicture(kFrameImage, true);
    mpTextArea = LoadPeoplePicture(kTextAreaImage, false);
    // The layout is measured from this picture, so without it no controls are made. Init still
    // succeeds, and the pointers stay null, which the other methods check for.
    if (mpTextArea == nullptr) return true;
    mpOk = MakeEditBioButton(3);
    mpCancel = MakeEditBioButton(1);
    for (cGZWinBtn* b : {mpOk, mpCancel}) {
        b->SetOwner(this);
        b->SetNotifyDirectly(true);
        AddChild(b);
        b->Init();
        // Without the control manager's button picture the button still
        // needs a size and a caption font.
        if (b->Height() <= 0) {
            b->SetArea(0, 0, std::max(b->Width(), 100), 24);
            if (b->GetFont() == nullptr) b->SetFont(mpFont, false);
        }
        b->Show();
    }
    const int32_t w = mpTextArea->Width() + 2 * kMargin;
    // A 400 x 200 picture with buttons 24 high gives a dialog of 432 x 272: margins round the
    // picture, then the button row and one more margin.
    const int32_t h = mpTextArea->Height() + 2 * kMargin + mpOk->Height() + kMargin;
    SetArea(mArea.left, mArea.top, mArea.left + w, mArea.top + h);
    SetAlwaysRedraw(true);
    mnMarginX = mnMarginY = kMargin;

    mpEdit = new cGZWinTextEdit2;
    mpEdit->SetFont(mpFont);
    mpEdit->SetTextColor(kEditBioTextColour);
    mpEdit->SetColors(0, kEditBioTextColour, kEditBioTextColour);
    mpEdit->SetLineMode(-1);
    mpEdit->SetSaveBackground(true);
    mpEdit->SetBlinkWhenEmpty(false);
    mpEdit->SetShowCaret(false);
    mpEdit->SetFlag(kGZWinNoFocus, false);
    mpEdit->SetMaxLength(kMaxLength);
    // The edit lies inside the text area picture, 8 pixels in from its left and top and 4 from its
    // right and bottom. For a picture 400 wide it spans 24 to 412, while the picture itself spans
    // 16 to 416.
    mpEdit->SetArea(4 + mnMarginX + 4, 4 + mnMarginY + 4, mpTextArea->Width() - 4 + mnMarginX,
                    mpTextArea->Height() - 4 + mnMarginY);
    mpEdit->SetOwner(this);
    AddChild(mpEdit);
    mpEdit->Init();
    mpEdit->Show();
    mpEdit->SetText(mPeople.GetPersonDescription(mnPerson), false, false);

    const int32_t okW = mpOk->Width(), cancelW = mpCancel->Width();
    // The spare width is split into three equal gaps. At w = 432 with two buttons 100 wide, g is
    // 77, OK spans 77 to 177 and Cancel 254 to 354; the odd pixel goes to the right.
    const int32_t g = (w - okW - cancelW) / 3;
    const int32_t bottom = h - kMargin;
    mpOk->SetArea(g, bottom - mpOk->Height(), g + okW, bottom);
    mpCancel->SetArea(okW + 2 * g, bottom - mpCancel->Height(), okW + 2 * g + cancelW, bottom);
    // The dialog and both buttons refuse focus while the edit had the same flag cleared, so a
    // click on a button does not claim the keyboard.
    SetFlag(kGZWinNoFocus, true);
    mpOk->SetFlag(kGZWinNoFocus, true);
    mpCancel->SetFlag(kGZWinNoFocus, true);
    return true;
}

bool cWinEditBio::Shutdown() {
    // Each pointer is cleared after its release, so running Shutdown again from the destructor
    // releases nothing twice.
    for (cGZBuffer** p : {&mpFrame, &mpTextArea})
        if (*p != nullptr) {
            (*p)->Release();
            *p = nullptr;
        }
    mpEdit = nullptr;
    mpOk = mpCancel = nullptr;
    return cGZWin::Shutdown();
}

void cWinEditBio::End() {
    mbEnded = true;
    // The end is posted as a message rather than carried out here, since End is called from within
    // the dialog's own event handlers.
    if (cGZWinMgrW95* mgr = GZWinMgr()) mgr->PostWinMessage(kGZMsgEndModal, this, 0);
}

bool cWinEditBio::OnCommand(intptr_t code, intptr_t source) {
    if (code == kCodeEditCancel) {
        End();
        return true;
    }
    if (code == cGZWinBtn::kCodeClick) {
        if (mpOk != nullptr && source == reinterpret_cast<intptr_t>(mpOk)) {
            // The text must be read before the dialog ends, while the edit still exists.
            if (mpEdit != nullptr) mPeople.SetPersonDescription(mnPerson, mpEdit->GetBytes());
            End();
        } else if (mpCancel != nullptr && source == reinterpret_cast<intptr_t>(mpCancel)) {
            End();
        }
        // A click from any other source is swallowed too and does not reach the base.
        return true;
    }
    return cGZWin::OnCommand(code, source);
}

bool cWinEditBio::OnKeyDown(uint32_t key, uint32_t modifiers) {
    // As Cancel, even when the dialog could not build its buttons.
    if (key == kEditBioKeyEscape) {
        End();
        return true;
    }
    return cGZWin::OnKeyDown(key, modifiers);
}

void cWinEditBio::BeginModal() {
    cGZWin::BeginModal();
    // Focus goes to the edit once the base has begun the modal run, so typing works at once.
    if (mpEdit != nullptr) mpEdit->Focus();
}

bool cWinEditBio::Draw(bool) {
    cGZBuffer* buffer = GetDrawBuffer();
    if (buffer == nullptr) return true;
    // The source rectangle is the first cell of a 3 x 3 grid, a third of the picture each way.
    // Without the picture a plain fill keeps the dialog readable.
    if (mpFrame != nullptr)
        buffer->FrameBlit(*mpFrame, {0, 0, mpFrame->Width() / 3, mpFrame->Height() / 3}, mBufferArea, true);
    else
        buffer->FillRect(buffer->MakeColor(0x31, 0x4A, 0x7B), mBufferArea, &mBufferArea);
    if (mpTextArea != nullptr) {
        const int32_t x = mBufferArea.left + mnMarginX, y = mBufferArea.top + mnMarginY;
        buffer->Blit(*mpTextArea, {0, 0, mpTextArea->Width(), mpTextArea->Height()},
                     {x, y, x + mpTextArea->Width(), y + mpTextArea->Height()}, &mBufferArea);
    }
    return true;
}

}  // namespace windows
