/*
 * Turns one person's table data into a tool tip panel sized to its text, and paints it. SetPerson
 * copies meters, description and title out of the family context, then runs LayOut, which measures
 * both texts with the dialog and label fonts. The measured numbers go to ComputeLayout, plain
 * arithmetic without fonts or window state. Its rectangles and the byte offset where the
 * description splits are kept for Draw, which measures nothing itself. PlaceAt moves the panel at
 * its present size, so the person has to be set first.
 */
#include "neighborhood/cPickFamilyPersonInfo.h"

#include <algorithm>
#include <cmath>

#include "neighborhood/FamilyOperations.h"
#include "neighborhood/FamilyScreens.h"
#include "neighborhood/PersonTable.h"
#include "neighborhood/cWinNeighborhood.h"
#include "ui/controls/cIGZWinCtrlMgr.h"
#include "ui/graphics/ResourceImages.h"
#include "ui/graphics/cGZBuffer.h"
#include "ui/graphics/cIGZFont.h"

namespace {

// The personality fields the meters show, in the bars' order.
constexpr int32_t kPersonInfoFields[cPickFamilyPersonInfo::kMeterCount] = {7, 6, 3, 5, 2};

// Fetched anew at each use and possibly null; LayOut and Draw both test for that.
cIGZFont* PersonInfoFont() { return GetWinCtrlMgr()->GetFont(cIGZWinCtrlMgr::kFontDialog); }
cIGZFont* PersonInfoTitleFont() { return GetWinCtrlMgr()->GetFont(cIGZWinCtrlMgr::kFontLabel); }

int32_t PersonInfoHeight(const cRZRect& r) { return r.bottom - r.top; }

// The title format, read once per run.
const std::string& PersonInfoTitleFormat() {
    static const std::string format = [] {
        std::string text;
        if (family_screens::LoadTexts(family_screens::kSetFamilyBin)) text = family_screens::Text(family_screens::kSetFamilyBin, 13);
        // A set that does not load and an empty string both end here, and the fallback then stays
        // for the rest of the run.
        return text.empty() ? std::string("Personality for %s") : text;
    }();
    return format;
}

}  // namespace

int32_t cPickFamilyPersonInfo::ColumnWidth(int32_t titleWidth) {
    // Below 316 the column keeps 200. From there on the title rectangle, 15 + meters + column + 15
    // less its left edge, comes out exactly as wide as the title: 400 gives 285, and 100 + 285 +
    // 15 = 400.
    return kMeterWidth + 215 < titleWidth ? titleWidth - kMeterWidth - 15 : 200;
}

cPickFamilyPersonInfo::Layout cPickFamilyPersonInfo::ComputeLayout(int32_t titleWidth, int32_t titleHeight,
                                                                   int32_t lineHeight, int32_t columnLines,
                                                                   int32_t continuationLines,
                                                                   bool narrowContinuation) {
    Layout l;
    const int32_t mw = kMeterWidth, block = kMeterCount * kMeterSpacing;
    // Keeps the division below from meeting a zero line height.
    const int32_t lh = std::max(1, lineHeight);
    l.columnWidth = ColumnWidth(titleWidth);
    l.title = {15, 10, 15 + mw + l.columnWidth + 15, 10 + titleHeight};
    const int32_t top = l.title.bottom + 10;
    l.meters = {15, top, 15 + mw, top + block};
    const int32_t columnLeft = mw + 30, columnRight = columnLeft + l.columnWidth;
    // Rounded up, so the lines beside the meters reach at least as far down as the meters: 90
    // pixels at line height 14 give 7 lines, 98 pixels.
    const int32_t beside = (block + lh - 1) / lh;
    l.width = columnRight - 15 + 30;
    if (columnLines > beside) {
        l.linesBeside = beside;
        l.column = {columnLeft, top, columnRight, top + beside * lh};
        const int32_t rest = std::max(1, continuationLines);
        // Starting at the column's bottom clears the meters too, because the column is rounded up
        // past them. A single short line stays under the column instead of jumping to the panel's
        // left edge.
        l.continuation = {narrowContinuation ? columnLeft : 15, l.column.bottom, columnRight, l.column.bottom + rest * lh};
        l.height = titleHeight + PersonInfoHeight(l.continuation) + std::max(PersonInfoHeight(l.column), block) + 30;
    } else {
        l.linesBeside = columnLines;
        l.column = {columnLeft, top, columnRight, top + columnLines * lh};
        // A short or empty description leaves the height to the meters: 14 + 90 + 30 = 134 for a
        // 14 pixel title.
        l.height = titleHeight + std::max(columnLines * lh, block) + 30;
    }
    return l;
}

