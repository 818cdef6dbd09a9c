/*
 * Lays out, shows and runs a radial menu of labels and buttons around a centre point. Place
 * positions everything through Layout, keeps the menu inside the root window, then passes the
 * cursor position to PointerAt, as the mouse handlers do while the menu is open. ItemAtPoint turns
 * a point into an item index, the highlight follows it, and ChooseAt passes it to SetHighlight,
 * which tells the owner and may end the menu. Layout has to run before hit testing or drawing,
 * since both use the rectangles, slot count and centre offsets it stores.
 */
#include "ui/controls/cGZPieMenu.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "platform/HostWindow.h"
#include "simulation/SoundPlayer.h"
#include "ui/GZHostWindow.h"
#include "ui/GZMessageTypes.h"
#include "ui/cGZWinMgrW95.h"
#include "ui/controls/ControlFonts.h"
#include "ui/controls/cGZWinBtn.h"
#include "ui/controls/cIGZWinCtrlMgr.h"
#include "ui/graphics/cGZBuffer.h"
#include "ui/graphics/cIGZFont.h"
#include "ui/graphics/cIGZFontSys.h"

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr int32_t kDefaultDeadRadius = 8;
constexpr int32_t kBoxGrowth = 4;
constexpr int32_t kLabelPadding = 3;

// Wraps any whole number of eighth turns into 0 to 7. The + 8 is needed because % keeps the sign:
// -1 stays -1 and only then becomes 7.
int32_t Eighth(int32_t value) { return ((value % 8) + 8) % 8; }

// std::fmod keeps the sign of its argument, so a negative remainder is moved up by one turn: -pi/2
// comes back as 3 pi/2.
float IntoFullTurn(float angle) {
    angle = std::fmod(angle, 2 * kPi);
    return angle < 0 ? angle + 2 * kPi : angle;
}

// Grows the box until it also covers the given edges. It never shrinks, so Layout can join the
// parts in any order.
void Join(cRZRect& box, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    box.left = std::min(box.left, left);
    box.top = std::min(box.top, top);
    box.right = std::max(box.right, right);
    box.bottom = std::max(box.bottom, bottom);
}

}  // namespace

// --- drawing helpers -------------------------------------------------------------

void cGZPieMenu::DrawLabelBox(uint32_t colour, int32_t x, int32_t y, int32_t width, int32_t height) {
    cGZBuffer* buffer = GetDrawBuffer();
    if (!buffer) return;
    // The fill is inset by 2 pixels so that both bevel lines still fall inside the given width and
    // height: a 40 by 20 box at 0, 0 is filled from 2, 2 to 38, 18.
    const cRZRect* clip = &mBufferArea;
    const int32_t l = x + 2, t = y + 2, r = x + width - 2, b = y + height - 2;
    buffer->FillRect4(colour, l, t, r, b, clip);
    // Two bevel steps: a line 1 pixel outside the box shortened by 1 at its
    // ends, a line 2 pixels outside shortened by 3.
    uint8_t red, green, blue;
    buffer->SplitColor(colour, red, green, blue);
    const uint32_t inner = buffer->MakeColor(red / 2, green / 2, blue / 2);
    const uint32_t outer = buffer->MakeColor(red / 4, green / 4, blue / 4);
    const struct {
        int32_t out, cut;
        uint32_t colour;
    } steps[] = {{1, 1, inner}, {2, 3, outer}};
    // Each step draws its top, bottom, left and right line. For the 40 by 20 box the inner top
    // line runs from x 2 to 38 at y 1, the outer one from 3 to 37 at y 0, so the corners stay open
    // and look rounded.
    for (const auto& s : steps) {
        buffer->FillRect4(s.colour, l + s.cut - s.out, t - s.out, r - s.cut + s.out, t - s.out + 1, clip);
        buffer->FillRect4(s.colour, l + s.cut - s.out, b + s.out - 1, r - s.cut + s.out, b + s.out, clip);
        buffer->FillRect4(s.colour, l - s.out, t + s.cut - s.out, l - s.out + 1, b - s.cut + s.out, clip);
        buffer->FillRect4(s.colour, r + s.out - 1, t + s.cut - s.out, r + s.out, b - s.cut + s.out, clip);
    }
}

