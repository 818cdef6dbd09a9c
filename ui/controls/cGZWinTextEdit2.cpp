/*
 * Holds the text as one byte string and treats the rest as derived from it: Layout cuts mBytes
 * into lines with pixel edges, UpdateScrollbar fits a bar to the line count, and PlaceCaret turns
 * the caret's byte index into a line and a pixel position. Keys, characters, mouse and clipboard
 * all end in a few edit and caret methods, which change the bytes or indices, then lay out, scroll
 * and queue a command to the owner. Undo keeps whole copies of the text with caret and scroll. The
 * length limit starts at 0, so SetMaxLength must come before any text can go in.
 */
#include "ui/controls/cGZWinTextEdit2.h"

#include <algorithm>
#include <cstring>

#include "platform/Clock.h"
#include "simulation/SoundPlayer.h"
#include "ui/GZMessageTypes.h"
#include "ui/cGZWinMgrW95.h"
#include "ui/cRZCursorManager.h"
#include "ui/controls/cGZWinScrollbar.h"
#include "ui/controls/cIGZWinCtrlMgr.h"
#include "ui/graphics/cGZBuffer.h"
#include "ui/graphics/cIGZFont.h"

namespace {

// Used twice in the default geometry: as the left edge of the text area, and again off the wrap
// width as a right margin.
constexpr int32_t kTextLeft = 5;
// Lines break this many pixels before the wrap width is reached.
constexpr int32_t kWrapSlack = 3;
constexpr const char* kErrorSound = "UI_Error";
constexpr const char* kFileNameRefused = "\"%'()*/:<>?\\|";

// The values are Win32 virtual key codes, as OnKeyDown receives them.
enum Key : uint32_t {
    kBackspace = 8, kTab = 9, kEscape = 27, kPageUp = 33, kPageDown = 34, kEnd = 35, kHome = 36,
    kLeft = 37, kUp = 38, kRight = 39, kDown = 40, kInsertKey = 45, kDeleteKey = 46,
};

}  // namespace

// Laid out from the start, so a field is usable before it is in a tree.
cGZWinTextEdit2::cGZWinTextEdit2() { Layout(); }

cGZWinTextEdit2::~cGZWinTextEdit2() = default;

// --- settings ----------------------------------------------------------------------

void cGZWinTextEdit2::SetColors(uint32_t fill, uint32_t caret, uint32_t frame) {
    mnFill = fill;
    mnCaretColour = caret;
    mnFrameColour = frame;
    Invalidate();
}

// The flag set here decides whether Draw frames the focused field; the caret itself does not
// depend on it.
void cGZWinTextEdit2::SetShowCaret(bool on) {
    mbShowFrame = on;
    Invalidate();
}

// Before Init the font is only stored, because Init does the measuring. Afterwards the visible
// line count has to be renewed before Layout, since UpdateScrollbar compares the new lines with
// it.
void cGZWinTextEdit2::SetFont(cIGZFont* font) {
    mpFont = font;
    if (mbLaidOut) {
        mnVisibleLines = std::max(1, (mTextArea.bottom - mTextArea.top) / LineHeight());
        mnCentring = std::max(0, (Height() - mnVisibleLines * LineHeight()) / 2);
        Layout();
    }
    Invalidate();
}

void cGZWinTextEdit2::SetTextColor(uint32_t colour) {
    mnTextColour = colour;
    mbUseTextColour = true;
    Invalidate();
}

// With mUndo empty SnapshotDue answers true, so the next edit starts a fresh undo step whatever
// the time.
void cGZWinTextEdit2::ClearUndo() {
    mUndo.clear();
    mRedo.clear();
    mnSnapshotTime = 0;
}

// --- characters and lines ---------------------------------------------------------

int32_t cGZWinTextEdit2::LineHeight() const { return std::max(1, mpFont ? mpFont->GetLineHeight() : 12); }

// At least 1, even at or past the end, so loops that step by it always advance. A double-byte
// character cut off at the end of the text counts only the bytes that are there.
int32_t cGZWinTextEdit2::CharLength(int32_t index) const {
    if (index >= GetLength()) return 1;
    const int32_t n = mpFont ? std::max(1, mpFont->GetCharLength(mBytes.c_str() + index)) : 1;
    return std::min(n, GetLength() - index);
}

int32_t cGZWinTextEdit2::PreviousChar(int32_t index) const {
    // Double-byte text can only be read forwards: walk from the start.
    int32_t at = 0, previous = 0;
    // With a two-byte character followed by a one-byte one, index 3 walks 0, 2, 3 and gives 2.
    // Index 0 gives 0. The cost grows with the index, as each call starts at the front.
    while (at < index) {
        previous = at;
        at += CharLength(at);
    }
    return previous;
}

// An index equal to a line's start belongs to that line, not to the end of the one before. Needs
// at least one line, which Layout guarantees.
int32_t cGZWinTextEdit2::LineOf(int32_t index) const {
    for (size_t i = 0; i + 1 < mLines.size(); ++i)
        if (index < mLines[i + 1].start) return static_cast<int32_t>(i);
    return static_cast<int32_t>(mLines.size()) - 1;
}

