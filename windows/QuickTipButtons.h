// The buttons whose descriptions the quick-tips option governs (the
// options panel's described buttons, the camera panel's and the people
// panel's): each panel registers its buttons while they live. A button's
// hint mode is 1 (the hint picture shows at once) with quick tips on, 6
// (the hint picture only when the mouse rests) with them off, and 0 when
// the interface has no hint picture.
#pragma once

#include <cstdint>
#include <vector>

class cGZWin;

namespace windows {

struct ButtonHint {
    int32_t mode = 0;
    bool running = false;
};

class QuickTipButtons {
public:
    static constexpr int32_t kHintPictureId = 4962;
    static constexpr int32_t kModeQuick = 1;
    static constexpr int32_t kModeRested = 6;

    static void Register(cGZWin* button);
    static void Unregister(cGZWin* button);
    static bool IsRegistered(const cGZWin* button);
    // The hint of a button (mode 0 when it has none).
    static ButtonHint Get(const cGZWin* button);
    // Sets every registered button's hint after the quick-tips setting and
    // whether the interface has its hint picture; stops running hints.
    static void Apply(bool quickTips, bool hintPicture);
    // Whether the interface has the hint picture.
    static bool HasHintPicture();
    static void SetRunning(const cGZWin* button, bool running);
};

}  // namespace windows
