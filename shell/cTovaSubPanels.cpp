/*
 * Makes the windows the control panel's slots ask for, passes state changes on to them and drops
 * the pointers to them when they go. The people and catalogue windows are built here over hosts
 * this class owns, while the build, options and camera slots go to mPanels under a mode number.
 * The Make methods set the window pointers and SubPanelAdded clears them, also connecting and
 * disconnecting the shared object picker. The catalogue's choice travels from the state to the
 * tool set in ApplyBuyTool, which remembers the last pair of tool and argument so that DropBuyTool
 * can take it back.
 */
#include "shell/cTovaSubPanels.h"

#include <vector>

#include "gamedata/ObjectDefinition.h"
#include "neighborhood/PersonTable.h"
#include "shell/CPState.h"
#include "shell/Catalog.h"
#include "shell/CatalogWinHost.h"
#include "shell/LivePanelSources.h"
#include "shell/PeoplePanelHost.h"
#include "shell/Product.h"
#include "shell/ProductPictures.h"
#include "shell/cTovaPickerHost.h"
#include "shell/cTovaSellPopup.h"
#include "windows/cWinArch.h"
#include "windows/cWinCamPanel.h"
#include "windows/cWinCatalog.h"
#include "windows/cWinCatalogPopup.h"
#include "windows/cWinDescriptionPopup.h"
#include "windows/cWinPicturePopup.h"
#include "windows/cWinCPanel.h"
#include "windows/cWinOptions.h"
#include "windows/cWinPeople.h"
#include "world/tools/ToolInput.h"
#include "world/tools/cObjPickerTool.h"
#include "world/tools/cTool.h"
#include "world/tools/cToolSet.h"

