// The launcher's own dialogs: what they are drawn with (the grey face of a
// system dialog, its one-pixel bevels and the default push button with its
// caption) and what they share, a frame of their own and one OK button that
// closes them with 1, pressed by the mouse or a key.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "launcher/LauncherView.h"

namespace launcher_dialog {

constexpr uint8_t kFace[3] = {212, 208, 200};
constexpr uint8_t kLight[3] = {255, 255, 255};
constexpr uint8_t kShadow[3] = {128, 128, 128};
constexpr uint8_t kDark[3] = {0, 0, 0};

void Fill(LauncherPicture& into, const LauncherRect& r, const uint8_t rgb[3]);
// A raised (or, pressed, sunken) one-pixel bevel inside r.
void Bevel(LauncherPicture& into, const LauncherRect& r, bool sunken);
// The default button: a dark outline round its bevel and the caption in
// the middle, one pixel down and right while pressed; the caption's first
// letter underlined as its mnemonic.
void DefaultButton(LauncherPicture& into, const LauncherRect& r, bool pressed, const platform::TrueTypeFont* font,
                   const std::string& caption);
bool Inside(const LauncherRect& r, int32_t x, int32_t y);

}  // namespace launcher_dialog

class LauncherDialogBox {
public:
    virtual ~LauncherDialogBox() = default;

    int32_t Width() const { return mFrame->Width(); }
    int32_t Height() const { return mFrame->Height(); }
    // The OK button's rectangle in the dialog's client area.
    virtual LauncherRect OkButton() const = 0;
    virtual void Paint() = 0;
    const LauncherPicture* Frame() const { return mFrame.get(); }
    platform::Image FrameImage() const { return ImageOfPicture(*mFrame); }

    void MouseDown(int32_t x, int32_t y);
    // A release on OK after a press on it closes the dialog.
    void MouseUp(int32_t x, int32_t y);
    void Key(uint32_t virtualKey);
    bool Ended() const { return mResult >= 0; }
    // 1 after OK; -1 while open.
    int32_t Result() const { return mResult; }

protected:
    explicit LauncherDialogBox(std::unique_ptr<LauncherPicture> frame) : mFrame(std::move(frame)) {}
    // The keys that press OK.
    virtual bool PressesOk(uint32_t virtualKey) const = 0;
    // Draws the button as it stands (the whole dialog unless overridden).
    virtual void DrawButton() { Paint(); }

    std::unique_ptr<LauncherPicture> mFrame;
    bool mPressed = false;

private:
    int32_t mResult = -1;
};
