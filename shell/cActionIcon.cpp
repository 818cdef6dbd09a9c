/*
 * Shows one queued action as a small window built from layered pictures, and handles its
 * cancelling and its movement. SetAction comes first, because it fixes the size that PlaceAt and
 * StepSlide keep. PlaceAt puts the icon down at once, whereas SlideTo only records a start, an end
 * and a time, and repeated StepSlide calls then move it by the clock. The frame pictures are
 * shared by all icons through file-level pointers until ReleaseSharedFrames, while the action's
 * own picture is reference-counted by each icon.
 */
#include "shell/cActionIcon.h"

#include <cmath>
#include <utility>

#include "shell/iShellSound.h"
#include "ui/cGZWinMgrW95.h"
#include "ui/cRZCursorManager.h"
#include "ui/graphics/ResourceImages.h"
#include "ui/graphics/cGZBuffer.h"

namespace shell {

namespace {
// Loaded at the first draw, shared by every icon.
cGZBuffer* gActionIconBacking = nullptr;
cGZBuffer* gActionIconRim = nullptr;
cGZBuffer* gActionIconCancelled = nullptr;
bool gActionIconFramesTried = false;

void LoadActionIconFrames() {
    if (gActionIconFramesTried) return;
    // Set before loading, so a picture that fails to load is not tried again at each draw; Draw
    // copes with a null frame.
    gActionIconFramesTried = true;
    const struct {
        int32_t id;
        cGZBuffer** out;
    } frames[] = {{cActionIcon::kBackingId, &gActionIconBacking},
                  {cActionIcon::kRimId, &gActionIconRim},
                  {cActionIcon::kCancelledId, &gActionIconCancelled}};
    for (const auto& f : frames) {
        cGZBuffer* picture = nullptr;
        if (LoadImageByResID(f.id, picture, 0) && picture != nullptr) {
            // Magenta is the key colour that blits leave out.
            picture->SetColorKey(picture->MakeColor(255, 0, 255));
            *f.out = picture;
        }
    }
}
}  // namespace

void cActionIcon::ReleaseSharedFrames() {
    for (cGZBuffer** frame : {&gActionIconBacking, &gActionIconRim, &gActionIconCancelled}) {
        if (*frame != nullptr) (*frame)->Release();
        *frame = nullptr;
    }
    // Lets a later Draw load the frames again.
    gActionIconFramesTried = false;
}

// A 180 by 135 picture gives 4 columns and 3 rows of 45 by 45 cells with row 1 shown. An empty or
// negative size gives the default single 45 by 45 cell.
cActionIcon::Grid cActionIcon::GridFor(int32_t width, int32_t height) {
    Grid grid;
    if (width <= 0 || height <= 0) return grid;
    grid.columns = width == 180 ? 4 : width == 270 ? 6 : 1;
    if (height == 135) {
        grid.rows = 3;
        grid.row = 1;
    }
    // An unlisted size is one cell of the whole picture.
    const bool listed = (width == 45 || width == 180 || width == 270) && (height == 45 || height == 135);
    grid.cellWidth = listed ? width / grid.columns : width;
    grid.cellHeight = listed ? height / grid.rows : height;
    // Undoes what one matching side has set: 100 by 135 has picked 3 rows and row 1 by now, and
    // goes back to one cell of 100 by 135.
    if (!listed) grid = {1, 1, 0, width, height};
    return grid;
}

cActionIcon::cActionIcon(RemoveRequest remove, Clock clock) : mRemove(std::move(remove)), mClock(std::move(clock)) {
    SetArea(5, 5, 50, 50);
    SetFlag(kGZWinReorderable, false);
    // The pointing finger says the icon can be clicked.
    if (cGZWinMgrW95* mgr = GZWinMgr())
        if (cRZCursorManager* cursors = mgr->GetCursorManager()) SetCursor(cursors->GetCursor(kCursorId));
}

cActionIcon::~cActionIcon() { SetPicture(nullptr); }

void cActionIcon::SetPicture(cGZBuffer* picture) {
    // The new reference is taken before the old one is dropped, so setting the same picture again
    // cannot free it in between.
    if (picture != nullptr) picture->AddRef();
    if (mpPicture != nullptr) mpPicture->Release();
    mpPicture = picture;
}

void cActionIcon::SetAction(int32_t actionId, int32_t personId, bool cancelled, cGZBuffer* picture,
                            const std::string& title) {
    SetPicture(actionId != 0 ? picture : nullptr);
    if (mpPicture != nullptr) mpPicture->SetColorKey(mpPicture->MakeColor(255, 0, 255));
    SetAction(actionId, personId, cancelled, mpPicture ? mpPicture->Width() : 0, mpPicture ? mpPicture->Height() : 0,
              title);
}

bool cActionIcon::Shutdown() {
    // Leaves the pointer null, so the destructor's own call releases nothing a second time.
    SetPicture(nullptr);
    return cGZWin::Shutdown();
}

bool cActionIcon::Draw(bool) {
    cGZBuffer* buffer = GetDrawBuffer();
    if (buffer == nullptr) return false;
    const cRZRect& area = mBufferArea;
    if (mpPicture == nullptr) {
        buffer->FillRect(buffer->MakeColor(40, 40, 40), area, &area);
        return true;
    }
    LoadActionIconFrames();
    // Pairs a frame's full size with a target of the same size at the area's top left corner, so
    // frames are not scaled.
    auto whole = [&area](cGZBuffer& b) {
        return std::pair{cRZRect{0, 0, b.Width(), b.Height()},
                         cRZRect{area.left, area.top, area.left + b.Width(), area.top + b.Height()}};
    };
    // The order of the blits is the stacking: backing, action cell, rim, then the cancelled mark
    // on top.
    if (gActionIconBacking != nullptr) {
        const auto [source, dest] = whole(*gActionIconBacking);
        buffer->Blit(*gActionIconBacking, source, dest, &area);
    } else {
        buffer->FillRect(buffer->MakeColor(40, 40, 40), area, &area);
    }
    // With 45 by 45 cells, column 0 and row 1, the source runs from (0, 45) to (45, 90).
    const int32_t cx = mnColumn * mGrid.cellWidth, cy = mGrid.row * mGrid.cellHeight;
    buffer->Blit(*mpPicture, {cx, cy, cx + mGrid.cellWidth, cy + mGrid.cellHeight},
                 {area.left, area.top, area.left + mGrid.cellWidth, area.top + mGrid.cellHeight}, &area);
    if (gActionIconRim != nullptr) {
        const auto [source, dest] = whole(*gActionIconRim);
        buffer->Blit(*gActionIconRim, source, dest, &area);
    }
    if (mbCancelled && gActionIconCancelled != nullptr) {
        const auto [source, dest] = whole(*gActionIconCancelled);
        buffer->Blit(*gActionIconCancelled, source, dest, &area);
    }
    return true;
}

void cActionIcon::SetAction(int32_t actionId, int32_t personId, bool cancelled, int32_t pictureWidth,
                            int32_t pictureHeight, const std::string& title) {
    // A new action ends any slide and counts as not placed until PlaceAt is called.
    mbSliding = false;
    mbPlaced = false;
    mnActionId = actionId;
    mnPersonId = actionId != 0 ? personId : 0;
    mbCancelled = actionId != 0 && cancelled;
    mnColumn = 0;
    if (actionId == 0) SetPicture(nullptr);
    mGrid = actionId != 0 ? GridFor(pictureWidth, pictureHeight) : Grid{};
    const cRZRect& area = GetArea();
    // The corner stays where it was; only the size changes, to one cell.
    SetArea(area.left, area.top, area.left + mGrid.cellWidth, area.top + mGrid.cellHeight);
    SetToolTipText(actionId != 0 ? cRZString(title.c_str()) : cRZString(""));
}

void cActionIcon::Cancel() {
    if (mbCancelled) return;
    // Set before asking and kept even when the request is refused, so later clicks neither ask
    // again nor play a sound.
    mbCancelled = true;
    const bool accepted = mRemove && mRemove(mnPersonId, mnActionId);
    if (tova::iShellSound* sound = tova::GetShellSound()) sound->PlayUISound(accepted ? "UI_queue_delete" : "UI_error");
}

bool cActionIcon::OnLButtonUp(int32_t, int32_t, uint32_t) {
    // A click during a slide is taken but does nothing.
    if (!mbSliding) Cancel();
    return true;
}

void cActionIcon::PlaceAt(int32_t x, int32_t y) {
    mbSliding = false;
    mnStartX = mnEndX = x;
    mnStartY = mnEndY = y;
    mbPlaced = true;
    SetArea(x, y, x + Width(), y + Height());
    SetFlag(kGZWinHasToolTip, true);
}

void cActionIcon::SlideTo(int32_t x, int32_t y, uint32_t durationMs) {
    mnSlideDuration = durationMs == 0 ? kDefaultSlideMs : durationMs;
    // Starts from where the icon is now, so a slide begun during another carries on without a
    // jump.
    mnStartX = GetArea().left;
    mnStartY = GetArea().top;
    mnEndX = x;
    mnEndY = y;
    mnSlideStart = mClock ? mClock() : 0;
    mbSliding = true;
    SetFlag(kGZWinHasToolTip, false);
}

void cActionIcon::StepSlide() {
    if (!mbSliding) return;
    // Unsigned subtraction keeps the elapsed time right when the millisecond counter wraps past
    // zero.
    const uint32_t elapsed = (mClock ? mClock() : 0) - mnSlideStart;
    int32_t x = mnEndX, y = mnEndY;
    if (elapsed < mnSlideDuration) {
        // The duration is never 0 here, as SlideTo swaps 0 for the default. Moving from x 100 to
        // 200 in 500 ms, 125 ms gives f = 0.25 and x = 125.
        const double f = static_cast<double>(elapsed) / mnSlideDuration;
        x = static_cast<int32_t>(std::lround((1 - f) * mnStartX + f * mnEndX));
        y = static_cast<int32_t>(std::lround((1 - f) * mnStartY + f * mnEndY));
    } else {
        // When time is up, x and y still hold the end point, so the icon lands on it exactly
        // however late the step comes.
        mbSliding = false;
        SetFlag(kGZWinHasToolTip, true);
    }
    SetArea(x, y, x + Width(), y + Height());
}

}  // namespace shell