void cGZPieMenu::DrawLabel(const char* text, int32_t length, cIGZFont* font, uint32_t textColour,
                           uint32_t boxColour, int32_t x, int32_t y, int32_t width, int32_t height) {
    DrawLabelBox(boxColour, x, y, width, height);
    cGZBuffer* buffer = GetDrawBuffer();
    if (!buffer || !font) return;
    // A font set through SetFont belongs to someone else, so its colour is put back after the text
    // is drawn.
    const uint32_t saved = font->GetColor();
    font->SetColor(textColour);
    font->DrawText(*buffer, x + kLabelPadding, y + kLabelPadding, text, length, &mBufferArea, -1, -1);
    font->SetColor(saved);
}

// --- items ---------------------------------------------------------------------

void cGZPieMenu::ClearItems() {
    // Item buttons already placed on the root window are not detached here. RemoveItemButtons
    // finds them through this list, so it has to run before the list is emptied.
    mItems.clear();
    mnHighlight = -1;
}

// The order of adding gives the index, and Layout derives the direction from the index. Only the
// button's pointer is kept, so the button has to outlive its entry.
void cGZPieMenu::AddItem(const std::string& name, cGZWinBtn* button) {
    if (button) button->mnToggleKind = 3;
    Item item;
    item.name = name;
    item.button = button;
    mItems.push_back(item);
}

// A hidden item keeps its slot and its space in the layout, so the others don't move; it just
// can't be hit or drawn as a label. Its button is enabled or disabled to match at the next Place.
// An index out of range is ignored.
void cGZPieMenu::SetItemVisible(int32_t index, bool visible) {
    if (index >= 0 && index < GetItemCount()) mItems[static_cast<size_t>(index)].visible = visible;
}

int32_t cGZPieMenu::GetHighlightCentreX() const {
    if (mnHighlight < 0 || mnHighlight >= GetItemCount()) return 0;
    const Item& item = mItems[static_cast<size_t>(mnHighlight)];
    return item.x + item.width / 2;
}

int32_t cGZPieMenu::GetHighlightCentreY() const {
    if (mnHighlight < 0 || mnHighlight >= GetItemCount()) return 0;
    const Item& item = mItems[static_cast<size_t>(mnHighlight)];
    return item.y + item.height / 2;
}

// --- pictures and font ------------------------------------------------------------

void cGZPieMenu::SetCentrePicture(cGZBuffer* picture, bool owned) {
    // Setting the same picture again may only change who owns it; releasing it first would leave
    // the menu with a picture it had just given up.
    if (picture == mpPicture) {
        mbPictureOwned = owned;
        return;
    }
    if (mpPicture && mbPictureOwned) mpPicture->Release();
    mpPicture = picture;
    mbPictureOwned = owned;
    Invalidate();
}

void cGZPieMenu::SetSecondPicture(cGZBuffer* picture, bool owned) {
    if (picture == mpSecondPicture) {
        mbSecondOwned = owned;
        return;
    }
    if (mpSecondPicture && mbSecondOwned) mpSecondPicture->Release();
    mpSecondPicture = picture;
    mbSecondOwned = owned;
}

void cGZPieMenu::ReleaseFont() {
    // Only a font made by CreateFont goes back; one given through SetFont is simply forgotten.
    if (mbFontOwned) ReleaseControlFont(mpFont);
    mpFont = nullptr;
    mbFontOwned = false;
}

void cGZPieMenu::SetFont(cIGZFont* font) {
    // The labels keep their measured sizes until the next Layout; this only swaps the font and
    // asks for a redraw.
    if (font == mpFont) return;
    ReleaseFont();
    mpFont = font;
    Invalidate();
}

