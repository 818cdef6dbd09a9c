// What the camera panel asks of the control-panel state and the game: the
// snapshot size setting (0-2 the fixed sizes, 3 the custom frame) and
// frame, the image quality setting (0-2), the quick-tips option, and
// running the scrapbook viewer.
#pragma once

#include <cstdint>

class cGZWin;

namespace windows {

class iCameraState {
public:
    virtual int32_t GetSnapshotSize() const = 0;
    virtual void SetSnapshotSize(int32_t setting) = 0;
    virtual int32_t GetSnapshotWidth() const = 0;
    virtual int32_t GetSnapshotHeight() const = 0;
    virtual int32_t GetImageQuality() const = 0;
    virtual void SetImageQuality(int32_t setting) = 0;
    virtual bool GetQuickTips() const = 0;
    // Makes the scrapbook viewer, centres it over the main window, runs it
    // modally with `owner` as its owner and destroys it; false when it
    // could not start.
    virtual bool RunScrapbookViewer(cGZWin& owner) = 0;

protected:
    ~iCameraState() = default;
};

}  // namespace windows
