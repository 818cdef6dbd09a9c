/*
 * Runs the family bin as messages around one list. BuildChildren creates the list and buttons,
 * OnCommand turns clicks and list messages into button states or OnButton calls, and OnButton
 * opens create-a-family, asks before deleting, or sends the chosen family to the neighbourhood
 * screen and closes. A family made in the child dialog comes back as a command and joins the list.
 * The run state lives outside the dialog, so it outlasts a single bin.
 */
#include "neighborhood/cWinPickFamily.h"

#include "neighborhood/FamilyRecords.h"
#include "neighborhood/FamilyScreens.h"
#include "neighborhood/cPickFamilyList.h"
#include "neighborhood/cWinDesignFamily.h"
#include "neighborhood/cWinNeighborhood.h"
#include "ui/cGZWinMgrW95.h"
#include "ui/controls/cGZSystemButton.h"

namespace {

using namespace family_screens;

struct PickFamilyRunState {
    bool designOpen = false;  // create-a-family is open
    bool hintConsidered = false;
};

PickFamilyRunState gPickFamilyRun;

struct PickFamilyButtonEntry {
    int32_t picture;  // 0: the system button
    int32_t x, y;
    int32_t text;
};

// Entries stand in the order of the Button enum, since one loop index picks both the entry and its
// slot in mButtons.
constexpr PickFamilyButtonEntry kPickFamilyButtons[cWinPickFamily::kButtonCount] = {
    {5103, 322, 530, 3}, {5106, 506, 530, 4}, {5105, 414, 530, 5}, {0, 200, 529, 6}};

std::string Text128(int32_t n) { return Text(kSetFamilyBin, n); }

}  // namespace

void cWinPickFamily::ResetRunState() { gPickFamilyRun = {}; }

cWinPickFamily::cWinPickFamily() = default;
cWinPickFamily::~cWinPickFamily() = default;

bool cWinPickFamily::BuildChildren() {
    LoadDialogBackground(kBackgroundId);
    if (!LoadTexts(kSetFamilyBin, 7)) return false;

    mpList = new cPickFamilyList();
    AddChild(mpList);
    mpList->SetOwner(this);
    mpList->SetArea(41 + mnOffsetX, 76 + mnOffsetY, 741 + mnOffsetX, 76 + mnOffsetY + 450);
    mpList->SetBackground(mpDialogBackground, 41, 76);
    mpList->Init();
    mpList->SetToolTipText(cRZString(Text128(17).c_str()));
    mpList->Show();

    AddTitle(Text128(9));
    for (int32_t i = 0; i < kButtonCount; ++i) {
        const PickFamilyButtonEntry& e = kPickFamilyButtons[i];
        mButtons[static_cast<size_t>(i)] = e.picture != 0 ? AddPictureButton(e.picture, e.x, e.y, Text128(e.text))
                                                          : AddSystemButton(e.x, e.y, Text128(e.text));
    }
    // The two column headings carry tool tips only.
    for (int32_t i = 0; i < 2; ++i) {
        auto* heading = new cGZWin();
        AddChild(heading);
        heading->Init();
        const int32_t x = i == 0 ? 586 : 662;
        heading->SetArea(x, 42, x + 26, 42 + 23);
        heading->SetToolTipText(cRZString(Text128(11 + i).c_str()));
        heading->Show();
    }
    // Both stay disabled until a selection message brings a family other than -1. Preselecting
    // comes after this, so disabling them cannot undo its effect.
    mButtons[kMoveIn]->SetEnabled(false);
    mButtons[kMoveIn]->SetOneShot(true);
    mButtons[kDelete]->SetEnabled(false);
    mButtons[kClose]->SetToolTipText(cRZString(Text128(16).c_str()));
    mButtons[kClose]->SetOneShot(true);
    SetClosingButton(mButtons[kClose]);
    if (mnPreselected != -1) mpList->SelectFamily(mnPreselected);

    if (!gPickFamilyRun.hintConsidered) {
        // Set before the run count is looked at, so later bins in this run skip the hint even when
        // this one did not show it. A missing host counts as 0 runs and gets the hint.
        gPickFamilyRun.hintConsidered = true;
        FamilyScreenHost* host = Host();
        const int32_t runs = host && host->runCount ? host->runCount() : 0;
        if (runs <= 1) {
            mbHintStarted = true;
            if (cGZWinMgrW95* mgr = GZWinMgr()) mgr->SetTimer(this, kHintDelayMs, 1);
        }
    }
    return true;
}

