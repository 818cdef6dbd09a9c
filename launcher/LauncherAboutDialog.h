// The modal about box ("AboutDlg") the about disc opens: the about picture
// (bitmap 241) and one default push button, OK, which closes it with 1. Its
// layout is in dialog units of the dialog font (8 points), turned into
// pixels with that font's base units. It draws itself into a frame of its own
// and takes the mouse and keys of its window.
#pragma once

#include <cstdint>
#include <memory>

#include "launcher/LauncherDialogPaint.h"

class LauncherAboutDialog : public LauncherDialogBox {
public:
    static constexpr int32_t kOkId = 1;

    explicit LauncherAboutDialog(const LauncherArt& art);

    LauncherRect OkButton() const override;
    void Paint() override;

private:
    // Enter or Space press the default button.
    bool PressesOk(uint32_t virtualKey) const override;
    void DrawButton() override;

    const LauncherArt& mArt;
};
