/*
 * Turns mouse events into a state, a hover flag and command messages, and paints the strip cell
 * that matches them. The mouse handlers change mnState and mbPointerInside and invalidate; Draw
 * later works out the column and source rectangle again and paints frame, caption and overlay in
 * that order. A press takes the mouse capture, and while it is held the leave and enter handlers
 * can undo and redo the press as the pointer crosses the edge. Release therefore settles the
 * pointer position first and gives up the capture after that. Sound names fall back to a table
 * shared by the whole process.
 */
#include "ui/controls/cGZWinBtn.h"

#include <algorithm>
#include <cstring>

#include "platform/Clock.h"
#include "simulation/SoundPlayer.h"
#include "ui/GZMessageTypes.h"
#include "ui/cGZWinMgrW95.h"
#include "ui/controls/ControlFonts.h"
#include "ui/controls/cIGZWinCtrlMgr.h"
#include "ui/graphics/cGZBuffer.h"
#include "ui/graphics/cIGZFont.h"

namespace {

// Built on first use, so a button constructed during static initialisation still finds it filled.
std::array<std::string, 4>& DefaultSounds() {
    static std::array<std::string, 4> sounds{"", "UI_click", "", "UI_error"};
    return sounds;
}

// Kept apart from the table above because SetDefaultSounds overwrites that one and needs the
// original names to restore.
const char* const kBuiltInSounds[4] = {"", "UI_click", "", "UI_error"};

// Not a counted reference; the destructor clears it so it cannot outlive the button.
cGZWinBtn* gLastClicked = nullptr;

}  // namespace

// Building the table before the constructor ends means it is destroyed after any button with
// static lifetime.
cGZWinBtn::cGZWinBtn() { DefaultSounds(); }

cGZWinBtn::~cGZWinBtn() {
    if (gLastClicked == this) gLastClicked = nullptr;
    if (mpStrip) mpStrip->Release();
}

// With 4 columns the order is normal, on, hover, disabled, and on wins over hover. With 6 it is
// normal, on, hover, on with hover, disabled, disabled and on; so enabled, on and hovered gives 3,
// while disabled and on gives 5. Two columns have no disabled picture and show column 0 for it.
int32_t cGZWinBtn::ComputeFrameColumn(int32_t columns, bool enabled, bool on, bool hover) {
    switch (columns) {
    case 0:
    case 1: return 0;
    case 2: return enabled && (on || hover) ? 1 : 0;
    case 4:
        if (!enabled) return 3;
        return on ? 1 : (hover ? 2 : 0);
    case 6:
        if (!enabled) return on ? 5 : 4;
        return on ? (hover ? 3 : 1) : (hover ? 2 : 0);
    default:
        if (enabled) return (on ? 1 : 0) + (hover ? 2 : 0);
        return columns > 4 ? 4 + (on ? 1 : 0) : 0;
    }
}

void cGZWinBtn::SetDefaultSounds(const char* enter, const char* press, const char* release, const char* error) {
    const char* names[4] = {enter, press, release, error};
    for (int i = 0; i < 4; ++i) DefaultSounds()[i] = names[i] ? names[i] : kBuiltInSounds[i];
}

// The mask keeps the index within the four entries: event 5 reads entry 1.
const std::string& cGZWinBtn::GetDefaultSound(int32_t event) { return DefaultSounds()[event & 3]; }

cGZWinBtn* cGZWinBtn::GetLastClickedButton() { return gLastClicked; }

bool cGZWinBtn::SetImageStrip(cGZBuffer* strip, int32_t columns, int32_t rows) {
    // At least 1 each, since both are divisors below.
    columns = std::max(columns, 1);
    rows = std::max(rows, 1);
    const bool changed = strip != mpStrip || columns != mnColumns || rows != mnRows;
    if (strip != mpStrip) {
        if (strip) strip->AddRef();
        if (mpStrip) mpStrip->Release();
        mpStrip = strip;
    }
    mnColumns = columns;
    mnRows = rows;
    if (mpStrip) {
        // Whole division: a strip 100 wide with 6 columns has cells of 16, and its last 4 pixels
        // are not used.
        mCell = {0, 0, mpStrip->Width() / columns, mpStrip->Height() / rows};
        // Calls the base version by name, so an override of SetArea in a derived class does not
        // run from here. It runs even when nothing changed, which brings a resized button back to
        // the cell's size.
        cGZWin::SetArea(mArea.left, mArea.top, mArea.left + mCell.right, mArea.top + mCell.bottom);
    } else {
        // Without a strip the button draws over what it saved from beneath.
        mCell = {0, 0, Width(), Height()};
        mBackground.SetOn(true);
    }
    if (changed) {
        UpdateSourceRect();
        Invalidate();
    }
    return true;
}