int32_t cGZWinTextEdit2::LineEnd(int32_t line) const {
    const Line& l = mLines[static_cast<size_t>(line)];
    return l.start + l.length - (l.endsWithBreak ? 1 : 0);
}

// Rebuilds all lines from mBytes and must run after each change to the text, the font or the wrap
// width. Even an empty text gives one line, which LineOf and PlaceCaret rely on. A zero byte ends
// the layout early.
void cGZWinTextEdit2::Layout() {
    // The window text follows the field, so GetText answers what it shows.
    mText = cRZString(mBytes.c_str());
    mLines.clear();
    const int32_t length = GetLength(), height = LineHeight();
    const char* text = mBytes.c_str();
    int32_t pos = 0;
    for (;;) {
        Line line;
        line.start = pos;
        line.height = height;
        line.x = kTextLeft;
        line.y = static_cast<int32_t>(mLines.size()) * height;
        while (pos < length && text[pos] != 0) {
            if (text[pos] == '\n') {
                // The break takes an entry of no width, so edges keeps one entry per byte and can
                // be indexed by byte offset.
                line.edges.push_back(line.edges.empty() ? 0 : line.edges.back());
                ++pos;
                line.endsWithBreak = true;
                break;
            }
            const int32_t n = CharLength(pos);
            // Measured from the line's start each time rather than summed per character, so the
            // edge is the width of the whole run as the font gives it.
            const int32_t edge = mpFont ? mpFont->GetTextWidth(text + line.start, pos + n - line.start) : 0;
            // The test on pos lets the first character of a line through however wide it is;
            // otherwise a very narrow field would never get past it.
            if (mnWrapWidth != kUnbounded && edge > mnWrapWidth - kWrapSlack && pos > line.start) {
                const int32_t fit = mpFont ? mpFont->FitLine(text + line.start, length - line.start,
                                                             mnWrapWidth - kWrapSlack)
                                           : pos - line.start;
                // The font picks the break, but it is held between one byte, so the loop moves on,
                // and the bytes already measured. Edges measured past the break are then dropped,
                // as those bytes open the next line.
                pos = line.start + std::clamp(fit, 1, pos - line.start);
                line.edges.resize(static_cast<size_t>(pos - line.start));
                line.wrapped = true;
                break;
            }
            // Both bytes of a double-byte character get the same edge.
            for (int32_t i = 0; i < n; ++i) line.edges.push_back(edge);
            pos += n;
        }
        line.length = pos - line.start;
        mLines.push_back(line);
        const bool more = pos < length && text[pos] != 0;
        if (!more) {
            // In this mode "ab" and a break give two lines, the second empty, so the caret has a
            // line of its own after the break. In the other modes it stays at the end of the
            // first.
            if (line.endsWithBreak && mnLineMode == -1) {
                Line last;
                last.start = pos;
                last.height = height;
                last.y = static_cast<int32_t>(mLines.size()) * height;
                mLines.push_back(last);
            }
            break;
        }
    }
    // The bar comes first because showing or hiding it can change the wrap width and run Layout
    // again. The caret is then placed on the final lines.
    UpdateScrollbar();
    PlaceCaret();
}

void cGZWinTextEdit2::UpdateScrollbar() {
    const auto lines = static_cast<int32_t>(mLines.size());
    // The bar is made once, on the first overflow after Init, and from then on only shown and
    // hidden.
    if (lines > mnVisibleLines && !mpScrollbar && mbLaidOut) {
        mpScrollbar = new cGZWinScrollbar;
        cGZBuffer* strip = GetWinCtrlMgr()->GetImage(cIGZWinCtrlMgr::kImageScrollbar);
        const int32_t width = strip ? strip->Width() / 12 : 16;
        mpScrollbar->SetArea(Width() - width, 0, Width(), Height());
        mpScrollbar->SetOrientation(cGZWinSlider::kVertical);
        if (strip) mpScrollbar->SetImage(strip, false);
        mpScrollbar->SetFlag(kGZWinNoFocus, true);
        mpScrollbar->Hide();
        cGZWinMgrW95* mgr = GZWinMgr();
        // Read before AddChild, so the focus is handed back only if the edit had it.
        const bool focused = mgr && mgr->GetFocus() == this;
        AddChild(mpScrollbar);
        if (focused) mgr->SetFocus(this);  // the edit keeps the focus
    }
    if (!mpScrollbar) return;
    if (lines > mnVisibleLines) {
        if (!mbBarShown) {
            // The text gives the bar its width and wraps again.
            mbBarShown = true;
            mpScrollbar->Show();
            mTextArea.right -= mpScrollbar->Width();
            if (mnWrapWidth != kUnbounded) {
                // mbBarShown is already set, so the nested Layout does not take the width off a
                // second time. Its own UpdateScrollbar sets the bar's range, which is why this
                // call returns at once.
                mnWrapWidth -= mpScrollbar->Width();
                Layout();
                return;
            }
        }
        mpScrollbar->SetMin(0);
        // The value is the first visible line: 10 lines with 4 visible give a range of 0 to 6.
        mpScrollbar->SetMax(lines - mnVisibleLines);
        mpScrollbar->SetValue(mnFirstVisible);
    } else if (mbBarShown) {
        // Cleared before the nested Layout for the same reason as above: the width must be given
        // back only once.
        mbBarShown = false;
        mnFirstVisible = 0;
        mnScrollY = mnCentring;
        mpScrollbar->Hide();
        mTextArea.right += mpScrollbar->Width();
        if (mnWrapWidth != kUnbounded) {
            mnWrapWidth += mpScrollbar->Width();
            Layout();
        }
    }
}

