/*
 * Draws the button's caption in two passes over its buffer, a black one offset by a pixel and a
 * light one on top. Without a buffer, font or text it draws nothing and still reports success.
 */
#include "windows/cCustButton.h"

#include <string>

#include "ui/graphics/cGZBuffer.h"
#include "ui/graphics/cIGZFont.h"

namespace windows {

bool cCustButton::DrawCaption() {
    cGZBuffer* buffer = GetDrawBuffer();
    const std::string text = GetText();
    if (buffer == nullptr || mpCaptionFont == nullptr || text.empty()) return true;
    const int32_t line = mpCaptionFont->GetLineHeight();
    const cRZRect& a = mBufferArea;
    const int32_t width = mpCaptionFont->GetTextWidth(text.data(), static_cast<int32_t>(text.size()));
    // A 40-pixel text in a 100-pixel button starts 30 pixels in.
    const int32_t x = a.left + (a.right - a.left - width) / 2, y = a.bottom - line;
    const uint32_t colour = mpCaptionFont->GetColor();
    mpCaptionFont->SetColor(MakeColor(0, 0, 0));
    mpCaptionFont->DrawText(*buffer, x + 1, y + 1, text.data(), static_cast<int32_t>(text.size()), &a, -1, -1);
    mpCaptionFont->SetColor(MakeColor(250, 240, 210));
    mpCaptionFont->DrawText(*buffer, x, y, text.data(), static_cast<int32_t>(text.size()), &a, -1, -1);
    // The font object is not the button's own, so its colour is put back.
    mpCaptionFont->SetColor(colour);
    return true;
}

}  // namespace windows
