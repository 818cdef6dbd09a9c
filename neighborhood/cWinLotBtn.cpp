/*
 * Shows one lot as a button: its pictures are read, shrunk to the largest allowed size and, when
 * there are two, composed into a strip of two columns. Column 0 holds the house with the second
 * picture over it, column 1 the house alone, and drawing fades between them as the pointer enters
 * or leaves. Before the first such draw the strip takes in the screen pixels it needs, so that
 * each look can cover the other. The popup is shared by the lot buttons and points at the lot data
 * of the button it shows, so a button that shuts down must take its lot out of it. A highlight is
 * a changed copy of the strip, with the normal one kept aside.
 */
#include "neighborhood/cWinLotBtn.h"

#include <algorithm>
#include <cmath>

#include "neighborhood/FamilyOperations.h"
#include "neighborhood/cWinLotPopup.h"
#include "neighborhood/cWinNeighborhood.h"
#include "platform/Clock.h"
#include "ui/cGZWinMgrW95.h"
#include "ui/cRZCursorManager.h"
#include "ui/graphics/cGZBuffer.h"
#include "ui/graphics/LumaAdjust.h"
#include "ui/graphics/cIGZWinGraphics.h"

namespace {

// The picture at the share of its size: each new pixel the average of the
// drawn pixels it covers, or the colour key where at most half of them are
// drawn, so that edges stay clean against the plot. One reference, the
// caller's; null when the copy cannot be made.
cGZBuffer* ShrinkKeyedPicture(cGZBuffer& source, float share) {
    const int32_t w = source.Width(), h = source.Height();
    const int32_t nw = std::max(1, static_cast<int32_t>(std::lround(static_cast<float>(w) * share)));
    const int32_t nh = std::max(1, static_cast<int32_t>(std::lround(static_cast<float>(h) * share)));
    cGZBuffer* out = GZCreateScreenBuffer(nw, nh);
    // No reference is held yet here; the later failures have to release the new buffer, and the
    // second also unlocks the source.
    if (out == nullptr) return nullptr;
    uint32_t key = 0, flags = 0;
    source.GetBlitParams(key, flags);
    const uint32_t outKey = GZTransparentColor();
    if (!source.Lock(cGZBuffer::kLockPixelAccess)) {
        out->Release();
        return nullptr;
    }
    if (!out->Lock(cGZBuffer::kLockPixelAccess)) {
        source.Unlock(cGZBuffer::kLockPixelAccess);
        out->Release();
        return nullptr;
    }
    const uint16_t* from = source.GetBits();
    uint16_t* to = out->GetBits();
    // The pitch is in bytes and the pixels are 16-bit, so rows are stepped by half of it.
    const int32_t fromPitch = source.GetPitch() / 2, toPitch = out->GetPitch() / 2;
    for (int32_t y = 0; y < nh; ++y) {
        // The source rows are shared out without gaps or overlap: 5 rows into 3 become 0 to 1, 1
        // to 3 and 3 to 5, each end excluded. The max keeps at least one row for each new pixel.
        const int32_t y0 = y * h / nh, y1 = std::max(y0 + 1, (y + 1) * h / nh);
        for (int32_t x = 0; x < nw; ++x) {
            const int32_t x0 = x * w / nw, x1 = std::max(x0 + 1, (x + 1) * w / nw);
            uint32_t red = 0, green = 0, blue = 0, drawn = 0;
            for (int32_t sy = y0; sy < y1; ++sy)
                for (int32_t sx = x0; sx < x1; ++sx) {
                    const uint16_t pixel = from[sy * fromPitch + sx];
                    // The key counts as see-through only when the source has blit flags set;
                    // otherwise a pixel of that value is ordinary colour.
                    if (flags != 0 && pixel == key) continue;
                    uint8_t r, g, b;
                    source.SplitColor(pixel, r, g, b);
                    red += r, green += g, blue += b, ++drawn;
                }
            const uint32_t area = static_cast<uint32_t>((y1 - y0) * (x1 - x0));
            // Of four covered pixels, two drawn ones give the key, while three give the average of
            // those three. With none drawn the first branch is taken, so the division by drawn
            // cannot be by zero.
            to[y * toPitch + x] = static_cast<uint16_t>(
                drawn * 2 <= area ? outKey
                                  : out->MakeColor(static_cast<uint8_t>(red / drawn), static_cast<uint8_t>(green / drawn),
                                                   static_cast<uint8_t>(blue / drawn)));
        }
    }
    out->Unlock(cGZBuffer::kLockPixelAccess);
    source.Unlock(cGZBuffer::kLockPixelAccess);
    out->SetColorKey(outKey);
    return out;
}

}  // namespace

