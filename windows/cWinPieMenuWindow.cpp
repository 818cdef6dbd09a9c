/*
 * Unwraps the picker's pictures into buffers for the stock menu's centre and reduces the pointer's
 * angle and distance to small integer codes.
 */
#include "windows/cWinPieMenuWindow.h"

#include <algorithm>
#include <cmath>

#include "ui/graphics/cGZBuffer.h"

namespace windows {

PeoplePicture::PeoplePicture(cGZBuffer* buffer) : mpBuffer(buffer) {
    if (mpBuffer != nullptr) mpBuffer->AddRef();
}

PeoplePicture::~PeoplePicture() {
    if (mpBuffer != nullptr) mpBuffer->Release();
}

cWinPieMenuWindow::cWinPieMenuWindow() = default;

cWinPieMenuWindow::~cWinPieMenuWindow() {
    // The stock menu must not keep a buffer the owned picture frees.
    cGZPieMenu::SetCentrePicture(nullptr, false);
}

void cWinPieMenuWindow::SetCentrePicture(std::unique_ptr<tova::iPicture> owned) {
    auto* picture = dynamic_cast<PeoplePicture*>(owned.get());
    // The menu gets the new buffer before the old owned picture is destroyed on the next line,
    // since that destruction releases the old buffer.
    cGZPieMenu::SetCentrePicture(picture != nullptr ? picture->Buffer() : nullptr, false);
    mpOwnedPicture = std::move(owned);
}

void cWinPieMenuWindow::SetCentreImage(tova::iPicture* borrowed) {
    auto* picture = dynamic_cast<PeoplePicture*>(borrowed);
    cGZPieMenu::SetCentrePicture(picture != nullptr ? picture->Buffer() : nullptr, false);
    mpOwnedPicture.reset();
}

int32_t cWinPieMenuWindow::GetPointerOctant() const {
    constexpr float kEighth = 3.14159265f / 4.0f;
    // Half an eighth is added so that each octant is centred on its direction: 350 degrees gives
    // floor(372.5 / 45) = 8, which wraps to 0. The second modulo brings negative octants into
    // 0..7.
    const auto octant = static_cast<int32_t>(std::floor((GetPointerAngle() + kEighth / 2) / kEighth));
    return ((octant % 8) + 8) % 8;
}

int32_t cWinPieMenuWindow::GetPointerDistanceCode() const {
    return std::clamp(static_cast<int32_t>(GetPointerDistance() / 10.0f), 0, 9);
}

}  // namespace windows