// Derives line and pixel position from the byte index, and pulls the index back into the text if
// that got shorter. The position is relative to the text origin; scrolling is added later by Draw
// and ScrollToCaret.
void cGZWinTextEdit2::PlaceCaret() {
    mnCaret = std::clamp(mnCaret, 0, GetLength());
    mnCaretLine = LineOf(mnCaret);
    const Line& line = mLines[static_cast<size_t>(mnCaretLine)];
    const int32_t column = mnCaret - line.start;
    // The caret stands after the byte before it: with edges 7, 14, 20, column 2 gives 14 and
    // column 0 gives 0.
    mnCaretX = column > 0 && column <= static_cast<int32_t>(line.edges.size()) ? line.edges[static_cast<size_t>(column - 1)] : 0;
    mnCaretY = line.y;
}

void cGZWinTextEdit2::ScrollToLine(int32_t line) {
    const int32_t most = std::max(0, static_cast<int32_t>(mLines.size()) - mnVisibleLines);
    mnFirstVisible = std::clamp(line, 0, most);
    mnScrollY = mnCentring - mnFirstVisible * LineHeight();
    if (mpScrollbar && mbBarShown) mpScrollbar->SetValue(mnFirstVisible);
    Invalidate();
}

// Reads the caret position that PlaceCaret left, so it has to run after it. Sideways scrolling
// exists only in one-line mode, since other modes wrap.
void cGZWinTextEdit2::ScrollToCaret() {
    if (mnLineMode == 1) {
        const int32_t areaWidth = mTextArea.right - mTextArea.left;
        const int32_t x = mTextArea.left + mnScrollX + mnCaretX;
        if (x < mTextArea.left) {
            // Back by the overshoot, at most half the area, never past the start.
            const int32_t overshoot = mTextArea.left - x;
            mnScrollX = std::min(0, mnScrollX + std::min(overshoot, areaWidth / 2));
        } else if (x >= mTextArea.right) {
            // Puts the caret on the last pixel column inside the area: with the right edge at 105
            // and the caret at 120, the text moves 16 to the left and the caret lands on 104.
            mnScrollX -= x - mTextArea.right + 1;
        }
    }
    // Scrolls just far enough that the caret's line becomes the first or the last visible one.
    if (mnCaretLine < mnFirstVisible)
        ScrollToLine(mnCaretLine);
    else if (mnCaretLine >= mnFirstVisible + mnVisibleLines)
        ScrollToLine(mnCaretLine - mnVisibleLines + 1);
}

// --- caret ---------------------------------------------------------------------

void cGZWinTextEdit2::MoveCaretTo(int32_t index, bool extend) {
    index = std::clamp(index, 0, GetLength());
    if (extend) {
        // Grow or shrink from the side the caret was on.
        int32_t anchor = mnCaret;
        // The caret sits at one end of the selection and the other end is the anchor. With 2 to 6
        // selected and the caret at 6, extending to 1 keeps 2 fixed and selects 1 to 2.
        if (HasSelection()) anchor = mnCaret == mnSelStart ? mnSelEnd : mnSelStart;
        mnSelStart = std::min(anchor, index);
        mnSelEnd = std::max(anchor, index);
    } else {
        mnSelStart = mnSelEnd = index;
    }
    mnCaret = index;
    PlaceCaret();
    ScrollToCaret();
    if (mbCaretBlinks) mbEmptyPhase = true;
    Invalidate();
}

// delta counts characters, not bytes, and runs towards zero; the walk stops early at either end of
// the text.
void cGZWinTextEdit2::MoveCaret(int32_t delta, bool extend) {
    int32_t index = mnCaret;
    for (; delta > 0 && index < GetLength(); --delta) index += CharLength(index);
    for (; delta < 0 && index > 0; ++delta) index = PreviousChar(index);
    MoveCaretTo(index, extend);
}

// An index outside the text is no separator, so callers may ask about the end position.
bool cGZWinTextEdit2::IsSeparator(int32_t index) const {
    return index >= 0 && index < GetLength() && (mBytes[static_cast<size_t>(index)] == ' ' ||
                                                 mBytes[static_cast<size_t>(index)] == '\n');
}

// Skips separators first, then the word before them: in "one two", 7 goes to 4, and 4 goes to 0.
int32_t cGZWinTextEdit2::WordLeft(int32_t index) const {
    while (index > 0 && IsSeparator(PreviousChar(index))) index = PreviousChar(index);
    while (index > 0 && !IsSeparator(PreviousChar(index))) index = PreviousChar(index);
    return index;
}

