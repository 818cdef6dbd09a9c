/*
 * Lays out a message box once, in the constructor, and paints it from what was kept. WrapMessage
 * splits the text into mLines; the widest line or the title sets the width and the line count sets
 * the height, and after that the real frame is made and painted. Paint and OkButton place things
 * by the same margins and line height the constructor sized the frame with, so a change to one of
 * them must be carried into the others.
 */
#include "launcher/LauncherMessageDialog.h"

#include <algorithm>
#include <utility>


namespace {

constexpr int32_t kMessageMargin = 12, kMessageTitleHeight = 20;
constexpr int32_t kMessageButtonWidth = 75, kMessageButtonHeight = 23, kMessageMinWidth = 200;
constexpr uint8_t kMessageTitleBar[3] = {0, 0, 128};
constexpr uint8_t kMessageTitleText[3] = {255, 255, 255};
constexpr int32_t kMessageLineHeight = 16;  // without a font to ask

int32_t MessageTextWidth(const platform::TrueTypeFont* font, const std::string& text) {
    // Without a font a byte counts as 7 pixels, so 65 bytes (455 pixels) fit the 456 left inside
    // the widest box.
    return font != nullptr ? font->TextWidth(text) : static_cast<int32_t>(text.size()) * 7;
}

// The text's lines: its own breaks kept, and a line wider than `width`
// broken at its last space that fits (a word wider than that stands alone).
std::vector<std::string> WrapMessage(const platform::TrueTypeFont* font, const std::string& text, int32_t width) {
    std::vector<std::string> lines;
    size_t start = 0;
    // The <= lets empty text, or text ending in a break, still give a last empty line: a single
    // "a" and a break become two lines.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string rest = text.substr(start, end - start);
        if (!rest.empty() && rest.back() == '\r') rest.pop_back();
        while (MessageTextWidth(font, rest) > width) {
            size_t cut = rest.rfind(' ');
            while (cut != std::string::npos && cut > 0 && MessageTextWidth(font, rest.substr(0, cut)) > width)
                cut = rest.rfind(' ', cut - 1);
            // No space to cut at, or just a leading one, which would give an empty line: the rest
            // stays whole, and the loop ends.
            if (cut == std::string::npos || cut == 0) break;
            lines.push_back(rest.substr(0, cut));
            rest = rest.substr(cut + 1);
        }
        lines.push_back(rest);
        start = end + 1;
    }
    return lines;
}

}  // namespace

// The base starts with a 1 by 1 picture because the size is unknown until the text is wrapped;
// mFrame is replaced below, before Paint draws.
LauncherMessageDialog::LauncherMessageDialog(const LauncherArt& art, std::string title, const std::string& text)
    : LauncherDialogBox(LauncherPicture::Make(1, 1, 24)), mArt(art), mTitle(std::move(title)) {
    const platform::TrueTypeFont* font = mArt.DialogFont();
    const int32_t inner = kMaxWidth - 2 * kMessageMargin;
    mLines = WrapMessage(font, text, inner);
    int32_t widest = MessageTextWidth(font, mTitle);
    for (const std::string& line : mLines) widest = std::max(widest, MessageTextWidth(font, line));
    const int32_t width = std::clamp(widest + 2 * kMessageMargin, kMessageMinWidth, kMaxWidth);
    const int32_t lineHeight = font != nullptr ? font->LineHeight() : kMessageLineHeight;
    // Two lines without a font give 20 + 12 + 32 + 12 + 23 + 12 = 111.
    const int32_t height = kMessageTitleHeight + kMessageMargin + static_cast<int32_t>(mLines.size()) * lineHeight +
                           kMessageMargin + kMessageButtonHeight + kMessageMargin;
    mFrame = LauncherPicture::Make(width, height, 24);
    Paint();
}

LauncherRect LauncherMessageDialog::OkButton() const {
    // In a box 111 high the button's top is 76, which is 12 below two lines of text ending at 64.
    return {(Width() - kMessageButtonWidth) / 2, Height() - kMessageMargin - kMessageButtonHeight, kMessageButtonWidth,
            kMessageButtonHeight};
}

void LauncherMessageDialog::Paint() {
    using namespace launcher_dialog;
    const LauncherRect whole{0, 0, Width(), Height()};
    Fill(*mFrame, whole, kFace);
    Bevel(*mFrame, whole, false);
    Fill(*mFrame, {2, 2, Width() - 4, kMessageTitleHeight - 2}, kMessageTitleBar);
    const platform::TrueTypeFont* font = mArt.DialogFont();
    platform::TextCoverage text;
    if (font != nullptr && font->Render(mTitle, text))
        BlendCoverage(*mFrame, text, kMessageMargin / 2 + 2, (kMessageTitleHeight - text.height) / 2 + 1,
                      kMessageTitleText, {2, 2, Width() - 4, kMessageTitleHeight - 2});
    int32_t y = kMessageTitleHeight + kMessageMargin;
    for (const std::string& line : mLines) {
        if (font != nullptr && font->Render(line, text))
            BlendCoverage(*mFrame, text, kMessageMargin, y, kDark, whole);
        // The step is taken even when a line renders nothing, so blank lines keep their height.
        y += font != nullptr ? font->LineHeight() : kMessageLineHeight;
    }
    DefaultButton(*mFrame, OkButton(), mPressed, font, "OK");
}

bool LauncherMessageDialog::PressesOk(uint32_t virtualKey) const {
    constexpr uint32_t kReturn = 13, kEscape = 27, kSpace = 32;
    return virtualKey == kReturn || virtualKey == kEscape || virtualKey == kSpace;
}