int32_t cWinLotBtn::ClampOffset(int32_t value) { return std::clamp(value, -kLargestOffset, kLargestOffset); }

// One share for both directions keeps the proportions. A picture twice as wide as the square and
// within its height gives 0.5; one that fits gives 1, so pictures are not enlarged.
float cWinLotBtn::FitShare(int32_t width, int32_t height) {
    if (width <= kSquareWidth && height <= kSquareHeight) return 1.0f;
    return std::min(static_cast<float>(kSquareWidth) / static_cast<float>(std::max(1, width)),
                    static_cast<float>(kSquareHeight) / static_cast<float>(std::max(1, height)));
}

void cWinLotBtn::FitToSquare() {
    cGZBuffer* house = mLot.thumbnail;
    if (house == nullptr) return;
    int32_t w = house->Width(), h = house->Height();
    // With two pictures it is their composed size that has to fit, not the house's alone. The
    // sizes go in by value, so w and h can also receive the result.
    if (cGZBuffer* second = mLot.secondThumbnail)
        OverlaySize(w, h, second->Width(), second->Height(), mLot.thumbValues[3], mLot.thumbValues[4], w, h);
    const float share = FitShare(w, h);
    if (share >= 1.0f) return;
    for (cGZBuffer** picture : {&mLot.thumbnail, &mLot.secondThumbnail}) {
        if (*picture == nullptr) continue;
        cGZBuffer* shrunk = ShrinkKeyedPicture(**picture, share);
        // A picture that cannot be shrunk stays as it is, and mLot keeps its reference to it.
        if (shrunk == nullptr) continue;
        (*picture)->Release();
        *picture = shrunk;
    }
    // The values place the lot's point in the picture: they shrink with it.
    if (mLot.thumbValues[0] != LotInfo::kNoThumbValue)
        for (int32_t& v : mLot.thumbValues) v = static_cast<int32_t>(std::lround(static_cast<float>(v) * share));
}

// The size that holds both pictures when the second is moved by (dx, dy) against the first. With W
// = 100 and w = 40, an offset of 80 needs 120, the second picture's right edge; an offset of -10
// needs 110, because the first picture moves right by 10 instead. SetLot places the pictures by
// the same rule, so the two must change together.
void cWinLotBtn::OverlaySize(int32_t W, int32_t H, int32_t w, int32_t h, int32_t dx, int32_t dy, int32_t& outW,
                             int32_t& outH) {
    dx = ClampOffset(dx);
    dy = ClampOffset(dy);
    outW = dx < 0 ? std::max(W - dx, w) : std::max(w + dx, W);
    outH = dy < 0 ? std::max(H - dy, h) : std::max(h + dy, H);
}

