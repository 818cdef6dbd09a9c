// The mark the main view shows where a right-drag began, while the drag
// scrolls the view: picture 4000, its key colour left out, centred on the
// point the right button went down.
#pragma once

#include <cstdint>

#include "ui/cGZWin.h"

class cGZBuffer;

namespace shell {

class cScrollAnchor : public cGZWin {
public:
    static constexpr int32_t kPictureId = 4000;

    cScrollAnchor();
    ~cScrollAnchor() override;
    cScrollAnchor(const cScrollAnchor&) = delete;
    cScrollAnchor& operator=(const cScrollAnchor&) = delete;

    // Centres the window on a point of its parent; false (and nothing shown)
    // without the picture.
    bool PlaceAt(int32_t x, int32_t y);
    bool Draw(bool force) override;

private:
    cGZBuffer* mpPicture = nullptr;
};

}  // namespace shell
