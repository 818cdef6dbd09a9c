// A small inset over the live view showing a separate rendering of the
// house around one object (or the middle of the lot), with an optional
// caption, a close button and a timer that hides it; it can take its
// rendering into the family's scrapbook. A click on it scrolls the main
// view to the object.
#pragma once

#include <cstdint>
#include <string>

#include "windows/cWinGame.h"
#include "windows/iPipHost.h"

class cIGZFont;

namespace windows {

class cWinPictureInPicture : public cWinGame {
public:
    static constexpr int32_t kNoObject = -1;
    static constexpr int32_t kClosePicture = 30;
    static constexpr int32_t kEdge = 5;
    static constexpr int32_t kAbovePanel = 105;
    static constexpr int32_t kAbovePanelAsian = 155;
    static constexpr int32_t kWorldUnitsPerTile = 1024;

    explicit cWinPictureInPicture(iPipHost& host);

    void SetFont(cIGZFont* font) { mpFont = font; }
    // False, leaving the inset as it was, when only-when-off-screen is set
    // and the object lies wholly inside the visible view.
    bool ShowInset(int32_t object, bool follow, int32_t periodMs, int32_t viewSetting, int32_t sizeClass,
                   bool onlyWhenOffScreen, bool snapshot, const std::string& caption);
    void HideInset();
    void ObjectRemoved(int32_t object);

    static int32_t SizeOfClass(int32_t sizeClass);
    // The point the inset centres on, in sixteenths of a tile: the middle
    // of the lot without an object.
    static void CentreOf(const PipObject* object, int32_t worldSize, int32_t& x, int32_t& y);

    bool Draw(bool force) override;
    bool OnCommand(intptr_t code, intptr_t source) override;
    bool OnLButtonDown(int32_t x, int32_t y, uint32_t modifiers) override;
    bool OnKeyDown(uint32_t key, uint32_t modifiers) override;
    bool OnTimer(intptr_t value) override;

    int32_t GetObject() const { return mnObject; }
    const std::string& GetCaption() const { return mCaption; }
    bool IsSnapshotPending() const { return mbSnapshot; }
    bool IsInsetShown() const { return mbShown; }
    cGZWinBtn* GetCloseButton() const { return mpClose; }
    int32_t GetRenders() const { return mnRenders; }

protected:
    bool BuildChildren() override;

private:
    void Render();
    void StopTimer();

    iPipHost& mHost;
    cIGZFont* mpFont = nullptr;
    cGZWinBtn* mpClose = nullptr;
    int32_t mnObject = kNoObject;
    bool mbFollow = false;
    int32_t mnPeriod = 0;
    int32_t mnViewSetting = 0;
    bool mbSnapshot = false;
    std::string mCaption;
    bool mbShown = false;
    bool mbTimer = false;
    int32_t mnRenders = 0;
};

}  // namespace windows
