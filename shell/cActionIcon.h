// One queued action of the selected person, shown along the top of the main
// view; clicking it asks the person to drop the action, once. The main view
// places the icons and slides them to their places.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "ui/cGZWin.h"

class cGZBuffer;

namespace shell {

class cActionIcon : public cGZWin {
public:
    // The cells of an icon picture: columns from the width (45, 180, 270),
    // rows from the height (45, 135, the row shown then 1). Other sizes are
    // one cell.
    struct Grid {
        int32_t columns = 1, rows = 1, row = 0, cellWidth = 45, cellHeight = 45;
    };
    static Grid GridFor(int32_t width, int32_t height);

    // Asks the person to drop the action; true when accepted.
    using RemoveRequest = std::function<bool(int32_t personId, int32_t actionId)>;
    using Clock = std::function<uint32_t()>;
    static constexpr uint32_t kDefaultSlideMs = 500;
    // The window manager's cursor over an icon (the pointing finger).
    static constexpr int32_t kCursorId = 4;

    cActionIcon(RemoveRequest remove, Clock clock);

    // The interface pictures of every icon: the backing under the action's
    // cell, the rim over it and the mark over a cancelled action.
    static constexpr int32_t kBackingId = 4200;
    static constexpr int32_t kRimId = 4201;
    static constexpr int32_t kCancelledId = 9004;

    ~cActionIcon() override;

    // The queue entry shown: its picture size, ids and title; actionId 0 clears it.
    void SetAction(int32_t actionId, int32_t personId, bool cancelled, int32_t pictureWidth, int32_t pictureHeight,
                   const std::string& title);
    // The same with the entry's picture (the icon holds a reference).
    void SetAction(int32_t actionId, int32_t personId, bool cancelled, cGZBuffer* picture, const std::string& title);
    // Gives back the pictures all icons share (at exit).
    static void ReleaseSharedFrames();
    void Cancel();
    void PlaceAt(int32_t x, int32_t y);
    void SlideTo(int32_t x, int32_t y, uint32_t durationMs);
    void StepSlide();

    bool OnLButtonUp(int32_t x, int32_t y, uint32_t modifiers) override;
    bool Shutdown() override;
    bool Draw(bool force) override;

    const Grid& GetGrid() const { return mGrid; }
    bool IsCancelled() const { return mbCancelled; }
    bool IsSliding() const { return mbSliding; }
    bool IsPlaced() const { return mbPlaced; }
    int32_t GetActionId() const { return mnActionId; }

private:
    void SetPicture(cGZBuffer* picture);

    RemoveRequest mRemove;
    cGZBuffer* mpPicture = nullptr;
    Clock mClock;
    Grid mGrid;
    int32_t mnColumn = 0;  // the column shown
    uint32_t mnSlideStart = 0;
    uint32_t mnSlideDuration = kDefaultSlideMs;
    bool mbSliding = false;
    bool mbCancelled = false;
    int32_t mnStartX = 0, mnStartY = 0, mnEndX = 0, mnEndY = 0;
    bool mbPlaced = false;
    int32_t mnActionId = 0;
    int32_t mnPersonId = 0;
};

}  // namespace shell