namespace shell {

namespace {

// Gives the mode for the slots that mPanels serves. The result -1 marks every other slot, and
// callers test for a negative value before they turn to mPanels.
int32_t SubPanelMode(int32_t slot) {
    switch (slot) {
        case windows::kSlotBuild: return CPState::kBuild;
        case windows::kSlotOptions: return CPState::kOptions;
        case windows::kSlotCamera: return CPState::kCamera;
        default: return -1;
    }
}

// Looked up at each use, so the pie menu listener keeps no tool pointer of its own. Null without a
// tool set, or when the tool in that place is of another type.
cObjPickerTool* SubPanelsPicker(const CPState& state) {
    cToolSet* tools = state.GetLinks().tools;
    return tools != nullptr ? dynamic_cast<cObjPickerTool*>(tools->GetTool(cToolSet::kObjectPicker)) : nullptr;
}

}  // namespace

// mPanels is built from mLinks.panels, and members are initialised in the order the class declares
// them, so mLinks has to stay declared before mPanels.
cTovaSubPanels::cTovaSubPanels(CPState& state, tova::cOptionsMgr& options, Links links)
    : mState(state), mLinks(std::move(links)), mPanels(state, options, mLinks.panels) {
    // The call to Pictures() sits inside the lambda, so construction itself does not create the
    // picture store.
    mPanels.SetItemPictures([this](const Product& product) { return Pictures().MakeProductPicture(product); });
}

ProductPictures& cTovaSubPanels::Pictures() {
    // Read from the data root when a panel first shows a picture.
    if (!mpPictures) mpPictures = std::make_unique<ProductPictures>(mLinks.dataRoot);
    return *mpPictures;
}

cTovaSubPanels::~cTovaSubPanels() {
    // The picker's services are shared and can outlive this object, so its pointers must be taken
    // out before the members they point to are destroyed.
    WirePicker(false);
}

void cTovaSubPanels::WirePicker(bool on) {
    PickerServices& picker = cObjPickerTool::SharedServices();
    if (!on) {
        // Each entry is cleared only if it still holds this object's pointer; services that
        // someone else has put there since stay in place.
        if (picker.panel == mpPeople) picker.panel = nullptr;
        if (picker.people == mpPickerPeople.get()) picker.people = nullptr;
        if (picker.host == mpPickerHost.get()) picker.host = nullptr;
        return;
    }
    // The host and the person picker are made once and kept when the panel goes, so a later panel
    // is wired to the same ones.
    if (!mpPickerHost) {
        cTovaPickerHost::Hooks hooks;
        hooks.queued = mLinks.queuedMark;
        hooks.mainViewVisible = mLinks.mainViewVisible;
        hooks.broadcast = mLinks.broadcast;
        mpPickerHost = std::make_unique<cTovaPickerHost>(std::move(hooks));
    }
    // Without a person table this stays null, and null is then what the picker gets for its
    // people.
    if (!mpPickerPeople && mLinks.people != nullptr) mpPickerPeople = std::make_unique<PersonTablePicker>(*mLinks.people);
    picker.panel = mpPeople;
    picker.people = mpPickerPeople.get();
    picker.host = mpPickerHost.get();
}

cGZWin* cTovaSubPanels::MakeSubPanel(int32_t slot, cGZWin& panel, cGZBuffer* background) {
    switch (slot) {
        case windows::kSlotPeople: return MakePeople(background);
        case windows::kSlotCatalog: return MakeCatalog(panel, background);
        default: break;
    }
    const int32_t mode = SubPanelMode(slot);
    // A null result leaves the slot without a window from here.
    if (mode < 0) return nullptr;
    return mPanels.MakePanel(mode, background, mLinks.font, mLinks.screenWidth, windows::cWinCPanel::kSubPanelLeft);
}

cGZWin* cTovaSubPanels::MakePeople(cGZBuffer* background) {
    // A second people window is refused while the first is known. This also keeps the assignment
    // below from destroying a host that the first window still uses.
    if (mLinks.people == nullptr || mpPeople != nullptr) return nullptr;
    mpPeopleHost = std::make_unique<PeoplePanelHost>(
        mState, *mLinks.people, MakeLivePanelSources(*mLinks.people, mLinks.screenWidth, mLinks.language));
    auto* people = new windows::cWinPeople(*mpPeopleHost, background);
    people->SetFont(mLinks.font);
    people->SetPopupParent(mLinks.view);
    if (mLinks.runModal) people->SetModalRunner(mLinks.runModal);
    if (mLinks.broadcast) people->SetBroadcaster(mLinks.broadcast);
    if (mLinks.scrollToPerson) people->SetScrollToPerson(mLinks.scrollToPerson);
    // The pie menus answer to the object picker of the lot's tool set.
    CPState& state = mState;
    // The listener holds a reference to the state and not to this object, so the state has to
    // outlive the people window. Codes other than the two tested are ignored.
    people->SetPieListener([&state](intptr_t code, tova::iPieMenuWindow& menu) {
        cObjPickerTool* picker = SubPanelsPicker(state);
        if (picker == nullptr) return;
        if (code == 14) picker->OnMenuHighlight(menu);
        else if (code == 15) picker->OnMenuChoice(menu);
    });
    PeoplePanelHost* host = mpPeopleHost.get();
    // The raw host pointer stays good only while mpPeopleHost keeps the same host.
    people->SetNextPersonSelector([host] {
        const int32_t count = host->GetFamilyMemberCount();
        if (count <= 0) return;
        int32_t member = 0;
        // Finds the member after the selected one and wraps round: with three members and the last
        // selected, (2 + 1) % 3 gives 0. If the selected person is not in the family, member stays
        // 0 and the first is chosen.
        for (int32_t i = 0; i < count; ++i)
            if (host->GetFamilyMemberIndex(i) == host->GetSelectedPerson()) member = (i + 1) % count;
        host->SelectPerson(host->GetFamilyMemberIndex(member));
    });
    mpPeople = people;
    return people;
}

cGZWin* cTovaSubPanels::MakeCatalog(cGZWin& panel, cGZBuffer* background) {
    // As with the people window, one at a time: the host made below would otherwise replace the
    // one in use.
    if (mpCatalog != nullptr) return nullptr;
    Catalog* catalog = mState.GetCatalog();
    if (catalog == nullptr) return nullptr;
    // The store is created once and not replaced, so the lambda below can keep its address.
    ProductPictures* pictures = &Pictures();
    mpCatalogHost = std::make_unique<CatalogWinHost>(
        mState, *catalog, [pictures](Product& product) { return pictures->MakeProductPicture(product); });
    mpCatalog = new windows::cWinCatalog(*mpCatalogHost, &panel, background);
    mpCatalog->SetFonts(mLinks.font, mLinks.font);
    mpCatalog->SetPopupView(mLinks.view);
    return mpCatalog;
}

void cTovaSubPanels::SubPanelAdded(int32_t slot, cGZWin& window, bool added) {
    if (added) {
        // Wired only when the window has actually been added, not when MakePeople builds it.
        if (&window == mpPeople) WirePicker(true);
        return;
    }
    // The window is about to go: nothing may point at it.
    if (&window == mpPeople) {
        // Must come before mpPeople is cleared, because WirePicker compares the shared panel
        // pointer with it.
        WirePicker(false);
        mpPeople = nullptr;
    }
    else if (&window == mpCatalog) mpCatalog = nullptr;
    else if (SubPanelMode(slot) >= 0) mPanels.ForgetPanel(&window);
}

void cTovaSubPanels::RefreshSubPanel(int32_t slot, cGZWin& window) {
    const uint32_t flags = mState.GetChangeFlags();
    if (slot == windows::kSlotPeople) {
        // A window other than the one made here is left alone, even in the right slot.
        if (&window == mpPeople) mpPeople->Update(flags);
        return;
    }
    if (slot == windows::kSlotCatalog) {
        if (&window != mpCatalog) return;
        // A new page or browse, a new mode, or (in the room scheme) undone
        // purchases change what the page shows.
        const bool roomScheme = mpCatalogHost->GetScheme() == 1;
        if (flags & (kCPBuySelection | kCPMode) || (roomScheme && (flags & kCPUndo))) mpCatalog->Refresh();
        // Called on every refresh, whatever the flags; it returns at once when the tool and
        // argument are unchanged.
        ApplyBuyTool();
        return;
    }
    const int32_t mode = SubPanelMode(slot);
    // A panel coming up shows everything anew.
    if (mode >= 0) mPanels.RefreshPanel(mode, (flags & kCPMode) ? kCPAll : flags);
}

// Slot and window must both match before a popup is touched. The catalogue's branch does more than
// hide: it also gives up the buying tool.
void cTovaSubPanels::HideSubPanelPopup(int32_t slot, cGZWin& window) {
    if (slot == windows::kSlotCatalog && &window == mpCatalog) {
        if (windows::cWinCatalogPopup* popup = mpCatalog->GetPopup(); popup != nullptr && popup->IsShown())
            popup->HidePopup();
        DropBuyTool();
    } else if (slot == windows::kSlotBuild && mPanels.GetArch() == &window) {
        mPanels.GetArch()->HidePopup();
    } else if (slot == windows::kSlotPeople && mpPeople == &window) {
        mpPeople->HidePopup();
    } else if (slot == windows::kSlotOptions && mPanels.GetOptions() == &window) {
        if (windows::cWinPicturePopup* popup = mPanels.GetOptions()->GetPopup()) popup->HidePopup();
    } else if (slot == windows::kSlotCamera && mPanels.GetCamera() == &window) {
        if (windows::cWinPicturePopup* popup = mPanels.GetCamera()->GetPopup()) popup->HidePopup();
    }
}

void cTovaSubPanels::ApplyBuyTool() {
    // The chosen entry makes the move tool the buying tool: the tool set
    // gets it once, so a carried purchase is not set back every refresh.
    if (mState.GetToolObject() == mpAppliedTool && mState.GetToolArgument() == mnAppliedArgument) return;
    // Stored before the tool is applied, so the next refresh with the same choice stops at the
    // test above.
    mpAppliedTool = mState.GetToolObject();
    mnAppliedArgument = mState.GetToolArgument();
    // A tool that is current already starts afresh with its new argument:
    // a purchase goes onto the cursor as it activates.
    if (mpAppliedTool != nullptr && GetCurrentTool() == mpAppliedTool) SetCurrentTool(nullptr);
    // Comes after the current tool was cleared, so the same tool with a new argument is set
    // afresh.
    mState.Apply(kCPTool);
}

void cTovaSubPanels::DropBuyTool() {
    // The buy tool (and what it carries) goes with buy mode.
    if (mpAppliedTool != nullptr && GetCurrentTool() == mpAppliedTool) SetCurrentTool(nullptr);
    // Forgetting the pair lets the same catalogue entry be applied again when buy mode returns.
    mpAppliedTool = nullptr;
    mnAppliedArgument = -2;
}

void cTovaSubPanels::HidePopupWindows() {
    // The visible flag is cleared directly, without the popups' own hide methods, so the sell
    // popup keeps its object id here. ClearSaleValue is the call that ends the display.
    cGZWin* popups[] = {mpPeople != nullptr ? static_cast<cGZWin*>(mpPeople->GetPopup()) : nullptr,
                        mpCatalog != nullptr ? static_cast<cGZWin*>(mpCatalog->GetPopup()) : nullptr,
                        mPanels.GetArch() != nullptr ? static_cast<cGZWin*>(mPanels.GetArch()->GetPopup()) : nullptr,
                        mpSellPopup != nullptr ? static_cast<cGZWin*>(mpSellPopup->GetWindow()) : nullptr};
    for (cGZWin* popup : popups)
        if (popup != nullptr) popup->SetFlag(kGZWinVisible, false);
}

// Unlike DropBuyTool, this does not touch the current tool; it only clears the record of it and
// hides the sell popup.
void cTovaSubPanels::ForgetLot() {
    mpAppliedTool = nullptr;
    mnAppliedArgument = -2;
    ClearSaleValue();
}

// The first report creates the popup object even if it says nothing is shown; its window waits
// until Show needs it.
void cTovaSubPanels::ShowSaleValue(int32_t object, bool shown, bool refund, float factor) {
    if (!mpSellPopup)
        mpSellPopup = std::make_unique<cTovaSellPopup>(mState, Pictures(), mLinks.view, mLinks.font, mLinks.language);
    mpSellPopup->Show(object, shown, refund, factor);
}

void cTovaSubPanels::ClearSaleValue() {
    if (mpSellPopup) mpSellPopup->Hide();
}

// Until a catalogue has been made, the answer comes from the state, with the category taken by
// browse mode: category 3 at scroll 2 gives "3 2". Afterwards the host answers, even when its
// window has gone.
std::string cTovaSubPanels::DescribeBuy() const {
    if (!mpCatalogHost)
        return std::to_string(mState.GetBuyBrowseMode() == 0 ? mState.GetBuyCategoryA() : mState.GetBuyCategoryB()) +
               " " + std::to_string(mState.GetBuyScroll());
    return std::to_string(mpCatalogHost->GetCategory()) + " " + std::to_string(mpCatalogHost->GetPage());
}

}  // namespace shell
