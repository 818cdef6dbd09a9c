// The catalogue pictures an object's file keeps: 'BMP_' resources with the
// definition's catalogue number plus 2000 and plus 4000, each 74 x 37.
// Pictures that are missing or of another size (or every one under
// "rebuild_catalog") are drawn instead: the object's icon redrawn on each of
// the two frame pictures. Drawn pictures are written back into the object's
// file only under "rebuild_catalog", labelled "Catalog"; otherwise they live
// in memory with the entry.
#pragma once

#include <array>
#include <cstdint>
#include <string>

class cGZBuffer;

namespace tova {
class ObjectDefinition;
class iSampleArt;
}  // namespace tova

namespace shell {

class CatalogObjectPictures {
public:
    static constexpr int32_t kCount = 2;
    static constexpr std::array<int32_t, kCount> kIdOffsets = {2000, 4000};
    static constexpr int32_t kWidth = 74, kHeight = 37;
    static constexpr const char* kLabel = "Catalog";

    // What the art needs to draw pictures: the two frames (interface
    // pictures 9000 and 9001); null frames draw nothing.
    struct Drawing {
        tova::iSampleArt* art = nullptr;
        std::array<cGZBuffer*, kCount> frames{};
    };

    CatalogObjectPictures() = default;
    ~CatalogObjectPictures();
    CatalogObjectPictures(const CatalogObjectPictures&) = delete;
    CatalogObjectPictures& operator=(const CatalogObjectPictures&) = delete;

    // Reads the definition's pictures, drawing those it lacks (all of them
    // when `rebuild`); under `rebuild` drawn pictures are stored in the
    // object's file. Definitions without a main or master object have none.
    void Load(tova::ObjectDefinition& definition, const Drawing& drawing, bool rebuild);

    // Picture 0 (+2000) or 1 (+4000); null when there is none. The entry
    // keeps its reference.
    cGZBuffer* Get(int32_t which) const;
    int32_t Loaded() const { return mnLoaded; }
    int32_t Drawn() const { return mnDrawn; }
    // The object file a drawn picture could not be stored in ("" when all were).
    const std::string& StoreFailure() const { return mStoreFailure; }

    // The resource id of picture `which` for a catalogue number.
    static int32_t PictureId(int32_t catalogueNumber, int32_t which);

private:
    void Release();

    std::array<cGZBuffer*, kCount> mPictures{};
    int32_t mnLoaded = 0;
    int32_t mnDrawn = 0;
    std::string mStoreFailure;
};

}  // namespace shell
