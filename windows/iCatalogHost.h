// What the buy catalogue window needs from the game: the catalogue's
// entries in their (price) order, and the control-panel state it browses
// with (the category scheme and category, the page, the chosen entry, the
// household's funds and the buy tool). The shell adapts its catalogue and
// state to these.
#pragma once

#include <array>
#include <cstdint>
#include <string>

class cGZBuffer;

namespace windows {

// What the item popup says about an entry besides its name, price and text.
struct CatalogItemFacts {
    static constexpr int32_t kRatings = 14;
    std::array<int32_t, kRatings> ratings{};
    // Over the interaction table's entries not marked 0x80.
    bool hasInteractions = false;
    bool allFlag10 = false;
    bool allFlag40 = false;
    bool anyTreePresent = false;
};

class iCatalogItem {
public:
    virtual ~iCatalogItem() = default;
    virtual std::string GetName() const = 0;
    virtual std::string GetDescription() const = 0;
    virtual int32_t GetPrice() const = 0;
    // Only object entries are browsed in buy mode.
    virtual bool IsObject() const = 0;
    // The definition's first (scheme 0) or second (scheme 1) category mask.
    virtual uint16_t GetCategoryMask(int32_t scheme) const = 0;
    // The 45 x 45 picture, made on first use; the entry keeps it.
    virtual cGZBuffer* GetIcon() = 0;
    virtual bool HasIcon() const = 0;
    virtual void ReleaseIcon() = 0;
    virtual CatalogItemFacts GetFacts() const = 0;
};

class iCatalogHost {
public:
    virtual ~iCatalogHost() = default;
    virtual int32_t GetItemCount() const = 0;
    virtual iCatalogItem* GetItem(int32_t index) const = 0;
    // 0 or 1: which of the two category tables and masks browsing uses.
    virtual int32_t GetScheme() const = 0;
    // The category (0..7) of the current scheme; storing one makes the buy
    // tool current and asks for a refresh.
    virtual int32_t GetCategory() const = 0;
    virtual void SetCategory(int32_t index) = 0;
    virtual int32_t GetPage() const = 0;
    virtual void SetPage(int32_t page) = 0;
    // The chosen entry and its place on the page; -1 and null clear it.
    virtual void SetSelection(int32_t indexOnPage, iCatalogItem* item) = 0;
    virtual int64_t GetFunds() const = 0;
    // The buy tool's refusal sound (at most once in 400 ms).
    virtual void PlayRefusal() = 0;
    // A click on the window itself: nothing chosen, the buy tool current.
    virtual void SelectBuyTool() = 0;
    // While a modal window runs, clicks on the window do nothing.
    virtual bool IsModalBusy() const { return false; }
    virtual int32_t GetLanguage() const { return 1; }
};

}  // namespace windows