bool cGZPieMenu::CreateFont(int32_t face, int32_t size, uint32_t flags) {
    cIGZFontSys* fonts = GZGetFontSys();
    cIGZFont* font = fonts ? fonts->GetFont({face, size, flags, 0}) : nullptr;
    // The new font is fetched before the old one is released, so a failure leaves the menu with
    // the font it had.
    if (!font) return false;
    ReleaseFont();
    mpFont = font;
    mbFontOwned = true;
    return true;
}

// --- layout --------------------------------------------------------------------

void cGZPieMenu::Layout() {
    // Up to the final shift, all coordinates here are relative to the menu's centre, with y
    // growing downwards.
    const int32_t pw = mpPicture ? mpPicture->Width() : 0, ph = mpPicture ? mpPicture->Height() : 0;
    mPictureRect = {-pw / 2, -ph / 2, pw, ph};
    // A dead radius of 0 means not chosen yet. It becomes half the picture's longer side, so 40 by
    // 30 gives 20, and that value then stays for later layouts.
    if (mnDeadRadius == 0) mnDeadRadius = mpPicture ? std::max(1, std::max(pw, ph) / 2) : kDefaultDeadRadius;
    // Writing -pw / 2 + pw instead of pw / 2 keeps the full size of odd pictures: a width of 5
    // spans -2 to 3.
    cRZRect box{-pw / 2 - mnMargin, -ph / 2 - mnMargin, -pw / 2 + pw + mnMargin, -ph / 2 + ph + mnMargin};
    const char* title = mTitle.c_str();
    if (*title && mpFont) {
        const cIGZFont::Extent extent = mpFont->MeasureText(title, static_cast<int32_t>(std::strlen(title)));
        // The 6 extra pixels are the label padding of 3 on both sides, which DrawLabel uses again
        // to place the text.
        const int32_t w = extent.width + 6, h = extent.height + 6;
        mTitleRect = {-w / 2, -h / 2, w, h};
        Join(box, -w / 2, -h / 2, -w / 2 + w, -h / 2 + h);
    } else {
        mTitleRect = {};
    }

    const int32_t count = GetItemCount();
    // The slot count is rounded up to 2, 4 or 8 so that the slots fall on whole eighths of a turn.
    // Three items get 4 slots and sit at directions 0, 2 and 4 (up, right, down), leaving the left
    // one empty.
    mnSlots = count == 0 ? 1 : count <= 2 ? 2 : count <= 4 ? 4 : 8;
    const int32_t rotation = Eighth(mnRotation);
    auto direction = [&](int32_t m) { return Eighth(m * 8 / mnSlots + rotation); };
    auto itemInDirection = [&](int32_t q) {
        for (int32_t j = 0; j < std::min(count, mnSlots); ++j)
            if (direction(j) == q) return j;
        return -1;
    };
    const int32_t a = mnAxisDistance, d = mnDiagonalDistance;
    for (int32_t m = 0; m < count; ++m) {
        Item& item = mItems[static_cast<size_t>(m)];
        if (item.button) {
            item.width = item.button->Width();
            item.height = item.button->Height();
        } else {
            const cIGZFont::Extent extent =
                mpFont ? mpFont->MeasureText(item.name.c_str(), static_cast<int32_t>(item.name.size()))
                       : cIGZFont::Extent{};
            item.width = extent.width + 2 * kLabelPadding;
            item.height = extent.height + 2 * kLabelPadding;
        }
        const int32_t w = item.width, h = item.height;
        if (m < mnSlots) {
            const int32_t q = direction(m);
            item.angle = IntoFullTurn((2 - q) * kPi / 4);
            // Indexed by direction, 0 being up and counting clockwise. On the axes the near edge
            // of the item lies a pixels from the centre and the item is centred across the axis;
            // on the diagonals its near corner lies d pixels away both ways. Subtracting w or h on
            // the left and upper sides keeps that gap the same for items of any size.
            const int32_t xs[8] = {-w / 2, d, a, d, -w / 2, -d - w, -a - w, -d - w};
            const int32_t ys[8] = {-a - h, -d - h, -h / 2, d, a, d, -h / 2, -d - h};
            item.x = xs[q];
            item.y = ys[q];
        } else {
            // Further items stack: odd ones under the bottom column, even
            // ones above the top column.
            const int32_t k = m - mnSlots;
            const bool under = k % 2 == 1;
            const int32_t first = itemInDirection(under ? Eighth(rotation - 4) : rotation);
            const int32_t refIndex = k < 2 ? first : m - 2;
            item.x = -w / 2;
            if (refIndex < 0) {
                item.y = under ? a : -a - h;
            } else {
                const Item& ref = mItems[static_cast<size_t>(refIndex)];
                item.y = under ? ref.y + ref.height : ref.y - h;
            }
            item.angle = under ? kPi : 3 * kPi;
        }
        Join(box, item.x, item.y, item.x + w, item.y + h);
    }
    // The origin moves from the centre to the window's top left corner. The offsets remember where
    // the centre went, and ItemAtPoint and Draw use them to get back to it.
    box = {box.left - kBoxGrowth, box.top - kBoxGrowth, box.right + kBoxGrowth, box.bottom + kBoxGrowth};
    mnCentreOffsetX = -box.left;
    mnCentreOffsetY = -box.top;
    for (Item& item : mItems) {
        item.x += mnCentreOffsetX;
        item.y += mnCentreOffsetY;
    }
    mnWidth = box.right - box.left;
    mnHeight = box.bottom - box.top;
}

