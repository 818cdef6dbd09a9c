/*
 * Shows a lot through a tova viewer, either one borrowed from the start-up scene or one in a scene
 * of its own. MakePicture runs the frame: the viewer draws, its pixels are copied into mPicture,
 * balloons and money texts go on top, and FindChanges compares the result with mShown, the pixels
 * of the frame before. The caller then blits the changed rectangles. The flags mPictureStale and
 * mOverdrawn carry over from one frame to the next and decide whether a partial copy is enough.
 */
#include "shell/HouseViewerLotView.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "houseview/ZBufferLookup.h"
#include "ui/cGZWinMgrW95.h"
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
    if (tova::LotViewScene* startup = source.startup) {
        // The borrowed viewer must already be bound to the same world and object module, since
        // OpenLot is given just a size.
        if (!startup->HasViewer() || startup->Viewer().GetWorld() != &world ||
            startup->Viewer().Parts().module != source.module) {
            error = "the start-up's view draws another world";
            return nullptr;
        }
        if (!startup->OpenLot(source.width, source.height, error)) return nullptr;
        // Borrowed, not owned: the start-up scene has to outlive this view. In the other branch
        // mOwnScene keeps the viewer alive.
        view->mViewer = &startup->Viewer();
    } else {
        // An empty root is the working folder.
        const std::string root = source.dataRoot.empty() ? std::string(".") : source.dataRoot;
        view->mOwnScene = std::make_unique<tova::LotViewScene>();
        if (!view->mOwnScene->Open(root, world, *source.module, source.lotFile, source.width, source.height, error))
            return nullptr;
        view->mViewer = &view->mOwnScene->Viewer();
    }
    view->mViewer->SetPeople(source.people);
    // The viewer gets a callback rather than a value, so the grid can follow build mode as it
    // changes. With no buildMode function the grid stays hidden.
    view->mViewer->SetLevelGridHidden([buildMode = source.buildMode] { return !buildMode || !buildMode(); });
    view->mpPopupHead = std::make_unique<cTovaPopupHead>(*view->mViewer, source.people, GZKeyboard());
    view->mpBalloons = std::make_unique<ViewBalloonWindow>(*view->mViewer, source.people);
    view->mpMoney = std::make_unique<FloatingMoneyText>(*view->mViewer, source.people);
    if (!view->mPicture.Init(source.width, source.height, cGZBuffer::GetScreenFormat(), 16, nullptr, 0, 0)) {
        error = "the view's picture cannot be made";
        return nullptr;
    }
    return view;
}

HouseViewerLotView::~HouseViewerLotView() = default;

void HouseViewerLotView::CopyPixels(const uint16_t* from, int32_t width, int32_t height, cGZBuffer& to) {
    CopyPixelRect(from, width, cRZRect{0, 0, width, height}, to);
}

// Copies rect to the same place in the target. width is the source's row length in pixels, while
// the target's pitch is in bytes and is halved for 16-bit pixels. Source pixels are 565: a target
// of that format takes whole runs, others are converted pixel by pixel. Nothing is clipped here,
// so rect must lie inside both pictures.
void HouseViewerLotView::CopyPixelRect(const uint16_t* from, int32_t width, const cRZRect& rect, cGZBuffer& to) {
    uint16_t* bits = to.GetBits();
    const int32_t pitch = to.GetPitch() / 2;
    const int32_t format = to.GetPixelFormat().code;
    for (int32_t y = rect.top; y < rect.bottom; ++y) {
        const uint16_t* row = from + static_cast<size_t>(y) * static_cast<size_t>(width);
        uint16_t* out = bits + static_cast<ptrdiff_t>(y) * pitch;
        if (format == cGZBuffer::kFormat565) {
            std::copy(row + rect.left, row + rect.right, out + rect.left);
            continue;
        }
        for (int32_t x = rect.left; x < rect.right; ++x) {
            uint8_t r, g, b;
            cGZBuffer::SplitColorFor(cGZBuffer::kFormat565, row[x], r, g, b);
            out[x] = static_cast<uint16_t>(cGZBuffer::MakeColorFor(format, r, g, b));
        }
    }
}

