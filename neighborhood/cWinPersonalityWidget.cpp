/*
 * Keeps one value from 0 to 10 and lets presses trade it, a point at a time, against a pool the
 * bars share. Mouse positions are shifted into the parent's coordinates, where ChooseMode picks
 * adding or removing and ApplyPress carries it out. Changes to labels, font, picture or position
 * pass through Arrange, which refits the window around the bar and leaves the label offsets that
 * Draw uses.
 */
#include "neighborhood/cWinPersonalityWidget.h"

#include <algorithm>

#include "neighborhood/FamilyScreens.h"
#include "ui/graphics/cGZBuffer.h"
#include "ui/graphics/cIGZFont.h"

bool cWinPersonalityWidget::Init() {
    if (!cGZWinBtn::Init()) return false;
    SetSounds(nullptr, nullptr, nullptr, nullptr);
    Arrange();
    return true;
}

bool cWinPersonalityWidget::Shutdown() {
    if (mpBar) {
        mpBar->Release();
        mpBar = nullptr;
    }
    return cGZWinBtn::Shutdown();
}

void cWinPersonalityWidget::SetBarPicture(cGZBuffer* picture) {
    // The new reference is taken before the old one is dropped, so passing the picture already
    // held cannot free it in between.
    if (picture) picture->AddRef();
    if (mpBar) mpBar->Release();
    mpBar = picture;
    Arrange();
}

void cWinPersonalityWidget::SetLabelFont(cIGZFont* font) {
    // The font is kept without taking a reference, unlike the picture, so it must outlive its use
    // here.
    mpLabelFont = font;
    Arrange();
}

int32_t cWinPersonalityWidget::BarWidth() const { return mpBar ? mpBar->Width() : kMaxValue * kPixelsPerPoint; }
int32_t cWinPersonalityWidget::BarHeight() const { return mpBar ? mpBar->Height() : 12; }
int32_t cWinPersonalityWidget::PointWidth() const { return std::max(1, BarWidth() / kMaxValue); }

void cWinPersonalityWidget::SetValue(int32_t value) {
    value = std::clamp(value, 0, kMaxValue);
    if (value == mnValue) return;
    mnValue = value;
    Invalidate();
}

void cWinPersonalityWidget::SetBarPosition(int32_t x, int32_t y) {
    mnBarX = x;
    mnBarY = y;
    Arrange();
}

void cWinPersonalityWidget::SetLeftLabel(const std::string& text) {
    mLeft = text;
    Arrange();
}

void cWinPersonalityWidget::SetRightLabel(const std::string& text) {
    mRight = text;
    Arrange();
}

// The widget spans the left label, the bar and the right label around the
// bar's fixed position.
void cWinPersonalityWidget::Arrange() {
    int32_t w1 = 0, h1 = 12, w2 = 0;
    if (mpLabelFont) {
        w1 = mpLabelFont->GetTextWidth(mLeft.c_str(), static_cast<int32_t>(mLeft.size()));
        h1 = mpLabelFont->GetLineHeight();
        w2 = mpLabelFont->GetTextWidth(mRight.c_str(), static_cast<int32_t>(mRight.size()));
    }
    // With a 60 pixel bar at 100 and labels 30 and 40 wide, left is 56 and right is 204. The left
    // label then covers 58 to 88 and the right one 162 to 202 in the parent.
    const int32_t left = mnBarX - w1 - 14;
    const int32_t right = mnBarX + BarWidth() + w2 + 4;
    const int32_t top = GetArea().top;
    const int32_t height = std::max(BarHeight() + 4, h1 + 4);
    mnLeftLabelX = 2;
    mnRightLabelX = mnBarX + BarWidth() + 2 - left;
    const cRZRect old = GetArea();
    // The top comes from the current area, so it needs no comparison. The parent is redrawn
    // because a shrinking widget uncovers part of it.
    if (old.left != left || old.right != right || old.bottom != top + height) {
        SetArea(left, top, right, top + height);
        if (cGZWin* parent = GetParent()) parent->Invalidate();
    }
}

void cWinPersonalityWidget::ChooseMode(int32_t parentX) {
    if (!IsEnabled()) return;
    // At either end only one direction is possible, wherever the pointer is. In between, the edge
    // of the filled part decides: with the bar at 100, value 4 and 6 pixels a point, x 125 adds
    // and x 124 removes.
    if (mnValue == 0) mbIncrease = true;
    else if (mnValue == kMaxValue) mbIncrease = false;
    else mbIncrease = parentX > mnBarX + mnValue * PointWidth();
    mnCursorKind = mbIncrease ? kCursorIncrease : kCursorDecrease;
}

bool cWinPersonalityWidget::OnMouseMove(int32_t x, int32_t y, uint32_t modifiers) {
    ChooseMode(x + GetArea().left);
    return cGZWinBtn::OnMouseMove(x, y, modifiers);
}

bool cWinPersonalityWidget::ApplyPress() {
    if (!mpPoints) return false;
    if (mbIncrease && mnValue < kMaxValue) {
        if (mpPoints->PointsLeft() <= 0) {
            family_screens::Play("UI_nhood_error");
            return false;
        }
        // The value and the pool both change before OnPointsChanged, so the owner's handler sees
        // them in step.
        SetValue(mnValue + 1);
        mpPoints->AddPointsLeft(-1);
    } else if (!mbIncrease && mnValue > 0) {
        SetValue(mnValue - 1);
        mpPoints->AddPointsLeft(1);
    } else {
        return false;
    }
    mpPoints->OnPointsChanged();
    family_screens::Play("UI_CAC_personpts");
    return true;
}

bool cWinPersonalityWidget::OnLButtonDown(int32_t x, int32_t y, uint32_t modifiers) {
    ChooseMode(x + GetArea().left);
    const bool taken = cGZWinBtn::OnLButtonDown(x, y, modifiers);
    // The result tells whether the base button took the press, not whether a point moved.
    if (taken && IsEnabled()) ApplyPress();
    return taken;
}

bool cWinPersonalityWidget::Draw(bool) {
    cGZBuffer* buffer = GetDrawBuffer();
    if (!buffer || !buffer->Lock(cGZBuffer::kLockBlit)) return false;
    const cRZRect& area = mBufferArea;
    if (mpLabelFont) {
        mpLabelFont->DrawText(*buffer, area.left + mnLeftLabelX, area.top, mLeft.c_str(),
                              static_cast<int32_t>(mLeft.size()), &area, 0, 0);
        mpLabelFont->DrawText(*buffer, area.left + mnRightLabelX, area.top, mRight.c_str(),
                              static_cast<int32_t>(mRight.size()), &area, 0, 0);
    }
    // Value 7 shows 42 pixels; the cap keeps the source rectangle inside a narrower picture.
    const int32_t shown = std::min(mnValue * kPixelsPerPoint, BarWidth());
    // The bar stands at its position, over the empty boxes the dialog's
    // picture shows there.
    const int32_t x = area.left + mnBarX - GetArea().left, y = area.top + mnBarY - GetArea().top;
    if (mpBar && shown > 0) buffer->Blit(*mpBar, {0, 0, shown, BarHeight()}, {x, y, x + shown, y + BarHeight()}, &area);
    else if (shown > 0) buffer->FillRect(MakeColor(240, 200, 40), {x, y, x + shown, y + BarHeight()}, &area);
    buffer->Unlock(cGZBuffer::kLockBlit);
    return true;
}
