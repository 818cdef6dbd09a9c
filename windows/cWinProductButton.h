// A catalogue entry's button: the entry's 45 x 45 picture on a plain
// ground, framed while it is the chosen one. A click chooses it (command
// 1); resting the mouse on it asks for its popup (command 19).
#pragma once

#include "ui/controls/cGZWinBtn.h"

namespace windows {

class iCatalogItem;

class cWinProductButton : public cGZWinBtn {
public:
    static constexpr int32_t kSide = 45;
    static constexpr int32_t kPopupDelayMs = 250;

    explicit cWinProductButton(iCatalogItem* item);

    iCatalogItem* GetItem() const { return mpItem; }
    bool IsToggled() const { return GetState() == 1; }
    void SetToggled(bool on) { SetState(on ? 1 : 0); }

    bool DrawFrame() override;

private:
    iCatalogItem* mpItem;
};

}  // namespace windows
