/*
 * Gathers floors, build tools, wallpapers and object definitions into one list of products ordered
 * by price. Build runs once: each stage makes products and hands them to Append, the tool stages
 * also note certain prices and the roof names, and the sort comes last. The lookups then scan the
 * sorted list and return pointers that the catalogue still owns. Before Build, the list is empty
 * and the prices are zero.
 */
#include "shell/Catalog.h"

#include <algorithm>
#include <cctype>

#include "gamedata/ObjectDefinition.h"
#include "gamedata/ObjectDefinitionRecord.h"
#include "gamedata/ObjectFolder.h"
#include "houseview/PatternCatalog.h"
#include "platform/File.h"
#include "resfile/StringSet.h"

namespace shell {

namespace {

constexpr int32_t kCatalogTerrainSet = 128;
constexpr int32_t kCatalogWallSet = 129;
// The wall styles are the items of the walls tool, whose build category
// picks the wall tool by an item's style.
constexpr int32_t kCatalogWallCategory = 2;
constexpr int32_t kCatalogSet132 = 132;
constexpr int32_t kCatalogSet133 = 133;
constexpr int32_t kCatalogRoofNameSet = 138;
// The pool entry is the pool tool's item (build category 1); in category
// 11 the hand tool, which has no items, would list it. The roof entry is the
// roof tool's (10), not the terrain tools'.
constexpr int32_t kCatalogSet132Category = 1;
constexpr int32_t kCatalogSet133Category = 10;

// One row of the terrain tool table; both numbers go to Product::SetTool together with the row's
// index, and the row matches the string of the same position in set 128.
struct CatalogTool {
    int32_t toolId;
    int32_t pictureId;
};
constexpr CatalogTool kCatalogTerrainTools[3] = {{3518, 3600}, {3516, 3601}, {3517, 3602}};
// Where the five wall entries' prices go in the tool price table.
constexpr int32_t kCatalogWallPricePositions[5] = {1, 2, 13, 12, 14};

// String n of a set, or null when the set has fewer.
const char* CatalogString(const StringSet& set, int n) {
    // Strings count from 1, so a set of three answers for 1 to 3 and gives null for 0 or 4.
    // Callers skip an entry whose text is null instead of making an empty product.
    return n >= 1 && n <= set.GetCount() ? set.GetString(n) : nullptr;
}

}  // namespace

Catalog::~Catalog() = default;

std::string Catalog::GetRoofTextureName(const std::string& file) const {
    const auto lower = [](std::string text) {
        // The unsigned char parameter matters: std::tolower is undefined for negative values,
        // which a plain char may hold for letters outside ASCII.
        std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
        return text;
    };
    // The first match wins, so when the build file lists a texture twice the earlier name is
    // shown.
    for (const auto& [name, shown] : mRoofTextureNames)
        if (lower(name) == lower(file)) return shown;
    return "";
}

Product* Catalog::GetProduct(int32_t index) const {
    return index >= 0 && index < GetCount() ? mProducts[static_cast<size_t>(index)] : nullptr;
}

Product& Catalog::Append(std::unique_ptr<Product> product) {
    // The raw pointer must be taken before the move empties `product`. It stays valid as mOwned
    // grows, because only the unique_ptr moves and not the Product. Sorting reorders mProducts
    // alone; mOwned keeps the order of creation.
    mProducts.push_back(product.get());
    mOwned.push_back(std::move(product));
    return *mOwned.back();
}

bool Catalog::IsBuyableDefinition(const tova::ObjectDefinition& definition) {
    // Group parts are refused before their masks are looked at, so a part with a catalogue mask
    // set still gets no entry of its own.
    if (definition.IsGroupPart()) return false;
    const auto& record = definition.GetRecord();
    return record.Word(tova::ObjectDefinitionRecord::kCatalogMask1) != 0 ||
           record.Word(tova::ObjectDefinitionRecord::kCatalogMask2) != 0 ||
           record.Word(tova::ObjectDefinitionRecord::kCategory) != 0;
}

void Catalog::AddToolEntries(iResFile& buildFile) {
    StringSet terrain;
    // LoadFromFile returns 0 on success; a set that cannot be loaded just leaves its tools out,
    // and the prices it would have set stay 0.
    if (terrain.LoadFromFile(&buildFile, kCatalogTerrainSet, false) == 0) {
        for (int32_t i = 0; i < 3; ++i) {
            const char* text = CatalogString(terrain, i + 1);
            if (text == nullptr) continue;
            auto product = std::make_unique<Product>();
            product->InitFromToolText(Product::kPictureOnly, text, 0);
            product->SetTool(kCatalogTerrainTools[i].toolId, kCatalogTerrainTools[i].pictureId, i);
            // Only the first string's price is kept as the terrain price; the other two tools have
            // theirs only in their own entries.
            if (i == 0) mTerrainPrice = product->GetPrice();
            Append(std::move(product));
        }
    }
    StringSet walls;
    if (walls.LoadFromFile(&buildFile, kCatalogWallSet, false) == 0) {
        for (int32_t i = 0; i < 5; ++i) {
            const char* text = CatalogString(walls, i + 1);
            if (text == nullptr) continue;
            auto product = std::make_unique<Product>();
            product->InitFromToolText(Product::kWallStyle, text, kCatalogWallCategory);
            // The third wall entry is the one marked with the value 3.
            product->SetTool(0, 0, i == 2 ? 3 : 0);
            product->SetWallStyle(i + 1);
            // Records the price by tool position as well as in the entry. The third string (i = 2)
            // becomes wall style 3 and its price goes to position 13, where GetToolPrice(13) finds
            // it.
            mToolPrices[static_cast<size_t>(kCatalogWallPricePositions[i])] = product->GetPrice();
            Append(std::move(product));
        }
    }
}

void Catalog::Build(const CatalogSources& sources) {
    if (mBuilt) return;
    // Set before any source is read, so a call with missing sources also uses up the single build;
    // a later call with complete ones would add nothing.
    mBuilt = true;
    // The order of the stages from here on shows in the result: the final sort is stable, so a
    // floor and a wallpaper of the same price stay in that order.
    if (sources.floors != nullptr) {
        for (int32_t n = 0; n < sources.floors->CountPatterns(); ++n) {
            auto product = std::make_unique<Product>();
            product->InitFromFloor(*sources.floors, sources.floors->GetNthPattern(n));
            Append(std::move(product));
        }
    }
    if (sources.buildFile != nullptr) AddToolEntries(*sources.buildFile);
    if (sources.wallpapers != nullptr) {
        for (int32_t n = 0; n < sources.wallpapers->CountPatterns(); ++n) {
            const int32_t pattern = sources.wallpapers->GetNthPattern(n);
            auto product = std::make_unique<Product>();
            product->InitFromWallpaper(*sources.wallpapers, pattern);
            // The value is the pattern number plus one, so pattern 0 gives 1 and stays distinct
            // from the 0 that other entries pass for no value.
            product->SetTool(0, 0, pattern + 1);
            Append(std::move(product));
        }
    }
    if (sources.buildFile != nullptr) {
        StringSet set132;
        if (set132.LoadFromFile(sources.buildFile, kCatalogSet132, false) == 0) {
            if (const char* text = CatalogString(set132, 1)) {
                auto product = std::make_unique<Product>();
                product->InitFromToolText(Product::kPictureOnly, text, kCatalogSet132Category);
                product->SetTool(3533, 3603, 0);
                mPoolTilePrice = product->GetPrice();
                Append(std::move(product));
            }
        }
        StringSet roofNames;
        // The strings come in pairs, file then shown name: 1 and 2, 3 and 4. With five strings the
        // loop stops after n = 3, so an unpaired last one is ignored.
        if (roofNames.LoadFromFile(sources.buildFile, kCatalogRoofNameSet, false) == 0)
            for (int n = 1; n + 1 <= roofNames.GetCount(); n += 2) {
                const char* file = CatalogString(roofNames, n);
                const char* name = CatalogString(roofNames, n + 1);
                if (file != nullptr && name != nullptr) mRoofTextureNames.emplace_back(file, name);
            }
        StringSet set133;
        if (set133.LoadFromFile(sources.buildFile, kCatalogSet133, false) == 0) {
            if (const char* text = CatalogString(set133, 1)) {
                auto product = std::make_unique<Product>();
                product->InitFromToolText(Product::kPictureOnly, text, kCatalogSet133Category);
                product->SetTool(3800, 3604, 0);
                mSet133Price = product->GetPrice();
                Append(std::move(product));
            }
        }
    }
    if (sources.objects != nullptr) {
        for (int32_t i = 0; i < sources.objects->GetDefinitionCount(); ++i) {
            tova::ObjectDefinition* definition = sources.objects->GetDefinition(i);
            // Null slots in the folder are passed over along with definitions that are not for
            // sale.
            if (definition == nullptr || !IsBuyableDefinition(*definition)) continue;
            auto product = std::make_unique<Product>();
            product->InitFromDefinition(*definition);
            Append(std::move(product));
        }
    }
    // Must follow the last Append, since nothing later puts a new entry in its place. Indexes for
    // GetProduct are therefore price positions, not the order of creation.
    SortByPrice(mProducts);
    if (!sources.rebuild) return;
    // Pictures are redrawn before the report is written, so each report line is made from an entry
    // whose pictures have been processed. The report's result is not passed on to Build's caller.
    for (Product* product : mProducts) product->LoadObjectPictures(sources.drawing, true);
    WriteCatalogReport(sources.reportPath);
}

void Catalog::SortByPrice(std::vector<Product*>& products) {
    if (products.size() < 2) return;
    // A strict comparison is required by the sort: with "<=" equal prices would each count as
    // smaller than the other.
    std::stable_sort(products.begin(), products.end(),
                     [](const Product* a, const Product* b) { return a->GetPrice() < b->GetPrice(); });
}

Product* Catalog::FindEntry(const tova::ObjectDefinition* definition) const {
    // Without this test a null argument would match the first entry that has no definition.
    if (definition == nullptr) return nullptr;
    for (Product* product : mProducts)
        if (product->GetDefinition() == definition) return product;
    return nullptr;
}

std::vector<Product*> Catalog::BuyProducts(int32_t browseMode, uint16_t bits) const {
    std::vector<Product*> found;
    // Filtering in list order keeps the price order, so the result needs no sort of its own. The
    // pointers belong to the catalogue and must not outlive it.
    for (Product* product : mProducts)
        if (product->HasCategoryBits(browseMode, bits)) found.push_back(product);
    return found;
}

std::vector<Product*> Catalog::BuildProducts(int32_t category) const {
    std::vector<Product*> found;
    for (Product* product : mProducts)
        if (product->InBuildCategory(category)) found.push_back(product);
    return found;
}

int32_t Catalog::GetToolPrice(int32_t position) const {
    // Positions outside 0 to 15 give 0, and so do positions that no wall entry has set; a caller
    // cannot tell these from a price of 0.
    return position >= 0 && position < kToolPrices ? mToolPrices[static_cast<size_t>(position)] : 0;
}

bool Catalog::WriteCatalogReport(const std::string& path) const {
    platform::File file;
    if (!file.Open(path, platform::File::kWrite, platform::File::Disposition::kCreateAlways)) return false;
    for (const Product* product : mProducts) {
        const std::string line = product->CatalogReportLine();
        // A short write counts as a failure too, and ends the report at that entry.
        if (file.Write(line.data(), line.size()) != static_cast<int64_t>(line.size())) return false;
        // Flushed per entry so a crash mid-report keeps what was written.
        file.Flush();
    }
    return file.Close();
}

}  // namespace shell
