/*
 * Draws the about box into a frame of its own: the constructor turns dialog units into pixels,
 * makes the frame at that size and paints it at once. Paint lays down face, bevel, picture and
 * button, each over the last, while a press or release redraws only the button. The base class
 * takes mouse and keys and calls back into OkButton, DrawButton and PressesOk.
 */
#include "launcher/LauncherAboutDialog.h"

#include <algorithm>


namespace {

// The dialog font's base units: a dialog unit is a quarter of the average
// character width across and an eighth of its height down.
constexpr int32_t kAboutBaseX = 6;
constexpr int32_t kAboutBaseY = 13;
// Multiplying before the integer division loses less, and the remaining fraction is dropped: 348
// units across give 348 * 6 / 4 = 522 pixels.
int32_t AboutPixelsX(int32_t units) { return units * kAboutBaseX / 4; }
int32_t AboutPixelsY(int32_t units) { return units * kAboutBaseY / 8; }

constexpr int32_t kAboutWidthUnits = 348, kAboutHeightUnits = 362;
constexpr int32_t kAboutPictureX = 42, kAboutPictureY = 12;
constexpr int32_t kAboutOkX = 155, kAboutOkY = 335, kAboutOkWidth = 40, kAboutOkHeight = 14;

}  // namespace

LauncherAboutDialog::LauncherAboutDialog(const LauncherArt& art)
    : LauncherDialogBox(LauncherPicture::Make(AboutPixelsX(kAboutWidthUnits), AboutPixelsY(kAboutHeightUnits), 24)),
      mArt(art) {
    Paint();
}

LauncherRect LauncherAboutDialog::OkButton() const {
    return {AboutPixelsX(kAboutOkX), AboutPixelsY(kAboutOkY), AboutPixelsX(kAboutOkWidth),
            AboutPixelsY(kAboutOkHeight)};
}

void LauncherAboutDialog::Paint() {
    launcher_dialog::Fill(*mFrame, {0, 0, Width(), Height()}, launcher_dialog::kFace);
    launcher_dialog::Bevel(*mFrame, {0, 0, Width(), Height()}, false);
    // The picture control takes the bitmap's own size.
    if (const LauncherPicture* picture = mArt.AboutPicture()) {
        const int32_t x = AboutPixelsX(kAboutPictureX), y = AboutPixelsY(kAboutPictureY);
        // The picture starts at x = 42 * 6 / 4 = 63 and y = 12 * 13 / 8 = 19. Clipping it to the
        // frame keeps the row copies below from running past the frame when the bitmap is too
        // large.
        const LauncherRect area = Intersect({x, y, picture->Width(), picture->Height()}, {0, 0, Width(), Height()});
        for (int32_t row = area.y; row < area.y + area.height; ++row)
            std::copy_n(picture->Row(row - y), 3 * area.width, mFrame->Row(row) + 3 * area.x);
    }
    DrawButton();
}

void LauncherAboutDialog::DrawButton() {
    launcher_dialog::DefaultButton(*mFrame, OkButton(), mPressed, mArt.DialogFont(), "OK");
}

bool LauncherAboutDialog::PressesOk(uint32_t virtualKey) const {
    constexpr uint32_t kReturn = 13, kSpace = 32;
    return virtualKey == kReturn || virtualKey == kSpace;
}