// Changes only the hover flag: no sound, message or change of mnState as in OnMouseEnter. Draw
// picks the new column.
void cGZWinBtn::SetPointerInside(bool inside) {
    if (inside == mbPointerInside) return;
    mbPointerInside = inside;
    Invalidate();
}

void cGZWinBtn::UpdateFrameColumn() {
    // A fixed frame keeps the column given to SetFrameColumn, whatever the state.
    if (mnToggleKind == 3) return;
    mnFrameColumn = ComputeFrameColumn(mnColumns, mbEnabled, mnState == 1, mbPointerInside);
}

// For a 20 by 10 cell, column 2 and row 1 give {40, 10, 60, 20}.
void cGZWinBtn::UpdateSourceRect() {
    const int32_t w = mCell.right - mCell.left, h = mCell.bottom - mCell.top;
    mSourceRect = {w * mnFrameColumn, h * mnFrameRow, w * (mnFrameColumn + 1), h * (mnFrameRow + 1)};
}

bool cGZWinBtn::DrawFrame() {
    cGZBuffer* buffer = GetDrawBuffer();
    if (!buffer) return false;
    // SetFrameColumn and SetFrameRow accept any number, so a cell outside the grid is skipped
    // here. That counts as success; otherwise Draw would stop before the caption and overlay.
    if (!mpStrip || mnFrameColumn < 0 || mnFrameColumn >= mnColumns || mnFrameRow < 0 || mnFrameRow >= mnRows)
        return true;
    const int32_t x = mBufferArea.left + mnImageX, y = mBufferArea.top + mnImageY;
    const cRZRect dest{x, y, x + mSourceRect.right - mSourceRect.left, y + mSourceRect.bottom - mSourceRect.top};
    return buffer->Blit(*mpStrip, mSourceRect, dest, &mBufferArea);
}

bool cGZWinBtn::DrawOverlay() {
    cGZBuffer* buffer = GetDrawBuffer();
    if (!buffer || !mpOverlay) return true;
    const int32_t x = mBufferArea.left + mnOverlayX, y = mBufferArea.top + mnOverlayY;
    const cRZRect dest{x, y, x + mOverlaySource.right - mOverlaySource.left,
                       y + mOverlaySource.bottom - mOverlaySource.top};
    return buffer->Blit(*mpOverlay, mOverlaySource, dest, &mBufferArea);
}

// The old colour and shadow are read in the initialisers, before the body changes them, so the
// destructor can put them back for other users of the same font.
cGZWinBtn::CaptionStyle::CaptionStyle(cIGZFont& font, uint32_t colour, bool shadow)
    : mFont(font), mnColour(font.GetColor()), mbShadow(font.HasFlag(cIGZFont::kFlagShadow)) {
    font.SetColor(colour);
    font.SetFlag(cIGZFont::kFlagShadow, shadow);
}

cGZWinBtn::CaptionStyle::~CaptionStyle() {
    mFont.SetColor(mnColour);
    mFont.SetFlag(cIGZFont::kFlagShadow, mbShadow);
}