void cGZPieMenu::LayoutAndPlace() {
    // Measures again and moves the window so that the centre stays where it is on screen. Keeping
    // the menu inside the root and positioning the item buttons is done by Place alone.
    Layout();
    mnLeft = mnCentreX - mnCentreOffsetX;
    mnTop = mnCentreY - mnCentreOffsetY;
    SetArea(mnLeft, mnTop, mnLeft + mnWidth, mnTop + mnHeight);
}

int32_t cGZPieMenu::ItemAtPoint(int32_t x, int32_t y) {
    // Also updates the stored pointer distance and angle, which PointerAt and ChooseAt read
    // afterwards. With no items both keep their old values; closer than 1 pixel to the centre the
    // angle does, as it has no meaning there.
    if (mItems.empty()) return -1;
    const float dx = static_cast<float>(x - mnCentreOffsetX), dy = static_cast<float>(y - mnCentreOffsetY);
    mfPointerDistance = std::sqrt(dx * dx + dy * dy);
    if (mfPointerDistance < 1) return -1;
    // 0 straight up, growing clockwise.
    mfPointerAngle = IntoFullTurn(std::atan2(dx, -dy));
    // The rectangles are tried before the direction, so a point on an item counts even inside the
    // dead radius or beyond the outer one. Stacked items can be hit only this way, because the
    // direction test yields slot numbers.
    for (int32_t i = 0; i < GetItemCount(); ++i) {
        const Item& item = mItems[static_cast<size_t>(i)];
        if (item.visible && x >= item.x && x < item.x + item.width && y >= item.y && y < item.y + item.height)
            return i;
    }
    if (mfPointerDistance <= static_cast<float>(mnDeadRadius)) {
        mfPointerAngle = 0;
        return -1;
    }
    // An outer radius of 0 sets no limit: the direction alone then picks an item at any distance.
    if (mnOuterRadius != 0 && mfPointerDistance > static_cast<float>(mnOuterRadius)) return -1;
    // Measures the angle in slots from item 0 and rounds to the nearest. With 4 slots and no
    // rotation, a pointer to the right (pi/2) gives 1, item 1; at 350 degrees it gives 3.89,
    // rounded to 4 and wrapped to 0. The double modulo also handles the negative values a rotation
    // can cause.
    const float turn = (mfPointerAngle - static_cast<float>(mnRotation) * kPi / 4) *
                       static_cast<float>(mnSlots) / (2 * kPi);
    int32_t index = static_cast<int32_t>(std::floor(turn + 0.5f));
    index = ((index % mnSlots) + mnSlots) % mnSlots;
    // A slot may have no item, such as the fourth one with three items, or a hidden one; both
    // count as nothing.
    if (index >= GetItemCount() || !mItems[static_cast<size_t>(index)].visible) return -1;
    return index;
}

