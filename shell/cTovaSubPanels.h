// The game's windows in the control panel's sub-panel slots: the people
// panel of live mode over the person table, buy mode's catalogue over the
// state's catalogue, and the build, options and camera panels. It makes
// each when the panel asks, follows the state's change flags into them and
// hands the catalogue's chosen purchase to the tool set.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "shell/SubPanelHost.h"
#include "windows/CPanelSubPanels.h"

class PersonTable;
class PersonTablePicker;
class cIGZFont;

namespace tova {
class cOptionsMgr;
}

namespace windows {
class cWinCatalog;
class cWinPeople;
}  // namespace windows

class cTool;

namespace shell {

class CPState;
class CatalogWinHost;
class PeoplePanelHost;
class ProductPictures;
class cTovaPickerHost;
class cTovaSellPopup;

class cTovaSubPanels : public windows::iSubPanelSource {
public:
    struct Links {
        PersonTable* people = nullptr;
        // The main game view: the popups' window.
        cGZWin* view = nullptr;
        cIGZFont* font = nullptr;
        std::string dataRoot;
        int32_t screenWidth = 800;
        int32_t language = 1;
        SubPanelHost::Hooks panels;
        // Runs a window modally over the screen.
        std::function<void(cGZWin& dialog)> runModal;
        // The game's broadcast commands.
        std::function<void(int32_t command, intptr_t value)> broadcast;
        // The lot view scrolls to a person (by person-table index).
        std::function<void(int32_t person)> scrollToPerson;
        // The live-mode picker's mark of a queued action (by its serial) at
        // a screen point, and whether the main view shows.
        std::function<void(uint32_t serial, int32_t x, int32_t y)> queuedMark;
        std::function<bool()> mainViewVisible;
    };

    cTovaSubPanels(CPState& state, tova::cOptionsMgr& options, Links links);
    ~cTovaSubPanels() override;
    cTovaSubPanels(const cTovaSubPanels&) = delete;
    cTovaSubPanels& operator=(const cTovaSubPanels&) = delete;

    cGZWin* MakeSubPanel(int32_t slot, cGZWin& panel, cGZBuffer* background) override;
    void SubPanelAdded(int32_t slot, cGZWin& window, bool added) override;
    void RefreshSubPanel(int32_t slot, cGZWin& window) override;
    void HideSubPanelPopup(int32_t slot, cGZWin& window) override;

    // Null while the slot is plain.
    windows::cWinPeople* GetPeople() const { return mpPeople; }
    windows::cWinCatalog* GetCatalog() const { return mpCatalog; }
    SubPanelHost& GetPanels() { return mPanels; }
    // "CATEGORY PAGE" of the catalogue's browsing.
    std::string DescribeBuy() const;
    // The sell popup for the object the move tool holds (hidden for none).
    void ShowSaleValue(int32_t object, bool shown, bool refund, float factor);
    void ClearSaleValue();
    // Null before the popup first showed.
    cTovaSellPopup* GetSellPopup() const { return mpSellPopup.get(); }
    // Hides the sub-panels' popup windows (which live in the main view).
    void HidePopupWindows();
    // The lot goes: the buy tool it carried is forgotten.
    void ForgetLot();

private:
    cGZWin* MakePeople(cGZBuffer* background);
    cGZWin* MakeCatalog(cGZWin& panel, cGZBuffer* background);
    ProductPictures& Pictures();
    // The picker's services while the people panel is up, or none.
    void WirePicker(bool on);
    void ApplyBuyTool();
    void DropBuyTool();

    CPState& mState;
    Links mLinks;
    SubPanelHost mPanels;
    std::unique_ptr<PeoplePanelHost> mpPeopleHost;
    std::unique_ptr<ProductPictures> mpPictures;
    std::unique_ptr<CatalogWinHost> mpCatalogHost;
    std::unique_ptr<cTovaPickerHost> mpPickerHost;
    std::unique_ptr<cTovaSellPopup> mpSellPopup;
    std::unique_ptr<PersonTablePicker> mpPickerPeople;
    windows::cWinPeople* mpPeople = nullptr;
    windows::cWinCatalog* mpCatalog = nullptr;
    // Which tool the tool set last got from the catalogue's choice.
    cTool* mpAppliedTool = nullptr;
    int32_t mnAppliedArgument = -2;
};

}  // namespace shell
