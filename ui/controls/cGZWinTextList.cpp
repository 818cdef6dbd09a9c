/*
 * Runs a column of child buttons as a single-choice list, placed by the row on top and a pixel
 * offset. Keys, typed letters and SetSelection go through SelectItem, which scrolls the chosen row
 * into view; clicks are handled in OnCommand without scrolling. ScrollTo only records an
 * animation: Draw advances it, moves the buttons and asks for another draw until the time is up.
 * Init creates the scroll bar, so code that runs earlier has to allow for its absence.
 */
#include "ui/controls/cGZWinTextList.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "ui/GZMessageTypes.h"
#include "ui/cGZWinMgrW95.h"
#include "ui/controls/cGZWinBtn.h"
#include "ui/controls/cGZWinScrollbar.h"
#include "ui/controls/cIGZWinCtrlMgr.h"
#include "ui/graphics/cGZBuffer.h"
#include "ui/graphics/cIGZFont.h"

namespace {

constexpr int32_t kItemSpacing = 3;
constexpr float kShortestScrollMs = 4, kLongestScrollMs = 60, kScrollStepMs = 56;

}  // namespace

cGZWinTextList::cGZWinTextList() : mpStrip(GetWinCtrlMgr()->GetImage(cIGZWinCtrlMgr::kImageScrollbar)) {}

cGZWinTextList::~cGZWinTextList() = default;

cGZWinBtn* cGZWinTextList::GetItem(int32_t index) const {
    return index >= 0 && index < GetCount() ? mItems[static_cast<size_t>(index)] : nullptr;
}

int32_t cGZWinTextList::BarWidth() const { return mpStrip ? mpStrip->Height() : kPlainBarWidth; }

void cGZWinTextList::Report(intptr_t code, intptr_t index) {
    cGZWinMgrW95* mgr = GZWinMgr();
    if (mpParent && mgr && mgr->IsWin(mpParent)) mpParent->DoMessage({kGZMsgCommand, code, index, 0});
}

void cGZWinTextList::SetFont(cIGZFont* font) {
    mpFont = font;
    mnItemHeight = (font ? font->GetLineHeight() : 0) + kItemSpacing;
    for (cGZWinBtn* item : mItems) item->SetFont(font, false);
    PositionItems();
    Invalidate();
}

void cGZWinTextList::ShowOnBar(cGZWinBtn& item) {
    item.SetCaptionColours(mCaptionColours);
    // The row draws its caption over what the list drew, bar or ground: a
    // background saved earlier would put an old bar back.
    item.SetSaveBackground(false);
}

void cGZWinTextList::SetSelectionColours(uint32_t fill, const uint32_t captions[4]) {
    mbSelectionBar = true;
    mnSelectionFill = fill;
    std::copy(captions, captions + 4, mCaptionColours);
    for (cGZWinBtn* item : mItems) ShowOnBar(*item);
    Invalidate();
}

void cGZWinTextList::InsertItem(int32_t index, const cRZString& text) {
    index = std::clamp(index, 0, GetCount());
    auto* item = new cGZWinBtn;
    item->SetImageStrip(nullptr, 4, 1);
    item->SetFont(mpFont, false);
    item->mnToggleKind = 1;
    item->mnNotifyMode = 1;
    item->SetState(0);
    const int32_t width = std::max(0, Width() - BarWidth());
    item->SetArea(0, 0, width, mnItemHeight);
    item->mCaptionRect = {0, 0, width, mnItemHeight};
    item->mbCaptionRectSet = true;
    item->SetCaptionAlignment(0);
    item->SetReportDoubleClick(true);
    item->SetText(text);
    if (mbSelectionBar) ShowOnBar(*item);
    AddChild(item);
    mItems.insert(mItems.begin() + index, item);
    // The selection follows its item, so inserting at 2 with item 4 selected makes it 5. The
    // clamped index is never negative, so -1 stays -1.
    if (mnSelection >= index) ++mnSelection;
    UpdateScrollbar();
    PositionItems();
    Invalidate();
}