bool cWinLotBtn::SetLot(int32_t lot) {
    LotInfo info;
    // Read into a separate record first: on failure the button keeps its old lot and pictures.
    if (!ReadLotInfo(lot, info, true)) return false;
    // The normal strip has to be back in place before the pictures are replaced; otherwise a later
    // end of the highlight would bring back the old lot's strip.
    SetHighlight(false);
    mLot.ReleaseImages();
    mLot.thumbnail = info.thumbnail;
    mLot.secondThumbnail = info.secondThumbnail;
    // Both pictures now belong to mLot; clearing the pointers leaves them a single holder.
    info.thumbnail = info.secondThumbnail = nullptr;
    mLot.hasHouse = info.hasHouse;
    mLot.objectCount = info.objectCount;
    mLot.personCount = info.personCount;
    mLot.value = info.value;
    mLot.unreadable = info.unreadable;
    mLot.residentFamily = info.residentFamily;
    mLot.family = info.family;
    mLot.lot = info.lot != 0 ? info.lot : lot;
    std::copy(std::begin(info.thumbValues), std::end(info.thumbValues), std::begin(mLot.thumbValues));
    std::copy(std::begin(info.position), std::end(info.position), std::begin(mLot.position));
    FitToSquare();

    cGZBuffer* house = mLot.thumbnail;
    cGZBuffer* second = mLot.secondThumbnail;
    mbHasOverlay = false;
    if (house != nullptr && second != nullptr) {
        // Read after FitToSquare, so the offsets are at the same scale as the pictures.
        const int32_t dx = ClampOffset(mLot.thumbValues[3]);
        const int32_t dy = ClampOffset(mLot.thumbValues[4]);
        int32_t cw = 0, ch = 0;
        OverlaySize(house->Width(), house->Height(), second->Width(), second->Height(), dx, dy, cw, ch);
        cGZBuffer* image = GZCreateScreenBuffer(cw * 2, ch);
        const uint32_t key = GZTransparentColor();
        if (image != nullptr && image->Lock(cGZBuffer::kLockBlit)) {
            image->Clear(key);
            const cRZRect hs{0, 0, house->Width(), house->Height()};
            // A negative offset moves the house and a positive one the second picture, so neither
            // is drawn at a negative place. For dx = -10 the house starts at 10 and the second
            // picture at 0.
            const int32_t hx = std::max(0, -dx), hy = std::max(0, -dy);
            for (int32_t column = 0; column < 2; ++column)
                image->Blit(*house, hs, {column * cw + hx, hy, column * cw + hx + hs.right, hy + hs.bottom});
            const cRZRect ss{0, 0, second->Width(), second->Height()};
            const int32_t sx = std::max(0, dx), sy = std::max(0, dy);
            // Drawn into column 0 only; this is the whole difference between the two looks.
            image->Blit(*second, ss, {sx, sy, sx + ss.right, sy + ss.bottom});
            image->Unlock(cGZBuffer::kLockBlit);
            image->SetColorKey(key);
            mbHasOverlay = true;
            SetImageStrip(image, 2, 1);
        }
        // The local reference is given up whether or not the strip could be composed.
        if (image != nullptr) image->Release();
    }
    // Also the way out when composing failed: the house alone serves as a strip of one column.
    if (!mbHasOverlay && house != nullptr) SetImageStrip(house, 1, 1);
    // Without a picture the button is its plot's clickable middle.
    if (house == nullptr) {
        SetImageStrip(nullptr, 1, 1);
        SetArea(0, 0, kPlotWidth, kPlotHeight);
    }
    return true;
}

bool cWinLotBtn::Refresh() {
    if (!SetLot(mLot.lot)) return false;
    // SetLot can change the picture's size and its point, so the button is placed again from the
    // saved point.
    PlaceAt(mnSavedX, mnSavedY);
    RefreshPopup();
    return true;
}

void cWinLotBtn::RefreshPopup() {
    // Only the popup showing this lot is composed again: one showing
    // another lot stays with the lot under the pointer.
    cWinLotPopup* popup = cWinLotPopup::Shared();
    if (popup == nullptr || popup->ShownLot() != &mLot) return;
    popup->ShowLot(&mLot, &mLook, mpNeighborhood, true);
    // Composed again, the popup may be taller or shorter: the tip of the lot
    // under the pointer is placed anew over it.
    cGZWinMgrW95* mgr = GZWinMgr();
    if (mgr != nullptr && mgr->GetCurrentToolTip() == popup) RefreshToolTipUnderPointer();
}