// --- reports and highlight --------------------------------------------------------

void cGZPieMenu::Report(intptr_t code, intptr_t b) {
    cGZWin* owner = GetOwner();
    cGZWinMgrW95* mgr = GZWinMgr();
    // The owner is checked with the window manager before each message, so one that is no longer a
    // known window is skipped.
    if (owner && mgr && mgr->IsWin(owner)) owner->DoMessage({kGZMsgCommand, code, b, 0});
}

void cGZPieMenu::PlayMenuSound(const char* name) const {
    if (mbSoundsOn) tova::PlayUISound(name);
}

void cGZPieMenu::SetHighlight(int32_t index, bool choose) {
    // -1 stays as no highlight; any other value is forced into the list, so -5 becomes 0 and 99
    // the last item. An empty list always gives -1.
    if (index != -1) index = GetItemCount() == 0 ? -1 : std::clamp(index, 0, GetItemCount() - 1);
    mnHighlight = index;
    const auto self = reinterpret_cast<intptr_t>(this);
    Report(kCodeHighlight, self);
    if (!choose) {
        Invalidate();
        return;
    }
    // The owner hears of the highlight first and of the choice second, and both come before the
    // menu ends, so it can still read the highlight and the items from the menu in the message.
    Report(index == -1 ? kCodeCancelled : kCodeChosen, self);
    if (mbCloseWhenChosen) EndWithHighlight();
}

// --- opening and closing --------------------------------------------------------

int32_t cGZPieMenu::ShowModal(int32_t x, int32_t y, bool releaseMode, bool closeWhenChosen) {
    Open(x, y, releaseMode, closeWhenChosen);
    // End only posts the result while the modal loop runs, so the capture and the item buttons are
    // released here, once the loop has returned.
    const int32_t result = RunModal();
    Close();
    return result;
}

void cGZPieMenu::Open(int32_t x, int32_t y, bool releaseMode, bool closeWhenChosen) {
    PlayMenuSound("UI_piemenu_appear");
    if (cGZWinMgrW95* mgr = GZWinMgr()) {
        // Another window's capture is released first, so that the mouse messages reach the menu
        // wherever the pointer is.
        if (cGZWin* holder = mgr->GetCapture(); holder && holder != this) mgr->ReleaseCapture(holder);
        mgr->SetCapture(this);
    }
    Place(x, y, releaseMode, closeWhenChosen);
    Report(kCodeHighlight, reinterpret_cast<intptr_t>(this));
}

int32_t cGZPieMenu::RunModal() {
    cGZWinMgrW95* mgr = GZWinMgr();
    // Without a window manager the result is the same -1 as for a menu left without a choice.
    if (!mgr) return -1;
    // Tells End to finish the loop with a message instead of closing the menu directly.
    mbInModal = true;
    const int32_t result = mgr->DoModal(mgr->GetRootWin(), this);
    mbInModal = false;
    return result;
}

void cGZPieMenu::Close() {
    // The capture is given up only if the menu still holds it, so another window's capture is left
    // alone.
    if (cGZWinMgrW95* mgr = GZWinMgr(); mgr && mgr->GetCapture() == this) mgr->ReleaseCapture(this);
    RemoveItemButtons();
}

