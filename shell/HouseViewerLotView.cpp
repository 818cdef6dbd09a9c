#include "shell/HouseViewerLotView.h"

#include <algorithm>

#include "world/cFixedWorld.h"

namespace shell {

std::unique_ptr<HouseViewerLotView> HouseViewerLotView::Create(const Source& source, std::string& error) {
    if (!source.world || !source.module) {
        error = "no lot is loaded";
        return nullptr;
    }
    if (source.width <= 0 || source.height <= 0) {
        error = "the view has no size";
        return nullptr;
    }
    std::unique_ptr<HouseViewerLotView> view(new HouseViewerLotView);
    cFixedWorld& world = *source.world;
    view->mWorld = &world;
    // An empty root is the working folder.
    const std::string root = source.dataRoot.empty() ? std::string(".") : source.dataRoot;
    if (!view->mScene.Open(root, world, *source.module, source.lotFile, source.width, source.height, error))
        return nullptr;
    view->mViewer = &view->mScene.Viewer();
    view->mViewer->SetPeople(source.people);
    if (!view->mPicture.Init(source.width, source.height, cGZBuffer::GetScreenFormat(), 16, nullptr, 0, 0)) {
        error = "the view's picture cannot be made";
        return nullptr;
    }
    return view;
}

HouseViewerLotView::~HouseViewerLotView() = default;

void HouseViewerLotView::CopyPicture() {
    if (!mPicture.Lock(64)) return;
    uint16_t* bits = mPicture.GetBits();
    const int32_t pitch = mPicture.GetPitch() / 2;
    const int32_t format = mPicture.GetPixelFormat().code;
    const std::vector<uint16_t>& picture = mViewer->Picture();
    const int32_t width = mViewer->Width(), height = mViewer->Height();
    for (int32_t y = 0; y < height; ++y) {
        const uint16_t* from = picture.data() + static_cast<size_t>(y) * static_cast<size_t>(width);
        uint16_t* to = bits + static_cast<ptrdiff_t>(y) * pitch;
        if (format == cGZBuffer::kFormat565) {
            std::copy(from, from + width, to);
            continue;
        }
        for (int32_t x = 0; x < width; ++x) {
            uint8_t r, g, b;
            cGZBuffer::SplitColorFor(cGZBuffer::kFormat565, from[x], r, g, b);
            to[x] = static_cast<uint16_t>(cGZBuffer::MakeColorFor(format, r, g, b));
        }
    }
    mPicture.Unlock(64);
}

void HouseViewerLotView::DrawFrame(cGZBuffer& target) {
    mViewer->Draw();
    CopyPicture();
    ++mFrames;
    const cRZRect area{0, 0, mViewer->Width(), mViewer->Height()};
    target.Blit(mPicture, area, area);
}

void HouseViewerLotView::CenterOnTile(const Tile& tile) {
    const TileLocation at = TileLocation::At(tile.x, tile.y, tile.level);
    mViewer->CenterOn(at.GetCenterPoint(), tile.level);
}

std::optional<iLotView::Tile> HouseViewerLotView::ScreenToTile(int32_t x, int32_t y) const {
    TileLocation at;
    if (!mViewer->ScreenToTile(x, y, mViewer->GetLevel(), at)) return std::nullopt;
    return Tile{at.x, at.y, at.level};
}

bool HouseViewerLotView::GetTileScreenRect(TileLocation viewTile, ScreenRect& out) const {
    if (!mWorld->IsInsideGrid(viewTile.x, viewTile.y)) return false;
    // The diamond's box below its top corner, on the ground's height.
    int32_t x = 0, y = 0;
    mViewer->GroundTileToScreen(x, y, viewTile);
    out = ScreenRect{x - mViewer->StepX(), y, x + mViewer->StepX(), y + mViewer->TileHeight()};
    return true;
}

void HouseViewerLotView::ScrollTo(FinePoint fine, int32_t level, float, bool) { mViewer->CenterOn(fine, level); }

}  // namespace shell