// Without values from the picture the button is centred on the point. With them, the lot's point
// within the picture is laid on (x, y), and the point is saved for Refresh.
void cWinLotBtn::PlaceAt(int32_t x, int32_t y) {
    const int32_t w = Width(), h = Height();
    if (mLot.thumbValues[0] == LotInfo::kNoThumbValue) {
        SetArea(x - w / 2, y - h / 2, x - w / 2 + w, y - h / 2 + h);
        return;
    }
    mnSavedX = x;
    mnSavedY = y;
    const int32_t left = x - mLot.thumbValues[0];
    // For x = 200, y = 150 and the values 30, 40 and 10, the button's corner is at (170, 96).
    const int32_t top = y - mLot.thumbValues[1] - mLot.thumbValues[2] - 4;
    SetArea(left, top, left + w, top + h);
}

void cWinLotBtn::SetBulldozeLook(int32_t look) {
    mnBulldozeLook = look;
    if (look == 0) SetSounds("UI_Nhood_rollover", "UI_Nhood_click", nullptr, nullptr);
}

bool cWinLotBtn::Init() {
    // A repeated Init goes to the base alone, so the look and the sounds are not set again.
    if (TestFlag(kGZWinInitialised)) return cGZWinBtn::Init();
    cGZWinBtn::Init();
    // The flag pairs each Acquire with one Drop in Shutdown.
    if (!mbHoldsPopup) mbHoldsPopup = cWinLotPopup::Acquire() != nullptr;
    SetFlag(kGZWinHasToolTip, true);
    SetBulldozeLook(0);
    return true;
}

bool cWinLotBtn::Shutdown() {
    if (mpNormalImage) {
        mpNormalImage->Release();
        mpNormalImage = nullptr;
    }
    if (mbHoldsPopup) {
        // The popup holds a pointer into this button, so it has to let go of the lot before the
        // button goes. A popup showing another lot is left alone.
        if (cWinLotPopup* popup = cWinLotPopup::Shared(); popup && popup->ShownLot() == &mLot)
            popup->ShowLot(nullptr, nullptr, nullptr, false);
        cWinLotPopup::Drop();
        mbHoldsPopup = false;
    }
    return cGZWinBtn::Shutdown();
}

cGZWin* cWinLotBtn::CreateToolTip() {
    cWinLotPopup* popup = cWinLotPopup::Shared();
    if (popup == nullptr) {
        SetToolTipText(cRZString("Internal Error: sPopup is NULL!"));
        return cGZWinBtn::CreateToolTip();
    }
    popup->LeaveScreen();
    // The popup is shared, so the tool tip goes out with a reference of its own, and the end of
    // the tip does not use up the buttons' hold on the popup.
    popup->AddRef();
    popup->ShowLot(&mLot, &mLook, mpNeighborhood, false);
    return popup;
}

// The popup can be either a tool tip or the attached window, but not both at once: here it is
// taken from the tip, filled with this lot and put into the button's parent before the base shows
// it.
void cWinLotBtn::ShowAttachedWin(bool show) {
    cGZWinMgrW95* mgr = GZWinMgr();
    cGZWin* attached = mgr ? mgr->GetAttachedWin() : nullptr;
    cWinLotPopup* popup = cWinLotPopup::Shared();
    if (show && attached != nullptr && attached == popup && GetParent() != nullptr && TestFlag(kGZWinVisible)) {
        // The tool tip of the lot under the pointer gives the popup up.
        if (mgr->GetCurrentToolTip() == popup) mgr->HideToolTip();
        popup->ShowLot(&mLot, &mLook, mpNeighborhood, false);
        popup->JoinScreen(*GetParent());
    }
    cGZWinBtn::ShowAttachedWin(show);
    // An attached window implies a manager, so mgr needs no further test below this line.
    if (!show || attached == nullptr || attached == this || !attached->TestFlag(kGZWinVisible)) return;
    const cRZRect area = attached->GetArea();
    // Moved after the base call, so the drop is added to the place the window has by then.
    attached->SetArea(area.left, area.top + kAttachedDrop, area.right, area.bottom + kAttachedDrop);
    if (cRZCursorManager* cursors = mgr->GetCursorManager()) attached->SetCursor(cursors->GetCursor(kAttachedCursor));
}