// Stops at the end of a word, not at the start of the next: in "one two", 0 goes to 3, and 3 goes
// to 7.
int32_t cGZWinTextEdit2::WordRight(int32_t index) const {
    while (index < GetLength() && IsSeparator(index)) index += CharLength(index);
    while (index < GetLength() && !IsSeparator(index)) index += CharLength(index);
    return index;
}

// Points above the text give 0 and points below the last line give the end of the text. The early
// return also keeps the division from seeing a negative number.
int32_t cGZWinTextEdit2::IndexAtPoint(int32_t x, int32_t y) const {
    const int32_t top = mTextArea.top + mnScrollY;
    if (y < top) return 0;
    const auto line = static_cast<size_t>((y - top) / LineHeight());
    if (line >= mLines.size()) return GetLength();
    const Line& l = mLines[line];
    const int32_t px = x - (mTextArea.left + mnScrollX);
    int32_t previous = 0;
    for (int32_t i = 0; i < static_cast<int32_t>(l.edges.size());) {
        const int32_t n = CharLength(l.start + i);
        const int32_t edge = l.edges[static_cast<size_t>(i)];
        // The middle of a character decides the side: with edges 8 and 16, x = 3 gives the index
        // before the first character, x = 5 the one after it. Beyond the last edge the result is
        // the line's end, before any break.
        if ((previous + edge) / 2 > px) return l.start + i;
        previous = edge;
        i += n;
    }
    return LineEnd(static_cast<int32_t>(line));
}

// --- editing --------------------------------------------------------------------

void cGZWinTextEdit2::Report(intptr_t code) {
    cGZWinMgrW95* mgr = GZWinMgr();
    if (mgr && GetOwner()) mgr->QueueMessage(GetOwner(), kGZMsgCommand, code, reinterpret_cast<intptr_t>(this));
}

void cGZWinTextEdit2::PlayError(int) const { tova::PlayUISound(kErrorSound); }

// The values follow the order of Snapshot's members; a new member there must be matched here.
cGZWinTextEdit2::Snapshot cGZWinTextEdit2::Current() const {
    return {mnCaret, mnCaretLine, mnCaretX, mnCaretY, mBytes, mnScrollX, mnScrollY, mnFirstVisible, mnSelStart, mnSelEnd};
}

// Text and caret go in before Layout, which works out the caret's line and pixel position anew.
// The vertical offset is set after ScrollToLine, because that call computes its own.
void cGZWinTextEdit2::Restore(const Snapshot& s) {
    mBytes = s.text;
    mnCaret = s.caret;
    mnScrollX = s.scrollX;
    mnSelStart = s.selStart;
    mnSelEnd = s.selEnd;
    Layout();
    ScrollToLine(s.firstVisible);
    mnScrollY = s.scrollY;
    Invalidate();
}

// Must run before the text changes, as it stores the state to return to. A new edit also ends the
// chance to redo.
void cGZWinTextEdit2::TakeSnapshot() {
    mUndo.push_back(Current());
    mRedo.clear();
    mnSnapshotTime = platform::TimeMs();
}

// The gap runs from the last snapshot, not from the last key. After a snapshot at 10000 ms, a
// letter at 12999 still joins that undo step and one at 13000 starts another.
bool cGZWinTextEdit2::SnapshotDue() const {
    return mUndo.empty() || platform::TimeMs() - mnSnapshotTime > kSnapshotGapMs;
}

// Changes only the bytes, caret and selection. The lines are stale until the caller runs Layout.
void cGZWinTextEdit2::DeleteSelection() {
    if (!HasSelection()) return;
    mBytes.erase(static_cast<size_t>(mnSelStart), static_cast<size_t>(mnSelEnd - mnSelStart));
    mnCaret = mnSelStart;
    mnSelEnd = mnSelStart;
}

int32_t cGZWinTextEdit2::FittingBytes(const std::string& bytes, int32_t& characters) const {
    // Whole characters only, as many as the limit leaves room for.
    const int32_t room = std::max(0, mnMaxLength - GetLength());
    const auto size = static_cast<int32_t>(bytes.size());
    int32_t take = 0;
    characters = 0;
    while (take < size) {
        const bool lead = mpFont && mpFont->IsLeadByte(static_cast<uint8_t>(bytes[static_cast<size_t>(take)]));
        // A lead byte at the very end has no partner and counts as one byte. With room for 2
        // bytes, a letter and a double-byte character give 1 byte and 1 character, as the second
        // would be split.
        const int32_t n = lead && take + 1 < size ? 2 : 1;
        if (take + n > room) break;
        take += n;
        ++characters;
    }
    return take;
}