void cGZPieMenu::Place(int32_t x, int32_t y, bool releaseMode, bool closeWhenChosen) {
    // The flags are reset before the layout because a menu object can be opened repeatedly. Layout
    // must come before the position, which depends on the centre offsets and size it computes.
    mnCentreX = x;
    mnCentreY = y;
    mbOpen = true;
    mbPointerMoved = false;
    mbPressChose = false;
    mbReleaseMode = releaseMode;
    mbCloseWhenChosen = closeWhenChosen;
    Layout();
    Show();
    cGZWinMgrW95* mgr = GZWinMgr();
    cGZWin* root = mgr ? mgr->GetRootWin() : nullptr;
    mnLeft = mnCentreX - mnCentreOffsetX;
    mnTop = mnCentreY - mnCentreOffsetY;
    if (root) {
        // Kept inside the root; the centre, and the pointer with it, follow.
        const int32_t left = std::clamp(mnLeft, 0, std::max(0, root->Width() - mnWidth));
        const int32_t top = std::clamp(mnTop, 0, std::max(0, root->Height() - mnHeight));
        if (left != mnLeft || top != mnTop) {
            mnCentreX += left - mnLeft;
            mnCentreY += top - mnTop;
            mnLeft = left;
            mnTop = top;
            if (platform::HostWindow* host = GZGetHostWindow()) host->WarpCursor(mnCentreX, mnCentreY);
            // Makes PointerAt read the real cursor position instead of message coordinates, which
            // may date from before the move, and keeps the first release from choosing.
            mbPointerMoved = true;
        }
    }
    SetArea(mnLeft, mnTop, mnLeft + mnWidth, mnTop + mnHeight);
    for (Item& item : mItems) {
        cGZWinBtn* button = item.button;
        if (!button) continue;
        // The buttons become children of the root, not of the menu, so their areas are the item
        // rectangles shifted by the menu's own position.
        button->SetArea(mnLeft + item.x, mnTop + item.y, mnLeft + item.x + item.width, mnTop + item.y + item.height);
        if (button->IsEnabled() != item.visible) button->SetEnabled(item.visible);
        button->SetAlwaysRedraw(true);
        if (root && button->GetParent() != root) root->AddChild(button);
    }
    // Cleared before PointerAt, so that an item already under the cursor counts as a change and is
    // highlighted and reported.
    mnHighlight = -1;
    if (mgr) {
        int32_t cx = 0, cy = 0;
        mgr->GetCursorPos(cx, cy);
        PointerAt(cx - mnLeft, cy - mnTop);
    }
}

void cGZPieMenu::RemoveItemButtons() {
    // The buttons live in the root window and would stay on screen after the menu has gone. Those
    // without a parent are skipped, so a second call does no harm.
    for (Item& item : mItems)
        if (item.button && item.button->GetParent()) item.button->GetParent()->RemoveChild(item.button);
    mbOpen = false;
}

void cGZPieMenu::End(int32_t result) {
    // Outside a modal loop the menu closes at once. Inside one the result is posted for the loop
    // to return, and ShowModal does the closing. The highlight is left as it is, so it can be read
    // after the end.
    if (!mbInModal) {
        Close();
    } else if (cGZWinMgrW95* mgr = GZWinMgr()) {
        mgr->PostWinMessage(kGZMsgEndModal, this, result);
    }
    mbOpen = false;
    mbPointerMoved = false;
    mbButtonDown = false;
    mbPressChose = false;
}

// --- cGZWin ------------------------------------------------------------------------

bool cGZPieMenu::Init() {
    const bool result = cGZWin::Init();
    // After a modal loop of its own the menu takes the capture back.
    SetFlag(kGZWinRecaptureAfterModal, true);
    // A colour of 0 counts as not set, so colours, font and picture given before Init are kept and
    // only the gaps are filled.
    if (!mnItemColour) mnItemColour = MakeColor(185, 185, 208);
    if (!mnHighlightColour) mnHighlightColour = MakeColor(0, 255, 255);
    if (!mnPressedColour) mnPressedColour = MakeColor(255, 255, 255);
    if (!mnFillColor) mnFillColor = MakeColor(118, 118, 118);
    if (!mpFont) CreateFont(1, 10, 0);
    // The default picture is passed as not owned, so the menu never releases it.
    if (!mpPicture) SetCentrePicture(GetWinCtrlMgr()->GetImage(cIGZWinCtrlMgr::kImagePieMenuCentre), false);
    return result;
}