void cWinLotBtn::GetToolTipPos(cGZWin* tooltip, bool atCursor, int32_t& x, int32_t& y) {
    // Only the shared popup is placed over the button; a plain text tip, such as the one for a
    // missing popup, goes where the base puts it.
    if (tooltip == nullptr || tooltip != cWinLotPopup::Shared()) {
        cGZWinBtn::GetToolTipPos(tooltip, atCursor, x, y);
        return;
    }
    cWinLotPopup::PlaceOver(GetScreenArea(), tooltip->Height(), x, y);
}

void cWinLotBtn::SetPointerInside(bool inside) {
    cGZWinBtn::SetPointerInside(inside);
    const uint32_t now = platform::TimeMs();
    // The signed difference stays right when the millisecond count wraps: with an end at 5 and now
    // at 0xFFFFFFFE it is -7, so the fade is still running.
    const bool running = static_cast<int32_t>(now - static_cast<uint32_t>(mLook.GetEndTick())) < 0;
    // A fade turned round midway goes on from what is on the screen. If the new look had reached
    // 0.3, the old one still had 0.7, and that is where its return starts.
    const float start = mbHasOverlay && running ? 1.0f - mLook.GetValue(now) : 0.0f;
    mLook.Init(start, 1.0f, kLookMs, static_cast<int32_t>(now));
}

bool cWinLotBtn::SetImageStrip(cGZBuffer* strip, int32_t columns, int32_t rows) {
    // A new strip of two columns has to take in the background again at its next draw; strips of
    // other shapes are not merged.
    mbBackgroundMerged = columns != 2;
    return cGZWinBtn::SetImageStrip(strip, columns, rows);
}

namespace {

// A 16-bit buffer's pixels locked for access, unlocked when it goes.
class LotBtnPixels {
public:
    // The lock is kept only for a buffer with pixels of 16 bits; otherwise it is given back at
    // once and Ok is false. The buffer has to outlive the object only while the lock is held.
    explicit LotBtnPixels(cGZBuffer& buffer) : mBuffer(buffer), mbLocked(buffer.Lock(64)) {
        if (mbLocked && (!buffer.GetBits() || buffer.GetPixelFormat().bits != 16)) Unlock();
    }
    ~LotBtnPixels() { Unlock(); }
    LotBtnPixels(const LotBtnPixels&) = delete;
    LotBtnPixels& operator=(const LotBtnPixels&) = delete;
    bool Ok() const { return mbLocked; }
    uint16_t* Row(int32_t y) const { return mBuffer.GetBits() + y * (mBuffer.GetPitch() / 2); }

private:
    void Unlock() {
        if (mbLocked) mBuffer.Unlock(64);
        mbLocked = false;
    }
    cGZBuffer& mBuffer;
    bool mbLocked;
};

// Whether a cell at (sourceX, sourceY) of column 0, `cell` wide and high,
// and its twin in column 1 lie inside the strip and the cell on the screen.
bool LotBtnCellFits(const cGZBuffer& screen, const cGZBuffer& strip, const cRZRect& cell, int32_t sourceX,
                    int32_t sourceY, int32_t columnWidth) {
    const int32_t w = cell.right - cell.left, h = cell.bottom - cell.top;
    return w > 0 && h > 0 && sourceX >= 0 && sourceY >= 0 && cell.left >= 0 && cell.top >= 0 &&
           cell.right <= screen.Width() && cell.bottom <= screen.Height() && sourceX + w <= columnWidth &&
           2 * columnWidth <= strip.Width() && sourceY + h <= strip.Height();
}

uint16_t LotBtnKey(const cGZBuffer& strip) {
    uint32_t key = 0, flags = 0;
    strip.GetBlitParams(key, flags);
    return static_cast<uint16_t>(key);
}

}  // namespace

