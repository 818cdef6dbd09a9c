// The description popup of a panel (the catalog's item popup, the live
// popup): 559 x 127 with a picture background, placed above the window that
// owns it with the right edges aligned. It slides up from behind that window
// over 250 ms, or fades in when the interface is see-through, and whooshes
// as it shows and as it hides.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "gamedata/FloatRamp.h"
#include "windows/cWinGame.h"

class cIGZFont;

namespace windows {

class cWinDescriptionPopup : public cWinGame {
public:
    static constexpr int32_t kWidth = 559;
    static constexpr int32_t kHeight = 127;
    static constexpr int32_t kSlideMs = 250;
    using Clock = std::function<uint32_t()>;

    // The clock defaults to the game's millisecond clock.
    explicit cWinDescriptionPopup(Clock clock = {});

    void SetFont(cIGZFont* font) { mpFont = font; }
    void SetTexts(const std::string& title, const std::string& text);
    void SetSeeThrough(bool on) { mbSeeThrough = on; }

    // Shows the popup above `owner` (a window of the same parent or below it).
    void ShowFor(cGZWin* owner);
    void HidePopup();
    // Moves the slide on; the window's draw does it each frame.
    void StepSlide();

    bool IsShown() const { return mbShown; }
    bool IsSliding() const { return mbSliding; }
    cGZWin* GetOwnerWin() const { return mpOwnerWin; }
    // Where the slide ends (parent coordinates).
    int32_t GetRestTop() const { return mnRestTop; }

    bool Draw(bool force) override;

protected:
    void DrawDecorations(cGZBuffer& buffer) override;

private:
    uint32_t Now() const;

    Clock mClock;
    FloatRamp mSlide;
    cIGZFont* mpFont = nullptr;
    std::string mTitle, mText;
    cGZWin* mpOwnerWin = nullptr;
    int32_t mnRestTop = 0, mnHiddenTop = 0;
    bool mbShown = false;
    bool mbSliding = false;
    bool mbSeeThrough = false;
};

}  // namespace windows
