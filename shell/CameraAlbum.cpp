/*
 * Links the lot view's camera to the photo album in two halves. TakeCameraSnapshot works out a
 * region and asks the viewer for a picture; the sink that FeedAlbumFromCamera installs later
 * receives the pixels and turns them into a page. The sink must be installed beforehand for a
 * picture to reach the album.
 */
#include "shell/CameraAlbum.h"

#include <algorithm>

#include "houseview/HouseViewPictures.h"
#include "houseview/HouseViewer.h"
#include "neighborhood/cScrapbook.h"
#include "shell/CPState.h"
#include "shell/HouseViewerLotView.h"
#include "ui/graphics/cGZBuffer.h"
#include "ui/graphics/cIGZWinGraphics.h"

namespace shell {

cRZRect CameraSnapshotRegion(const cRZRect& frame, const cRZRect& visible) {
    const cRZRect inner{visible.left + 1, visible.top + 1, visible.right - 1, visible.bottom - 1};
    cRZRect r{std::max(frame.left, inner.left), std::max(frame.top, inner.top), std::min(frame.right, inner.right),
              std::min(frame.bottom, inner.bottom)};
    // A frame wholly outside the inner rectangle gives crossed edges, such as left 61 and right
    // 50. Collapsing them to an empty region lets TakeCameraSnapshot refuse it with one test.
    if (r.right < r.left) r.right = r.left;
    if (r.bottom < r.top) r.bottom = r.top;
    return r;
}

void FeedAlbumFromCamera(tova::HouseViewer& viewer, std::function<cScrapbook*()> album,
                         std::function<void()> pageAdded) {
    viewer.SetSnapshotSink([album = std::move(album), pageAdded = std::move(pageAdded)](
                               const tova::HouseViewPicture& picture, int32_t quality, const std::string& name) {
        // The album is asked for at each picture, not kept from installation, so the sink follows
        // whichever album is current.
        cScrapbook* book = album ? album() : nullptr;
        if (book == nullptr || picture.width <= 0 || picture.height <= 0) return;
        // CopyPixels gets only a bare pointer and the dimensions, so a buffer too short for them
        // must be refused here.
        if (picture.pixels.size() < static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height)) return;
        cGZBuffer* copy = GZCreateScreenBuffer(picture.width, picture.height);
        if (copy == nullptr) return;
        if (copy->Lock(64)) {
            HouseViewerLotView::CopyPixels(picture.pixels.data(), picture.width, picture.height, *copy);
            copy->Unlock(64);
            // The page takes its own reference; a named picture keeps its name.
            if (book->AddSnapshot(copy, quality)) {
                if (!name.empty()) {
                    book->SetCurrentPage(book->GetPageCount() - 1);
                    book->SetPageDescription(name.c_str());
                }
                if (pageAdded) pageAdded();
            }
        }
        // Drops the creation reference on every path past the null check, including a failed lock
        // or a refused page.
        copy->Release();
    });
}

bool TakeCameraSnapshot(const CPState& state, int32_t x, int32_t y) {
    auto* lot = dynamic_cast<HouseViewerLotView*>(GetLotView());
    if (lot == nullptr) return false;
    tova::HouseViewer& viewer = lot->Viewer();
    // The frame that follows the pointer, at the panel's size, placed as
    // the view places it; then kept off the visible rectangle's edge.
    viewer.SetSnapshotSize(state.GetSnapshotWidth(), state.GetSnapshotHeight());
    viewer.OnMouseMove(x, y, 0);
    const cRZRect region = CameraSnapshotRegion(viewer.GetSnapshotFrame(), viewer.GetViewRect());
    if (region.right <= region.left || region.bottom <= region.top) return false;
    viewer.TakeSnapshot(region, state.GetSnapshotQuality(), nullptr);
    return true;
}

}  // namespace shell
