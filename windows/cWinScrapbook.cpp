/*
 * Runs the album dialog on top of cWinGame: the album object holds the pages, pictures and current
 * page, while the window holds the layout and controls. BuildChildren reads the texts, places the
 * controls and ends in Refresh, which copies the current page's state into them. Button clicks and
 * Esc reach OnCommand and go on to ClickButton, which stores the typed description before it turns
 * the page or closes. The picture is painted by DrawDecorations at the place FitOnPage works out.
 */
#include "windows/cWinScrapbook.h"

#include "gamedata/GlobalContext.h"
#include "gamedata/UIStrings.h"
#include "resfile/StringSet.h"
#include "ui/cGZWinMgrW95.h"
#include "ui/controls/cGZWinBtn.h"
#include "ui/controls/cGZWinTextEdit2.h"
#include "ui/controls/cIGZWinCtrlMgr.h"
#include "ui/graphics/cGZBuffer.h"
#include "ui/graphics/cIGZFont.h"
#include "windows/iScrapbook.h"

namespace windows {

// Pages count from 0. On page 0 of 3, next and last are on while previous and first are off; on
// page 2 of 3 it is the other way round. With no pages, page 0 fails the test 0 < -1, so close
// alone stays on.
cWinScrapbook::Enabled cWinScrapbook::EnabledFor(int32_t page, int32_t count) {
    Enabled e{};
    e.close = true;
    e.remove = count > 0;
    e.previous = e.first = count > 0 && page > 0;
    e.next = e.last = page < count - 1;
    return e;
}

// The album is held by plain pointer and not deleted by this class, so it must outlive the window.
cWinScrapbook::cWinScrapbook(iScrapbook* album, Ask ask) : mpAlbum(album), mAsk(std::move(ask)) {}

// Numbers start at 1, as in the string set. A number past the end gives an empty string, so a set
// that failed to load leaves the captions and tips empty.
std::string cWinScrapbook::Text(int32_t n) const {
    return n >= 1 && n <= static_cast<int32_t>(mTexts.size()) ? mTexts[static_cast<size_t>(n - 1)] : std::string();
}

bool cWinScrapbook::BuildChildren() {
    // Without an album there is nothing to show.
    if (mpAlbum == nullptr) return false;
    // Set 144, in order: a point, a caption (close and delete only) and a
    // tool tip per button, then the description's place and size, the
    // picture centre, the static text's place, size and caption, and three
    // strings.
    StringSet set;
    // A null string is stored as an empty one rather than skipped, because a gap would shift the
    // number of each text after it.
    if (tova::LoadUIStringSet(kTextSet, "UIText.iff", set, false))
        for (int32_t n = 1; n <= set.GetCount(); ++n) mTexts.emplace_back(set.GetString(n) ? set.GetString(n) : "");
    // The window takes its size from the backdrop and keeps its top left corner; without a
    // backdrop the area stays as it was.
    if (cGZBuffer* backdrop = LoadPicture(kBackdropId)) {
        SetBackground(backdrop);
        SetArea(GetArea().left, GetArea().top, GetArea().left + backdrop->Width(), GetArea().top + backdrop->Height());
    }
    cIGZWinCtrlMgr* controls = GetWinCtrlMgr();
    if (mpTextFont == nullptr && controls != nullptr) mpTextFont = controls->GetFont(cIGZWinCtrlMgr::kFontLabel);
    if (mpDialogFont == nullptr && controls != nullptr) mpDialogFont = controls->GetFont(cIGZWinCtrlMgr::kFontDialog);
    cIGZFont* label = mpTextFont;
    // The running number must advance exactly in the set's order. Close takes 1 to 3, delete 4 to
    // 6, and the other four buttons two each up to 14; the description's place and size are 15 and
    // 16, the picture centre 17.
    int32_t n = 1;
    for (int32_t i = 0; i < kButtonCount; ++i) {
        const UIPoint at = ParseUIPoint(Text(n++));
        auto* button = new cGZWinBtn();
        cGZBuffer* strip = LoadPicture(kButtonImages[i], true);
        button->SetImageStrip(strip, 4, 1);
        AddChild(button);
        button->SetOwner(this);
        button->Init();
        // The strip holds four frames side by side, so a strip 112 wide gives a button 28 wide.
        // The same 28 serves as width and height when the strip is missing.
        const int32_t w = strip ? strip->Width() / 4 : 28, h = strip ? strip->Height() : 28;
        button->SetArea(at.x, at.y, at.x + w, at.y + h);
        if (i == kClose || i == kDelete) {
            button->SetText(cRZString(Text(n++).c_str()));
            // The caption's font follows the language: the dialog font's
            // title style, or the interface font for language 7.
            button->SetFont(tova::CurrentLanguage() == 7 || mpDialogFont == nullptr ? label : mpDialogFont, false);
            button->SetCaptionAlignment(cIGZFont::kAlignCentre);
        }
        const std::string tip = Text(n++);
        if (!tip.empty()) button->SetToolTipText(cRZString(tip.c_str()));
        button->SetFlag(kGZWinNoFocus, true);
        button->Show();
        mButtons[static_cast<size_t>(i)] = button;
    }
    SetFlag(kGZWinNoFocus, true);
    // The second point is an extent and not a corner, so it is added to the first to get the right
    // and bottom edges.
    const UIPoint place = ParseUIPoint(Text(n++));
    const UIPoint size = ParseUIPoint(Text(n++));
    mpDescription = new cGZWinTextEdit2();
    AddChild(mpDescription);
    mpDescription->SetOwner(this);
    mpDescription->Init();
    mpDescription->SetArea(place.x, place.y, place.x + size.x, place.y + size.y);
    if (label != nullptr) mpDescription->SetFont(label);
    // Dark words on the album's paper.
    mpDescription->SetColors(MakeColor(246, 240, 222), MakeColor(40, 24, 12), MakeColor(214, 204, 178));
    mpDescription->SetTextColor(MakeColor(40, 24, 12));
    mpDescription->SetMaxLength(kDescriptionLength);
    mpDescription->SetLineMode(0);
    // A page without words of the player's says so, in grey, until the
    // player types: what is typed replaces it.
    StringSet shared;
    const char* none = tova::LoadUIStringSet(kSharedTextSet, "UIText.iff", shared, false) ? shared.GetString(4) : nullptr;
    // The placeholder is more than decoration: Refresh and StoreDescription compare a page's
    // stored text with it to tell whether the player has written anything.
    mpDescription->SetPlaceholder(none != nullptr && *none != '\0' ? none : "No Description", MakeColor(150, 138, 118));
    mpDescription->Show();
    mPictureCentre = ParseUIPoint(Text(n++));
    // Skips texts 18 to 20, so that the three strings below are read from 21, 22 and 23.
    n += 3;  // the static text: shown by no page of the album
    mDeleteQuestion = Text(n++);
    mDeleteCaption = Text(n++);
    mNoPicture = Text(n++);
    if (cGZWinMgrW95* mgr = GZWinMgr(); mgr && mgr->GetCapture()) mgr->ReleaseCapture(mgr->GetCapture());
    // Comes last because it needs the field, its placeholder and the buttons in place; without the
    // field it would return at once.
    Refresh();
    return true;
}

bool cWinScrapbook::Shutdown() {
    if (TestFlag(kGZWinInitialised)) {
        // Forgets the child pointers before the base shuts down; Refresh and StoreDescription then
        // return early on the null field.
        mButtons.fill(nullptr);
        mpDescription = nullptr;
    }
    return cWinGame::Shutdown();
}

void cWinScrapbook::Refresh() {
    if (mpAlbum == nullptr || mpDescription == nullptr) return;
    const std::string* text = mpAlbum->GetCurrentDescription();
    // A page whose stored text equals the placeholder counts as having no words, so the field is
    // left empty and shows the grey text instead of an editable copy of it.
    const bool words = text != nullptr && *text != mpDescription->GetPlaceholder();
    mpDescription->SetText(words ? *text : std::string(), false, false);
    const Enabled e = EnabledFor(mpAlbum->GetCurrentPage(), mpAlbum->GetPageCount());
    const bool states[kButtonCount] = {e.close, e.remove, e.previous, e.next, e.first, e.last};
    for (int32_t i = 0; i < kButtonCount; ++i)
        if (cGZWinBtn* b = mButtons[static_cast<size_t>(i)]; b && b->IsEnabled() != states[i]) b->SetEnabled(states[i]);
    // An album with no pages has nothing to describe, so the field is hidden.
    mpDescription->SetFlag(kGZWinVisible, mpAlbum->GetPageCount() > 0);
    Invalidate();
}

void cWinScrapbook::StoreDescription() {
    if (mpAlbum == nullptr || mpDescription == nullptr) return;
    // An empty field over a page that held the "none" words leaves them.
    const std::string& typed = mpDescription->GetBytes();
    const std::string* was = mpAlbum->GetCurrentDescription();
    if (typed.empty() && was != nullptr && *was == mpDescription->GetPlaceholder()) return;
    // Clearing a description the player had written does reach this line, and stores the empty
    // text.
    mpAlbum->SetPageDescription(typed.c_str());
}

// Does not test the album for null: ClickButton, its caller, has done so. A changed description
// must be stored first, or the save misses it.
void cWinScrapbook::Finish() {
    mpAlbum->SaveAll();
    Close();
}

void cWinScrapbook::ClickButton(int32_t button) {
    if (mpAlbum == nullptr) return;
    switch (button) {
        case kClose:
            StoreDescription();
            Finish();
            return;
        case kDelete: {
            // The question box may let further commands in while it is open; the flag keeps a
            // second delete from starting inside the first.
            if (mbDeleting) return;
            mbDeleting = true;
            // With no box supplied the answer is 0, which deletes nothing.
            const int answer = mAsk ? mAsk(mDeleteQuestion, mDeleteCaption, 2) : 0;
            if (answer == 4) {
                mpAlbum->DeleteCurrentPage();
                // Deleting the last remaining page ends the album, as there is no page left to
                // show.
                if (mpAlbum->GetPageCount() == 0) {
                    Finish();
                } else {
                    mpAlbum->SaveAll();
                    // The page after the deleted one (or the new last) shows.
                    mpAlbum->SetCurrentPage(mpAlbum->GetCurrentPage());
                    Refresh();
                }
            }
            mbDeleting = false;
            return;
        }
        case kPrevious:
        case kNext:
        case kFirst:
        case kLast: {
            // Must run before the page changes, since it writes to whichever page is current.
            StoreDescription();
            const int32_t page = mpAlbum->GetCurrentPage();
            // Last asks for the page count, one past the highest index: with 3 pages it asks for 3
            // while the last page is 2. The album's SetCurrentPage has to bring that into range.
            const int32_t to = button == kPrevious ? page - 1
                               : button == kNext   ? page + 1
                               : button == kFirst  ? 0
                                                   : mpAlbum->GetPageCount();
            mpAlbum->SetCurrentPage(to);
            Refresh();
            return;
        }
        default: return;
    }
}

bool cWinScrapbook::OnCommand(intptr_t code, intptr_t source) {
    // Children are recognised by address. The test for a zero source matters because the pointers
    // are null before building and after shutdown, and would match it.
    if (code == cGZWinTextEdit2::kCodeEscape && source != 0 && source == reinterpret_cast<intptr_t>(mpDescription)) {
        ClickButton(kClose);
        return true;
    }
    if (code != kCodeClick) return cWinGame::OnCommand(code, source);
    for (int32_t i = 0; i < kButtonCount; ++i)
        if (source != 0 && reinterpret_cast<intptr_t>(mButtons[static_cast<size_t>(i)]) == source) {
            ClickButton(i);
            return true;
        }
    return cWinGame::OnCommand(code, source);
}

void cWinScrapbook::BeginModal() {
    cWinGame::BeginModal();
    if (cGZWinMgrW95* mgr = GZWinMgr(); mgr && mpDescription) mgr->SetFocus(mpDescription);
    if (mOpenHook) mOpenHook(1);
}

void cWinScrapbook::EndModal() {
    cWinGame::EndModal();
    if (mOpenHook) mOpenHook(0);
}

// Works with half sizes around the picture centre. With the centre at x 150 and the description
// starting at 280, halfW is the smaller of 140 and 280 - 10 - 150 = 120, so a 480 by 360 picture
// is scaled by 0.5 to 240 by 180, height permitting. The scale starts at 1, so small pictures are
// not enlarged.
cRZRect cWinScrapbook::FitOnPage(int32_t width, int32_t height) const {
    const cRZRect& area = mBufferArea;
    const int32_t cx = area.left + mPictureCentre.x, cy = area.top + mPictureCentre.y;
    // The left page: up to the description's margin across, its height down.
    // The camera's larger frames are wider than the page: they shrink to it
    // rather than print over the description.
    int32_t halfW = mPictureCentre.x - kPageMargin, halfH = mPictureCentre.y - kPageMargin;
    if (mpDescription != nullptr) {
        const cRZRect& text = mpDescription->GetArea();
        if (text.left > mPictureCentre.x) halfW = std::min(halfW, text.left - kPageMargin - mPictureCentre.x);
        if (text.bottom > mPictureCentre.y) halfH = std::min(halfH, text.bottom - mPictureCentre.y);
    }
    double scale = 1.0;
    if (width > 2 * halfW && halfW > 0) scale = std::min(scale, 2.0 * halfW / width);
    if (height > 2 * halfH && halfH > 0) scale = std::min(scale, 2.0 * halfH / height);
    // At least one pixel is kept each way, so a very long, thin picture does not vanish when
    // shrunk.
    const int32_t w = std::max(1, static_cast<int32_t>(width * scale)), h = std::max(1, static_cast<int32_t>(height * scale));
    // The far edges are the near ones plus the size, so odd sizes survive the halving: a width of
    // 5 runs from cx - 2 to cx + 3. DrawDecorations relies on this to recognise an unscaled
    // picture.
    return {cx - w / 2, cy - h / 2, cx - w / 2 + w, cy - h / 2 + h};
}

void cWinScrapbook::DrawDecorations(cGZBuffer& buffer) {
    if (mpAlbum == nullptr || mpAlbum->GetPageCount() == 0) return;
    const cRZRect& area = mBufferArea;
    const int32_t cx = area.left + mPictureCentre.x, cy = area.top + mPictureCentre.y;
    if (cGZBuffer* picture = mpAlbum->GetCurrentPicture()) {
        const cRZRect source{0, 0, picture->Width(), picture->Height()};
        const cRZRect place = FitOnPage(picture->Width(), picture->Height());
        if (place.right - place.left == source.right && place.bottom - place.top == source.bottom)
            buffer.Blit(*picture, source, place, &area);
        else
            buffer.StretchBlit(*picture, source, place, &area);
        return;
    }
    // A page without a picture gets the "no picture" words, centred on the same point a picture
    // would be.
    cIGZFont* font = mpDialogFont != nullptr ? mpDialogFont : mpTextFont;
    if (font == nullptr) return;
    const int32_t length = static_cast<int32_t>(mNoPicture.size());
    const int32_t w = font->GetTextWidth(mNoPicture.c_str(), length);
    const int32_t h = font->GetLineHeight();
    font->SetColor(buffer.MakeColor(0, 0, 0));
    font->DrawText(buffer, cx - w / 2, cy - h / 2, mNoPicture.c_str(), length, &area, -1, -1);
}

}  // namespace windows