bool cGZWinBtn::DrawCaption() {
    cGZBuffer* buffer = GetDrawBuffer();
    if (!buffer || !mpFont) return true;
    const char* text = mText.c_str();
    const auto length = static_cast<int32_t>(std::strlen(text));
    const CaptionStyle style(*mpFont, GetCaptionColour(mnFrameColumn), mbCaptionShadow);
    cRZRect rect = mCaptionRect;
    if (!mbCaptionRectSet) {
        // Centres by the height of one capital letter: a button 20 high with a letter of 8 starts
        // the caption at 6.
        const int32_t letter = mpFont->MeasureText("A", 1).height;
        rect = {0, (Height() - letter) / 2, Width(), Height()};
    }
    // The offset depends on the column, so the caption can shift together with, say, the pressed
    // picture.
    const auto [dx, dy] = GetCaptionOffset(mnFrameColumn);
    rect = {rect.left + dx + mBufferArea.left, rect.top + dy + mBufferArea.top, rect.right + dx + mBufferArea.left,
            rect.bottom + dy + mBufferArea.top};
    if (mbCaptionWrapped) {
        mpFont->DrawTextBox(*buffer, rect, text, length, mnCaptionAlignment);
    } else {
        // Alignment 1 centres, 2 goes right and other values stay left. In a rectangle from 0 to
        // 100, a text 40 wide starts at 30, 60 or 0; a centred text 120 wide starts at -10.
        const int32_t textWidth = mpFont->GetTextWidth(text, length);
        int32_t x = rect.left;
        if (mnCaptionAlignment == 1) x += (rect.right - rect.left - textWidth) / 2;
        if (mnCaptionAlignment == 2) x = rect.right - textWidth;
        mpFont->DrawText(*buffer, x, rect.top, text, length, &mBufferArea, -1, -1);
    }
    return true;
}

bool cGZWinBtn::Shutdown() {
    if (mpStrip) {
        mpStrip->Release();
        // Cleared so the destructor does not release the strip a second time.
        mpStrip = nullptr;
    }
    if (mbFontOwned) ReleaseControlFont(mpFont);
    mpFont = nullptr;
    mbFontOwned = false;
    mCaptionColours.clear();
    mCaptionOffsets.clear();
    mHasSound = {};
    SetSaveBackground(false);
    return cGZWin::Shutdown();
}

bool cGZWinBtn::SetArea(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    const bool result = cGZWin::SetArea(left, top, right, bottom);
    // With a strip the cell keeps the strip's size whatever the area; without one it follows the
    // area.
    if (!mpStrip) {
        mCell = {0, 0, Width(), Height()};
        UpdateSourceRect();
    }
    return result;
}

bool cGZWinBtn::ContainsLocalPoint(int32_t x, int32_t y) {
    if (x < 0 || y < 0 || x >= Width() || y >= Height()) return false;
    // Without the flag or a strip the whole rectangle counts as hit.
    if (!TestFlag(kGZWinPixelHitTest) || !mpStrip) return true;
    // Only where the current frame is not the colour key.
    const int32_t sx = mSourceRect.left + x - mnImageX, sy = mSourceRect.top + y - mnImageY;
    if (sx < mSourceRect.left || sy < mSourceRect.top || sx >= mSourceRect.right || sy >= mSourceRect.bottom ||
        sx >= mpStrip->Width() || sy >= mpStrip->Height())
        return false;
    if (!mpStrip->Lock(1)) return false;
    // The pitch is in bytes and pixels are 16 bits wide, hence the halving.
    const uint16_t pixel = mpStrip->GetBits()[sy * (mpStrip->GetPitch() / 2) + sx];
    mpStrip->Unlock(1);
    return pixel != static_cast<uint16_t>(mpStrip->MakeColor(255, 0, 255));
}

// Handled as the pointer leaving: hover and timing end, and the press is undone if the capture
// still counts as held.
void cGZWinBtn::OnCaptureCancelled() { OnMouseLeave(0, 0, nullptr); }

bool cGZWinBtn::HoldsCapture() const {
    cGZWinMgrW95* mgr = GZWinMgr();
    return mgr && mgr->GetCapture() == this;
}

void cGZWinBtn::StartTiming() {
    mbTiming = true;
    mnFlashStart = platform::TimeMs();
}

void cGZWinBtn::SendClick(uint32_t modifiers) {
    // Both values are stored before the message goes out, so an owner that is called directly can
    // already read them.
    gLastClicked = this;
    mnClickModifiers = modifiers;
    NotifyOwner(kCodeClick);
}

