// Buy mode's catalogue: eight category buttons, the previous and next page
// buttons and a page of entry buttons in a grid. The category scheme
// chooses the buttons' pictures, places and names and which of an entry's
// two category masks is tested. Clicking an entry chooses it for the buy
// tool when the household can pay for it; resting the mouse on one slides
// up the item popup.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "framework/cRZRect.h"
#include "windows/UIPoint.h"
#include "windows/WinGridLayout.h"
#include "windows/cWinGame.h"
#include "windows/cWinSlidePopup.h"

class cGZWinBtn;
class cIGZFont;

namespace windows {

class cWinCatalogPopup;
class cWinProductButton;
class iCatalogHost;
class iCatalogItem;

class cWinCatalog : public cWinGame {
public:
    static constexpr int32_t kCategories = 8;
    static constexpr int32_t kPreviousPictureId = 102;
    static constexpr int32_t kNextPictureId = 101;
    static constexpr int32_t kScheme1PictureId = 150;
    static constexpr int32_t kScheme0PictureId = 158;
    static constexpr int32_t kNameSet = 150;
    static constexpr int32_t kTooltipSet = 154;
    static constexpr intptr_t kCodeChoose = 1;
    static constexpr intptr_t kCodePopup = 19;
    static constexpr int32_t kBusyCursorId = 3;

    // `panel` is the control panel the category places are measured in
    // (null: this window's own origin); without a background picture the
    // window is filled with its colour.
    cWinCatalog(iCatalogHost& host, cGZWin* panel, cGZBuffer* background = nullptr,
                cWinSlidePopup::Clock clock = {});
    ~cWinCatalog() override;

    // The category bit of an index 0..7 in a scheme; 0 for any other.
    static uint8_t CategoryBit(int32_t scheme, int32_t index);
    // A category button's place, x in the control panel's coordinates.
    static UIPoint CategoryPlace(int32_t scheme, int32_t index);

    void SetFonts(cIGZFont* title, cIGZFont* text);
    // The window the item popup lives in (the main game view).
    void SetPopupView(cGZWin* view);
    void SetPopupBackdrop(cGZBuffer* picture);

    bool Shutdown() override;
    bool Draw(bool force) override;
    bool OnCommand(intptr_t code, intptr_t source) override;
    bool OnLButtonDown(int32_t x, int32_t y, uint32_t modifiers) override;
    bool OnLButtonUp(int32_t x, int32_t y, uint32_t modifiers) override;
    bool OnMouseMove(int32_t x, int32_t y, uint32_t modifiers) override;
    bool OnMouseLeave(int32_t x, int32_t y, cGZWin* next) override;
    bool OnChildMouseLeave(int32_t x, int32_t y, cGZWin* child, cGZWin* next) override;

    // Shows the page the host's state names.
    void Refresh();
    // The page keys: a click on the button when it is shown.
    void ClickPrevious();
    void ClickNext();
    void ChooseProduct(cWinProductButton* button);
    void ChooseCategory(int32_t index);

    int32_t GetItemsPerPage() const { return mnItemsPerPage; }
    uint8_t GetCategoryBit() const { return mnCategoryBit; }
    const std::vector<cWinProductButton*>& GetPageButtons() const { return mPageButtons; }
    cGZWinBtn* GetCategoryButton(int32_t index) const;
    cGZWinBtn* GetPreviousButton() const { return mpPrevious; }
    cGZWinBtn* GetNextButton() const { return mpNext; }
    cWinCatalogPopup* GetPopup() const { return mpPopup; }
    const cRZRect& GetHoverRect() const { return mHover; }
    const std::string& GetCategoryName(int32_t entry) const;
    bool IsBusy() const { return mbBusy; }

protected:
    bool BuildChildren() override;

private:
    int32_t PanelOffset() const;
    void PlaceByScheme();
    cWinProductButton* ButtonFor(iCatalogItem* item);
    bool Matches(iCatalogItem* item) const;
    void HidePopupOutside(int32_t x, int32_t y);
    void DropPopup();
    void HidePopupLeaving(cGZWin* next);

    iCatalogHost& mHost;
    cGZWin* mpPanel;
    cWinSlidePopup::Clock mClock;
    cGZWin* mpPopupView = nullptr;
    cGZBuffer* mpPopupBackdrop = nullptr;
    cIGZFont* mpTitleFont = nullptr;
    cIGZFont* mpTextFont = nullptr;
    cGZWinBtn* mpPrevious = nullptr;
    cGZWinBtn* mpNext = nullptr;
    std::array<cGZWinBtn*, kCategories> mCategoryButtons{};
    std::array<std::array<cGZBuffer*, kCategories>, 2> mCategoryStrips{};
    std::array<std::string, 16> mCategoryNames;
    std::map<iCatalogItem*, cWinProductButton*> mButtons;
    std::vector<cWinProductButton*> mPageButtons;
    cWinCatalogPopup* mpPopup = nullptr;
    cRZRect mHover{};
    WinGridLayout mGrid;
    int32_t mnItemsPerPage = 0;
    uint8_t mnCategoryBit = 0;
    bool mbBusy = false;
    bool mbPlainBackground = true;
    cRZCursor* mpRestoreCursor = nullptr;
};

}  // namespace windows
