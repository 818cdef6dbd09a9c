/*
 * Makes dialog images from catalogue pictures and remembers which pixels belong to which image.
 * DefinitionPicture loads a definition's pictures once, then gives out an image whose pixels are
 * registered in a table shared by the whole process. PixelsOf looks them up there, and the image's
 * deleter removes the entry.
 */
#include "shell/CatalogDialogPictures.h"

#include <mutex>

#include "gamedata/ObjectDefinition.h"
#include "shell/ProductPictures.h"
#include "ui/graphics/cGZBuffer.h"

namespace shell {

namespace {

// The pixels behind each image handed out, until the image goes.
struct CatalogDialogImageTable {
    // Guards `pixels`, where each entry holds one reference. Because the table is static, an image
    // may outlive the CatalogDialogPictures that made it.
    std::mutex lock;
    std::map<const tova::DialogImage*, cGZBuffer*> pixels;
};

CatalogDialogImageTable& CatalogDialogImages() {
    static CatalogDialogImageTable table;
    return table;
}

// The interface picture the first catalogue picture is drawn on.
constexpr int32_t kCatalogDialogFrameFirst = 9000;

}  // namespace

CatalogDialogPictures::CatalogDialogPictures(std::string dataRoot, ImageLoader loader)
    : mRoot(std::move(dataRoot)), mLoader(std::move(loader)) {}

CatalogDialogPictures::~CatalogDialogPictures() {
    mPictures.clear();
    for (cGZBuffer*& frame : mDrawing.frames) {
        if (frame != nullptr) frame->Release();
        frame = nullptr;
    }
}

void CatalogDialogPictures::Prepare() {
    if (mbPrepared) return;
    // Set first, so art or frames that fail to load are not tried again for the next definition.
    mbPrepared = true;
    mpArt = std::make_unique<ProductPictures>(mRoot);
    mDrawing.art = mpArt.get();
    if (mLoader)
        for (int32_t i = 0; i < CatalogObjectPictures::kCount; ++i)
            mDrawing.frames[static_cast<size_t>(i)] = mLoader(kCatalogDialogFrameFirst + i);
}

tova::DialogImagePtr CatalogDialogPictures::DefinitionPicture(tova::ObjectDefinition& definition) {
    // The entry stays even when no picture could be made, so a definition without one returns null
    // from then on without a new load.
    std::unique_ptr<CatalogObjectPictures>& made = mPictures[&definition];
    if (!made) {
        Prepare();
        made = std::make_unique<CatalogObjectPictures>();
        made->Load(definition, mDrawing, false);
    }
    cGZBuffer* pixels = made->Get(0);
    if (pixels == nullptr) return nullptr;
    // This reference belongs to the image, apart from the cache's own, and keeps the pixels alive
    // after mPictures is cleared.
    pixels->AddRef();
    auto* image = new tova::DialogImage{definition.GetName(), pixels->Width(), pixels->Height()};
    {
        CatalogDialogImageTable& table = CatalogDialogImages();
        std::lock_guard<std::mutex> hold(table.lock);
        table.pixels[image] = pixels;
    }
    return tova::DialogImagePtr(image, [](tova::DialogImage* gone) {
        CatalogDialogImageTable& table = CatalogDialogImages();
        cGZBuffer* held = nullptr;
        {
            std::lock_guard<std::mutex> hold(table.lock);
            auto it = table.pixels.find(gone);
            if (it != table.pixels.end()) {
                held = it->second;
                // The entry goes before the image is deleted; otherwise a new image at the same
                // address could find the old pixels.
                table.pixels.erase(it);
            }
        }
        if (held != nullptr) held->Release();
        delete gone;
    });
}

cGZBuffer* CatalogDialogPictures::PixelsOf(const tova::DialogImage& image) {
    CatalogDialogImageTable& table = CatalogDialogImages();
    std::lock_guard<std::mutex> hold(table.lock);
    auto it = table.pixels.find(&image);
    // The returned pointer carries no new reference, so it is good only while the image lives.
    return it != table.pixels.end() ? it->second : nullptr;
}

}  // namespace shell