// A pixel see-through in one column and drawn in the other takes the screen's pixel, so drawing
// either column wipes out the other. Without this the second picture would stay on the screen when
// column 1 is drawn over column 0. Pixels see-through in both stay the key. It writes into the
// strip itself.
bool cWinLotBtn::MergeBackground(cGZBuffer& screen, cGZBuffer& strip, const cRZRect& cell, int32_t sourceX,
                                 int32_t sourceY, int32_t columnWidth) {
    if (!LotBtnCellFits(screen, strip, cell, sourceX, sourceY, columnWidth)) return false;
    LotBtnPixels under(screen), image(strip);
    if (!under.Ok() || !image.Ok()) return false;
    const uint16_t key = LotBtnKey(strip);
    for (int32_t y = 0; y < cell.bottom - cell.top; ++y) {
        const uint16_t* screenRow = under.Row(cell.top + y) + cell.left;
        uint16_t* resting = image.Row(sourceY + y) + sourceX;
        uint16_t* lit = resting + columnWidth;
        for (int32_t x = 0; x < cell.right - cell.left; ++x) {
            if (resting[x] == key && lit[x] != key) resting[x] = screenRow[x];
            else if (lit[x] == key && resting[x] != key) lit[x] = screenRow[x];
        }
    }
    return true;
}

// Paints a mix of both columns straight onto the screen; top picks the column that weight favours.
// Once MergeBackground has filled the strip, only pixels see-through in both columns are read from
// the screen, so a blend does not build on the frame before it.
bool cWinLotBtn::BlendColumns(cGZBuffer& screen, cGZBuffer& strip, const cRZRect& cell, int32_t sourceX,
                              int32_t sourceY, int32_t columnWidth, int32_t top, int32_t weight) {
    if (!LotBtnCellFits(screen, strip, cell, sourceX, sourceY, columnWidth)) return false;
    LotBtnPixels under(screen), image(strip);
    if (!under.Ok() || !image.Ok()) return false;
    const uint16_t key = LotBtnKey(strip);
    weight = std::clamp(weight, 0, 255);
    const int32_t overX = sourceX + (top == 0 ? 0 : columnWidth);
    const int32_t belowX = sourceX + (top == 0 ? columnWidth : 0);
    for (int32_t y = 0; y < cell.bottom - cell.top; ++y) {
        uint16_t* screenRow = under.Row(cell.top + y) + cell.left;
        const uint16_t* over = image.Row(sourceY + y) + overX;
        const uint16_t* below = image.Row(sourceY + y) + belowX;
        for (int32_t x = 0; x < cell.right - cell.left; ++x) {
            // A transparent look shows the screen in its place.
            const uint16_t a = over[x] == key ? screenRow[x] : over[x];
            const uint16_t b = below[x] == key ? screenRow[x] : below[x];
            uint8_t ar, ag, ab, br, bg, bb;
            strip.SplitColor(a, ar, ag, ab);
            strip.SplitColor(b, br, bg, bb);
            const auto mix = [weight](uint8_t high, uint8_t low) {
                // The difference is taken as signed, since the upper colour may be the darker one.
                // For high = 200, low = 100 and weight = 128 the result is 150; a weight of 0
                // gives low.
                return static_cast<uint8_t>(low + ((static_cast<int32_t>(high) - low) * weight + 127) / 255);
            };
            screenRow[x] = static_cast<uint16_t>(screen.MakeColor(mix(ar, br), mix(ag, bg), mix(ab, bb)));
        }
    }
    return true;
}

