/*
 * Places a text inside a window and paints it with a borrowed font. Changes to text, font,
 * margins, alignment, wrapping or size lead to Layout, which stores a text rectangle in window
 * coordinates; Draw shifts it into the buffer and hands it to the font. MeasureExtent supplies the
 * text's size to Layout, SizeToText and SetOwnBuffer. Messages bypass all of this and go to the
 * parent while the pass-through flag is set.
 */
#include "ui/controls/cGZWinText.h"

#include <algorithm>
#include <cstring>

#include "ui/GZMessageTypes.h"
#include "ui/graphics/cGZBuffer.h"
#include "ui/graphics/cIGZFont.h"

namespace {

// Made through the buffer's own MakeColor, so the key is worked out again for each buffer it is
// used on.
uint32_t Magenta(const cGZBuffer& buffer) { return buffer.MakeColor(255, 0, 255); }

bool IsMouseMessage(uint32_t type) {
    return type == kGZMsgLButtonDown || type == kGZMsgRButtonDown || type == kGZMsgLButtonUp ||
           type == kGZMsgRButtonUp || type == kGZMsgMouseMove;
}

}  // namespace

bool cGZWinText::DoMessage(const cGZMessage& message) {
    if (!TestTextFlag(kFlagPassThrough)) return cGZWin::DoMessage(message);
    if (!mpParent) return false;
    cGZMessage forwarded = message;
    // Mouse messages carry a point in a and b, which must be moved into the parent's coordinates:
    // a click at 3, 4 in a label at 10, 20 arrives as 13, 24. Other messages go on unchanged.
    if (IsMouseMessage(message.type)) {
        forwarded.a += mArea.left;
        forwarded.b += mArea.top;
    }
    return mpParent->DoMessage(forwarded);
}

bool cGZWinText::Init() {
    const bool first = !mbLaidOut;
    const bool result = cGZWin::Init();
    if (first) {
        mbLaidOut = true;
        Layout();
    }
    return result;
}

bool cGZWinText::SetArea(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    // The comparison has to come before the base call changes the size. A mere move needs no
    // layout, as the text rectangle is relative to the window.
    const bool resized = right - left != Width() || bottom - top != Height();
    const bool result = cGZWin::SetArea(left, top, right, bottom);
    if (resized) Layout();
    return result;
}

void cGZWinText::SetText(const cRZString& text) {
    cGZWin::SetText(text);
    Layout();
    Invalidate();
}

void cGZWinText::SetTextChars(const char* text) { SetText(cRZString(text ? text : "")); }

void cGZWinText::MeasureExtent(int32_t& width, int32_t& height) const {
    width = height = 0;
    if (!mpFont) return;
    const char* text = mText.c_str();
    const auto length = static_cast<int32_t>(std::strlen(text));
    if (!TestTextFlag(kFlagWrap)) {
        const cIGZFont::Extent extent = mpFont->MeasureText(text, length);
        width = extent.width;
        height = extent.height;
        return;
    }
    // For wrapped text the width is the room inside the margins, not the text's own. A label 104
    // wide with margins of 2 wraps at 100, and three lines of 16 make it 48 high.
    width = std::max(0, Width() - 2 * mnMarginX);
    height = mpFont->CountLines(text, length, width) * mpFont->GetLineHeight();
}

void cGZWinText::Layout() {
    const int32_t w = Width(), h = Height();
    // Even alignment codes fill the area within the margins from the top; odd ones centre the text
    // vertically. With a height of 50 and a text 20 high, the rectangle runs from 15 to 35; a text
    // taller than the window gets a negative top.
    if (mnAlignment % 2 == 0) {
        mTextRect = {mnMarginX, mnMarginY, w - mnMarginX, h - mnMarginY};
        return;
    }
    int32_t extentWidth = 0, extentHeight = 0;
    MeasureExtent(extentWidth, extentHeight);
    const int32_t top = (h - extentHeight) / 2;
    mTextRect = {mnMarginX, top, w - mnMarginX, top + extentHeight};
}