void cGZWinTextList::RemoveItem(int32_t index) {
    if (index < 0 || index >= GetCount()) return;
    if (index == mnSelection) {
        // Cleared and reported before the erase, so the parent hears of it while the list still
        // holds the row and its old count.
        mnSelection = -1;
        Report(kCodeSelection, -1);
    } else if (mnSelection > index) {
        --mnSelection;
    }
    cGZWinBtn* item = mItems[static_cast<size_t>(index)];
    // The pointer leaves the list before the button is destroyed, so OnCommand would no longer
    // match a command from it.
    mItems.erase(mItems.begin() + index);
    if (cGZWinMgrW95* mgr = GZWinMgr())
        mgr->DestroyWin(item);
    else
        RemoveChild(item);
    // Keeps the last page full: with 4 rows, 10 items and item 6 on top, removing one leaves 9 and
    // the top moves to 5.
    if (GetCount() <= Rows())
        mnFirstVisible = 0;
    else if (mnFirstVisible + Rows() > GetCount())
        mnFirstVisible = GetCount() - Rows();
    UpdateScrollbar();
    PositionItems();
    Invalidate();
}

void cGZWinTextList::RemoveAll() {
    // With the selection already gone, RemoveItem takes neither selection branch, so emptying the
    // list sends no report.
    mnSelection = -1;
    while (!mItems.empty()) RemoveItem(0);
    Invalidate();
}

const cRZString& cGZWinTextList::GetItemText(int32_t index) const {
    const cGZWinBtn* item = GetItem(index);
    return item ? item->GetText() : mText;
}

void cGZWinTextList::SetSelection(int32_t index) { SelectItem(index, true); }

void cGZWinTextList::SelectItem(int32_t index, bool scroll) {
    if (index < 0 || index >= GetCount()) index = -1;
    const int32_t old = mnSelection;
    if (cGZWinBtn* item = GetItem(old)) item->SetState(0);
    if (index >= 0 && scroll) {
        // Scrolls just far enough to reach the nearer edge. With 5 rows and item 0 on top, index 7
        // gives target 3, showing 3 to 7; an item already in view leaves -1.
        int32_t target = -1;
        if (index < mnFirstVisible) target = index;
        if (index >= mnFirstVisible + Rows()) target = index - Rows() + 1;
        if (target >= 0) {
            ScrollTo(target);
            if (mpScrollbar) mpScrollbar->SetValue(target);
        }
    }
    // Set before the report, so a parent that calls GetSelection in reply gets the new index.
    mnSelection = index;
    if (cGZWinBtn* item = GetItem(index)) item->SetState(1);
    if (index != old) Report(kCodeSelection, index);
    Invalidate();
}

void cGZWinTextList::UpdateScrollbar() {
    if (!mpScrollbar) return;
    if (GetCount() > Rows()) {
        mpScrollbar->Show();
        mpScrollbar->SetMin(0);
        mpScrollbar->SetMax(GetCount() - Rows());
        mpScrollbar->SetValue(mnFirstVisible);
        mpScrollbar->SetPageStep(Rows());
    } else {
        mpScrollbar->Hide();
    }
}

void cGZWinTextList::PositionItems() {
    // Room for the bar is kept even while it is hidden, so rows keep their width as items come and
    // go.
    const int32_t width = std::max(0, Width() - BarWidth());
    for (int32_t i = 0; i < GetCount(); ++i) {
        const int32_t y = mnPixelOffset + (i - mnFirstVisible) * mnItemHeight;
        mItems[static_cast<size_t>(i)]->SetArea(0, y, width, y + mnItemHeight);
    }
}