void HouseViewerLotView::CopyPicture(const std::vector<cRZRect>* within) {
    const int32_t width = mViewer->Width(), height = mViewer->Height();
    mCopiedPixels = 0;
    if (!mPicture.Lock(64)) {
        // mPicture still holds an older frame, so the next copy must take everything and not just
        // the latest changes.
        mPictureStale = true;
        return;
    }
    if (within == nullptr) {
        CopyPixels(mViewer->Picture().data(), width, height, mPicture);
        mCopiedPixels = static_cast<int64_t>(width) * height;
    } else {
        // The rectangles overlap (where the people were and are): each row
        // is taken once across what they cover of it.
        std::vector<std::array<int32_t, 3>> spans;
        for (const cRZRect& r : *within)
            for (int32_t y = r.top; y < r.bottom && r.left < r.right; ++y) spans.push_back({y, r.left, r.right});
        // Sorted by row and then by left edge, spans that overlap or touch become neighbours and
        // can be joined in one pass. On one row, 10 to 30 and 20 to 50 become 10 to 50: 40 pixels
        // copied instead of 50.
        std::sort(spans.begin(), spans.end());
        for (size_t i = 0; i < spans.size();) {
            const int32_t y = spans[i][0], left = spans[i][1];
            int32_t right = spans[i][2];
            for (++i; i < spans.size() && spans[i][0] == y && spans[i][1] <= right; ++i)
                right = std::max(right, spans[i][2]);
            CopyPixelRect(mViewer->Picture().data(), width, cRZRect{left, y, right, y + 1}, mPicture);
            mCopiedPixels += right - left;
        }
    }
    mPictureStale = false;
    mPicture.Unlock(64);
}

bool HouseViewerLotView::RenderInset(cGZBuffer& target, tova::FinePoint point, int32_t level, int32_t height) {
    tova::HouseViewPicture picture;
    picture.width = target.Width();
    picture.height = target.Height();
    picture.pixels.assign(static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height), 0);
    // The object's storey is drawn, whichever the view shows; the picture is
    // centred on the view's storey, so the lift carries the point from there
    // to the object's floor and up to its middle, at the zoom drawn.
    const int32_t zoom = std::clamp(mViewer->GetZoom(), 1, 3);
    const int32_t storey = std::clamp(level, 1, 2);
    const int32_t drawn = std::max(std::clamp(mViewer->GetLevel(), 1, 2), storey);
    // With the view on storey 2 and the object on storey 1, drawn is 2 and the lift is one storey
    // height down plus the object's height. With the object on storey 2 the first term is zero.
    // The height counts once at zoom 1, twice at zoom 2 and four times at zoom 3.
    const int32_t lift = tova::ZBufferLookup::GetStoreyHeight(zoom) * (storey - drawn) + (height << (zoom - 1));
    if (!mViewer->RenderPictureInPicture(picture, point, lift, drawn, zoom)) return false;
    if (picture.pixels.size() < static_cast<size_t>(target.Width()) * static_cast<size_t>(target.Height()))
        return false;
    if (!target.Lock(64)) return false;
    CopyPixels(picture.pixels.data(), picture.width, picture.height, target);
    target.Unlock(64);
    return true;
}

void HouseViewerLotView::DrawFrame(cGZBuffer& target) {
    std::vector<cRZRect> changed;
    // The list is dropped because the whole picture is blitted, but mShown has moved on: a later
    // MakePicture reports changes since this frame.
    MakePicture(changed);
    const cRZRect area{0, 0, mViewer->Width(), mViewer->Height()};
    target.Blit(mPicture, area, area);
}

bool HouseViewerLotView::MakePicture(std::vector<cRZRect>& changed) {
    mViewer->Draw();
    // The picture is last frame's but where the viewer's changed since and
    // where anything was drawn over it: only there is it taken again and
    // compared with the last frame's.
    std::vector<cRZRect> within;
    const bool known = mViewer->TakeScreenChanges(within);
    const int32_t width = mViewer->Width(), height = mViewer->Height();
    // A partial copy needs a good last frame of the same size beneath it. mOverdrawn still speaks
    // of the last frame here: its balloons and texts lie outside the viewer's changes, and a full
    // copy is what wipes them off.
    const bool narrow = known && mFrames > 0 && !mPictureStale && !mOverdrawn && mPicture.Width() == width &&
                        mPicture.Height() == height;
    if (narrow)
        for (cRZRect& r : within)
            r = cRZRect{std::clamp(r.left, 0, width), std::clamp(r.top, 0, height), std::clamp(r.right, 0, width),
                        std::clamp(r.bottom, 0, height)};
    CopyPicture(narrow ? &within : nullptr);
    // Drawn after the copy, which would otherwise paint over them. The count now makes mOverdrawn
    // speak of this frame.
    const int32_t overdrawn = mpBalloons->Draw(mPicture) + mpMoney->Draw(mPicture);
    mOverdrawn = overdrawn > 0;
    ++mFrames;
    // Anything drawn on top may lie outside the viewer's rectangles, so the whole picture is
    // compared then.
    FindChanges(changed, narrow && !mOverdrawn ? &within : nullptr);
    return true;
}

void HouseViewerLotView::BlitPicture(cGZBuffer& target, const std::vector<cRZRect>& rects) {
    for (const cRZRect& rect : rects) target.Blit(mPicture, rect, rect);
}