bool cGZWinTextEdit2::Insert(const std::string& bytes) {
    if (mnEditMode == kReadOnly) return false;
    // Single letters typed in quick succession share one undo step. A selection, a space, or more
    // than one byte, such as a paste or a double-byte character, starts a new one.
    if ((HasSelection() || bytes == " " || bytes.size() > 1 || SnapshotDue()) && GetLength() < mnMaxLength)
        TakeSnapshot();
    DeleteSelection();
    int32_t characters = 0;
    // Measured after the selection is gone, so the room it frees counts: with a limit of 10, a
    // full field and 4 bytes selected, 4 new bytes fit.
    const int32_t take = FittingBytes(bytes, characters);
    mBytes.insert(static_cast<size_t>(mnCaret), bytes, 0, static_cast<size_t>(take));
    mnCaret += take;
    mnSelStart = mnSelEnd = mnCaret;
    Layout();
    ScrollToCaret();
    Report(kCodeChanged);
    Invalidate();
    // False when part of the input was cut off, though the part that fitted is in the text by now.
    return take == static_cast<int32_t>(bytes.size());
}

bool cGZWinTextEdit2::Overwrite(const std::string& bytes) {
    if (mnEditMode == kReadOnly) return false;
    if (HasSelection() || bytes == " " || bytes.size() > 1 || SnapshotDue()) TakeSnapshot();
    DeleteSelection();
    int32_t characters = 0;
    const int32_t take = FittingBytes(bytes, characters);
    mBytes.insert(static_cast<size_t>(mnCaret), bytes, 0, static_cast<size_t>(take));
    mnCaret += take;
    // As many characters after the caret go as went in.
    int32_t end = mnCaret;
    // Counted in characters, so one typed character replaces one, whatever their byte sizes. In
    // "abcd" with the caret at 1, "X" first gives "aXbcd", then "b" goes and "aXcd" is left.
    for (int32_t i = 0; i < characters && end < GetLength(); ++i) end += CharLength(end);
    mBytes.erase(static_cast<size_t>(mnCaret), static_cast<size_t>(end - mnCaret));
    mnSelStart = mnSelEnd = mnCaret;
    Layout();
    ScrollToCaret();
    if (take > 0) Report(kCodeChanged);
    Invalidate();
    return take == static_cast<int32_t>(bytes.size());
}

void cGZWinTextEdit2::Delete(bool backward) {
    if (mnEditMode == kReadOnly) return;
    if ((backward && mnCaret > 0) || HasSelection() ||
        (mnCaret < GetLength() && mBytes[static_cast<size_t>(mnCaret)] == ' ') || SnapshotDue())
        TakeSnapshot();
    if (HasSelection()) {
        DeleteSelection();
    } else {
        if (backward && mnCaret > 0) mnCaret = PreviousChar(mnCaret);
        else if (backward) mnCaret = -1;  // nothing before the caret
        if (mnCaret >= 0 && mnCaret < GetLength())
            mBytes.erase(static_cast<size_t>(mnCaret), static_cast<size_t>(CharLength(mnCaret)));
        // Turns the -1 that marked "nothing to remove" back into a valid index before the
        // selection copies it.
        mnCaret = std::max(mnCaret, 0);
        mnSelStart = mnSelEnd = mnCaret;
    }
    Layout();
    ScrollToCaret();
    // Sent after every delete, even one that found nothing to remove.
    Report(kCodeChanged);
    Invalidate();
}

// Selects the whole old text and lets Overwrite replace it, which makes the change one undoable
// step. In a read-only field Overwrite refuses, so text has to be set before that mode.
void cGZWinTextEdit2::SetText(const std::string& text, bool selectAll, bool forward) {
    mnScrollX = 0;
    mnCaret = 0;
    mnFirstVisible = 0;
    mnSelStart = 0;
    mnSelEnd = GetLength();
    Overwrite(text);
    if (selectAll && GetLength() > 0) {
        if (forward) {
            // The selection is collapsed at one end and then extended to the other, because
            // MoveCaretTo takes the starting caret as the anchor.
            mnCaret = 0;
            mnSelStart = mnSelEnd = 0;
            MoveCaretTo(GetLength(), true);
        } else {
            mnCaret = GetLength();
            mnSelStart = mnSelEnd = mnCaret;
            MoveCaretTo(0, true);
        }
    } else {
        MoveCaretTo(forward ? 0 : GetLength(), false);
    }
}

// The caret ends at the second argument, so the order matters: from 5 to 2 selects 2 to 5 with the
// caret at 2.
void cGZWinTextEdit2::SetSelection(int32_t from, int32_t to) {
    from = std::clamp(from, 0, GetLength());
    to = std::clamp(to, 0, GetLength());
    MoveCaretTo(from, false);
    if (to != from) MoveCaretTo(to, true);
}

// --- input ---------------------------------------------------------------------