bool cGZPieMenu::Shutdown() {
    // Setting null releases the pictures the menu owns and just forgets the others.
    SetCentrePicture(nullptr, false);
    SetSecondPicture(nullptr, false);
    ReleaseFont();
    return cGZWin::Shutdown();
}

bool cGZPieMenu::SetArea(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    // PointerAt and Place work from these copies of the position, so they are updated with each
    // change of the area.
    mnLeft = left;
    mnTop = top;
    return cGZWin::SetArea(left, top, right, bottom);
}

bool cGZPieMenu::OnChar(uint8_t ch) {
    Report(kCodeChar, ch);
    return cGZWin::OnChar(ch);
}

bool cGZPieMenu::OnKeyDown(uint32_t key, uint32_t) {
    constexpr uint32_t kEscape = 27;
    // Escape ends the menu even if it is set to stay open after a choice, and the cleared
    // highlight makes the result -1. Other keys are only passed to the owner.
    if (key == kEscape) {
        mnHighlight = -1;
        Report(kCodeCancelled, kEscape);
        EndWithHighlight();
    } else {
        Report(kCodeKey, static_cast<intptr_t>(key));
    }
    return true;
}

void cGZPieMenu::PointerAt(int32_t x, int32_t y) {
    if (mbPointerMoved) {
        // The pointer was moved with the menu: where it is now counts.
        if (cGZWinMgrW95* mgr = GZWinMgr()) {
            mgr->GetCursorPos(x, y);
            x -= mnLeft;
            y -= mnTop;
        }
    }
    const int32_t index = ItemAtPoint(x, y);
    // Buttons show the highlight through their state, 0 for the old one and 1 for the new; labels
    // get it from the redraw. The sound plays only on reaching an item, not on leaving one.
    if (index != mnHighlight) {
        if (mnHighlight >= 0 && mnHighlight < GetItemCount())
            if (cGZWinBtn* old = mItems[static_cast<size_t>(mnHighlight)].button) old->SetState(0);
        if (index >= 0)
            if (cGZWinBtn* now = mItems[static_cast<size_t>(index)].button) now->SetState(1);
        mnHighlight = index;
        if (index >= 0) PlayMenuSound("UI_piemenu_highlight");
        Report(kCodeHighlight, reinterpret_cast<intptr_t>(this));
        Invalidate();
    }
    // An item may reach beyond the outer radius, so distance alone doesn't cancel: the pointer
    // must be on no item as well. SetHighlight may end the menu here, which is why ChooseAt checks
    // mbOpen after this call.
    if (mbCancelOutside && mnOuterRadius != 0 && index == -1 &&
        mfPointerDistance > static_cast<float>(mnOuterRadius)) {
        SetHighlight(-1, true);
    }
    Report(kCodePointer, reinterpret_cast<intptr_t>(this));
}

bool cGZPieMenu::OnMouseMove(int32_t x, int32_t y, uint32_t modifiers) {
    if (!mbOpen) return cGZWin::OnMouseMove(x, y, modifiers);
    PointerAt(x, y);
    return true;
}

bool cGZPieMenu::AnyButtonDown() const { return mbButtonDown; }

bool cGZPieMenu::OnLButtonDown(int32_t x, int32_t y, uint32_t modifiers) {
    if (!mbOpen) return cGZWin::OnLButtonDown(x, y, modifiers);
    // In release mode the press itself chooses. Otherwise it only marks the button as down and
    // moves the highlight, and the choice waits for the release.
    if (mbReleaseMode && mbPressChooses) {
        ChooseAt(x, y);
        // A menu that stays open after the choice must not take the same
        // click's release as a second one.
        mbPressChose = mbOpen;
        // End leaves the highlight in place, so this still tells whether an item was picked after
        // the menu has closed.
        if (mnHighlight >= 0) PlayMenuSound("UI_piemenu_select");
        return true;
    }
    mbButtonDown = true;
    PointerAt(x, y);
    if (mnHighlight >= 0) PlayMenuSound("UI_piemenu_select");
    return true;
}

