/*
 * Shows one client's title, body and pictures in a window that slides in and out above its owner.
 * ShowClient attaches the client, lets Layout measure and place the window, and starts the rise.
 * Compose then draws with the text column that Layout stored. HidePopup only starts the sinking;
 * the client stays attached until OnSlideEnded. Both mbShown and mbHiding are false when the popup
 * is at rest and hidden.
 */
#include "windows/cWinLivePopup.h"

#include <algorithm>

#include "simulation/SoundPlayer.h"
#include "ui/graphics/cGZBuffer.h"
#include "ui/graphics/cIGZFont.h"
#include "windows/cWinLivePopupClient.h"

namespace windows {

namespace {
constexpr int32_t kLivePopupTop = 12;
constexpr int32_t kLivePopupIndent = 10;
constexpr int32_t kLivePopupAsianExtra = 50;
}  // namespace

cWinLivePopup::cWinLivePopup(Clock clock) : cWinSlidePopup(std::move(clock)) { SetArea(0, 0, kWidth, kHeight); }

cWinLivePopup::~cWinLivePopup() {
    // The client holds a pointer back to this popup and would call Layout through it on its next
    // change.
    if (mpClient != nullptr) mpClient->Detach();
}

bool cWinLivePopup::Init() {
    SetFlag(kGZWinReorderable, false);
    SetArea(GetArea().left, GetArea().top, GetArea().left + kWidth, GetArea().top + kHeight);
    return cWinSlidePopup::Init();
}

// Only the pointers are stored, with no reference taken and no new layout, so the fonts must
// outlive their use here and show from the next Layout on.
void cWinLivePopup::SetFonts(cIGZFont* title, cIGZFont* body) {
    mpTitleFont = title;
    mpBodyFont = body != nullptr ? body : title;
}

bool cWinLivePopup::IsAsianLanguage(int32_t language) {
    return language == 15 || language == 17 || language == 18 || language == 19 || language == 20;
}

void cWinLivePopup::ShowClient(cWinLivePopupClient* client, cGZWin* owner) {
    // While the popup is up, a call only moves it to the new owner; the client changes only once
    // HidePopup has cleared mbShown.
    if (mbShown) {
        mpOwnerWin = owner;
        Place();
        return;
    }
    mbShown = true;
    mpOwnerWin = owner;
    Show();
    if (mpClient != client) {
        // The old client lets go first, so a button that follows it is released before the new
        // client's button is pressed.
        if (mpClient != nullptr) mpClient->Detach();
        mpClient = client;
        if (client != nullptr) client->Attach(this);
    }
    Layout();
    if (mbHiding) {
        // Turn back from where the sinking has come, without a sound.
        const float value = GetSlideValue();
        mbHiding = false;
        // The time shrinks with the way left: at 0.5 of a 250 ms slide, the turn back takes 125
        // ms. The redraw flag is still set, because only the end of the sinking clears it.
        StartSlide(value, 1.0f, static_cast<int32_t>((1.0f - value) * static_cast<float>(kSlideMs)));
        return;
    }
    SetAlwaysRedraw(true);
    tova::PlayUISound("UI_whoosh");
    StartSlide(0.0f, 1.0f, kSlideMs);
}

void cWinLivePopup::HidePopup() {
    if (!mbShown) return;
    mbShown = false;
    StartSlide(1.0f, 0.0f, kSlideMs);
    tova::PlayUISound("UI_whoosh");
    mbHiding = true;
}

void cWinLivePopup::OnSlideEnded(float) {
    // The end of a rise also arrives here and must leave the window up.
    if (!mbHiding) return;
    mbHiding = false;
    Hide();
    SetFlag(kGZWinAlwaysRedraw, false);
    if (mpClient != nullptr) mpClient->Detach();
    mpClient = nullptr;
    Invalidate();
}

void cWinLivePopup::ForgetClient(cWinLivePopupClient* client) {
    // Called from the client's destructor, so there is no Detach here and the window goes at once,
    // without sinking.
    if (mpClient != client) return;
    mpClient = nullptr;
    if (mbShown || mbHiding) {
        mbShown = mbHiding = false;
        Hide();
        SetFlag(kGZWinAlwaysRedraw, false);
    }
}

void cWinLivePopup::Layout() {
    const bool left = mpClient != nullptr && mpClient->HasPicture(0);
    const bool right = mpClient != nullptr && mpClient->HasPicture(1);
    mnTextLeft = left ? kLeftArea.right : 5;
    mnTextRight = right ? kRightArea.left : (mnLanguage == 19 ? 530 : 535);
    int32_t text = 0;
    if (mpTitleFont != nullptr && mpBodyFont != nullptr && mpClient != nullptr) {
        const std::string& body = mpClient->GetBody();
        text = mpTitleFont->GetLineHeight() +
               mpBodyFont->CountLines(body.data(), static_cast<int32_t>(body.size()), mnTextRight - mnTextLeft) *
                   mpBodyFont->GetLineHeight();
    }
    // The 24 is the 12 rows above the title plus 12 below the body. A text of 90 rows gives 114,
    // under 127, so it becomes 103 and the window 127 high, or 177 with the Asian extra.
    if (text + 24 < kHeight) text = kShortText;
    const int32_t height = text + (IsAsianLanguage(mnLanguage) ? 74 : 24);
    const cRZRect& a = GetArea();
    SetArea(a.left, a.top, a.left + kWidth, a.top + height);
    Place();
    Recompose();
}

void cWinLivePopup::Place() {
    // A tall (150-pixel) owner is measured 50 pixels lower.
    if (mpOwnerWin != nullptr) PlaceAbove(*mpOwnerWin, nullptr, mpOwnerWin->Height() == 150 ? 50 : 0);
}

cRZRect cWinLivePopup::PictureArea(int32_t slot, int32_t height) const {
    cRZRect area = slot == 0 ? kLeftArea : kRightArea;
    int32_t usable = height;
    if (slot == 1 && IsAsianLanguage(mnLanguage)) usable -= kLivePopupAsianExtra;
    const int32_t spare = usable - (area.bottom - area.top);
    // At height 177 the left picture has 50 spare rows and moves down 25 - 5 = 20. The right one
    // in an Asian language has none, and -5 is clamped to 0. The inner max keeps the upper bound
    // from falling below the lower one, which std::clamp requires.
    const int32_t top = std::clamp(spare / 2 - 5, 0, std::max(height - (area.bottom - area.top), 0));
    area.top += top;
    area.bottom += top;
    return area;
}

void cWinLivePopup::Compose(cGZBuffer& picture) {
    if (mpClient == nullptr) return;
    const int32_t h = picture.Height();
    for (int32_t slot = 0; slot < cWinLivePopupClient::kSlots; ++slot) {
        const PopupPicture& p = mpClient->GetPicture(slot);
        if (p.kind == PopupPicture::kNone) continue;
        const cRZRect area = PictureArea(slot, h);
        if (p.kind == PopupPicture::kSource && p.source != nullptr) {
            p.source->DrawPopupPicture(p.pictureId, picture, area);
        } else if (p.kind == PopupPicture::kBuffer && p.buffer != nullptr) {
            const cRZRect source = p.useSourceRect ? p.sourceRect : cRZRect{0, 0, p.buffer->Width(), p.buffer->Height()};
            const int32_t w = source.right - source.left, sh = source.bottom - source.top;
            // Centres the source without scaling: 100 pixels in the 168 wide left area start at
            // 34. A larger source gets a negative offset and is cut by the clip area.
            const int32_t x = area.left + (area.right - area.left - w) / 2;
            const int32_t y = area.top + (area.bottom - area.top - sh) / 2;
            picture.Blit(*p.buffer, source, {x, y, x + w, y + sh}, &area);
        }
    }
    if (mpTitleFont == nullptr || mpBodyFont == nullptr) return;
    // Both edges move by the same indent, so the column keeps the width with which Layout counted
    // the lines.
    const int32_t left = mnTextLeft + kLivePopupIndent, right = mnTextRight + kLivePopupIndent;
    const std::string& title = mpClient->GetTitle();
    const int32_t titleLine = mpTitleFont->GetLineHeight();
    mpTitleFont->DrawTextBox(picture, {left, kLivePopupTop, right, kLivePopupTop + titleLine}, title.data(),
                             static_cast<int32_t>(title.size()), 0);
    const std::string& body = mpClient->GetBody();
    mpBodyFont->DrawTextBox(picture, {left, kLivePopupTop + titleLine, right, h}, body.data(),
                            static_cast<int32_t>(body.size()), 0);
}

}  // namespace windows
