// The buy catalogue window's view of the game: the catalogue's entries as
// window items (their pictures made on first use) and the control-panel
// state as the window's host: the browse scheme and category, the page, the
// chosen entry, the funds and the buy tool's refusal sound.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "shell/CPState.h"
#include "windows/iCatalogHost.h"

namespace shell {

class Catalog;
class Product;

class CatalogWinItem : public windows::iCatalogItem {
public:
    // Makes an entry's picture: a new buffer (the caller's reference) or null.
    using PictureMaker = std::function<cGZBuffer*(Product&)>;

    CatalogWinItem(Product& product, PictureMaker maker);
    ~CatalogWinItem() override;

    std::string GetName() const override;
    std::string GetDescription() const override;
    int32_t GetPrice() const override;
    bool IsObject() const override;
    uint16_t GetCategoryMask(int32_t scheme) const override;
    cGZBuffer* GetIcon() override;
    bool HasIcon() const override { return mpIcon != nullptr; }
    void ReleaseIcon() override;
    windows::CatalogItemFacts GetFacts() const override;

    Product& GetProduct() const { return mProduct; }
    // What the state records as the chosen entry.
    const CPProduct& GetStateProduct() const { return mStateProduct; }

private:
    Product& mProduct;
    PictureMaker mMaker;
    cGZBuffer* mpIcon = nullptr;
    CPProduct mStateProduct;
};

class CatalogWinHost : public windows::iCatalogHost {
public:
    CatalogWinHost(CPState& state, Catalog& catalog, CatalogWinItem::PictureMaker maker);
    ~CatalogWinHost() override;

    int32_t GetItemCount() const override;
    windows::iCatalogItem* GetItem(int32_t index) const override;
    int32_t GetScheme() const override;
    int32_t GetCategory() const override;
    void SetCategory(int32_t index) override;
    int32_t GetPage() const override;
    void SetPage(int32_t page) override;
    void SetSelection(int32_t indexOnPage, windows::iCatalogItem* item) override;
    int64_t GetFunds() const override;
    void PlayRefusal() override;
    void SelectBuyTool() override;
    int32_t GetLanguage() const override;

    // The item of a catalogue entry, or null.
    CatalogWinItem* FindItem(const Product* product) const;

private:
    CPState& mState;
    std::vector<std::unique_ptr<CatalogWinItem>> mItems;
};

}  // namespace shell
