/*
 * Fills a catalogue item from an object definition, a floor or wallpaper pattern, or a tool text,
 * and then tells which categories it belongs to. The kind decides how that is answered: objects by
 * mask bits in their definition record, the others by a stored build category. The definition and
 * the floor catalogue are kept as plain pointers and must outlive the product. Object pictures are
 * loaded on first request.
 */
#include "shell/Product.h"

#include <array>
#include <cstdlib>

#include "gamedata/ObjectDefinition.h"
#include "gamedata/ObjectDefinitionRecord.h"
#include "houseview/PatternCatalog.h"

namespace shell {

namespace {

constexpr int32_t kProductFloorCategory = 7;
// The wallpaper tool's build category: its items are the patterns.
constexpr int32_t kProductWallpaperCategory = 3;

// The catalogue bit of each build category (index = category); -1: none.
constexpr std::array<int32_t, 10> kProductBuildBits = {-1, 9, 8, -1, 5, 7, 6, -1, 3, 4};

// The part of a tool text before the next '|', moving past it.
std::string ProductNextField(const std::string& text, size_t& at) {
    // A position beyond the end means the fields have run out, so further calls keep giving empty
    // strings.
    if (at > text.size()) return {};
    const size_t bar = text.find('|', at);
    const size_t end = bar == std::string::npos ? text.size() : bar;
    std::string field = text.substr(at, end - at);
    // After the last field the position becomes size + 1, not size, so that a text ending in '|'
    // still has one empty field left to read.
    at = bar == std::string::npos ? text.size() + 1 : bar + 1;
    return field;
}

}  // namespace

void Product::InitFromDefinition(tova::ObjectDefinition& definition) {
    mKind = kObject;
    mpDefinition = &definition;
    mName = definition.GetCatalogName();
    mDescription = definition.GetCatalogDescription();
    mPrice = definition.GetRecord().Word(tova::ObjectDefinitionRecord::kPrice);
}

void Product::InitFromFloor(const tova::PatternCatalog& floors, int32_t pattern) {
    const tova::PatternEntry& entry = floors.GetEntry(pattern);
    mKind = kFloor;
    // Kept because InBuildCategory later asks the catalogue whether this floor is loaded; a
    // wallpaper needs no such pointer.
    mpFloors = &floors;
    mFloor = pattern;
    mBuildCategory = kProductFloorCategory;
    mName = entry.name;
    mDescription = entry.description;
    mPrice = floors.GetPrice(pattern);
}

void Product::InitFromWallpaper(const tova::PatternCatalog& wallpapers, int32_t pattern) {
    const tova::PatternEntry& entry = wallpapers.GetEntry(pattern);
    mKind = kWallpaper;
    mWallpaper = pattern;
    mBuildCategory = kProductWallpaperCategory;
    mName = entry.name;
    mDescription = entry.description;
    mPrice = wallpapers.GetPrice(pattern);
}

void Product::InitFromToolText(Kind kind, const std::string& text, int32_t buildCategory) {
    mKind = kind;
    mBuildCategory = buildCategory;
    // "Wall|70|Builds" gives the name "Wall" and moves to 5, then the price 70 and moves to 8; the
    // rest, "Builds", is the description and may itself contain '|'.
    size_t at = 0;
    mName = ProductNextField(text, at);
    const std::string price = ProductNextField(text, at);
    // strtol gives 0 for an empty or non-numeric field, so a text without a price costs nothing.
    mPrice = static_cast<int32_t>(std::strtol(price.c_str(), nullptr, 10));
    mDescription = at <= text.size() ? text.substr(at) : std::string();
}

void Product::SetTool(int32_t toolId, int32_t pictureId, int32_t argument) {
    mToolId = toolId;
    mPictureId = pictureId;
    mToolArgument = argument;
}

// Products that are not objects get an empty mask, so every category bit test on them is false.
uint16_t Product::Mask(int offset) const {
    if (mKind != kObject || mpDefinition == nullptr) return 0;
    return static_cast<uint16_t>(mpDefinition->GetRecord().Word(offset));
}

bool Product::HasFirstCategoryBits(uint16_t bits) const {
    return (Mask(tova::ObjectDefinitionRecord::kCatalogMask1) & bits) != 0;
}

bool Product::HasSecondCategoryBits(uint16_t bits) const {
    return (Mask(tova::ObjectDefinitionRecord::kCatalogMask2) & bits) != 0;
}

bool Product::HasCategoryBits(int32_t browseMode, uint16_t bits) const {
    // Mode 0 uses the first mask; any other mode uses the second.
    return browseMode == 0 ? HasFirstCategoryBits(bits) : HasSecondCategoryBits(bits);
}

// Categories 3 and 7, used by wallpapers and floors, have no bit and give -1, as does a number
// outside the table.
int32_t Product::BuildCategoryBit(int32_t category) {
    if (category < 0 || category >= static_cast<int32_t>(kProductBuildBits.size())) return -1;
    return kProductBuildBits[static_cast<size_t>(category)];
}

bool Product::InBuildCategory(int32_t category) const {
    if (mKind == kObject) {
        // Category 4 maps to bit 5, so the object needs 0x20 in its first mask. The test for -1
        // must come before the shift.
        const int32_t bit = BuildCategoryBit(category);
        return bit >= 0 && HasFirstCategoryBits(static_cast<uint16_t>(1u << bit));
    }
    if (mBuildCategory != category) return false;
    if (mKind == kFloor) return mpFloors != nullptr && mpFloors->IsLoaded(mFloor);
    return true;
}

std::string Product::CatalogReportLine() const {
    std::string line = mName + ": loaded = " + std::to_string(mLoadedPictures) +
                       ", generable = " + std::to_string(mGenerablePictures) + "\n";
    if (!mObjectPictures.StoreFailure().empty())
        line += mName + ": Could not add to resource file " + mObjectPictures.StoreFailure() + "\n";
    return line;
}

void Product::LoadObjectPictures(const CatalogObjectPictures::Drawing& drawing, bool rebuild) {
    if (mKind != kObject || mpDefinition == nullptr) return;
    mObjectPictures.Load(*mpDefinition, drawing, rebuild);
    // Set whatever the load produced, so GetObjectPicture does not try again by itself; calling
    // this method again does reload.
    mObjectPicturesLoaded = true;
    mLoadedPictures = mObjectPictures.Loaded();
    mGenerablePictures = mObjectPictures.Drawn();
}

cGZBuffer* Product::GetObjectPicture(int32_t which, const CatalogObjectPictures::Drawing& drawing) {
    // `drawing` matters only while the pictures are not yet loaded; later calls ignore it.
    if (!mObjectPicturesLoaded) LoadObjectPictures(drawing, false);
    return mObjectPictures.Get(which);
}

}  // namespace shell
