/*
 * Turns catalogue entries into screen buffers. The constructor loads the art and wires it
 * together, each part after the ones it is given. Objects are rendered to 5-6-5 pixels and copied
 * into a buffer; other kinds go through the shared sample renderer, which gets this object as its
 * source of art, and the result is centred on a fresh ground. The drawing calls of that interface
 * are handed on to the sample view.
 */
#include "shell/ProductPictures.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "houseview/BlendTables.h"
#include "houseview/FloorShadowMgr.h"
#include "houseview/ObjectArt.h"
#include "houseview/PatternCatalogs.h"
#include "houseview/SpriteCache.h"
#include "shell/CatalogSampleView.h"
#include "shell/Product.h"
#include "shell/ProductIcon.h"
#include "simulation/ObjectDrawing.h"
#include "ui/graphics/cGZBuffer.h"
#include "ui/graphics/cIGZWinGraphics.h"

namespace shell {

namespace {
// Copies a finished square into a new buffer that the caller must release. `pixels` must hold side
// * side values, as the copy does not check its length.
cGZBuffer* ProductPictureBuffer(const std::vector<uint16_t>& pixels) {
    constexpr int32_t side = ProductIcon::kSide;
    cGZBuffer* buffer = GZCreateScreenBuffer(side, side);
    if (buffer == nullptr) return nullptr;
    // The pixels are 5-6-5, so they cannot be copied into a buffer of another format or one that
    // will not lock; such a buffer is filled with the ground colour in its own format instead.
    if (buffer->GetPixelFormat().code != cGZBuffer::kFormat565 || !buffer->Lock(cGZBuffer::kLockPixelAccess)) {
        buffer->Clear(buffer->MakeColor(214, 205, 180));
        return buffer;
    }
    auto* bits = reinterpret_cast<uint8_t*>(buffer->GetBits());
    const int32_t pitch = buffer->GetPitch();
    // The pitch counts bytes and may exceed the 90 a row of 45 pixels takes, so rows are copied
    // one at a time.
    if (bits != nullptr && pitch >= side * 2)
        for (int32_t y = 0; y < side; ++y)
            std::memcpy(bits + static_cast<size_t>(y) * static_cast<size_t>(pitch),
                        pixels.data() + static_cast<size_t>(y * side), static_cast<size_t>(side) * 2);
    buffer->Unlock(cGZBuffer::kLockPixelAccess);
    return buffer;
}
}  // namespace

ProductPictures::ProductPictures(const std::string& root) {
    const std::string base = root.empty() ? std::string(".") : root;
    tova::ShadowMaskTable::Init();
    tova::BuildBlendTable();
    tova::ObjectArt::HookUpPaletteEnvironment();
    mFloors = std::make_unique<tova::SpriteCache>(base + "/GameData/floors");
    if (mFloors->IsOpen()) mFloors->BuildFloorShadows(mShadows);
    mIcons = std::make_unique<tova::SpriteCache>(base + "/GameData/balloons.iff");
    // Taken only after the floors had their chance to fill the shadows; without an open floors
    // file these pointers are null.
    tova::FloorShadowMgr* shadows[3] = {mShadows[0].get(), mShadows[1].get(), mShadows[2].get()};
    mArt = std::make_unique<tova::ObjectArt>(mIcons->IsOpen() ? mIcons.get() : nullptr, shadows);
    mDrawer = std::make_unique<ObjectDrawer>([] { return 0u; }, false);
    mArt->Install(*mDrawer);
    mPatterns = std::make_unique<tova::PatternCatalogs>();
    mPatterns->Load(base);
    mWalls = std::make_unique<tova::SpriteCache>(base + "/GameData/walls");
    mSamples = std::make_unique<CatalogSampleView>(*mPatterns, mWalls->IsOpen() ? mWalls.get() : nullptr);
}

// Defined here, where the types behind the unique_ptr members are complete. Members go in reverse
// order of declaration, so the sample view goes before the walls and patterns it was given, and
// the art before its shadows and icons.
ProductPictures::~ProductPictures() = default;

uint16_t ProductPictures::Ground() {
    return static_cast<uint16_t>(cGZBuffer::MakeColorFor(cGZBuffer::kFormat565, 214, 205, 180));
}

cGZBuffer* ProductPictures::MakePicture(tova::ObjectDefinition& definition) {
    return ProductPictureBuffer(ProductIcon::RenderObjectIcon(definition, *mDrawer, Ground()));
}

cGZBuffer* ProductPictures::MakeProductPicture(const Product& product) {
    tova::SampleSubject subject;
    subject.kind = product.GetKind();
    subject.definition = product.GetDefinition();
    subject.floor = product.GetFloor();
    subject.wallStyle = product.GetWallStyle();
    subject.wallpaper = product.GetWallpaper();
    if (subject.kind == Product::kObject)
        return subject.definition != nullptr ? MakePicture(*subject.definition) : MakeGround();
    constexpr int32_t side = ProductIcon::kSide;
    cGZBuffer* drawing = nullptr;
    cGZBuffer* unused = nullptr;
    if (!tova::RenderProductImages(subject, *this, Ground(), Ground(), side, side, drawing, unused)) return MakeGround();
    // The renderer hands back two images and only the first is used, so the second reference is
    // given up at once.
    unused->Release();
    cGZBuffer* picture = MakeGround();
    if (picture != nullptr) {
        // A drawing larger than the square is cut to its top left part; a smaller one is centred,
        // so 31 x 20 starts at 7, 12.
        const int32_t w = std::min(drawing->Width(), side), h = std::min(drawing->Height(), side);
        const int32_t left = (side - w) / 2, top = (side - h) / 2;
        picture->Blit(*drawing, {0, 0, w, h}, {left, top, left + w, top + h});
    }
    // Released even when no ground buffer could be made; the caller then gets null.
    drawing->Release();
    return picture;
}

DrawnRect ProductPictures::DrawFloorTile(int32_t pattern, int32_t zoom, int32_t x, int32_t y, int32_t shade,
                                               DrawingContext& context) {
    return mSamples->DrawFloorTile(pattern, zoom, x, y, shade, context);
}

DrawnRect ProductPictures::DrawSampleWall(int32_t style, int32_t pattern, int32_t zoom, int32_t x, int32_t y,
                                                DrawingContext& context) {
    return mSamples->DrawSampleWall(style, pattern, zoom, x, y, context);
}

cGZBuffer* ProductPictures::MakeGround() {
    return ProductPictureBuffer(std::vector<uint16_t>(ProductIcon::kSide * ProductIcon::kSide, Ground()));
}

}  // namespace shell