bool cWinLotBtn::DrawFrame() {
    cGZBuffer* screen = GetDrawBuffer();
    cGZBuffer* strip = GetImageStrip();
    if (!screen || !strip || GetColumns() != 2 || GetRows() != 1) return cGZWinBtn::DrawFrame();
    const cRZRect& area = GetBufferArea();
    const int32_t fw = GetCell().right - GetCell().left, fh = GetCell().bottom - GetCell().top;
    // The part of the frame that is inside both the button's buffer area and the screen. With
    // area.left = -10 the cell starts at 0 and sourceX is 10, so picture and screen stay aligned.
    const cRZRect cell{std::max({area.left, 0}), std::max({area.top, 0}),
                       std::min({area.left + fw, area.right, screen->Width()}),
                       std::min({area.top + fh, area.bottom, screen->Height()})};
    if (cell.right <= cell.left || cell.bottom <= cell.top) return true;
    const int32_t sourceX = cell.left - area.left, sourceY = cell.top - area.top;
    // Has to come before anything is painted below, while the screen still holds what lies under
    // the button. If it fails, the next draw tries again.
    if (!mbBackgroundMerged) mbBackgroundMerged = MergeBackground(*screen, *strip, cell, sourceX, sourceY, fw);

    const uint32_t now = platform::TimeMs();
    const bool inactive = mpNeighborhood && !mpNeighborhood->IsLotActive(*this);
    const bool running = static_cast<int32_t>(now - static_cast<uint32_t>(mLook.GetEndTick())) < 0;
    if (mbHasOverlay && !inactive && running) {
        const auto weight = static_cast<int32_t>(std::lround(mLook.GetValue(now) * 255.0f));
        // The frame column is the look being faded in. A blend that cannot be made falls through
        // to the plain draw.
        if (BlendColumns(*screen, *strip, cell, sourceX, sourceY, fw, GetFrameColumn(), weight)) {
            // Asks for the next draw, which carries the fade on; once the end tick is reached the
            // plain column is drawn and the requests stop.
            Invalidate();
            return true;
        }
    }
    // An inactive lot keeps its resting look under the pointer.
    const int32_t column = inactive && GetFrameColumn() == 1 ? 0 : GetFrameColumn();
    const cRZRect source{column * fw, 0, column * fw + fw, fh};
    return screen->Blit(*strip, source, {area.left, area.top, area.left + fw, area.top + fh}, &area);
}

// Works on a clone, so the strip passed in keeps its pixels for the end of the highlight. Null
// when the copy cannot be made or its pixels cannot be reached.
cGZBuffer* cWinLotBtn::MakeHighlight(cGZBuffer& image) {
    cGZBuffer* copy = image.Clone();
    if (!copy) return nullptr;
    copy->AddRef();
    LotBtnPixels pixels(*copy);
    if (!pixels.Ok()) {
        copy->Release();
        return nullptr;
    }
    // The key comes from the original strip, and pixels of that value stay see-through in the
    // copy.
    const uint16_t key = LotBtnKey(image);
    const auto yellow = static_cast<uint16_t>(copy->MakeColor(242, 255, 29));
    const int32_t w = copy->Width();
    for (int32_t y = 0; y < copy->Height(); ++y) {
        uint16_t* row = pixels.Row(y);
        for (int32_t x = 0; x < w; ++x) {
            if (row[x] != key) {
                uint8_t r, g, b;
                copy->SplitColor(row[x], r, g, b);
                const uint32_t lit = tova::AdjustLuma(static_cast<uint32_t>(r) << 16 | g << 8 | b, 1.0f, 0.09f);
                row[x] = static_cast<uint16_t>(copy->MakeColor(static_cast<uint8_t>(lit >> 16),
                                                               static_cast<uint8_t>(lit >> 8),
                                                               static_cast<uint8_t>(lit)));
                continue;
            }
            // The picture's edge: both neighbours of a see-through pixel.
            if (x + 1 < w && row[x + 1] != key) row[x + 1] = yellow;
            if (x > 0 && row[x - 1] != key) row[x - 1] = yellow;
        }
    }
    return copy;
}

void cWinLotBtn::SetHighlight(bool on) {
    if (on == IsHighlighted()) return;
    if (!on) {
        // The reference taken when the highlight began is released only after the strip is set
        // again, so the picture lives through the change.
        cGZBuffer* normal = mpNormalImage;
        mpNormalImage = nullptr;
        SetImageStrip(normal, mnNormalColumns, 1);
        normal->Release();
        Invalidate();
        return;
    }
    cGZBuffer* image = GetImageStrip();
    // A button without a strip, or a copy that fails, leaves the highlight off without a word to
    // the caller.
    if (!image) return;
    cGZBuffer* copy = MakeHighlight(*image);
    if (!copy) return;
    // Held before the copy replaces it, because the change of strip could otherwise drop the last
    // reference to the normal picture.
    image->AddRef();
    mpNormalImage = image;
    mnNormalColumns = GetColumns();
    SetImageStrip(copy, mnNormalColumns, 1);
    copy->Release();
    Invalidate();
}
