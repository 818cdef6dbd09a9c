/*
 * Holds one owned picture beside a title and a text and paints them together. SetEntry stores the
 * entry and swaps the picture when the id changes; DrawDecorations then picks the layout by
 * whether a picture is held. The picture's reference is given back through ReleasePicture on an id
 * change, in Shutdown and in the destructor.
 */
#include "windows/cWinPicturePopup.h"

#include "ui/graphics/ResourceImages.h"
#include "ui/graphics/cGZBuffer.h"
#include "ui/graphics/cIGZFont.h"

namespace windows {

namespace {
constexpr int32_t kPicturePopupMargin = 16;
}  // namespace

cWinPicturePopup::~cWinPicturePopup() { ReleasePicture(); }

bool cWinPicturePopup::Shutdown() {
    ReleasePicture();
    return cWinDescriptionPopup::Shutdown();
}

// Clears the pointer after the release, so Shutdown followed by the destructor gives the reference
// back once.
void cWinPicturePopup::ReleasePicture() {
    if (mpPicture != nullptr) mpPicture->Release();
    mpPicture = nullptr;
}

void cWinPicturePopup::SetEntry(const std::string& title, const std::string& text, int32_t pictureId) {
    mTitle = title;
    mText = text;
    SetTexts(title, text);
    if (pictureId != mnPictureId) {
        ReleasePicture();
        mnPictureId = pictureId;
        cGZBuffer* picture = nullptr;
        if (pictureId > 0 && LoadImageByResID(pictureId, picture, 0) && picture != nullptr) {
            picture->SetColorKey(picture->MakeColor(255, 0, 255));
            mpPicture = picture;
        }
    }
    Invalidate();
}

void cWinPicturePopup::DrawDecorations(cGZBuffer& buffer) {
    if (mpPicture == nullptr) {
        cWinDescriptionPopup::DrawDecorations(buffer);
        return;
    }
    const cRZRect& a = mBufferArea;
    // The picture centred in the left part.
    const int32_t w = mpPicture->Width() < kPictureWidth ? mpPicture->Width() : kPictureWidth;
    const int32_t h = mpPicture->Height() < Height() ? mpPicture->Height() : Height();
    // Larger pictures are cropped from their top-left corner, not scaled. A 100-pixel-wide picture
    // starts (168 - 100) / 2 = 34 pixels in, a 200-pixel one at 0 with 168 columns shown.
    const int32_t x = a.left + (kPictureWidth - w) / 2, y = a.top + (Height() - h) / 2;
    buffer.Blit(*mpPicture, {0, 0, w, h}, {x, y, x + w, y + h}, &a);
    cIGZFont* font = mpTextFont;
    if (font == nullptr) return;
    const int32_t left = a.left + kPictureWidth + 8, line = font->GetLineHeight();
    font->DrawTextBox(buffer, {left, a.top + 10, a.right - kPicturePopupMargin, a.top + 10 + line}, mTitle.data(),
                      static_cast<int32_t>(mTitle.size()), 0);
    font->DrawTextBox(buffer, {left, a.top + 14 + line, a.right - kPicturePopupMargin, a.bottom - 10}, mText.data(),
                      static_cast<int32_t>(mText.size()), 0);
}

}  // namespace windows
