// A button that draws its caption itself: one font line at the bottom of
// the button, full width, centred, with a black shadow one pixel down and
// right, in the panels' light ink.
#pragma once

#include "ui/controls/cGZWinBtn.h"

namespace windows {

class cCustButton : public cGZWinBtn {
public:
    void SetCaptionFont(cIGZFont* font) { mpCaptionFont = font; }
    bool DrawCaption() override;

private:
    cIGZFont* mpCaptionFont = nullptr;
};

}  // namespace windows
