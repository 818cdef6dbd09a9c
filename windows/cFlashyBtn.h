// Buttons of the job tab: cFlashyBtn can flash its highlight on and off
// with a period (a falling job performance, a good school grade), and
// cPerformanceBtn draws a caption that wraps to exactly two lines as two
// lines right-aligned to a common edge.
#pragma once

#include <cstdint>
#include <functional>

#include "ui/controls/cGZWinBtn.h"

namespace windows {

class cFlashyBtn : public cGZWinBtn {
public:
    static constexpr uint32_t kHighlight = 0x7A5A18;
    using Clock = std::function<uint32_t()>;

    explicit cFlashyBtn(Clock clock = {});

    // Starts flashing once; a running flash keeps its period.
    void FlashStart(int32_t periodMs);
    void FlashStop();
    bool IsFlashing() const { return mbFlashing; }
    // Whether the highlight is lit now.
    bool IsLit() const;
    void SetHighlighted(bool on);
    bool IsHighlighted() const { return mbHighlighted; }
    // Changing the text redraws the owner too.
    void SetText(const cRZString& text) override;
    bool Draw(bool force) override;

protected:
    uint32_t Now() const;

private:
    Clock mClock;
    bool mbFlashing = false;
    bool mbHighlighted = false;
    int32_t mnPeriod = 0;
    uint32_t mnFlashStart = 0;
};

class cPerformanceBtn : public cFlashyBtn {
public:
    using cFlashyBtn::cFlashyBtn;
    bool DrawCaption() override;
};

}  // namespace windows