bool cGZWinTextEdit2::OnChar(uint8_t ch) {
    if (mbDropNext) {
        mbDropNext = false;
        return true;
    }
    if (ch == '\r') ch = '\n';
    if (ch == '\n' && mnLineMode == 1) {
        Report(kCodeEnter);
        return true;
    }
    // Other control bytes never become text; Backspace, Tab and Escape act through OnKeyDown.
    if (ch < 32 && ch != '\n') return true;
    mPending.push_back(static_cast<char>(ch));
    // Only the first pending byte is tested, since a second byte may fall in the lead byte range
    // too.
    if (mPending.size() == 1 && mpFont && mpFont->IsDoubleByte() && mpFont->IsLeadByte(ch)) {
        if (mpFont->IsMissingLeadByte(ch)) {
            // A lead byte that comes alone: a dash, and its partner is dropped.
            mPending = "-";
            mbDropNext = true;
        } else {
            return true;  // the second byte follows
        }
    }
    std::string character;
    // The swap empties mPending for the next character.
    character.swap(mPending);
    // Only single bytes are checked: the second byte of a double-byte character can have the same
    // value as a refused sign.
    if (mbFileNameOnly && character.size() == 1 && std::strchr(kFileNameRefused, character[0])) {
        PlayError(2);
        return true;
    }
    bool ok = true;
    if (mnEditMode == kInsert) ok = Insert(character);
    else if (mnEditMode == kOverwrite) ok = Overwrite(character);
    if (!ok && mnEditMode != kReadOnly) PlayError(1);
    return true;
}

bool cGZWinTextEdit2::OnKeyDown(uint32_t key, uint32_t modifiers) {
    const bool shift = modifiers & kGZModShift, ctrl = modifiers & kGZModCtrl;
    switch (key) {
    case kBackspace: Delete(true); return true;
    case kDeleteKey: Delete(false); return true;
    case kTab: Report(kCodeTab); return true;
    case kEscape: Report(kCodeEscape); return true;
    case kInsertKey:
        if (mnEditMode != kReadOnly) mnEditMode = mnEditMode == kInsert ? kOverwrite : kInsert;
        return true;
    case kPageUp:
    case kPageDown: {
        const int32_t page = key == kPageUp ? -mnVisibleLines : mnVisibleLines;
        // Ctrl alone moves the view and leaves the caret where it is.
        if (ctrl && !shift) {
            ScrollToLine(mnFirstVisible + page);
            return true;
        }
        const int32_t line = std::clamp(mnCaretLine + page, 0, static_cast<int32_t>(mLines.size()) - 1);
        const int32_t column = mnCaret - mLines[static_cast<size_t>(mnCaretLine)].start;
        // The view moves a full page first; MoveCaretTo then scrolls further only if the caret's
        // new line is still out of view.
        ScrollToLine(mnFirstVisible + page);
        // Keeps the byte column where the line is long enough: from column 8 to a line of 5 bytes
        // the caret lands on column 5.
        MoveCaretTo(std::min(mLines[static_cast<size_t>(line)].start + column, LineEnd(line)), shift);
        return true;
    }
    case kEnd: MoveCaretTo(ctrl ? GetLength() : LineEnd(mnCaretLine), shift); return true;
    case kHome: MoveCaretTo(ctrl ? 0 : mLines[static_cast<size_t>(mnCaretLine)].start, shift); return true;
    case kLeft:
        if (ctrl) MoveCaretTo(WordLeft(mnCaret), shift);
        else MoveCaret(-1, shift);
        return true;
    case kRight:
        if (ctrl) MoveCaretTo(WordRight(mnCaret), shift);
        else MoveCaret(1, shift);
        return true;
    case kUp:
    case kDown: {
        const int32_t step = key == kUp ? -1 : 1;
        if (ctrl && !shift) {
            ScrollToLine(mnFirstVisible + step);
            return true;
        }
        const int32_t line = mnCaretLine + step;
        // On the first or last line the key is used up without moving the caret.
        if (line < 0 || line >= static_cast<int32_t>(mLines.size())) return true;
        const int32_t column = mnCaret - mLines[static_cast<size_t>(mnCaretLine)].start;
        MoveCaretTo(std::min(mLines[static_cast<size_t>(line)].start + column, LineEnd(line)), shift);
        return true;
    }
    default: return cGZWin::OnKeyDown(key, modifiers);
    }
}

bool cGZWinTextEdit2::OnLButtonDown(int32_t x, int32_t y, uint32_t modifiers) {
    if (cGZWinMgrW95* mgr = GZWinMgr()) {
        // With the capture, moves and the release reach the field even when the mouse has left it.
        mgr->SetCapture(this);
        mgr->SetFocus(this);
    }
    mbMouseSelecting = true;
    mnAnchor = IndexAtPoint(x, y);
    MoveCaretTo(mnAnchor, modifiers & kGZModShift);
    return true;
}

bool cGZWinTextEdit2::OnMouseMove(int32_t x, int32_t y, uint32_t modifiers) {
    if (!mbMouseSelecting) return cGZWin::OnMouseMove(x, y, modifiers);
    const int32_t index = IndexAtPoint(x, y);
    // Rebuilt from the fixed anchor on each move, so the drag may cross it: anchor 5 and index 2
    // select 2 to 5.
    mnSelStart = std::min(mnAnchor, index);
    mnSelEnd = std::max(mnAnchor, index);
    mnCaret = index;
    PlaceCaret();
    ScrollToCaret();
    Invalidate();
    return true;
}