bool cPickFamilyPersonInfo::Init() {
    if (TestFlag(kGZWinInitialised)) return true;
    if (!cGZWin::Init()) return false;
    // The result is not checked, since Draw fills a plain colour when there is no picture.
    if (!mpBackground) LoadImageByResID(kBackgroundId, mpBackground, 0);
    // A starting size only; LayOut replaces it with each person.
    SetArea(0, 0, 113, 122);
    SetFlag(kGZWinToolTipNoLimit, true);
    return true;
}

bool cPickFamilyPersonInfo::Shutdown() {
    if (mpBackground) {
        mpBackground->Release();
        // Cleared because Init loads the picture only while this is null.
        mpBackground = nullptr;
    }
    return cGZWin::Shutdown();
}

void cPickFamilyPersonInfo::SetPerson(int32_t index) {
    mnPerson = index;
    FamilyContext* context = GetFamilyContext();
    PersonTable* people = context ? context->people : nullptr;
    const int16_t* data = people ? people->GetPersonData(index) : nullptr;
    // Integer division brings the stored value to the meters' 0 to 10 scale, so 750 shows as 7.
    // Without data the meters read 0.
    for (int32_t i = 0; i < kMeterCount; ++i) mMeters[static_cast<size_t>(i)] = data ? data[kPersonInfoFields[i]] / 100 : 0;
    mDescription = people ? people->GetPersonDescription(index) : "";
    mTitle = cWinNeighborhood::FormatText(PersonInfoTitleFormat(), {people ? people->GetPersonFullName(index) : ""});
    // Cut before LayOut measures it, because the title's width sets the width of the whole panel.
    if (mTitle.size() > kLongestTitle) mTitle.resize(kLongestTitle);
    LayOut();
}

void cPickFamilyPersonInfo::LayOut() {
    cIGZFont* font = PersonInfoFont();
    cIGZFont* titleFont = PersonInfoTitleFont();
    const auto length = static_cast<int32_t>(mDescription.size());
    const int32_t titleWidth = titleFont ? titleFont->GetTextWidth(mTitle.c_str(), static_cast<int32_t>(mTitle.size())) : 0;
    const int32_t titleHeight = titleFont ? titleFont->GetLineHeight() : 14;
    const int32_t lh = font ? font->GetLineHeight() : 14;
    const int32_t d = ColumnWidth(titleWidth);
    const int32_t columnLines = font && length > 0 ? font->CountLines(mDescription.c_str(), length, d) : 0;
    // The same rounding as in ComputeLayout. The two must agree, or the text would split at a
    // different line than the rectangles do.
    const int32_t beside = (kMeterCount * kMeterSpacing + lh - 1) / lh;
    // The byte where the line after those beside the meters starts.
    mnContinuationOffset = 0;
    // Walks the text line by line at the column width, adding the bytes each line takes. A
    // description that fits ends with the offset at its size, which leaves no rest; without a font
    // the offset stays 0.
    for (int32_t line = 0; font && line < beside && mnContinuationOffset < mDescription.size(); ++line)
        mnContinuationOffset += static_cast<size_t>(
            font->FitLine(mDescription.c_str() + mnContinuationOffset, length - static_cast<int32_t>(mnContinuationOffset), d));
    const char* rest = mDescription.c_str() + mnContinuationOffset;
    const int32_t restLength = length - static_cast<int32_t>(mnContinuationOffset);
    // Equals the continuation rectangle's full width, so the lines counted here are the lines that
    // rectangle has room for.
    const int32_t panelWidth = kMeterWidth + 15 + d;
    const int32_t restLines = font && restLength > 0 ? font->CountLines(rest, restLength, panelWidth) : 0;
    const bool narrow = font && restLines == 1 && font->GetTextWidth(rest, restLength) < d;
    mLayout = ComputeLayout(titleWidth, titleHeight, lh, columnLines, restLines, narrow);
    const cRZRect a = GetArea();
    // The top left corner stays; only the size follows the text.
    SetArea(a.left, a.top, a.left + mLayout.width, a.top + mLayout.height);
    Invalidate();
}