void HouseViewerLotView::FindChanges(std::vector<cRZRect>& changed, const std::vector<cRZRect>* within) {
    const int32_t width = mPicture.Width(), height = mPicture.Height();
    if (width <= 0 || height <= 0) return;
    const size_t size = static_cast<size_t>(width) * static_cast<size_t>(height);
    if (!mPicture.Lock(64)) {
        // Unread: all of it may have changed, and so may the next one.
        mShown.clear();
        changed.push_back({0, 0, width, height});
        return;
    }
    // With no kept frame of this size there is nothing to compare with, so full rows are taken and
    // the whole picture comes out as one rectangle.
    const bool first = mShown.size() != size;
    if (first) mShown.assign(size, 0);
    // Each row is compared across the columns it may have changed in.
    std::vector<int32_t> from(static_cast<size_t>(height), within != nullptr && !first ? width : 0);
    // Starting from width down to 0 makes an empty range, so rows that no rectangle touches are
    // skipped. Rectangles at 10 to 20 and 70 to 80 on one row give 10 to 80, which costs some
    // comparing but misses nothing.
    std::vector<int32_t> to(static_cast<size_t>(height), within != nullptr && !first ? 0 : width);
    if (within != nullptr && !first)
        for (const cRZRect& r : *within)
            for (int32_t y = std::max(r.top, 0); y < std::min(r.bottom, height); ++y) {
                from[static_cast<size_t>(y)] = std::min(from[static_cast<size_t>(y)], std::max(r.left, 0));
                to[static_cast<size_t>(y)] = std::max(to[static_cast<size_t>(y)], std::min(r.right, width));
            }
    const uint16_t* bits = mPicture.GetBits();
    const ptrdiff_t pitch = mPicture.GetPitch() / 2;
    bool open = false;
    cRZRect band{};
    for (int32_t y = 0; y < height; ++y) {
        const uint16_t* row = bits + static_cast<ptrdiff_t>(y) * pitch;
        uint16_t* kept = mShown.data() + static_cast<size_t>(y) * static_cast<size_t>(width);
        int32_t left = from[static_cast<size_t>(y)], right = to[static_cast<size_t>(y)];
        if (left >= right ||
            (!first && std::memcmp(row + left, kept + left, static_cast<size_t>(right - left) * sizeof(uint16_t)) == 0)) {
            if (open) changed.push_back(band);
            open = false;
            continue;
        }
        // The comparison above found a differing pixel in this range, so both trimming loops stop
        // before they pass each other. On a first frame no such pixel is known, and the row stays
        // whole.
        if (!first) {
            while (row[left] == kept[left]) ++left;
            while (row[right - 1] == kept[right - 1]) --right;
        }
        std::memcpy(kept + left, row + left, static_cast<size_t>(right - left) * sizeof(uint16_t));
        if (!open) band = {left, y, right, y + 1};
        // Changed rows that follow one another share a rectangle: row 3 at 10 to 20 and row 4 at
        // 15 to 40 give columns 10 to 40, rows 3 to 5 with the end left out. An unchanged row
        // closes it.
        band = {std::min(band.left, left), band.top, std::max(band.right, right), y + 1};
        open = true;
    }
    // A band that reaches the last row has no unchanged row after it to close it.
    if (open) changed.push_back(band);
    mPicture.Unlock(64);
}

void HouseViewerLotView::CenterOnTile(const Tile& tile) {
    const TileLocation at = TileLocation::At(tile.x, tile.y, tile.level);
    mViewer->CenterOn(at.GetCenterPoint(), tile.level);
}

std::optional<iLotView::Tile> HouseViewerLotView::ScreenToTile(int32_t x, int32_t y) const {
    TileLocation at;
    // The point is tested against the storey being shown; a miss becomes an empty optional.
    if (!mViewer->ScreenToTile(x, y, mViewer->GetLevel(), at)) return std::nullopt;
    return Tile{at.x, at.y, at.level};
}

bool HouseViewerLotView::GetTileScreenRect(TileLocation viewTile, ScreenRect& out) const {
    // View tiles of a turned view run past the lot's size: the lot's own
    // tile says whether it lies on the lot.
    const TileLocation at = mWorld->ViewToWorld(viewTile);
    if (!mWorld->IsInsideGrid(at.x, at.y)) return false;
    // The diamond's box below its top corner, on the ground's height.
    int32_t x = 0, y = 0;
    // Takes the view tile, not the lot's own tile, which served just for the grid test. With x at
    // 300 and a StepX of 32 the box runs from 268 to 332.
    mViewer->GroundTileToScreen(x, y, viewTile);
    out = ScreenRect{x - mViewer->StepX(), y, x + mViewer->StepX(), y + mViewer->TileHeight()};
    return true;
}

// The last two arguments are ignored: the view jumps to the point at once.
void HouseViewerLotView::ScrollTo(FinePoint fine, int32_t level, float, bool) { mViewer->CenterOn(fine, level); }

}  // namespace shell