bool cGZPieMenu::OnRButtonDown(int32_t x, int32_t y, uint32_t modifiers) { return OnLButtonDown(x, y, modifiers); }

bool cGZPieMenu::ReleaseAt(int32_t x, int32_t y, uint32_t) {
    // Reads and clears the mark in one step, so exactly one release is swallowed; it still moves
    // the highlight.
    if (std::exchange(mbPressChose, false)) {
        PointerAt(x, y);
        return true;
    }
    return ChooseAt(x, y);
}

bool cGZPieMenu::ChooseAt(int32_t x, int32_t y) {
    mbButtonDown = false;
    PointerAt(x, y);
    if (!mbOpen) return true;
    // Applies to a menu opened by a press that is still held. Once in release mode, the same spot
    // without a highlight falls through to SetHighlight with -1, so a click in the middle cancels.
    if (!mbReleaseMode && (mbPointerMoved || mfPointerDistance <= static_cast<float>(mnDeadRadius))) {
        // Released where the menu opened: it stays, and the next click chooses.
        mbReleaseMode = true;
        mbPointerMoved = false;
        return true;
    }
    // The index is copied and checked again afterwards, because SetHighlight sends messages to the
    // owner, whose code may change the highlight or the items.
    const int32_t chosen = mnHighlight;
    SetHighlight(chosen, true);
    if (chosen >= 0 && chosen < GetItemCount())
        if (cGZWinBtn* button = mItems[static_cast<size_t>(chosen)].button) button->SetState(0);
    return true;
}

bool cGZPieMenu::OnLButtonUp(int32_t x, int32_t y, uint32_t modifiers) {
    if (!mbOpen) return cGZWin::OnLButtonUp(x, y, modifiers);
    return ReleaseAt(x, y, modifiers);
}

bool cGZPieMenu::OnRButtonUp(int32_t x, int32_t y, uint32_t modifiers) {
    if (!mbOpen) return cGZWin::OnRButtonUp(x, y, modifiers);
    return ReleaseAt(x, y, modifiers);
}

bool cGZPieMenu::Draw(bool) {
    cGZBuffer* buffer = GetDrawBuffer();
    if (!buffer) return false;
    // The centre in buffer coordinates. The picture and title rectangles are relative to it, while
    // the items are relative to the window's corner.
    const int32_t cx = mBufferArea.left + mnCentreOffsetX, cy = mBufferArea.top + mnCentreOffsetY;
    if (mpPicture) {
        const cRZRect dest{cx + mPictureRect.left, cy + mPictureRect.top, cx + mPictureRect.left + mPictureRect.right,
                           cy + mPictureRect.top + mPictureRect.bottom};
        buffer->Blit(*mpPicture, mpPicture->GetBounds(), dest, &mBufferArea);
    }
    const char* title = mTitle.c_str();
    if (*title)
        DrawLabel(title, static_cast<int32_t>(std::strlen(title)), mpFont, mnItemColour, mnFillColor,
                  cx + mTitleRect.left, cy + mTitleRect.top, mTitleRect.right, mTitleRect.bottom);
    for (int32_t i = 0; i < GetItemCount(); ++i) {
        const Item& item = mItems[static_cast<size_t>(i)];
        // Items with a button are drawn by that button as a window of its own; only plain labels
        // are painted here.
        if (item.button || !item.visible) continue;
        uint32_t colour = mnItemColour;
        if (i == mnHighlight) colour = AnyButtonDown() ? mnPressedColour : mnHighlightColour;
        DrawLabel(item.name.c_str(), static_cast<int32_t>(item.name.size()), mpFont, colour, mnFillColor,
                  mBufferArea.left + item.x, mBufferArea.top + item.y, item.width, item.height);
    }
    // Redrawn every frame while open, with its item buttons.
    if (mbOpen) {
        Invalidate();
        for (const Item& item : mItems)
            if (item.button) item.button->Invalidate();
    }
    return true;
}