void cPickFamilyPersonInfo::PlaceAt(const cRZRect& anchor) {
    // The panel grows upward from the anchor's bottom edge: 134 high on a bottom of 400, its top
    // is 266.
    SetArea(anchor.left, anchor.bottom - Height(), anchor.left + Width(), anchor.bottom);
}

bool cPickFamilyPersonInfo::Draw(bool) {
    cGZBuffer* buffer = GetDrawBuffer();
    if (!buffer || !buffer->Lock(cGZBuffer::kLockBlit)) return false;
    const cRZRect& area = mBufferArea;
    if (mpBackground) {
        // The picture is a grid of three by three cells, and one cell's size is what FrameBlit
        // needs.
        const cRZRect cell{0, 0, mpBackground->Width() / 3, mpBackground->Height() / 3};
        buffer->FrameBlit(*mpBackground, cell, area, true);
    } else {
        buffer->FillRect(MakeColor(250, 240, 200), area, &area);
    }
    // The layout counts from the panel's corner, while drawing needs buffer coordinates.
    auto at = [&area](const cRZRect& r) {
        return cRZRect{area.left + r.left, area.top + r.top, area.left + r.right, area.top + r.bottom};
    };
    if (cIGZFont* title = PersonInfoTitleFont()) {
        const uint32_t colour = title->GetColor();
        title->SetColor(MakeColor(0, 0, 0));
        title->DrawText(*buffer, area.left + mLayout.title.left + 1, area.top + mLayout.title.top + 1, mTitle.c_str(),
                        static_cast<int32_t>(mTitle.size()), &area, 0, 0);
        // The black pass one pixel down and right is the shadow. The font's own colour must come
        // back before the real pass, and also because the font belongs to the control manager, not
        // to this panel.
        title->SetColor(colour);
        title->DrawText(*buffer, area.left + mLayout.title.left, area.top + mLayout.title.top, mTitle.c_str(),
                        static_cast<int32_t>(mTitle.size()), &area, 0, 0);
    }
    for (int32_t i = 0; i < kMeterCount; ++i) {
        // Three pixels are left free above and below, making a bar 12 high in its 18 pixel slot.
        const int32_t y = mLayout.meters.top + i * kMeterSpacing + 3;
        const cRZRect back = at({mLayout.meters.left, y, mLayout.meters.right, y + kMeterSpacing - 6});
        buffer->FillRect(MakeColor(60, 60, 60), back, &area);
        // Clamped so that an odd value cannot run past the bar; 7 fills 70 of 100 pixels.
        const int32_t filled = kMeterWidth * std::clamp(mMeters[static_cast<size_t>(i)], 0, 10) / 10;
        buffer->FillRect(MakeColor(90, 200, 90), {back.left, back.top, back.left + filled, back.bottom}, &area);
    }
    if (cIGZFont* font = PersonInfoFont(); font && !mDescription.empty()) {
        // An offset of 0 means no split was found, and the column then gets the whole text.
        const auto beside = static_cast<int32_t>(std::min(mnContinuationOffset ? mnContinuationOffset : mDescription.size(),
                                                          mDescription.size()));
        font->DrawTextBox(*buffer, at(mLayout.column), mDescription.c_str(), beside, 0);
        if (mnContinuationOffset > 0 && mnContinuationOffset < mDescription.size())
            font->DrawTextBox(*buffer, at(mLayout.continuation), mDescription.c_str() + mnContinuationOffset,
                              static_cast<int32_t>(mDescription.size() - mnContinuationOffset), 0);
    }
    buffer->Unlock(cGZBuffer::kLockBlit);
    return true;
}