bool cGZWinTextEdit2::OnLButtonUp(int32_t x, int32_t y, uint32_t modifiers) {
    cGZWinMgrW95* mgr = GZWinMgr();
    if (!mgr || mgr->GetCapture() != this) return cGZWin::OnLButtonUp(x, y, modifiers);
    mgr->ReleaseCapture(this);
    mbMouseSelecting = false;
    const int32_t index = IndexAtPoint(x, y);
    if (index != mnAnchor) {
        // Caret and selection go back to the anchor so that MoveCaretTo extends from there, not
        // from the last mouse move.
        mnCaret = mnAnchor;
        mnSelStart = mnSelEnd = mnAnchor;
        MoveCaretTo(index, true);
    } else {
        MoveCaretTo(index, false);
    }
    return true;
}

bool cGZWinTextEdit2::OnLButtonDblClk(int32_t x, int32_t y, uint32_t) {
    const int32_t index = IndexAtPoint(x, y);
    MoveCaretTo(index, false);
    // WordLeft starts one past the clicked character so that a click on a word's first letter
    // stays in that word. In "one two", index 4 asks from 5 and gets 4; asking from 4 would give
    // 0. A click on the space at 3 selects "one".
    MoveCaretTo(WordLeft(std::min(GetLength(), index + (IsSeparator(index) ? 0 : 1))), false);
    MoveCaretTo(WordRight(mnCaret), true);
    return true;
}

bool cGZWinTextEdit2::OnCommand(intptr_t code, intptr_t source) {
    if (mpScrollbar && source == reinterpret_cast<intptr_t>(mpScrollbar) && code == cGZWinSlider::kCodeValueChanged) {
        ScrollToLine(mpScrollbar->GetValue());
        return true;
    }
    return cGZWin::OnCommand(code, source);
}

// One timer drives both phases: the caret's and that of the frame around an empty field.
bool cGZWinTextEdit2::OnTimer(intptr_t) {
    mbCaretPhase = !mbCaretPhase;
    mbEmptyPhase = !mbEmptyPhase;
    Invalidate();
    return true;
}

bool cGZWinTextEdit2::OnCopy() {
    if (cGZWinMgrW95* mgr = GZWinMgr(); mgr && HasSelection())
        mgr->SetClipboardText(cRZString(mBytes.substr(static_cast<size_t>(mnSelStart),
                                                      static_cast<size_t>(mnSelEnd - mnSelStart)).c_str()),
                              true);
    return true;
}

bool cGZWinTextEdit2::OnCut() {
    OnCopy();
    // Inserting nothing removes the selection and still goes through layout and report. A
    // read-only field refuses it, so there a cut only copies.
    Insert("");
    return true;
}

bool cGZWinTextEdit2::OnPaste() {
    cGZWinMgrW95* mgr = GZWinMgr();
    if (!mgr) return true;
    std::string text = mgr->GetClipboardText().c_str();
    // A field of one line takes no line breaks or other control bytes.
    if (mnVisibleLines == 1)
        text.erase(std::remove_if(text.begin(), text.end(), [](char c) { return static_cast<uint8_t>(c) < 32; }),
                   text.end());
    // The error sounds when the text was cut to the limit, though the part that fitted stays, and
    // also in a read-only field.
    if (!Insert(text)) PlayError(1);
    return true;
}

void cGZWinTextEdit2::StepHistory(std::vector<Snapshot>& from, std::vector<Snapshot>& to) {
    if (from.empty()) return;
    // The current state is saved before Restore overwrites it, so the opposite step can come back
    // to it.
    to.push_back(Current());
    const Snapshot s = from.back();
    from.pop_back();
    Restore(s);
}

bool cGZWinTextEdit2::OnUndo() {
    StepHistory(mUndo, mRedo);
    return true;
}

bool cGZWinTextEdit2::OnRedo() {
    StepHistory(mRedo, mUndo);
    return true;
}

bool cGZWinTextEdit2::OnSelectAll() {
    SetSelection(0, GetLength());
    return true;
}

// --- window ---------------------------------------------------------------------

bool cGZWinTextEdit2::Init() {
    const bool result = cGZWin::Init();
    // A second Init keeps the existing geometry and text layout.
    if (mbLaidOut) return result;
    mbLaidOut = true;
    if (!mbTextAreaSet) mTextArea = {kTextLeft, 0, Width(), Height()};
    mnFirstVisible = 0;
    mnVisibleLines = std::max(1, (mTextArea.bottom - mTextArea.top) / LineHeight());
    if (mnLineMode == 1) {
        mnWrapWidth = kUnbounded;
        mnWrapHeight = LineHeight();
    } else {
        // A field 200 wide has its text area from 5 to 200 and a wrap width of 190, so lines break
        // once they pass 187.
        mnWrapWidth = mTextArea.right - mTextArea.left - kTextLeft;
        mnWrapHeight = kUnbounded;
    }
    mnSelStart = mnSelEnd = mnCaret;
    // Shares the height left over by whole lines: 40 pixels with lines of 12 hold 3 lines and
    // leave 4, so the text starts 2 down.
    mnCentring = std::max(0, (Height() - mnVisibleLines * LineHeight()) / 2);
    Layout();
    if (cGZWinMgrW95* mgr = GZWinMgr(); mgr && mgr->GetCursorManager())
        SetCursor(mgr->GetCursorManager()->GetCursor(2));
    // Layout leaves the vertical offset alone; this call is what brings the centring into it.
    ScrollToLine(0);
    return result;
}

