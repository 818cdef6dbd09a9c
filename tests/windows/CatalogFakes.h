// A catalogue for the buy windows' tests: entries with a name, a price and
// two category masks, pictures of one colour made on first use, and a host
// that records what the window asks of the state.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ui/graphics/cGZBuffer.h"
#include "ui/graphics/cIGZWinGraphics.h"
#include "windows/iCatalogHost.h"

namespace tova_test {

// Stands in for the game's catalogue with plain data that a test sets and reads directly. The host
// owns the items and hands out bare pointers to them, while each item owns its icon. Requests from
// the window under test change the host's fields and raise counters, so a test can check both the
// resulting state and how often something was asked for.
class FakeCatalogItem : public windows::iCatalogItem {
public:
    FakeCatalogItem(std::string name, int32_t price, uint16_t mask0, uint16_t mask1, bool object = true)
        : name(std::move(name)), price(price), masks{mask0, mask1}, object(object) {}
    ~FakeCatalogItem() override { ReleaseIcon(); }

    std::string GetName() const override { return name; }
    std::string GetDescription() const override { return description; }
    int32_t GetPrice() const override { return price; }
    bool IsObject() const override { return object; }
    // Scheme 0 reads the first mask; any other number reads the second.
    uint16_t GetCategoryMask(int32_t scheme) const override { return masks[scheme == 0 ? 0 : 1]; }
    // The picture is made on the first call and again after ReleaseIcon(), so iconsMade is 2 after
    // get, release, get. The item keeps ownership. A failed creation is counted too, and returns
    // null.
    cGZBuffer* GetIcon() override {
        if (icon == nullptr) {
            icon = GZCreateScreenBuffer(45, 45);
            if (icon != nullptr) icon->Clear(icon->MakeColor(200, 40, 40));
            ++iconsMade;
        }
        return icon;
    }
    bool HasIcon() const override { return icon != nullptr; }
    // Clearing the pointer keeps the destructor from releasing the same buffer twice.
    void ReleaseIcon() override {
        if (icon != nullptr) icon->Release();
        icon = nullptr;
    }
    windows::CatalogItemFacts GetFacts() const override { return facts; }

    std::string name;
    std::string description = "A thing.";
    int32_t price;
    uint16_t masks[2];
    bool object;
    windows::CatalogItemFacts facts;
    cGZBuffer* icon = nullptr;
    int iconsMade = 0;
};

class FakeCatalogHost : public windows::iCatalogHost {
public:
    int32_t GetItemCount() const override { return static_cast<int32_t>(items.size()); }
    // The index is not checked: it must lie from 0 to GetItemCount() - 1.
    windows::iCatalogItem* GetItem(int32_t index) const override { return items[static_cast<size_t>(index)].get(); }
    int32_t GetScheme() const override { return scheme; }
    int32_t GetCategory() const override { return category; }
    // Choosing a category goes back to page 0 and is counted, even when the category is the one
    // already chosen.
    void SetCategory(int32_t index) override {
        category = index;
        page = 0;
        ++categoryChanges;
    }
    int32_t GetPage() const override { return page; }
    void SetPage(int32_t value) override { page = value; }
    void SetSelection(int32_t index, windows::iCatalogItem* item) override {
        selectedIndex = index;
        selected = item;
        ++selectionChanges;
    }
    int64_t GetFunds() const override { return funds; }
    void PlayRefusal() override { ++refusals; }
    void SelectBuyTool() override { ++buyToolSelections; }
    bool IsModalBusy() const override { return modalBusy; }

    // `count` entries of category bit `bit` in scheme 1, priced 100, 200, ...
    void AddItems(int count, uint16_t bit, uint16_t scheme0Bit = 0) {
        // Name and price follow the list's size before each insertion. Two items added to an empty
        // list are "Item 0" at 100 and "Item 1" at 200, and a later call carries on with "Item 2"
        // at 300.
        for (int i = 0; i < count; ++i)
            items.push_back(std::make_unique<FakeCatalogItem>("Item " + std::to_string(items.size()),
                                                              100 * (static_cast<int32_t>(items.size()) + 1),
                                                              scheme0Bit, bit));
    }
    // The reference outlives further AddItems() calls, because the list moves its pointers and not
    // the items.
    FakeCatalogItem& Item(size_t index) { return *items[index]; }

    std::vector<std::unique_ptr<FakeCatalogItem>> items;
    int32_t scheme = 1, category = 0, page = 0;
    // -2 is no index into items, so it stands out until the first SetSelection().
    int32_t selectedIndex = -2;
    windows::iCatalogItem* selected = nullptr;
    int selectionChanges = 0, categoryChanges = 0, refusals = 0, buyToolSelections = 0;
    int64_t funds = 100000;
    bool modalBusy = false;
};

}  // namespace tova_test
