// The tutorial's icon in the top right corner of the main game view while
// an object runs the tutorial. A click asks the tutorial object for the
// current situation; when a tutorial dialog opens the icon flies from its
// corner onto the dialog and turns into it, and when the dialog closes it
// flies back. Each flight moves the four edges over 500 ms on the
// millisecond clock; the main view steps it once a frame.
#pragma once

#include <array>
#include <cstdint>

#include "gamedata/FloatRamp.h"
#include "ui/cGZWin.h"

namespace windows {

class iTutorialSource;

class cTutorialIcon : public cGZWin {
public:
    enum State : int32_t {
        kIdle = 0, kStartToTarget = 1, kToTarget = 2, kStartHome = 3, kHome = 4, kStartHomeFirst = 5,
        kHomeThenTarget = 6
    };
    static constexpr int32_t kPictureId = 300;
    static constexpr int32_t kDefaultFrame = 45;
    static constexpr int32_t kDefaultRows = 6;
    static constexpr uint32_t kFlightMs = 500;

    explicit cTutorialIcon(iTutorialSource& source);
    ~cTutorialIcon() override;

    // The point the icon hangs from: its top right corner, in its parent.
    void SetAnchor(int32_t right, int32_t top);
    // Shown with the tutorial object's picture at home while one runs the
    // tutorial, else hidden.
    void ShowForTutorial();
    void FlyToWindow(cGZWin* target);
    void FlyHomeFrom(const cRZRect& rect);
    // Once a frame: the flight, and hiding once the tutorial has ended.
    void Step();

    int32_t GetState() const { return mnState; }
    const cRZRect& GetHome() const { return mHome; }
    const cRZRect& GetSaved() const { return mSaved; }
    int32_t GetFrameWidth() const { return mnFrameWidth; }
    int32_t GetFrameHeight() const { return mnFrameHeight; }
    int32_t GetRows() const { return mnRows; }
    int32_t GetColumns() const { return mnColumns; }
    bool HasPicture() const { return mpStrip != nullptr; }

    bool Init() override;
    bool Shutdown() override;
    bool OnLButtonDown(int32_t x, int32_t y, uint32_t modifiers) override;
    bool OnRButtonDown(int32_t x, int32_t y, uint32_t modifiers) override;
    bool Draw(bool force) override;

private:
    void LoadPicture();
    void UpdateHome();
    void StartFlight(const cRZRect& from, const cRZRect& to);
    bool AtHome() const;
    void MoveTo(const cRZRect& rect);

    iTutorialSource& mSource;
    cGZBuffer* mpStrip = nullptr;
    int32_t mnRows = kDefaultRows, mnColumns = 1;
    int32_t mnFrameWidth = kDefaultFrame, mnFrameHeight = kDefaultFrame;
    int32_t mnRow = 0, mnColumn = 0;
    int32_t mnAnchorRight = 640, mnAnchorTop = 0;
    cRZRect mHome{};
    int32_t mnState = kIdle;
    cGZWin* mpTarget = nullptr;
    cRZRect mSaved{-1, -1, -1, -1};
    std::array<FloatRamp, 4> mRamps;
    uint32_t mnFlightEnd = 0;
};

}  // namespace windows