float cGZWinTextList::AnimatedPosition() const {
    // Unsigned subtraction keeps the elapsed time right when the clock wraps round.
    const uint32_t elapsed = GZGetFrameTime() - mnStart;
    if (!mbAnimating || elapsed >= mnDuration || mnDuration == 0) return mbAnimating ? mfTo : static_cast<float>(mnFirstVisible);
    return mfFrom + (mfTo - mfFrom) * static_cast<float>(elapsed) / static_cast<float>(mnDuration);
}

void cGZWinTextList::ScrollTo(int32_t target) {
    // A scroll asked for during another starts from the position reached so far, so the view does
    // not jump.
    const float start = mbAnimating ? AnimatedPosition() : static_cast<float>(mnFirstVisible);
    if (!mbAnimating && target == mnFirstVisible) return;
    // Longer distances take longer, from 4 to 60 ms of the frame clock.
    const float k = kScrollStepMs / std::max(1.0f, mfSpeed - 1);
    // With 5 rows Init sets the speed to 10, making k 56 / 9, about 6.2: one row takes 4 ms, four
    // rows about 22 and ten about 60, where longer jumps are held.
    const float d = std::abs(start - static_cast<float>(target)) * k + kShortestScrollMs - k;
    mnDuration = static_cast<uint32_t>(std::clamp(d, kShortestScrollMs, kLongestScrollMs));
    mfFrom = start;
    mfTo = static_cast<float>(target);
    mnStart = GZGetFrameTime();
    mbAnimating = true;
    Invalidate();
}

bool cGZWinTextList::Init() {
    // The bar's absence marks a first call; a repeated Init stops after the base class and does
    // not add a second bar.
    const bool first = !mpScrollbar;
    const bool result = cGZWin::Init();
    if (!first) return result;
    if (mnItemHeight == 0) mnItemHeight = (mpFont ? mpFont->GetLineHeight() : 0) + kItemSpacing;
    mfSpeed = 2.0f * static_cast<float>(Rows());
    cGZWin::SetArea(mArea.left, mArea.top, mArea.right, mArea.top + mnItemHeight * Rows());
    SetOwnBuffer(true);
    mpScrollbar = new cGZWinScrollbar;
    mpScrollbar->SetArea(Width() - BarWidth(), 0, Width(), mnItemHeight * Rows());
    mpScrollbar->SetOrientation(cGZWinSlider::kVertical);
    if (mpStrip) mpScrollbar->SetImage(mpStrip, false);
    AddChild(mpScrollbar);
    mnFirstVisible = 0;
    UpdateScrollbar();
    PositionItems();
    return result;
}

bool cGZWinTextList::Shutdown() {
    SetOwnBuffer(false);
    const bool result = cGZWin::Shutdown();
    mpStrip = nullptr;
    mpScrollbar = nullptr;
    mItems.clear();
    return result;
}

bool cGZWinTextList::Draw(bool) {
    cGZBuffer* buffer = GetDrawBuffer();
    if (!buffer) return false;
    if (mbAnimating) {
        const float x = AnimatedPosition();
        // Splits the position into the nearest row and a shift of about half a row at most. With
        // height 20, position 2.25 gives row 2 shifted up 5 pixels, and 2.75 gives row 3 shifted
        // down 5.
        const int32_t n = static_cast<int32_t>(std::lround(x));
        int32_t offset = -static_cast<int32_t>(std::lround((x - static_cast<float>(n)) * static_cast<float>(mnItemHeight)));
        mnFirstVisible = n;
        if (std::abs(offset) >= mnItemHeight) {
            offset = 0;
            mnFirstVisible = n + 1;
        }
        mnPixelOffset = offset;
        // Ends exactly on the target row with no offset left. Until then each draw has to request
        // the next to keep the rows moving.
        if (GZGetFrameTime() - mnStart >= mnDuration) {
            mbAnimating = false;
            mnFirstVisible = static_cast<int32_t>(mfTo);
            mnPixelOffset = 0;
        } else {
            Invalidate();
        }
        PositionItems();
    }
    // The items draw themselves over the background.
    buffer->FillRect(mnFillColor, mBufferArea);
    const cGZWinBtn* selected = mbSelectionBar ? GetItem(mnSelection) : nullptr;
    if (selected != nullptr && selected->TestFlag(kGZWinVisible)) {
        const cRZRect& a = selected->GetArea();
        buffer->FillRect4(mnSelectionFill, mBufferArea.left + a.left, mBufferArea.top + a.top,
                          mBufferArea.left + a.right, mBufferArea.top + a.bottom, &mBufferArea);
    }
    return true;
}