bool cGZWinBtn::OnLButtonDown(int32_t x, int32_t y, uint32_t modifiers) {
    if (!mbEnabled) {
        PlaySound(kSoundError);
        return cGZWin::OnLButtonDown(x, y, modifiers);
    }
    PlaySound(kSoundPress);
    // With the capture, a release outside the button still arrives here; OnLButtonUp ignores
    // releases without it.
    if (cGZWinMgrW95* mgr = GZWinMgr()) mgr->SetCapture(this);
    const int32_t before = mnState;
    if (mnToggleKind == 0 || mnToggleKind == 1) mnState = 1;
    if (mnToggleKind == 2) mnState ^= 1;
    // False for a latch that was already on, which tells leave and release that there is no change
    // to take back.
    mbChangedOnPress = mnState != before;
    UpdateFrameColumn();
    if (mnNotifyMode == 1 || mnNotifyMode == 2) SendClick(modifiers);
    Invalidate();
    if (mnFlashMask & (kFlashOnPress | kFlashOnRelease))
        StartTiming();
    else
        mbTiming = false;
    return true;
}

bool cGZWinBtn::OnLButtonUp(int32_t x, int32_t y, uint32_t modifiers) {
    if (!HoldsCapture()) return cGZWin::OnLButtonUp(x, y, modifiers);
    // Must come before the capture is released: it runs any pending enter or leave for the release
    // point, and mbPointerInside then decides whether this is a click.
    OnMouseMove(x, y, modifiers);
    GZWinMgr()->ReleaseCapture(this);
    if (mnToggleKind == 0) mnState = 0;
    // Skipped in notify mode 1, where the click was already sent on press, and for a latch that
    // was on before the press.
    if (mnToggleKind == 1 && mnNotifyMode != 1 && mbChangedOnPress) mnState ^= 1;
    if ((mnNotifyMode == 0 || mnNotifyMode == 2) && mbPointerInside) {
        SendClick(modifiers);
        PlaySound(kSoundRelease);
    }
    UpdateFrameColumn();
    Invalidate();
    // Restarts the clock for a release flash. Otherwise timing ends here, so a flash on press is
    // reported only if the button is held longer than mnFlashDuration.
    if (mnFlashMask & kFlashOnRelease)
        StartTiming();
    else
        mbTiming = false;
    return true;
}

bool cGZWinBtn::OnRButtonDown(int32_t x, int32_t y, uint32_t modifiers) {
    if (mbEnabled && x >= 0 && y >= 0 && x < Width() && y < Height()) {
        NotifyOwner(kCodeRightClick);
        return true;
    }
    return cGZWin::OnRButtonDown(x, y, modifiers);
}

bool cGZWinBtn::OnLButtonDblClk(int32_t x, int32_t y, uint32_t modifiers) {
    // Unless double clicks are reported, the second press works like the first, so no fast click
    // is lost.
    if (!mbReportDoubleClick) return OnLButtonDown(x, y, modifiers);
    if (mbEnabled && x >= 0 && y >= 0 && x < Width() && y < Height()) NotifyOwner(kCodeDoubleClick);
    return true;
}

bool cGZWinBtn::OnMouseMove(int32_t x, int32_t y, uint32_t modifiers) {
    // While captured, crossings are detected here from the coordinates; the comparison with
    // mbPointerInside runs each handler once per crossing.
    if (HoldsCapture()) {
        const bool inside = x >= 0 && x < Width() && y >= 0 && y < Height();
        if (inside && !mbPointerInside) OnMouseEnter(x, y, nullptr);
        if (!inside && mbPointerInside) OnMouseLeave(x, y, nullptr);
    }
    return cGZWin::OnMouseMove(x, y, modifiers);
}

bool cGZWinBtn::OnMouseEnter(int32_t x, int32_t y, cGZWin* previous) {
    mbPointerInside = true;
    if (mbEnabled) PlaySound(kSoundEnter);
    // Coming back during a press applies it again. A flip button in notify mode 0 goes from 0 to 1
    // on press, back to 0 on leaving and to 1 on return.
    if (HoldsCapture()) {
        if (mnToggleKind == 0 || mnToggleKind == 1) mnState = 1;
        if (mnToggleKind == 2) mnState ^= 1;
    }
    UpdateFrameColumn();
    Invalidate();
    // A clock that is already running keeps its start time.
    if ((mnFlashMask & kFlashOnEnter) && !mbTiming) StartTiming();
    return cGZWin::OnMouseEnter(x, y, previous);
}

