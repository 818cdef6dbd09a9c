/*
 * Puts the shop's products and the control-panel state behind the interfaces the buy window talks
 * to. The host wraps the catalogue's entries once, in its constructor, so a product added to the
 * catalogue later gets no item here. Scheme, category, page and selection are not kept in the
 * host: they are read from and written to CPState. Pictures are made lazily by the maker function
 * and belong to their item until released.
 */
#include "shell/CatalogWinHost.h"

#include "gamedata/ObjectDefinition.h"
#include "gamedata/ObjectDefinitionRecord.h"
#include "gamedata/TreeTableData.h"
#include "shell/Catalog.h"
#include "shell/Product.h"
#include "shell/iCPGame.h"
#include "simulation/cSimulator.h"
#include "ui/graphics/cGZBuffer.h"
#include "world/tools/cTool.h"
#include "world/tools/cToolSet.h"

namespace shell {

CatalogWinItem::CatalogWinItem(Product& product, PictureMaker maker) : mProduct(product), mMaker(std::move(maker)) {
    // A product without a definition leaves the guid at its default.
    if (product.GetDefinition() != nullptr) mStateProduct.guid = product.GetDefinition()->GetGUID();
}

CatalogWinItem::~CatalogWinItem() { ReleaseIcon(); }

std::string CatalogWinItem::GetName() const { return mProduct.GetName(); }
std::string CatalogWinItem::GetDescription() const { return mProduct.GetDescription(); }
int32_t CatalogWinItem::GetPrice() const { return mProduct.GetPrice(); }
bool CatalogWinItem::IsObject() const {
    return mProduct.GetKind() == Product::kObject && mProduct.GetDefinition() != nullptr;
}

// Scheme 0 reads the first mask word of the definition's record and any other scheme the second.
// Entries that are not objects give 0, with no category bit set.
uint16_t CatalogWinItem::GetCategoryMask(int32_t scheme) const {
    if (!IsObject()) return 0;
    const int offset = scheme == 0 ? tova::ObjectDefinitionRecord::kCatalogMask1 : tova::ObjectDefinitionRecord::kCatalogMask2;
    return static_cast<uint16_t>(mProduct.GetDefinition()->GetRecord().Word(offset));
}

cGZBuffer* CatalogWinItem::GetIcon() {
    // A null picture is not remembered as a failure, so the maker is tried again on the next call.
    // The item keeps the reference, so the caller must not release the returned buffer.
    if (mpIcon == nullptr && mMaker) mpIcon = mMaker(mProduct);
    return mpIcon;
}

void CatalogWinItem::ReleaseIcon() {
    if (mpIcon != nullptr) mpIcon->Release();
    // Clearing the pointer makes a second release do nothing and lets GetIcon make the picture
    // anew.
    mpIcon = nullptr;
}

windows::CatalogItemFacts CatalogWinItem::GetFacts() const {
    windows::CatalogItemFacts facts;
    tova::ObjectDefinition* definition = IsObject() ? mProduct.GetDefinition() : nullptr;
    if (definition == nullptr) return facts;
    for (int32_t i = 0; i < windows::CatalogItemFacts::kRatings; ++i)
        facts.ratings[static_cast<size_t>(i)] = definition->GetField(i);
    const tova::TreeTableData* table = definition->GetTreeTable();
    // Ratings are already filled here, so an object without interactions still reports them.
    if (table == nullptr || !table->HasEntries()) return facts;
    facts.hasInteractions = true;
    facts.allFlag10 = table->HasOnlyFlagEntries(tova::TreeTableEntry::kFlagOnly10);
    facts.allFlag40 = table->HasOnlyFlagEntries(tova::TreeTableEntry::kFlagOnly40);
    for (const tova::TreeTableEntry& entry : table->entries)
        if ((entry.flags & tova::TreeTableEntry::kFlagBangName) == 0 && entry.actionTree != 0)
            facts.anyTreePresent = true;
    return facts;
}

CatalogWinHost::CatalogWinHost(CPState& state, Catalog& catalog, CatalogWinItem::PictureMaker maker)
    : mState(state) {
    // Null products are skipped, so item indexes can differ from catalogue indexes: with entry 1
    // null, entry 2 becomes item 1.
    for (int32_t i = 0; i < catalog.GetCount(); ++i)
        if (Product* product = catalog.GetProduct(i))
            mItems.push_back(std::make_unique<CatalogWinItem>(*product, maker));
}

CatalogWinHost::~CatalogWinHost() = default;

int32_t CatalogWinHost::GetItemCount() const { return static_cast<int32_t>(mItems.size()); }

windows::iCatalogItem* CatalogWinHost::GetItem(int32_t index) const {
    return index >= 0 && index < GetItemCount() ? mItems[static_cast<size_t>(index)].get() : nullptr;
}

CatalogWinItem* CatalogWinHost::FindItem(const Product* product) const {
    // Matches by address, so an equal copy of a product is not found.
    for (const auto& item : mItems)
        if (&item->GetProduct() == product) return item.get();
    return nullptr;
}

int32_t CatalogWinHost::GetScheme() const { return mState.GetBuyBrowseMode(); }

int32_t CatalogWinHost::GetCategory() const {
    // Each scheme has its own remembered category, so switching schemes does not lose the other's
    // choice.
    return GetScheme() == 0 ? mState.GetBuyCategoryA() : mState.GetBuyCategoryB();
}

void CatalogWinHost::SetCategory(int32_t index) {
    if (GetScheme() == 0) mState.SetBuyCategoryA(index);
    else mState.SetBuyCategoryB(index);
}

int32_t CatalogWinHost::GetPage() const { return mState.GetBuyScroll(); }

void CatalogWinHost::SetPage(int32_t page) { mState.SetBuyScroll(page < 0 ? 0 : page); }

void CatalogWinHost::SetSelection(int32_t indexOnPage, windows::iCatalogItem* item) {
    // A null item, or one of another class, ends as index -1 with no product, so the two values
    // agree. The state is handed the address of the record inside the item.
    auto* chosen = dynamic_cast<CatalogWinItem*>(item);
    mState.SetBuyProduct(chosen != nullptr ? indexOnPage : -1, chosen != nullptr ? &chosen->GetStateProduct() : nullptr);
    mState.SetChangeFlags(kCPToolRefresh);
}

int64_t CatalogWinHost::GetFunds() const {
    const tova::cSimulator* sim = mState.GetLinks().simulator;
    return sim != nullptr ? sim->GetFunds() : 0;
}

void CatalogWinHost::PlayRefusal() {
    cToolSet* tools = mState.GetLinks().tools;
    if (cTool* buy = tools != nullptr ? tools->GetTool(cToolSet::kMove) : nullptr) buy->PlayError();
}

void CatalogWinHost::SelectBuyTool() {
    mState.SetBuyProduct(-1, nullptr);
    mState.SetChangeFlags(kCPToolRefresh);
}

int32_t CatalogWinHost::GetLanguage() const {
    const CPState::Links& links = mState.GetLinks();
    return links.game != nullptr ? links.game->LanguageId() : 1;
}

}  // namespace shell
