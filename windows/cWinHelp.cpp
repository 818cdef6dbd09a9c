/*
 * Builds a help dialog from a string set and swaps the text as topics are chosen. BuildChildren
 * splits the set into titles and texts, makes the button, the text and the list, and lays them out
 * only once the list's real width is known. A choice made in the list reaches ShowTopic through
 * OnCommand, while one made in code goes through SetTopic, which also moves the selection. The
 * index of a title in mTitles is the list row and the index of its text.
 */
#include "windows/cWinHelp.h"

#include <algorithm>

#include "gamedata/UIStrings.h"
#include "resfile/StringSet.h"
#include "ui/controls/cGZWinBtn.h"
#include "ui/controls/cGZWinText.h"
#include "ui/controls/cGZWinTextList.h"
#include "ui/graphics/cGZBuffer.h"
#include "ui/graphics/cIGZFont.h"
#include "ui/graphics/cIGZWinGraphics.h"

namespace windows {

namespace {
constexpr int32_t kHelpLeft = 50, kHelpTop = 50, kHelpWidth = 625, kHelpHeight = 300;
constexpr int32_t kHelpTextX = 270, kHelpTextY = 20, kHelpTextWidth = 340, kHelpTextHeight = 210;
constexpr int32_t kHelpNarrowTextWidth = 330;  // language 19
constexpr int32_t kHelpListX = 20, kHelpListY = 20, kHelpListWidth = 250;
constexpr int32_t kHelpGap = 20;
}  // namespace

cWinHelp::cWinHelp(cIGZFont* font, int32_t language) : mpFont(font), mnLanguage(language) {}

bool cWinHelp::BuildChildren() {
    SetFlag(kGZWinAlwaysRedraw, true);
    SetArea(kHelpLeft, kHelpTop, kHelpLeft + kHelpWidth, kHelpTop + kHelpHeight);
    StringSet set;
    tova::LoadUIStringSet(kTextSet, "UIText", set, false);
    const int32_t count = set.GetCount();
    // Entries count from 1 and go in pairs. A set of 5 gives three titles but two texts, so topic
    // 2 has a title only.
    for (int32_t n = 1; n <= count; n += 2) {
        const char* title = set.GetString(n);
        // A null entry is stored as an empty string rather than skipped, which keeps titles and
        // texts on the same index.
        mTitles.emplace_back(title != nullptr ? title : "");
        if (n + 1 <= count) {
            const char* text = set.GetString(n + 1);
            mTexts.emplace_back(text != nullptr ? text : "");
        }
    }

    mpClose = new cGZWinBtn();
    if (cGZBuffer* strip = LoadPicture(kClosePicture, true)) mpClose->SetImageStrip(strip, 4, 1);
    if (mpFont != nullptr) mpClose->SetFont(mpFont, false);
    AddChild(mpClose);
    mpClose->Init();
    mpClose->Show();
    // This makes Enter and Escape act as a click on the button.
    SetClosingButton(mpClose);

    // The list and the text sit on the frame's own face colour.
    uint32_t face = MakeColor(58, 92, 140);
    // The face colour is read from the middle pixel of the frame picture, so row 45, column 45 of
    // a 90 x 90 one. The fixed colour above remains when the picture cannot be loaded, locked or
    // read.
    if (cGZBuffer* frame = LoadPicture(kFramePictureId, true); frame != nullptr && frame->Lock(cGZBuffer::kLockPixelAccess)) {
        if (const uint16_t* bits = frame->GetBits())
            face = bits[static_cast<size_t>(frame->Height() / 2) * static_cast<size_t>(frame->GetPitch()) +
                        static_cast<size_t>(frame->Width() / 2)];
        frame->Unlock(cGZBuffer::kLockPixelAccess);
    }
    mpText = new cGZWinText();
    mpText->SetFillColor(face);
    mpText->SetFont(mpFont);
    mpText->SetTextFlag(cGZWinText::kFlagWrap, true);
    const int32_t textWidth = mnLanguage == 19 ? kHelpNarrowTextWidth : kHelpTextWidth;
    // This place is provisional; the text is moved beside the list once the list has its width.
    mpText->SetArea(kHelpTextX, kHelpTextY, kHelpTextX + textWidth, kHelpTextY + kHelpTextHeight);
    AddChild(mpText);
    mpText->Init();
    mpText->SetText(cRZString(kUnknownText));
    mpText->Show();

    mpList = new cGZWinTextList();
    mpList->SetFillColor(face);
    mpList->SetFont(mpFont);
    mpList->SetVisibleRows(kListRows);
    int32_t widest = 0;
    // The list is made as wide as its longest title plus padding: 180 pixels of text give a width
    // of 205. Without a font nothing can be measured and only the padding is left.
    for (const std::string& title : mTitles)
        if (mpFont != nullptr)
            widest = std::max(widest, mpFont->GetTextWidth(title.data(), static_cast<int32_t>(title.size())));
    const int32_t lineHeight = (mpFont != nullptr ? mpFont->GetLineHeight() : kListRowHeight);
    const int32_t listWidth = mTitles.empty() ? kHelpListWidth : widest + kListPadding;
    mpList->SetArea(kHelpListX, kHelpListY, kHelpListX + listWidth, kHelpListY + kListRows * lineHeight);
    AddChild(mpList);
    mpList->Init();
    // The chosen topic's title shows in gold, a title under the pointer in
    // pale blue, so the player sees which topic the text belongs to.
    const uint32_t captions[4] = {MakeColor(255, 255, 255), MakeColor(248, 208, 72), MakeColor(170, 220, 255),
                                  MakeColor(150, 150, 150)};
    for (size_t i = 0; i < mTitles.size(); ++i) {
        mpList->InsertItem(static_cast<int32_t>(i), cRZString(mTitles[i]));
        if (cGZWinBtn* item = mpList->GetItem(static_cast<int32_t>(i))) item->SetCaptionColours(captions);
    }
    mpList->Show();
    // Choosing the first topic replaces the placeholder text; with no topics the placeholder
    // stays.
    if (!mTitles.empty()) SetTopic(0);

    // The text sits 20 pixels right of the list; the dialog closes round both.
    const cRZRect list = mpList->GetArea();
    mpText->SetArea(list.right + kHelpGap, kHelpTextY, list.right + kHelpGap + textWidth, kHelpTextY + kHelpTextHeight);
    // With the list ending at 225, the text spans 245 to 585 and w is 605. If the text's bottom at
    // 230 is the lower one and the button is 24 high, h is 278 and the button spans 242 to 266,
    // half its height clear above and below.
    const int32_t w = mpText->GetArea().right + kHelpGap;
    const int32_t bottom = std::max(list.bottom, mpText->GetArea().bottom);
    const int32_t h = bottom + 2 * mpClose->Height();
    const int32_t closeTop = bottom + mpClose->Height() / 2;
    mpClose->SetArea((w - mpClose->Width()) / 2, closeTop, (w - mpClose->Width()) / 2 + mpClose->Width(),
                     closeTop + mpClose->Height());
    SetArea(0, 0, w, h);
    if (cGZWin* parent = GetParent()) {
        // Centring needs the final size, so it comes last: 605 x 278 in an 800 x 600 parent lands
        // at (97, 161). Without a parent the dialog stays at the origin.
        const int32_t x = (parent->Width() - w) / 2, y = (parent->Height() - h) / 2;
        SetArea(x, y, x + w, y + h);
    }
    return true;
}

// A list with nothing selected reports a negative row, which is read as topic 0.
int32_t cWinHelp::GetTopic() const { return mpList != nullptr ? std::max(mpList->GetSelection(), 0) : 0; }

void cWinHelp::SetTopic(int32_t topic) {
    if (mpList == nullptr || topic < 0 || topic >= GetTopicCount()) return;
    mpList->SetSelection(topic);
    // The text is set here directly, so it matches the selection without relying on a notification
    // from the list.
    ShowTopic(topic);
}

void cWinHelp::ShowTopic(int32_t topic) {
    if (mpText == nullptr) return;
    // The check is against mTexts, which can be one shorter than mTitles; a title without a text
    // shows kMissingText.
    const bool known = topic >= 0 && topic < static_cast<int32_t>(mTexts.size());
    mpText->SetText(cRZString(known ? mTexts[static_cast<size_t>(topic)] : kMissingText));
}

std::string cWinHelp::GetShownText() const {
    return mpText != nullptr ? std::string(mpText->GetText().c_str()) : std::string();
}

bool cWinHelp::OnCommand(intptr_t code, intptr_t source) {
    // The code is tested before the source, because for a selection the source is a row number and
    // not a window pointer. A negative row leaves the text as it was.
    if (code == cGZWinTextList::kCodeSelection && mpList != nullptr) {
        if (source >= 0) ShowTopic(static_cast<int32_t>(source));
        return true;
    }
    if (mpClose != nullptr && source == reinterpret_cast<intptr_t>(mpClose)) {
        // Only a click closes the dialog; other codes from the button are consumed without effect.
        if (code == cGZWinBtn::kCodeClick) Close();
        return true;
    }
    return cWinGame::OnCommand(code, source);
}

}  // namespace windows
