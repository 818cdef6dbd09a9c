// The pictures of the objects' dialogs that come from the catalogue: a
// definition is shown by its first catalogue picture ('BMP_' number +
// 2000 of its file, drawn on frame 9000 when the file has none). The images
// it hands out carry their pixels, which the dialog window asks for.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "shell/CatalogObjectPictures.h"
#include "simulation/ObjectDialog.h"

class cGZBuffer;

namespace shell {

class ProductPictures;

class CatalogDialogPictures : public tova::iDialogPictures {
public:
    // Loads an interface picture by id (a new reference, or null).
    using ImageLoader = std::function<cGZBuffer*(int32_t id)>;

    // `dataRoot`: the folder of the game's data ("" the working folder);
    // the art and the frames are read when the first picture is asked for.
    CatalogDialogPictures(std::string dataRoot, ImageLoader loader);
    ~CatalogDialogPictures() override;
    CatalogDialogPictures(const CatalogDialogPictures&) = delete;
    CatalogDialogPictures& operator=(const CatalogDialogPictures&) = delete;

    tova::DialogImagePtr DefinitionPicture(tova::ObjectDefinition& definition) override;

    // The pixels of an image made here, or null for any other image; the
    // image keeps its reference while it lives.
    static cGZBuffer* PixelsOf(const tova::DialogImage& image);

private:
    void Prepare();

    std::string mRoot;
    ImageLoader mLoader;
    bool mbPrepared = false;
    std::unique_ptr<ProductPictures> mpArt;
    CatalogObjectPictures::Drawing mDrawing;
    // Each definition's pictures, made once.
    std::map<const tova::ObjectDefinition*, std::unique_ptr<CatalogObjectPictures>> mPictures;
};

}  // namespace shell
