#include "shell/ProductPictures.h"

#include <cstring>
#include <vector>

#include "houseview/BlendTables.h"
#include "houseview/FloorShadowMgr.h"
#include "houseview/ObjectArt.h"
#include "houseview/SpriteCache.h"
#include "shell/ProductIcon.h"
#include "simulation/ObjectDrawing.h"
#include "ui/graphics/cGZBuffer.h"
#include "ui/graphics/cIGZWinGraphics.h"

namespace shell {

namespace {
cGZBuffer* ProductPictureBuffer(const std::vector<uint16_t>& pixels) {
    constexpr int32_t side = ProductIcon::kSide;
    cGZBuffer* buffer = GZCreateScreenBuffer(side, side);
    if (buffer == nullptr) return nullptr;
    if (buffer->GetPixelFormat().code != cGZBuffer::kFormat565 || !buffer->Lock(cGZBuffer::kLockPixelAccess)) {
        buffer->Clear(buffer->MakeColor(214, 205, 180));
        return buffer;
    }
    auto* bits = reinterpret_cast<uint8_t*>(buffer->GetBits());
    const int32_t pitch = buffer->GetPitch();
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
    tova::FloorShadowMgr* shadows[3] = {mShadows[0].get(), mShadows[1].get(), mShadows[2].get()};
    mArt = std::make_unique<tova::ObjectArt>(mIcons->IsOpen() ? mIcons.get() : nullptr, shadows);
    mDrawer = std::make_unique<ObjectDrawer>([] { return 0u; }, false);
    mArt->Install(*mDrawer);
}

ProductPictures::~ProductPictures() = default;

uint16_t ProductPictures::Ground() {
    return static_cast<uint16_t>(cGZBuffer::MakeColorFor(cGZBuffer::kFormat565, 214, 205, 180));
}

cGZBuffer* ProductPictures::MakePicture(tova::ObjectDefinition& definition) {
    return ProductPictureBuffer(ProductIcon::RenderObjectIcon(definition, *mDrawer, Ground()));
}

cGZBuffer* ProductPictures::MakeGround() {
    return ProductPictureBuffer(std::vector<uint16_t>(ProductIcon::kSide * ProductIcon::kSide, Ground()));
}

}  // namespace shell