void cGZWinText::SizeToText() {
    int32_t width = 0, height = 0;
    MeasureExtent(width, height);
    // With wrapping on, the measured width plus margins gives back the present width, so in
    // general just the height changes.
    SetArea(mArea.left, mArea.top, mArea.left + width + 2 * mnMarginX, mArea.top + height + 2 * mnMarginY);
    Layout();
    Invalidate();
}

void cGZWinText::SnapHeightToLines() {
    if (!mpFont) return;
    const int32_t line = mpFont->GetLineHeight();
    if (line <= 0 || Height() % line == 0) return;
    // Rounds down to whole lines: 50 with lines of 16 becomes 48, and a label shorter than one
    // line ends up with height 0.
    SetArea(mArea.left, mArea.top, mArea.right, mArea.top + Height() / line * line);
    Invalidate();
}

void cGZWinText::SetTextFlag(int32_t bit, bool on) {
    mnTextFlags = on ? (mnTextFlags | bit) : (mnTextFlags & ~bit);
    if (bit & kFlagWrap) Layout();
    if (bit & (kFlagWrap | kFlagOpaque)) Invalidate();
}

void cGZWinText::SetTextColor(uint32_t colour) {
    mnTextColour = colour;
    mbUseTextColour = true;
    Invalidate();
}

void cGZWinText::SetOpaque(bool on) {
    SetTextFlag(kFlagOpaque, on);
    if (mpOwnBuffer) {
        mnColourKey = Magenta(*mpOwnBuffer);
        mpOwnBuffer->SetColorKey(mnColourKey);
    }
}

void cGZWinText::SetFont(cIGZFont* font) {
    // No reference is taken, so the font must stay alive for as long as the label may use it.
    mpFont = font;
    Layout();
    Invalidate();
}

void cGZWinText::SetAlignment(int32_t code) {
    if (code < 0 || code > 5 || code == mnAlignment) return;
    mnAlignment = code;
    // Halving drops the vertical part of the code, so 0 and 1, 2 and 3, and 4 and 5 share a
    // horizontal alignment, which Draw passes to the font.
    mnHorizontal = code / 2;
    Layout();
    Invalidate();
}

void cGZWinText::SetMargins(int32_t x, int32_t y) {
    mnMarginX = x;
    mnMarginY = y;
    Layout();
    Invalidate();
}

bool cGZWinText::SetOwnBuffer(bool on) {
    if (on) {
        int32_t width = 0, height = 0;
        MeasureExtent(width, height);
        // The height can grow to hold the text but is never reduced here.
        if (height > Height()) cGZWin::SetArea(mArea.left, mArea.top, mArea.right, mArea.top + height);
    }
    const bool result = cGZWin::SetOwnBuffer(on);
    if (on && mpOwnBuffer && !TestTextFlag(kFlagOpaque)) {
        mnColourKey = Magenta(*mpOwnBuffer);
        mpOwnBuffer->SetColorKey(mnColourKey);
    }
    return result;
}

bool cGZWinText::Shutdown() {
    mBackground.Drop();
    return cGZWin::Shutdown();
}

bool cGZWinText::Draw(bool) {
    cGZBuffer* buffer = GetDrawBuffer();
    if (!buffer) return false;
    mBackground.PutBack(*this);
    if (!mpFont) return false;
    // A clear label with its own buffer is filled with the key colour, which erases the previous
    // text. One drawing into a shared buffer fills nothing, so what lies beneath remains.
    if (TestTextFlag(kFlagOpaque))
        buffer->FillRect(mnFillColor, mBufferArea);
    else if (mpOwnBuffer)
        buffer->FillRect(mnColourKey, mBufferArea);
    // The font may serve other windows too, so its colour is put back after drawing.
    const uint32_t savedColour = mpFont->GetColor();
    if (mbUseTextColour) mpFont->SetColor(mnTextColour);
    cRZRect rect = mTextRect;
    rect.left += mBufferArea.left;
    rect.right += mBufferArea.left;
    rect.top += mBufferArea.top;
    rect.bottom += mBufferArea.top;
    const char* text = mText.c_str();
    mpFont->DrawTextBox(*buffer, rect, text, static_cast<int32_t>(std::strlen(text)), mnHorizontal);
    mpFont->SetColor(savedColour);
    return true;
}
