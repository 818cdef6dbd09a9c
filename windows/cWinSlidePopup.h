// The sliding popups above the control panel (the catalogue's item popup,
// the live popup, the dispose popup): a picture composed off-screen at the
// window's size, over the first cell of a background picture, that rises
// from the popup's bottom edge while its ramp runs, or fades in when the
// interface is see-through, and stands whole afterwards.
#pragma once

#include <cstdint>
#include <functional>

#include "gamedata/FloatRamp.h"
#include "windows/cWinGame.h"

class cGZBuffer;

namespace windows {

class cWinSlidePopup : public cWinGame {
public:
    static constexpr int32_t kSlideMs = 250;
    using Clock = std::function<uint32_t()>;

    // The clock defaults to the platform's millisecond clock.
    explicit cWinSlidePopup(Clock clock = {});
    ~cWinSlidePopup() override;

    // The background picture whose first cell (a third of each side) is
    // spread over the picture; the window frame when none is given.
    void SetBackdrop(cGZBuffer* picture);
    void SetSeeThrough(bool on) { mbSeeThrough = on; }

    // How far the slide has come: 0 hidden, 1 whole.
    float GetSlideValue() const;
    bool IsSliding() const;
    // The composed picture (null before the first composing).
    cGZBuffer* GetPicture() const { return mpPicture; }

    bool Draw(bool force) override;

protected:
    uint32_t Now() const;
    // Starts a ramp from `from` to `to` over `ms`.
    void StartSlide(float from, float to, int32_t ms);
    // Makes the picture at the window's size and composes it.
    void Recompose();
    // Draws the popup's own content over the background.
    virtual void Compose(cGZBuffer& picture) = 0;
    // The ramp has ended (once per ramp).
    virtual void OnSlideEnded(float /*value*/) {}
    // The backdrop's first cell over the rectangle of the picture.
    void DrawBackdrop(cGZBuffer& picture, const cRZRect& area);
    // Keeps the size and puts the right edge at the owner's right edge and
    // the bottom at its top (`lowerBy` further down), in the coordinates
    // of `parent` (the popup's parent when null).
    void PlaceAbove(const cGZWin& owner, const cGZWin* parent, int32_t lowerBy = 0);

private:
    Clock mClock;
    FloatRamp mRamp;
    bool mbRamping = false;
    bool mbSeeThrough = false;
    cGZBuffer* mpBackdrop = nullptr;
    cGZBuffer* mpPicture = nullptr;
};

}  // namespace windows
