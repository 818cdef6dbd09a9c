/*
 * Lays out three captions in equal columns. The strings are stored separately from the controls,
 * so SetTexts works before or after Init, and SetArea places the controls again on each resize.
 */
#include "windows/cWinTriText.h"

#include "ui/controls/cGZWinText.h"

namespace windows {

bool cWinTriText::Init() {
    if (TestFlag(kGZWinInitialised)) return cGZWin::Init();
    SetFlag(0x10, false);
    if (!cGZWin::Init()) return false;
    for (cGZWinText*& text : mTexts) {
        text = new cGZWinText();
        text->SetFont(mpFont);
        text->SetAlignment(2);
        text->SetOpaque(false);
        // The loop variable refers to the array element itself, so its distance from the start is
        // the index of its word.
        text->SetText(cRZString(mWords[static_cast<size_t>(&text - mTexts.data())].c_str()));
        AddChild(text);
        text->Show();
    }
    PlaceTexts();
    return true;
}

bool cWinTriText::Shutdown() {
    mTexts.fill(nullptr);
    return cGZWin::Shutdown();
}

void cWinTriText::SetTexts(const std::string& left, const std::string& middle, const std::string& right) {
    mWords = {left, middle, right};
    for (size_t i = 0; i < 3; ++i)
        if (mTexts[i] != nullptr) mTexts[i]->SetText(cRZString(mWords[i].c_str()));
}

bool cWinTriText::SetArea(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    const bool result = cGZWin::SetArea(left, top, right, bottom);
    PlaceTexts();
    return result;
}

void cWinTriText::PlaceTexts() {
    if (mTexts[0] == nullptr) return;
    // The division rounds down and the last column takes the rest: a width of 100 gives 0 to 33,
    // 33 to 66 and 66 to 100.
    const int32_t third = Width() / 3;
    for (int32_t i = 0; i < 3; ++i) {
        const int32_t x = i * third;
        mTexts[static_cast<size_t>(i)]->SetArea(x, 0, i == 2 ? Width() : x + third, Height());
    }
}

}  // namespace windows