bool cGZWinTextList::OnKeyDown(uint32_t key, uint32_t modifiers) {
    enum : uint32_t { kPageUp = 33, kPageDown = 34, kEnd = 35, kHome = 36, kUp = 38, kDown = 40 };
    if (mItems.empty()) return true;
    const int32_t last = GetCount() - 1;
    switch (key) {
    // With nothing selected, Page Up raises the negative result to item 0. Page Down with 5 rows
    // goes from -1 to item 4, or to the last item if that comes sooner.
    case kPageUp: SetSelection(std::max(0, mnSelection - Rows())); return true;
    case kPageDown: SetSelection(std::min(last, mnSelection + Rows())); return true;
    case kEnd: SetSelection(last); return true;
    case kHome: SetSelection(0); return true;
    case kUp:
        if (mnSelection > 0) SetSelection(mnSelection - 1);
        return true;
    case kDown:
        if (mnSelection < last) SetSelection(mnSelection + 1);
        return true;
    default: return cGZWin::OnKeyDown(key, modifiers);
    }
}

bool cGZWinTextList::OnChar(uint8_t ch) {
    // Case is ignored. The search starts from the top each time, so typing the same letter again
    // stays on the first match.
    const int wanted = std::tolower(ch);
    int32_t below = -1;
    int bestBelow = -1;
    for (int32_t i = 0; i < GetCount(); ++i) {
        const char* text = mItems[static_cast<size_t>(i)]->GetText().c_str();
        if (!*text) continue;
        const int first = std::tolower(static_cast<unsigned char>(text[0]));
        if (first == wanted) {
            SetSelection(i);
            return true;
        }
        // The nearest letter below the one typed; a later item wins a tie.
        if (first < wanted && first >= bestBelow) {
            bestBelow = first;
            below = i;
        }
    }
    // No exact match: typing D with Alpha, Carl, Cat and Echo selects Cat. With no first letter
    // below the typed one, the base class gets the character.
    if (below >= 0) {
        SetSelection(below);
        return true;
    }
    return cGZWin::OnChar(ch);
}

bool cGZWinTextList::OnCommand(intptr_t code, intptr_t source) {
    // The source is only compared as an address, and used as a button once it is found among the
    // items.
    const auto it = std::find(mItems.begin(), mItems.end(), reinterpret_cast<cGZWinBtn*>(source));
    const bool fromItem = it != mItems.end();
    if (code == cGZWinBtn::kCodeClick && fromItem) {
        const auto index = static_cast<int32_t>(it - mItems.begin());
        if (cGZWinBtn* old = GetItem(mnSelection); old && old != *it) old->SetState(0);
        mnSelection = index;
        (*it)->SetState(1);
        // A click reports even when the row was already selected, unlike SelectItem.
        Report(kCodeSelection, index);
        Invalidate();
        return true;
    }
    if (code == cGZWinSlider::kCodeValueChanged && mpScrollbar && source == reinterpret_cast<intptr_t>(mpScrollbar)) {
        ScrollTo(mpScrollbar->GetValue());
        return true;
    }
    if (code == cGZWinBtn::kCodeDoubleClick && fromItem) {
        Report(kCodeDoubleClick, mnSelection);
        return true;
    }
    return cGZWin::OnCommand(code, source);
}
