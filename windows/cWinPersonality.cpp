/*
 * Shows one trait of one person as a caption and a bar, and keeps a hover popup in step with it.
 * The constructor takes the texts, Init loads the pictures and measures the layout, and
 * SetLabelRect may then replace the label's area. SetPerson leads to Refresh, which picks the
 * popup's texts for the level, while Draw reads the trait from the host again, so the bar does not
 * depend on the stored level.
 */
#include "windows/cWinPersonality.h"

#include <algorithm>
#include <cstring>

#include "ui/graphics/cGZBuffer.h"
#include "ui/graphics/cIGZFont.h"
#include "windows/PeopleResources.h"
#include "windows/iPeoplePanelHost.h"

namespace windows {

cWinPersonality::cWinPersonality(const std::vector<std::string>& texts, size_t& position, int32_t trait)
    : mnTrait(trait) {
    // Taking a string moves the caller's position on, so traits built one after another read
    // consecutive groups of seven. Past the end, empty strings are used.
    auto next = [&]() { return position < texts.size() ? texts[position++] : std::string(); };
    mCaption = next();
    for (std::string& t : mTexts) t = next();
    mText = mCaption.c_str();
    mClient.SetTag("per.ity");
    mClient.owner = this;
}

cWinPersonality::~cWinPersonality() {
    if (mpFill != nullptr) mpFill->Release();
    if (mpBack != nullptr) mpBack->Release();
}

// Integer division drops the remainder: 199 gives 1 and 750 gives 7. Values outside the range are
// held at 0 or 10.
int32_t cWinPersonality::Level(int32_t traitValue) { return std::clamp(traitValue / 100, 0, 10); }

// A value of 750 is level 7 and so 28 pixels, or fewer when the picture is narrower.
int32_t cWinPersonality::FillWidth(int32_t traitValue, int32_t imageWidth) {
    return std::min(4 * Level(traitValue), std::max(imageWidth, 0));
}

int32_t cWinPersonality::BarWidth() const { return mpBack != nullptr ? mpBack->Width() : 40; }
int32_t cWinPersonality::BarHeight() const { return mpBack != nullptr ? mpBack->Height() : 7; }

bool cWinPersonality::Init() {
    if (TestFlag(kGZWinInitialised)) return cGZWinBtn::Init();
    if (!cGZWinBtn::Init()) return false;
    if (mpFill == nullptr) mpFill = LoadPeoplePicture(kFillImage, false);
    if (mpBack == nullptr) mpBack = LoadPeoplePicture(kBackImage, false);
    const int32_t fontHeight = mpFont != nullptr ? mpFont->GetLineHeight() : 0;
    const int32_t captionWidth =
        mpFont != nullptr ? mpFont->GetTextWidth(mCaption.c_str(), static_cast<int32_t>(mCaption.size())) : 0;
    const int32_t height = std::max(fontHeight, BarHeight());
    // The 9 is three gaps of 3 pixels: after the caption, before the bar and after it. A caption
    // of 50 and a bar of 40 give a width of 99 with the bar at 56. A first Init after SetLabelRect
    // would overwrite its width and bar position, so Init has to come first.
    SetArea(mArea.left, mArea.top, mArea.left + BarWidth() + captionWidth + 9, mArea.top + height);
    mnBarX = captionWidth + 3 + 3;
    return true;
}

bool cWinPersonality::Shutdown() {
    if (mpFill != nullptr) mpFill->Release();
    if (mpBack != nullptr) mpBack->Release();
    mpFill = mpBack = nullptr;
    return cGZWinBtn::Shutdown();
}

cRZRect cWinPersonality::GetLabelRect() const {
    if (mbLabelSet) return mLabel;
    const int32_t captionWidth =
        mpFont != nullptr ? mpFont->GetTextWidth(mCaption.c_str(), static_cast<int32_t>(mCaption.size())) : 0;
    return {0, 0, captionWidth + 3, Height()};
}

int32_t cWinPersonality::GetCaptionLeft() const {
    const int32_t width =
        mpFont != nullptr ? mpFont->GetTextWidth(mCaption.c_str(), static_cast<int32_t>(mCaption.size())) : 0;
    return GetLabelRect().right - 3 - width;
}

void cWinPersonality::SetLabelRect(const cRZRect& rect) {
    mLabel = rect;
    mbLabelSet = true;
    mnBarX = rect.right + 3;
    SetArea(mArea.left, mArea.top, mArea.left + (rect.right - rect.left) + BarWidth() + 6, mArea.bottom);
}

// Only the label counts as a hit; pointing at the bar does not.
bool cWinPersonality::ContainsLocalPoint(int32_t x, int32_t y) {
    const cRZRect label = GetLabelRect();
    return x >= label.left && x < label.right && y >= label.top && y < label.bottom;
}

void cWinPersonality::SetPerson(int32_t person) {
    mnPerson = person;
    Refresh();
}

void cWinPersonality::Refresh() {
    Invalidate();
    // Invalidate has already run, so a frozen meter is still redrawn; freezing only holds the
    // popup's texts.
    if (mbFrozen || mpHost == nullptr || mnPerson < 0) return;
    const int32_t level = Level(mpHost->GetPersonData(mnPerson, mnTrait));
    // The texts depend on the level alone, so they stay when it has not changed. The initial
    // -1000000 matches no level, which makes the first call set them.
    if (level == mnLevel) return;
    mnLevel = level;
    // Levels 0 to 2 give band 0, 3 to 7 band 1 and 8 to 10 band 2; each text is stored three
    // places after its title.
    const int32_t band = level <= 2 ? 0 : (level > 7 ? 2 : 1);
    mClient.title = mTexts[band];
    mClient.text = mTexts[3 + band];
}

bool cWinPersonality::Draw(bool) {
    cGZBuffer* buffer = GetDrawBuffer();
    if (buffer == nullptr) return true;
    mBackground.PutBack(*this);
    const int32_t ox = mBufferArea.left, oy = mBufferArea.top;
    if (mpHost != nullptr && mnPerson >= 0) {
        const int32_t value = mpHost->GetPersonData(mnPerson, mnTrait);
        const int32_t y = oy + (Height() - BarHeight()) / 2;
        if (mpBack != nullptr) {
            buffer->Blit(*mpBack, {0, 0, mpBack->Width(), mpBack->Height()},
                         {ox + mnBarX, y, ox + mnBarX + mpBack->Width(), y + mpBack->Height()}, &mBufferArea);
        }
        if (mpFill != nullptr) {
            const int32_t w = FillWidth(value, mpFill->Width());
            if (w > 0)
                buffer->Blit(*mpFill, {0, 0, w, mpFill->Height()},
                             {ox + mnBarX, y, ox + mnBarX + w, y + mpFill->Height()}, &mBufferArea);
        } else {
            const int32_t w = FillWidth(value, 40);
            buffer->FillRect4(buffer->MakeColor(0x40, 0xC0, 0x40), ox + mnBarX, y, ox + mnBarX + w, y + BarHeight(),
                              &mBufferArea);
        }
    }
    if (mpFont != nullptr) {
        const CaptionStyle style(*mpFont, GetCaptionColour(mnFrameColumn), false);
        const int32_t y = oy + (Height() - mpFont->GetLineHeight()) / 2 - (mnLanguage == 19 ? 3 : 0);
        mpFont->DrawText(*buffer, ox + GetCaptionLeft(), y, mCaption.c_str(),
                         static_cast<int32_t>(mCaption.size()), &mBufferArea, -1, -1);
    }
    return true;
}

}  // namespace windows
