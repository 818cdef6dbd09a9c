// triradio: a framed panel with the three-part radio control (picture
// strip 4960) under its three labels, as the options window shows terrain
// detail. The radio's change reaches the ground as `command 30 INDEX`.
#pragma once

#include "GameWinPage.h"

namespace windows {
class cWinTriRadio;
}

class TriRadioPage : public GameWinPage {
public:
    static constexpr int32_t kStripId = 4960;

    bool Build(cGZWin& ground, const GameWinContext& context, std::string& error) override;
    cGZWin* Focus() const override { return mpFrame; }
    std::string State(const std::string& name) const override;
    intptr_t CommandValue(intptr_t code, intptr_t source) const override;

private:
    cGZWin* mpFrame = nullptr;
    windows::cWinTriRadio* mpRadio = nullptr;
};