bool cGZWinBtn::OnMouseLeave(int32_t x, int32_t y, cGZWin* next) {
    mbPointerInside = false;
    if (mbTiming || (mnFlashMask & kFlashOnEnter)) {
        NotifyOwner(kCodeLeftWhileTiming);
        mbTiming = false;
    }
    // Takes the press back while the pointer is outside. In notify mode 1 the owner has already
    // been told of the click, so the state stays.
    if (HoldsCapture()) {
        if (mnToggleKind == 1 && mbChangedOnPress && mnNotifyMode == 0) mnState ^= 1;
        if (mnToggleKind == 2 && mnNotifyMode != 1) mnState ^= 1;
        if (mnToggleKind == 0 && mnNotifyMode != 1) mnState = 0;
    }
    UpdateFrameColumn();
    Invalidate();
    return cGZWin::OnMouseLeave(x, y, next);
}

// Entering a child counts as entering the button, which keeps the hover picture while the pointer
// is over the child.
bool cGZWinBtn::OnChildMouseEnter(int32_t x, int32_t y, cGZWin* previous, cGZWin* child) {
    cGZWin::OnChildMouseEnter(x, y, previous, child);
    return OnMouseEnter(x, y, previous);
}

bool cGZWinBtn::OnChildMouseLeave(int32_t x, int32_t y, cGZWin* child, cGZWin* next) {
    cGZWin::OnChildMouseLeave(x, y, child, next);
    return next == this ? OnMouseEnter(x, y, child) : OnMouseLeave(x, y, next);
}

bool cGZWinBtn::OnFocusGained(cGZWin*) { return mpParent && mpParent->Focus() != nullptr; }

void cGZWinBtn::SetSaveBackground(bool on) { mBackground.SetOn(on); }

bool cGZWinBtn::Draw(bool) {
    // Must come first, so that the frame and caption are not painted over their earlier pixels.
    mBackground.PutBack(*this);
    UpdateFrameColumn();
    UpdateSourceRect();
    if (!DrawFrame()) return false;
    if (!mText.empty()) DrawCaption();
    DrawOverlay();
    if (mbTiming) {
        // The difference stays right when the 32-bit clock wraps: from 0xFFFFFFF0 to 0x10 is 32
        // ms.
        if (static_cast<int32_t>(platform::TimeMs() - mnFlashStart) > mnFlashDuration) {
            // Cleared before the message, so a timing that the owner starts in reply is not
            // cancelled.
            mbTiming = false;
            NotifyOwner(kCodeFlash);
        } else {
            // There is no timer; each draw asks for another until the time is up.
            Invalidate();
        }
    }
    return true;
}

// Only stores the pointer; the font it replaces is not given back here.
void cGZWinBtn::SetFont(cIGZFont* font, bool owned) {
    mpFont = font;
    mbFontOwned = owned;
    Invalidate();
}

// The array must hold at least mnColumns values, so set the strip before the colours. The same
// goes for SetCaptionOffsets.
void cGZWinBtn::SetCaptionColours(const uint32_t* colours) {
    mCaptionColours.clear();
    if (colours) mCaptionColours.assign(colours, colours + mnColumns);
    Invalidate();
}

void cGZWinBtn::SetCaptionOffsets(const std::pair<int32_t, int32_t>* offsets) {
    mCaptionOffsets.clear();
    if (offsets) mCaptionOffsets.assign(offsets, offsets + mnColumns);
    Invalidate();
}

uint32_t cGZWinBtn::GetCaptionColour(int32_t column) const {
    // Arrays hold the columns they were set for; a later, wider strip reads
    // the defaults beyond them.
    if (column >= 0 && column < static_cast<int32_t>(mCaptionColours.size())) return mCaptionColours[column];
    // Grids other than 4 columns use the 6-column set. The control manager must exist by now.
    const cIGZWinCtrlMgr::CaptionColours& set = GetWinCtrlMgr()->GetDefaultCaptionColours(mnColumns == 4 ? 4 : 6);
    // The two disabled columns of a 6-column strip share the disabled colour.
    return set[std::clamp(column, 0, 3)];
}

