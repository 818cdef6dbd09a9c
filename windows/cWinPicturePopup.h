// A description popup with a picture on its left (the camera panel's size
// and quality pictures, the roof panel's slope and texture pictures, the
// options' description pictures): the picture in the popup's left 168
// pixels, the title and text to its right. Without a picture it reads as
// the plain description popup.
#pragma once

#include <cstdint>
#include <string>

#include "windows/cWinDescriptionPopup.h"

namespace windows {

class cWinPicturePopup : public cWinDescriptionPopup {
public:
    static constexpr int32_t kPictureWidth = 168;

    ~cWinPicturePopup() override;

    // The font of both the plain and the picture layout.
    void SetFont(cIGZFont* font) {
        mpTextFont = font;
        cWinDescriptionPopup::SetFont(font);
    }

    // The texts and the picture by resource id (-1 or 0: none).
    void SetEntry(const std::string& title, const std::string& text, int32_t pictureId);
    int32_t GetPictureId() const { return mnPictureId; }
    const std::string& GetTitle() const { return mTitle; }
    bool Shutdown() override;

protected:
    void DrawDecorations(cGZBuffer& buffer) override;

private:
    void ReleasePicture();

    cIGZFont* mpTextFont = nullptr;
    std::string mTitle, mText;
    int32_t mnPictureId = -1;
    cGZBuffer* mpPicture = nullptr;
};

}  // namespace windows
