// A message of the launcher's in a box it draws itself, for when the
// system's own box cannot show: a title bar with the title, the text in
// lines (its breaks kept, long lines wrapped at spaces) and one default
// push button, OK, which Return, Space and Escape press too. It draws itself
// into a frame of its own sized for the text, no wider than kMaxWidth.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "launcher/LauncherDialogPaint.h"

class LauncherMessageDialog : public LauncherDialogBox {
public:
    static constexpr int32_t kMaxWidth = 480;

    LauncherMessageDialog(const LauncherArt& art, std::string title, const std::string& text);

    const std::vector<std::string>& Lines() const { return mLines; }
    LauncherRect OkButton() const override;
    void Paint() override;

private:
    bool PressesOk(uint32_t virtualKey) const override;

    const LauncherArt& mArt;
    std::string mTitle;
    std::vector<std::string> mLines;
};