bool cGZWinTextEdit2::Shutdown() {
    if (cGZWinMgrW95* mgr = GZWinMgr()) mgr->KillTimer(this);
    // Lets a later Draw start the timer again.
    mbBlinkStarted = false;
    mLines.clear();
    mUndo.clear();
    mRedo.clear();
    mBackground.Drop();
    return cGZWin::Shutdown();
}

bool cGZWinTextEdit2::SetArea(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    // Compared before the base class stores the new area, since Width and Height change with it.
    const bool resized = right - left != Width() || bottom - top != Height();
    const bool result = cGZWin::SetArea(left, top, right, bottom);
    if (resized && mbLaidOut && !mbTextAreaSet) {
        // Set afresh from the new size, so the width of a visible bar has to be taken off again.
        mTextArea = {kTextLeft, 0, Width() - (mbBarShown && mpScrollbar ? mpScrollbar->Width() : 0), Height()};
        mnVisibleLines = std::max(1, Height() / LineHeight());
        if (mnLineMode != 1) mnWrapWidth = mTextArea.right - mTextArea.left - kTextLeft;
        Layout();
    }
    return result;
}

bool cGZWinTextEdit2::HasFocus() const {
    cGZWinMgrW95* mgr = GZWinMgr();
    return mgr && mgr->GetFocus() == this;
}

void cGZWinTextEdit2::SetPlaceholder(const std::string& text, uint32_t colour) {
    mPlaceholder = text;
    mnPlaceholderColour = colour;
    Invalidate();
}

bool cGZWinTextEdit2::Draw(bool) {
    cGZBuffer* buffer = GetDrawBuffer();
    if (!buffer) return false;
    cGZWinMgrW95* mgr = GZWinMgr();
    // The timer starts with the first draw that finds a manager, and only if something is to
    // blink.
    if (!mbBlinkStarted && (mbCaretBlinks || mbBlinkWhenEmpty) && mgr) {
        mbBlinkStarted = true;
        mgr->SetTimer(this, kBlinkMs, 0);
    }
    if (!mBackground.PutBack(*this)) buffer->FillRect(mnFill, mBufferArea);
    const cRZRect area{mBufferArea.left + mTextArea.left, mBufferArea.top + mTextArea.top,
                       mBufferArea.left + mTextArea.right, mBufferArea.top + mTextArea.bottom};
    const int32_t ox = mBufferArea.left + mTextArea.left + mnScrollX;
    const int32_t oy = mBufferArea.top + mTextArea.top + mnScrollY;
    const bool focused = HasFocus();
    if (mpFont) {
        // The font is held by pointer and may serve other windows, so the colour it came with is
        // put back after drawing.
        const uint32_t saved = mpFont->GetColor();
        if (mbUseTextColour) mpFont->SetColor(mnTextColour);
        if (GetLength() == 0 && !mPlaceholder.empty()) {
            mpFont->SetColor(mnPlaceholderColour);
            mpFont->DrawText(*buffer, ox, oy, mPlaceholder.c_str(), static_cast<int32_t>(mPlaceholder.size()), &area, -1,
                             -1);
            mpFont->SetColor(mbUseTextColour ? mnTextColour : saved);
        }
        const int32_t last = std::min(static_cast<int32_t>(mLines.size()), mnFirstVisible + mnVisibleLines);
        for (int32_t i = mnFirstVisible; i < last; ++i) {
            const Line& line = mLines[static_cast<size_t>(i)];
            const int32_t shown = line.length - (line.endsWithBreak ? 1 : 0);
            // Relative to the line's start, so a selection that began on an earlier line gives a
            // negative value here. Both are -1 when no selection is to be shown.
            const int32_t from = focused && HasSelection() ? mnSelStart - line.start : -1;
            const int32_t to = focused && HasSelection() ? mnSelEnd - line.start : -1;
            mpFont->DrawText(*buffer, ox, oy + line.y, mBytes.c_str() + line.start, shown, &area, from, to);
        }
        mpFont->SetColor(saved);
    }
    if (mnEditMode != kReadOnly && focused && (!mbCaretBlinks || mbCaretPhase) && mnCaretLine >= mnFirstVisible &&
        mnCaretLine < mnFirstVisible + mnVisibleLines) {
        // Kept inside the text area, so a caret at the far right edge still shows on the last
        // pixel column.
        const int32_t x = std::clamp(ox + mnCaretX, area.left, area.right - 1);
        const int32_t y = oy + mnCaretY;
        buffer->FillRect4(mnCaretColour, x, y, x + 1, std::min(y + LineHeight(), area.bottom), &mBufferArea);
    }
    // Two separate reasons for a frame: an empty field that blinks to draw attention, focused or
    // not, and a field with the focus.
    if ((GetLength() == 0 && mbBlinkWhenEmpty && mbEmptyPhase) || (focused && mbShowFrame))
        buffer->FrameRect(mBufferArea, mnFrameColour, 1);
    if (mbRedrawEveryFrame) Invalidate();
    return true;
}