std::pair<int32_t, int32_t> cGZWinBtn::GetCaptionOffset(int32_t column) const {
    if (column >= 0 && column < static_cast<int32_t>(mCaptionOffsets.size())) return mCaptionOffsets[column];
    return {0, 0};
}

void cGZWinBtn::SetFrameRow(int32_t row) {
    if (row == mnFrameRow) return;
    mnFrameRow = row;
    UpdateSourceRect();
    Invalidate();
}

// Lasts only with toggle kind 3; for the other kinds the next Draw computes the column again.
void cGZWinBtn::SetFrameColumn(int32_t column) {
    if (column == mnFrameColumn) return;
    mnFrameColumn = column;
    UpdateSourceRect();
    Invalidate();
}

// Sends no message and plays no sound. Only the value 1 is drawn as on.
void cGZWinBtn::SetState(int32_t state) {
    mnState = state;
    UpdateFrameColumn();
    Invalidate();
}

void cGZWinBtn::SetEnabled(bool enabled) {
    mbEnabled = enabled;
    UpdateFrameColumn();
    Invalidate();
}

void cGZWinBtn::PlaySound(int32_t event) {
    // Translates event numbers to mask bits, which follow another order: event 0 (enter) is bit 4,
    // event 1 (press) is bit 1.
    static constexpr int32_t kBits[4] = {kSoundBitEnter, kSoundBitPress, kSoundBitRelease, kSoundBitError};
    if (event < 0 || event > 3 || !(mnSoundMask & kBits[event])) return;
    tova::PlayUISound(mHasSound[event] ? mSounds[event] : GetDefaultSound(event));
}

// A null name leaves an earlier one in place; only Shutdown returns an event to the defaults.
void cGZWinBtn::SetSounds(const char* enter, const char* press, const char* release, const char* error) {
    const char* names[4] = {enter, press, release, error};
    for (int i = 0; i < 4; ++i)
        if (names[i]) {
            mSounds[i] = names[i];
            mHasSound[i] = true;
        }
}

void cGZWinBtn::SetCaptionAlignment(int32_t alignment) {
    mnCaptionAlignment = alignment;
    Invalidate();
}

bool cGZWinBtn::SetCaptionShadow(bool on) {
    const bool old = mbCaptionShadow;
    mbCaptionShadow = on;
    Invalidate();
    return old;
}

void cGZWinBtn::NotifyOwner(intptr_t code) {
    // Only clicks are limited. The shot is used up even when there is no owner to tell.
    if (mbOneShot && code == kCodeClick) {
        if (mbOneShotFired) return;
        mbOneShotFired = true;
    }
    cGZWin* owner = GetOwner();
    cGZWinMgrW95* mgr = GZWinMgr();
    if (!owner || !mgr) return;
    const auto self = reinterpret_cast<intptr_t>(this);
    if (mbNotifyDirectly) {
        // The owner runs inside this call, and the mouse handlers go on using the button
        // afterwards, so it must not destroy the button here.
        if (mgr->IsWin(owner)) owner->DoMessage({kGZMsgCommand, code, self, 0});
    } else {
        mgr->QueueMessage(owner, kGZMsgCommand, code, self, 0);
    }
}

void cGZWinBtn::SetOneShot(bool on) {
    mbOneShot = on;
    if (on) mbOneShotFired = false;
}

void cGZWinBtn::CenterAt(int32_t x, int32_t y) {
    const int32_t w = Width(), h = Height();
    // Right and bottom are taken from the left and top edges so odd sizes survive: width 5 at x 10
    // gives 8 to 13.
    SetArea(x - w / 2, y - h / 2, x - w / 2 + w, y - h / 2 + h);
}

// No reference is taken: the image must stay alive until it is replaced or removed.
void cGZWinBtn::SetOverlay(cGZBuffer* image, const cRZRect& source, int32_t x, int32_t y) {
    mpOverlay = image;
    mOverlaySource = source;
    mnOverlayX = x;
    mnOverlayY = y;
    Invalidate();
}

void cGZWinBtn::SetImageOffset(int32_t x, int32_t y) {
    mnImageX = x;
    mnImageY = y;
    Invalidate();
}
