/*
 * Paints the parts of a dialog and runs the press and release of its OK button. Fill does the
 * clipping for the shapes built on it. LauncherDialogBox keeps the pressed flag and the result,
 * and asks the derived dialog where the button is and how to redraw it.
 */
#include "launcher/LauncherDialogPaint.h"

namespace launcher_dialog {

void Fill(LauncherPicture& into, const LauncherRect& r, const uint8_t rgb[3]) {
    const LauncherRect area = Intersect(r, {0, 0, into.Width(), into.Height()});
    for (int32_t y = area.y; y < area.y + area.height; ++y) {
        uint8_t* row = into.Row(y);
        for (int32_t x = area.x; x < area.x + area.width; ++x) {
            // Colours are given as red, green, blue, but the rows store blue first.
            row[3 * x] = rgb[2];
            row[3 * x + 1] = rgb[1];
            row[3 * x + 2] = rgb[0];
        }
    }
}

void Bevel(LauncherPicture& into, const LauncherRect& r, bool sunken) {
    const uint8_t* topLeft = sunken ? kShadow : kLight;
    const uint8_t* bottomRight = sunken ? kLight : kShadow;
    // The later edges win the shared corners, so bottom left and top right take the bottom and
    // right colour.
    Fill(into, {r.x, r.y, r.width, 1}, topLeft);
    Fill(into, {r.x, r.y, 1, r.height}, topLeft);
    Fill(into, {r.x, r.y + r.height - 1, r.width, 1}, bottomRight);
    Fill(into, {r.x + r.width - 1, r.y, 1, r.height}, bottomRight);
}

void DefaultButton(LauncherPicture& into, const LauncherRect& r, bool pressed, const platform::TrueTypeFont* font,
                   const std::string& caption) {
    Fill(into, r, kFace);
    Fill(into, {r.x, r.y, r.width, 1}, kDark);
    Fill(into, {r.x, r.y + r.height - 1, r.width, 1}, kDark);
    Fill(into, {r.x, r.y, 1, r.height}, kDark);
    Fill(into, {r.x + r.width - 1, r.y, 1, r.height}, kDark);
    Bevel(into, {r.x + 1, r.y + 1, r.width - 2, r.height - 2}, pressed);
    platform::TextCoverage text;
    // Without a font or a rendered caption the button keeps its outline and bevel and just has no
    // text.
    if (!font || caption.empty() || !font->Render(caption, text)) return;
    const int32_t shift = pressed ? 1 : 0;
    const int32_t x = r.x + (r.width - text.width) / 2 + shift;
    const int32_t y = r.y + (r.height - text.height) / 2 + shift;
    BlendCoverage(into, text, x, y, kDark, r);
    // The underline is as wide as the caption's first character and moves with the text while
    // pressed.
    Fill(into, {x, y + font->LineHeight() - 2, font->TextWidth(caption.substr(0, 1)), 1}, kDark);
}

bool Inside(const LauncherRect& r, int32_t x, int32_t y) {
    return x >= r.x && y >= r.y && x < r.x + r.width && y < r.y + r.height;
}

}  // namespace launcher_dialog

void LauncherDialogBox::MouseDown(int32_t x, int32_t y) {
    if (!launcher_dialog::Inside(OkButton(), x, y)) return;
    mPressed = true;
    DrawButton();
}

void LauncherDialogBox::MouseUp(int32_t x, int32_t y) {
    if (!mPressed) return;
    // Cleared before drawing so the button shows raised again, also when the release is outside it
    // and the press is dropped.
    mPressed = false;
    DrawButton();
    if (launcher_dialog::Inside(OkButton(), x, y)) mResult = 1;
}

void LauncherDialogBox::Key(uint32_t virtualKey) {
    if (PressesOk(virtualKey)) mResult = 1;
}
