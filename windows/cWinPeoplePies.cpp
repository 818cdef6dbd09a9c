// The people panel's two pie menus and the object picker's view of the panel.
#include "windows/cWinPeople.h"

#include <algorithm>
#include <cmath>

#include "ui/cGZWinMgrW95.h"
#include "ui/controls/cGZWinBtn.h"
#include "ui/controls/cIGZWinCtrlMgr.h"
#include "ui/graphics/cGZBuffer.h"
#include "ui/graphics/cIGZFont.h"
#include "ui/GZMessageTypes.h"
#include "windows/PeopleResources.h"
#include "windows/WinGridLayout.h"
#include "windows/cWinDescriptionPopup.h"
#include "windows/cWinEditBio.h"
#include "windows/cWinMotive.h"
#include "windows/cWinPieMenuWindow.h"
#include "windows/cWinPersonality.h"
#include "windows/cWinRelationship.h"
#include "windows/cWinSubpanelHouse.h"
#include "windows/cWinSubpanelJob.h"
#include "windows/cWinSubpanelReportCard.h"
#include "windows/iPeoplePanelHost.h"


namespace windows {

// Goes through Get(), so it yields null while there is no panel, as well as for a number other
// than 0 or 1.
cWinPieMenuWindow* cWinPeople::GetPieMenu(int32_t n) {
    return Get() != nullptr && (n == 0 || n == 1) ? Get()->mPies[static_cast<size_t>(n)] : nullptr;
}

PeoplePicture* cWinPeople::GetPersonStrip() { return Get() != nullptr ? Get()->mpPersonStrip : nullptr; }

// Both menus share one centre image. The strip is wrapped even when loading failed and it is null.
// The local reference is dropped right after the wrapping, so the wrapper must hold one of its
// own.
void cWinPeople::BuildPieMenus() {
    cGZBuffer* strip = LoadPeoplePicture(kPersonStripImage, true);
    mpPersonStrip = new PeoplePicture(strip);
    if (strip != nullptr) strip->Release();
    for (cWinPieMenuWindow*& pie : mPies) {
        pie = new cWinPieMenuWindow;
        if (cIGZWinCtrlMgr* controls = GetWinCtrlMgr()) pie->cGZPieMenu::SetFont(controls->GetFont(1));
        pie->SetItemColour(MakeColor(0, 40, 140));
        pie->SetHighlightColour(MakeColor(255, 255, 255));
        pie->SetPressedColour(MakeColor(165, 195, 214));
        pie->SetOuterRadius(150);
        pie->SetDeadRadius(35);
        pie->SetOwner(this);
        pie->SetCentreImage(mpPersonStrip);
    }
}

tova::iPieMenuWindow* cWinPeople::GetMenuWindow(int32_t n) {
    return n == 0 || n == 1 ? mPies[static_cast<size_t>(n)] : nullptr;
}

tova::iPicture* cWinPeople::GetCentreImage() { return mpPersonStrip; }

void cWinPeople::OnSelectedPersonChanged(tova::cXObject*) { Update(kFlagPerson); }

// Does nothing when the menu is already a child of the root, so repeated calls do not add it
// twice. A window of another class fails the cast and is ignored.
void cWinPeople::AddToRoot(tova::iPieMenuWindow& window) {
    auto* pie = dynamic_cast<cWinPieMenuWindow*>(&window);
    cGZWinMgrW95* mgr = GZWinMgr();
    cGZWin* root = mgr != nullptr ? mgr->GetRootWin() : nullptr;
    if (pie == nullptr || root == nullptr || pie->GetParent() == root) return;
    root->AddChild(pie);
    pie->Show();
}

void cWinPeople::RemoveFromRoot(tova::iPieMenuWindow& window) {
    auto* pie = dynamic_cast<cWinPieMenuWindow*>(&window);
    if (pie == nullptr || pie->GetParent() == nullptr) return;
    // The menu is only detached here, not deleted: mPies keeps the pointer for the next AddToRoot.
    pie->Hide();
    pie->GetParent()->RemoveChild(pie);
}

// The meaning of b depends on the code: for highlight and chosen it is the address of the menu
// concerned, for key and character codes it is the key. A true result means the command was used
// up.
bool cWinPeople::OnPieCommand(intptr_t code, intptr_t b) {
    if (mPies[0] == nullptr || mPies[1] == nullptr) return false;
    if (code == cGZPieMenu::kCodeHighlight || code == cGZPieMenu::kCodeChosen) {
        // The address is compared with the two known menus and not dereferenced, so a command from
        // another window just yields false.
        for (cWinPieMenuWindow* pie : mPies)
            if (reinterpret_cast<intptr_t>(pie) == b) {
                if (mPieListener) mPieListener(code, *pie);
                return true;
            }
        return false;
    }
    // Keys end the open menu: the second when it is open, else the first.
    cWinPieMenuWindow* open = mPies[1]->IsOpen() ? mPies[1] : (mPies[0]->IsOpen() ? mPies[0] : nullptr);
    if (open == nullptr) return false;
    constexpr intptr_t kPieTab = 9, kPieEscape = 27, kPieSpace = 32;
    if (code == cGZPieMenu::kCodeCancelled) {
        open->End(-1);
        return true;
    }
    if (code == cGZPieMenu::kCodeKey || code == cGZPieMenu::kCodeChar) {
        if (code == cGZPieMenu::kCodeKey && b == kPieTab) {
            open->End(-3);
        } else if (code == cGZPieMenu::kCodeKey && b == kPieEscape) {
            open->End(-1);
        } else if (code == cGZPieMenu::kCodeKey && b == kPieSpace) {
            // The next person is selected while the menu is still open, and only then is it ended.
            // End's argument tells the ways out apart: -1 for a cancel or Escape, -2 for Space, -3
            // for Tab.
            if (mSelectNextPerson) mSelectNextPerson();
            open->End(-2);
        } else if (b == 'z' || b == 'Z') {
            if (mBroadcast) mBroadcast(kCommandZ, 0);
        }
        // Keys without a meaning here are swallowed too while a menu is open.
        return true;
    }
    return false;
}

}  // namespace windows
