// The buy and build catalogue: every floor pattern, the build tools of the
// build file, every wallpaper and every buyable object definition, each a
// `Product`, kept sorted by price. It is built once from the game's
// catalogues and owns its entries.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "shell/Product.h"

class iResFile;

namespace tova {
class ObjectFolder;
class PatternCatalog;
}  // namespace tova

namespace shell {

struct CatalogSources {
    tova::ObjectFolder* objects = nullptr;
    const tova::PatternCatalog* floors = nullptr;
    const tova::PatternCatalog* wallpapers = nullptr;
    // The build file of the build tools' texts (string sets 128, 129, 132, 133).
    iResFile* buildFile = nullptr;
    // Under "rebuild_catalog": every object entry's pictures are drawn anew
    // with this (and stored in its file), and every entry's line goes to
    // the report file.
    bool rebuild = false;
    CatalogObjectPictures::Drawing drawing{};
    std::string reportPath = "catalogreport.txt";
};

class Catalog {
public:
    // Tool price table positions the build file's wall entries set.
    static constexpr int32_t kToolPrices = 16;

    Catalog() = default;
    ~Catalog();
    Catalog(const Catalog&) = delete;
    Catalog& operator=(const Catalog&) = delete;

    // Fills the catalogue once; a second call changes nothing.
    void Build(const CatalogSources& sources);

    int32_t GetCount() const { return static_cast<int32_t>(mProducts.size()); }
    Product* GetProduct(int32_t index) const;
    // The entry of a definition, or null.
    Product* FindEntry(const tova::ObjectDefinition* definition) const;
    // The entries of a buy category (browse mode 0 tests the first mask, 1
    // the second) or of a build category, in catalogue (price) order.
    std::vector<Product*> BuyProducts(int32_t browseMode, uint16_t bits) const;
    std::vector<Product*> BuildProducts(int32_t category) const;

    // The build tools' prices: the terrain tool, the wall tools (positions
    // 1, 2, 12, 13, 14) and the roof tool of set 133.
    int32_t GetToolPrice(int32_t position) const;
    int32_t GetTerrainPrice() const { return mTerrainPrice; }
    // The pool entry's price: what one pool tile costs.
    int32_t GetPoolTilePrice() const { return mPoolTilePrice; }
    int32_t GetSet133Price() const { return mSet133Price; }
    // The name the build file gives a roof texture file (its name without
    // folder and extension, any letter case); empty when it gives none.
    std::string GetRoofTextureName(const std::string& file) const;

    // Ascending price whenever there are two or more; equal prices keep
    // their order.
    static void SortByPrice(std::vector<Product*>& products);
    // Whether a definition becomes an entry: buyable (a catalogue mask or
    // its category word set) and not a part of a multi-tile group.
    static bool IsBuyableDefinition(const tova::ObjectDefinition& definition);
    // The report of every entry; false when the file cannot be written.
    bool WriteCatalogReport(const std::string& path) const;

private:
    Product& Append(std::unique_ptr<Product> product);
    void AddToolEntries(iResFile& buildFile);

    std::vector<Product*> mProducts;
    std::vector<std::unique_ptr<Product>> mOwned;
    std::array<int32_t, kToolPrices> mToolPrices{};
    int32_t mTerrainPrice = 0;
    int32_t mPoolTilePrice = 0;
    int32_t mSet133Price = 0;
    std::vector<std::pair<std::string, std::string>> mRoofTextureNames;  // file, name
    bool mBuilt = false;
};

}  // namespace shell