bool cWinPickFamily::OnTimer(intptr_t) {
    // Stopped first, since Box waits for an answer and the timer could otherwise fire again
    // meanwhile.
    if (cGZWinMgrW95* mgr = GZWinMgr()) mgr->KillTimer(this);
    Box(Text128(15), Text128(14), kBoxOk);
    return true;
}

bool cWinPickFamily::Shutdown() {
    // Cleared before the base shuts down; the handlers test these pointers, so a late click or
    // selection finds nothing to act on.
    mButtons.fill(nullptr);
    mpList = nullptr;
    return cWinFamilyDialog::Shutdown();
}

bool cWinPickFamily::OnCommand(intptr_t code, intptr_t source) {
    switch (code) {
        case kCodeClick:
            // The source is the pressed button's address; testing it against 0 keeps an empty slot
            // from matching.
            for (int32_t i = 0; i < kButtonCount; ++i)
                if (source != 0 && source == reinterpret_cast<intptr_t>(mButtons[static_cast<size_t>(i)])) OnButton(i);
            return true;
        case cPickFamilyList::kCodeSelection:
            if (mButtons[kMoveIn]) mButtons[kMoveIn]->SetEnabled(source != -1);
            if (mButtons[kDelete]) mButtons[kDelete]->SetEnabled(source != -1);
            return true;
        case 26: OnButton(kMoveIn); return true;
        case cWinDesignFamily::kCodeFamilyMade:
            if (mpList && source >= 0) mpList->AddFamily(static_cast<int32_t>(source));
            Invalidate();
            return true;
        case cPickFamilyList::kCodeListPressed: OnButton(kCreate); return true;
        default: return cWinFamilyDialog::OnCommand(code, source);
    }
}

void cWinPickFamily::OnButton(int32_t index) {
    // Box and RunChildDialog hold this call open, so mbInButton drops presses that arrive
    // meanwhile, whichever button they are for.
    if (index < 0 || index >= kButtonCount || !mButtons[static_cast<size_t>(index)] || mbInButton) return;
    mbInButton = true;
    cGZWinMgrW95* mgr = GZWinMgr();
    switch (index) {
        case kCreate:
            // mbInButton covers one bin only; this flag also keeps a second bin from opening
            // create-a-family.
            if (!gPickFamilyRun.designOpen) {
                gPickFamilyRun.designOpen = true;
                auto* dialog = new cWinDesignFamily();
                dialog->SetBin(this);
                RunChildDialog(dialog);
                gPickFamilyRun.designOpen = false;
            }
            break;
        case kMoveIn:
            if (mpList && mpList->GetSelectedFamily() != -1) {
                // The screen is not owned here, so the window manager is asked whether it still
                // exists. Without a manager that check is skipped, and the bin closes either way.
                if (mpNeighborhood && (!mgr || mgr->IsWin(mpNeighborhood)))
                    mpNeighborhood->OnCommand(kCodeMoveIn, mpList->GetSelectedFamily());
                Close();
            }
            break;
        case kDelete:
            if (const FamilyInfo* info = mpList ? mpList->GetSelectedFamilyInfo() : nullptr) {
                const std::string question = cWinNeighborhood::FormatText(Text128(8), {info->name});
                if (Box(question, Text128(7), kBoxConfirm) == kConfirm) mpList->DeleteSelected();
            }
            break;
        case kClose: Close(); break;
        default: break;
    }
    mbInButton = false;
}
