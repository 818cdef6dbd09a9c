// The build-mode panel: twelve tool buttons, undo and redo, and a page of
// the current tool's items (walls, floors, doors, windows ...) with page
// buttons; for the roof tool the roof panel takes the item page's place.
// Resting on an item shows it in the item popup. The control panel builds
// it with its state and background picture, sizes it and calls Refresh
// with the state's change flags.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "windows/iArchState.h"
#include "windows/cWinGame.h"

class cGZWinBtn;
class cIGZFont;

namespace windows {

class cWinPicturePopup;
class cWinRoofPanel;

class cWinArch : public cWinGame {
public:
    static constexpr int32_t kToolCount = 12;
    static constexpr int32_t kRoofTool = 10;
    static constexpr int32_t kTextSet = 139;
    // How long the mouse rests on an item before the popup shows it.
    static constexpr int32_t kRestMs = 500;
    static constexpr std::array<int32_t, kToolCount> kToolPictures{66, 68, 70, 73, 74, 75, 67, 69, 71, 72, 76, 77};
    enum Command : int32_t { kUndo = 0, kRedo = 1, kPrevious = 2, kNext = 3 };
    static constexpr std::array<int32_t, 4> kCommandPictures{64, 65, 100, 101};
    static constexpr std::array<int32_t, 2> kDecorations{4912, 4913};

    cWinArch(iArchState& state, cGZBuffer* background);
    ~cWinArch() override;

    bool Shutdown() override;
    bool Draw(bool force) override;
    bool OnCommand(intptr_t code, intptr_t source) override;
    bool OnMouseMove(int32_t x, int32_t y, uint32_t modifiers) override;
    bool OnMouseLeave(int32_t x, int32_t y, cGZWin* next) override;
    bool OnChildMouseLeave(int32_t x, int32_t y, cGZWin* child, cGZWin* next) override;

    // The control panel's x = 0 in this window's coordinates: the fixed
    // positions are control-panel positions less it.
    void SetPanelOrigin(int32_t x0) { mnX0 = x0; }
    // The item popup's font.
    void SetFont(cIGZFont* font) { mpFont = font; }
    // Redraws what the change flags name (tool 0x10, level 0x100, undo 0x4).
    void Refresh(uint32_t flags);
    // The page keys: a click on the page button when it is shown.
    void ClickPreviousPage();
    void ClickNextPage();
    void HidePopup();
    // The popup's title for an item: its name, " -- ", its price.
    static std::string PopupTitle(const ArchItem& item, int32_t language);

    int32_t GetPage() const { return mnPage; }
    int32_t GetItemsPerPage() const { return mnPerPage; }
    int32_t GetItemCount() const { return static_cast<int32_t>(mItems.size()); }
    // The items of the current page, in order.
    std::vector<ArchItem> GetPageItems() const;
    bool IsRoofMode() const { return mbRoofMode; }
    cGZWinBtn* GetToolButton(int32_t tool) const { return mTools[static_cast<size_t>(tool)]; }
    cGZWinBtn* GetCommandButton(int32_t which) const { return mCommands[static_cast<size_t>(which)]; }
    // The button of the current page's n-th item, or null.
    cGZWinBtn* GetItemButton(int32_t n) const;
    cWinRoofPanel* GetRoofPanel() const { return mpRoof; }
    cWinPicturePopup* GetPopup() const { return mpPopup; }
    static const std::array<std::string, 16>& GetTooltips() { return sTooltips; }
    static void ResetTooltips() { sTooltips = {}; }

    // The key a tool sorts its items by (-1: catalogue order).
    static int32_t SortKeyOf(int32_t tool);
    static void SortItems(int32_t tool, std::vector<ArchItem>& items);
    // A page within 0 .. (count - 1) / per-page; a per-page of 0 counts as 1.
    static int32_t ClampPage(int32_t page, int32_t count, int32_t perPage);

protected:
    bool BuildChildren() override;
    void DrawDecorations(cGZBuffer& buffer) override;

private:
    void PlaceElements();
    void SetRoofMode(bool on);
    void RefreshItems(bool toolChanged, bool levelChanged);
    cGZWinBtn* MakeItemButton(const ArchItem& item);
    // The item's picture from the state inside the frames of its strip, made
    // once per item; null when the state draws none.
    cGZBuffer* ItemSampleStrip(const ArchItem& item, cGZBuffer* frames);
    void ShowItemInPopup(int32_t index);
    void ReleaseItemButtons();
    int32_t IndexOfItem(int32_t id) const;

    static std::array<std::string, 16> sTooltips;
    static bool sRefreshing;

    iArchState& mState;
    int32_t mnPreviousTool = -1;
    int32_t mnX0 = 0;
    std::array<cGZWinBtn*, 4> mCommands{};
    std::array<cGZWinBtn*, kToolCount> mTools{};
    std::vector<ArchItem> mItems;
    // One button per item of the tool, index = item index; only the
    // current page's are shown.
    std::vector<cGZWinBtn*> mItemButtons;
    std::map<int32_t, cGZBuffer*> mItemPictures;
    std::map<int32_t, cGZBuffer*> mItemSamples;  // by item id
    int32_t mnPerPage = 1;
    int32_t mnPage = 0;
    cWinPicturePopup* mpPopup = nullptr;
    cIGZFont* mpFont = nullptr;
    cWinRoofPanel* mpRoof = nullptr;
    bool mbRoofMode = false;
    bool mbLayoutPending = true;
    std::array<cGZBuffer*, 2> mDecorations{};
};

}  // namespace windows
