/*
 * Gathers, measures and paints the description of one catalogue entry. ShowProduct stores the
 * entry, price text and lines, derives the window's height from them and has the picture
 * recomposed, then slides the popup up if it was not already showing. Compose repeats the same
 * layout from the same fonts, width and lines, so a change to the measuring must be matched in the
 * painting. Fonts, labels, language and view must be set before ShowProduct, because their setters
 * do not remeasure. The entry is kept as a plain pointer and read again while painting.
 */
#include "windows/cWinCatalogPopup.h"

#include <algorithm>

#include "gamedata/UIStrings.h"
#include "resfile/StringSet.h"
#include "simulation/SoundPlayer.h"
#include "ui/graphics/cGZBuffer.h"
#include "ui/graphics/cIGZFont.h"
#include "windows/PopupTexts.h"
#include "windows/iCatalogHost.h"

namespace windows {

namespace {
// Labels 1-7 receive the rating value, 8-14 stand as written.
constexpr int32_t kCatalogPopupValueLabels = 7;
// Counted twice in the height, above the title and below the last line; Compose starts its text at
// the same offset.
constexpr int32_t kCatalogPopupMargin = 12;
}  // namespace

cWinCatalogPopup::cWinCatalogPopup(Clock clock) : cWinSlidePopup(std::move(clock)) {
    SetArea(0, 0, kWidth, kMinHeight);
}

// Labels given through SetLabels, or read by an earlier call, make the list non-empty and are
// kept.
bool cWinCatalogPopup::Init() {
    if (!TestFlag(kGZWinInitialised) && mLabels.empty()) {
        StringSet set;
        if (tova::LoadUIStringSet(kLabelSet, "UIText", set, false))
            for (int i = set.Begin(); i < set.End(); ++i) mLabels.emplace_back(set.GetString(i));
    }
    SetFlag(kGZWinReorderable, false);
    return cWinSlidePopup::Init();
}

// No reference is taken, so both fonts must outlive their use here. Without a title font no text
// is measured or drawn, even if a text font is given.
void cWinCatalogPopup::SetFonts(cIGZFont* title, cIGZFont* text) {
    mpTitleFont = title;
    mpTextFont = text != nullptr ? text : title;
}

// Entries count from 1, so entry 1 is mLabels[0]. A number beyond the loaded labels gives an empty
// text, which also covers a label set that failed to load.
std::string cWinCatalogPopup::Label(int32_t entry) const {
    return entry >= 1 && entry <= static_cast<int32_t>(mLabels.size()) ? mLabels[static_cast<size_t>(entry - 1)] : "";
}

// Measuring and drawing both take the column's edge from here, so their line breaks agree. At 559
// pixels wide the edge is 547, or 542 for language 19, leaving 369 or 364 pixels for text.
int32_t cWinCatalogPopup::TextRight() const { return Width() - (mnLanguage == 19 ? 17 : 12); }

void cWinCatalogPopup::BuildLines() {
    mLines.clear();
    mNote1.clear();
    mNote2.clear();
    if (mpItem == nullptr) return;
    const CatalogItemFacts facts = mpItem->GetFacts();
    for (int32_t i = 0; i < CatalogItemFacts::kRatings; ++i) {
        const int32_t value = facts.ratings[static_cast<size_t>(i)];
        // A zero rating takes no line, so later ones move up. The label still follows the rating's
        // index: ratings[7] uses label 8, whatever was skipped before it.
        if (value == 0) continue;
        const std::string label = Label(i + 1);
        mLines.push_back(i < kCatalogPopupValueLabels ? FillNumberLabel(label, value) : label);
    }
    // The first test wins when both flags hold, so labels 15 and 16 never appear together; label
    // 17 is independent and may follow either.
    if (facts.hasInteractions && facts.allFlag10) mNote1 = Label(15);
    else if (facts.hasInteractions && facts.allFlag40) mNote1 = Label(16);
    if (facts.anyTreePresent) mNote2 = Label(17);
}

// A null item is accepted: it gives no price, no lines and the least height.
void cWinCatalogPopup::ShowProduct(iCatalogItem* item, cGZWin* owner, int64_t funds) {
    mbShown = true;
    mpItem = item;
    mpOwnerWin = owner;
    mPriceText = item != nullptr ? FormatMoneyText(item->GetPrice(), mnLanguage) : "";
    // Funds equal to the price are enough; only a smaller sum marks the entry.
    mbTooDear = item != nullptr && funds < item->GetPrice();
    BuildLines();

    // Height: 12 + the text's bottom, at least the popup's least height.
    int32_t bottom = kCatalogPopupMargin;
    const int32_t width = TextRight() - kTextLeft;
    if (mpTitleFont != nullptr && mpTextFont != nullptr && width > 0) {
        bottom += mpTitleFont->GetLineHeight();
        const std::string description = item != nullptr ? item->GetDescription() : "";
        bottom += mpTextFont->CountLines(description.data(), static_cast<int32_t>(description.size()), width) *
                  mpTextFont->GetLineHeight();
        // Each rating and note counts as one row, however long its text. With a 14-pixel title,
        // 12-pixel text, six description lines, two ratings and one note, the bottom is 12 + 14 +
        // 72 + 24 + 12 = 134 and the height 146.
        bottom += static_cast<int32_t>(mLines.size()) * mpTextFont->GetLineHeight();
        bottom += (mNote1.empty() ? 0 : 1) * mpTextFont->GetLineHeight();
        bottom += (mNote2.empty() ? 0 : 1) * mpTextFont->GetLineHeight();
    }
    const int32_t height = std::max(kMinHeight, bottom + kCatalogPopupMargin);
    SetArea(GetArea().left, GetArea().top, GetArea().left + kWidth, GetArea().top + height);
    // In the view's coordinates: the popup may not have joined it yet.
    if (owner != nullptr) PlaceAbove(*owner, mpView);
    Recompose();

    // A popup already on screen has its new content by now; going on would repeat the sound and
    // the slide each time the entry changes.
    if (TestFlag(kGZWinVisible) && GetParent() != nullptr) return;
    if (mpView != nullptr && GetParent() != mpView) mpView->AddChild(this);
    SetFlag(kGZWinAlwaysRedraw, true);
    Show();
    tova::PlayUISound("UI_whoosh");
    StartSlide(0.0f, 1.0f, kSlideMs);
}

// The entry and its lines stay stored, so GetProduct still returns the last one; IsShown tells
// whether it is on show.
void cWinCatalogPopup::HidePopup() {
    mbShown = false;
    SetFlag(kGZWinAlwaysRedraw, false);
    Hide();
}

void cWinCatalogPopup::Compose(cGZBuffer& picture) {
    const int32_t h = picture.Height();
    // The entry's picture, centred in the left area.
    if (mpItem != nullptr) {
        if (cGZBuffer* icon = mpItem->GetIcon()) {
            const int32_t iw = icon->Width(), ih = icon->Height();
            // A 100 by 80 icon in a picture 127 high lands at x 34, y 23.
            const int32_t x = (kPictureWidth - iw) / 2, y = (h - ih) / 2;
            picture.Blit(*icon, {0, 0, iw, ih}, {x, y, x + iw, y + ih});
        }
        // Drawn after the icon so that the frame stays visible on top of it.
        if (mbTooDear) picture.FrameRect({4, 4, kPictureWidth - 4, h - 4}, picture.MakeColor(255, 0, 0), 2);
    }
    if (mpTitleFont == nullptr || mpTextFont == nullptr || mpItem == nullptr) return;
    const int32_t right = TextRight();
    int32_t y = kCatalogPopupMargin;
    const std::string title = mpItem->GetName() + " -- " + mPriceText;
    mpTitleFont->DrawTextBox(picture, {kTextLeft, y, right, y + mpTitleFont->GetLineHeight()}, title.data(),
                             static_cast<int32_t>(title.size()), 0);
    y += mpTitleFont->GetLineHeight();
    const std::string description = mpItem->GetDescription();
    const int32_t line = mpTextFont->GetLineHeight();
    // Has to use the same text and width as ShowProduct, or the rows below would no longer fit the
    // height reserved for them.
    const int32_t lines = mpTextFont->CountLines(description.data(), static_cast<int32_t>(description.size()),
                                                 right - kTextLeft);
    mpTextFont->DrawTextBox(picture, {kTextLeft, y, right, y + lines * line}, description.data(),
                            static_cast<int32_t>(description.size()), 0);
    y += lines * line;
    for (const std::string& text : mLines) {
        mpTextFont->DrawTextBox(picture, {kTextLeft, y, right, y + line}, text.data(),
                                static_cast<int32_t>(text.size()), 0);
        y += line;
    }
    // The notes borrow the text font with another colour; the old one is put back below, since the
    // font object belongs to the caller and may draw elsewhere.
    const uint32_t colour = mpTextFont->GetColor();
    mpTextFont->SetColor(picture.MakeColor(255, 230, 120));
    for (const std::string* note : {&mNote1, &mNote2}) {
        if (note->empty()) continue;
        mpTextFont->DrawTextBox(picture, {kTextLeft, y, right, y + line}, note->data(),
                                static_cast<int32_t>(note->size()), 0);
        y += line;
    }
    mpTextFont->SetColor(colour);
}

}  // namespace windows
