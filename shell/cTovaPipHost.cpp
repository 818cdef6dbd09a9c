#include "shell/cTovaPipHost.h"

#include <algorithm>

#include "gamedata/TilePosition.h"
#include "houseview/HouseViewer.h"
#include "neighborhood/cScrapbook.h"
#include "shell/iLotView.h"
#include "simulation/ObjectModule.h"
#include "simulation/XViewer.h"
#include "simulation/cXObject.h"
#include "ui/graphics/cGZBuffer.h"
#include "world/WorldTypes.h"
#include "world/cFixedWorld.h"

namespace shell {

namespace {
// The middle of a standing person above their feet at zoom 1, in pixels.
constexpr int32_t kPipHostPersonMiddle = 20;
}  // namespace

bool cTovaPipHost::FindObject(int32_t id, windows::PipObject& out) {
    tova::ObjectModule* module = mLinks.module ? mLinks.module() : nullptr;
    tova::cXObject* object =
        module != nullptr && id > 0 && id <= INT16_MAX ? module->GetObjectById(static_cast<int16_t>(id)) : nullptr;
    if (object == nullptr) return false;
    const tova::FinePoint at = object->GetPosition();
    out = {};
    out.x = static_cast<float>(at.x) / 16.0f;
    out.y = static_cast<float>(at.y) / 16.0f;
    out.level = std::max(object->GetLevel(), 1);
    // A person is framed by the middle of their body, as the follow camera
    // frames them; other objects by where they stand.
    out.height = object->IsPerson() ? kPipHostPersonMiddle : 0;
    // Off the lot (carried, in a slot) or without a view it has no
    // rectangle on screen, so it never counts as seen.
    out.screenRect = {-100000, -100000, -99999, -99999};
    iLotView* view = GetLotView();
    if (view == nullptr || at.x < 0 || at.y < 0) return true;
    tova::ScreenRect box;
    if (!LotTileScreenRect(*view, object->GetTile(), box)) return true;
    // The view draws its tiles already scrolled; the inset moves the
    // rectangle by the scroll itself, so it is handed over unscrolled.
    int32_t sx = 0, sy = 0;
    GetScrollOffset(sx, sy);
    out.screenRect = {box.left - sx, box.top - sy, box.right - sx, box.bottom - sy};
    return true;
}

int32_t cTovaPipHost::GetWorldSize() const { return mLinks.worldSize ? mLinks.worldSize() : 64; }

void cTovaPipHost::GetScrollOffset(int32_t& x, int32_t& y) const {
    x = y = 0;
    iLotView* view = GetLotView();
    if (XViewer* viewer = view != nullptr ? view->GetToolViewer() : nullptr) viewer->GetScrollOffset(x, y);
}

cRZRect cTovaPipHost::GetVisibleArea() const {
    iLotView* view = GetLotView();
    if (XViewer* viewer = view != nullptr ? view->GetToolViewer() : nullptr) {
        const tova::ScreenRect area = viewer->GetViewportArea();
        return {area.left, area.top, area.right, area.bottom};
    }
    return {0, 0, 0, 0};
}

void cTovaPipHost::Render(cGZBuffer& buffer, int32_t x, int32_t y, int32_t, int32_t level, int32_t objectHeight) {
    iLotView* view = GetLotView();
    if (view != nullptr && view->RenderInset(buffer, tova::FinePoint{x, y}, level, objectHeight)) return;
    if (!buffer.Lock(cGZBuffer::kLockBlit)) return;
    buffer.FillRect(buffer.MakeColor(70, 140, 60), {0, 0, buffer.Width(), buffer.Height()});
    buffer.Unlock(cGZBuffer::kLockBlit);
}

void cTovaPipHost::CenterOn(int32_t x, int32_t y) {
    iLotView* view = GetLotView();
    if (view == nullptr) return;
    const tova::FinePoint point{x / kWorldUnitsPerFine, y / kWorldUnitsPerFine};
    view->ScrollTo(point, static_cast<tova::iLotView*>(view)->GetViewLevel(), 0.0f, true);
}

void cTovaPipHost::DeselectPerson() {
    if (mLinks.deselectPerson) mLinks.deselectPerson();
}

int32_t cTovaPipHost::AddSnapshot(cGZBuffer& picture, int32_t quality) {
    cScrapbook* album = mLinks.album ? mLinks.album() : nullptr;
    if (album == nullptr) return -1;
    // The page keeps a copy: the inset draws into its buffer again.
    auto* copy = new cGZBuffer();
    copy->AddRef();
    const cRZRect all{0, 0, picture.Width(), picture.Height()};
    const bool made = copy->Init(picture.Width(), picture.Height(), picture.GetPixelFormat().code, 16, nullptr, 0, 0) &&
                      copy->Blit(picture, all, all);
    const bool added = made && album->AddSnapshot(copy, quality);
    copy->Release();
    if (added && mLinks.albumChanged) mLinks.albumChanged();
    return added ? album->GetPageCount() - 1 : -1;
}

void cTovaPipHost::SetPageDescription(int32_t page, const std::string& text) {
    cScrapbook* album = mLinks.album ? mLinks.album() : nullptr;
    if (album == nullptr || page < 0 || page >= album->GetPageCount()) return;
    album->SetCurrentPage(page);
    album->SetPageDescription(text.c_str());
    if (mLinks.albumChanged) mLinks.albumChanged();
}

}  // namespace shell
