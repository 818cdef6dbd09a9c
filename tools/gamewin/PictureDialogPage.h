// picturedialog: the picture dialog with a title, a picture, three
// paragraphs, Yes, No and a close button, and a text field, laid out and
// placed as the game shows it; Enter presses Yes, Escape No, and No answers
// by itself after 3000 ms without a click. `print answer` shows the button
// that ended it (-1 none), `clicks`, `size`, `text` and `title`.
#pragma once

#include "GameWinPage.h"

namespace windows {
class cWinPictureDialog;
}

class PictureDialogPage : public GameWinPage {
public:
    bool Build(cGZWin& ground, const GameWinContext& context, std::string& error) override;
    cGZWin* Focus() const override;
    std::string State(const std::string& name) const override;

private:
    windows::cWinPictureDialog* mpDialog = nullptr;
    int32_t mnAnswer = -1;
};
