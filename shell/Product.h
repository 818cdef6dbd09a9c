// One entry of the buy and build catalogue: an object definition, a floor
// pattern, a wall style, a wallpaper pattern or a build tool shown by its
// picture alone. The catalogue windows page through entries filtered by the
// category bits they ask about.
#pragma once

#include <cstdint>
#include <string>

#include "shell/CatalogObjectPictures.h"

class cGZBuffer;

namespace tova {
class ObjectDefinition;
class PatternCatalog;
}  // namespace tova

namespace shell {

class Product {
public:
    enum Kind : int32_t {
        kTool = 0,  // set only by a damaged build file: never built
        kObject = 1,
        kFloor = 2,
        kWallStyle = 3,
        kWallpaper = 4,
        kPictureOnly = 5,
    };

    Product() = default;
    virtual ~Product() = default;
    Product(const Product&) = delete;
    Product& operator=(const Product&) = delete;

    // Name, description, price and the link back from a definition's catalogue data.
    void InitFromDefinition(tova::ObjectDefinition& definition);
    void InitFromFloor(const tova::PatternCatalog& floors, int32_t pattern);
    void InitFromWallpaper(const tova::PatternCatalog& wallpapers, int32_t pattern);
    // A build-file tool text: "name|price|description"; missing parts give
    // price 0 and no description.
    void InitFromToolText(Kind kind, const std::string& text, int32_t buildCategory);

    // Buy browsing: the definition's first (browse mode 0) or second (browse
    // mode 1) catalogue mask shares a bit with the category's bits.
    bool HasFirstCategoryBits(uint16_t bits) const;
    bool HasSecondCategoryBits(uint16_t bits) const;
    bool HasCategoryBits(int32_t browseMode, uint16_t bits) const;
    // Build browsing: object entries by their catalogue bit of the category,
    // others by the category they were built for; a floor entry only while
    // its floor is available.
    bool InBuildCategory(int32_t category) const;
    // The catalogue bit a build category tests on object entries; -1 for a
    // category without one.
    static int32_t BuildCategoryBit(int32_t category);

    // "%s: loaded = %d, generable = %d\n" for this entry, and "%s: Could
    // not add to resource file %s\n" when a drawn picture was not stored.
    std::string CatalogReportLine() const;

    // An object entry's catalogue pictures (see CatalogObjectPictures),
    // read or drawn now; the counts of the report follow them.
    void LoadObjectPictures(const CatalogObjectPictures::Drawing& drawing, bool rebuild);
    // Picture 0 or 1 of an object entry, read or drawn on first ask and kept
    // with the entry; null for other entries or when there is none.
    cGZBuffer* GetObjectPicture(int32_t which, const CatalogObjectPictures::Drawing& drawing);

    const std::string& GetName() const { return mName; }
    const std::string& GetDescription() const { return mDescription; }
    int32_t GetPrice() const { return mPrice; }
    void SetPrice(int32_t price) { mPrice = price; }
    Kind GetKind() const { return mKind; }
    tova::ObjectDefinition* GetDefinition() const { return mpDefinition; }
    int32_t GetBuildCategory() const { return mBuildCategory; }
    int32_t GetWallpaper() const { return mWallpaper; }
    int32_t GetWallStyle() const { return mWallStyle; }
    int32_t GetFloor() const { return mFloor; }
    // The build-file resource id of a tool entry, its picture and its argument.
    int32_t GetToolId() const { return mToolId; }
    int32_t GetPictureId() const { return mPictureId; }
    int32_t GetToolArgument() const { return mToolArgument; }
    void SetTool(int32_t toolId, int32_t pictureId, int32_t argument);
    void SetWallStyle(int32_t style) { mWallStyle = style; }
    // Pictures read from the object's file and pictures the off-screen
    // renderer could make for the entry.
    int32_t LoadedPictures() const { return mLoadedPictures; }
    int32_t GenerablePictures() const { return mGenerablePictures; }

private:
    uint16_t Mask(int offset) const;

    std::string mName;
    std::string mDescription;
    int32_t mPrice = 0;
    Kind mKind = kTool;
    tova::ObjectDefinition* mpDefinition = nullptr;
    const tova::PatternCatalog* mpFloors = nullptr;
    int32_t mBuildCategory = 0;
    int32_t mWallpaper = 0;
    int32_t mWallStyle = 1;
    int32_t mFloor = 0;
    int32_t mToolId = 0;
    int32_t mPictureId = 0;
    int32_t mToolArgument = 0;
    int32_t mLoadedPictures = 0;
    int32_t mGenerablePictures = 0;
    CatalogObjectPictures mObjectPictures;
    bool mObjectPicturesLoaded = false;
};

}  // namespace shell
